// A test fixture that builds the real main window in the test process and pumps its
// messages through the window's own keyboard handling, as the program's loop does. OLE is
// initialised around the window, as the program's start-up does.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>
#include <ole2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/main_window.h"
#include "ui/source_list.h"
#include "ui/window_template.h"

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ole_ready_ = SUCCEEDED(OleInitialize(nullptr));
    window_ = MainWindow::build(GetModuleHandleA(nullptr), layout());
    ASSERT_TRUE(window_);
    ASSERT_TRUE(window_->exists());
    pump();
  }
  void TearDown() override {
    window_.reset();
    drain_quit_message();
    if (ole_ready_) OleUninitialize();
  }

  // The window posts the quit message when it is gone; this thread goes on to the next test.
  static void drain_quit_message() {
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  // The template the window is built from.
  virtual const WindowTemplate& layout() { return main_window_template(); }

  void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (window_ && window_->handle_key_message(message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  // Clicks a member button and lets `work` run on a second thread meanwhile, for the
  // dialogs and message boxes that the click brings up on this thread.
  template <typename Work>
  void click_while(MemberId button, Work work) {
    std::thread worker(work);
    SendMessageA(member(button), BM_CLICK, 0, 0);
    worker.join();
    pump();
  }

  HWND member(MemberId id) { return window_->window_handle_of(id); }
  HWND main() { return window_->handle(); }
  // The texts of the source list's rows, in order.
  std::vector<std::string> rows() { return source_list::rows(member(MemberId::source_list)); }

  std::unique_ptr<MainWindow> window_;
  bool ole_ready_ = false;
};
