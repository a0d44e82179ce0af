// The command line's progress: one line on standard error, drawn again at most ten times a
// second, with the share of the work done, which file of how many, and the speed.
#pragma once

#include <chrono>
#include <cstdio>

#include "split/run_observer.h"

class ProgressLine : public RunObserver {
 public:
  // `terminal`: the stream is a terminal, where the line is redrawn in place; elsewhere a
  // new line is written once a second.
  ProgressLine(std::FILE* out, bool terminal);
  bool wants_progress() const override { return true; }
  void progress(const RunProgress& progress) override;
  // Ends the line, if one was drawn; nothing is drawn after.
  void finish();

 private:
  void draw(const RunProgress& progress);

  std::FILE* out_;
  const bool terminal_;
  const std::chrono::steady_clock::time_point begun_;
  std::chrono::steady_clock::time_point last_drawn_;
  bool drawn_ = false;
  bool finished_ = false;
  RunProgress last_;
};
