/*
 * Draws progress no more often than its pace allows, and keeps the newest numbers so that finish
 * can draw them once more before ending the line.
 */
#include "cli/progress_line.h"

#include <string>

ProgressLine::ProgressLine(std::FILE* out, bool terminal)
    : out_(out), terminal_(terminal), begun_(std::chrono::steady_clock::now()) {}

void ProgressLine::progress(const RunProgress& progress) {
  // Stored before the checks, so finish draws the newest numbers even when this call draws
  // nothing.
  last_ = progress;
  if (finished_) return;
  const auto now = std::chrono::steady_clock::now();
  const auto pace = terminal_ ? std::chrono::milliseconds(100) : std::chrono::milliseconds(1000);
  // The first call always draws. After that, a terminal is redrawn at most every 100 ms and any
  // other stream every 1000 ms.
  if (drawn_ && now - last_drawn_ < pace) return;
  last_drawn_ = now;
  draw(progress);
}

void ProgressLine::draw(const RunProgress& progress) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begun_).count();
  const unsigned percent =
      progress.work_total == 0
          ? 0
          : static_cast<unsigned>(progress.work_done * 100 / progress.work_total);
  const double rate = seconds > 0 ? static_cast<double>(progress.work_done) / 1e6 / seconds : 0;
  const std::size_t file = progress.sources == 0 ? 0 : progress.source + 1;
  char line[96];
  std::snprintf(line, sizeof line, "%3u%%  file %zu/%zu  %.1f MB/s", percent, file,
                progress.sources, rate);
  std::fputs(terminal_ ? "\r" : "", out_);
  std::fputs(line, out_);
  if (terminal_) {
    std::fputs("   ", out_);  // over what a longer line left
  } else {
    std::fputc('\n', out_);
  }
  std::fflush(out_);
  drawn_ = true;
}

void ProgressLine::finish() {
  if (!drawn_ || finished_) return;
  draw(last_);
  if (terminal_) std::fputc('\n', out_);
  std::fflush(out_);
  finished_ = true;
}
