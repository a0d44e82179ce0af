// 开始分割 on the real window: the plan read and checked on the window thread, the split on
// the run's worker while this thread pumps the window's messages, with what the window shows
// and the message boxes recorded from inside the process; keys pressed as the run ends; the
// run's end while the close question is up; the window destroyed while a run goes; the size
// of a long failure report's box.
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
#include "ui/run_job.h"
#include "ui/source_list.h"

namespace {

// What happened, in order: "disable" (WM_ENABLE of the main window, not a message box's own
// doing) and "box" (a message box was created). A task-modal message box disables every
// top-level window of the thread on its own before it appears; a hidden sentinel window, kept
// above the main window so that the box disables it first, tells the box's disabling apart,
// and it is left out.
std::vector<std::string> g_events;
HWND g_sentinel = nullptr;
WNDPROC g_main_proc = nullptr;
HHOOK g_hook = nullptr;
// Called when a message box is created, before it shows.
std::function<void()> g_at_box;
// Keys pressed, as the keyboard presses them, when the run's end reaches the window.
std::vector<WORD> g_keys_at_end;
// Messages taken from this thread's queue, by whichever loop takes them.
HHOOK g_message_hook = nullptr;
std::atomic<WPARAM> g_last_key_taken{0};
std::atomic<bool> g_end_taken{false};

LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ENABLE && !wparam && IsWindowEnabled(g_sentinel)) {
    g_events.push_back("disable");
  }
  if (message == kRunEndedMessage) {
    for (WORD key : std::exchange(g_keys_at_end, {})) press_key(key);
  }
  return CallWindowProcA(g_main_proc, window, message, wparam, lparam);
}

LRESULT CALLBACK recording_hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND && class_of(reinterpret_cast<HWND>(wparam)) == "#32770") {
    g_events.push_back("box");
    if (g_at_box) g_at_box();
  }
  return CallNextHookEx(g_hook, code, wparam, lparam);
}

LRESULT CALLBACK message_taken_hook(int code, WPARAM wparam, LPARAM lparam) {
  const auto* message = reinterpret_cast<const MSG*>(lparam);
  if (code == HC_ACTION && wparam == PM_REMOVE) {
    if (message->message == WM_KEYDOWN) g_last_key_taken = message->wParam;
    if (message->message == kRunEndedMessage) g_end_taken = true;
  }
  return CallNextHookEx(g_message_hook, code, wparam, lparam);
}

class SplitButtonTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    folder_ = temp_.path();
    ASSERT_FALSE(folder_.empty());
    ASSERT_TRUE(CreateDirectoryA(out().c_str(), nullptr));
    g_events.clear();
    g_at_box = nullptr;
    g_keys_at_end.clear();
    g_end_taken = false;
    g_sentinel = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(g_sentinel, nullptr);
    g_main_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(main(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recording_proc)));
    g_hook = SetWindowsHookExA(WH_CBT, recording_hook, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hook, nullptr);
    g_message_hook =
        SetWindowsHookExA(WH_GETMESSAGE, message_taken_hook, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_message_hook, nullptr);
  }
  void TearDown() override {
    UnhookWindowsHookEx(g_message_hook);
    UnhookWindowsHookEx(g_hook);
    g_at_box = nullptr;
    WindowTest::TearDown();
    DestroyWindow(g_sentinel);
  }

  std::string out() const { return folder_ + "\\out"; }

  // Runs `act` on this thread while a second thread closes every message box that comes up,
  // keeping their texts and captions; `with_box` sees each box first and may close it
  // itself. Then pumps the window's messages until no run goes, and the boxes its end
  // brings up are closed. Returns when all that is over.
  void with_boxes_closed(const std::function<void()>& act,
                         const std::function<void(HWND box)>& with_box = nullptr) {
    const DWORD pid = GetCurrentProcessId();
    std::atomic<bool> busy{true};
    std::thread closer([&, pid] {
      for (;;) {
        HWND box = wait_for_dialog(pid, 200);
        if (box) {
          captions_.push_back(text_of(box));
          messages_.push_back(message_box_text(box));
          if (with_box) with_box(box);
          if (IsWindow(box)) close_message_box(box);
          wait_gone(box);
        } else if (!busy) {
          return;
        }
      }
    });
    act();
    pump_until_the_run_ends();
    busy = false;
    closer.join();
  }

  // Clicks 开始分割 as with_boxes_closed says.
  void press_start(const std::function<void(HWND box)>& with_box = nullptr) {
    with_boxes_closed([&] { SendMessageA(member(MemberId::start_button), BM_CLICK, 0, 0); },
                      with_box);
  }

  // Pumps this thread's messages, the run's among them, until no run goes; at most a minute.
  void pump_until_the_run_ends() {
    const DWORD start = GetTickCount();
    while (window_->exists() && window_->run_going() && GetTickCount() - start < 60000) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      pump();
    }
    EXPECT_FALSE(window_->exists() && window_->run_going()) << "the run did not end";
  }

  // A source of `lines` CR LF lines of 98 letters each.
  static std::string lines_of_letters(int lines) {
    std::string text;
    for (int line = 0; line < lines; ++line) text += std::string(98, 'a' + line % 26) + "\r\n";
    return text;
  }

  // A novel of `lines` lines in the list, the output folder set, 1 KB pieces.
  std::string list_novel(int lines) {
    const std::string source = lines_of_letters(lines);
    EXPECT_TRUE(write_bytes(folder_ + "\\小说.txt", source));
    source_list::append_path(member(MemberId::source_list), folder_ + "\\小说.txt");
    window_->write_member_text(MemberId::output_folder_field, out());
    window_->write_member_text(MemberId::size_field, "1");
    return source;
  }

  // The members enabled now, in the template's order.
  std::vector<MemberId> enabled_members() {
    std::vector<MemberId> enabled;
    for (MemberId id : window_->members()) {
      if (window_->member_enabled(id)) enabled.push_back(id);
    }
    return enabled;
  }

  TempDir temp_;
  std::string folder_;
  std::vector<std::string> messages_;
  std::vector<std::string> captions_;
};

