// A run asked to stop, on real files: it stops at the next piece boundary, or within a step of
// a long copy or of the read that finds chapters; every piece left under a piece's name is
// whole, the piece being written is gone, and the report says what was done. The stop is set
// from the run's own observer at a chosen point, so each case stops at the same place every
// time.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "split/messages.h"
#include "split/split_run.h"
#include "tests/support/split_fixture.h"
#include "tests/support/split_model.h"

namespace {

// An observer that runs the test's actions at the run's events.
class Watch : public RunObserver {
 public:
  std::function<void(std::size_t)> on_source;
  std::function<void(uint64_t)> on_piece;
  std::function<void(const RunProgress&)> on_progress;
  std::vector<RunProgress> seen;

  void source_begun(std::size_t index) override {
    if (on_source) on_source(index);
  }
  void piece_begun(uint64_t number) override {
    if (on_piece) on_piece(number);
  }
  bool wants_progress() const override { return true; }
  void progress(const RunProgress& progress) override {
    seen.push_back(progress);
    if (on_progress) on_progress(progress);
  }
};

std::string lines_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

std::string files(std::size_t count) {
  return std::to_string(count) + message::kFilesAfter;
}

using StoppedRun = DiskRun;

TEST_F(StoppedRun, StopsAtTheNextPieceAndSaysWhatWasDone) {
  const std::string text = crlf_lines(50, 100);  // 5 pieces of 1 KB
  const std::vector<std::string> model = model_pieces(text, 1024);
  const std::string first = source("first.txt", text);
  const std::string second = source("second.txt", text);
  const std::string third = source("third.txt", text);
  const std::string fourth = source("fourth.txt", text);
  host.size = "1";
  std::atomic<bool> stop{false};
  Watch watch;
  std::size_t current = 0;
  watch.on_source = [&](std::size_t index) { current = index; };
  watch.on_piece = [&](uint64_t number) {
    if (current == 1 && number == 3) stop = true;  // piece 3 is still written
  };
  EXPECT_EQ(run_split(host, RunOptions{}, &watch, &stop), RunOutcome::stopped);
  expect_ended_with(lines_of({message::kStopped, message::kStoppedCompletedBefore + files(1), first,
                              message::kInterrupted + second + message::kInterruptedKeptBefore +
                                  "3" + message::kInterruptedKeptAfter,
                              message::kNotStartedBefore + files(2), third, fourth}));
  expect_pieces("first", model);
  expect_pieces("second", {model[0], model[1], model[2]});
  EXPECT_EQ(list_dir(out).size(), model.size() + 3);  // nothing else, no temporary file
}

TEST_F(StoppedRun, ListsByFileNameAsTheHostAsks) {
  const std::string text = crlf_lines(5, 100);
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back(source("s" + std::to_string(i) + ".txt", text));
  host.style = ReportStyle{true, 3};
  std::atomic<bool> stop{false};
  Watch watch;
  watch.on_source = [&](std::size_t index) {
    if (index == 5) stop = true;  // before its first piece
  };
  EXPECT_EQ(run_split(host, RunOptions{}, &watch, &stop), RunOutcome::stopped);
  const std::string more = message::kMoreFaultsBefore;
  expect_ended_with(
      lines_of({message::kStopped, message::kStoppedCompletedBefore + files(5), "s0.txt", "s1.txt",
                "s2.txt", more + "2" + message::kMoreFaultsAfter,
                message::kInterrupted + std::string("s5.txt") + message::kInterruptedNothingKept,
                message::kNotStartedBefore + files(14), "s6.txt", "s7.txt", "s8.txt",
                more + "11" + message::kMoreFaultsAfter}));
  EXPECT_FALSE(file_exists(piece_path("s5", 1)));
}

// A piece copied from the source in steps (a chapter longer than the buffer) is abandoned
// within a step when the run is stopped; a stop during the read that finds the chapters comes
// before any piece.
TEST_F(StoppedRun, AbandonsALongCopyOrTheReadForChapters) {
  std::string text = "第一章 开端\r\n" + crlf_lines(20, 100, 'a');
  const std::size_t second_chapter = text.size();
  text += "第二章 远行\r\n" + crlf_lines(4000, 100, 'a');  // about 400 KB
  const std::size_t third_chapter = text.size();
  text += "第三章 归来\r\n" + crlf_lines(20, 100, 'b');
  text += "第四章 山路\r\n" + crlf_lines(20, 100, 'c');
  text += "第五章 渡口\r\n" + crlf_lines(20, 100, 'd');
  const std::string novel = source("novel.txt", text);
  struct Case {
    const char* name;
    bool while_reading;  // stop while the chapters are found, else while piece 2 is copied
  };
  const Case cases[] = {
      {"copying a piece", false},
      {"finding chapters", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir / c.name;
    ASSERT_TRUE(make_dir(folder));
    host = RecordingHost();
    host.folder = folder;
    host.sources = {novel};
    host.mode = SplitMode::by_chapter;
    std::atomic<bool> stop{false};
    Watch watch;
    uint64_t pieces = 0;
    watch.on_piece = [&](uint64_t number) { pieces = number; };
    watch.on_progress = [&](const RunProgress& p) {
      // The work counts the source once read, then once written.
      const uint64_t size = text.size();
      if (c.while_reading && p.work_done > 0 && p.work_done < size / 2) stop = true;
      if (!c.while_reading && pieces == 2 && p.work_done > size + second_chapter + 1024)
        stop = true;
    };
    RunOptions options;
    options.buffer_size = 64 * 1024;  // the long chapter takes several steps
    EXPECT_EQ(run_split(host, options, &watch, &stop), RunOutcome::stopped);
    const uint64_t kept = c.while_reading ? 0 : 1;
    expect_ended_with(
        lines_of({message::kStopped,
                  message::kInterrupted + novel +
                      (kept == 0 ? std::string(message::kInterruptedNothingKept)
                                 : message::kInterruptedKeptBefore + std::to_string(kept) +
                                       message::kInterruptedKeptAfter)}));
    if (kept == 1) {
      expect_pieces("novel", {text.substr(0, second_chapter)}, folder);
    } else {
      expect_pieces("novel", {}, folder);
    }
    EXPECT_EQ(list_dir(folder).size(), kept);  // the abandoned piece's temporary file is gone
    EXPECT_LT(third_chapter, text.size());
  }
}

// Progress counts every source's bytes, twice by chapter (read, then written), and only
// grows; it reaches the whole at the end.
TEST_F(StoppedRun, ProgressGrowsToTheWholeWork) {
  const std::string a = crlf_lines(30, 100), b = crlf_lines(7, 100);
  source("a.txt", a);
  source("b.txt", b);
  host.size = "1";
  Watch watch;
  EXPECT_EQ(run_split(host, RunOptions{}, &watch), RunOutcome::completed);
  ASSERT_FALSE(watch.seen.empty());
  uint64_t last = 0;
  for (const RunProgress& p : watch.seen) {
    EXPECT_EQ(p.work_total, a.size() + b.size());
    EXPECT_EQ(p.sources, 2u);
    EXPECT_GE(p.work_done, last);
    last = p.work_done;
  }
  EXPECT_EQ(watch.seen.back().work_done, a.size() + b.size());
  EXPECT_EQ(watch.seen.back().source, 1u);
}

}  // namespace
