#include "ui/run_job.h"

#include <utility>

#include "ui/run_progress.h"

namespace {

// The run's observer on the worker thread: passes the progress on as posted messages, at
// the pace a window can show it.
class PostingObserver : public RunObserver {
 public:
  explicit PostingObserver(HWND window) : window_(window) {}

  bool wants_progress() const override { return true; }
  void progress(const RunProgress& progress) override {
    const unsigned percent = percent_done(progress);
    if (pace_.due(GetTickCount(), percent, progress.source)) {
      PostMessageA(window_, kRunProgressMessage, percent, static_cast<LPARAM>(progress.source));
    }
  }

 private:
  HWND window_;
  ProgressPace pace_{100};
};

}  // namespace

RunJob::RunJob(RunPlan plan, HWND window)
    : plan_(std::move(plan)), window_(window), worker_([this] { work(); }) {}

RunJob::~RunJob() {
  ask_stop();
  if (worker_.joinable()) worker_.join();
}

RunResult RunJob::finish() {
  if (worker_.joinable()) worker_.join();
  return std::move(result_);
}

void RunJob::work() noexcept {
  PostingObserver observer(window_);
  result_ = execute_run(plan_, &observer, &stop_);
  PostMessageA(window_, kRunEndedMessage, 0, 0);
}
