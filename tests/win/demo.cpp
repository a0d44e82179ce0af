// quorvane_demo: shows Quorvane at work on a machine without a user at the screen. Starts
// quorvane.exe, adds one source file through the open-files dialog, sets the output folder,
// with --by-chapter chooses 按章节 (10 chapters a file) and 文件名+章节名, presses 开始分割,
// prints and closes the message box, then waits until `go_on_file` exists (time for a
// screenshot) and closes the window. With --running it cuts pieces of 4 KB and waits for
// the screenshot while the run goes, once 停止分割 shows a fifth of the work done; then it
// stops the run.
//   quorvane_demo <source file> <output folder> <ready file> <go-on file>
//                 [--by-chapter | --running]
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/win/drive.h"
#include "ui/window_template.h"

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "quorvane_demo: %s\n", what);
  return 1;
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void make_file(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 6 ? argv[5] : "";
  const bool by_chapter = mode == "--by-chapter";
  const bool running = mode == "--running";
  if (argc != 5 && !by_chapter && !running) {
    return fail(
        "usage: quorvane_demo <source> <output folder> <ready file> <go-on file> "
        "[--by-chapter | --running]");
  }
  const std::string source = argv[1];
  const std::string output = argv[2];
  RunningProgram program(quorvane_exe());
  if (!program.started()) return fail("quorvane.exe did not start");
  HWND main = wait_for_top_window(program.pid(), "QuorvaneMainWindow", 20000);
  if (!main) return fail("the main window did not appear");

  click(member_window(main, MemberId::add_files_button));
  HWND dialog = wait_for_dialog(program.pid(), 20000);
  if (!dialog || !accept_open_dialog(dialog, source) || !wait_gone(dialog, 20000)) {
    return fail("the open-files dialog could not be worked");
  }
  set_text(member_window(main, MemberId::output_folder_field), output);
  if (by_chapter) {
    click(member_window(main, MemberId::by_chapter_radio));
    click(member_window(main, MemberId::title_names_radio));
    set_text(member_window(main, MemberId::chapters_field), "10");
  }
  if (running) set_text(member_window(main, MemberId::size_field), "4");

  HWND start = member_window(main, MemberId::start_button);
  click(start);
  if (running) {
    if (!wait_until([&] { return percent_shown(text_of(start)) >= 20; }, 120000)) {
      return fail("the run showed no progress");
    }
    make_file(argv[3]);
    wait_until([&] { return exists(argv[4]); }, 60000);
    // Pressed after the run's end, the button would start another.
    if (percent_shown(text_of(start)) < 0) return fail("the run ended before it was stopped");
    click(start);
  }
  HWND box = wait_for_dialog(program.pid(), 120000);
  if (!box) return fail("no message box after 开始分割");
  std::printf("%s\n", message_box_text(box).c_str());
  std::fflush(stdout);
  close_message_box(box);
  wait_gone(box);

  if (!running) {
    make_file(argv[3]);
    wait_until([&] { return exists(argv[4]); }, 60000);
  }
  PostMessageA(main, WM_CLOSE, 0, 0);
  const DWORD code = program.wait_exit(20000);
  return code == 0 ? 0 : fail("quorvane.exe did not end with exit code 0");
}
