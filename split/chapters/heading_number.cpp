#include "split/chapters/heading_number.h"

namespace {

constexpr std::size_t kMaxArabicDigits = 9;
constexpr std::size_t kMaxChineseNumerals = 12;
constexpr int64_t kMaxChineseValue = 1'000'000'000'000;  // keeps 万万万… from overflowing

int arabic_digit(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'０' && c <= U'９') return static_cast<int>(c - U'０');
  return -1;
}

// A digit's value 0-9, or -1.
int chinese_digit(char32_t c) {
  switch (c) {
    case U'〇':
    case U'零':
      return 0;
    case U'一':
    case U'壹':
      return 1;
    case U'二':
    case U'两':
    case U'兩':
    case U'贰':
    case U'貳':
      return 2;
    case U'三':
    case U'叁':
    case U'參':
      return 3;
    case U'四':
    case U'肆':
      return 4;
    case U'五':
    case U'伍':
      return 5;
    case U'六':
    case U'陆':
    case U'陸':
      return 6;
    case U'七':
    case U'柒':
      return 7;
    case U'八':
    case U'捌':
      return 8;
    case U'九':
    case U'玖':
      return 9;
    default:
      return -1;
  }
}

// The value of a multiplier (十 百 千 万), or 0.
int64_t chinese_multiplier(char32_t c) {
  switch (c) {
    case U'十':
    case U'拾':
      return 10;
    case U'百':
    case U'佰':
      return 100;
    case U'千':
    case U'仟':
      return 1000;
    case U'万':
    case U'萬':
      return 10000;
    default:
      return 0;
  }
}

}  // namespace

HeadingNumber read_arabic_number(std::u32string_view text) {
  HeadingNumber number;
  int64_t value = 0;
  std::size_t n = 0;
  while (n < text.size() && arabic_digit(text[n]) >= 0) {
    if (n == kMaxArabicDigits) return number;  // too long for a heading's number
    value = value * 10 + arabic_digit(text[n]);
    ++n;
  }
  if (n > 0) number = {value, n};
  return number;
}

HeadingNumber read_chinese_number(std::u32string_view text) {
  HeadingNumber number;
  std::size_t n = 0;
  bool has_multiplier = false;
  while (n < text.size() && (chinese_digit(text[n]) >= 0 || chinese_multiplier(text[n]) > 0)) {
    if (n == kMaxChineseNumerals) return number;
    has_multiplier = has_multiplier || chinese_multiplier(text[n]) > 0;
    ++n;
  }
  if (n == 0) return number;
  int64_t value = 0;
  if (!has_multiplier) {
    for (std::size_t i = 0; i < n; ++i) value = value * 10 + chinese_digit(text[i]);
    return {value, n};
  }
  // 一百零三: digits scale by the multiplier after them; 十 alone stands for 一十; 万
  // scales all before it.
  int64_t section = 0;  // below 万
  int64_t digit = -1;   // the digit waiting for its multiplier
  for (std::size_t i = 0; i < n; ++i) {
    const int64_t multiplier = chinese_multiplier(text[i]);
    if (multiplier == 0) {
      digit = chinese_digit(text[i]);
    } else if (multiplier < 10000) {
      section += (digit < 0 ? 1 : digit) * multiplier;
      digit = -1;
    } else {
      const int64_t below = section + (digit < 0 ? 0 : digit);
      value = (value + (below == 0 ? 1 : below)) * multiplier;
      if (value > kMaxChineseValue) return number;
      section = 0;
      digit = -1;
    }
  }
  return {value + section + (digit < 0 ? 0 : digit), n};
}

HeadingNumber read_heading_number(std::u32string_view text) {
  const HeadingNumber arabic = read_arabic_number(text);
  return arabic.length > 0 ? arabic : read_chinese_number(text);
}
