// Splitting one source into pieces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "split/chapters/chapter_finder.h"
#include "split/files/file_io.h"
#include "split/source_fault.h"
#include "split/split_host.h"
#include "split/text/encoding.h"

// What a run settles once for all its sources.
struct SplitPlan {
  SplitMode mode = SplitMode::by_size;
  uint64_t piece_bytes = 0;         // by size: the chunk length, piece size times 1024
  uint32_t chapters_per_piece = 1;  // by chapter
  PieceNaming naming = PieceNaming::by_number;
  const HeadingPattern* custom_headings = nullptr;  // by chapter: lines that are headings
  std::optional<Encoding> encoding;  // every source's, when forced; else each one's is guessed
  ProtectedFiles* files = nullptr;   // the run's sources and the pieces it has written
  char* buffer = nullptr;            // the run's one buffer
  std::size_t buffer_size = 0;
  bool kernel_copy = true;
};

// Cuts the source into pieces that joined in number order give back the source as it was
// when it was opened, and writes each under the name the host's output folder text (read
// once a piece) gives it. Stops at the first fault; a piece is never left partly written, and
// the pieces before the fault are kept. A source cut by chapters without any is not split.
SourceFault split_source_file(const std::string& source_path, SplitHost& host,
                              const SplitPlan& plan);

// The chapters a split by chapters would find in the source, as a preview: nothing is written.
struct SourceChapters {
  SourceFault fault;  // none, cannot_open, read_failed or no_chapters
  ChapterList list;
};
SourceChapters chapters_of_source(const std::string& source_path, const SplitPlan& plan);
