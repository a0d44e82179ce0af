#include "split/chapters/chapter_choice.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

namespace {

constexpr uint64_t kCountSpacing = 1000;  // bytes between two headings that both count
constexpr uint64_t kContentsGap = 80;     // at most this between lines of a contents table
constexpr std::size_t kMinContentsLines = 3;
// The body's first numbered heading comes within this many heading lines after a table.
constexpr std::size_t kContentsFollowers = 32;
constexpr std::size_t kMinHeadings = 3;       // a family needs this many counted headings
constexpr std::size_t kOutlierLookahead = 3;  // stray lines dropped in one go, at most
constexpr int kInSequencePercent = 60;        // steps that must follow on for a run in sequence

using Lines = std::vector<HeadingLine>;
using Index = std::vector<std::size_t>;  // places in Lines, in source order

// Headings whose numbers count up together: the chapters of one unit, the volumes of one.
uint64_t stream_key(const HeadingLine& line) {
  return static_cast<uint64_t>(line.kind == HeadingKind::volume) << 32 | line.stream;
}

// The offsets of a family's volume headings, in source order.
class Volumes {
 public:
  void add(uint64_t offset) { offsets_.push_back(offset); }
  void sort() { std::sort(offsets_.begin(), offsets_.end()); }
  bool between(uint64_t after, uint64_t before) const {
    const auto it = std::upper_bound(offsets_.begin(), offsets_.end(), after);
    return it != offsets_.end() && *it < before;
  }

 private:
  std::vector<uint64_t> offsets_;
};

// Whether `line` may come next after `previous` in their stream: the next number, the same
// one (a chapter in parts), or the numbers starting again after a volume heading.
bool follows(const HeadingLine& previous, const HeadingLine& line, const Volumes& volumes) {
  return line.number == previous.number + 1 || line.number == previous.number ||
         (line.number <= 1 && volumes.between(previous.offset, line.offset));
}

// The numbered lines among `members`, by stream.
std::map<uint64_t, Index> streams_of(const Lines& lines, const Index& members) {
  std::map<uint64_t, Index> streams;
  for (std::size_t i : members) {
    if (lines[i].number >= 0) streams[stream_key(lines[i])].push_back(i);
  }
  return streams;
}

Index without(const Index& all, const Index& removed) {  // both sorted
  Index rest;
  std::set_difference(all.begin(), all.end(), removed.begin(), removed.end(),
                      std::back_inserter(rest));
  return rest;
}

Index merged(const Index& a, const Index& b) {  // both sorted
  Index all;
  std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(all));
  return all;
}

// How many lines from all[first] on, up to all[last], form a table of contents: none
// unless the numbers start again after them, either inside the run (a line of the family
// whose number is below its stream's highest so far, or a named section seen before: the
// body's first headings) or with the first numbered line of one of the run's streams among
// the 32 heading lines after the run. A table that opens with a volume may number each
// volume's chapters from 1 again; in any other, the volume lines right before the numbers
// start again are the body's, and the table ends before them.
std::size_t contents_length(const Lines& lines, const Index& all, std::size_t first,
                            std::size_t last, HeadingFamily family) {
  struct Seen {
    int64_t highest;
    uint64_t last_offset;
  };
  constexpr std::size_t kNone = SIZE_MAX;
  std::map<uint64_t, Seen> streams;
  std::vector<uint32_t> names;
  uint64_t last_volume = 0;
  bool any_volume = false;
  bool any_numbered = false;
  bool volumes_lead = false;         // the run's first numbered line is a volume
  std::size_t volumes_from = kNone;  // the first of the volume lines right before line k
  for (std::size_t k = first; k <= last; ++k) {
    const HeadingLine& line = lines[all[k]];
    if (line.family == HeadingFamily::named && family != HeadingFamily::named) {
      if (std::find(names.begin(), names.end(), line.stream) != names.end()) return k - first;
      names.push_back(line.stream);
      continue;
    }
    if (line.family != family || line.number < 0) continue;
    if (!any_numbered) volumes_lead = line.kind == HeadingKind::volume;
    any_numbered = true;
    const auto it = streams.find(stream_key(line));
    if (it != streams.end()) {
      const bool after_volume = volumes_lead && line.kind != HeadingKind::volume && any_volume &&
                                last_volume > it->second.last_offset;
      // Lower, not equal: a table may list a chapter in parts (上, 下) under one number.
      if (line.number < it->second.highest && !after_volume) {
        return (volumes_from != kNone ? volumes_from : k) - first;
      }
      it->second = {std::max(it->second.highest, line.number), line.offset};
    } else {
      streams.emplace(stream_key(line), Seen{line.number, line.offset});
    }
    if (line.kind == HeadingKind::volume) {
      any_volume = true;
      last_volume = line.offset;
      if (volumes_from == kNone) volumes_from = k;
    } else {
      volumes_from = kNone;
    }
  }
  const std::size_t stop = std::min(all.size(), last + 1 + kContentsFollowers);
  for (std::size_t k = last + 1; k < stop && !streams.empty(); ++k) {
    const HeadingLine& line = lines[all[k]];
    if (line.family != family || line.number < 0) continue;
    const auto it = streams.find(stream_key(line));
    if (it != streams.end()) return line.number <= it->second.highest ? last + 1 - first : 0;
  }
  return 0;
}

