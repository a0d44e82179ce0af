// Cutting by chapters: each piece holds a number of whole chapters and begins with the first
// one's heading; a front matter that holds more than blanks is a piece of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "split/chapters/chapter_finder.h"
#include "split/cut_policy.h"
#include "split/files/source_window.h"
#include "split/open_source.h"
#include "split/source_choices.h"

// Where each piece of a source cut by chapters begins, and what it is called.
struct ChapterPieces {
  std::vector<uint64_t> starts;        // strictly increasing; the first is 0
  std::vector<std::u32string> titles;  // one a piece: its first chapter's, "前言" for front matter
};

// The chapters of an open source, read through `window`: those the choices give, or those
// found (the choices' heading rule, else `custom`, names the heading lines; else the automatic
// choice finds them) as the choices mend them. A source without any is no_chapters.
SourceFault find_source_chapters(const OpenSource& source, const HeadingPattern* custom,
                                 const SourceChoices& choices, SourceWindow& window,
                                 ChapterList* list);

// Groups `per_piece` chapters (at least 1) a piece.
ChapterPieces group_chapters(const ChapterList& list, uint32_t per_piece);

class ChapterCuts : public CutPolicy {
 public:
  ChapterCuts(ChapterPieces pieces, uint64_t size) : pieces_(std::move(pieces)), size_(size) {}
  const ChapterPieces& pieces() const { return pieces_; }
  // The next piece's start after `start`, or the source's end.
  std::optional<uint64_t> piece_end(uint64_t start, SourceFault* fault) override;

 private:
  const ChapterPieces pieces_;
  const uint64_t size_;
};
