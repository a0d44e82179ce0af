/*
 * Finds a source's chapters and cuts it into pieces of whole chapters. find_source_chapters takes
 * the chapters from the choices, or finds them with a heading rule and then applies the choices'
 * edits, and fills a ChapterList. group_chapters turns that list into piece starts and titles.
 * ChapterCuts then ends each piece where the next one starts, or at the source's size.
 */
#include "split/chapter_cuts.h"

#include <algorithm>

#include "split/chapters/given_chapters.h"
#include "split/messages.h"

SourceFault find_source_chapters(const OpenSource& source, const HeadingPattern* custom,
                                 const SourceChoices& choices, SourceWindow& window,
                                 ChapterList* list) {
  std::optional<ChapterList> found;
  if (choices.given_chapters) {
    found.emplace();
    found->chapters = *choices.given_chapters;
    if (!found->chapters.empty()) {
      const std::optional<bool> text =
          holds_text_before(source.bytes(), found->chapters.front().offset, source.encoding,
                            window.scratch(), window.capacity());
      // A failed read while looking before the first chapter returns the file's read fault, not
      // no_chapters.
      if (!text) return read_fault(source.file);
      found->front_matter = *text;
      // Only blanks before the first chapter: it starts at 0, so those blanks go into its piece
      // instead of a front matter piece.
      if (!*text) found->chapters.front().offset = 0;
    }
  } else {
    const HeadingPattern* rule = choices.heading_rule ? choices.heading_rule.get() : custom;
    found = find_chapters(source.bytes(), source.size, source.encoding, rule, window.scratch(),
                          window.capacity());
    if (!found) return read_fault(source.file);
    apply_chapter_edits(choices, &*found);
  }
  // Given and found lists both end up here when empty, and the fault carries almost_utf8 along
  // with no_chapters.
  if (found->chapters.empty()) {
    SourceFault none{SourceFault::no_chapters, std::string(), 0};
    none.almost_utf8 = source.almost_utf8;
    return none;
  }
  *list = std::move(*found);
  return SourceFault{};
}

ChapterPieces group_chapters(const ChapterList& list, uint32_t per_piece) {
  ChapterPieces pieces;
  if (list.front_matter) {
    pieces.starts.push_back(0);
    pieces.titles.push_back(message::kFrontMatterTitle);
  }
  // A piece starts at every per_piece-th chapter: 5 chapters by 2 give pieces at chapters 0, 2 and
  // 4. per_piece must be at least 1 for i to advance.
  for (std::size_t i = 0; i < list.chapters.size(); i += per_piece) {
    // Blank front matter joins the first chapter's piece, which then starts at 0.
    pieces.starts.push_back(pieces.starts.empty() ? 0 : list.chapters[i].offset);
    pieces.titles.push_back(list.chapters[i].title);
  }
  return pieces;
}

std::optional<uint64_t> ChapterCuts::piece_end(uint64_t start, SourceFault*) {
  // upper_bound finds the first start strictly after `start`. With starts {0, 500, 900} and size
  // 1200, start 500 ends at 900 and start 900 ends at 1200.
  const auto next = std::upper_bound(pieces_.starts.begin(), pieces_.starts.end(), start);
  return next == pieces_.starts.end() ? size_ : *next;
}

void apply_chapter_edits(const SourceChoices& choices, ChapterList* list) {
  // The chapters are in source order: each edit finds its chapter by its start.
  std::vector<Chapter>& chapters = list->chapters;
  const auto at = [&](uint64_t offset) {
    const auto found = std::lower_bound(
        chapters.begin(), chapters.end(), offset,
        [](const Chapter& chapter, uint64_t start) { return chapter.offset < start; });
    // Only an exact offset match counts, so a title for an offset between chapters is dropped.
    return found != chapters.end() && found->offset == offset ? found : chapters.end();
  };
  for (const auto& [offset, title] : choices.titles) {
    const auto chapter = at(offset);
    if (chapter != chapters.end()) chapter->title = title;
  }
  if (chapters.empty()) return;
  std::vector<uint64_t> unticked_starts = choices.unticked;
  std::sort(unticked_starts.begin(), unticked_starts.end());
  const auto unticked = [&](const Chapter& chapter) {
    return std::binary_search(unticked_starts.begin(), unticked_starts.end(), chapter.offset);
  };
  // The first chapter joins the front matter's piece when that is one of its own; else it is
  // the first piece and has nothing before it to join.
  const auto from = chapters.begin() + (list->front_matter ? 0 : 1);
  chapters.erase(std::remove_if(from, chapters.end(), unticked), chapters.end());
}
