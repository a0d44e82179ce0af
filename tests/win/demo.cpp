// quorvane_demo: shows Quorvane at work on a machine without a user at the screen. Starts
// quorvane.exe, adds one source file through the open-files dialog, sets the output folder,
// with --by-chapter chooses 按章节 (10 chapters a file) and 文件名+章节名, presses 开始分割,
// prints and closes the message box, then waits until `go_on_file` exists (time for a
// screenshot) and closes the window. With --running it cuts pieces of 4 KB and waits for
// the screenshot while the run goes, once 停止分割 shows a fifth of the work done; then it
// stops the run. With --preview it opens the source's chapter preview instead, unticks its
// fourth row and waits there. `ready_file` is made when the screenshot can be taken; for the
// preview it holds the preview's place on the screen (WxH+X+Y).
//   quorvane_demo <source file> <output folder> <ready file> <go-on file>
//                 [--by-chapter | --running | --preview]
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/win/drive.h"
#include "tests/win/preview_drive.h"
#include "ui/chapter_preview_dialog.h"
#include "ui/window_template.h"

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "quorvane_demo: %s\n", what);
  return 1;
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void write_file(const char* path, const std::string& text) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

void make_file(const char* path) {
  write_file(path, std::string());
}

// Opens the preview, unticks its fourth row and says where the preview is; leaves it open.
int show_preview(const RunningProgram& program, HWND main, const char* ready_file) {
  click(member_window(main, MemberId::preview_button));
  HWND preview = wait_for_preview(program.pid(), 60000);
  if (!preview) return fail("the chapter preview did not appear");
  HWND list = find_control(preview, kPreviewChapters);
  // The posted Space is taken after the row is selected; the next selection waits for it.
  if (select_list_row(list, 3)) post_key(list, VK_SPACE);
  wait_until([&] {
    const std::vector<ListRow> rows = list_view_rows(list, 4);
    return rows.size() > 3 && !rows[3].checked;
  });
  select_list_row(list, 0);
  RECT place;
  GetWindowRect(preview, &place);
  write_file(ready_file, std::to_string(place.right - place.left) + "x" +
                             std::to_string(place.bottom - place.top) + "+" +
                             std::to_string(place.left) + "+" + std::to_string(place.top));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 6 ? argv[5] : "";
  const bool by_chapter = mode == "--by-chapter";
  const bool running = mode == "--running";
  const bool preview = mode == "--preview";
  if (argc != 5 && !by_chapter && !running && !preview) {
    return fail(
        "usage: quorvane_demo <source> <output folder> <ready file> <go-on file> "
        "[--by-chapter | --running | --preview]");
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
  if (preview) {
    if (const int failed = show_preview(program, main, argv[3])) return failed;
    wait_until([&] { return exists(argv[4]); }, 60000);
    if (HWND shown = wait_for_preview(program.pid(), 0))
      PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
    PostMessageA(main, WM_CLOSE, 0, 0);
    return program.wait_exit(20000) == 0 ? 0 : fail("quorvane.exe did not end with exit code 0");
  }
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
