// The heading pattern's syntax: a pattern text read into a tree, or the reason it is refused.
//
// The syntax is the part of ECMAScript's regular expressions that can be matched without
// backtracking, over Unicode code points:
//   literal characters (any, Chinese included), .  (any character)
//   [...] [^...] with ranges (a-z, 一-龥) and escapes; [^] is any character
//   \d  0-9 and the full-width ０-９
//   \s  ASCII blanks (tab, LF, VT, FF, CR, space), U+00A0, U+1680, U+2000-U+200A, U+2028,
//       U+2029, U+202F, U+205F, U+3000 (the full-width space), U+FEFF
//   \w  ASCII letters, digits and _, their full-width forms, 〇 and the CJK ideographs
//   \D \S \W  any character but those
//   \b \B  a place between a \w and a non-\w character (or the line's ends), and any other
//   \t \n \v \f \r \0 \cX \xHH \uXXXX \u{X...} (a surrogate pair as one character)
//   \ before any character that is not an ASCII letter or digit: that character
//   ^ $  the line's start and end
//   ( )  (?: )  (?<name> ) groups, | alternation
//   * + ? {m} {m,} {m,n} and their lazy forms (*? …), which answer the same here
// `{` always begins a count (\{ is the brace itself); a lone `]` or `}` is itself. Back
// references and lookaround are refused: no matcher without backtracking can answer them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The largest count a {m,n} may give.
inline constexpr uint32_t kMaxRepeatCount = 1000;
// The deepest nesting of groups.
inline constexpr std::size_t kMaxPatternNesting = 100;
// The longest pattern, in code points.
inline constexpr std::size_t kMaxPatternLength = 10000;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

enum class PatternFault {
  none,
  empty,                 // nothing at all
  nothing_to_repeat,     // a quantifier at the start, after ( or |
  repeat_of_anchor,      // a quantifier after ^ $ \b \B
  repeat_after_repeat,   // a** a{2}+
  bad_brace,             // a { that begins no count
  repeat_reversed,       // {5,2}
  repeat_too_large,      // a count above kMaxRepeatCount
  unclosed_group,        // a ( without its )
  stray_close,           // a ) without its (
  unclosed_class,        // a [ without its ]
  empty_class,           // []
  range_reversed,        // [z-a]
  range_of_class,        // [\d-z]
  unknown_escape,        // \q
  trailing_backslash,    // a \ at the end
  bad_hex_escape,        // \x or \u without their hex digits
  code_point_too_large,  // \u{110000}
  property_escape,       // \p{…} \P{…}
  backreference,         // \1 \k<name>
  lookaround,            // (?= (?! (?<= (?<!
  unknown_group,         // (? followed by anything else
  too_deep,              // groups nested deeper than kMaxPatternNesting
  too_long,              // more than kMaxPatternLength code points
  too_large,             // its program would be larger than the matcher takes
};

struct PatternError {
  PatternFault fault = PatternFault::none;
  std::size_t at = 0;      // the code point of the pattern where the fault lies, from 0
  std::u32string excerpt;  // the part of the pattern the reason quotes
};

// An inclusive range of code points.
struct CodeRange {
  char32_t first;
  char32_t last;
};
// Sorted, disjoint and not touching.
using CodeSet = std::vector<CodeRange>;

struct PatternNode {
  enum Kind : uint8_t {
    empty,              // matches the empty text
    set,                // one character of `ranges`
    line_start,         // ^
    line_end,           // $
    word_boundary,      // \b
    not_word_boundary,  // \B
    sequence,           // `children` one after another
    choice,             // one of `children`
    repeat,             // children[0] from `min` to `max` times
  };
  Kind kind = empty;
  CodeSet ranges;
  std::vector<PatternNode> children;
  uint32_t min = 0;
  uint32_t max = 0;  // kUnbounded for * + {m,}
  static constexpr uint32_t kUnbounded = UINT32_MAX;
};

// The pattern as a tree, or nothing and `*error` says why. Groups leave no node of their
// own: nothing is captured.
std::optional<PatternNode> parse_pattern(std::u32string_view pattern, PatternError* error);

// What \w stands for; \b and \B look at it on either side.
CodeSet word_characters();
bool is_word_character(char32_t c);
// Whether `c` lies in `set`.
bool set_contains(const CodeSet& set, char32_t c);
