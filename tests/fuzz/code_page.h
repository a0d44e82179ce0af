// Code page 936 as the fuzz targets see it: texts made valid, and the double-byte walk written
// from its rules, apart from the code under test.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/text_check.h"

// Turns any bytes into valid code page 936 text of about the same shape: single bytes stay,
// a high byte becomes a lead byte and takes the next byte as its trail.
inline std::string as_valid_cp936(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = byte_at(bytes, i);
    if (b < 0x80) {
      text.push_back(static_cast<char>(b));
      continue;
    }
    const unsigned char next = i + 1 < bytes.size() ? byte_at(bytes, ++i) : 0xA1;
    text.push_back(static_cast<char>(0x81 + b % 0x7E));
    text.push_back(static_cast<char>(is_trail(next) ? next : 0x80 + next % 0x7F));
  }
  return text;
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

// True when `offset` starts a character of the double-byte walk over `text` from `from`.
inline bool walk_boundary(const std::string& text, std::size_t from, std::size_t offset) {
  std::size_t i = from;
  while (i < offset) i += walk_length(text, i);
  return i == offset;
}
