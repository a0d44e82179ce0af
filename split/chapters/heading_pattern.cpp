/*
 * Compiles a parsed heading pattern into a flat program of steps for the matcher, along with the
 * tables it uses to classify characters. compile_heading_pattern parses the text and estimates the
 * program's size with steps_of before emitting anything. Unless anchored proves the pattern can
 * only match at the line's start, it first emits a search loop. The Emitter then appends steps,
 * patching fork and jump targets once the steps they point past exist, and shares identical
 * character sets in pattern.ranges. Last, make_classes cuts the code points into classes at every
 * set boundary, and a pattern needing more classes than a uint16_t holds is refused.
 */
#include "split/chapters/heading_pattern.h"

#include <algorithm>

namespace {

// One past the limit: any count above kMaxPatternSteps collapses to this value, so sums of capped
// counts stay small instead of wrapping.
constexpr uint64_t kTooMany = kMaxPatternSteps + 1;

uint64_t capped(uint64_t n) {
  return std::min(n, kTooMany);
}

// The steps `node` compiles to, or kTooMany when more than kMaxPatternSteps.
uint64_t steps_of(const PatternNode& node) {
  switch (node.kind) {
    case PatternNode::empty:
      return 0;
    case PatternNode::set:
    case PatternNode::line_start:
    case PatternNode::line_end:
    case PatternNode::word_boundary:
    case PatternNode::not_word_boundary:
      return 1;
    case PatternNode::sequence:
    case PatternNode::choice: {
      // A choice of k branches adds k - 1 forks and k - 1 jumps.
      uint64_t total = node.kind == PatternNode::choice ? 2 * (node.children.size() - 1) : 0;
      for (const PatternNode& child : node.children) total = capped(total + steps_of(child));
      return capped(total);
    }
    case PatternNode::repeat: {
      const uint64_t one = steps_of(node.children.front());
      // Each shape mirrors emit_repeat. x* is a fork, the item and a jump back (one + 2). x{m,} is
      // m copies plus one fork back (m * one + 1). x{m,n} adds a fork before each optional copy:
      // x{1,3} with a one-step item gives 1 + 2 * 2 = 5.
      if (node.max == PatternNode::kUnbounded)
        return capped(node.min == 0 ? one + 2 : node.min * one + 1);
      return capped(node.min * one + (node.max - node.min) * (one + 1));
    }
  }
  // Reached only for a kind value outside the cases above, which is counted as too large.
  return kTooMany;
}

// Only matches at the line's start, so that no search loop is needed (false when unsure).
bool anchored(const PatternNode& node) {
  switch (node.kind) {
    case PatternNode::line_start:
      return true;
    case PatternNode::sequence:
      return anchored(node.children.front());
    // Every branch must be anchored, since a single unanchored branch lets a match begin anywhere.
    case PatternNode::choice:
      return std::all_of(node.children.begin(), node.children.end(),
                         [](const PatternNode& child) { return anchored(child); });
    // A repeat with min 0 may match nothing and let what follows start anywhere, so only a
    // required first copy can anchor it.
    case PatternNode::repeat:
      return node.min > 0 && anchored(node.children.front());
    default:
      return false;
  }
}

// Appends steps to one HeadingPattern's program and ranges and holds a reference to it, so the
// pattern must outlive the emitter; sets_ keeps the [first, end) spans already stored, for reuse.
class Emitter {
 public:
  explicit Emitter(HeadingPattern* pattern) : pattern_(*pattern) {}

