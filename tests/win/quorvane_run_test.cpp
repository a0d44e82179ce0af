// A split run of quorvane.exe watched and worked from this separate process while it goes: a
// 30 MB source cut at 4 KB, which takes Wine tens of seconds. The window answers, repaints and
// shows its progress; 停止分割 stops the run with whole pieces only; closing asks first; the
// session's end stops it; and the output folder's questions come up under the real window.
#include <windows.h>
#include <gtest/gtest.h>
#include <ole2.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/win/drag_source.h"
#include "tests/win/drive.h"
#include "tests/win/running_quorvane.h"
#include "ui/window_template.h"

namespace {

constexpr std::size_t kPieceSize = 4096;
// Long enough for the run to last while it is watched, however fast the machine.
constexpr DWORD kWholeRunMs = 600000;

// `megabytes` MB of CR LF lines of 100 bytes, each line's letters telling it from its
// neighbours.
std::string source_of(std::size_t megabytes) {
  std::string text;
  text.reserve(megabytes << 20);
  for (std::size_t line = 0; text.size() + 100 <= (megabytes << 20); ++line) {
    text += std::to_string(line);
    text += std::string(98 - std::to_string(line).size(), static_cast<char>('a' + line % 26));
    text += "\r\n";
  }
  return text;
}

// 30 MB: a run of 4 KB pieces that lasts while it is watched and worked.
const std::string& big_source() {
  static const std::string source = source_of(30);
  return source;
}

// 8 MB: a run that is watched going on to its end.
const std::string& medium_source() {
  static const std::string source = source_of(8);
  return source;
}

// The pieces a split at kPieceSize makes of text whose every line ends in CR LF: each piece
// ends right before the last CR LF of its chunk, the last one takes the rest.
std::vector<std::string> expected_pieces(const std::string& source) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < source.size();) {
    std::size_t end = source.size();
    if (source.size() - at > kPieceSize) {
      end = source.rfind("\r\n", at + kPieceSize - 2);
      if (end == std::string::npos || end <= at) return {};  // not text of that kind
    }
    pieces.push_back(source.substr(at, end - at));
    at = end;
  }
  return pieces;
}

class QuorvaneRunTest : public RunningQuorvane {
 protected:
  HWND start_button() { return member(MemberId::start_button); }
  std::string out() const { return folder_ + "\\out"; }

  // Clicks 添加文件 and chooses `name` in `folder_` with the open-files dialog.
  void add_file(const std::string& name) {
    click(member(MemberId::add_files_button));
    HWND dialog = wait_for_dialog(program_->pid());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(enter_dialog_folder(dialog, folder_));
    ASSERT_TRUE(accept_open_dialog(dialog, "\"" + name + "\""));
    ASSERT_TRUE(wait_gone(dialog));
  }

  // big.txt in the list, the output folder made, 4 KB pieces, and 开始分割 clicked: returns
  // once 按钮4 shows the run's progress.
  void start_big_run(const std::string& source = big_source()) {
    source_ = &source;
    ASSERT_TRUE(write_bytes(folder_ + "\\big.txt", source));
    ASSERT_TRUE(make_dir(out()));
    add_file("big.txt");
    ASSERT_TRUE(set_text(member(MemberId::output_folder_field), out()));
    ASSERT_TRUE(set_text(member(MemberId::size_field), "4"));
    click(start_button());
    ASSERT_TRUE(wait_until([&] { return percent_shown(text_of(start_button())) >= 0; }, 20000))
        << text_of(start_button());
  }

  // Waits until 按钮4's percentage is more than `than`; the percentage then, or -1.
  int wait_for_percent_above(int than, DWORD timeout_ms = 60000) {
    int percent = -1;
    wait_until(
        [&] {
          percent = percent_shown(text_of(start_button()));
          return percent > than;
        },
        timeout_ms);
    return percent > than ? percent : -1;
  }

