#include "ui/source_list.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace source_list {

namespace {

uint32_t last_row_id = 0;

}  // namespace

void append_path(HWND list, const std::string& path) {
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE | LVIF_INDENT;
  item.iItem = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = const_cast<char*>(path.c_str());
  item.iImage = -1;
  item.lParam = static_cast<LPARAM>(++last_row_id);
  SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

uint32_t row_id(HWND list, int32_t index) {
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  if (!SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return 0;
  return static_cast<uint32_t>(item.lParam);
}

std::vector<uint32_t> row_ids(HWND list) {
  std::vector<uint32_t> ids;
  const int32_t rows = count(list);
  for (int32_t index = 0; index < rows; ++index) ids.push_back(row_id(list, index));
  return ids;
}

int32_t selected_row(HWND list) {
  return static_cast<int32_t>(
      SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int32_t count(HWND list) {
  return static_cast<int32_t>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
}

std::string item_text(HWND list, int32_t index) {
  // The list view copies at most the buffer size less one byte, and in a double-byte code
  // page one byte less when a character does not fit whole: a text that comes back within
  // two bytes of the buffer's size may have been cut, so the buffer is doubled and the text
  // read again until it comes back shorter.
  std::vector<char> buffer;
  for (std::size_t size = 512;; size *= 2) {
    try {
      buffer.assign(size, '\0');
    } catch (const std::bad_alloc&) {
      return std::string();  // no text rather than a cut one
    }
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(size);
    const LRESULT length = SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(&item));
    if (length < 0) return std::string();
    const std::size_t copied = strnlen(buffer.data(), size);
    if (static_cast<std::size_t>(length) + 2 < size && copied + 2 < size) {
      return std::string(buffer.data(), copied);
    }
    if (size > (1u << 30)) return std::string();
  }
}

std::vector<std::string> rows(HWND list) {
  std::vector<std::string> texts;
  const int32_t rows = count(list);
  texts.reserve(static_cast<std::size_t>(std::max(rows, 0)));
  for (int32_t index = 0; index < rows; ++index) texts.push_back(item_text(list, index));
  return texts;
}

void clear(HWND list) {
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
}

void remove_selected(HWND list) {
  std::vector<int> selected;
  for (LRESULT index = -1; (index = SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(index),
                                                 LVNI_SELECTED)) >= 0;) {
    selected.push_back(static_cast<int>(index));
  }
  if (selected.empty()) return;
  for (auto index = selected.rbegin(); index != selected.rend(); ++index) {
    SendMessageA(list, LVM_DELETEITEM, static_cast<WPARAM>(*index), 0);
  }
  const int rows = count(list);
  if (rows == 0) return;
  const int next = std::min(selected.front(), rows - 1);
  LVITEMA state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(next), reinterpret_cast<LPARAM>(&state));
  SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(next), FALSE);
}

}  // namespace source_list
