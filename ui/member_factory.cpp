/*
 * Turns one template record into its member's child window, with one creation function chosen by
 * the record's kind. Each function builds the style from its kind's fixed bits, the record's
 * tab-stop and disabled flags and its kind_style. It creates the window without WS_VISIBLE, at the
 * record's place and size and with the member's control id, then sets its font and initial state.
 * A group box is also subclassed so that what its children send reaches the main window. When a
 * step after creation fails, the window already made is destroyed and null is returned.
 */
#include "ui/member_factory.h"

#include <commctrl.h>

#include "ui/label_window.h"
#include "ui/size_filter.h"
#include "ui/subclass.h"
#include "ui/texts.h"

namespace {

// WS_CLIPSIBLINGS keeps a member from painting over the siblings it overlaps.
constexpr DWORD kChildStyles = WS_CHILD | WS_CLIPSIBLINGS;

// These are the flags a record may switch on for the kinds that take the focus; the group box does
// not use them.
DWORD common_styles(const MemberRecord& record) {
  DWORD style = kChildStyles;
  if (record.tab_stop) style |= WS_TABSTOP;
  if (record.disabled) style |= WS_DISABLED;
  return style;
}

// The record's left, top, width and height are in the parent's client coordinates. For a child
// window the menu parameter is its identifier, so the member's control id travels in it and names
// the member in its notifications.
HWND make_window(HINSTANCE instance, HWND parent, const MemberRecord& record, DWORD ex_style,
                 const char* window_class, DWORD style, const char* text) {
  return CreateWindowExA(ex_style, window_class, text, style, record.left, record.top, record.width,
                         record.height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id_of(record.id))),
                         instance, nullptr);
}

void set_font(HWND window, HFONT font) {
  // FALSE asks for no redraw, since the window is still hidden.
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

HWND create_button(HINSTANCE instance, HWND parent, const MemberRecord& record,
                   const MemberFonts& fonts) {
  const DWORD style = common_styles(record) | BS_PUSHBUTTON | BS_MULTILINE | record.kind_style;
  HWND button = make_window(instance, parent, record, 0, "BUTTON", style, record.text);
  // A button alone may have a font of its own; with own_font null it falls back to the default
  // font like every other kind.
  if (button) set_font(button, fonts.own_font ? fonts.own_font : fonts.default_font);
  return button;
}

HWND create_edit_box(HINSTANCE instance, HWND parent, const MemberRecord& record,
                     const MemberFonts& fonts) {
  const DWORD style = common_styles(record) | ES_AUTOHSCROLL | record.kind_style;
  HWND edit = make_window(instance, parent, record, WS_EX_CLIENTEDGE, "EDIT", style, record.text);
  if (!edit) return nullptr;
  set_font(edit, fonts.default_font);
  // A limit of 0 raises the length an edit accepts to the largest the control allows, in place of
  // its default limit.
  SendMessageA(edit, EM_LIMITTEXT, 0, 0);
  // When the record asks for digits only and the filter cannot be attached, the edit is destroyed
  // rather than returned without it. The caller then gets null, as for a failed creation.
  if (record.digits_filter && !attach_digits_filter(edit)) {
    DestroyWindow(edit);
    return nullptr;
  }
  return edit;
}

HWND create_label(HINSTANCE instance, HWND parent, const MemberRecord& record,
                  const MemberFonts& fonts) {
  HWND label =
      make_window(instance, parent, record, 0, kLabelClassName, common_styles(record), record.text);
  if (label) set_font(label, fonts.default_font);
  return label;
}

// A group box is the parent of the members placed in it; it hands the notifications and
// colour queries of those members on to the main window, which answers them for every
// member alike.
LRESULT CALLBACK group_box_proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // GA_ROOT gives the top-level window even through nested boxes, and the check keeps a box
      // that has no parent from sending to itself. The main window's answer, such as a brush for a
      // colour query, is returned as the box's own.
      if (HWND owner = GetAncestor(box, GA_ROOT); owner && owner != box) {
        return SendMessageA(owner, message, wparam, lparam);
      }
      break;
    case WM_ERASEBKGND:
      // The main window clips its children, so the box fills its own inside with the
      // background the main window gives it.
      if (HWND owner = GetParent(box)) {
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageA(owner, WM_CTLCOLORSTATIC, wparam, reinterpret_cast<LPARAM>(box)));
        RECT area;
        GetClientRect(box, &area);
        FillRect(reinterpret_cast<HDC>(wparam), &area,
                 brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        // Nonzero tells the system the background is erased, so the default erasing is skipped.
        return 1;
      }
      break;
    default:
      break;
  }
  return call_original_procedure(box, message, wparam, lparam);
}

