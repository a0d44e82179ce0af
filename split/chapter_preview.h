// The chapters a split by chapter would find in a source, shown before anything is written:
// the command line's --list-chapters and the window's chapter preview.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "split/chapters/chapter_finder.h"
#include "split/source_fault.h"
#include "split/text/encoding.h"

struct PreviewOptions {
  std::optional<Encoding> encoding;                   // unset: guessed, as the split guesses it
  const HeadingPredicate* custom_headings = nullptr;  // unset: the automatic choice
  std::size_t buffer_size = 1 << 20;
};

struct ChapterPreview {
  SourceFault fault;  // none, cannot_open, read_failed or no_chapters
  ChapterList list;
  Encoding encoding = Encoding::gbk;  // the encoding the source was read in
  bool empty_source = false;          // nothing to find: no chapters, and no fault either
};

// Reads the source as a split by chapter would, and writes nothing.
ChapterPreview preview_chapters(const std::string& source_path,
                                const PreviewOptions& options = PreviewOptions{});