// The lines of tables of contents among `all`: 3 or more lines, each within 80 bytes of the
// end of the one before, after which the family's numbers start again.
Index tables_of_contents(const Lines& lines, const Index& all, HeadingFamily family) {
  Index marked;
  for (std::size_t i = 0; i < all.size();) {
    std::size_t j = i;
    while (j + 1 < all.size() && lines[all[j + 1]].offset - lines[all[j]].end <= kContentsGap) ++j;
    const std::size_t length =
        j + 1 - i >= kMinContentsLines ? contents_length(lines, all, i, j, family) : 0;
    if (length >= kMinContentsLines) {
      marked.insert(marked.end(), all.begin() + static_cast<std::ptrdiff_t>(i),
                    all.begin() + static_cast<std::ptrdiff_t>(i + length));
    }
    i = j + 1;
  }
  return marked;
}

Volumes volumes_of(const Lines& lines, const Index& members) {
  Volumes volumes;
  for (std::size_t i : members) {
    if (lines[i].kind == HeadingKind::volume && !lines[i].glued) volumes.add(lines[i].offset);
  }
  return volumes;
}

// The glued lines of `members` that do not run in sequence with their stream: a glued line
// counts when its number comes next after one of the two lines counted before it in the
// stream (or it opens the stream with 1 or 0, or with the number before the next line's),
// and one of the next three lines comes next after it, the very next not repeating it (a
// sentence that names the chapter whose heading follows).
Index unfit_glued_lines(const Lines& lines, const Index& members, const Volumes& volumes) {
  auto next_in_line = [&](const HeadingLine& a, const HeadingLine& b) {
    return b.number == a.number + 1 || (b.number <= 1 && volumes.between(a.offset, b.offset));
  };
  Index unfit;
  for (const auto& entry : streams_of(lines, members)) {
    const Index& s = entry.second;
    constexpr std::size_t kNone = SIZE_MAX;
    std::size_t last = kNone, before_last = kNone;  // the lines counted so far
    for (std::size_t k = 0; k < s.size(); ++k) {
      const HeadingLine& line = lines[s[k]];
      if (!line.glued) {
        before_last = last;
        last = k;
        continue;
      }
      auto comes_after = [&](std::size_t p) {
        return p != kNone && next_in_line(lines[s[p]], line);
      };
      bool after_ok = comes_after(last) || comes_after(before_last);
      if (last == kNone) {
        after_ok = line.number <= 1 || (k + 1 < s.size() && next_in_line(line, lines[s[k + 1]]));
      }
      bool before_ok = k + 1 == s.size();
      if (!before_ok && lines[s[k + 1]].number != line.number) {
        for (std::size_t j = k + 1; j < s.size() && j <= k + kOutlierLookahead; ++j) {
          before_ok = before_ok || next_in_line(line, lines[s[j]]);
        }
      }
      if (s.size() >= 2 && after_ok && before_ok) {
        before_last = last;
        last = k;
      } else {
        unfit.push_back(s[k]);
      }
    }
  }
  std::sort(unfit.begin(), unfit.end());
  return unfit;
}

// One family's claim to be the source's chapters.
struct Candidate {
  HeadingFamily family = HeadingFamily::none;
  Index excluded;  // its contents tables (named sections in them too) and unfit glued lines
  Index active;    // its lines that count
  std::size_t count = 0;
  bool in_sequence = false;
};

Candidate evaluate(const Lines& lines, HeadingFamily family, const Index& members,
                   const Index& named) {
  Candidate c;
  c.family = family;
  const Index& with_named = family == HeadingFamily::named ? members : merged(members, named);
  c.excluded = tables_of_contents(lines, with_named, family);
  Index rest = without(members, c.excluded);
  const Index unfit = unfit_glued_lines(lines, rest, volumes_of(lines, rest));
  rest = without(rest, unfit);
  c.excluded = merged(c.excluded, unfit);
  c.active = rest;

  uint64_t last_counted = 0;
  for (std::size_t i : c.active) {
    if (c.count == 0 || lines[i].offset - last_counted >= kCountSpacing) {
      ++c.count;
      last_counted = lines[i].offset;
    }
  }
  const Volumes volumes = volumes_of(lines, c.active);
  std::size_t steps = 0, good = 0;
  for (const auto& entry : streams_of(lines, c.active)) {
    const Index& s = entry.second;
    for (std::size_t k = 1; k < s.size(); ++k) {
      ++steps;
      if (follows(lines[s[k - 1]], lines[s[k]], volumes)) ++good;
    }
  }
  c.in_sequence = steps > 0 && good * 100 >= steps * kInSequencePercent;
  return c;
}

