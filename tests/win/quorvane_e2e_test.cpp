// quorvane.exe driven from this separate process, as a user drives it: closing, keys,
// files added through the real open-files dialog, fields set, 开始分割 clicked, message
// boxes read and closed, pieces checked on disk; and the exe's resources.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "quorvane/version.h"
#include "tests/support/temp_dir.h"
#include "tests/win/drive.h"
#include "ui/window_template.h"

namespace {

class QuorvaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_.path();
    ASSERT_FALSE(folder_.empty());
    ASSERT_TRUE(CreateDirectoryA(out().c_str(), nullptr));
    start();
  }
  void TearDown() override { program_.reset(); }

  void start() {
    main_ = start_quorvane(&program_);
    ASSERT_NE(main_, nullptr);
  }

  HWND member(MemberId id) { return member_window(main_, id); }
  std::string out() const { return folder_ + "\\out"; }

  // Clicks 添加文件, moves the dialog into `folder` and chooses `names` there.
  void add_files(const std::string& folder, const std::vector<std::string>& names) {
    click(member(MemberId::add_files_button));
    choose_in_dialog(folder, names);
  }

  // Works the open-files dialog that has come up: moves it into `folder`, chooses `names`.
  void choose_in_dialog(const std::string& folder, const std::vector<std::string>& names) {
    HWND dialog = wait_for_dialog(program_->pid());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(enter_dialog_folder(dialog, folder));
    std::string typed;
    for (const std::string& name : names) typed += "\"" + name + "\" ";
    ASSERT_TRUE(accept_open_dialog(dialog, typed));
    ASSERT_TRUE(wait_gone(dialog));
  }

  // Moves the focus with Tab until it is on `target`.
  bool tab_to(MemberId target) {
    HWND wanted = member(target);
    for (int presses = 0; presses < 20 && focus_of(main_) != wanted; ++presses) {
      HWND from = focus_of(main_);
      post_key(from, VK_TAB);
      if (!wait_until([&] { return focus_of(main_) != from; })) return false;
    }
    return focus_of(main_) == wanted;
  }

  // Reads, then closes, the message box that has come up or comes up.
  std::string close_box() {
    HWND box = wait_for_dialog(program_->pid(), 30000);
    if (!box) return "(no message box)";
    EXPECT_EQ(text_of(box), "信息：");
    const std::string text = message_box_text(box);
    close_message_box(box);
    EXPECT_TRUE(wait_gone(box));
    return text;
  }

  // Clicks 开始分割 and reads, then closes, the message box that comes up.
  std::string press_start() {
    click(member(MemberId::start_button));
    return close_box();
  }

  // True once the focus is on `field` with its whole text selected.
  bool focus_on_whole_text_of(MemberId field) {
    HWND edit = member(field);
    return wait_until([&] {
      const int length = static_cast<int>(wide_text_of(edit).size());
      return focus_of(main_) == edit && selection_of(edit) == std::make_pair(0, length);
    });
  }

  std::unique_ptr<RunningProgram> program_;
  HWND main_ = nullptr;
  TempDir temp_;
  std::string folder_;
};

BOOL CALLBACK collect_window(HWND window, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  return TRUE;
}