HWND create_group_box(HINSTANCE instance, HWND parent, const MemberRecord& record,
                      const MemberFonts& fonts) {
  // Only kChildStyles are used, so a group box is never a tab stop and never disabled by its
  // record, whatever those flags say.
  const DWORD style = kChildStyles | BS_GROUPBOX | record.kind_style;
  HWND box = make_window(instance, parent, record, 0, "BUTTON", style, record.text);
  if (!box) return nullptr;
  set_font(box, fonts.default_font);
  // Without the subclass, the box's children would send their notifications and colour queries to
  // the box alone. A box that cannot be subclassed therefore counts as a failed creation.
  if (!subclass_window(box, group_box_proc)) {
    DestroyWindow(box);
    return nullptr;
  }
  return box;
}

HWND create_radio_box(HINSTANCE instance, HWND parent, const MemberRecord& record,
                      const MemberFonts& fonts) {
  const DWORD style = common_styles(record) | BS_AUTORADIOBUTTON | BS_MULTILINE | record.kind_style;
  HWND radio = make_window(instance, parent, record, 0, "BUTTON", style, record.text);
  if (!radio) return nullptr;
  set_font(radio, fonts.default_font);
  // The other radio boxes of the group are not cleared here; each starts checked or not as its own
  // record says.
  if (record.checked) SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
  return radio;
}

HWND create_list_view(HINSTANCE instance, HWND parent, const MemberRecord& record,
                      const MemberFonts& fonts) {
  // This is a report view in which one row at a time can be selected; WS_CLIPCHILDREN keeps the
  // list from painting over its header control.
  const DWORD style = common_styles(record) | WS_CLIPCHILDREN | LVS_REPORT | LVS_SINGLESEL;
  HWND list = make_window(instance, parent, record, WS_EX_CLIENTEDGE, WC_LISTVIEWA, style, "");
  if (!list) return nullptr;
  set_font(list, fonts.default_font);
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES);
  SendMessageA(list, LVM_SETTEXTCOLOR, 0, record.text_colour);
  // The background colour is given both behind the rows' text and in the list's empty part, so the
  // two match.
  SendMessageA(list, LVM_SETTEXTBKCOLOR, 0, record.back_colour);
  SendMessageA(list, LVM_SETBKCOLOR, 0, record.back_colour);
  LVCOLUMNA column = {};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  column.fmt = LVCFMT_LEFT;
  column.cx = 300;
  // LVM_INSERTCOLUMNA only reads the column text; the cast merely fits the structure's field.
  column.pszText = const_cast<char*>(ui_text(UiText::source_list_column));
  // The message returns the new column's index, which is 0 for this first column, or -1 on
  // failure. Any result other than 0 is taken as failure.
  if (SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column)) != 0) {
    DestroyWindow(list);
    return nullptr;
  }
  return list;
}

}  // namespace

HWND create_member_window(HINSTANCE instance, HWND parent, const MemberRecord& record,
                          const MemberFonts& fonts) {
  switch (record.kind) {
    case MemberKind::Button:
      return create_button(instance, parent, record, fonts);
    case MemberKind::EditBox:
      return create_edit_box(instance, parent, record, fonts);
    case MemberKind::Label:
      return create_label(instance, parent, record, fonts);
    case MemberKind::GroupBox:
      return create_group_box(instance, parent, record, fonts);
    case MemberKind::RadioBox:
      return create_radio_box(instance, parent, record, fonts);
    case MemberKind::ListView:
      return create_list_view(instance, parent, record, fonts);
    case MemberKind::DropTarget:  // no window of its own
    case MemberKind::window:
      break;
  }
  return nullptr;
}
