/*
 * Checks chapter starts given from outside against the source's bytes: whether an offset starts a
 * line, and whether anything but blanks, byte-order marks and line breaks comes before an offset.
 * UTF-16 is read a code unit at a time, other encodings a byte at a time.
 */
#include "split/chapters/given_chapters.h"

#include <algorithm>

#include "split/text/text_codec.h"

namespace {

bool is_wide(Encoding encoding) {
  return encoding == Encoding::utf16le || encoding == Encoding::utf16be;
}

unsigned unit_at(const unsigned char* p, Encoding encoding) {
  return encoding == Encoding::utf16le ? p[0] | p[1] << 8 : p[0] << 8 | p[1];
}

}  // namespace

std::optional<bool> begins_a_line(const ByteReader& source, uint64_t size, Encoding encoding,
                                  uint64_t offset) {
  if (offset == 0) return true;
  if (offset >= size) return false;
  const std::size_t unit = is_wide(encoding) ? 2 : 1;
  // An offset inside a UTF-16 code unit, or before the first whole unit, cannot start a line.
  if (offset % unit != 0 || offset < unit) return false;
  // The unit before the offset and the one at it: a CR ends a line unless an LF follows.
  unsigned char bytes[4];
  const uint64_t from = offset - unit;
  const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(2 * unit, size - from));
  if (source.read_at(from, reinterpret_cast<char*>(bytes), want) != static_cast<int64_t>(want))
    return std::nullopt;
  const unsigned before = unit == 2 ? unit_at(bytes, encoding) : bytes[0];
  const unsigned at = unit == 2 ? unit_at(bytes + 2, encoding) : bytes[1];
  // In "a\r\nb", offset 2 sits between the CR and the LF and does not start a line; offset 3
  // follows the LF and does.
  return before == 0x0A || (before == 0x0D && at != 0x0A);
}

std::optional<bool> holds_text_before(const ByteReader& source, uint64_t end, Encoding encoding,
                                      char* buffer, std::size_t buffer_size) {
  constexpr std::size_t kLongest = 4;  // a character's bytes at most
  uint64_t at = 0;
  std::size_t kept = 0;  // bytes of a character cut off by the end of the last block
  // `at` is the source offset of buffer[0]; the `kept` bytes left undecoded by the last block sit
  // at the buffer's front, and the next read lands right after them.
  while (at + kept < end) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<uint64_t>(buffer_size - kept, end - at - kept));
    if (source.read_at(at + kept, buffer + kept, want) != static_cast<int64_t>(want))
      return std::nullopt;
    const std::size_t length = kept + want;
    const bool last = at + length == end;
    std::size_t p = 0;
    // Before the last block, decoding stops while fewer than four bytes remain, so no character is
    // decoded from a cut-off tail.
    while (p < length && (last || length - p >= kLongest)) {
      char32_t c;
      p += decode_char(encoding, buffer + p, length - p, &c);
      if (c != U' ' && c != U'\t' && c != U'\u3000' && c != U'\r' && c != U'\n' && c != 0xFEFF)
        return true;
    }
    kept = length - p;
    std::copy(buffer + p, buffer + length, buffer);
    at += p;
  }
  return false;
}
