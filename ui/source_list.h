// The source list: the ordered full paths of the files to split, one per row of the list
// view, which is their only store.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace source_list {

// Adds one row at the end, whatever row is selected; the list view keeps its own copy. The
// row gets an identifier no other row of the process has had.
void append_path(HWND list, const std::string& path);

// The identifier of the row at `index`; 0 for none.
uint32_t row_id(HWND list, int32_t index);
// The identifiers of every row, in order.
std::vector<uint32_t> row_ids(HWND list);

// The first selected row, or -1.
int32_t selected_row(HWND list);

int32_t count(HWND list);

// The whole text of the row at `index` (from 0); never cut short.
std::string item_text(HWND list, int32_t index);

// Every row's text, in order.
std::vector<std::string> rows(HWND list);

void clear(HWND list);

// Removes every selected row. The row that moves into the first removed row's place (or the
// last row, when none does) becomes the selected and focused one, so that the next Del goes on.
void remove_selected(HWND list);

}  // namespace source_list
