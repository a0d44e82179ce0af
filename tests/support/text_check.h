// Which texts are valid in each encoding, and where their characters start: written from the
// encodings' rules, apart from the code under test, for the tests to check pieces with.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "split/text/encoding.h"

inline bool is_lead(unsigned char b) {
  return b >= 0x81 && b <= 0xFE;
}
inline bool is_trail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}
inline bool is_big5_trail_byte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}
inline bool is_digit(unsigned char b) {
  return b >= 0x30 && b <= 0x39;
}

inline unsigned char byte_at(const std::string& text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// Length of the valid character at `i`, or 0 when none starts there.
inline std::size_t valid_length(const std::string& t, std::size_t i, Encoding encoding) {
  const std::size_t rest = t.size() - i;
  const unsigned char b = byte_at(t, i);
  switch (encoding) {
    case Encoding::gbk:
      if (b < 0x80 || b == 0x80) return 1;
      if (!is_lead(b) || rest < 2) return 0;
      if (is_digit(byte_at(t, i + 1))) {
        return rest >= 4 && is_lead(byte_at(t, i + 2)) && is_digit(byte_at(t, i + 3)) ? 4 : 0;
      }
      return is_trail(byte_at(t, i + 1)) ? 2 : 0;
    case Encoding::big5:
      if (b < 0x80) return 1;
      return is_lead(b) && rest >= 2 && is_big5_trail_byte(byte_at(t, i + 1)) ? 2 : 0;
    case Encoding::utf8: {
      if (b < 0x80) return 1;
      std::size_t need = 0;
      unsigned char low = 0x80, high = 0xBF;
      if (b >= 0xC2 && b <= 0xDF) need = 2;
      if (b >= 0xE0 && b <= 0xEF) need = 3;
      if (b >= 0xF0 && b <= 0xF4) need = 4;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
      if (need == 0 || rest < need) return 0;
      for (std::size_t k = 1; k < need; ++k) {
        const unsigned char c = byte_at(t, i + k);
        if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return 0;
      }
      return need;
    }
    case Encoding::utf16le:
    case Encoding::utf16be: {
      if (rest < 2) return 0;
      const bool le = encoding == Encoding::utf16le;
      const auto unit = [&](std::size_t at) {
        return le ? byte_at(t, at) | byte_at(t, at + 1) << 8
                  : byte_at(t, at) << 8 | byte_at(t, at + 1);
      };
      const unsigned u = static_cast<unsigned>(unit(i));
      if (u >= 0xDC00 && u <= 0xDFFF) return 0;
      if (u < 0xD800 || u > 0xDBFF) return 2;
      if (rest < 4) return 0;
      const unsigned low = static_cast<unsigned>(unit(i + 2));
      return low >= 0xDC00 && low <= 0xDFFF ? 4 : 0;
    }
  }
  return 0;
}

// True when `text` is valid in `encoding`. Fills `starts` with a flag per offset (and one for
// the end): a character starts there.
inline bool is_valid_text(const std::string& text, Encoding encoding,
                          std::vector<bool>* starts = nullptr) {
  if (starts) starts->assign(text.size() + 1, false);
  for (std::size_t i = 0; i < text.size();) {
    if (starts) (*starts)[i] = true;
    const std::size_t length = valid_length(text, i, encoding);
    if (length == 0) return false;
    i += length;
  }
  if (starts) starts->back() = true;
  return true;
}
