/*
 * Reads a heading pattern into a PatternNode tree by recursive descent over code points, or fills
 * the caller's PatternError and gives nothing. One cursor, at_, moves through alternation,
 * sequence, atom and quantifier. group recurses into alternation a level deeper, and char_class
 * and read_escape build code-point sets. The first failure records fault, place and excerpt, and
 * each caller then returns false up the chain. Sets stay sorted and disjoint for complement and
 * set_contains.
 */
#include "split/chapters/pattern_syntax.h"

#include <algorithm>
#include <iterator>

namespace {

// Each table is sorted, disjoint and not touching, so set_of can hand it out as a CodeSet without
// normalizing it.
const CodeRange kDigitRanges[] = {{U'0', U'9'}, {0xFF10, 0xFF19}};
const CodeRange kSpaceRanges[] = {
    {0x09, 0x0D},     {0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680}, {0x2000, 0x200A},
    {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF}};
const CodeRange kWordRanges[] = {
    {U'0', U'9'},       {U'A', U'Z'},     {U'_', U'_'},     {U'a', U'z'},
    {0x3007, 0x3007},  // 〇
    {0x3400, 0x4DBF},  // CJK ideographs, extension A
    {0x4E00, 0x9FFF},  // CJK ideographs
    {0xF900, 0xFAFF},  // CJK compatibility ideographs
    {0xFF10, 0xFF19},   {0xFF21, 0xFF3A}, {0xFF3F, 0xFF3F}, {0xFF41, 0xFF5A},  // full-width
    {0x20000, 0x3FFFF},  // the ideographic planes
};

template <std::size_t N>
CodeSet set_of(const CodeRange (&ranges)[N]) {
  return CodeSet(std::begin(ranges), std::end(ranges));
}

// Sorts the ranges and joins those that overlap or touch.
CodeSet normalized(CodeSet ranges) {
  // Ordered by start only; the loop below merges neighbours. {5,9},{1,3},{4,4} sorts to
  // {1,3},{4,4},{5,9}; 4 <= 3+1 joins to {1,4}, then 5 <= 4+1 joins to {1,9}.
  std::sort(ranges.begin(), ranges.end(),
            [](const CodeRange& a, const CodeRange& b) { return a.first < b.first; });
  CodeSet joined;
  for (const CodeRange& r : ranges) {
    if (!joined.empty() && r.first <= joined.back().last + 1) {
      joined.back().last = std::max(joined.back().last, r.last);
    } else {
      joined.push_back(r);
    }
  }
  return joined;
}

// Every code point `set` (normalized) leaves out.
CodeSet complement(const CodeSet& set) {
  CodeSet rest;
  // next is the lowest code point not yet placed. {0x30,0x39} gives {0,0x2F},{0x3A,0x10FFFF}; an
  // empty set gives the whole range.
  char32_t next = 0;
  for (const CodeRange& r : set) {
    if (r.first > next) rest.push_back({next, r.first - 1});
    next = r.last + 1;
  }
  // When the last range reaches kMaxCodePoint, next is past it and nothing is added: a set of
  // every code point has an empty complement.
  if (next <= kMaxCodePoint) rest.push_back({next, kMaxCodePoint});
  return rest;
}

bool is_ascii_digit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
bool is_ascii_letter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
int hex_value(char32_t c) {
  if (is_ascii_digit(c)) return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  return -1;
}

PatternNode set_node(CodeSet ranges) {
  PatternNode node;
  node.kind = PatternNode::set;
  node.ranges = std::move(ranges);
  return node;
}

// What an escape stands for.
struct Escape {
  enum Kind { character, set, anchor } kind = character;
  char32_t character_value = 0;
  CodeSet ranges;
  PatternNode::Kind anchor_kind = PatternNode::word_boundary;
};

class Parser {
 public:
  Parser(std::u32string_view text, PatternError* error) : text_(text), error_(error) {}

  std::optional<PatternNode> parse() {
    if (text_.empty()) return failed(PatternFault::empty, 0, 0);
    if (text_.size() > kMaxPatternLength) return failed(PatternFault::too_long, 0, 0);
    PatternNode node;
    if (!alternation(0, &node)) return std::nullopt;
    if (!at_end()) return failed(PatternFault::stray_close, at_, 1);  // only a ) stops it
    return node;
  }