// The main window and every window inside it: its members and their own parts (the list's
// header), in the order Windows lists them, the same at every start.
std::vector<HWND> windows_of(HWND main) {
  std::vector<HWND> windows = {main};
  EnumChildWindows(main, collect_window, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

TEST_F(QuorvaneTest, EscFromEveryWindowOfItEndsTheProgramWithExitCodeZero) {
  const std::size_t count = windows_of(main_).size();
  EXPECT_GE(count, main_window_template().count);  // the drop target has none, the header one
  for (std::size_t i = 0; i < count; ++i) {
    if (!program_) start();
    const std::vector<HWND> windows = windows_of(main_);
    ASSERT_EQ(windows.size(), count);
    HWND target = windows[i];
    SCOPED_TRACE(class_of(target) + " " + std::to_string(GetDlgCtrlID(target)));
    PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(program_->wait_exit(), 0u);
    program_.reset();
  }
}

TEST_F(QuorvaneTest, TheCloseBoxEndsTheProgramWithExitCodeZero) {
  PostMessageA(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(program_->wait_exit(), 0u);
}

TEST_F(QuorvaneTest, SourceListHasTheFocusAndTabMovesOn) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(main_, nullptr);
  ASSERT_TRUE(wait_until([&] {
    return GetGUIThreadInfo(thread, &info) && info.hwndFocus == member(MemberId::source_list);
  }));
  PostMessageA(info.hwndFocus, WM_KEYDOWN, VK_TAB, 1);
  EXPECT_TRUE(wait_until([&] {
    return GetGUIThreadInfo(thread, &info) && info.hwndFocus == member(MemberId::add_files_button);
  }));
}

// Enter on a focused button presses it, as in every Windows dialog: each button reached with
// Tab, its work seen through.
TEST_F(QuorvaneTest, EnterPressesTheFocusedButton) {
  ASSERT_TRUE(write_bytes(folder_ + "\\a.txt", "line\r\n"));
  HWND list = member(MemberId::source_list);
  ASSERT_TRUE(tab_to(MemberId::add_files_button));
  post_key(focus_of(main_), VK_RETURN);
  choose_in_dialog(folder_, {"a.txt"});
  EXPECT_EQ(list_rows(list), (std::vector<std::string>{folder_ + "\\a.txt"}));

  ASSERT_TRUE(tab_to(MemberId::clear_button));
  post_key(focus_of(main_), VK_RETURN);
  EXPECT_TRUE(wait_until([&] { return list_rows(list).empty(); }));

  ASSERT_TRUE(tab_to(MemberId::browse_button));
  post_key(focus_of(main_), VK_RETURN);
  HWND browser = wait_for_dialog(program_->pid());
  ASSERT_NE(browser, nullptr);
  cancel_dialog(browser);  // Cancel empties the field
  ASSERT_TRUE(wait_gone(browser));
  EXPECT_TRUE(wait_until([&] { return text_of(member(MemberId::output_folder_field)).empty(); }));

  ASSERT_TRUE(tab_to(MemberId::start_button));
  post_key(focus_of(main_), VK_RETURN);
  EXPECT_EQ(close_box(), "请选择输出目录");
  EXPECT_TRUE(program_->wait_exit(0) == STILL_ACTIVE);
}

TEST_F(QuorvaneTest, SplitsTheFilesAddedThroughTheDialog) {
  // Two novels with double-byte names, 3000 and 5000 bytes of 100-byte CR LF lines.
  const std::vector<std::string> names = {"第一部.txt", "\x81\x5C第二部.txt"};
  const std::vector<std::string> stems = {"第一部", "\x81\x5C第二部"};
  std::vector<std::string> sources;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string text;
    for (std::size_t line = 0; line < 30 + 20 * i; ++line) {
      text += std::string(98, static_cast<char>('a' + line % 26)) + "\r\n";
    }
    sources.push_back(text);
    ASSERT_TRUE(write_bytes(folder_ + "\\" + names[i], text));
  }
  add_files(folder_, names);
  ASSERT_TRUE(set_text(member(MemberId::output_folder_field), out() + "\\"));
  ASSERT_TRUE(set_text(member(MemberId::size_field), "2"));
  EXPECT_EQ(press_start(), "分割完毕");
  EXPECT_TRUE(IsWindowEnabled(main_));

  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    std::string joined;
    int number = 1;
    for (std::string piece;
         read_bytes(out() + "\\" + stems[i] + std::to_string(number) + ".txt", &piece); ++number) {
      EXPECT_LE(piece.size(), 2048u);
      joined += piece;
    }
    EXPECT_EQ(number - 1, static_cast<int>((sources[i].size() + 2045) / 2046));
    EXPECT_EQ(joined, sources[i]);
  }
}

