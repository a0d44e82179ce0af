/*
 * Drives windows that belong to another process, or to another thread of this one. Window searches
 * pass a small struct through EnumWindows or EnumChildWindows, and the callback fills in the
 * handle it finds. Text is read and written with SendMessageTimeout, which gives up after 5 s on a
 * hung window. List view rows are read through memory allocated inside the list's own process.
 * RunningProgram holds the started process's handles and ends the process if it is still running
 * when the object goes.
 */
#include "tests/win/drive.h"

#include <commctrl.h>

#include <cstring>
#include <utility>

namespace {

// Carries the pid and class into match_top_window. `found` starts null and receives the first
// match.
struct TopSearch {
  DWORD pid;
  const char* window_class;
  HWND found;
};

// Answering FALSE stops EnumWindows at the first visible window of that pid and class. Answering
// TRUE moves on to the next window.
BOOL CALLBACK match_top_window(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TopSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != search->pid || !IsWindowVisible(window)) return TRUE;
  if (class_of(window) != search->window_class) return TRUE;
  search->found = window;
  return FALSE;
}

struct ControlSearch {
  int id;
  const char* window_class;
  HWND found;
};

// A null class matches any class. EnumChildWindows walks every descendant, so the first one in
// enumeration order with the id wins.
BOOL CALLBACK match_control(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<ControlSearch*>(param);
  if (GetDlgCtrlID(window) != search->id) return TRUE;
  if (search->window_class && class_of(window) != search->window_class) return TRUE;
  search->found = window;
  return FALSE;
}

// Counts "#32770" windows of the pid whether visible or not. It never answers FALSE, so every
// top-level window is visited; the pair holds the pid and the running count.
BOOL CALLBACK count_dialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<std::pair<DWORD, int>*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->first && class_of(window) == "#32770") ++search->second;
  return TRUE;
}

}  // namespace

// `ready` is tested before the clock, so a condition that already holds returns true even with a
// timeout of 0. The unsigned subtraction survives GetTickCount wrapping: start 0xFFFFFFF0 and now
// 0x10 give 32 ms.
bool wait_until(const std::function<bool()>& ready, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (ready()) return true;
    if (GetTickCount() - start > timeout_ms) return false;
    Sleep(5);
  }
}