 private:
  bool at_end() const { return at_ >= text_.size(); }
  bool has(std::size_t ahead) const { return at_ + ahead < text_.size(); }
  // Past the end it gives 0, so the callers' tests for digits, hex digits, letters and punctuation
  // fail there without a bounds check of their own.
  char32_t peek(std::size_t ahead = 0) const { return has(ahead) ? text_[at_ + ahead] : 0; }
  bool next_is(char32_t c) const { return has(0) && text_[at_] == c; }

  // Records the fault, its place and up to `length` code points from there; substr shortens an
  // excerpt that would run past the text's end.
  std::nullopt_t failed(PatternFault fault, std::size_t at, std::size_t length) {
    error_->fault = fault;
    error_->at = at;
    error_->excerpt = std::u32string(text_.substr(at, length));
    return std::nullopt;
  }
  bool fail(PatternFault fault, std::size_t at, std::size_t length) {
    failed(fault, at, length);
    return false;
  }

  // Branches separated by |, up to the end or a ).
  bool alternation(std::size_t depth, PatternNode* out) {
    PatternNode branch;
    if (!sequence(depth, &branch)) return false;
    if (!next_is(U'|')) {
      *out = std::move(branch);
      return true;
    }
    PatternNode choice;
    choice.kind = PatternNode::choice;
    choice.children.push_back(std::move(branch));
    while (next_is(U'|')) {
      ++at_;
      // A branch may be empty: in "a|" the second sequence gives an empty node, so the choice also
      // matches the empty text.
      if (!sequence(depth, &branch)) return false;
      choice.children.push_back(std::move(branch));
    }
    *out = std::move(choice);
    return true;
  }

  bool sequence(std::size_t depth, PatternNode* out) {
    PatternNode sequence;
    sequence.kind = PatternNode::sequence;
    // A ')' ends the sequence without being taken; group or parse decides whether it belongs.
    while (!at_end() && !next_is(U'|') && !next_is(U')')) {
      PatternNode item;
      bool is_anchor = false;
      if (!atom(depth, &item, &is_anchor)) return false;
      if (!quantifier(is_anchor, &item)) return false;
      sequence.children.push_back(std::move(item));
    }
    // One item stands alone rather than in a one-child sequence; none, as in "()" or "a||b", gives
    // the empty node.
    if (sequence.children.size() == 1) {
      *out = std::move(sequence.children.front());
    } else if (sequence.children.empty()) {
      *out = PatternNode{};
    } else {
      *out = std::move(sequence);
    }
    return true;
  }

  bool atom(std::size_t depth, PatternNode* out, bool* is_anchor) {
    const std::size_t start = at_;
    const char32_t c = text_[at_];
    switch (c) {
      case U'(':
        return group(depth, out);
      case U'[':
        return char_class(out);
      case U'.':
        ++at_;
        *out = set_node({{0, kMaxCodePoint}});
        return true;
      case U'^':
      case U'$':
        ++at_;
        out->kind = c == U'^' ? PatternNode::line_start : PatternNode::line_end;
        *is_anchor = true;
        return true;
      case U'*':
      case U'+':
      case U'?':
        // A quantifier after an item is taken by quantifier, so one seen here starts the pattern,
        // a group or a branch.
        return fail(PatternFault::nothing_to_repeat, start, 1);
      case U'{': {
        uint32_t min = 0, max = 0;
        std::size_t end = 0;
        // "{2}" with nothing before it quotes the whole count; a '{' that begins no count, as in
        // "{x", quotes the brace alone.
        if (count_at(at_, &min, &max, &end))
          return fail(PatternFault::nothing_to_repeat, start, end - start);
        return fail(PatternFault::bad_brace, start, 1);
      }
      case U'\\': {
        Escape escape;
        if (!read_escape(false, &escape)) return false;
        if (escape.kind == Escape::anchor) {
          out->kind = escape.anchor_kind;
          *is_anchor = true;
        } else if (escape.kind == Escape::set) {
          *out = set_node(std::move(escape.ranges));
        } else {
          *out = set_node({{escape.character_value, escape.character_value}});
        }
        return true;
      }
      default:
        ++at_;
        *out = set_node({{c, c}});
        return true;
    }
  }

