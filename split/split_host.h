// The interface through which a split run reaches its surroundings: the window in the
// program, a console in the command-line splitter, a fake in the tests. The run asks it for
// every text it needs once, before the first source is opened, and speaks to it again only
// when the run is over; so a host never has to answer while the sources are being split.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "split/source_choices.h"

// How the pieces are cut: by length, or by chapters found in the source. Each mode is a row
// of the table of cut modes (cut_modes.h).
enum class SplitMode { by_size, by_chapter };

// How the pieces are named: stem + number, or stem + number + the first chapter's title.
enum class PieceNaming { by_number, by_title };

// How a host wants failed sources listed in the run's report.
struct ReportStyle {
  bool file_names_only = false;        // a source's and a piece's file name instead of its path
  std::size_t most_listed = SIZE_MAX;  // lines past this are counted in one more line
  // Said of a source without chapters that was read as a double-byte code page but is almost
  // all UTF-8: how to have it read as UTF-8 where this host is used.
  const char* utf8_hint = nullptr;
};

// What a refusal is about, so that a host can take the user there.
enum class RunField { output_folder, source_list, mode_field };

class SplitHost {
 public:
  virtual ~SplitHost() = default;

  // Texts are byte texts in the host's code page; an empty text is the empty string.
  virtual std::string output_folder_text() = 0;
  virtual SplitMode split_mode() = 0;
  // The text of the field that gives `mode` its number: the piece size in KB, the chapters a
  // piece. Read only for the mode chosen.
  virtual std::string mode_field_text(SplitMode mode) = 0;
  virtual PieceNaming piece_naming() = 0;
  virtual int32_t source_count() = 0;
  virtual std::string source_path(int32_t index) = 0;
  // What the user chose for the source at `index`, where the host keeps such choices.
  virtual SourceChoices source_choices(int32_t index) {
    (void)index;
    return SourceChoices{};
  }
  virtual void set_window_disabled(bool disabled) = 0;
  virtual ReportStyle report_style() = 0;
  // One message: the end of the run, or a report of one or more lines.
  virtual void show_message(const std::vector<std::string>& lines) = 0;
  // The output folder `folder` does not exist: whether to make it, with its missing parents.
  // No ends the run before anything is written; a host that says no tells the user why
  // itself, if it wants to.
  virtual bool agree_to_create_folder(const std::string& folder) = 0;
  // A refusal before anything is done: `text` is about `field`.
  virtual void show_refusal(const std::string& text, RunField field) {
    (void)field;
    show_message({text});
  }
};
