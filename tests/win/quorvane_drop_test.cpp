// Files and folders dropped onto quorvane.exe's source list from this separate process, the
// way the shell drops them: OLE's DoDragDrop with the cursor placed over the running window.
#include <windows.h>
#include <gtest/gtest.h>
#include <ole2.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/win/drag_source.h"
#include "tests/win/drive.h"
#include "tests/win/running_quorvane.h"
#include "ui/ansi_text.h"
#include "ui/window_template.h"

namespace {

struct DataDeleter {
  void operator()(OfferedData* data) const { data->Release(); }
};
using Data = std::unique_ptr<OfferedData, DataDeleter>;

Data files_data(const std::vector<std::string>& names, bool wide = false) {
  return Data(OfferedData::create(CF_HDROP, drop_files_block(names, wide)));
}

class QuorvaneDropTest : public RunningQuorvane {
 protected:
  std::vector<std::string> rows() { return list_rows(member(MemberId::source_list)); }
  POINT over_list() { return centre_of(member(MemberId::source_list)); }
};

TEST_F(QuorvaneDropTest, DroppedFilesAndTheTextFilesOfDroppedFoldersAreAddedOnce) {
  // Files and a folder on disk, one with a double-byte name whose second byte is "\", and a
  // path longer than 260 bytes that names nothing.
  const std::string books = folder_ + "\\\x81\x5C目录";
  ASSERT_TRUE(CreateDirectoryA(books.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((books + "\\子").c_str(), nullptr));
  for (const char* name : {"\\b.txt", "\\第一部.txt", "\\a.txt"}) {
    ASSERT_TRUE(write_bytes(folder_ + name, "x\r\n"));
  }
  for (const char* name : {"\\c.txt", "\\子\\d.TXT", "\\e.md", "\\B.txt"}) {
    ASSERT_TRUE(write_bytes(books + name, "x\r\n"));
  }
  const std::string long_path = "C:\\" + std::string(300, 'x') + "\\小说.txt";
  Data first_data = files_data({folder_ + "\\b.txt", folder_ + "\\第一部.txt", books, long_path});
  const DragOutcome dropped = drag_and_drop(first_data.get(), over_list(), 0);
  EXPECT_EQ(dropped.shown, static_cast<DWORD>(DROPEFFECT_COPY));
  // The list answers the drop with a failure, so that no source takes a move as done.
  EXPECT_EQ(dropped.result, E_FAIL);
  // The folder's .txt files, sorted by path, letter case aside, in the folder's place.
  std::vector<std::string> expected = {folder_ + "\\b.txt",   folder_ + "\\第一部.txt",
                                       books + "\\B.txt",     books + "\\c.txt",
                                       books + "\\子\\d.TXT", long_path};
  EXPECT_TRUE(wait_until([&] { return rows() == expected; }, 2000));
  EXPECT_EQ(rows(), expected);

  // A second drop, wide as the shell offers names, moved with Shift: a file listed already,
  // however its letters are written, and the folder again add nothing; the source still
  // hears of no move.
  Data second_data = files_data({folder_ + "\\a.txt", folder_ + "\\第一部.TXT", books}, true);
  const DragOutcome moved =
      drag_and_drop(second_data.get(), over_list(), MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  EXPECT_EQ(moved.shown, static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(moved.result, E_FAIL);
  expected.push_back(folder_ + "\\a.txt");
  EXPECT_TRUE(wait_until([&] { return rows() == expected; }, 2000));
  EXPECT_EQ(rows(), expected);
  // The files themselves are untouched.
  for (const char* name : {"\\a.txt", "\\b.txt", "\\第一部.txt"}) {
    EXPECT_NE(GetFileAttributesA((folder_ + name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
  }
}

// Names that code page 936 cannot hold are refused in one message; the other files are added.
TEST_F(QuorvaneDropTest, NamesTheCodePageCannotHoldAreRefusedAndTheOthersAdded) {
  const std::wstring folder = wide_from_ansi(folder_);
  const std::wstring korean = L"\uD55C\uAD6D\uC5B4.txt";  // 한국어.txt
  const std::wstring emoji = L"\U0001F600.txt";
  const std::vector<std::wstring> names = {folder + L"\\a.txt", folder + L"\\" + korean,
                                           folder + L"\\" + emoji, folder + L"\\b.txt"};
  Data data(OfferedData::create(CF_HDROP, wide_drop_files_block(names)));
  std::wstring caption;
  std::wstring message;
  std::vector<std::string> rows_under_box;
  // The message comes up inside the drop, which waits for it: another thread reads it.
  std::thread reader([&] {
    HWND box = wait_for_dialog(program_->pid(), 10000);
    if (!box) return;
    caption = wide_text_of(box);
    message = wide_text_of(find_control(box, 0xFFFF, "Static"));
    rows_under_box = rows();
    close_message_box(box);
    wait_gone(box);
  });
  const DragOutcome dropped = drag_and_drop(data.get(), over_list(), 0);
  reader.join();
  EXPECT_EQ(dropped.result, E_FAIL);
  EXPECT_EQ(caption, wide_from_ansi("信息："));
  EXPECT_EQ(message, wide_from_ansi("以下文件未添加：文件名含有当前系统代码页无法表示的字符") +
                         L"\r\n" + korean + L"\r\n" + emoji);
  const std::vector<std::string> added = {folder_ + "\\a.txt", folder_ + "\\b.txt"};
  EXPECT_EQ(rows_under_box, added);
  EXPECT_EQ(rows(), added);
  EXPECT_TRUE(IsWindowEnabled(main_));
}

TEST_F(QuorvaneDropTest, NoDropElsewhereWithCtrlAndShiftOrWithoutAFileList) {
  Data files = files_data({"C:\\a.txt"});
  Data text(OfferedData::create(CF_TEXT, std::string("C:\\a.txt\0", 9)));
  POINT free_area = {340, 300};  // the main window's own area between the list and the boxes
  ClientToScreen(main_, &free_area);
  struct Case {
    const char* what;
    IDataObject* data;
    POINT at;
    DWORD keys;
  };
  const Case cases[] = {
      {"over 开始分割", files.get(), centre_of(member(MemberId::start_button)), 0},
      {"over the output folder field", files.get(),
       centre_of(member(MemberId::output_folder_field)), 0},
      {"over the window between its members", files.get(), free_area, 0},
      {"over the list with Ctrl and Shift", files.get(), over_list(), MK_CONTROL | MK_SHIFT},
      {"text without a file list over the list", text.get(), over_list(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DragOutcome outcome = drag_and_drop(c.data, c.at, c.keys);
    EXPECT_GE(outcome.feedbacks, 3);
    EXPECT_EQ(outcome.shown, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(outcome.result, DRAGDROP_S_DROP);
    EXPECT_EQ(outcome.effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_TRUE(rows().empty());
  }
  EXPECT_EQ(text->get_data_calls(), 0);
  // The same file list dragged over the list with Ctrl alone is copied in.
  const DragOutcome copied = drag_and_drop(files.get(), over_list(), MK_CONTROL);
  EXPECT_EQ(copied.shown, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(rows(), std::vector<std::string>{"C:\\a.txt"});
}

}  // namespace
