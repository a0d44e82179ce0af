/*
 * Decides whether a heading pattern's program matches a line by running it as a DFA whose states
 * are built only when a line reaches them. Each state is a sorted set of program steps plus
 * position flags, kept as a string key in index_. Its id is the offset of its row in moves_. A
 * missing move is worked out by move, which follows the threads with follow and interns the result
 * through state_for. begin_line must come before feed and end_line, and matches_at_end settles any
 * assertions left at the line's end. When the byte budget is exceeded, clear_cache drops every
 * state and row, and clears_ tells move not to write into a row that is gone.
 */
#include "split/chapters/line_matcher.h"

#include <algorithm>
#include <cstring>

namespace {

// Where a move or a state is not a state of the cache.
constexpr int32_t kNotKnown = -1;  // a move not worked out yet
constexpr int32_t kMatched = -2;   // the line has matched
constexpr int32_t kNoMatch = -3;   // no thread is left: the line cannot match any more

// These bits share the first byte of a state's key, so the same threads at different kinds of
// place become distinct states.
constexpr unsigned char kAtLineStart = 1;
constexpr unsigned char kAfterWord = 2;
constexpr unsigned char kWaits = 4;  // some threads are assertions waiting for what comes next
// What a state costs beyond its key and its row of moves.
constexpr std::size_t kStateOverhead = 64;

}  // namespace

// seen_ holds one round mark per program step, so follow can tell visited steps apart without
// clearing it on each call.
LineMatcher::LineMatcher(const HeadingPattern& pattern, std::size_t cache_bytes)
    : pattern_(pattern),
      classes_(pattern.class_starts.size()),
      cache_bytes_(cache_bytes),
      seen_(pattern.program.size(), 0) {}

void LineMatcher::begin_line() {
  current_ = start_state();
}

bool LineMatcher::feed(const char32_t* text, std::size_t length) {
  // A negative state is final: once the line has matched or died, further pieces are ignored and
  // end_line reports that state.
  if (current_ < 0) return false;
  int32_t state = current_;
  const uint16_t* const bmp = pattern_.bmp_classes.data();
  const std::size_t bmp_size = pattern_.bmp_classes.size();
  for (std::size_t i = 0; i < length; ++i) {
    const char32_t c = text[i];
    // Code points inside the table take their class from it; all others ask the pattern.
    const std::size_t character_class = c < bmp_size ? bmp[c] : pattern_.class_of(c);
    // A state is the start of its row, so adding the class reaches its move directly.
    int32_t next = moves_[static_cast<std::size_t>(state) + character_class];
    if (next == kNotKnown) next = move(state, character_class);
    state = next;
    if (state < 0) {
      current_ = state;
      return false;
    }
  }
  current_ = state;
  return true;
}

bool LineMatcher::end_line() {
  return matches_at_end(current_);
}

bool LineMatcher::matches(std::u32string_view line) {
  begin_line();
  // feed's early false needs no handling here: end_line reads the final state either way.
  feed(line.data(), line.size());
  return end_line();
}

int32_t LineMatcher::start_state() {
  if (start_ != kNotKnown) return start_;
  Place place;
  place.line_start = true;
  // Step 0 is the program's entry, followed with only line_start known.
  steps_.assign(1, 0);
  start_ = follow(steps_, place) ? kMatched : state_for(place);
  return start_;
}

int32_t LineMatcher::move(int32_t from, std::size_t character_class) {
  const std::string& key = *states_[static_cast<std::size_t>(from) / classes_].key;
  Place here = place_of(key);
  // A waiting state holds assertions that need the next character. Following them again with that
  // character known resolves them first, and if that alone reaches the match, the move is
  // kMatched.
  const bool waits = (key[0] & kWaits) != 0;
  read_steps(key, &steps_);
  // state_for may empty the cache and drop the row of from, so the move is stored only if no clear
  // happened in between.
  const std::size_t clears = clears_;
  const char32_t c = pattern_.class_starts[character_class];
  here.next_known = true;
  here.next_is_word = pattern_.looks_at_words && is_word_character(c);
  int32_t to = kMatched;
  // The assertions that waited for this character, then the steps that take it.
  const std::vector<uint32_t>* threads = &steps_;
  if (waits) threads = follow(steps_, here) ? nullptr : &threads_;
  if (threads != nullptr) {
    next_.clear();
    for (uint32_t step : *threads) {
      const PatternStep& s = pattern_.program[step];
      // Each consume step that takes the character continues at the step after it.
      if (s.op == PatternStep::consume && pattern_.takes(s, c)) next_.push_back(step + 1);
    }
    Place after;
    after.after_word = here.next_is_word;
    if (!follow(next_, after)) to = state_for(after);
  }
  if (clears == clears_) moves_[static_cast<std::size_t>(from) + character_class] = to;
  return to;
}

