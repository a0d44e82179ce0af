// The main window's split host: the split run reads the output folder and size fields and
// the source list through it, disables the window and shows its messages.
#pragma once

#include "split/split_host.h"

class MainWindow;

class WindowHost : public SplitHost {
 public:
  explicit WindowHost(MainWindow& window) : window_(window) {}

  std::string output_folder_text() override;
  std::string size_text() override;
  SplitMode split_mode() override { return SplitMode::by_size; }
  std::string chapters_text() override { return "1"; }
  PieceNaming piece_naming() override { return PieceNaming::by_number; }
  int32_t source_count() override;
  std::string source_path(int32_t index) override;
  void set_window_disabled(bool disabled) override;
  // File names rather than paths, and at most 15 of them: the box stays within the screen.
  ReportStyle report_style() override { return ReportStyle{true, 15}; }
  void show_message(const std::vector<std::string>& lines) override;

 private:
  MainWindow& window_;
};
