// The double-byte code pages (936, and Big5's 950) as the fuzz targets see them: texts made
// valid, and the double-byte walks written from their rules, apart from the code under test.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/text_check.h"

// Turns any bytes into valid double-byte text of about the same shape: bytes below 0x80 stay,
// a high byte becomes a lead byte and takes the next byte, made a trail byte by `as_trail`,
// after it.
template <typename AsTrail>
std::string as_valid_double_byte(const std::string& bytes, AsTrail as_trail) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = byte_at(bytes, i);
    if (b < 0x80) {
      text.push_back(static_cast<char>(b));
      continue;
    }
    const unsigned char next = i + 1 < bytes.size() ? byte_at(bytes, ++i) : 0xA1;
    text.push_back(static_cast<char>(0x81 + b % 0x7E));
    text.push_back(static_cast<char>(as_trail(next)));
  }
  return text;
}

inline std::string as_valid_cp936(const std::string& bytes) {
  return as_valid_double_byte(
      bytes, [](unsigned char next) { return is_trail(next) ? next : 0x80 + next % 0x7F; });
}

inline std::string as_valid_big5(const std::string& bytes) {
  return as_valid_double_byte(bytes, [](unsigned char next) {
    return is_big5_trail_byte(next) ? next : 0xA1 + next % 0x5E;
  });
}

// The length of the character at `i` in the double-byte walk: 0x80 and 0xFF stand alone,
// lead, digit, lead, digit is one character, and any other lead byte takes the byte after it.
inline std::size_t walk_length(const std::string& text, std::size_t i) {
  const unsigned char b = byte_at(text, i);
  if (!is_lead(b)) return 1;
  if (i + 3 < text.size() && is_digit(byte_at(text, i + 1)) && is_lead(byte_at(text, i + 2)) &&
      is_digit(byte_at(text, i + 3))) {
    return 4;
  }
  return 2;
}

// The same in Big5: a lead byte and a trail byte after it are one character; any other byte,
// a lead byte without a trail after it too, stands alone.
inline std::size_t big5_walk_length(const std::string& text, std::size_t i) {
  return is_lead(byte_at(text, i)) && i + 1 < text.size() &&
                 is_big5_trail_byte(byte_at(text, i + 1))
             ? 2
             : 1;
}

// True when `offset` starts a character of the double-byte walk (code page 936, or Big5) over
// `text` from `from`.
inline bool walk_boundary(const std::string& text, std::size_t from, std::size_t offset,
                          bool big5 = false) {
  std::size_t i = from;
  while (i < offset) i += big5 ? big5_walk_length(text, i) : walk_length(text, i);
  return i == offset;
}
