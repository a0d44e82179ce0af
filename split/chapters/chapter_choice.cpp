#include "split/chapters/chapter_choice.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

namespace {

constexpr uint64_t kContentsGap = 80;  // at most this between lines of a contents table
constexpr std::size_t kMinContentsLines = 2;
// The body's first numbered heading comes within this many heading lines after a table.
constexpr std::size_t kContentsFollowers = 32;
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

Index merged(const Index& a, const Index& b) {  // both sorted, apart
  Index all;
  std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(all));
  return all;
}

Index united(const Index& a, const Index& b) {  // both sorted
  Index all;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(all));
  return all;
}

// The mark that stands before most of the marked lines among `members`, and before a third
// of them all and 2 at least: a site's or a book's name before the headings (a table of
// contents may list them without it). 0 for none.
uint32_t common_mark(const Lines& lines, const Index& members) {
  std::map<uint32_t, std::size_t> counts;
  std::size_t marked = 0;
  for (std::size_t i : members) {
    if (lines[i].prefix != 0) {
      ++counts[lines[i].prefix];
      ++marked;
    }
  }
  uint32_t mark = 0;
  std::size_t most = 0;
  for (const auto& entry : counts) {
    if (entry.second > most) {
      mark = entry.first;
      most = entry.second;
    }
  }
  return most >= 2 && most * 2 > marked && most * 3 >= members.size() ? mark : 0;
}

// The lines of `members` without a mark or with `mark`.
Index with_mark(const Lines& lines, const Index& members, uint32_t mark) {
  Index kept;
  for (std::size_t i : members) {
    if (lines[i].prefix == 0 || lines[i].prefix == mark) kept.push_back(i);
  }
  return kept;
}

// How many lines from all[first] on, up to all[last], form a table of contents: none
// unless the numbers start again, either after the run (with the first numbered line of
// one of the run's streams among the 32 heading lines after it) or inside it (a line of the
// family whose number is below its stream's highest so far, or a named section seen
// before). The numbers may start again inside a table too, when it lists each volume's
// chapters from 1: where they start again for the last time with at most one chapter line
// after it, the body begins; otherwise the table is the whole run when the numbers start
// again after it. A table that opens with a volume may number each volume's chapters from
// 1 again; in any other, the volume lines right before the numbers start again are the
// body's.
std::size_t contents_length(const Lines& lines, const Index& all, std::size_t first,
                            std::size_t last, HeadingFamily family) {
  struct Seen {
    int64_t highest;
    uint64_t last_offset;
  };
  constexpr std::size_t kNone = SIZE_MAX;
  std::map<uint64_t, Seen> streams;
  std::map<uint32_t, int64_t> names;  // named sections seen, with their highest number
  Index starts_again;                 // where the numbers start again inside the run
  uint64_t last_volume = 0;
  bool any_volume = false;
  bool any_numbered = false;
  bool volumes_lead = false;         // the run's first numbered line is a volume
  std::size_t volumes_from = kNone;  // the first of the volume lines right before line k
  auto start_again = [&](std::size_t k) {
    starts_again.push_back(volumes_from != kNone ? volumes_from : k);
    streams.clear();
    names.clear();
  };
  for (std::size_t k = first; k <= last; ++k) {
    const HeadingLine& line = lines[all[k]];
    if (line.family == HeadingFamily::named && family != HeadingFamily::named) {
      const auto it = names.find(line.stream);
      if (it != names.end() && (line.number < 0 || line.number <= it->second)) start_again(k);
      names[line.stream] = line.number;
      continue;
    }
    if (line.family != family || line.number < 0) continue;
    if (!any_numbered) volumes_lead = line.kind == HeadingKind::volume;
    any_numbered = true;
    const auto it = streams.find(stream_key(line));
    if (it == streams.end()) {
      streams.emplace(stream_key(line), Seen{line.number, line.offset});
    } else {
      const bool after_volume = volumes_lead && line.kind != HeadingKind::volume && any_volume &&
                                last_volume > it->second.last_offset;
      // Lower, not equal: a table may list a chapter in parts (上, 下) under one number.
      if (line.number < it->second.highest && !after_volume) {
        start_again(k);
        streams.emplace(stream_key(line), Seen{line.number, line.offset});
      } else {
        it->second = {std::max(it->second.highest, line.number), line.offset};
      }
    }
    if (line.kind == HeadingKind::volume) {
      any_volume = true;
      last_volume = line.offset;
      if (volumes_from == kNone) volumes_from = k;
    } else {
      volumes_from = kNone;
    }
  }
  bool again_after = false;
  const std::size_t stop = std::min(all.size(), last + 1 + kContentsFollowers);
  for (std::size_t k = last + 1; k < stop && !streams.empty(); ++k) {
    const HeadingLine& line = lines[all[k]];
    if (line.family != family || line.number < 0) continue;
    const auto it = streams.find(stream_key(line));
    if (it != streams.end()) {
      again_after = line.number <= it->second.highest;
      break;
    }
  }
  const std::size_t whole = last + 1 - first;
  if (starts_again.empty()) return again_after ? whole : 0;
  const std::size_t body = starts_again.back();
  std::size_t chapters_after = 0;
  for (std::size_t k = body; k <= last; ++k) {
    const HeadingLine& line = lines[all[k]];
    if (line.family == family && line.kind == HeadingKind::chapter) ++chapters_after;
  }
  if (chapters_after <= 1) return body - first;
  return again_after ? whole : starts_again.front() - first;
}

