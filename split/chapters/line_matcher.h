// Whether a heading pattern matches somewhere in a line, the line fed in pieces of code
// points: time linear in the line's length (times the pattern's steps at worst), memory
// bounded whatever the line's length, never backtracking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "split/chapters/heading_pattern.h"

// What a matcher's cache of states may hold, in bytes.
inline constexpr std::size_t kMatcherCacheBytes = 2 << 20;

// Runs the pattern's program as a DFA built as the lines need it: each state is the set of
// threads the program has at some place in a line, each move from a state on a class of
// characters is worked out once and kept. When the states fill the cache it is emptied and
// built again from where the line is. One matcher serves one thread; the pattern must
// outlive it.
class LineMatcher {
 public:
  explicit LineMatcher(const HeadingPattern& pattern, std::size_t cache_bytes = kMatcherCacheBytes);

  // Starts a line.
  void begin_line();
  // Feeds the line's next code points. False once the rest of the line cannot change the
  // answer: the pattern has matched, or no match can begin any more.
  bool feed(const char32_t* text, std::size_t length);
  // The answer, once the whole line has been fed (or feed returned false).
  bool end_line();

  // The answer for one whole line.
  bool matches(std::u32string_view line);

 private:
  // A place in a line, as far as the threads' assertions need it.
  struct Place {
    bool line_start = false;
    bool after_word = false;    // the character before is a \w one
    bool next_known = false;    // what comes next is known:
    bool next_is_end = false;   //   the line's end,
    bool next_is_word = false;  //   or a character, \w or not
  };
  struct State {
    const std::string* key;    // its flags and its threads' steps, as kept in `index_`
    int8_t ends_matched = -1;  // whether the line ending here matches; -1 not known yet
  };

  int32_t start_state();
  int32_t move(int32_t from, std::size_t character_class);
  bool matches_at_end(int32_t state);
  // Follows the threads at `steps` through every step that takes no character, as far as
  // `place` allows, into threads_ (consume steps and assertions waiting for the next
  // character). True when one of them reaches the match.
  bool follow(const std::vector<uint32_t>& steps, const Place& place);
  int32_t state_for(const Place& place);
  void clear_cache();
  static Place place_of(const std::string& key);
  static void read_steps(const std::string& key, std::vector<uint32_t>* steps);

  const HeadingPattern& pattern_;
  std::size_t classes_;
  std::size_t cache_bytes_;
  std::size_t used_bytes_ = 0;
  std::unordered_map<std::string, int32_t> index_;
  std::vector<State> states_;
  // A row of classes_ moves for each state, in the order of states_: the state each class
  // leads to. A state is named by where its row begins.
  std::vector<int32_t> moves_;
  std::size_t clears_ = 0;  // how often the cache has been emptied
  int32_t start_ = -1;
  int32_t current_ = -1;

  // Scratch for working out a state.
  std::vector<uint32_t> steps_;
  std::vector<uint32_t> next_;
  std::vector<uint32_t> threads_;
  std::vector<uint32_t> seen_;  // per step: the round that last reached it
  uint32_t round_ = 0;
  std::vector<uint32_t> stack_;
  std::string key_;
};
