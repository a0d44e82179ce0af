// The main window's split host: the split run reads the output folder, the split choices, the
// mode's field and the source list through it, disables the window and shows its messages.
#pragma once

#include <cstddef>

#include "split/messages.h"
#include "split/split_host.h"

class MainWindow;

// The most files a message box of the window names: the box stays within the screen.
inline constexpr std::size_t kMostFilesListed = 15;

class WindowHost : public SplitHost {
 public:
  explicit WindowHost(MainWindow& window) : window_(window) {}

  std::string output_folder_text() override;
  // 按章节 or 按长度; the size or the chapters a piece; 文件名+章节名 or 文件名+序号.
  SplitMode split_mode() override;
  std::string mode_field_text(SplitMode mode) override;
  PieceNaming piece_naming() override;
  int32_t source_count() override;
  std::string source_path(int32_t index) override;
  // What the chapter preview kept for the row, if anything.
  SourceChoices source_choices(int32_t index) override;
  // Asks "输出目录不存在，要创建吗？" (是/否).
  bool agree_to_create_folder(const std::string& folder) override;
  void set_window_disabled(bool disabled) override;
  // File names rather than paths, and only the first few of them.
  ReportStyle report_style() override {
    return ReportStyle{true, kMostFilesListed, message::kAlmostUtf8Window};
  }
  void show_message(const std::vector<std::string>& lines) override;
  // After the message the focus is on the field the refusal is about, its text selected, so
  // that the user can type the right one; a refusal for the source list leaves it where it was.
  void show_refusal(const std::string& text, RunField field) override;

 private:
  MainWindow& window_;
};
