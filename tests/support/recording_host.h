// A split host over plain values that records what the run did with it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "split/split_host.h"

class RecordingHost : public SplitHost {
 public:
  std::string folder;
  std::string size = "1000";
  SplitMode mode = SplitMode::by_size;
  std::string chapters = "1";
  PieceNaming naming = PieceNaming::by_number;
  std::vector<std::string> sources;
  ReportStyle style{false, 20};

  std::vector<std::string> calls;  // "disable", "enable", "message"
  // Each message's lines joined with CR LF, as a message box shows them.
  std::vector<std::string> messages;
  int folder_reads = 0;
  // Runs at every read of the folder text (once per piece), with the count so far.
  std::function<void(int)> on_folder_read;

  std::string output_folder_text() override {
    ++folder_reads;
    if (on_folder_read) on_folder_read(folder_reads);
    return folder;
  }
  std::string size_text() override { return size; }
  SplitMode split_mode() override { return mode; }
  std::string chapters_text() override { return chapters; }
  PieceNaming piece_naming() override { return naming; }
  int32_t source_count() override { return static_cast<int32_t>(sources.size()); }
  std::string source_path(int32_t index) override {
    return sources.at(static_cast<std::size_t>(index));
  }
  void set_window_disabled(bool disabled) override {
    calls.push_back(disabled ? "disable" : "enable");
  }
  ReportStyle report_style() override { return style; }
  void show_message(const std::vector<std::string>& lines) override {
    calls.push_back("message");
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    messages.push_back(text);
  }
};
