/*
 * Decides a source's encoding from a sample fed in any number of calls. feed keeps the first bytes
 * for a byte-order-mark check and runs a UTF-8 validator whose state carries over between calls,
 * so a sequence split across two calls is still checked; result then reads that state.
 */
#include "split/encoding.h"

#include <cstring>
#include <initializer_list>

namespace {

bool starts_with(const char* bytes, std::size_t length, const char* mark) {
  const std::size_t mark_length = std::strlen(mark);
  return length >= mark_length && std::memcmp(bytes, mark, mark_length) == 0;
}

}  // namespace

std::size_t byte_order_mark_length(Encoding encoding, const char* bytes, std::size_t length) {
  switch (encoding) {
    case Encoding::utf8:
      return starts_with(bytes, length, "\xEF\xBB\xBF") ? 3 : 0;
    case Encoding::utf16le:
      return starts_with(bytes, length, "\xFF\xFE") ? 2 : 0;
    case Encoding::utf16be:
      return starts_with(bytes, length, "\xFE\xFF") ? 2 : 0;
    case Encoding::gbk:
      break;
  }
  return 0;
}

void EncodingGuess::feed(const char* bytes, std::size_t length) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  // Only the first bytes are kept, however many calls feed them; the mark check in result sees no
  // more than these.
  for (std::size_t i = 0; i < length && fed_ < sizeof first_; ++i) first_[fed_++] = b[i];
  for (std::size_t i = 0; i < length && !invalid_; ++i) {
    const unsigned char c = b[i];
    if (continuations_ > 0) {
      if (c < next_low_ || c > next_high_) {
        invalid_ = true;
        break;
      }
      --continuations_;
      // The narrower bound set after E0, ED, F0 or F4 holds only for the byte right after the
      // lead; every later continuation byte must be 0x80 to 0xBF.
      next_low_ = 0x80;
      next_high_ = 0xBF;
      continue;
    }
    if (c < 0x80) continue;
    any_high_ = true;
    if (c >= 0xC2 && c <= 0xDF) {
      continuations_ = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      continuations_ = 2;
      if (c == 0xE0) next_low_ = 0xA0;   // overlong below U+0800
      if (c == 0xED) next_high_ = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      continuations_ = 3;
      if (c == 0xF0) next_low_ = 0x90;   // overlong below U+10000
      if (c == 0xF4) next_high_ = 0x8F;  // above U+10FFFF
    } else {
      invalid_ = true;
    }
  }
}

Encoding EncodingGuess::result(bool is_whole_source) const {
  const char* first = reinterpret_cast<const char*>(first_);
  const std::size_t known = fed_;
  for (Encoding marked : {Encoding::utf8, Encoding::utf16le, Encoding::utf16be}) {
    if (byte_order_mark_length(marked, first, known) > 0) return marked;
  }
  // A sequence still open at the end counts only in a partial sample: E4 B8 at the end gives UTF-8
  // when is_whole_source is false, the code page when true.
  const bool cut_off = continuations_ > 0;
  return any_high_ && !invalid_ && (!cut_off || !is_whole_source) ? Encoding::utf8 : Encoding::gbk;
}