  bool group(std::size_t depth, PatternNode* out) {
    const std::size_t open = at_;
    // depth is that of the enclosing alternation, so 100 nested groups pass and the 101st, seen at
    // depth 100, fails; this also bounds the recursion.
    if (depth + 1 > kMaxPatternNesting) return fail(PatternFault::too_deep, open, 1);
    ++at_;
    if (next_is(U'?')) {
      const char32_t kind = peek(1);
      if (kind == U':') {
        at_ += 2;
      } else if (kind == U'=' || kind == U'!') {
        // Quotes "(?=" or "(?!"; the '<' forms below quote four code points.
        return fail(PatternFault::lookaround, open, 3);
      } else if (kind == U'<' && (peek(2) == U'=' || peek(2) == U'!')) {
        return fail(PatternFault::lookaround, open, 4);
      } else if (kind == U'<') {  // a named group: the name is of no use here
        // The name is whatever lies between (?< and the first '>' and is skipped; an absent or
        // empty name, as in "(?<>", is refused.
        const std::size_t close = text_.find(U'>', at_ + 2);
        if (close == std::u32string_view::npos || close == at_ + 2)
          return fail(PatternFault::unknown_group, open, 3);
        at_ = close + 1;
      } else {
        return fail(PatternFault::unknown_group, open, has(1) ? 3 : 2);
      }
    }
    if (!alternation(depth + 1, out)) return false;
    // The fault points at the '(' that was left open, not at where the text ran out.
    if (!next_is(U')')) return fail(PatternFault::unclosed_group, open, 1);
    ++at_;
    return true;
  }

  // {m} {m,} {m,n} at `at`: true when it is one, with `*end` just after it. A count above
  // kMaxRepeatCount is read as kMaxRepeatCount + 1.
  bool count_at(std::size_t at, uint32_t* min, uint32_t* max, std::size_t* end) const {
    // Each number is capped at kMaxRepeatCount + 1, 1001, so many digits cannot overflow:
    // "{99999}" reads as 1001 and is later refused as too large.
    auto number = [&](std::size_t* i, uint32_t* value) {
      const std::size_t first = *i;
      *value = 0;
      while (*i < text_.size() && is_ascii_digit(text_[*i])) {
        *value = std::min<uint32_t>(*value * 10 + (text_[*i] - U'0'), kMaxRepeatCount + 1);
        ++*i;
      }
      return *i > first;
    };
    std::size_t i = at + 1;
    if (!number(&i, min)) return false;
    *max = *min;
    if (i < text_.size() && text_[i] == U',') {
      ++i;
      if (!number(&i, max)) *max = PatternNode::kUnbounded;
    }
    // Without the closing '}', as in "{3" or "{3,x}", it is no count and *end is left unset.
    if (i >= text_.size() || text_[i] != U'}') return false;
    *end = i + 1;
    return true;
  }

  // The quantifiers after an item: one, then perhaps ? for its lazy form.
  bool quantifier(bool is_anchor, PatternNode* item) {
    const std::size_t start = at_;
    uint32_t min = 0, max = 0;
    std::size_t end = 0;
    if (!read_quantifier(&min, &max, &end)) return !error_set();
    if (is_anchor) return fail(PatternFault::repeat_of_anchor, start, end - start);
    // An unbounded max is exempt; any finite count above 1000 is refused with the whole quantifier
    // quoted.
    if (min > kMaxRepeatCount || (max != PatternNode::kUnbounded && max > kMaxRepeatCount))
      return fail(PatternFault::repeat_too_large, start, end - start);
    // Checked after the size test, so "{2000,5}" reports too large rather than reversed.
    if (min > max) return fail(PatternFault::repeat_reversed, start, end - start);
    at_ = end;
    if (next_is(U'?')) ++at_;  // lazy: the same lines match
    const std::size_t after = at_;
    // A second quantifier right after the first, as in "a**" or "a{2}+", is refused.
    // read_quantifier overwrites min and max only on paths that end in a failure, so the values
    // stored below stay the first quantifier's.
    if (read_quantifier(&min, &max, &end))
      return fail(PatternFault::repeat_after_repeat, after, end - after);
    if (error_set()) return false;
    PatternNode repeat;
    repeat.kind = PatternNode::repeat;
    repeat.min = min;
    repeat.max = max;
    repeat.children.push_back(std::move(*item));
    *item = std::move(repeat);
    return true;
  }

  // A quantifier at the current place, not taken yet; false when there is none (and an
  // error set when a { begins no count).
  bool read_quantifier(uint32_t* min, uint32_t* max, std::size_t* end) {
    if (at_end()) return false;
    switch (text_[at_]) {
      case U'*':
        *min = 0, *max = PatternNode::kUnbounded;
        break;
      case U'+':
        *min = 1, *max = PatternNode::kUnbounded;
        break;
      case U'?':
        *min = 0, *max = 1;
        break;
      case U'{':
        if (count_at(at_, min, max, end)) return true;
        return fail(PatternFault::bad_brace, at_, 1);
      default:
        return false;
    }
    *end = at_ + 1;
    return true;
  }
  bool error_set() const { return error_->fault != PatternFault::none; }