// Whether the first numbered line of the family in all[first..last] goes back: its number is
// at most the highest its stream reached before the run, with no volume between.
bool goes_back(const Lines& lines, const Index& all, std::size_t first, std::size_t last,
               HeadingFamily family, const std::map<uint64_t, std::pair<int64_t, uint64_t>>& before,
               const Volumes& volumes) {
  for (std::size_t k = first; k <= last; ++k) {
    const HeadingLine& line = lines[all[k]];
    if (line.family != family || line.number < 0) continue;
    const auto it = before.find(stream_key(line));
    return it != before.end() && line.number <= it->second.first &&
           !volumes.between(it->second.second, line.offset);
  }
  return false;
}

// The lines of tables of contents among `all`: 2 or more lines, each within 80 bytes of the
// end of the one before, after which the family's numbers start again (a table before the
// chapters) or whose numbers go back (a table after them).
Index tables_of_contents(const Lines& lines, const Index& all, HeadingFamily family) {
  Volumes volumes;
  for (std::size_t i : all) {
    if (lines[i].family == family && lines[i].kind == HeadingKind::volume)
      volumes.add(lines[i].offset);
  }
  std::map<uint64_t, std::pair<int64_t, uint64_t>> before;  // highest number, last offset
  Index marked;
  for (std::size_t i = 0; i < all.size();) {
    std::size_t j = i;
    while (j + 1 < all.size() && lines[all[j + 1]].offset - lines[all[j]].end <= kContentsGap) ++j;
    std::size_t length = 0;
    if (j + 1 - i >= kMinContentsLines) {
      length = goes_back(lines, all, i, j, family, before, volumes)
                   ? j + 1 - i
                   : contents_length(lines, all, i, j, family);
    }
    if (length >= kMinContentsLines) {
      marked.insert(marked.end(), all.begin() + static_cast<std::ptrdiff_t>(i),
                    all.begin() + static_cast<std::ptrdiff_t>(i + length));
    }
    for (std::size_t k = i; k <= j; ++k) {
      const HeadingLine& line = lines[all[k]];
      if (line.family != family || line.number < 0) continue;
      auto& seen = before.try_emplace(stream_key(line), line.number, line.offset).first->second;
      seen = {std::max(seen.first, line.number), line.offset};
    }
    i = j + 1;
  }
  return marked;
}

Volumes volumes_of(const Lines& lines, const Index& members) {
  Volumes volumes;
  for (std::size_t i : members) {
    if (lines[i].kind == HeadingKind::volume && !lines[i].doubtful) volumes.add(lines[i].offset);
  }
  return volumes;
}