  void emit(const PatternNode& node) {
    switch (node.kind) {
      case PatternNode::empty:
        return;
      case PatternNode::set: {
        const auto [first, end] = ranges_of(node.ranges);
        add({PatternStep::consume, first, end});
        return;
      }
      case PatternNode::line_start:
        add({PatternStep::line_start, 0, 0});
        return;
      case PatternNode::line_end:
        add({PatternStep::line_end, 0, 0});
        return;
      case PatternNode::word_boundary:
      case PatternNode::not_word_boundary:
        // Recorded so that make_classes also cuts the classes at the edges of the word characters,
        // which the boundary steps test.
        pattern_.looks_at_words = true;
        add({node.kind == PatternNode::word_boundary ? PatternStep::word_boundary
                                                     : PatternStep::not_word_boundary,
             0, 0});
        return;
      case PatternNode::sequence:
        for (const PatternNode& child : node.children) emit(child);
        return;
      case PatternNode::choice:
        emit_choice(node);
        return;
      case PatternNode::repeat:
        emit_repeat(node);
        return;
    }
  }

  // A loop before the pattern that lets it begin at every character of the line.
  void emit_search_loop() {
    const auto [first, end] = ranges_of({{0, kMaxCodePoint}});
    // The targets are absolute: step 3 is where the pattern begins, and step 1 consumes any
    // character and then jumps back to step 0. So this loop must be emitted first, into an empty
    // program.
    add({PatternStep::fork, 3, 1});
    add({PatternStep::consume, first, end});
    add({PatternStep::jump, 0, 0});
  }
  void emit_match() { add({PatternStep::match, 0, 0}); }

 private:
  uint32_t here() const { return static_cast<uint32_t>(pattern_.program.size()); }
  uint32_t add(PatternStep step) {
    pattern_.program.push_back(step);
    // Returns the index of the new step, which the callers keep in order to patch its targets
    // later.
    return here() - 1;
  }

  // The place of `set` in pattern.ranges, shared by every step that takes the same set.
  std::pair<uint32_t, uint32_t> ranges_of(const CodeSet& set) {
    // Equal when the stored span has as many ranges as `set` and every pair of bounds matches; the
    // search over sets_ is linear.
    auto same = [&](const std::pair<uint32_t, uint32_t>& known) {
      return known.second - known.first == set.size() &&
             std::equal(set.begin(), set.end(), pattern_.ranges.begin() + known.first,
                        [](const CodeRange& x, const CodeRange& y) {
                          return x.first == y.first && x.last == y.last;
                        });
    };
    for (const auto& known : sets_) {
      if (same(known)) return known;
    }
    const uint32_t first = static_cast<uint32_t>(pattern_.ranges.size());
    pattern_.ranges.insert(pattern_.ranges.end(), set.begin(), set.end());
    sets_.push_back({first, static_cast<uint32_t>(pattern_.ranges.size())});
    return sets_.back();
  }

  // Each branch but the last: fork to it or on to the next; after it, jump to the end.
  void emit_choice(const PatternNode& node) {
    std::vector<uint32_t> jumps;
    // For branches A, B and C this emits fork(A, next), A, jump, fork(B, C), B, jump, C. Each
    // fork's b is patched to the step after its jump and every jump to the end, giving the 2 * (k
    // - 1) extra steps that steps_of counts.
    for (std::size_t i = 0; i + 1 < node.children.size(); ++i) {
      const uint32_t fork = add({PatternStep::fork, here() + 1, 0});
      emit(node.children[i]);
      jumps.push_back(add({PatternStep::jump, 0, 0}));
      pattern_.program[fork].b = here();
    }
    emit(node.children.back());
    for (uint32_t jump : jumps) pattern_.program[jump].a = here();
  }

  // x{m,n}: m copies, then n - m that may each be the last; x{m,}: m copies, the last of them
  // repeated; x*: a loop.
  void emit_repeat(const PatternNode& node) {
    const PatternNode& item = node.children.front();
    if (node.max == PatternNode::kUnbounded) {
      if (node.min == 0) {
        // x* becomes fork(body, out), body, then a jump back to the fork; the fork's b is patched
        // to the step after the jump.
        const uint32_t loop = add({PatternStep::fork, here() + 1, 0});
        emit(item);
        add({PatternStep::jump, loop, 0});
        pattern_.program[loop].b = here();
        return;
      }
      for (uint32_t i = 1; i < node.min; ++i) emit(item);
      // x{2,} becomes x, x, then a fork back to the second x or onward: `last` is where the final
      // copy begins.
      const uint32_t last = here();
      emit(item);
      add({PatternStep::fork, last, here() + 1});
      return;
    }
    for (uint32_t i = 0; i < node.min; ++i) emit(item);
    std::vector<uint32_t> forks;
    // x{1,3} becomes x, fork, x, fork, x. Every fork's b is patched to the end, so skipping any
    // optional copy ends the repetition there.
    for (uint32_t i = node.min; i < node.max; ++i) {
      forks.push_back(add({PatternStep::fork, here() + 1, 0}));
      emit(item);
    }
    for (uint32_t fork : forks) pattern_.program[fork].b = here();
  }

