// Driving the real windows of a Quorvane process, from another process or from another
// thread of the same one: finding the main window, its members and its dialogs, reading and
// setting their texts, clicking, filling the open-files dialog.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/window_template.h"

// A member in a test's message (GoogleTest finds it by its argument): its name in the design.
inline void PrintTo(MemberId member, std::ostream* out) {
  const MemberRecord* record = find_member(main_window_template(), member);
  *out << (record ? record->name : "(no such member)");
}

// Polls `ready` every few milliseconds until it is true or `timeout_ms` has passed.
bool wait_until(const std::function<bool()>& ready, DWORD timeout_ms = 5000);

// The visible top-level window of process `pid` with the given class, or null.
HWND find_top_window(DWORD pid, const char* window_class);
// Waits for such a window.
HWND wait_for_top_window(DWORD pid, const char* window_class, DWORD timeout_ms = 5000);

// The descendant of `parent` with control identifier `id` (and class, when given), or null.
HWND find_control(HWND parent, int id, const char* window_class = nullptr);
// The window of a member of the main window.
HWND member_window(HWND main, MemberId member);

std::string class_of(HWND window);
// A window's text, read with WM_GETTEXT so that it works across processes: in this process's
// ANSI code page, or as the window holds it, in UTF-16.
std::string text_of(HWND window);
std::wstring wide_text_of(HWND window);
bool set_text(HWND window, const std::string& text);
bool set_text(HWND window, const std::wstring& text);
// The rows of a list view in another process, read through memory lent by that process.
std::vector<std::string> list_rows(HWND list);
void click(HWND button);
// Posts a key's press and release to `window`, as the keyboard would send them to the focus.
void post_key(HWND window, WPARAM key);
// The window with the focus in the thread of `window`.
HWND focus_of(HWND window);
// An edit box's selection: where it starts and ends, in characters.
std::pair<int, int> selection_of(HWND edit);
// Presses and releases `key` as the keyboard does (SendInput): the key goes to whichever
// thread has the foreground window, into its queue of input.
void press_key(WORD key);
// True when the whole of `window` lies on the screen.
bool lies_on_screen(HWND window);

// The percentage that 按钮4's second line shows while a run goes ("37%（第 1/1 个文件）"),
// or -1 when its text shows none.
int percent_shown(const std::string& start_button_text);

// Message boxes and common dialogs are "#32770" windows.
HWND wait_for_dialog(DWORD pid, DWORD timeout_ms = 5000);
// How many such windows process `pid` has, shown or not yet.
int dialogs_of(DWORD pid);
std::string message_box_text(HWND box);
void close_message_box(HWND box);
// Waits until `window` is gone.
bool wait_gone(HWND window, DWORD timeout_ms = 5000);

// The open-files dialog's file name box.
HWND open_dialog_name_box(HWND dialog);
// Types `names` into the open-files dialog's file name box and presses its OK button.
bool accept_open_dialog(HWND dialog, const std::string& names);
bool accept_open_dialog(HWND dialog, const std::wstring& names);
// Types a folder into the dialog's name box and waits until the dialog has moved into it.
bool enter_dialog_folder(HWND dialog, const std::string& folder);
void cancel_dialog(HWND dialog);

// A process started with CreateProcess, ended and closed when the object goes.
class RunningProgram {
 public:
  explicit RunningProgram(const std::string& exe);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return info_.hProcess != nullptr; }
  DWORD pid() const { return info_.dwProcessId; }
  // The exit code, or STILL_ACTIVE when the process has not ended within the timeout.
  DWORD wait_exit(DWORD timeout_ms = 5000);

 private:
  PROCESS_INFORMATION info_ = {};
};

// The full path of quorvane.exe in the build tree.
std::string quorvane_exe();

// Starts quorvane.exe into `program` and waits for its main window: null when it did not
// start or show its window.
HWND start_quorvane(std::unique_ptr<RunningProgram>* program);
