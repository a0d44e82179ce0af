// The one rule of UTF-8 sequences (strict: no overlong forms, no surrogates, nothing above
// U+10FFFF), for every scan that must know where a UTF-8 character begins and ends.
#pragma once

#include <cstddef>

struct Utf8Lead {
  std::size_t length;  // bytes of the whole sequence: 1 for ASCII, 0 for a byte that starts none
  // The range the byte after the lead must fall in; the bytes after that are 0x80 to 0xBF.
  unsigned second_low;
  unsigned second_high;
  char32_t bits;  // the lead's share of the code point
};

constexpr Utf8Lead utf8_lead(unsigned char c) {
  if (c < 0x80) return {1, 0, 0, c};
  if (c >= 0xC2 && c <= 0xDF) return {2, 0x80u, 0xBFu, char32_t{c} & 0x1F};
  if (c >= 0xE0 && c <= 0xEF) {
    // E0: overlong below U+0800; ED: surrogates.
    return {3, c == 0xE0 ? 0xA0u : 0x80u, c == 0xED ? 0x9Fu : 0xBFu, char32_t{c} & 0x0F};
  }
  if (c >= 0xF0 && c <= 0xF4) {
    // F0: overlong below U+10000; F4: above U+10FFFF.
    return {4, c == 0xF0 ? 0x90u : 0x80u, c == 0xF4 ? 0x8Fu : 0xBFu, char32_t{c} & 0x07};
  }
  return {0, 0, 0, 0};
}

// Whether `byte` may stand at place `k` (1, 2 or 3) of the sequence `lead` begins.
constexpr bool utf8_fits(const Utf8Lead& lead, std::size_t k, unsigned char byte) {
  return k == 1 ? byte >= lead.second_low && byte <= lead.second_high : (byte & 0xC0) == 0x80;
}
