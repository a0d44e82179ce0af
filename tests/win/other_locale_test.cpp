// quorvane.exe on a Windows set to another locale: this program runs with the system's code
// page 1252 and file names kept in UTF-8 (tests/win/run-in-locale C.UTF-8), as a Windows in
// Taiwan, or one set to UTF-8, does not run with code page 936. The exe's manifest asks for
// the code page of zh-CN, which such a Windows (11, Server 2022; Wine likewise) gives it: its
// texts show in Chinese, and file names that 936 holds are used as they are. This process's
// own code page is not 936, so it speaks to the window in UTF-16 only.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "split/text/text_codec.h"
#include "tests/support/temp_dir.h"
#include "tests/win/drive.h"
#include "ui/window_template.h"

namespace {

// A text of the program's, stored in code page 936, as it reads in UTF-16.
std::wstring chinese(const std::string& gbk) {
  return to_wide(decode_text(Encoding::gbk, gbk));
}

std::wstring wide(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

bool exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool write_file(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  return CloseHandle(file) && ok;
}

class OtherLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The premise: this process runs in another code page, with names outside 936 on disk.
    ASSERT_NE(GetACP(), 936u);
    folder_ = wide(temp_.path());
    ASSERT_FALSE(folder_.empty());
    main_ = start_quorvane(&program_);
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override { program_.reset(); }

  HWND member(MemberId id) { return member_window(main_, id); }

  // Clicks 添加文件, moves the dialog into the test's folder and chooses `names` there.
  void add_files(const std::vector<std::wstring>& names) {
    click(member(MemberId::add_files_button));
    HWND dialog = wait_for_dialog(program_->pid());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(enter_dialog_folder(dialog, temp_.path()));
    std::wstring typed;
    for (const std::wstring& name : names) typed += L"\"" + name + L"\" ";
    ASSERT_TRUE(accept_open_dialog(dialog, typed));
    ASSERT_TRUE(wait_gone(dialog));
  }

  // Reads, then closes, the message box that comes up.
  std::wstring close_box() {
    HWND box = wait_for_dialog(program_->pid(), 30000);
    if (!box) return L"(no message box)";
    EXPECT_EQ(wide_text_of(box), chinese("信息："));
    const std::wstring text = wide_text_of(find_control(box, 0xFFFF, "Static"));
    close_message_box(box);
    EXPECT_TRUE(wait_gone(box));
    return text;
  }

  std::unique_ptr<RunningProgram> program_;
  HWND main_ = nullptr;
  TempDir temp_;
  std::wstring folder_;
};

TEST_F(OtherLocaleTest, EveryTextOfTheWindowShowsInChinese) {
  const WindowTemplate& layout = main_window_template();
  EXPECT_EQ(wide_text_of(main_), chinese(layout.members[0].text));
  for (std::size_t row = 1; row < layout.count; ++row) {
    const MemberRecord& record = layout.members[row];
    if (record.kind == MemberKind::DropTarget || record.kind == MemberKind::ListView ||
        record.id == MemberId::output_folder_field) {
      continue;
    }
    SCOPED_TRACE(static_cast<int>(record.id));
    EXPECT_EQ(wide_text_of(member(record.id)), chinese(record.text));
  }
  set_text(member(MemberId::output_folder_field), std::wstring());
  click(member(MemberId::start_button));
  EXPECT_EQ(close_box(), chinese("请选择输出目录"));
}

TEST_F(OtherLocaleTest, SplitsAFileWhoseNameTheSystemsCodePageCannotHold) {
  const std::wstring name = chinese("第一部");
  const std::string source = "一\r\n二\r\n三\r\n";
  ASSERT_TRUE(write_file(folder_ + L"\\" + name + L".txt", source));
  add_files({name + L".txt"});
  ASSERT_TRUE(set_text(member(MemberId::output_folder_field), folder_));
  ASSERT_TRUE(set_text(member(MemberId::size_field), std::wstring(L"1")));
  click(member(MemberId::start_button));
  EXPECT_EQ(close_box(), chinese("分割完毕"));
  EXPECT_TRUE(exists(folder_ + L"\\" + name + L"1.txt"));
}

TEST_F(OtherLocaleTest, NamesOutsideCodePage936AreRefusedThroughTheDialog) {
  const std::wstring korean = L"\uD55C\uAD6D\uC5B4.txt";  // 한국어.txt
  ASSERT_TRUE(write_file(folder_ + L"\\" + korean, "x\r\n"));
  ASSERT_TRUE(write_file(folder_ + L"\\a.txt", "x\r\n"));
  ASSERT_TRUE(write_file(folder_ + L"\\b.txt", "x\r\n"));
  add_files({L"a.txt", korean, L"b.txt"});
  EXPECT_EQ(close_box(),
            chinese("以下文件未添加：文件名含有当前系统代码页无法表示的字符") + L"\r\n" + korean);
  EXPECT_EQ(list_rows(member(MemberId::source_list)),
            (std::vector<std::string>{temp_.path() + "\\a.txt", temp_.path() + "\\b.txt"}));
}

}  // namespace