TEST_F(SplitButtonTest, SplitsOnTheWorkerAndGivesTheMembersBackBeforeTheMessage) {
  const std::string source = list_novel(40);
  const std::vector<MemberId> enabled_before = enabled_members();
  // 按长度 leaves the chapter count and 文件名+章节名 disabled.
  EXPECT_FALSE(window_->member_enabled(MemberId::chapters_field));
  EXPECT_FALSE(window_->member_enabled(MemberId::title_names_radio));
  std::vector<MemberId> enabled_under_box;
  std::string start_text_under_box;
  g_at_box = [&] {
    enabled_under_box = enabled_members();
    start_text_under_box = window_->read_member_text(MemberId::start_button);
  };
  with_boxes_closed([&] {
    SendMessageA(member(MemberId::start_button), BM_CLICK, 0, 0);
    // The click has started the run and returned; its messages wait for this thread.
    EXPECT_TRUE(window_->run_going());
    EXPECT_EQ(window_->read_member_text(MemberId::start_button), "停止分割\r\n0%（第 1/1 个文件）");
    EXPECT_EQ(enabled_members(), std::vector<MemberId>{MemberId::start_button});
    EXPECT_FALSE(window_->drop_target_of(MemberId::drop_target)->accepting());
    EXPECT_TRUE(IsWindowEnabled(main()));
    EXPECT_EQ(GetFocus(), member(MemberId::start_button));
  });

  EXPECT_EQ(messages_, (std::vector<std::string>{"分割完毕"}));
  EXPECT_EQ(captions_, (std::vector<std::string>{"信息："}));
  // The window itself was never disabled; the members were back when the box came.
  EXPECT_EQ(g_events, (std::vector<std::string>{"box"}));
  EXPECT_EQ(enabled_under_box, enabled_before);
  EXPECT_EQ(start_text_under_box, "开始分割");
  EXPECT_EQ(enabled_members(), enabled_before);
  EXPECT_TRUE(window_->drop_target_of(MemberId::drop_target)->accepting());

  // 4000 bytes cut before the last CR LF of every 1024-byte chunk: four pieces whose
  // bytes joined are the source.
  std::string joined;
  for (int number = 1; number <= 4; ++number) {
    std::string piece;
    ASSERT_TRUE(read_bytes(out() + "\\小说" + std::to_string(number) + ".txt", &piece));
    EXPECT_LE(piece.size(), 1024u);
    joined += piece;
  }
  EXPECT_EQ(joined, source);
  EXPECT_EQ(list_dir(out()).size(), 4u);
}

struct RefusalCase {
  const char* folder;
  bool with_row;
  const char* size;
  const char* message;
};

TEST_F(SplitButtonTest, RefusesInOrderWithoutStartingARun) {
  const RefusalCase cases[] = {
      {"", false, "1000", "请选择输出目录"},
      {"", true, "0", "请选择输出目录"},
      {" ", false, "1000", "未添加需分割文件"},
      {"C:\\", false, "abc", "未添加需分割文件"},
      {"C:\\", true, "0", "分割大小应为 1 到 2097151 之间的整数（KB）"},
      {"C:\\", true, "2097152", "分割大小应为 1 到 2097151 之间的整数（KB）"},
  };
  const std::vector<MemberId> enabled_before = enabled_members();
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.message);
    source_list::clear(member(MemberId::source_list));
    if (c.with_row)
      source_list::append_path(member(MemberId::source_list), folder_ + "\\missing.txt");
    window_->write_member_text(MemberId::output_folder_field, c.folder);
    window_->write_member_text(MemberId::size_field, c.size);
    g_events.clear();
    messages_.clear();
    std::vector<MemberId> enabled_under_box;
    g_at_box = [&] { enabled_under_box = enabled_members(); };
    press_start();
    EXPECT_EQ(messages_, (std::vector<std::string>{c.message}));
    EXPECT_EQ(g_events, (std::vector<std::string>{"box"}));
    EXPECT_EQ(enabled_under_box, enabled_before);
    EXPECT_FALSE(window_->run_going());
    EXPECT_EQ(window_->read_member_text(MemberId::start_button), "开始分割");
  }
  EXPECT_TRUE(list_dir(out()).empty());
}

