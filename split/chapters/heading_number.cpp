/*
 * Reads the number that opens a heading's text in one of four notations: Arabic digits of either
 * width, Chinese numerals in their everyday, financial and traditional forms, Roman numerals, and
 * English words up to 999. Each reader returns the value and the code points it took, or a default
 * HeadingNumber when the text does not open with a well-formed number of its kind. Over-long runs
 * are refused outright rather than read in part.
 */
#include "split/chapters/heading_number.h"

#include <iterator>

namespace {

// A run of ten or more digits reads as no number, not as its first nine.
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
  // 亿 is not a multiplier here, so a Chinese number stops before it.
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

bool is_ascii_letter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

char32_t ascii_lower(char32_t c) {
  return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

int roman_value(char32_t c) {
  switch (ascii_lower(c)) {
    case U'i':
      return 1;
    case U'v':
      return 5;
    case U'x':
      return 10;
    case U'l':
      return 50;
    case U'c':
      return 100;
    case U'd':
      return 500;
    case U'm':
      return 1000;
    default:
      return 0;
  }
}

// The usual Roman form of 1 to 3999, in capitals.
std::u32string roman_form(int64_t value) {
  // Greedy over the steps, subtractive pairs included: 1994 takes M, CM, XC and IV to give
  // MCMXCIV. read_roman_number refuses values above 3999 before calling this.
  static const struct {
    int value;
    const char32_t* letters;
  } kSteps[] = {{1000, U"M"}, {900, U"CM"}, {500, U"D"}, {400, U"CD"}, {100, U"C"},
                {90, U"XC"},  {50, U"L"},   {40, U"XL"}, {10, U"X"},   {9, U"IX"},
                {5, U"V"},    {4, U"IV"},   {1, U"I"}};
  std::u32string form;
  for (const auto& step : kSteps) {
    for (; value >= step.value; value -= step.value) form += step.letters;
  }
  return form;
}

// Indexed by value; the empty entry at 0 keeps 0 free for word_index's "not found".
constexpr std::u32string_view kEnglishSmall[] = {
    U"",         U"one",     U"two",     U"three",     U"four",     U"five",    U"six",
    U"seven",    U"eight",   U"nine",    U"ten",       U"eleven",   U"twelve",  U"thirteen",
    U"fourteen", U"fifteen", U"sixteen", U"seventeen", U"eighteen", U"nineteen"};
constexpr std::u32string_view kEnglishTens[] = {
    U"", U"", U"twenty", U"thirty", U"forty", U"fifty", U"sixty", U"seventy", U"eighty", U"ninety"};

// The ASCII letters of `text` from `at` on.
std::size_t letters_at(std::u32string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && is_ascii_letter(text[end])) ++end;
  return end - at;
}

// The place of the word text[at, at + length) in `words` (compared in small letters), or 0.
template <std::size_t N>
int word_index(const std::u32string_view (&words)[N], std::u32string_view text, std::size_t at,
               std::size_t length) {
  for (std::size_t i = 1; i < N; ++i) {
    if (words[i].empty() || words[i].size() != length) continue;
    std::size_t k = 0;
    while (k < length && ascii_lower(text[at + k]) == words[i][k]) ++k;
    if (k == length) return static_cast<int>(i);
  }
  return 0;
}

bool word_is(std::u32string_view text, std::size_t at, std::u32string_view lower_word) {
  if (letters_at(text, at) != lower_word.size()) return false;
  for (std::size_t k = 0; k < lower_word.size(); ++k) {
    if (ascii_lower(text[at + k]) != lower_word[k]) return false;
  }
  return true;
}

// 1 to 99 in words at `at` (Twenty-One, forty two, twelve): the value and where it ends, or 0.
int english_below_hundred(std::u32string_view text, std::size_t at, std::size_t* end) {
  const std::size_t length = letters_at(text, at);
  if (const int tens = word_index(kEnglishTens, text, at, length)) {
    *end = at + length;
    const std::size_t next = *end + 1;
    // Twenty-One: twenty ends at 6, a hyphen follows and One gives 1, so 21 ending at 10. A tens
    // word with no unit from one to nine after it, as in "twenty twelve", stays 20.
    if (*end < text.size() && (text[*end] == U'-' || text[*end] == U' ')) {
      const std::size_t unit_length = letters_at(text, next);
      const int unit = word_index(kEnglishSmall, text, next, unit_length);
      if (unit > 0 && unit < 10) {
        *end = next + unit_length;
        return tens * 10 + unit;
      }
    }
    return tens * 10;
  }
  const int small = word_index(kEnglishSmall, text, at, length);
  if (small > 0) *end = at + length;
  return small;
}

}  // namespace

