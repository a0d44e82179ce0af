// A test fixture around quorvane.exe started in a process of its own, with OLE ready in the
// test's process (for the drags the tests make) and a fresh folder for the test's files.
#pragma once

#include <gtest/gtest.h>
#include <ole2.h>

#include <memory>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/win/drive.h"

class RunningQuorvane : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    ole_ready_ = true;
    folder_ = temp_.path();
    ASSERT_FALSE(folder_.empty());
    main_ = start_quorvane(&program_);
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override {
    program_.reset();
    if (ole_ready_) OleUninitialize();
  }

  HWND member(MemberId id) { return member_window(main_, id); }

  TempDir temp_;
  std::string folder_;
  std::unique_ptr<RunningProgram> program_;
  HWND main_ = nullptr;
  bool ole_ready_ = false;
};
