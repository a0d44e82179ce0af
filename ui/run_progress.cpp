/*
 * Turns a run's progress counts into a whole percentage and the start button's text, and paces how
 * often a change is let through.
 */
#include "ui/run_progress.h"

#include "ui/texts.h"

unsigned percent_done(const RunProgress& progress) {
  if (progress.work_total == 0) return 0;
  if (progress.work_done >= progress.work_total) return 100;
  // Exact as long as the counts fit a double's 53 bits; below 100 always.
  const double share = static_cast<double>(progress.work_done) / progress.work_total;
  // Truncates: 999 of 1000 gives 99.9, so 99; anything that reaches 100 before all is done is held
  // at 99.
  const auto percent = static_cast<unsigned>(share * 100);
  return percent < 100 ? percent : 99;
}

std::string run_button_text(unsigned percent, std::size_t source, std::size_t sources,
                            bool stopping) {
  // Percent 37, source 2 and 12 sources give the first line, a line break, then 37, the file texts
  // and "3/12".
  return std::string(ui_text(stopping ? UiText::stopping_split : UiText::stop_split)) + "\r\n" +
         std::to_string(percent) + ui_text(UiText::progress_file_before) +
         std::to_string(source + 1) + "/" + std::to_string(sources) +
         ui_text(UiText::progress_file_after);
}

bool ProgressPace::due(uint32_t now_ms, unsigned percent, std::size_t source) {
  if (told_) {
    // An unchanged percentage and source is never let through, however long it has been.
    if (percent == percent_ && source == source_) return false;
    // Unsigned subtraction gives the elapsed time even when the tick count has wrapped.
    if (now_ms - told_at_ < interval_ms_) return false;
  }
  told_ = true;
  told_at_ = now_ms;
  percent_ = percent;
  source_ = source;
  return true;
}