// The doubtful lines of `members` that do not run in sequence with their stream: a doubtful
// line counts when its number comes next after one of the two lines counted before it in
// the stream without repeating the last one's (or it opens the stream with 1 or 0, or with
// the number before the next line's), and one of the next three lines comes next after it,
// the very next not repeating it (a sentence that names the chapter whose heading follows).
Index unfit_doubtful_lines(const Lines& lines, const Index& members, const Volumes& volumes) {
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
      if (!line.doubtful) {
        before_last = last;
        last = k;
        continue;
      }
      auto comes_after = [&](std::size_t p) {
        return p != kNone && next_in_line(lines[s[p]], line);
      };
      bool after_ok;
      if (last == kNone) {
        after_ok = line.number <= 1 || (k + 1 < s.size() && next_in_line(line, lines[s[k + 1]]));
      } else {
        // Not when it repeats the number of the line before it: 第二回来的人 after 第02回.
        after_ok =
            (comes_after(last) || comes_after(before_last)) && lines[s[last]].number != line.number;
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

// Whether `active` are unmistakably a book's chapters however few: none doubtful, and the
// chapters (the volumes, when they are the chapters) numbered 0 or 1 at first and then each
// the next, or 1 again after a volume.
bool unmistakable(const Lines& lines, const Index& active, bool volumes_are_chapters) {
  const HeadingKind chapter_kind =
      volumes_are_chapters ? HeadingKind::volume : HeadingKind::chapter;
  const HeadingLine* previous = nullptr;
  bool volume_since = false;
  for (std::size_t i : active) {
    const HeadingLine& line = lines[i];
    if (line.doubtful) return false;
    if (line.kind != chapter_kind) {
      volume_since = true;
      continue;
    }
    const bool next = previous == nullptr ? line.number == 0 || line.number == 1
                                          : line.number == previous->number + 1 ||
                                                (line.number == 1 && volume_since);
    if (!next) return false;
    previous = &line;
    volume_since = false;
  }
  return previous != nullptr;
}

// How a candidate qualifies, best first.
enum class Tier : uint8_t {
  counted,       // enough counted headings
  unmistakable,  // a strong family's few unmistakable headings
  fallback,      // a fallback family's counted headings in sequence
  named_alone,   // named sections and nothing else
  none,
};

// One form's claim to be the source's chapters.
struct Candidate {
  HeadingFamily family = HeadingFamily::none;
  uint32_t stream = 0;  // its chapters' stream
  bool volumes_are_chapters = false;
  Index active;  // its lines that count
  Index named;   // the named sections beside them
  std::size_t count = 0;
  bool in_sequence = false;
  Tier tier = Tier::none;
};

Candidate evaluate(const Lines& lines, HeadingFamily family, uint32_t stream,
                   bool volumes_are_chapters, const Index& members, const Index& named) {
  Candidate c;
  c.family = family;
  c.stream = stream;
  c.volumes_are_chapters = volumes_are_chapters;
  const uint32_t mark = common_mark(lines, members);
  const Index kept = with_mark(lines, members, mark);
  const Index beside = family == HeadingFamily::named ? Index() : with_mark(lines, named, mark);
  const Index excluded = tables_of_contents(lines, merged(kept, beside), family);
  Index rest = without(kept, excluded);
  rest = without(rest, unfit_doubtful_lines(lines, rest, volumes_of(lines, rest)));
  c.active = rest;
  c.named = without(beside, excluded);

  HeadingCounter counter;
  for (std::size_t i : c.active) counter.add(lines[i].offset);
  c.count = counter.count();
  const Volumes volumes = volumes_are_chapters ? Volumes() : volumes_of(lines, c.active);
  std::size_t steps = 0, good = 0;
  for (const auto& entry : streams_of(lines, c.active)) {
    const Index& s = entry.second;
    for (std::size_t k = 1; k < s.size(); ++k) {
      ++steps;
      if (follows(lines[s[k - 1]], lines[s[k]], volumes)) ++good;
    }
  }
  c.in_sequence = steps > 0 && good * 100 >= steps * kInSequencePercent;

  if (family == HeadingFamily::named) {
    if (c.count >= kMinHeadings) c.tier = Tier::named_alone;
  } else if (c.count >= kMinHeadings && (is_strong(family) || c.in_sequence)) {
    c.tier = is_fallback(family) ? Tier::fallback : Tier::counted;
  } else if (is_strong(family) && unmistakable(lines, c.active, volumes_are_chapters)) {
    c.tier = Tier::unmistakable;
  }
  return c;
}

// Better: qualified the better way, in sequence, of the more specific family, with more
// headings.
bool better(const Candidate& a, const Candidate& b) {
  return std::make_tuple(-static_cast<int>(a.tier), a.in_sequence, -static_cast<int>(a.family),
                         a.count) > std::make_tuple(-static_cast<int>(b.tier), b.in_sequence,
                                                    -static_cast<int>(b.family), b.count);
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

// The chosen lines without their outliers: volumes first, whose places then let the
// chapters' numbers start again.
Index without_outliers(const Lines& lines, const Index& active, bool volumes_are_chapters) {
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
  if (volumes_are_chapters) kept_volumes = Volumes();
  for (const auto& entry : streams) {
    if (lines[entry.second.front()].kind == HeadingKind::volume) continue;
    const Index stray = outliers(lines, entry.second, kept_volumes);
    dropped.insert(dropped.end(), stray.begin(), stray.end());
  }
  std::sort(dropped.begin(), dropped.end());
  return without(active, dropped);
}

// Every candidate among the lines: each unit of a family with the family's volumes, and the
// family's volumes alone; for titled numbers, each title.
std::vector<Candidate> candidates_of(const Lines& lines, bool fallbacks_allowed,
                                     const Index& named) {
  std::map<std::pair<HeadingFamily, uint32_t>, Index> families;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const HeadingFamily family = lines[i].family;
    if (family == HeadingFamily::none || family == HeadingFamily::named ||
        (is_fallback(family) && !fallbacks_allowed))
      continue;
    // Each title before a number (鼠疫1, 鼠疫2 …) is a family of its own.
    const uint32_t group = family == HeadingFamily::titled_number ? lines[i].stream : 0;
    families[{family, group}].push_back(i);
  }
  std::vector<Candidate> candidates;
  for (const auto& entry : families) {
    const HeadingFamily family = entry.first.first;
    const Index& members = entry.second;
    Index volumes;
    std::map<uint32_t, Index> units;
    std::map<uint32_t, std::size_t> volume_units;
    for (std::size_t i : members) {
      if (lines[i].kind == HeadingKind::volume) {
        volumes.push_back(i);
        ++volume_units[lines[i].stream];
      } else {
        units[lines[i].stream].push_back(i);
      }
    }
    for (const auto& unit : units) {
      candidates.push_back(
          evaluate(lines, family, unit.first, false, merged(unit.second, volumes), named));
    }
    if (!volumes.empty()) {
      const auto most =
          std::max_element(volume_units.begin(), volume_units.end(),
                           [](const auto& a, const auto& b) { return a.second < b.second; });
      candidates.push_back(evaluate(lines, family, most->first, true, volumes, named));
    }
  }
  return candidates;
}

}  // namespace

ChapterChoice choose_chapters(const std::vector<HeadingLine>& lines, bool fallbacks_allowed) {
  Index named;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].family == HeadingFamily::named) named.push_back(i);
  }
  const std::vector<Candidate> candidates = candidates_of(lines, fallbacks_allowed, named);
  Candidate best;
  for (const Candidate& c : candidates) {
    if (c.tier != Tier::none && (best.tier == Tier::none || better(c, best))) best = c;
  }
  if (best.tier == Tier::none) {
    best = evaluate(lines, HeadingFamily::named, 0, false, named, Index());
    if (best.tier == Tier::none) return {};
  }

  // Another unit of the family joins when it is in sequence on its own (第N节 within 第N章);
  // a stray line of another unit stays in the body.
  Index chosen = best.active;
  for (const Candidate& c : candidates) {
    if (c.family == best.family && c.stream != best.stream && !c.volumes_are_chapters &&
        !best.volumes_are_chapters && c.family != HeadingFamily::titled_number &&
        c.tier == Tier::counted && c.in_sequence)
      chosen = united(chosen, c.active);
  }
  chosen = without_outliers(lines, chosen, best.volumes_are_chapters);
  chosen = united(chosen, best.named);

  // A volume, or a heading with only blank lines after it, joins the chapter after it.
  ChapterChoice choice;
  choice.family = best.family;
  choice.stream = best.stream;
  uint64_t group_start = kNoLine;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const HeadingLine& line = lines[chosen[k]];
    const uint64_t start = group_start != kNoLine ? group_start : line.offset;
    if (k + 1 < chosen.size()) {
      const HeadingLine& next = lines[chosen[k + 1]];
      const bool nothing_after = !line.glued && next.text_before == line.offset;
      const bool volume_before_chapter = !best.volumes_are_chapters &&
                                         line.kind == HeadingKind::volume &&
                                         next.kind != HeadingKind::volume;
      if (nothing_after || volume_before_chapter) {
        group_start = start;
        continue;
      }
    }
    choice.chapters.push_back({start, line.offset});
    group_start = kNoLine;
  }
  return choice;
}
