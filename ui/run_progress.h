// How the window shows a split run's progress: the share of the work done as a whole
// percentage, the start button's two lines, and the pace at which the worker passes changes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "split/run_observer.h"

// work_done over work_total in whole percent, rounded down: 100 only when all is done; 0 while
// there is no work to count.
unsigned percent_done(const RunProgress& progress);

// The start button's text while a run goes: "停止分割" (or "正在停止…" once a stop has been
// asked), a line break, and "37%（第 3/12 个文件）", the file being source + 1 of sources.
std::string run_button_text(unsigned percent, std::size_t source, std::size_t sources,
                            bool stopping);

// Lets a change of what is shown (the percentage, the source) through at most once every
// `interval_ms`; the first is let through at once. Times are the system's tick count, which
// may wrap.
class ProgressPace {
 public:
  explicit ProgressPace(uint32_t interval_ms) : interval_ms_(interval_ms) {}
  bool due(uint32_t now_ms, unsigned percent, std::size_t source);

 private:
  uint32_t interval_ms_;
  bool told_ = false;
  uint32_t told_at_ = 0;
  unsigned percent_ = 0;
  std::size_t source_ = 0;
};
