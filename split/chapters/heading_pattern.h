// A heading pattern compiled: the program a LineMatcher runs over a line's code points.
// The syntax is in pattern_syntax.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "split/chapters/pattern_syntax.h"

// The most steps a program may have: a line costs at most its length times this.
inline constexpr std::size_t kMaxPatternSteps = 4000;

// One step of a program, which runs as a set of threads that all move on together.
struct PatternStep {
  enum Op : uint8_t {
    consume,            // the next character lies in ranges[a, b): on to the next step
    fork,               // on to both `a` and `b`
    jump,               // on to `a`
    line_start,         // only at the line's start
    line_end,           // only at the line's end
    word_boundary,      // only between a \w and a non-\w character
    not_word_boundary,  // only where \b is not
    match,              // the pattern has matched
  };
  Op op = match;
  uint32_t a = 0;
  uint32_t b = 0;
};

struct HeadingPattern {
  std::vector<PatternStep> program;  // starts at step 0
  std::vector<CodeRange> ranges;     // the consume steps' sets, each sorted
  // The code points are cut into classes that every step treats alike: class k holds
  // class_starts[k] up to the next start. class_starts[0] is 0.
  std::vector<char32_t> class_starts;
  std::vector<uint16_t> bmp_classes;  // the class of each code point below 0x10000
  bool looks_at_words = false;        // it has \b or \B
  // Whether the character `step` (a consume step) takes `c`.
  bool takes(const PatternStep& step, char32_t c) const;
  std::size_t class_of(char32_t c) const {
    return c < bmp_classes.size() ? bmp_classes[c] : class_beyond_bmp(c);
  }

 private:
  std::size_t class_beyond_bmp(char32_t c) const;
};

// The pattern (see pattern_syntax.h) compiled; nothing, and `*error` says why, when it is not
// one or its program would take more than kMaxPatternSteps steps.
std::optional<HeadingPattern> compile_heading_pattern(std::u32string_view pattern,
                                                      PatternError* error);
