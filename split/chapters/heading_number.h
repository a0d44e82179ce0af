// The numbers of chapter headings: Arabic digits, Chinese numerals, and in English headings
// Roman numerals and number words.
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

// Roman numerals in their usual form, all capitals or all small letters (IV, XII, xiv), up to
// 3999; nothing when letters follow them (Mix, Dim, Ivy).
HeadingNumber read_roman_number(std::u32string_view text);

// English number words in any letter case, up to 999: One, twelve, Twenty-One, forty two,
// One Hundred and Five; nothing when letters follow them (Tenth, Oneself).
HeadingNumber read_english_number(std::u32string_view text);

// Whether `c` is one of the Chinese numerals read_chinese_number takes.
bool is_chinese_numeral(char32_t c);

// ASCII or full-width.
inline bool is_arabic_digit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'\uFF10' && c <= U'\uFF19');
}
