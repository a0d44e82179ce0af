// The chapters a split by chapter would find in a source, shown before anything is written:
// the command line's --list-chapters and the window's chapter preview.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "split/chapters/chapter_finder.h"
#include "split/source_fault.h"
#include "split/text/encoding.h"

struct PreviewOptions {
  EncodingChoice encoding;  // guessed, as the split guesses it, unless named
  const HeadingPattern* custom_headings = nullptr;  // unset: the automatic choice
  std::size_t buffer_size = 1 << 20;
};

struct ChapterPreview {
  SourceFault fault;  // none, cannot_open, read_failed or no_chapters
  ChapterList list;
  Encoding encoding = Encoding::gbk;  // the encoding the source was read in
  bool almost_utf8 = false;           // guessed double-byte, but almost all UTF-8
  bool empty_source = false;          // nothing to find: no chapters, and no fault either
};

// Reads the source as a split by chapter would, and writes nothing.
ChapterPreview preview_chapters(const std::string& source_path,
                                const PreviewOptions& options = PreviewOptions{});

// Which rule found the chapters and how many there are: "第N章，共 120 章" (the form chosen),
// "自定义规则，共 37 章" (a pattern the user gave); empty when there are none.
std::u32string rule_and_count(const ChapterList& list, bool by_pattern);

// Whether chapter starts given from outside (a table of contents edited by hand) fit the
// source as the split will read it: each below its length, each after the one before, each
// the start of a line in its encoding.
struct StartsCheck {
  enum Problem { fits, cannot_read, not_increasing, beyond_end, not_a_line_start };
  Problem problem = fits;
  std::size_t entry = 0;  // the first start with the problem
  SourceFault fault;      // for cannot_read
};
StartsCheck check_chapter_starts(const std::string& source_path, const EncodingChoice& encoding,
                                 const std::vector<uint64_t>& starts);
