// Where a piece ends when a source is cut by length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "split/files/file_io.h"
#include "split/text/encoding.h"

// For the chunk [start, end) of a source in `encoding`, which does not reach the end of the
// source, gives the offset at which its piece ends, in (start, end]:
//   a. before the last CR LF that lies wholly in the chunk and starts after its first
//      character;
//   b. failing that, before the last lone line break after the first character: a CR, or an
//      LF not preceded by CR (so never between CR and LF);
//   c. failing that (a line longer than the chunk), after the chunk's last whole character:
//      one whose bytes are all in the chunk (bytes that form no character of the encoding
//      count as one character each).
// Line breaks are the bytes 0x0D and 0x0A in the double-byte code pages (936 and 950, GBK and
// Big5) and UTF-8, where they are never part of another character, and the code units 0x000D
// and 0x000A in UTF-16, where every cut falls a whole number of code units from `start` (an
// even offset in the source) and never between the two halves of a surrogate pair. A Big5
// character is a lead byte 0x81 to 0xFE and a trail byte 0x40 to 0x7E or 0xA1 to 0xFE.
// The chunk is scanned backwards from its end in blocks of at most `buffer_size` bytes (at
// least 4), so a cut usually costs a few kilobytes of reading whatever the chunk's size.
// Nothing on a read error or when the source is shorter than the chunk.
std::optional<uint64_t> find_cut(const ByteReader& source, uint64_t start, uint64_t end,
                                 Encoding encoding, char* buffer, std::size_t buffer_size);

// The same rule for a chunk held whole in memory, which starts at an even offset in its
// source: the length of its piece, 1 to `length`.
std::size_t find_cut_in_memory(const char* chunk, std::size_t length, Encoding encoding);
