// Chapters given from outside instead of found: a table of contents edited by hand. Each start
// must begin a line of the source, and what comes before the first is front matter as in a
// list the finder makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "split/files/file_io.h"
#include "split/text/encoding.h"

// Whether `offset` begins a line of the source of `size` bytes: 0, or right after a line
// break in its encoding (CR LF, a lone LF or a lone CR; in UTF-16 the code units at even
// offsets). Nothing on a read error.
std::optional<bool> begins_a_line(const ByteReader& source, uint64_t size, Encoding encoding,
                                  uint64_t offset);

// Whether the source's bytes before `end` hold anything but blanks (ASCII blanks, tabs,
// U+3000), a byte-order mark and line breaks. Read through `buffer`; nothing on a read error.
std::optional<bool> holds_text_before(const ByteReader& source, uint64_t end, Encoding encoding,
                                      char* buffer, std::size_t buffer_size);