  // The message box that has come up or comes up: its caption must be "信息：".
  HWND wait_for_box(DWORD timeout_ms = 20000) {
    HWND box = wait_for_dialog(program_->pid(), timeout_ms);
    if (box) {
      EXPECT_EQ(text_of(box), "信息：");
    }
    return box;
  }

  // Reads, then closes with the button `answer`, the box that has come up or comes up.
  std::string answer_box(int answer = IDOK, DWORD timeout_ms = 20000) {
    HWND box = wait_for_box(timeout_ms);
    if (!box) return "(no message box)";
    const std::string text = message_box_text(box);
    click(find_control(box, answer, "Button"));
    EXPECT_TRUE(wait_gone(box));
    return text;
  }

  // Every file in the output folder is a whole piece under its own name: big1.txt to bigK.txt,
  // each holding exactly its bytes, no temporary file. Returns K.
  std::size_t check_whole_pieces() {
    const std::vector<std::string> expected = expected_pieces(*source_);
    EXPECT_GT(expected.size(), 2000u);
    const std::vector<std::string> names = list_dir(out());
    for (const std::string& name : names) {
      const bool piece_name = name.rfind("big", 0) == 0 && name.size() > 7 &&
                              name.compare(name.size() - 4, 4, ".txt") == 0;
      EXPECT_TRUE(piece_name) << name;
      if (!piece_name) continue;
      const std::string number = name.substr(3, name.size() - 7);
      EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << name;
      const std::size_t index = std::stoul(number);
      EXPECT_GE(index, 1u) << name;
      EXPECT_LE(index, names.size()) << name << ": the pieces before it are missing";
      if (index < 1 || index > expected.size()) continue;
      std::string piece;
      EXPECT_TRUE(read_bytes(out() + "\\" + name, &piece)) << name;
      EXPECT_TRUE(piece == expected[index - 1]) << name << " is not the piece it should be";
    }
    return names.size();
  }

  const std::string* source_ = &big_source();  // the source the run splits
};

