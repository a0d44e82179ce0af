// A source's chapters as a heading pattern names them: every line it matches is one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "split/chapters/chapter_finder.h"
#include "split/chapters/heading_pattern.h"
#include "split/files/file_io.h"
#include "split/text/encoding.h"

// A heading's title is taken from its line's first this many bytes.
inline constexpr std::size_t kTitleLineBytes = 1024;

// Reads the source of `size` bytes once from its start through `buffer` (at least
// kMinChapterBuffer bytes) and takes every line the pattern matches somewhere in as a
// chapter heading, the whole line seen however long it is. Nothing on a read error (or a
// source shorter than `size`).
std::optional<ChapterList> find_chapters_by_pattern(const ByteReader& source, uint64_t size,
                                                    Encoding encoding,
                                                    const HeadingPattern& pattern, char* buffer,
                                                    std::size_t buffer_size);

// The title of a heading line (its decoded text, or the start of it): without indentation
// and trailing blanks, and cut like a glued heading at its first sentence mark or after
// kMaxHeadingLength code points when it is longer than a heading.
std::u32string heading_line_title(std::u32string_view line);
