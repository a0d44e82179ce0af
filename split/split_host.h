// The interface through which a split run reaches its surroundings: the window in the
// program, a console in the command-line splitter, a fake in the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How the pieces are cut: by length, or by chapters found in the source.
enum class SplitMode { by_size, by_chapter };

// How the pieces are named: stem + number, or stem + number + the first chapter's title.
enum class PieceNaming { by_number, by_title };

// How a host wants failed sources listed in the run's report.
struct ReportStyle {
  bool file_names_only = false;        // a source's and a piece's file name instead of its path
  std::size_t most_listed = SIZE_MAX;  // lines past this are counted in one more line
};

class SplitHost {
 public:
  virtual ~SplitHost() = default;

  // Texts are byte texts in the host's code page; an empty text is the empty string.
  virtual std::string output_folder_text() = 0;
  virtual std::string size_text() = 0;
  virtual SplitMode split_mode() = 0;
  // The number of chapters per piece, read only in chapter mode.
  virtual std::string chapters_text() = 0;
  virtual PieceNaming piece_naming() = 0;
  virtual int32_t source_count() = 0;
  virtual std::string source_path(int32_t index) = 0;
  virtual void set_window_disabled(bool disabled) = 0;
  virtual ReportStyle report_style() = 0;
  // One message: a refusal, the end of the run, or a report of one or more lines.
  virtual void show_message(const std::vector<std::string>& lines) = 0;
};
