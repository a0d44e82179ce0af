// The main window's split host: the split run reads the output folder and size fields and
// the source list through it, disables the window and shows its messages.
#pragma once

#include "split/messages.h"
#include "split/split_host.h"

class MainWindow;

class WindowHost : public SplitHost {
 public:
  explicit WindowHost(MainWindow& window) : window_(window) {}

  std::string output_folder_text() override;
  // 按章节 (单选框2) or 按长度; the size of 编辑框2 or the chapters per piece of 编辑框3;
  // 文件名+章节名 (单选框4) or 文件名+序号.
  SplitMode split_mode() override;
  std::string mode_field_text(SplitMode mode) override;
  PieceNaming piece_naming() override;
  int32_t source_count() override;
  std::string source_path(int32_t index) override;
  // Asks "输出目录不存在，要创建吗？" (是/否).
  bool agree_to_create_folder(const std::string& folder) override;
  void set_window_disabled(bool disabled) override;
  // File names rather than paths, and at most 15 of them: the box stays within the screen.
  ReportStyle report_style() override { return ReportStyle{true, 15, message::kAlmostUtf8Window}; }
  void show_message(const std::vector<std::string>& lines) override;

 private:
  MainWindow& window_;
};
