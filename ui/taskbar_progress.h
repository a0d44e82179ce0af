// The progress bar of the window's taskbar button, where the system has one (Windows 7 and
// later, through ITaskbarList3). Where it has none, or COM is not there, nothing is shown
// and nothing else changes.
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include "ui/com_ptr.h"

class TaskbarProgress {
 public:
  // Needs COM on the calling thread, which is the window's.
  explicit TaskbarProgress(HWND window);
  // Takes the bar off the button.
  ~TaskbarProgress();
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  void show(unsigned percent);
  // The bar stays, in the colour of a paused task: the run has been asked to stop.
  void show_stopping();

 private:
  HWND window_;
  ComPtr<ITaskbarList3> taskbar_;
};