// After a refusal the focus is on the field it is about, its text selected to be typed over;
// a refusal for the empty list leaves it on 开始分割.
TEST_F(QuorvaneTest, RefusesInTheRunsOrderAndTakesTheUserToTheField) {
  ASSERT_TRUE(set_text(member(MemberId::output_folder_field), ""));
  EXPECT_EQ(press_start(), "请选择输出目录");
  EXPECT_TRUE(focus_on_whole_text_of(MemberId::output_folder_field));
  ASSERT_TRUE(set_text(member(MemberId::output_folder_field), out()));
  EXPECT_EQ(press_start(), "未添加需分割文件");
  EXPECT_TRUE(wait_until([&] { return focus_of(main_) == member(MemberId::start_button); }));
  ASSERT_TRUE(write_bytes(folder_ + "\\a.txt", "line\r\n"));
  add_files(folder_, {"a.txt"});
  for (const char* size : {"0", "2097152", "abc"}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(set_text(member(MemberId::size_field), size));
    EXPECT_EQ(press_start(), "分割大小应为 1 到 2097151 之间的整数（KB）");
    EXPECT_TRUE(focus_on_whole_text_of(MemberId::size_field));
  }
  // Typing goes into the field, over the wrong size.
  for (char digit : std::string("12")) {
    PostMessageA(member(MemberId::size_field), WM_CHAR, static_cast<WPARAM>(digit), 1);
  }
  EXPECT_TRUE(wait_until([&] { return text_of(member(MemberId::size_field)) == "12"; }));
  EXPECT_TRUE(list_dir(out()).empty());
  EXPECT_TRUE(IsWindowEnabled(main_));
  ASSERT_TRUE(set_text(member(MemberId::size_field), "1000"));
  EXPECT_EQ(press_start(), "分割完毕");
  EXPECT_EQ(list_dir(out()), (std::vector<std::string>{"a1.txt"}));
}

// A small book in code page 936: a title, then three chapters of 15 lines of 100 bytes.
std::string chapter_book() {
  std::string text = "《山路》\r\n";
  for (const char* heading : {"第一章 出门", "第二章 渡口", "第三章 长安"}) {
    text += std::string(heading) + "\r\n";
    for (int line = 0; line < 15; ++line) text += std::string(98, 'a' + line) + "\r\n";
  }
  return text;
}

TEST_F(QuorvaneTest, SplitsByChapterWithEitherNaming) {
  const std::string book = chapter_book();
  ASSERT_TRUE(write_bytes(folder_ + "\\novel.txt", book));
  add_files(folder_, {"novel.txt"});
  click(member(MemberId::by_chapter_radio));  // 按章节
  const struct {
    const char* chapters;
    bool titles;
    std::vector<std::string> pieces;  // in order; the title line is a piece of its own
  } cases[] = {
      {"2", false, {"novel1.txt", "novel2.txt", "novel3.txt"}},
      {"2", true, {"novel_001_前言.txt", "novel_002_第一章 出门.txt", "novel_003_第三章 长安.txt"}},
      {"1",
       true,
       {"novel_001_前言.txt", "novel_002_第一章 出门.txt", "novel_003_第二章 渡口.txt",
        "novel_004_第三章 长安.txt"}},
      {"9999", false, {"novel1.txt", "novel2.txt"}},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pieces.back());
    const std::string folder = out() + "\\" + std::to_string(++round);
    ASSERT_TRUE(make_dir(folder));
    ASSERT_TRUE(set_text(member(MemberId::output_folder_field), folder));
    ASSERT_TRUE(set_text(member(MemberId::chapters_field), c.chapters));
    click(member(c.titles ? MemberId::title_names_radio : MemberId::number_names_radio));
    EXPECT_EQ(press_start(), "分割完毕");
    std::vector<std::string> expected = c.pieces;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(list_dir(folder), expected);
    std::string joined;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      std::string piece;
      ASSERT_TRUE(read_bytes(folder + "\\" + c.pieces[i], &piece));
      if (i > 0) {
        EXPECT_EQ(piece.rfind("第", 0), 0u) << c.pieces[i];  // opens at its heading
      }
      joined += piece;
    }
    EXPECT_EQ(joined, book);
  }
}

