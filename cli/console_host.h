// The command-line splitter's host: fields from the arguments, messages to standard output.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/progress_line.h"
#include "split/messages.h"
#include "split/split_host.h"

struct ConsoleSettings {
  std::string output_folder;
  SplitMode mode = SplitMode::by_size;
  std::string size_text = "1000";   // --size, the by-size field
  std::string chapters_text = "1";  // --chapters, the by-chapter field
  PieceNaming naming = PieceNaming::by_number;
  bool make_folder = false;  // --mkdir: a missing output folder is made, else refused
  std::vector<std::string> sources;
};

class ConsoleHost : public SplitHost {
 public:
  ConsoleHost(ConsoleSettings settings, std::FILE* out)
      : settings_(std::move(settings)), out_(out) {}

  // Choices for the first source (--toc).
  void set_first_source_choices(SourceChoices choices) { first_choices_ = std::move(choices); }
  SourceChoices source_choices(int32_t index) override {
    return index == 0 ? first_choices_ : SourceChoices{};
  }

  // The progress line, ended before any message is written.
  void set_progress_line(ProgressLine* line) { progress_ = line; }

  std::string output_folder_text() override { return settings_.output_folder; }
  SplitMode split_mode() override { return settings_.mode; }
  std::string mode_field_text(SplitMode mode) override;
  PieceNaming piece_naming() override { return settings_.naming; }
  int32_t source_count() override;
  std::string source_path(int32_t index) override;
  // Yes with --mkdir; otherwise no, and says the folder is missing.
  bool agree_to_create_folder(const std::string& folder) override;
  void set_window_disabled(bool) override {}
  // A console keeps every line and every full path: nothing runs off a screen.
  ReportStyle report_style() override { return style(); }
  static ReportStyle style() {
    ReportStyle every_line;
    every_line.utf8_hint = message::kAlmostUtf8CommandLine;
    return every_line;
  }
  void show_message(const std::vector<std::string>& lines) override;

 private:
  ConsoleSettings settings_;
  std::FILE* out_;
  ProgressLine* progress_ = nullptr;
  SourceChoices first_choices_;
};