TEST_F(SplitButtonTest, KeysPressedAsTheRunEndsDoNotCloseItsMessageBox) {
  // Each of these keys closes a message box. Pressed as the run's end reaches the window,
  // it waits in the queue until the box is up; the box must not take it.
  list_novel(40);
  for (WORD key : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
    SCOPED_TRACE(key);
    SetForegroundWindow(main());
    ASSERT_EQ(GetForegroundWindow(), main());
    g_keys_at_end = {key};
    bool outlived = false;
    messages_.clear();
    press_start([&](HWND box) {
      // A key pressed now is taken after every key that waited before it.
      g_last_key_taken = 0;
      press_key(VK_F24);
      wait_until([] { return g_last_key_taken == VK_F24; });
      outlived = g_last_key_taken == VK_F24 && IsWindow(box);
    });
    EXPECT_TRUE(g_keys_at_end.empty());  // the keys were pressed as the run ended
    EXPECT_EQ(messages_, (std::vector<std::string>{"分割完毕"}));
    EXPECT_TRUE(outlived);
    EXPECT_TRUE(window_->exists());
  }
}

// The run ends while the close question is up: its report waits for the answer, so that it
// does not come up over the question. 否 then shows it; 是 ends the window without it.
TEST_F(SplitButtonTest, TheRunsEndWaitsForTheAnswerToTheCloseQuestion) {
  list_novel(40);
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDNO ? "否" : "是");
    messages_.clear();
    g_end_taken = false;
    bool alone = false;
    std::string start_text;
    with_boxes_closed(
        [&] {
          SendMessageA(member(MemberId::start_button), BM_CLICK, 0, 0);
          ASSERT_TRUE(window_->run_going());
          SendMessageA(main(), WM_CLOSE, 0, 0);
        },
        [&](HWND box) {
          if (message_box_text(box) != "正在分割，要停止并退出吗？") return;
          // The question's own loop takes the run's end.
          EXPECT_TRUE(wait_until([] { return g_end_taken.load(); }, 20000));
          alone = dialogs_of(GetCurrentProcessId()) == 1;
          start_text = text_of(member(MemberId::start_button));
          click(find_control(box, answer, "Button"));
          wait_gone(box);
        });
    EXPECT_TRUE(alone);
    EXPECT_GE(percent_shown(start_text), 0) << start_text;  // the end had not been shown
    if (answer == IDNO) {
      EXPECT_EQ(messages_, (std::vector<std::string>{"正在分割，要停止并退出吗？", "分割完毕"}));
      EXPECT_TRUE(window_->exists());
      EXPECT_EQ(window_->read_member_text(MemberId::start_button), "开始分割");
    } else {
      EXPECT_EQ(messages_, (std::vector<std::string>{"正在分割，要停止并退出吗？"}));
      EXPECT_FALSE(window_->exists());
    }
  }
}

// The window destroyed while a run goes waits for the worker: the pieces on disk are then
// settled, every one whole, and no temporary file is left.
TEST_F(SplitButtonTest, DestroyingTheWindowStopsTheRunAndWaitsForIt) {
  const std::string source = list_novel(40000);  // 4 MB in 1 KB pieces
  SendMessageA(member(MemberId::start_button), BM_CLICK, 0, 0);
  ASSERT_TRUE(window_->run_going());
  // Until the worker has written a piece.
  const auto a_piece_written = [&] {
    for (const std::string& name : list_dir(out())) {
      if (name.find(".part") == std::string::npos) return true;
    }
    return false;
  };
  const DWORD start = GetTickCount();
  while (!a_piece_written() && GetTickCount() - start < 60000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    pump();
  }
  ASSERT_TRUE(window_->run_going()) << "the run ended before the window was destroyed";
  DestroyWindow(main());
  EXPECT_FALSE(window_->exists());
  EXPECT_FALSE(window_->run_going());
  const std::vector<std::string> names = list_dir(out());
  ASSERT_FALSE(names.empty());
  std::string joined;
  for (std::size_t number = 1; number <= names.size(); ++number) {
    std::string piece;
    ASSERT_TRUE(read_bytes(out() + "\\小说" + std::to_string(number) + ".txt", &piece))
        << number << " of " << names.size();
    EXPECT_LE(piece.size(), 1024u);
    joined += piece;
  }
  EXPECT_EQ(source.compare(0, joined.size(), joined), 0);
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
    window_->write_member_text(MemberId::output_folder_field, out() + "\\");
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