TEST_F(QuorvaneTest, RefusesByChapterInTheRunsOrderAndReportsABookWithoutChapters) {
  ASSERT_TRUE(write_bytes(folder_ + "\\plain.txt", std::string(3000, 'x') + "\r\n"));
  click(member(MemberId::by_chapter_radio));  // 按章节
  const char* const bad_count = "每个文件的章数应为 1 到 9999 之间的整数";
  const struct {
    const char* folder;
    bool with_source;
    const char* chapters;
    const char* message;
  } cases[] = {
      {"", false, "0", "请选择输出目录"},
      {"out", false, "0", "未添加需分割文件"},
      {"out", true, "0", bad_count},
      {"out", true, "10000", bad_count},
      {"out", true, "", bad_count},
      {"out", true, "abc", bad_count},
      // The size is not read by chapter: not even a size it would refuse.
      {"out", true, "3", "分割完毕，但有 1 个文件未能完整分割：\r\nplain.txt：未找到章节标题"},
  };
  ASSERT_TRUE(set_text(member(MemberId::size_field), "0"));
  bool added = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    if (c.with_source && !added) {
      add_files(folder_, {"plain.txt"});
      added = true;
    }
    ASSERT_TRUE(set_text(member(MemberId::output_folder_field), *c.folder ? out() : std::string()));
    ASSERT_TRUE(set_text(member(MemberId::chapters_field), c.chapters));
    EXPECT_EQ(press_start(), c.message);
    EXPECT_TRUE(list_dir(out()).empty());
    if (!*c.folder) {
      EXPECT_TRUE(focus_on_whole_text_of(MemberId::output_folder_field));
    } else if (std::string(c.message) == bad_count) {
      EXPECT_TRUE(focus_on_whole_text_of(MemberId::chapters_field));
    }
  }
}

TEST_F(QuorvaneTest, AfterEveryMessageBoxTheWindowIsActiveWithItsFocusAndTakesKeys) {
  ASSERT_TRUE(write_bytes(folder_ + "\\a.txt", "line\r\n"));
  add_files(folder_, {"a.txt"});
  // The click puts the focus on 开始分割; a refusal takes it to its field. From 开始分割 the
  // Tab order goes on to 预览章节….
  const struct {
    std::string folder;
    const char* message;
    MemberId focused;
    MemberId after_tab;
  } cases[] = {
      {"", "请选择输出目录", MemberId::output_folder_field, MemberId::size_field},
      {out(), "分割完毕", MemberId::start_button, MemberId::preview_button},
  };
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(main_, nullptr);
  auto focus_is = [&](MemberId id) {
    return GetGUIThreadInfo(thread, &info) && info.hwndActive == main_ &&
           info.hwndFocus == member(id) && GetForegroundWindow() == main_;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_TRUE(set_text(member(MemberId::output_folder_field), c.folder));
    EXPECT_EQ(press_start(), c.message);
    EXPECT_TRUE(wait_until([&] { return focus_is(c.focused); }));
    press_key(VK_TAB);
    EXPECT_TRUE(wait_until([&] { return focus_is(c.after_tab); }));
  }
}

TEST(QuorvaneExe, HoldsItsIconAndVersionRecord) {
  const std::string exe = quorvane_exe();
  HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HRSRC group = FindResourceA(module, "DEFAULT_ICON", RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
  ASSERT_NE(directory, nullptr);
  // GRPICONDIR: reserved, type, count, then 14-byte entries starting with the width.
  const WORD count = *reinterpret_cast<const WORD*>(directory + 4);
  std::vector<int> widths;
  for (WORD i = 0; i < count; ++i) {
    const BYTE width = directory[6 + 14 * i];
    widths.push_back(width == 0 ? 256 : width);
  }
  EXPECT_EQ(widths, (std::vector<int>{16, 32, 48, 256}));
  for (int size : {16, 32, 48, 256}) {
    HICON icon = static_cast<HICON>(LoadImageA(module, "DEFAULT_ICON", IMAGE_ICON, size, size, 0));
    EXPECT_NE(icon, nullptr) << size;
    if (icon) DestroyIcon(icon);
  }
  FreeLibrary(module);

  DWORD ignored = 0;
  std::vector<char> info(GetFileVersionInfoSizeA(exe.c_str(), &ignored));
  ASSERT_FALSE(info.empty());
  ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  const WORD numbers[] = {QUORVANE_VERSION_NUMBERS};  // the project's version, as 1,1,0,0
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(numbers[1], numbers[0]));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(numbers[3], numbers[2]));
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(numbers[1], numbers[0]));
  EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(numbers[3], numbers[2]));
  for (const char* name : {"ProductName", "FileDescription"}) {
    char* value = nullptr;
    const std::string key = std::string("\\StringFileInfo\\080403a8\\") + name;
    ASSERT_TRUE(
        VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length));
    EXPECT_STREQ(value, "Quorvane") << name;
  }
}

}  // namespace