bool is_chinese_numeral(char32_t c) {
  return chinese_digit(c) >= 0 || chinese_multiplier(c) > 0;
}

HeadingNumber read_roman_number(std::u32string_view text) {
  constexpr std::size_t kMaxRomanLetters = 15;  // MMMDCCCLXXXVIII
  std::size_t n = 0;
  // All letters must share the first one's case: "Iv" stops after I, and since the next character
  // is a letter it reads as none.
  const bool capitals = !text.empty() && text[0] >= U'A' && text[0] <= U'Z';
  while (n < text.size() && n <= kMaxRomanLetters && roman_value(text[n]) > 0 &&
         (text[n] >= U'A' && text[n] <= U'Z') == capitals)
    ++n;
  if (n == 0 || n > kMaxRomanLetters || (n < text.size() && is_ascii_letter(text[n]))) return {};
  int64_t value = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int v = roman_value(text[i]);
    // A letter followed by a larger one is subtracted: XIV is 10 - 1 + 5 = 14.
    value += i + 1 < n && roman_value(text[i + 1]) > v ? -v : v;
  }
  if (value <= 0 || value > 3999) return {};
  // Only the usual form is accepted: IIII sums to 4 but its form is IV, and IC sums to 99 but its
  // form is XCIX, so both read as none.
  const std::u32string form = roman_form(value);
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= form.size() || ascii_lower(text[i]) != ascii_lower(form[i])) return {};
  }
  if (form.size() != n) return {};
  return {value, n};
}

HeadingNumber read_english_number(std::u32string_view text) {
  std::size_t end = 0;
  int64_t value = english_below_hundred(text, 0, &end);
  if (value == 0) return {};
  // Only one to nine take a hundred: "three hundred and five" gives 300, skips " and ", then adds
  // five for 305 ending at 22. "Twelve hundred" stays 12.
  if (value < 10 && end + 1 < text.size() && text[end] == U' ' &&
      word_is(text, end + 1, U"hundred")) {
    value *= 100;
    end += 1 + 7;
    std::size_t at = end + 1;
    if (end < text.size() && text[end] == U' ' && word_is(text, at, U"and")) at += 3 + 1;
    std::size_t rest_end = 0;
    const int rest = at <= text.size() && at > end && text[at - 1] == U' '
                         ? english_below_hundred(text, at, &rest_end)
                         : 0;
    // With no number after it the hundred stands alone, and a trailing " and" is left unread.
    if (rest > 0) {
      value += rest;
      end = rest_end;
    }
  }
  if (end < text.size() && is_ascii_letter(text[end])) return {};
  return {value, end};
}

HeadingNumber read_arabic_number(std::u32string_view text) {
  HeadingNumber number;
  int64_t value = 0;
  std::size_t n = 0;
  // Digits of both widths may mix, and leading zeros count in the length: 003 gives 3 with length
  // 3.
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
  // Without multipliers the numerals are read digit by digit: 二〇二三 is 2023.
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
      // A later digit replaces a waiting one, so in 一百零三 the 零 is dropped when 三 arrives: 100 + 3
      // = 103.
      digit = chinese_digit(text[i]);
    } else if (multiplier < 10000) {
      section += (digit < 0 ? 1 : digit) * multiplier;
      digit = -1;
    } else {
      // 三万五千: 万 turns 3 into 30000, then 五千 adds 5000 for 35000; 万 with nothing before it counts
      // as 一万.
      const int64_t below = section + (digit < 0 ? 0 : digit);
      value = (value + (below == 0 ? 1 : below)) * multiplier;
      // 万万万 reaches 10^8 + 10^4 at its second 万 and passes 10^12 at its third, so it reads as
      // none.
      if (value > kMaxChineseValue) return number;
      section = 0;
      digit = -1;
    }
  }
  return {value + section + (digit < 0 ? 0 : digit), n};
}

HeadingNumber read_heading_number(std::u32string_view text) {
  // Arabic digits win; Chinese numerals are tried only when the text does not open with a digit.
  // Roman and English numbers are left to their own readers.
  const HeadingNumber arabic = read_arabic_number(text);
  return arabic.length > 0 ? arabic : read_chinese_number(text);
}
