// A split run going on in the main window. While it lives every member but its button is
// disabled (a drop target refuses drops); the button stops the run and shows how far it has
// come, and so does the taskbar button where the system has one. The plan is split on a
// worker thread (RunJob), which tells the window by posted messages; the window hands them on
// here.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "split/split_run.h"
#include "ui/run_job.h"
#include "ui/taskbar_progress.h"
#include "ui/window_template.h"

class MainWindow;

class WindowRun {
 public:
  // Takes the focus to `button` when it is in the window, disables the other members that are
  // enabled, shows the start of the run and starts the worker on `plan`. When the worker
  // cannot be started it throws, and the window is as it was.
  WindowRun(MainWindow& window, MemberId button, RunPlan plan);
  // A run not finished is asked to stop, and the worker waited for; the members stay as they
  // are (the window is going).
  ~WindowRun() = default;
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // What a progress message says (kRunProgressMessage).
  void show_progress(unsigned percent, std::size_t source);
  void ask_stop();
  // Waits for the worker, which has ended or is about to once it has posted its end; the
  // members disabled for the run are enabled again and the button reads as before. Once.
  RunResult finish();

 private:
  void show();
  void give_back();

  MainWindow& window_;
  const MemberId button_;
  const std::string button_text_;  // before the run
  const std::size_t sources_;
  std::vector<MemberId> disabled_;
  unsigned percent_ = 0;
  std::size_t source_ = 0;
  bool stopping_ = false;
  TaskbarProgress taskbar_;
  std::unique_ptr<RunJob> job_;  // last: its end, which waits for the worker, comes first
};