  bool char_class(PatternNode* out) {
    const std::size_t open = at_;
    ++at_;
    const bool negated = next_is(U'^');
    if (negated) ++at_;
    // "[]" is refused, but "[^]" goes on with no ranges, and its complement below is every code
    // point.
    if (next_is(U']') && !negated) return fail(PatternFault::empty_class, open, 2);
    CodeSet ranges;
    for (;;) {
      if (at_end()) return fail(PatternFault::unclosed_class, open, 1);
      if (next_is(U']')) break;
      const std::size_t item = at_;
      Escape low;
      if (!class_atom(&low)) return false;
      // A '-' makes a range only when something other than ']' follows, so "[a-]" holds 'a' and
      // '-'.
      if (next_is(U'-') && has(1) && peek(1) != U']') {
        ++at_;
        Escape high;
        if (!class_atom(&high)) return false;
        // Both ends must be single characters: [\d-z] is refused, quoting from the low end through
        // the high one.
        if (low.kind != Escape::character || high.kind != Escape::character)
          return fail(PatternFault::range_of_class, item, at_ - item);
        if (low.character_value > high.character_value)
          return fail(PatternFault::range_reversed, item, at_ - item);
        ranges.push_back({low.character_value, high.character_value});
      } else if (low.kind == Escape::set) {
        ranges.insert(ranges.end(), low.ranges.begin(), low.ranges.end());
      } else {
        ranges.push_back({low.character_value, low.character_value});
      }
    }
    ++at_;
    // Items arrive in any order and may overlap; complement and set_contains need the sorted,
    // joined form.
    ranges = normalized(std::move(ranges));
    *out = set_node(negated ? complement(ranges) : std::move(ranges));
    return true;
  }

  bool class_atom(Escape* atom) {
    if (next_is(U'\\')) return read_escape(true, atom);
    atom->kind = Escape::character;
    atom->character_value = text_[at_++];
    return true;
  }

  // An escape at the current place (a \), in a class or outside one.
  bool read_escape(bool in_class, Escape* out) {
    const std::size_t start = at_;
    if (!has(1)) return fail(PatternFault::trailing_backslash, start, 1);
    const char32_t c = text_[at_ + 1];
    at_ += 2;
    out->kind = Escape::character;
    switch (c) {
      case U'd':
      case U'D':
      case U's':
      case U'S':
      case U'w':
      case U'W': {
        // Setting bit 0x20 lower-cases an ASCII letter: 'D' (0x44) becomes 'd' (0x64). A
        // lower-case letter picks the table, an upper-case one its complement.
        const char32_t lower = c | 0x20;
        CodeSet ranges = lower == U'd'   ? set_of(kDigitRanges)
                         : lower == U's' ? set_of(kSpaceRanges)
                                         : set_of(kWordRanges);
        out->kind = Escape::set;
        out->ranges = c == lower ? std::move(ranges) : complement(ranges);
        return true;
      }
      case U'b':
        // Inside a class \b is backspace, 0x08; outside it is a word boundary.
        if (in_class) {
          out->character_value = 0x08;
        } else {
          out->kind = Escape::anchor;
          out->anchor_kind = PatternNode::word_boundary;
        }
        return true;
      case U'B':
        if (in_class) return fail(PatternFault::unknown_escape, start, 2);
        out->kind = Escape::anchor;
        out->anchor_kind = PatternNode::not_word_boundary;
        return true;
      case U't':
        out->character_value = 0x09;
        return true;
      case U'n':
        out->character_value = 0x0A;
        return true;
      case U'v':
        out->character_value = 0x0B;
        return true;
      case U'f':
        out->character_value = 0x0C;
        return true;
      case U'r':
        out->character_value = 0x0D;
        return true;
      case U'0':
        if (is_ascii_digit(peek())) return fail(PatternFault::unknown_escape, start, 3);
        out->character_value = 0;
        return true;
      case U'c':
        if (!is_ascii_letter(peek())) return fail(PatternFault::unknown_escape, start, 2);
        // The letter modulo 32: both 'J' (0x4A) and 'j' (0x6A) give 10, a line feed.
        out->character_value = text_[at_++] % 32;
        return true;
      case U'x': {
        const int high = hex_value(peek()), low = hex_value(peek(1));
        // Exactly two hex digits: "\x41" gives 4 * 16 + 1 = 65. The excerpt is "\x" when the first
        // digit is bad, "\xH" when the second is.
        if (high < 0 || low < 0) return fail(PatternFault::bad_hex_escape, start, high < 0 ? 2 : 3);
        out->character_value = static_cast<char32_t>(high * 16 + low);
        at_ += 2;
        return true;
      }
      case U'u':
        return unicode_escape(start, out);
      case U'p':
      case U'P':
        return fail(PatternFault::property_escape, start, 2);
      case U'k':
        if (!in_class && next_is(U'<')) {
          const std::size_t close = text_.find(U'>', at_);
          // Outside a class, \k< quotes through the closing '>', or "\k<" when there is none.
          return fail(PatternFault::backreference, start,
                      close == std::u32string_view::npos ? 3 : close + 1 - start);
        }
        return fail(PatternFault::unknown_escape, start, 2);
      default:
        break;
    }
    // \1 to \9 outside a class, with any digits after them, are back references.
    if (is_ascii_digit(c) && !in_class) {
      while (is_ascii_digit(peek())) ++at_;
      return fail(PatternFault::backreference, start, at_ - start);
    }
    // Other ASCII letters and digits are refused; any other code point, such as '{', '.' or a
    // Chinese character, escapes to itself.
    if (is_ascii_digit(c) || is_ascii_letter(c))
      return fail(PatternFault::unknown_escape, start, 2);
    out->character_value = c;
    return true;
  }

