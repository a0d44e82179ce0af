// Compiling and matching heading patterns: no pattern text crashes the compiler, a refused
// one has a reason, and on small patterns and lines the matcher gives the answer of a plain
// backtracking matcher over the same tree, whether a line is fed whole or in pieces, through
// the usual cache or one that keeps nothing, one line after another.
#include <functional>
#include <string>
#include <vector>

#include "split/chapters/heading_pattern.h"
#include "split/chapters/line_matcher.h"
#include "split/chapters/pattern_reasons.h"
#include "split/text/text_codec.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

const char32_t* const kPatternTokens[] = {
    U"a",    U"b",       U"中",  U"1",      U" ",   U".",   U"*",   U"+",   U"?",   U"*?",
    U"|",    U"(",       U")",   U"(?:",    U"[",   U"]",   U"[^",  U"-",   U"^",   U"$",
    U"\\d",  U"\\D",     U"\\s", U"\\S",    U"\\w", U"\\W", U"\\b", U"\\B", U"{2}", U"{0,2}",
    U"{1,}", U"\\u4E2D", U"😀",   U"[a-中]", U"\\.", U"，",  U"{",   U"}",   U"\\",  U"(?=",
};
const char32_t kLineCharacters[] = {U'a',  U'b', U'中', U' ', U'\u3000', U'1',
                                    U'１', U'_', U'，', U'.', U'😀'};
constexpr std::size_t kLongestOracleLine = 24;
constexpr uint32_t kLargestOracleCount = 8;

// Whether the tree is small enough for the backtracking matcher: no count above a few.
bool small_counts(const PatternNode& node) {
  if (node.kind == PatternNode::repeat && node.min > kLargestOracleCount) return false;
  if (node.kind == PatternNode::repeat && node.max != PatternNode::kUnbounded &&
      node.max > kLargestOracleCount)
    return false;
  for (const PatternNode& child : node.children) {
    if (!small_counts(child)) return false;
  }
  return true;
}

// A backtracking matcher over the tree, as plain as it can be: each node tries every way it
// can match at a place and hands the place after it to what follows. A repeat past its
// minimum stops at an iteration that took nothing. It gives up after a budget of steps.
class Oracle {
 public:
  using Next = std::function<bool(std::size_t)>;
  explicit Oracle(std::u32string_view line) : line_(line) {}

  bool search(const PatternNode& root) {
    for (std::size_t at = 0; at <= line_.size(); ++at) {
      if (match(root, at, [](std::size_t) { return true; })) return true;
    }
    return false;
  }
  bool gave_up() const { return budget_ <= 0; }

 private:
  bool word_before(std::size_t at) const { return at > 0 && is_word_character(line_[at - 1]); }
  bool word_after(std::size_t at) const {
    return at < line_.size() && is_word_character(line_[at]);
  }

  bool match(const PatternNode& node, std::size_t at, const Next& next) {
    if (--budget_ <= 0) return false;
    switch (node.kind) {
      case PatternNode::empty:
        return next(at);
      case PatternNode::set:
        return at < line_.size() && set_contains(node.ranges, line_[at]) && next(at + 1);
      case PatternNode::line_start:
        return at == 0 && next(at);
      case PatternNode::line_end:
        return at == line_.size() && next(at);
      case PatternNode::word_boundary:
        return word_before(at) != word_after(at) && next(at);
      case PatternNode::not_word_boundary:
        return word_before(at) == word_after(at) && next(at);
      case PatternNode::sequence:
        return sequence(node, 0, at, next);
      case PatternNode::choice:
        for (const PatternNode& child : node.children) {
          if (match(child, at, next)) return true;
        }
        return false;
      case PatternNode::repeat:
        return repeat(node, 0, at, next);
    }
    return false;
  }
  bool sequence(const PatternNode& node, std::size_t i, std::size_t at, const Next& next) {
    if (i == node.children.size()) return next(at);
    return match(node.children[i], at,
                 [&](std::size_t after) { return sequence(node, i + 1, after, next); });
  }
  bool repeat(const PatternNode& node, uint32_t done, std::size_t at, const Next& next) {
    const PatternNode& item = node.children.front();
    if (done < node.min) {
      return match(item, at,
                   [&](std::size_t after) { return repeat(node, done + 1, after, next); });
    }
    if (done < node.max && match(item, at, [&](std::size_t after) {
          return after != at && repeat(node, done + 1, after, next);
        }))
      return true;
    return next(at);
  }

  std::u32string_view line_;
  long budget_ = 200000;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const uint32_t flags = input.number(1);
  const std::size_t pattern_length = input.number(1) % 16;
  std::u32string pattern;
  if (flags & 1) {  // any text
    std::string bytes;
    for (std::size_t i = 0; i < pattern_length * 2; ++i)
      bytes += static_cast<char>(input.number(1));
    pattern = decode_text(Encoding::utf8, bytes);
  } else {
    for (std::size_t i = 0; i < pattern_length; ++i)
      pattern += kPatternTokens[input.number(1) % std::size(kPatternTokens)];
  }
  std::vector<std::u32string> lines(1);
  for (const char c : input.rest()) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xF0) {
      lines.emplace_back();
    } else {
      lines.back() += kLineCharacters[byte % std::size(kLineCharacters)];
    }
  }

  PatternError error;
  const std::optional<HeadingPattern> compiled = compile_heading_pattern(pattern, &error);
  PatternError parse_error;
  const std::optional<PatternNode> tree = parse_pattern(pattern, &parse_error);
  if (!compiled) {
    FUZZ_CHECK(error.fault != PatternFault::none);
    FUZZ_CHECK(error.at <= pattern.size());
    FUZZ_CHECK(!pattern_reason(error).empty());
    FUZZ_CHECK(tree.has_value() == (error.fault == PatternFault::too_large));
    return 0;
  }
  FUZZ_CHECK(tree.has_value());
  FUZZ_CHECK(compiled->program.size() <= kMaxPatternSteps);

  LineMatcher usual(*compiled);
  LineMatcher forgetful(*compiled, 0);
  for (const std::u32string& line : lines) {
    const bool answer = usual.matches(line);
    FUZZ_CHECK(forgetful.matches(line) == answer);
    // In pieces of 1 to 4 code points, as far as the matcher wants them.
    forgetful.begin_line();
    for (std::size_t at = 0, piece = 1; at < line.size(); at += piece, piece = piece % 4 + 1) {
      if (!forgetful.feed(line.data() + at, std::min(piece, line.size() - at))) break;
    }
    FUZZ_CHECK(forgetful.end_line() == answer);
    if (line.size() <= kLongestOracleLine && small_counts(*tree)) {
      Oracle oracle(line);
      const bool expected = oracle.search(*tree);
      if (!oracle.gave_up()) FUZZ_CHECK(answer == expected);
    }
  }
  return 0;
}
