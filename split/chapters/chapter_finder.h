// Finding a source's chapters: one streaming pass over its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "split/files/file_io.h"
#include "split/text/encoding.h"

struct Chapter {
  uint64_t offset;  // where this chapter's piece begins: the first byte of its heading line
                    // (right after the line break before it), or of the volume line(s)
                    // that join it; 0 for the first chapter when the front matter is blank
  std::u32string
      title;  // the heading as found (after indentation, glued text cut off), not yet cleaned
};

struct ChapterList {
  std::vector<Chapter> chapters;  // in source order, offsets strictly increasing
  bool front_matter = false;      // the bytes before chapters[0].offset make a piece of their own:
                                  // they hold something other than blanks (ASCII blanks, tabs,
                                  // U+3000, a BOM) and line breaks
  // The form of heading chosen, as a reader would name it: 第N章, 第N回, Chapter N, N章,
  // N、标题, …; empty when there are no chapters or a pattern found them.
  std::u32string form;
};

// A heading pattern compiled (heading_pattern.h): when given, the automatic choice is off
// and every line it matches is a chapter.
struct HeadingPattern;

// The least `buffer_size` find_chapters works with.
inline constexpr std::size_t kMinChapterBuffer = 4096;

// Reads the source of `size` bytes once from its start through `buffer` and finds its
// chapters, then reads the first bytes of each chosen heading line again for its title.
// Nothing on a read error (or a source shorter than `size`, or a buffer smaller than
// kMinChapterBuffer); an empty list when it has no chapter heading.
std::optional<ChapterList> find_chapters(const ByteReader& source, uint64_t size, Encoding encoding,
                                         const HeadingPattern* custom, char* buffer,
                                         std::size_t buffer_size);