bool LineMatcher::matches_at_end(int32_t state) {
  if (state < 0) return state == kMatched;
  State& s = states_[static_cast<std::size_t>(state) / classes_];
  if (s.ends_matched < 0) {
    Place place = place_of(*s.key);
    place.next_known = true;
    place.next_is_end = true;
    read_steps(*s.key, &steps_);
    s.ends_matched = follow(steps_, place) ? 1 : 0;
  }
  return s.ends_matched == 1;
}

bool LineMatcher::follow(const std::vector<uint32_t>& steps, const Place& place) {
  // Rounds mark visits without clearing seen_; only when the counter wraps to 0 is it reset.
  if (++round_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    round_ = 1;
  }
  threads_.clear();
  // The steps are seeded reversed so the first given step is popped first, and fork pushes b
  // before a so that a is explored first.
  stack_.assign(steps.rbegin(), steps.rend());
  while (!stack_.empty()) {
    const uint32_t at = stack_.back();
    stack_.pop_back();
    if (seen_[at] == round_) continue;
    seen_[at] = round_;
    const PatternStep& step = pattern_.program[at];
    switch (step.op) {
      case PatternStep::consume:
        threads_.push_back(at);
        break;
      case PatternStep::match:
        return true;
      case PatternStep::jump:
        stack_.push_back(step.a);
        break;
      case PatternStep::fork:
        stack_.push_back(step.b);
        stack_.push_back(step.a);
        break;
      case PatternStep::line_start:
        if (place.line_start) stack_.push_back(at + 1);
        break;
      case PatternStep::line_end:
        // While the next character is unknown, the assertion cannot be decided and is kept as a
        // waiting thread.
        if (!place.next_known) {
          threads_.push_back(at);
        } else if (place.next_is_end) {
          stack_.push_back(at + 1);
        }
        break;
      case PatternStep::word_boundary:
      case PatternStep::not_word_boundary: {
        if (!place.next_known) {
          threads_.push_back(at);
          break;
        }
        // There is a boundary when the characters before and after differ in being \w, with the
        // line's end counting as not \w. For example, after_word true before the end gives a
        // boundary.
        const bool boundary = place.after_word != (!place.next_is_end && place.next_is_word);
        if (boundary == (step.op == PatternStep::word_boundary)) stack_.push_back(at + 1);
        break;
      }
    }
  }
  return false;
}

int32_t LineMatcher::state_for(const Place& place) {
  if (threads_.empty()) return kNoMatch;
  // Sorting makes the same set of threads give the same key, whatever order follow found them in.
  std::sort(threads_.begin(), threads_.end());
  const bool waits = std::any_of(threads_.begin(), threads_.end(), [&](uint32_t step) {
    return pattern_.program[step].op != PatternStep::consume;
  });
  key_.assign(1, static_cast<char>((place.line_start ? kAtLineStart : 0) |
                                   (place.after_word ? kAfterWord : 0) | (waits ? kWaits : 0)));
  key_.append(reinterpret_cast<const char*>(threads_.data()), threads_.size() * sizeof(uint32_t));
  const auto known = index_.find(key_);
  if (known != index_.end()) return known->second;
  // For example, three threads and ten classes give a 13-byte key and a cost of 26 + 40 + 64 =
  // 130.
  const std::size_t cost = 2 * key_.size() + classes_ * sizeof(int32_t) + kStateOverhead;
  if (used_bytes_ + cost > cache_bytes_ && !states_.empty()) clear_cache();
  // The new row starts at the old end of moves_, and that offset is the state's id.
  const int32_t state = static_cast<int32_t>(moves_.size());  // its row
  const auto added = index_.emplace(key_, state).first;
  // The pointer stays valid as long as the entry lives, since unordered_map keeps element
  // references across rehashing.
  states_.push_back(State{&added->first});
  moves_.resize(moves_.size() + classes_, kNotKnown);
  used_bytes_ += cost;
  return state;
}

void LineMatcher::clear_cache() {
  index_.clear();
  states_.clear();
  moves_.clear();
  used_bytes_ = 0;
  // The start state's id pointed into the dropped rows, so it is built again on the next
  // begin_line.
  start_ = kNotKnown;
  ++clears_;
}

LineMatcher::Place LineMatcher::place_of(const std::string& key) {
  Place place;
  place.line_start = (key[0] & kAtLineStart) != 0;
  place.after_word = (key[0] & kAfterWord) != 0;
  return place;
}

void LineMatcher::read_steps(const std::string& key, std::vector<uint32_t>* steps) {
  // Threads follow the flag byte as raw uint32_t values, one per step.
  steps->resize((key.size() - 1) / sizeof(uint32_t));
  std::memcpy(steps->data(), key.data() + 1, steps->size() * sizeof(uint32_t));
}
