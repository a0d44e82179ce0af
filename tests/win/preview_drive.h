// Driving quorvane.exe's chapter preview from another process: finding the dialog, reading
// its list view and drop-down lists through memory lent by the program's process, choosing in
// them with the keys a user presses.
#pragma once

#include <windows.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// Memory in the process of `window`, for a message whose parameter points to it.
class LentMemory {
 public:
  LentMemory(HWND window, std::size_t size);
  ~LentMemory();
  LentMemory(const LentMemory&) = delete;
  LentMemory& operator=(const LentMemory&) = delete;

  bool ready() const { return address_ != nullptr; }
  LPARAM address(std::size_t offset = 0) const {
    return reinterpret_cast<LPARAM>(static_cast<char*>(address_) + offset);
  }
  bool write(const void* data, std::size_t size, std::size_t offset = 0);
  bool read(void* data, std::size_t size, std::size_t offset = 0) const;

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
};

// The preview dialog of process `pid`: the "#32770" window captioned 章节预览.
HWND wait_for_preview(DWORD pid, DWORD timeout_ms = 10000);

struct ListRow {
  std::vector<std::wstring> cells;  // the row's text in each column
  bool checked = false;
};
bool operator==(const ListRow& a, const ListRow& b);
// A row in a test's message: its check, then its cells in this process's code page.
void PrintTo(const ListRow& row, std::ostream* out);
// Every row of a report list view with check boxes, `columns` cells each.
std::vector<ListRow> list_view_rows(HWND list, int columns);
// Selects and focuses one row, as a click on it would.
bool select_list_row(HWND list, int row);

// The items of a drop-down list, and the one chosen.
std::vector<std::wstring> combo_items(HWND combo);
int combo_choice(HWND combo);
// Chooses an item of a closed drop-down list with the keys Home and Down, as the keyboard
// does, each move notified to its dialog.
bool choose_combo_item(HWND combo, int index);
