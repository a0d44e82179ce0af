/*
 * Wraps the taskbar list COM object for one window. Each call is skipped when creation or HrInit
 * failed, so a missing taskbar changes nothing.
 */
#include "ui/taskbar_progress.h"

TaskbarProgress::TaskbarProgress(HWND window) : window_(window) {
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              taskbar_.put_void())) ||
      FAILED(taskbar_->HrInit())) {
    taskbar_.reset();
  }
}

TaskbarProgress::~TaskbarProgress() {
  if (taskbar_) taskbar_->SetProgressState(window_, TBPF_NOPROGRESS);
}

void TaskbarProgress::show(unsigned percent) {
  if (taskbar_) taskbar_->SetProgressValue(window_, percent, 100);
}

void TaskbarProgress::show_stopping() {
  if (taskbar_) taskbar_->SetProgressState(window_, TBPF_PAUSED);
}
