// Which of a source's heading lines are its chapters.
#pragma once

#include <cstdint>
#include <vector>

#include "split/chapters/chapter_heading.h"

inline constexpr uint64_t kNoLine = UINT64_MAX;

// A line that matched a heading family, as the scan of a source keeps it.
struct HeadingLine {
  uint64_t offset = 0;             // the line's first byte
  uint64_t end = 0;                // where its line break begins
  uint64_t text_before = kNoLine;  // the start of the last line before it holding more than blanks
  int64_t number = -1;
  uint32_t stream = 0;
  HeadingFamily family = HeadingFamily::none;
  HeadingKind kind = HeadingKind::chapter;
  bool glued = false;
};

// A chapter's piece: where it begins and the heading line that gives its title.
struct ChosenChapter {
  uint64_t offset;
  uint64_t title_line;
};

// The chapters among a source's heading lines (in source order). The family with at least
// 3 headings, each 1000 bytes or more after the one counted before it, whose numbers run in
// sequence wins, ties going to the more specific family; the fallback families compete only
// when `fallbacks_allowed`, and only in sequence. Every line of the chosen family is a
// chapter, and so is every named section, except: glued headings whose numbers do not run
// in sequence with their neighbours, a table of contents (3 or more heading lines each
// within 80 bytes of the one before, after which the numbers go back), and a heading whose
// number breaks an otherwise consecutive run. A volume, and any heading followed by nothing
// but blank lines, joins the chapter after it. Empty when no family qualifies.
std::vector<ChosenChapter> choose_chapters(const std::vector<HeadingLine>& lines,
                                           bool fallbacks_allowed);
