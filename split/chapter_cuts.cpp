#include "split/chapter_cuts.h"

#include <algorithm>

#include "split/messages.h"

SourceFault find_source_chapters(const OpenSource& source, const HeadingPredicate* custom,
                                 SourceWindow& window, ChapterList* list) {
  std::optional<ChapterList> found = find_chapters(source.bytes(), source.size, source.encoding,
                                                   custom, window.scratch(), window.capacity());
  if (!found) return read_fault(source.file);
  if (found->chapters.empty()) return SourceFault{SourceFault::no_chapters, std::string(), 0};
  *list = std::move(*found);
  return SourceFault{};
}

ChapterPieces group_chapters(const ChapterList& list, uint32_t per_piece) {
  ChapterPieces pieces;
  if (list.front_matter) {
    pieces.starts.push_back(0);
    pieces.titles.push_back(message::kFrontMatterTitle);
  }
  for (std::size_t i = 0; i < list.chapters.size(); i += per_piece) {
    // Blank front matter joins the first chapter's piece, which then starts at 0.
    pieces.starts.push_back(pieces.starts.empty() ? 0 : list.chapters[i].offset);
    pieces.titles.push_back(list.chapters[i].title);
  }
  return pieces;
}

std::optional<uint64_t> ChapterCuts::piece_end(uint64_t start, SourceFault*) {
  const auto next = std::upper_bound(pieces_.starts.begin(), pieces_.starts.end(), start);
  return next == pieces_.starts.end() ? size_ : *next;
}
