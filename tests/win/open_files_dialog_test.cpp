// Add files with the real open-files dialog: a second thread of the test drives the dialog
// while the window's thread runs it, as a user would.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/win/drive.h"
#include "tests/win/window_fixture.h"
#include "ui/source_list.h"

namespace {

class OpenFilesDialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    folder_ = temp_.path();
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override {
    WindowTest::TearDown();
    for (const std::string& path : root_files_) DeleteFileA(path.c_str());
  }

  // Clicks 添加文件 and lets `drive` work, from a second thread, every dialog that comes up
  // until the command has finished; counts them in `dialogs_shown_`.
  template <typename Drive>
  void add_files(Drive drive, DWORD closing_ms = 5000) {
    const DWORD pid = GetCurrentProcessId();
    std::atomic<bool> busy{true};
    std::thread driver([&, pid] {
      for (;;) {
        HWND dialog = wait_for_dialog(pid, 200);
        if (!dialog) {
          if (!busy) return;
          continue;
        }
        ++dialogs_shown_;
        dialog_title_ = text_of(dialog);
        drive(dialog);
        // A dialog the drive could not close would hold the test: cancel it.
        if (!wait_gone(dialog, closing_ms)) {
          ADD_FAILURE() << "the dialog stayed open";
          cancel_dialog(dialog);
        }
      }
    });
    SendMessageA(member(MemberId::add_files_button), BM_CLICK, 0, 0);
    busy = false;
    driver.join();
    pump();
  }

  TempDir temp_;
  std::string folder_;
  std::vector<std::string> root_files_;
  std::string dialog_title_;
  int dialogs_shown_ = 0;
};

TEST_F(OpenFilesDialogTest, OneFileAddsItsFullPath) {
  const std::string path = folder_ + "\\小说.txt";
  ASSERT_TRUE(write_bytes(path, "text"));
  source_list::append_path(member(MemberId::source_list), "C:\\earlier.txt");
  add_files([&](HWND dialog) { accept_open_dialog(dialog, path); });
  EXPECT_EQ(dialog_title_, "请选择需要分割的文本文件");
  EXPECT_EQ(rows(), (std::vector<std::string>{"C:\\earlier.txt", path}));
}

TEST_F(OpenFilesDialogTest, AFileListedAlreadyIsNotAddedAgain) {
  for (const char* name : {"a.txt", "小说.txt"}) {
    ASSERT_TRUE(write_bytes(folder_ + "\\" + name, "text"));
  }
  add_files([&](HWND dialog) { accept_open_dialog(dialog, folder_ + "\\a.txt"); });
  // The same file again, its name in other letters, beside a new one.
  add_files([&](HWND dialog) {
    enter_dialog_folder(dialog, folder_);
    accept_open_dialog(dialog, "\"A.TXT\" \"小说.txt\" \"a.txt\"");
  });
  EXPECT_EQ(rows(), (std::vector<std::string>{folder_ + "\\a.txt", folder_ + "\\小说.txt"}));
  EXPECT_EQ(dialogs_shown_, 2);
}

TEST_F(OpenFilesDialogTest, ThreeFilesInAFolderAddThreeRowsInTheDialogsOrder) {
  // 乗 (0x81 0x5C) in a name: its second byte must not be taken for a separator.
  const std::vector<std::string> names = {"c.txt", "a.txt", "\x81\x5C.txt"};
  for (const std::string& name : names) ASSERT_TRUE(write_bytes(folder_ + "\\" + name, name));
  add_files([&](HWND dialog) {
    enter_dialog_folder(dialog, folder_);
    accept_open_dialog(dialog, "\"c.txt\" \"a.txt\" \"\x81\x5C.txt\"");
  });
  std::vector<std::string> expected;
  for (const std::string& name : names) expected.push_back(folder_ + "\\" + name);
  EXPECT_EQ(rows(), expected);
}

TEST_F(OpenFilesDialogTest, FilesInADrivesRootGetOneBackslash) {
  const std::string stem = "qv_root_" + std::to_string(GetCurrentProcessId());
  const std::vector<std::string> names = {stem + "_1.txt", stem + "_2.txt"};
  for (const std::string& name : names) {
    root_files_.push_back("C:\\" + name);
    ASSERT_TRUE(write_bytes(root_files_.back(), name));
  }
  add_files([&](HWND dialog) {
    enter_dialog_folder(dialog, "C:\\");
    accept_open_dialog(dialog, "\"" + names[0] + "\" \"" + names[1] + "\"");
  });
  EXPECT_EQ(rows(), root_files_);
}

TEST_F(OpenFilesDialogTest, CancelAddsNothingAndShowsNothing) {
  ASSERT_TRUE(write_bytes(folder_ + "\\a.txt", "a"));
  source_list::append_path(member(MemberId::source_list), "C:\\kept.txt");
  add_files([&](HWND dialog) {
    enter_dialog_folder(dialog, folder_);
    set_text(open_dialog_name_box(dialog), "a.txt");
    cancel_dialog(dialog);
  });
  EXPECT_EQ(rows(), (std::vector<std::string>{"C:\\kept.txt"}));
  Sleep(100);
  EXPECT_EQ(find_top_window(GetCurrentProcessId(), "#32770"), nullptr);
  EXPECT_TRUE(IsWindowEnabled(main()));
}

BOOL CALLBACK find_list_view(HWND window, LPARAM found) {
  if (class_of(window) != "SysListView32") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

TEST_F(OpenFilesDialogTest, ALargeSelectionAddsEveryFile) {
  // 400 names of nearly 200 bytes: together a third more than the dialog's first buffer.
  constexpr int kFiles = 400;
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i) {
    char number[8];
    wsprintfA(number, "%04d", i);
    names.push_back(std::string("第") + number + "部 " + std::string(180, 'x') + ".txt");
    ASSERT_TRUE(write_bytes(folder_ + "\\" + names.back(), "t"));
  }
  std::string typed;
  for (const std::string& name : names) typed += "\"" + name + "\" ";
  // Selected in the dialog's list, the files fit at once. Typed into the name box they are
  // seen only when the dialog has run out of room: it comes again, with room for them.
  const struct {
    const char* how;
    bool typed;
    int dialogs;
  } cases[] = {{"selected in the list", false, 1}, {"typed into the name box", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    source_list::clear(member(MemberId::source_list));
    dialogs_shown_ = 0;
    add_files(
        [&](HWND dialog) {
          enter_dialog_folder(dialog, folder_);
          if (c.typed) {
            accept_open_dialog(dialog, typed);
            return;
          }
          HWND view = nullptr;
          EnumChildWindows(dialog, find_list_view, reinterpret_cast<LPARAM>(&view));
          ASSERT_NE(view, nullptr);
          ASSERT_TRUE(wait_until(
              [&] { return SendMessageA(view, LVM_GETITEMCOUNT, 0, 0) == kFiles; }, 30000));
          LVITEMA state = {};
          state.stateMask = LVIS_SELECTED;
          state.state = LVIS_SELECTED;
          SendMessageA(view, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(&state));
          click(find_control(dialog, IDOK, "Button"));
        },
        30000);
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back(folder_ + "\\" + name);
    std::vector<std::string> added = rows();
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, expected);
    EXPECT_EQ(dialogs_shown_, c.dialogs);
  }
}

}  // namespace
