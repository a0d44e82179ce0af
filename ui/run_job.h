// A split run on a worker thread of its own. The window thread reads the plan (read_run_plan),
// hands it over and keeps its message loop; the worker only splits, touches no window and
// tells the window how far it has come, and that it has ended, by messages posted to it.
// Nothing is shared between the threads but the stop flag and, once the worker has been
// joined, the result.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

#include "split/split_run.h"

// Posted to the window while the run goes, at most ten times a second and only when what it
// says changes: wParam the share of the work done in whole percent (percent_done), lParam
// the index of the source being split.
inline constexpr UINT kRunProgressMessage = WM_APP + 1;
// Posted once, when the worker is done with the plan: finish() then waits no more than
// the worker takes to return.
inline constexpr UINT kRunEndedMessage = WM_APP + 2;

class RunJob {
 public:
  // Starts the worker on `plan`, telling `window`. Throws std::system_error when no thread
  // can be had, and std::bad_alloc.
  RunJob(RunPlan plan, HWND window);
  // When the run has not been finished: asks it to stop and waits for the worker.
  ~RunJob();
  RunJob(const RunJob&) = delete;
  RunJob& operator=(const RunJob&) = delete;

  // The run stops at the next piece boundary, or within a step of a long read or copy.
  void ask_stop() { stop_.store(true); }
  bool stop_asked() const { return stop_.load(); }
  // Waits for the worker and gives the run's result; once.
  RunResult finish();

 private:
  void work() noexcept;

  const RunPlan plan_;
  const HWND window_;
  std::atomic<bool> stop_{false};
  RunResult result_;    // the worker's until it has been joined
  std::thread worker_;  // last: started once everything it uses is there
};
