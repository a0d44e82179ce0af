#include "split/encoding.h"

#include <initializer_list>

namespace {

bool starts_with(const unsigned char* bytes, std::size_t length, const char* mark,
                 std::size_t mark_length) {
  if (length < mark_length) return false;
  for (std::size_t i = 0; i < mark_length; ++i) {
    if (bytes[i] != static_cast<unsigned char>(mark[i])) return false;
  }
  return true;
}

// Whether the bytes are strict UTF-8 with at least one byte of 0x80 or above: no overlong
// forms, no surrogates, nothing above U+10FFFF. A sequence cut off by the end passes when
// `may_be_cut` is set.
bool is_utf8_text(const unsigned char* b, std::size_t length, bool may_be_cut) {
  bool any_high = false;
  for (std::size_t i = 0; i < length;) {
    const unsigned char c = b[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    any_high = true;
    std::size_t need;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) low = 0xA0;   // overlong below U+0800
      if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) low = 0x90;   // overlong below U+10000
      if (c == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= need; ++k) {
      if (i + k >= length) return may_be_cut;
      const unsigned char t = b[i + k];
      if (k == 1 ? (t < low || t > high) : (t < 0x80 || t > 0xBF)) return false;
    }
    i += need + 1;
  }
  return any_high;
}

}  // namespace

std::size_t byte_order_mark_length(Encoding encoding, const char* bytes, std::size_t length) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  switch (encoding) {
    case Encoding::utf8:
      return starts_with(b, length, "\xEF\xBB\xBF", 3) ? 3 : 0;
    case Encoding::utf16le:
      return starts_with(b, length, "\xFF\xFE", 2) ? 2 : 0;
    case Encoding::utf16be:
      return starts_with(b, length, "\xFE\xFF", 2) ? 2 : 0;
    case Encoding::gbk:
      break;
  }
  return 0;
}

Encoding detect_encoding(const char* bytes, std::size_t length, bool is_whole_source) {
  for (Encoding marked : {Encoding::utf8, Encoding::utf16le, Encoding::utf16be}) {
    if (byte_order_mark_length(marked, bytes, length) > 0) return marked;
  }
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return is_utf8_text(b, length, !is_whole_source) ? Encoding::utf8 : Encoding::gbk;
}
