// 开始分割 on the real window: the split run through the window host, with the order of
// the window's disabling, enabling and message boxes recorded from inside the process; keys
// pressed while the run works; the size of a long failure report's box.
#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/win/drive.h"
#include "tests/win/window_fixture.h"
#include "ui/source_list.h"

namespace {

// What happened, in order: "disable" and "enable" (WM_ENABLE of the main window) and "box"
// (a message box was created). A task-modal message box disables every top-level window of
// the thread on its own before it appears; a hidden sentinel window, kept above the main
// window so that the box disables it first, tells the box's disabling apart, and it is left
// out.
std::vector<std::string> g_events;
HWND g_sentinel = nullptr;
WNDPROC g_main_proc = nullptr;
HHOOK g_hook = nullptr;
// Keys pressed, as the keyboard presses them, at the moment the run disables the window.
std::vector<WORD> g_keys_during_run;
// Key-down messages taken from this thread's queue, by whichever loop takes them.
HHOOK g_message_hook = nullptr;
std::atomic<WPARAM> g_last_key_taken{0};

LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ENABLE && wparam) g_events.push_back("enable");
  if (message == WM_ENABLE && !wparam && IsWindowEnabled(g_sentinel)) {
    g_events.push_back("disable");
    for (WORD key : std::exchange(g_keys_during_run, {})) press_key(key);
  }
  return CallWindowProcA(g_main_proc, window, message, wparam, lparam);
}

LRESULT CALLBACK recording_hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND && class_of(reinterpret_cast<HWND>(wparam)) == "#32770") {
    g_events.push_back("box");
  }
  return CallNextHookEx(g_hook, code, wparam, lparam);
}

LRESULT CALLBACK key_taken_hook(int code, WPARAM wparam, LPARAM lparam) {
  const auto* message = reinterpret_cast<const MSG*>(lparam);
  if (code == HC_ACTION && wparam == PM_REMOVE && message->message == WM_KEYDOWN) {
    g_last_key_taken = message->wParam;
  }
  return CallNextHookEx(g_message_hook, code, wparam, lparam);
}

class SplitButtonTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    folder_ = temp_.path();
    ASSERT_FALSE(folder_.empty());
    ASSERT_TRUE(CreateDirectoryA((folder_ + "\\out").c_str(), nullptr));
    g_events.clear();
    g_keys_during_run.clear();
    g_sentinel = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(g_sentinel, nullptr);
    g_main_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(main(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recording_proc)));
    g_hook = SetWindowsHookExA(WH_CBT, recording_hook, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hook, nullptr);
    g_message_hook =
        SetWindowsHookExA(WH_GETMESSAGE, key_taken_hook, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_message_hook, nullptr);
  }
  void TearDown() override {
    UnhookWindowsHookEx(g_message_hook);
    UnhookWindowsHookEx(g_hook);
    WindowTest::TearDown();
    DestroyWindow(g_sentinel);
  }

  // Clicks 开始分割 and closes every message box that comes up, keeping their texts and
  // captions; `with_box` sees each box first. Returns when the click's handling is over.
  void press_start(const std::function<void(HWND box)>& with_box = nullptr) {
    const DWORD pid = GetCurrentProcessId();
    HWND start = member(MemberId::start_button);
    busy_ = true;
    std::thread closer([&, pid, start] {
      // The click handling is over when the button's thread answers again.
      for (;;) {
        HWND box = wait_for_dialog(pid, 200);
        if (box) {
          captions_.push_back(text_of(box));
          messages_.push_back(message_box_text(box));
          if (with_box) with_box(box);
          close_message_box(box);
          wait_gone(box);
        } else if (!busy_) {
          return;
        }
      }
    });
    SendMessageA(start, BM_CLICK, 0, 0);
    busy_ = false;
    closer.join();
  }

  // A source of `lines` CR LF lines of 98 letters each.
  static std::string lines_of_letters(int lines) {
    std::string text;
    for (int line = 0; line < lines; ++line) text += std::string(98, 'a' + line % 26) + "\r\n";
    return text;
  }

  TempDir temp_;
  std::string folder_;
  std::vector<std::string> messages_;
  std::vector<std::string> captions_;
  std::atomic<bool> busy_{false};
};

