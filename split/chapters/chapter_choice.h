// Which of a source's heading lines are its chapters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "split/chapters/chapter_heading.h"

inline constexpr uint64_t kNoLine = UINT64_MAX;

// A family needs this many counted headings, unless its headings are unmistakable.
inline constexpr std::size_t kMinHeadings = 3;
// A heading counts when it is the first, or this many bytes after the one counted before it.
inline constexpr uint64_t kCountSpacing = 1000;

// Counts headings as the choice does.
class HeadingCounter {
 public:
  void add(uint64_t offset) {
    if (count_ > 0 && offset - last_ < kCountSpacing) return;
    ++count_;
    last_ = offset;
  }
  std::size_t count() const { return count_; }

 private:
  std::size_t count_ = 0;
  uint64_t last_ = 0;
};

// A line that matched a heading family, as the scan of a source keeps it.
struct HeadingLine {
  uint64_t offset = 0;             // the line's first byte
  uint64_t end = 0;                // where its line break begins
  uint64_t text_before = kNoLine;  // the start of the last line before it holding more than blanks
  int64_t number = -1;
  uint32_t stream = 0;
  uint32_t prefix = 0;  // the mark before the heading, 0 for none
  HeadingFamily family = HeadingFamily::none;
  HeadingKind kind = HeadingKind::chapter;
  bool glued = false;
  bool doubtful = false;
};

// A chapter's piece: where it begins and the heading line that gives its title.
struct ChosenChapter {
  uint64_t offset;
  uint64_t title_line;
};

struct ChapterChoice {
  std::vector<ChosenChapter> chapters;
  // The chosen form of heading: its family and the stream of its chapters (none when
  // nothing was chosen).
  HeadingFamily family = HeadingFamily::none;
  uint32_t stream = 0;
};

// The chapters among a source's heading lines (in source order).
//
// Each unit of a family (第N章, 第N回, Chapter N, …), with the family's volumes, is a
// candidate; so are a family's volumes alone (Part 1 … Part 30). Its lines count without
// those of a mark that does not stand before most of its marked lines and a third of them
// all (【某书网】第一章 counts where most headings have that mark), without its tables of
// contents (2 or more heading
// lines, each within 80 bytes of the one before, after which the numbers start again, or
// before which they went as far already) and without doubtful lines whose numbers do not
// run in sequence with their neighbours. A candidate qualifies with 3 headings, each 1000
// bytes or more after the one counted before it, in sequence unless its family is a strong
// one (第N章, Chapter N); or, a strong family only, when its headings are unmistakable: none
// doubtful and numbered from 1 in sequence (a book of one or two chapters). The fallback
// families compete only when `fallbacks_allowed`, after the others, and named sections
// alone only when nothing else qualifies. The best is in sequence, then of the more
// specific family, then has more headings.
//
// The chosen candidate's lines are the chapters, with another unit's of its family that
// qualifies on its own, and every named section outside the tables; a heading whose
// number breaks an otherwise consecutive run is left out. A volume, and any heading
// followed by nothing but blank lines, joins the chapter after it, unless the volumes are
// the chapters.
ChapterChoice choose_chapters(const std::vector<HeadingLine>& lines, bool fallbacks_allowed);
