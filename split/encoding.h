// The encodings a source's text can be in, and how a source's encoding is decided.
#pragma once

#include <cstddef>

enum class Encoding {
  gbk,      // the double-byte code page (936): GBK, with GB18030's four-byte forms
  utf8,
  utf16le,
  utf16be,
};

// Bytes enough for the guess: a source's first 64 KiB.
inline constexpr std::size_t kEncodingSampleBytes = 64 * 1024;

// The encoding of a source from its first bytes (`is_whole_source` when they are all of
// it): a byte-order mark decides; otherwise text that holds a byte of 0x80 or above and is
// valid UTF-8 is UTF-8 (a sequence cut off by the end of a partial sample is allowed);
// anything else is the double-byte code page.
Encoding detect_encoding(const char* bytes, std::size_t length, bool is_whole_source);

// Length of the byte-order mark for `encoding` at the start of `bytes`, or 0.
std::size_t byte_order_mark_length(Encoding encoding, const char* bytes, std::size_t length);
