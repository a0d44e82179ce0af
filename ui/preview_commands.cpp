/*
 * Handles the source list's preview commands: the 预览章节… button, a double-click on a row, and the
 * row's menu. Each ends in preview_row, which reads the row's id and path from the list, opens the
 * chapter preview with the choices already kept for that id, and keeps what 确定 returns under the
 * id. The menu command can instead remove the selected rows.
 */
#include "ui/preview_commands.h"

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <utility>

#include "split/messages.h"
#include "ui/ansi_text.h"
#include "ui/chapter_preview_dialog.h"
#include "ui/main_window.h"
#include "ui/preview_texts.h"
#include "ui/source_list.h"

namespace {

// The ids TrackPopupMenuEx returns; it returns 0 when nothing is chosen, so neither is 0.
enum MenuItem : UINT { preview_item = 1, remove_item = 2 };

// Owns one popup menu and destroys it when it goes out of scope, also on the early returns;
// copying is deleted so the handle is destroyed once.
class PopupMenu {
 public:
  PopupMenu() : menu_(CreatePopupMenu()) {}
  ~PopupMenu() {
    if (menu_) DestroyMenu(menu_);
  }
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  HMENU get() const { return menu_; }

 private:
  HMENU menu_;
};

// Shows the preview of the row's source; what its 确定 chose is kept for the row.
void preview_row(MainWindow& window, int32_t row) {
  HWND list = window.window_handle_of(MemberId::source_list);
  const uint32_t id = source_list::row_id(list, row);
  const std::string path = source_list::item_text(list, row);
  std::optional<PreviewChoices> chosen =
      show_chapter_preview(window.handle(), path, window.kept_choices().find(id));
  // A cancelled preview gives no value and leaves the kept choices as they were.
  if (chosen) window.kept_choices().keep(id, std::move(*chosen), source_list::row_ids(list));
}

// Where the menu opens: at the pointer when it is over the row (a right click), else at the
// row's left below its text (the keyboard).
POINT menu_place(HWND list, int32_t row) {
  RECT bounds = {};
  // With LVIR_LABEL in `left`, LVM_GETITEMRECT gives the rectangle of the row's label.
  bounds.left = LVIR_LABEL;
  SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
  POINT pointer;
  GetCursorPos(&pointer);
  POINT inside = pointer;
  ScreenToClient(list, &inside);
  // The label rectangle is in client coordinates, so the pointer is tested in those and returned
  // in screen ones.
  if (PtInRect(&bounds, inside)) return pointer;
  // Otherwise 8 pixels right of the label's left edge, at its bottom, turned into screen
  // coordinates.
  POINT below = {bounds.left + 8, bounds.bottom};
  ClientToScreen(list, &below);
  return below;
}

}  // namespace

void preview_clicked(MainWindow& window, const std::vector<std::wstring>&) {
  HWND list = window.window_handle_of(MemberId::source_list);
  if (source_list::count(list) == 0) {
    window.show_message_box(message::kNoSourceFiles);
    return;
  }
  const int32_t selected = source_list::selected_row(list);
  // No selection gives -1, and the first row is previewed.
  preview_row(window, selected >= 0 ? selected : 0);
}

void source_row_double_clicked(MainWindow& window, const std::vector<std::wstring>&) {
  const int32_t selected =
      source_list::selected_row(window.window_handle_of(MemberId::source_list));
  if (selected >= 0) preview_row(window, selected);
}

void source_list_menu_asked(MainWindow& window, const std::vector<std::wstring>&) {
  HWND list = window.window_handle_of(MemberId::source_list);
  const int32_t selected = source_list::selected_row(list);
  if (selected < 0) return;
  const PopupMenu menu;
  // If the menu cannot be made or filled, nothing is shown.
  if (!menu.get() ||
      !AppendMenuW(menu.get(), MF_STRING, preview_item,
                   wide_from_ansi(preview_text::kPreviewItem).c_str()) ||
      !AppendMenuW(menu.get(), MF_STRING, remove_item,
                   wide_from_ansi(preview_text::kRemoveItem).c_str())) {
    return;
  }
  const POINT at = menu_place(list, selected);
  // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND, and 0 when
  // the menu is dismissed.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       at.x, at.y, window.handle(), nullptr));
  if (chosen == preview_item) preview_row(window, selected);
  // Removes every selected row, not only `selected`.
  if (chosen == remove_item) source_list::remove_selected(list);
}
