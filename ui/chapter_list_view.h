// The chapter preview's list: a report list view with check boxes and the columns 序号,
// 标题, 位置（KB） and 长度（KB）, one row per row of the preview's table, its texts set through
// the wide calls so that every title shows as found.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <optional>

#include "ui/preview_table.h"

namespace chapter_list_view {

// The columns, in order.
enum Column : int { number_column, title_column, offset_column, length_column };

// The list, hidden, child of `parent` with identifier `id`, at `place`; null when it cannot be
// made.
HWND create(HWND parent, int id, const RECT& place, HFONT font);

// Puts the rows of `table` in the list, in place of those it held, and selects the first.
// The list's notifications meanwhile are not the user's.
void fill(HWND list, const PreviewTable& table);
// Shows a row's title and check again after a change.
void show_row(HWND list, std::size_t index, const PreviewRow& row);

// The check a change notified with LVN_ITEMCHANGING or LVN_ITEMCHANGED gives its row: none
// when the change is not one of the check box.
std::optional<bool> check_change(const NMLISTVIEW& change);

// The row with the focus (else the first selected), or -1.
int focused_row(HWND list);
// The row under `point` (in the list's client area), when the point is on the row but not on
// its check box; -1 otherwise.
int row_at(HWND list, POINT point);
bool row_selected(HWND list, int row);
// Where a row's title is shown, in the list's client area.
RECT title_place(HWND list, int row);

}  // namespace chapter_list_view
