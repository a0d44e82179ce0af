// How the window shows a run's progress: the percentage, 按钮4's two lines, and the pace at
// which the worker passes changes on to the window.
#include "ui/run_progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(RunProgressShown, PercentIsRoundedDownAndReaches100OnlyAtTheEnd) {
  const struct {
    uint64_t done, total;
    unsigned percent;
  } cases[] = {
      {0, 0, 0},  // nothing to count: every source empty or unreadable
      {0, 1000, 0},
      {9, 1000, 0},
      {10, 1000, 1},
      {370, 1000, 37},
      {999, 1000, 99},
      {1000, 1000, 100},
      {uint64_t{5} << 30, uint64_t{10} << 30, 50},       // 5 of 10 GiB: past 32 bits
      {(uint64_t{1} << 62) - 1, uint64_t{1} << 62, 99},  // a hair short of all: still 99
      {UINT64_MAX / 3, UINT64_MAX, 33},
  };
  for (const auto& c : cases) {
    RunProgress progress;
    progress.work_done = c.done;
    progress.work_total = c.total;
    EXPECT_EQ(percent_done(progress), c.percent) << c.done << " of " << c.total;
  }
}

TEST(RunProgressShown, TheButtonSaysStopThenHowFarAndWhichFile) {
  EXPECT_EQ(run_button_text(37, 2, 12, false), "停止分割\r\n37%（第 3/12 个文件）");
  EXPECT_EQ(run_button_text(0, 0, 1, false), "停止分割\r\n0%（第 1/1 个文件）");
  EXPECT_EQ(run_button_text(100, 9999, 10000, false), "停止分割\r\n100%（第 10000/10000 个文件）");
  EXPECT_EQ(run_button_text(5, 0, 3, true), "正在停止…\r\n5%（第 1/3 个文件）");
}

// Times in milliseconds of the tick count; each step says whether what it shows is let
// through.
struct PaceStep {
  uint32_t now;
  unsigned percent;
  std::size_t source;
  bool due;
};

TEST(RunProgressShown, ChangesPassAtMostTenTimesASecond) {
  const std::vector<PaceStep> steps = {
      {1000, 0, 0, true},                       // the first at once
      {1001, 1, 0, false},                      // a change too soon after it
      {1099, 2, 0, false}, {1100, 2, 0, true},  // 100 ms on
      {1300, 2, 0, false},                      // nothing new to show, however long after
      {1301, 2, 1, true},                       // the next source
      {1350, 3, 1, false}, {1401, 3, 1, true}, {1401, 4, 1, false},
  };
  ProgressPace pace(100);
  for (const PaceStep& step : steps) {
    EXPECT_EQ(pace.due(step.now, step.percent, step.source), step.due)
        << step.now << " ms, " << step.percent << "%, source " << step.source;
  }
  // A thousand changes in one second: ten of them pass.
  ProgressPace busy(100);
  int passed = 0;
  for (uint32_t now = 0; now < 1000; ++now) passed += busy.due(now, now % 100, now / 100);
  EXPECT_EQ(passed, 10);
}

TEST(RunProgressShown, PaceHoldsWhereTheTickCountWraps) {
  ProgressPace pace(100);
  EXPECT_TRUE(pace.due(UINT32_MAX - 49, 1, 0));
  EXPECT_FALSE(pace.due(UINT32_MAX, 2, 0));
  EXPECT_FALSE(pace.due(49, 3, 0));  // 99 ms on, past the wrap
  EXPECT_TRUE(pace.due(50, 4, 0));
}

}  // namespace