bool is_fallback(HeadingFamily family) {
  return family == HeadingFamily::titled_number || family == HeadingFamily::numbered_line;
}

// Better: in sequence, then the more specific family, then more headings.
bool better(const Candidate& a, const Candidate& b) {
  return std::make_tuple(a.in_sequence, -static_cast<int>(a.family), a.count) >
         std::make_tuple(b.in_sequence, -static_cast<int>(b.family), b.count);
}

// Lines of `stream` that break an otherwise consecutive run of numbers: a stray line (up to
// 3 in a row) after which the run goes on as if it were not there.
Index outliers(const Lines& lines, const Index& stream, const Volumes& volumes) {
  Index dropped;
  std::size_t previous = SIZE_MAX;
  for (std::size_t i = 0; i < stream.size();) {
    const HeadingLine& line = lines[stream[i]];
    if (previous == SIZE_MAX) {
      // A first line that does not lead into the run after it.
      if (i + 2 < stream.size() && !follows(line, lines[stream[i + 1]], volumes) &&
          follows(lines[stream[i + 1]], lines[stream[i + 2]], volumes)) {
        dropped.push_back(stream[i++]);
        continue;
      }
      previous = stream[i++];
      continue;
    }
    if (!follows(lines[previous], line, volumes)) {
      std::size_t j = i + 1;
      while (j < stream.size() && j <= i + kOutlierLookahead &&
             !follows(lines[previous], lines[stream[j]], volumes))
        ++j;
      if (j < stream.size() && j <= i + kOutlierLookahead) {
        dropped.insert(dropped.end(), stream.begin() + static_cast<std::ptrdiff_t>(i),
                       stream.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
        continue;
      }
    }
    previous = stream[i++];
  }
  return dropped;
}

// The chosen family's lines without its outliers: volumes first, whose places then let
// the chapters' numbers start again.
Index without_outliers(const Lines& lines, const Index& active) {
  const std::map<uint64_t, Index> streams = streams_of(lines, active);
  Index dropped;
  Volumes kept_volumes;
  for (const auto& entry : streams) {
    if (lines[entry.second.front()].kind != HeadingKind::volume) continue;
    const Index stray = outliers(lines, entry.second, Volumes());
    for (std::size_t i : without(entry.second, stray)) kept_volumes.add(lines[i].offset);
    dropped.insert(dropped.end(), stray.begin(), stray.end());
  }
  kept_volumes.sort();
  for (const auto& entry : streams) {
    if (lines[entry.second.front()].kind == HeadingKind::volume) continue;
    const Index stray = outliers(lines, entry.second, kept_volumes);
    dropped.insert(dropped.end(), stray.begin(), stray.end());
  }
  std::sort(dropped.begin(), dropped.end());
  return without(active, dropped);
}

}  // namespace

std::vector<ChosenChapter> choose_chapters(const std::vector<HeadingLine>& lines,
                                           bool fallbacks_allowed) {
  std::map<std::pair<HeadingFamily, uint32_t>, Index> families;
  Index named;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const HeadingFamily family = lines[i].family;
    if (family == HeadingFamily::none || (is_fallback(family) && !fallbacks_allowed)) continue;
    if (family == HeadingFamily::named) named.push_back(i);
    // Each title before a number (鼠疫1, 鼠疫2 …) is a family of its own.
    const uint32_t group = family == HeadingFamily::titled_number ? lines[i].stream : 0;
    families[{family, group}].push_back(i);
  }

  Candidate best;
  for (const auto& entry : families) {
    if (entry.second.size() < kMinHeadings) continue;
    Candidate c = evaluate(lines, entry.first.first, entry.second, named);
    if (c.count < kMinHeadings || (is_fallback(c.family) && !c.in_sequence)) continue;
    if (best.family == HeadingFamily::none || better(c, best)) best = std::move(c);
  }
  if (best.family == HeadingFamily::none) return {};

  Index chosen = without_outliers(lines, best.active);
  if (best.family != HeadingFamily::named) chosen = merged(chosen, without(named, best.excluded));

  // A volume, or a heading with only blank lines after it, joins the chapter after it.
  std::vector<ChosenChapter> chapters;
  uint64_t group_start = kNoLine;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const HeadingLine& line = lines[chosen[k]];
    const uint64_t start = group_start != kNoLine ? group_start : line.offset;
    if (k + 1 < chosen.size()) {
      const HeadingLine& next = lines[chosen[k + 1]];
      const bool nothing_after = !line.glued && next.text_before == line.offset;
      const bool volume_before_chapter =
          line.kind == HeadingKind::volume && next.kind != HeadingKind::volume;
      if (nothing_after || volume_before_chapter) {
        group_start = start;
        continue;
      }
    }
    chapters.push_back({start, line.offset});
    group_start = kNoLine;
  }
  return chapters;
}
