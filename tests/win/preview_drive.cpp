/*
 * Reads and drives the controls of another process. LentMemory opens the window's process and
 * commits a read-write block there, so list-view messages can point into it: the caller writes a
 * struct in, sends the message with address(), then reads the result back. wait_for_preview
 * enumerates top-level windows by process, visibility, dialog class and caption. Combo boxes need
 * no lent memory, and choosing in them posts keys, waiting for each move to show.
 */
#include "tests/win/preview_drive.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

#include "tests/win/drive.h"
#include "ui/ansi_text.h"

// If OpenProcess or VirtualAllocEx fails, address_ stays null and ready() reports false; callers
// check ready() before write or read.
LentMemory::LentMemory(HWND window, std::size_t size) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (process_) {
    address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
}

LentMemory::~LentMemory() {
  // MEM_RELEASE frees the whole region and requires a size of 0.
  if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  if (process_) CloseHandle(process_);
}

// Succeeds only when every byte was copied; a partial copy returns false.
bool LentMemory::write(const void* data, std::size_t size, std::size_t offset) {
  SIZE_T moved = 0;
  return WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &moved) &&
         moved == size;
}

bool LentMemory::read(void* data, std::size_t size, std::size_t offset) const {
  SIZE_T moved = 0;
  return ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &moved) &&
         moved == size;
}

namespace {

struct CaptionSearch {
  DWORD pid;
  std::wstring caption;
  HWND found;
};

// Returning FALSE stops EnumWindows at the first match; TRUE keeps it searching.
BOOL CALLBACK match_preview(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<CaptionSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != search->pid || !IsWindowVisible(window) || class_of(window) != "#32770") return TRUE;
  if (wide_text_of(window) != search->caption) return TRUE;
  search->found = window;
  return FALSE;
}

// Room in lent memory for one cell's text, in wide characters, placed after the LVITEMW.
constexpr std::size_t kTextChars = 4096;

}  // namespace

HWND wait_for_preview(DWORD pid, DWORD timeout_ms) {
  // found starts null; each poll enumerates again, so on timeout null is returned.
  CaptionSearch search = {pid, wide_from_ansi("章节预览"), nullptr};
  wait_until(
      [&] {
        EnumWindows(match_preview, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      timeout_ms);
  return search.found;
}

bool operator==(const ListRow& a, const ListRow& b) {
  return a.cells == b.cells && a.checked == b.checked;
}

void PrintTo(const ListRow& row, std::ostream* out) {
  *out << (row.checked ? "[x]" : "[ ]");
  for (const std::wstring& cell : row.cells) {
    // Two bytes per UTF-16 unit plus one; a failed conversion returns 0 and leaves the text empty.
    std::string text(cell.size() * 2 + 1, '\0');
    const int length =
        WideCharToMultiByte(CP_ACP, 0, cell.data(), static_cast<int>(cell.size()), text.data(),
                            static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    *out << " | " << text;
  }
}

std::vector<ListRow> list_view_rows(HWND list, int columns) {
  std::vector<ListRow> rows;
  // Layout: LVITEMW at offset 0, with the text buffer right after it; pszText holds an address in
  // the list's process.
  LentMemory lent(list, sizeof(LVITEMW) + kTextChars * sizeof(wchar_t));
  if (!lent.ready()) return rows;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    ListRow row;
    for (int column = 0; column < columns; ++column) {
      LVITEMW item = {};
      item.iSubItem = column;
      item.pszText = reinterpret_cast<wchar_t*>(lent.address(sizeof(LVITEMW)));
      item.cchTextMax = static_cast<int>(kTextChars);
      // An empty string written first makes a cell read back empty if nothing is copied, instead
      // of the previous cell's text.
      const wchar_t nothing = L'\0';
      lent.write(&item, sizeof item);
      lent.write(&nothing, sizeof nothing, sizeof(LVITEMW));
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), lent.address());
      std::wstring text(kTextChars, L'\0');
      lent.read(text.data(), kTextChars * sizeof(wchar_t), sizeof(LVITEMW));
      // Cuts at the first null; a buffer with no null keeps all kTextChars characters.
      text.resize(wcsnlen(text.data(), text.size()));
      row.cells.push_back(text);
    }
    const UINT state = static_cast<UINT>(
        SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_STATEIMAGEMASK));
    // State image 2 is the ticked box; image 1 and any other value count as unticked.
    row.checked = (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
    rows.push_back(row);
  }
  return rows;
}

bool select_list_row(HWND list, int row) {
  // The row goes in wParam and only the selected and focused bits change; false when memory isn't
  // lent, the write fails or the message returns zero.
  LentMemory lent(list, sizeof(LVITEMW));
  LVITEMW item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  return lent.ready() && lent.write(&item, sizeof item) &&
         SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), lent.address()) != 0;
}

// Combo box messages are below WM_USER: the system carries their texts between processes.
std::vector<std::wstring> combo_items(HWND combo) {
  std::vector<std::wstring> items;
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // CB_ERR (-1) for an index ends the loop; the extra character leaves room for the terminating
    // null.
    if (length < 0) break;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcsnlen(text.data(), text.size()));
    items.push_back(text);
  }
  return items;
}

int combo_choice(HWND combo) {
  return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

bool choose_combo_item(HWND combo, int index) {
  // Each key must show before the next is posted: for index 2 it waits for choice 0, then 1, then
  // 2, and returns false at the first move not seen.
  post_key(combo, VK_HOME);
  if (!wait_until([&] { return combo_choice(combo) == 0; })) return false;
  for (int at = 0; at < index; ++at) {
    post_key(combo, VK_DOWN);
    if (!wait_until([&] { return combo_choice(combo) == at + 1; })) return false;
  }
  return true;
}
