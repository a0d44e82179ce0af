// Whether one decoded line looks like a chapter heading, and of which kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The kinds of heading lines, most specific first.
enum class HeadingFamily : uint8_t {
  none,
  numbered,       // 第 + number + unit: 第三章 风起, 第003章, 【第一卷】
  western,        // Chapter 12, CHAPTER IV., Chapter Twenty-One, PART II, Vol. 3, Episode 4
  bare_numbered,  // number + unit without 第: 三十章 标题, 12章 归来; only in sequence
  named,          // 楔子, 序章, 番外 一, 后记：… : beside the chosen family
  titled_number,  // fallback: 鼠疫1, 自传(2)
  numbered_line,  // fallback: 1、标题, 001 标题
};

// The fallbacks compete only when no other family has 3 headings, and only in sequence.
inline bool is_fallback(HeadingFamily family) {
  return family == HeadingFamily::titled_number || family == HeadingFamily::numbered_line;
}

// Families whose headings are unmistakable: they count without running in sequence.
inline bool is_strong(HeadingFamily family) {
  return family == HeadingFamily::numbered || family == HeadingFamily::western;
}

enum class HeadingKind : uint8_t {
  chapter,
  volume,   // 卷, 部, Part, Vol.: joins the chapter after it
  section,  // a named section
};

// Indentation allowed before a heading: ASCII blanks, tabs, U+3000.
inline constexpr std::size_t kMaxHeadingIndent = 8;
// Code points a heading line may hold after its indentation (trailing blanks aside).
inline constexpr std::size_t kMaxHeadingLength = 40;
// Code points of a line that settle every question the matcher asks.
inline constexpr std::size_t kHeadingLookahead = 128;
// A site's or a book's mark before a heading (【某书网】, [书名], 《书名》, 正文卷 + a blank)
// holds at most this many code points: an opening bracket to its closing one, or anything up
// to a blank.
inline constexpr std::size_t kMaxPrefixLength = 12;

struct Heading {
  HeadingFamily family = HeadingFamily::none;
  HeadingKind kind = HeadingKind::chapter;
  int64_t number = -1;  // -1 when the heading has no number
  // Headings whose numbers count up together share it: the unit (章, 卷, Chapter …), or for
  // a title followed by a number, a hash of the title. Named sections: which name.
  uint32_t stream = 0;
  // Body text follows the heading on its line: a numbered heading of more than 40 code
  // points, or a shorter one whose title, glued to its unit, holds a sentence mark.
  bool glued = false;
  // It counts only where its number runs in sequence: it is glued, or the word after its
  // unit is one that sentences use (第三章了, 第3章地狱之门, 第一回合).
  bool doubtful = false;
  // A hash of the mark before the heading proper (【某书网】), 0 for none.
  uint32_t prefix = 0;
  // The title within the line: after the indentation, a mark and a "正文" prefix, without
  // trailing blanks; for a glued heading, up to its first sentence mark or 40 code points.
  std::size_t title_begin = 0;
  std::size_t title_end = 0;
};

// ASCII blank, tab, U+3000.
inline bool is_heading_blank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\u3000';
}

// The characters but the digits (ASCII and full-width) that may begin a heading of any
// family but the titled-number fallback (which needs the whole of a short line), when no
// mark comes first: 第, 正文, the named sections', Chapter and the like, Chinese numerals,
// opening brackets.
std::u32string_view heading_start_characters();

// The characters that may open a mark: brackets that dialogue does not use (not 「 『).
std::u32string_view mark_opening_characters();

// Whether a line whose first character after its indentation is `c` may be a heading
// without a mark: a digit or one of heading_start_characters().
bool may_start_heading(char32_t c);

// Whether a line whose first character after its indentation is `c` may open a mark: one of
// mark_opening_characters(). A mark that ends in a blank may begin with any character; a
// line with one has a blank within its first kMaxPrefixLength + 1 code points.
bool may_open_mark(char32_t c);

// Code points after the indentation that settle may_begin_heading for nearly every line.
inline constexpr std::size_t kHeadingStartLength = 6;
// The same for may_begin_marked_heading.
inline constexpr std::size_t kMarkedStartLength = kMaxPrefixLength + 8;

// Whether a line whose text after its indentation begins with `start` (a few of its first
// code points, or all of them) may be a heading without a mark, of any family but the
// titled-number fallback: false only where match_heading would find none, whatever follows
// `start`.
bool may_begin_heading(std::u32string_view start);

// The same for a heading after a mark; `whole` when `start` is all of the line.
bool may_begin_marked_heading(std::u32string_view start, bool whole);

// Reads `line` (a line's text without its line break), or the line's first code points when
// `whole` is false (the line goes on: it is longer than any heading but a glued one).
Heading match_heading(std::u32string_view line, bool whole);

// How a reader would name a form of heading: 第N章, 第N回, Chapter N, N章, N、标题, …
std::u32string heading_form_name(HeadingFamily family, uint32_t stream);