// The members a run disables: every one but 按钮4. Those disabled before the run (按长度
// leaves the chapter count and 文件名+章节名 disabled) stay so after it.
TEST_F(QuorvaneRunTest, WhileItSplitsTheWindowAnswersRepaintsAndShowsItsProgress) {
  const std::vector<MemberId> enabled_before = {
      MemberId::add_files_button,    MemberId::clear_button,     MemberId::source_list,
      MemberId::output_folder_field, MemberId::browse_button,    MemberId::by_size_radio,
      MemberId::size_field,          MemberId::by_chapter_radio, MemberId::number_names_radio,
      MemberId::start_button};
  const std::vector<MemberId> disabled_before = {MemberId::chapters_field,
                                                 MemberId::title_names_radio};
  ASSERT_NO_FATAL_FAILURE(start_big_run());
  HWND start = start_button();
  EXPECT_EQ(text_of(start).rfind("停止分割\r\n", 0), 0u) << text_of(start);
  EXPECT_NE(text_of(start).find("%（第 1/1 个文件）"), std::string::npos) << text_of(start);
  EXPECT_TRUE(IsWindowEnabled(main_));
  for (const MemberRecord* record = main_window_template().members + 1;
       record != main_window_template().members + main_window_template().count; ++record) {
    if (record->kind == MemberKind::DropTarget) continue;
    EXPECT_EQ(IsWindowEnabled(member(record->id)) != FALSE, record->id == MemberId::start_button)
        << record->name;
  }

  const int first = percent_shown(text_of(start));
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_NORMAL, 100, &answer), 0);
    // Everything invalidated is painted again.
    RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    EXPECT_TRUE(wait_until(
        [&] {
          return !GetUpdateRect(main_, nullptr, FALSE) && !GetUpdateRect(start, nullptr, FALSE);
        },
        2000));
  }
  // The window moves and comes back from the taskbar while the run goes.
  RECT place;
  ASSERT_TRUE(GetWindowRect(main_, &place));
  PostMessageA(main_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(wait_until([&] { return IsIconic(main_) != FALSE; }, 2000));
  PostMessageA(main_, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(wait_until([&] { return IsIconic(main_) == FALSE; }, 2000));
  DWORD_PTR moved = 0;
  EXPECT_NE(SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_NORMAL, 100, &moved), 0);
  SetWindowPos(main_, nullptr, place.left + 10, place.top + 10, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  EXPECT_TRUE(wait_until(
      [&] {
        RECT now;
        return GetWindowRect(main_, &now) && now.left == place.left + 10;
      },
      2000));

  // A file dragged onto the list meanwhile is refused.
  ASSERT_TRUE(write_bytes(folder_ + "\\other.txt", "x\r\n"));
  OfferedData* data = OfferedData::create(CF_HDROP, drop_files_block({folder_ + "\\other.txt"}));
  const DragOutcome dragged = drag_and_drop(data, centre_of(member(MemberId::source_list)), 0);
  data->Release();
  EXPECT_EQ(dragged.shown, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(dragged.effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(list_rows(member(MemberId::source_list)),
            std::vector<std::string>{folder_ + "\\big.txt"});

  // The progress grows while it is watched.
  const int later = wait_for_percent_above(first);
  EXPECT_GT(later, first);
  ASSERT_LT(later, 50);
  click(start);
  const std::string report = answer_box();
  EXPECT_EQ(report.rfind("已停止分割", 0), 0u) << report;
  EXPECT_EQ(text_of(start), "开始分割");
  for (MemberId id : enabled_before)
    EXPECT_TRUE(IsWindowEnabled(member(id))) << ::testing::PrintToString(id);
  for (MemberId id : disabled_before)
    EXPECT_FALSE(IsWindowEnabled(member(id))) << ::testing::PrintToString(id);
}

TEST_F(QuorvaneRunTest, StopKeepsOnlyWholePiecesAndTheReportSaysWhatWasDone) {
  ASSERT_NO_FATAL_FAILURE(start_big_run());
  const int percent = wait_for_percent_above(0);
  ASSERT_GT(percent, 0);
  ASSERT_LT(percent, 50);
  // Space on the focused 按钮4 presses it, as a click does.
  ASSERT_EQ(focus_of(main_), start_button());
  post_key(start_button(), VK_SPACE);
  const std::string report = answer_box();
  const std::size_t kept = check_whole_pieces();
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, expected_pieces(big_source()).size() / 2 + 100);
  EXPECT_EQ(report, "已停止分割\r\n中途停止：big.txt（已生成 " + std::to_string(kept) +
                        " 个完整的文件，均已保留）");
  EXPECT_EQ(text_of(start_button()), "开始分割");
  // Esc after the run still ends the program.
  EXPECT_TRUE(wait_until([&] { return focus_of(main_) == start_button(); }));
  post_key(start_button(), VK_ESCAPE);
  EXPECT_EQ(program_->wait_exit(), 0u);
}

TEST_F(QuorvaneRunTest, NoToTheCloseQuestionLetsTheRunGoOnToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(start_big_run(medium_source()));
  PostMessageA(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
  HWND box = wait_for_box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(message_box_text(box), "正在分割，要停止并退出吗？");
  // The run goes on under the question.
  const int under_question = wait_for_percent_above(percent_shown(text_of(start_button())));
  EXPECT_GT(under_question, 0);
  click(find_control(box, IDNO, "Button"));
  ASSERT_TRUE(wait_gone(box));
  EXPECT_GT(wait_for_percent_above(under_question), under_question);
  EXPECT_EQ(answer_box(IDOK, kWholeRunMs), "分割完毕");
  EXPECT_EQ(check_whole_pieces(), expected_pieces(medium_source()).size());
  EXPECT_EQ(program_->wait_exit(0), static_cast<DWORD>(STILL_ACTIVE));
}

// A way of asking the window to close: a message posted to the main window, or to the member
// with the focus as a key is.
struct CloseWay {
  const char* how;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  bool to_focus;
};

void PrintTo(const CloseWay& way, std::ostream* out) {
  *out << way.how;
}

class CloseDuringRunTest : public QuorvaneRunTest,
                           public ::testing::WithParamInterface<CloseWay> {};

// However the window is asked to close during a run, 是 stops the run and ends the program
// once the worker has finished, without a report.
TEST_P(CloseDuringRunTest, YesStopsTheRunAndEndsTheProgram) {
  const CloseWay& way = GetParam();
  ASSERT_NO_FATAL_FAILURE(start_big_run());
  PostMessageA(way.to_focus ? focus_of(main_) : main_, way.message, way.wparam, way.lparam);
  EXPECT_EQ(answer_box(IDYES), "正在分割，要停止并退出吗？");
  EXPECT_EQ(program_->wait_exit(20000), 0u);
  EXPECT_GT(check_whole_pieces(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseDuringRunTest,
    ::testing::Values(CloseWay{"TheCloseBox", WM_SYSCOMMAND, SC_CLOSE, 0, false},
                      CloseWay{"Esc", WM_KEYDOWN, VK_ESCAPE, 1, true},
                      CloseWay{"AltF4", WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29), true}),
    [](const ::testing::TestParamInfo<CloseWay>& info) { return std::string(info.param.how); });

// The system ending the session stops the run and waits for it before the program goes, so
// that no piece is left half written.
TEST_F(QuorvaneRunTest, TheSessionsEndStopsTheRunWithWholePieces) {
  ASSERT_NO_FATAL_FAILURE(start_big_run());
  DWORD_PTR allowed = 0;
  ASSERT_NE(SendMessageTimeoutA(main_, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &allowed), 0);
  EXPECT_EQ(allowed, static_cast<DWORD_PTR>(TRUE));
  DWORD_PTR ignored = 0;
  ASSERT_NE(SendMessageTimeoutA(main_, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 10000, &ignored), 0);
  // The pieces are settled once the message has been answered.
  const std::size_t kept = check_whole_pieces();
  EXPECT_GT(kept, 0u);
  EXPECT_EQ(program_->wait_exit(), 0u);
  EXPECT_EQ(check_whole_pieces(), kept);
}

TEST_F(QuorvaneRunTest, AMissingOutputFolderIsMadeOnlyWhenTheUserAgrees) {
  ASSERT_TRUE(write_bytes(folder_ + "\\a.txt", "line\r\n"));
  add_file("a.txt");
  const std::string missing = folder_ + "\\made\\deeper";
  ASSERT_TRUE(set_text(member(MemberId::output_folder_field), missing));
  click(start_button());
  EXPECT_EQ(answer_box(IDNO), "输出目录不存在，要创建吗？");
  // Nothing more is said, and nothing is written. The window answers once the click's
  // handling is over, or from the loop of a box it has made.
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer), 0);
  EXPECT_EQ(dialogs_of(program_->pid()), 0);
  EXPECT_EQ(text_of(start_button()), "开始分割");
  EXPECT_FALSE(file_exists(folder_ + "\\made"));

  click(start_button());
  EXPECT_EQ(answer_box(IDYES), "输出目录不存在，要创建吗？");
  EXPECT_EQ(answer_box(), "分割完毕");
  std::string piece;
  EXPECT_TRUE(read_bytes(missing + "\\a1.txt", &piece));
  EXPECT_EQ(piece, "line\r\n");
}

TEST_F(QuorvaneRunTest, AFileAsTheOutputFolderIsRefused) {
  ASSERT_TRUE(write_bytes(folder_ + "\\a.txt", "line\r\n"));
  ASSERT_TRUE(write_bytes(folder_ + "\\taken", "not a folder"));
  add_file("a.txt");
  ASSERT_TRUE(set_text(member(MemberId::output_folder_field), folder_ + "\\taken"));
  click(start_button());
  EXPECT_EQ(answer_box(), "输出目录是一个文件：" + folder_ + "\\taken");
  EXPECT_EQ(list_dir(folder_), (std::vector<std::string>{"a.txt", "taken"}));
  EXPECT_EQ(text_of(start_button()), "开始分割");
}

}  // namespace
