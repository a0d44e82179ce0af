/*
 * Ties a split run to the main window. The constructor disables the members and starts the RunJob.
 * Progress and stop requests redraw the button text and the taskbar bar. finish waits for the job,
 * then gives back the members and the button text. give_back also undoes a constructor that
 * throws, so the window is restored on either path.
 */
#include "ui/window_run.h"

#include <utility>

#include "ui/main_window.h"
#include "ui/run_progress.h"

WindowRun::WindowRun(MainWindow& window, MemberId button, RunPlan plan)
    : window_(window),
      button_(button),
      button_text_(window.read_member_text(button)),
      sources_(plan.sources.size()),
      taskbar_(window.handle()) {
  // A disabled window loses the focus to no one: the keys would go nowhere.
  if (window_.member_of_window(GetFocus())) window_.focus_member(button_);
  try {
    for (MemberId member : window_.members()) {
      // Members that were already disabled are not recorded, so give_back enables only what this
      // run turned off.
      if (member == button_ || !window_.member_enabled(member)) continue;
      disabled_.push_back(member);
      window_.set_member_enabled(member, false);
    }
    show();
    job_ = std::make_unique<RunJob>(std::move(plan), window_.handle());
  } catch (...) {
    give_back();
    throw;
  }
}

void WindowRun::show_progress(unsigned percent, std::size_t source) {
  percent_ = percent;
  source_ = source;
  show();
}

void WindowRun::ask_stop() {
  // Later requests do nothing, so the job is asked to stop only once.
  if (stopping_) return;
  stopping_ = true;
  if (job_) job_->ask_stop();
  taskbar_.show_stopping();
  show();
}

RunResult WindowRun::finish() {
  RunResult result = job_->finish();
  give_back();
  return result;
}

void WindowRun::show() {
  window_.write_member_text(button_, run_button_text(percent_, source_, sources_, stopping_));
  taskbar_.show(percent_);
}

void WindowRun::give_back() {
  for (MemberId member : disabled_) window_.set_member_enabled(member, true);
  // The list is cleared, so a second call enables nothing again.
  disabled_.clear();
  window_.write_member_text(button_, button_text_);
}
