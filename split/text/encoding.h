// The encodings a source's text can be in, and how a source's encoding is decided.
#pragma once

#include <cstddef>
#include <cstdint>

#include "split/text/utf8.h"

enum class Encoding {
  gbk,  // the double-byte code page (936): GBK, with GB18030's four-byte forms
  utf8,
  utf16le,
  utf16be,
};

// Bytes enough for the guess: a source's first 64 KiB.
inline constexpr std::size_t kEncodingSampleBytes = 64 * 1024;

// Decides a source's encoding from its first bytes, fed in order in blocks of any size: a
// byte-order mark decides; otherwise text that holds a byte of 0x80 or above and is strict
// UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) is UTF-8; anything else is
// the double-byte code page.
class EncodingGuess {
 public:
  void feed(const char* bytes, std::size_t length);
  // `is_whole_source` when the bytes fed are all of it; otherwise a sequence cut off by the
  // end of what was fed is allowed.
  Encoding result(bool is_whole_source) const;

 private:
  unsigned char first_[3] = {};  // where a byte-order mark would be
  std::size_t fed_ = 0;          // bytes of first_ filled
  bool any_high_ = false;
  bool invalid_ = false;
  int continuations_ = 0;         // continuation bytes the current sequence still needs
  Utf8Lead lead_ = utf8_lead(0);  // the current sequence's lead
};

// Length of the byte-order mark for `encoding` at the start of `bytes`, or 0.
std::size_t byte_order_mark_length(Encoding encoding, const char* bytes, std::size_t length);