  // \uXXXX (a high and a low surrogate written one after the other make one character) or
  // \u{X...}; the \u is taken.
  bool unicode_escape(std::size_t start, Escape* out) {
    if (next_is(U'{')) {
      std::size_t i = at_ + 1;
      uint32_t value = 0;
      while (i < text_.size() && hex_value(text_[i]) >= 0) {
        // Capped at kMaxCodePoint + 1 so long digit runs cannot overflow and still count as too
        // large.
        value = std::min<uint32_t>(value * 16 + hex_value(text_[i]), kMaxCodePoint + 1);
        ++i;
      }
      // No digits, or no '}' after them: the excerpt runs through the offending code point, or to
      // the text's end.
      if (i == at_ + 1 || i >= text_.size() || text_[i] != U'}')
        return fail(PatternFault::bad_hex_escape, start, std::min(i + 1, text_.size()) - start);
      if (value > kMaxCodePoint)
        return fail(PatternFault::code_point_too_large, start, i + 1 - start);
      out->character_value = value;
      at_ = i + 1;
      return true;
    }
    uint32_t value = 0;
    if (!four_hex_digits(at_, &value)) {
      std::size_t i = at_;
      while (i < text_.size() && i < at_ + 4 && hex_value(text_[i]) >= 0) ++i;
      return fail(PatternFault::bad_hex_escape, start, std::min(i + 1, text_.size()) - start);
    }
    at_ += 4;
    uint32_t low = 0;
    if (value >= 0xD800 && value <= 0xDBFF && next_is(U'\\') && peek(1) == U'u' &&
        four_hex_digits(at_ + 2, &low) && low >= 0xDC00 && low <= 0xDFFF) {
      value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
      at_ += 6;
    }
    out->character_value = value;
    return true;
  }

  bool four_hex_digits(std::size_t at, uint32_t* value) const {
    *value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
      if (i >= text_.size() || hex_value(text_[i]) < 0) return false;
      *value = *value * 16 + hex_value(text_[i]);
    }
    return true;
  }

  std::u32string_view text_;
  PatternError* error_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<PatternNode> parse_pattern(std::u32string_view pattern, PatternError* error) {
  *error = PatternError{};
  // The error was just reset to no fault, which error_set needs to tell a refused '{' from an
  // absent quantifier.
  return Parser(pattern, error).parse();
}

CodeSet word_characters() {
  return set_of(kWordRanges);
}

bool is_word_character(char32_t c) {
  for (const CodeRange& r : kWordRanges) {
    if (c < r.first) return false;
    if (c <= r.last) return true;
  }
  return false;
}

bool set_contains(const CodeSet& set, char32_t c) {
  // upper_bound finds the first range starting above c; only the one before it can hold c. With
  // {0x30,0x39},{0x41,0x5A} and c = 0x40, that is {0x30,0x39}, and 0x40 > 0x39 gives false.
  const auto after = std::upper_bound(set.begin(), set.end(), c,
                                      [](char32_t v, const CodeRange& r) { return v < r.first; });
  return after != set.begin() && c <= std::prev(after)->last;
}