HWND find_top_window(DWORD pid, const char* window_class) {
  TopSearch search = {pid, window_class, nullptr};
  EnumWindows(match_top_window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND wait_for_top_window(DWORD pid, const char* window_class, DWORD timeout_ms) {
  HWND found = nullptr;
  // The lambda keeps the last search result in `found`, so a timeout returns null.
  wait_until([&] { return (found = find_top_window(pid, window_class)) != nullptr; }, timeout_ms);
  return found;
}

HWND find_control(HWND parent, int id, const char* window_class) {
  ControlSearch search = {id, window_class, nullptr};
  EnumChildWindows(parent, match_control, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND member_window(HWND main, MemberId member) {
  return find_control(main, control_id_of(member));
}

std::string class_of(HWND window) {
  // A failing GetClassNameA leaves the zeroed buffer, giving an empty name.
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string text_of(HWND window) {
  DWORD_PTR length = 0;
  // A failed or timed-out length query returns empty text rather than guessing a size.
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
    return std::string();
  }
  // WM_GETTEXT's buffer size counts the terminating NUL. The extra character gives slack if the
  // text grows between the two messages.
  std::string text(length + 2, '\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 5000, &copied);
  // Cuts at the first NUL, dropping the unused tail of the buffer.
  text.resize(strnlen(text.data(), text.size()));
  return text;
}

std::wstring wide_text_of(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
    return std::wstring();
  }
  std::wstring text(length + 2, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 5000, &copied);
  text.resize(wcsnlen(text.data(), text.size()));
  return text;
}

bool set_text(HWND window, const std::string& text) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                             SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

bool set_text(HWND window, const std::wstring& text) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                             SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

// LVM_GETITEMTEXTA takes pointers that must be valid in the list's process. The LVITEMA and a 64
// KiB text buffer are therefore allocated there, and the item is written into it and read back
// from it. If the process cannot be opened, the result is no rows.
std::vector<std::string> list_rows(HWND list) {
  std::vector<std::string> rows;
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return rows;
  constexpr SIZE_T kTextSize = 1 << 16;
  char* lent = static_cast<char*>(
      VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + kTextSize, MEM_COMMIT, PAGE_READWRITE));
  if (lent) {
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
      LVITEMA item = {};
      item.iSubItem = 0;
      item.pszText = lent + sizeof(LVITEMA);
      item.cchTextMax = static_cast<int>(kTextSize);
      std::string text(kTextSize, '\0');
      SIZE_T moved = 0;
      WriteProcessMemory(process, lent, &item, sizeof item, &moved);
      // Writes one NUL byte into the remote buffer before each request. A row whose text is not
      // copied then reads as empty instead of repeating the previous row.
      WriteProcessMemory(process, lent + sizeof(LVITEMA), text.data(), 1, &moved);
      SendMessageA(list, LVM_GETITEMTEXTA, index, reinterpret_cast<LPARAM>(lent));
      // Reads back the whole buffer; strnlen then trims it at the row's NUL.
      ReadProcessMemory(process, lent + sizeof(LVITEMA), text.data(), kTextSize, &moved);
      text.resize(strnlen(text.data(), text.size()));
      rows.push_back(text);
    }
    VirtualFreeEx(process, lent, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return rows;
}

void click(HWND button) {
  // Posting returns at once. A caller can therefore go on while a modal dialog opened by the click
  // is running.
  PostMessageA(button, BM_CLICK, 0, 0);
}

void post_key(HWND window, WPARAM key) {
  // lParam 1 is a repeat count of one. 0xC0000001 also sets the previous-state and transition bits
  // that mark a key release.
  PostMessageA(window, WM_KEYDOWN, key, 1);
  PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

HWND focus_of(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

std::pair<int, int> selection_of(HWND edit) {
  DWORD_PTR selection = 0;
  SendMessageTimeoutA(edit, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &selection);
  // EM_GETSEL packs the start in the low word and the end in the high word. A timed-out send
  // leaves 0, giving {0, 0}.
  return {LOWORD(selection), HIWORD(selection)};
}

void press_key(WORD key) {
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  // Press and release are sent together in one SendInput call, in that order.
  SendInput(2, inputs, sizeof(INPUT));
}

bool lies_on_screen(HWND window) {
  RECT place;
  if (!GetWindowRect(window, &place)) return false;
  // Only the primary screen's size is used: a window that reaches past it counts as not on screen.
  return place.left >= 0 && place.top >= 0 && place.right <= GetSystemMetrics(SM_CXSCREEN) &&
         place.bottom <= GetSystemMetrics(SM_CYSCREEN);
}

int percent_shown(const std::string& start_button_text) {
  const std::string& text = start_button_text;
  const std::size_t line = text.find("\r\n");
  if (line == std::string::npos) return -1;
  const std::size_t sign = text.find('%', line);
  if (sign == std::string::npos || sign == line + 2 || sign - line > 6) return -1;
  const std::string digits = text.substr(line + 2, sign - line - 2);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

HWND wait_for_dialog(DWORD pid, DWORD timeout_ms) {
  return wait_for_top_window(pid, "#32770", timeout_ms);
}

int dialogs_of(DWORD pid) {
  std::pair<DWORD, int> search = {pid, 0};
  EnumWindows(count_dialog, reinterpret_cast<LPARAM>(&search));
  return search.second;
}

std::string message_box_text(HWND box) {
  // Without such a control, find_control gives null and the text comes back empty.
  return text_of(find_control(box, 0xFFFF, "Static"));
}

void close_message_box(HWND box) {
  click(find_control(box, IDOK, "Button"));
}

bool wait_gone(HWND window, DWORD timeout_ms) {
  return wait_until([&] { return !IsWindow(window); }, timeout_ms);
}

HWND open_dialog_name_box(HWND dialog) {
  // The file name box is the edit inside the combo box with identifier 0x47C.
  HWND combo = find_control(dialog, 0x47C);
  // The edit is looked for as a direct child of the combo, then inside a nested ComboBox. Only
  // then does it fall back to an Edit with identifier 0x480.
  HWND edit = combo ? FindWindowExA(combo, nullptr, "Edit", nullptr) : nullptr;
  if (!edit) {
    HWND inner = combo ? FindWindowExA(combo, nullptr, "ComboBox", nullptr) : nullptr;
    edit = inner ? FindWindowExA(inner, nullptr, "Edit", nullptr) : nullptr;
  }
  return edit ? edit : find_control(dialog, 0x480, "Edit");
}

namespace {

template <typename Text>
bool type_and_accept(HWND dialog, const Text& names) {
  HWND edit = open_dialog_name_box(dialog);
  HWND ok = find_control(dialog, IDOK, "Button");
  if (!edit || !ok) return false;
  if (!set_text(edit, names)) return false;
  click(ok);
  return true;
}

}  // namespace

bool accept_open_dialog(HWND dialog, const std::string& names) {
  return type_and_accept(dialog, names);
}

bool accept_open_dialog(HWND dialog, const std::wstring& names) {
  return type_and_accept(dialog, names);
}

bool enter_dialog_folder(HWND dialog, const std::string& folder) {
  HWND edit = open_dialog_name_box(dialog);
  // After OK, the name box being empty is the sign that the dialog moved into the folder. This
  // check allows 3 s.
  return edit && accept_open_dialog(dialog, folder) &&
         wait_until([&] { return text_of(edit).empty(); }, 3000);
}

void cancel_dialog(HWND dialog) {
  click(find_control(dialog, IDCANCEL, "Button"));
}

RunningProgram::RunningProgram(const std::string& exe) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  // The path is quoted so that one with spaces stays a single argument. command.data() is used
  // because CreateProcessA may write into its command line buffer.
  std::string command = "\"" + exe + "\"";
  if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info_)) {
    // Zeroing info_ makes started() false and makes the destructor return early.
    info_ = {};
  }
}

RunningProgram::~RunningProgram() {
  if (!info_.hProcess) return;
  // Terminates only a process still running, then waits up to 5 s for it to end before both
  // handles are closed.
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

DWORD RunningProgram::wait_exit(DWORD timeout_ms) {
  // STILL_ACTIVE stands both for a process never started and for one that has not ended within the
  // timeout.
  if (!info_.hProcess) return STILL_ACTIVE;
  if (WaitForSingleObject(info_.hProcess, timeout_ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

std::string quorvane_exe() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  // Cuts the test executable's path at its last backslash. The macro is then joined to "\\" as
  // adjacent string literals.
  folder.resize(folder.rfind('\\'));
  return folder + "\\" QUORVANE_EXE_FROM_TESTS;
}

HWND start_quorvane(std::unique_ptr<RunningProgram>* program) {
  *program = std::make_unique<RunningProgram>(quorvane_exe());
  // Returns null at once when the process did not start; `program` still owns the object, and the
  // process ends when that pointer is reset.
  if (!(*program)->started()) return nullptr;
  return wait_for_top_window((*program)->pid(), "QuorvaneMainWindow");
}
