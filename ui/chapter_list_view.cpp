/*
 * Builds and drives the chapter preview's report list view, using wide messages throughout. create
 * makes the columns once, fill replaces every row from a PreviewTable, and show_row refreshes one
 * row after an edit. The remaining helpers turn notifications, hit tests and rectangles into row
 * indexes for the dialog that owns the list. Checks are held as the list's state images, where
 * image 2 is checked and image 1 unchecked.
 */
#include "ui/chapter_list_view.h"

#include <string>

#include "split/text/text_codec.h"
#include "ui/ansi_text.h"
#include "ui/preview_texts.h"

namespace chapter_list_view {

namespace {

constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);

struct ColumnLook {
  const char* title;
  int width;  // 0: what the others leave
  int format;
};

constexpr ColumnLook kColumns[] = {
    {preview_text::kNumberColumn, 72, LVCFMT_LEFT},
    {preview_text::kTitleColumn, 0, LVCFMT_LEFT},
    {preview_text::kOffsetColumn, 96, LVCFMT_RIGHT},
    {preview_text::kLengthColumn, 96, LVCFMT_RIGHT},
};

void set_cell(HWND list, int index, int column, const std::wstring& text) {
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// Only the state image bits change, so selection and focus stay as they were; the list still sends
// LVN_ITEMCHANGING and LVN_ITEMCHANGED for the change.
void set_check(HWND list, int index, bool checked) {
  LVITEMW item = {};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = checked ? kChecked : kUnchecked;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// Front matter rows have no chapter number, so their first cell stays empty.
std::wstring number_text(const PreviewRow& row) {
  return row.front_matter ? std::wstring() : std::to_wstring(row.number);
}

}  // namespace

HWND create(HWND parent, int id, const RECT& place, HFONT font) {
  const DWORD style = WS_CHILD | WS_TABSTOP | WS_CLIPCHILDREN | LVS_REPORT | LVS_SINGLESEL |
                      LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
  HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
  if (!list) return nullptr;
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  const DWORD extended = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  RECT inside;
  GetClientRect(list, &inside);
  // The one column with width 0 gets whatever the client width leaves after a vertical scroll bar
  // and every fixed width: a client 720 wide with a 17-pixel bar leaves 720 - 17 - 72 - 96 - 96 =
  // 439.
  int rest = inside.right - GetSystemMetrics(SM_CXVSCROLL);
  for (const ColumnLook& look : kColumns) rest -= look.width;
  int index = 0;
  for (const ColumnLook& look : kColumns) {
    const std::wstring title = wide_from_ansi(look.title);
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = look.format;
    column.cx = look.width != 0 ? look.width : rest;
    column.pszText = const_cast<wchar_t*>(title.c_str());
    // Each column must land at the index asked for; any refusal destroys the half-built list, so
    // the caller gets null and no window.
    if (SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&column)) != index) {
      DestroyWindow(list);
      return nullptr;
    }
    ++index;
  }
  return list;
}

void fill(HWND list, const PreviewTable& table) {
  // Redraw is held off while the rows are rebuilt and turned back on with a full invalidate at the
  // end; LVM_SETITEMCOUNT only reserves room for the rows.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  const std::vector<PreviewRow>& rows = table.rows();
  SendMessageW(list, LVM_SETITEMCOUNT, rows.size(), 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::wstring number = number_text(rows[i]);
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<wchar_t*>(number.c_str());
    const int index =
        static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // A failed insert ends the fill, and the rows already inserted stay shown.
    if (index < 0) break;
    set_cell(list, index, title_column, to_wide(rows[i].title()));
    set_cell(list, index, offset_column, wide_from_ansi(kb_text(rows[i].offset)));
    set_cell(list, index, length_column, wide_from_ansi(kb_text(rows[i].length)));
    set_check(list, index, rows[i].ticked);
  }
  // Selecting and focusing row 0 gives F2 and the arrow keys a row to start from.
  if (!rows.empty()) {
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void show_row(HWND list, std::size_t index, const PreviewRow& row) {
  set_cell(list, static_cast<int>(index), title_column, to_wide(row.title()));
  set_check(list, static_cast<int>(index), row.ticked);
}

// A change counts only when it names a row, carries state, and moves the state image bits to one
// of the two check images. For example, a change from image 1 to image 2 gives true, while a
// change of selection alone gives none.
std::optional<bool> check_change(const NMLISTVIEW& change) {
  if (change.iItem < 0 || !(change.uChanged & LVIF_STATE)) return std::nullopt;
  if (((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) == 0) return std::nullopt;
  const UINT image = change.uNewState & LVIS_STATEIMAGEMASK;
  if (image != kChecked && image != kUnchecked) return std::nullopt;
  return image == kChecked;
}

// LVM_GETNEXTITEM from -1 searches from the first row; when no row has the focus, the first
// selected row is used instead.
int focused_row(HWND list) {
  const int focused =
      static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused >= 0) return focused;
  return static_cast<int>(
      SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int row_at(HWND list, POINT point) {
  LVHITTESTINFO hit = {};
  hit.pt = point;
  const int row =
      static_cast<int>(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // A press on the check box, or outside the row's item area, gives -1, so it never counts as a
  // press on a title.
  if (row < 0 || (hit.flags & LVHT_ONITEMSTATEICON) || !(hit.flags & LVHT_ONITEM)) return -1;
  return row;
}

bool row_selected(HWND list, int row) {
  return row >= 0 &&
         (SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
          LVIS_SELECTED) != 0;
}

// LVM_GETSUBITEMRECT takes the subitem in top and the kind of rectangle in left, and writes the
// result back over both.
RECT title_place(HWND list, int row) {
  RECT place = {};
  place.top = title_column;
  place.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&place));
  return place;
}

}  // namespace chapter_list_view