TEST_F(SplitButtonTest, RunsTheSplitAndEnablesTheWindowBeforeTheMessage) {
  const std::string source = lines_of_letters(40);
  ASSERT_TRUE(write_bytes(folder_ + "\\小说.txt", source));
  source_list::append_path(member(MemberId::source_list), folder_ + "\\小说.txt");
  window_->write_member_text(MemberId::output_folder_field, folder_ + "\\out");
  window_->write_member_text(MemberId::size_field, "1");
  press_start();

  EXPECT_EQ(messages_, (std::vector<std::string>{"分割完毕"}));
  EXPECT_EQ(captions_, (std::vector<std::string>{"信息："}));
  ASSERT_GE(g_events.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(g_events.begin(), g_events.begin() + 3),
            (std::vector<std::string>{"disable", "enable", "box"}));
  EXPECT_TRUE(IsWindowEnabled(main()));

  // 4000 bytes cut before the last CR LF of every 1024-byte chunk: four pieces whose
  // bytes joined are the source.
  std::string joined;
  for (int number = 1; number <= 4; ++number) {
    std::string piece;
    ASSERT_TRUE(read_bytes(folder_ + "\\out\\小说" + std::to_string(number) + ".txt", &piece));
    EXPECT_LE(piece.size(), 1024u);
    joined += piece;
  }
  EXPECT_EQ(joined, source);
  EXPECT_EQ(list_dir(folder_ + "\\out").size(), 4u);
}

struct RefusalCase {
  const char* folder;
  bool with_row;
  const char* size;
  const char* message;
};

TEST_F(SplitButtonTest, RefusesInOrderWithoutDisablingTheWindow) {
  const RefusalCase cases[] = {
      {"", false, "1000", "请选择输出目录"},
      {"", true, "0", "请选择输出目录"},
      {" ", false, "1000", "未添加需分割文件"},
      {"C:\\", false, "abc", "未添加需分割文件"},
      {"C:\\", true, "0", "分割大小应为 1 到 2097151 之间的整数（KB）"},
      {"C:\\", true, "2097152", "分割大小应为 1 到 2097151 之间的整数（KB）"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.message);
    source_list::clear(member(MemberId::source_list));
    if (c.with_row)
      source_list::append_path(member(MemberId::source_list), folder_ + "\\missing.txt");
    window_->write_member_text(MemberId::output_folder_field, c.folder);
    window_->write_member_text(MemberId::size_field, c.size);
    g_events.clear();
    messages_.clear();
    press_start();
    EXPECT_EQ(messages_, (std::vector<std::string>{c.message}));
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.front(), "box");  // never disabled before the message
    EXPECT_TRUE(IsWindowEnabled(main()));
  }
  EXPECT_TRUE(list_dir(folder_ + "\\out").empty());
}

TEST_F(SplitButtonTest, KeysPressedWhileTheRunWorksDoNotCloseItsMessageBox) {
  // Each of these keys closes a message box. Pressed while the run works, it waits in the
  // queue until the box is up; the box must not take it.
  ASSERT_TRUE(write_bytes(folder_ + "\\小说.txt", lines_of_letters(40)));
  source_list::append_path(member(MemberId::source_list), folder_ + "\\小说.txt");
  window_->write_member_text(MemberId::output_folder_field, folder_ + "\\out");
  for (WORD key : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
    SCOPED_TRACE(key);
    SetForegroundWindow(main());
    ASSERT_EQ(GetForegroundWindow(), main());
    g_keys_during_run = {key};
    bool outlived = false;
    messages_.clear();
    press_start([&](HWND box) {
      // A key pressed now is taken after every key that waited before it.
      g_last_key_taken = 0;
      press_key(VK_F24);
      wait_until([] { return g_last_key_taken == VK_F24; });
      outlived = g_last_key_taken == VK_F24 && IsWindow(box);
    });
    EXPECT_TRUE(g_keys_during_run.empty());  // the keys were pressed during the run
    EXPECT_EQ(messages_, (std::vector<std::string>{"分割完毕"}));
    EXPECT_TRUE(outlived);
  }
}

TEST_F(SplitButtonTest, ALongFailureReportFitsOnTheScreen) {
  // Sources with 120-character paths, every one failing: none of them exists.
  const std::string name_start = folder_ + "\\";
  for (int sources : {20, 300}) {
    SCOPED_TRACE(sources);
    source_list::clear(member(MemberId::source_list));
    for (int i = 0; i < sources; ++i) {
      std::string path = name_start + std::to_string(i) + "_";
      path += std::string(116 - path.size(), 'n') + ".txt";
      ASSERT_EQ(path.size(), 120u);
      source_list::append_path(member(MemberId::source_list), path);
    }
    window_->write_member_text(MemberId::output_folder_field, folder_ + "\\out\\");
    messages_.clear();
    bool box_on_screen = false;
    bool button_on_screen = false;
    press_start([&](HWND box) {
      box_on_screen = lies_on_screen(box);
      button_on_screen = lies_on_screen(find_control(box, IDOK, "Button"));
    });
    ASSERT_EQ(messages_.size(), 1u);
    // The heading, 15 sources by their file names, and the count of the rest.
    const std::string& text = messages_.front();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
    EXPECT_EQ(text.find(name_start), std::string::npos);
    EXPECT_NE(text.find("……另有 " + std::to_string(sources - 15) + " 个"), std::string::npos);
    EXPECT_TRUE(box_on_screen);
    EXPECT_TRUE(button_on_screen);
  }
}

}  // namespace
