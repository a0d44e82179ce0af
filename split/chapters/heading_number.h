// The numbers of chapter headings: Arabic digits and Chinese numerals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A number read at the start of a text: its value and its length in code points.
struct HeadingNumber {
  int64_t value = -1;
  std::size_t length = 0;  // 0: there is no number
};

// ASCII or full-width digits, zero-padded or not: at most 9 of them.
HeadingNumber read_arabic_number(std::u32string_view text);

// Chinese numerals, simplified, financial or traditional (一百零三, 十一, 两百, 贰拾, 二〇一):
// at most 12 of them. Without 十 百 千 万 the digits are read one by one (一二三 is 123).
HeadingNumber read_chinese_number(std::u32string_view text);

// Either kind: Arabic digits first.
HeadingNumber read_heading_number(std::u32string_view text);

// ASCII or full-width.
inline bool is_arabic_digit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'\uFF10' && c <= U'\uFF19');
}