  HeadingPattern& pattern_;
  std::vector<std::pair<uint32_t, uint32_t>> sets_;
};

// Cuts the code points into the classes no step tells apart.
void make_classes(HeadingPattern* pattern) {
  // Each range adds its first code point and the one after its last; a range ending at
  // kMaxCodePoint has none after it. With the single set a-z the starts are 0, 0x61 and 0x7B, so
  // 'b' is class 1 and '{' class 2.
  std::vector<char32_t> starts = {0};
  auto add_range = [&](const CodeRange& r) {
    starts.push_back(r.first);
    if (r.last < kMaxCodePoint) starts.push_back(r.last + 1);
  };
  for (const CodeRange& r : pattern->ranges) add_range(r);
  if (pattern->looks_at_words) {
    for (const CodeRange& r : word_characters()) add_range(r);
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  pattern->class_starts = std::move(starts);
  pattern->bmp_classes.assign(0x10000, 0);
  std::size_t k = 0;
  for (char32_t c = 0; c < 0x10000; ++c) {
    while (k + 1 < pattern->class_starts.size() && pattern->class_starts[k + 1] <= c) ++k;
    pattern->bmp_classes[c] = static_cast<uint16_t>(k);
  }
}

}  // namespace

bool HeadingPattern::takes(const PatternStep& step, char32_t c) const {
  // The set's ranges sit in ranges[a, b) sorted by first. upper_bound finds the first range
  // beginning above c, so only the range before it can hold c; when there is none before it, c
  // lies below every range.
  const auto first = ranges.begin() + step.a, end = ranges.begin() + step.b;
  const auto after =
      std::upper_bound(first, end, c, [](char32_t v, const CodeRange& r) { return v < r.first; });
  return after != first && c <= std::prev(after)->last;
}

std::size_t HeadingPattern::class_beyond_bmp(char32_t c) const {
  // Gives the index of the last start at or below c; because class_starts[0] is 0, that index
  // never falls below 0.
  return static_cast<std::size_t>(std::upper_bound(class_starts.begin(), class_starts.end(), c) -
                                  class_starts.begin() - 1);
}

std::optional<HeadingPattern> compile_heading_pattern(std::u32string_view text,
                                                      PatternError* error) {
  const std::optional<PatternNode> tree = parse_pattern(text, error);
  if (!tree) return std::nullopt;
  // The check comes before any step is emitted, so an oversized program is never built; a steps_of
  // result of kTooMany always fails it.
  const bool search = !anchored(*tree);
  // The search loop takes 3 steps and the end 1.
  if (steps_of(*tree) + (search ? 3 : 0) + 1 > kMaxPatternSteps) {
    error->fault = PatternFault::too_large;
    error->at = 0;
    error->excerpt.clear();
    return std::nullopt;
  }
  HeadingPattern pattern;
  Emitter emitter(&pattern);
  if (search) emitter.emit_search_loop();
  emitter.emit(*tree);
  emitter.emit_match();
  make_classes(&pattern);
  // bmp_classes stores class numbers as uint16_t, so more classes than that type holds could not
  // be told apart. The table is already filled at this point, but the pattern is dropped.
  if (pattern.class_starts.size() > UINT16_MAX) {
    error->fault = PatternFault::too_large;
    return std::nullopt;
  }
  return pattern;
}
