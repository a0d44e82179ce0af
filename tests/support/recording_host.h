// A split host over plain values that records what the run did with it; and an observer of
// the run that lets a test act between pieces.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "split/run_observer.h"
#include "split/split_host.h"

class RecordingHost : public SplitHost {
 public:
  std::string folder;
  std::string size = "1000";
  SplitMode mode = SplitMode::by_size;
  std::string chapters = "1";
  PieceNaming naming = PieceNaming::by_number;
  std::vector<std::string> sources;
  std::vector<SourceChoices> choices;  // by index, where given
  ReportStyle style{false, 20};

  bool agree_to_folder = false;    // the answer to "make the missing output folder?"
  std::vector<std::string> calls;  // "disable", "enable", "message", "ask folder"
  // Each message's lines joined with CR LF, as a message box shows them.
  std::vector<std::string> messages;
  // Every question the run asked, in order: "folder", "mode", "size", "chapters",
  // "naming", "count", "path".
  std::vector<std::string> reads;

  std::string output_folder_text() override {
    reads.push_back("folder");
    return folder;
  }
  SplitMode split_mode() override {
    reads.push_back("mode");
    return mode;
  }
  std::string mode_field_text(SplitMode field) override {
    const bool by_chapter = field == SplitMode::by_chapter;
    reads.push_back(by_chapter ? "chapters" : "size");
    return by_chapter ? chapters : size;
  }
  PieceNaming piece_naming() override {
    reads.push_back("naming");
    return naming;
  }
  int32_t source_count() override {
    reads.push_back("count");
    return static_cast<int32_t>(sources.size());
  }
  std::string source_path(int32_t index) override {
    reads.push_back("path");
    return sources.at(static_cast<std::size_t>(index));
  }
  bool agree_to_create_folder(const std::string& asked) override {
    calls.push_back("ask folder");
    asked_folder = asked;
    return agree_to_folder;
  }
  std::string asked_folder;
  SourceChoices source_choices(int32_t index) override {
    const auto at = static_cast<std::size_t>(index);
    return at < choices.size() ? choices[at] : SourceChoices{};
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

// Runs `on_piece` right before each piece of the run is written, with the number of pieces
// begun so far (across all sources), 1 for the run's first piece.
class PieceHook : public RunObserver {
 public:
  std::function<void(int)> on_piece;
  int pieces = 0;

  void piece_begun(uint64_t) override {
    ++pieces;
    if (on_piece) on_piece(pieces);
  }
};
