/*
 * Builds each source's cut policy and namer through the mode table: cut_mode finds the row for a
 * SplitMode, and the row's make_cuts fills a SourceCuts. The size mode cuts without reading first;
 * the chapter mode reads the source for its chapters and groups them into pieces.
 */
#include "split/cut_modes.h"

#include "split/chapter_cuts.h"
#include "split/messages.h"
#include "split/piece_name.h"
#include "split/size_cuts.h"
#include "split/text/field_number.h"

namespace {

SourceFault make_size_cuts(const OpenSource& source, const RunPlan& plan, const SourceChoices&,
                           SourceWindow& window, SourceCuts* made) {
  // mode_number counts kilobytes here, widened to 64 bits before multiplying: 64 gives 65536 bytes
  // a piece.
  const uint64_t piece_bytes = uint64_t{plan.mode_number} * 1024u;
  made->cuts =
      std::make_unique<SizeCuts>(source.file, source.size, source.encoding, piece_bytes, window);
  made->names = std::make_unique<NumberedNames>(plan.output_folder, stem_of(source.path));
  return SourceFault{};
}

// Reads the whole source once to find its chapters; a source without any is not split.
SourceFault make_chapter_cuts(const OpenSource& source, const RunPlan& plan,
                              const SourceChoices& choices, SourceWindow& window,
                              SourceCuts* made) {
  ChapterList list;
  const SourceFault fault =
      find_source_chapters(source, plan.options.custom_headings, choices, window, &list);
  // A fault from the chapter search is passed on and no cuts are made.
  if (fault.kind != SourceFault::none) return fault;
  auto cuts = std::make_unique<ChapterCuts>(group_chapters(list, plan.mode_number), source.size);
  const std::string stem = stem_of(source.path);
  if (plan.naming == PieceNaming::by_title) {
    made->names = std::make_unique<TitledNames>(plan.output_folder, stem, cuts->pieces());
  } else {
    made->names = std::make_unique<NumberedNames>(plan.output_folder, stem);
  }
  // Moved last: the titled namer is built from cuts->pieces() while `cuts` still holds the policy.
  made->cuts = std::move(cuts);
  return SourceFault{};
}

}  // namespace

const CutMode kCutModes[2] = {
    // By length: a chunk is found its cut in memory or scanned back on disk, a few bytes at
    // least.
    {SplitMode::by_size, "size", kLargestPieceSizeKb, message::kBadPieceSize, 4, false,
     make_size_cuts},
    {SplitMode::by_chapter, "chapter", kMostChaptersPerPiece, message::kBadChapterCount,
     kMinChapterBuffer, true, make_chapter_cuts},
};

const CutMode& cut_mode(SplitMode mode) {
  for (const CutMode& row : kCutModes) {
    if (row.mode == mode) return row;
  }
  // A mode without a row falls back to the first row, the size mode.
  return kCutModes[0];
}
