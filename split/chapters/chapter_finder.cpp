#include "split/chapters/chapter_finder.h"

#include <algorithm>
#include <array>

#include "split/chapters/chapter_choice.h"
#include "split/chapters/chapter_heading.h"
#include "split/chapters/custom_chapters.h"
#include "split/chapters/line_gate.h"
#include "split/chapters/line_walker.h"
#include "split/text/text_codec.h"

namespace {

// Enough of a line's start for kHeadingLookahead code points of up to 4 bytes each.
constexpr std::size_t kHeadBytes = 4 * kHeadingLookahead;
// Whole lines up to this long are read for the title-and-number fallback (鼠疫1).
constexpr std::size_t kShortLineBytes = 96;
// Code points of heading titles kept from the scan (4 MiB); beyond, titles are read again.
constexpr std::size_t kMostTitleText = 1 << 20;
// A family with more lines than this is no chapter structure; forgetting it bounds memory
// (a few MiB a family).
constexpr std::size_t kMaxLinesPerFamily = 1 << 16;
constexpr std::size_t kFamilyCount = static_cast<std::size_t>(HeadingFamily::numbered_line) + 1;

bool is_blank_or_mark(char32_t c) {
  return is_heading_blank(c) || c == 0xFEFF;
}

// Decodes up to `most` code points of `bytes` into `text`; true when they took all the
// bytes. Bytes that are only a line's start (not `whole`) stop before a character that
// might be cut off at their end.
bool decode_into(Encoding encoding, const char* bytes, std::size_t length, bool whole,
                 std::size_t most, std::u32string* text) {
  constexpr std::size_t kLongestCharacter = 4;
  const std::size_t stop =
      whole || length < kLongestCharacter ? length : length - kLongestCharacter + 1;
  text->clear();
  std::size_t at = 0;
  while (at < stop && text->size() < most) {
    char32_t c;
    at += decode_char(encoding, bytes + at, length - at, &c);
    text->push_back(c);
  }
  return at >= length;
}

// Bytes of the blank (ASCII blank, tab, U+3000) or byte-order mark at `p`, or 0: the
// indentation of most lines, told without decoding.
std::size_t blank_bytes(Encoding encoding, const char* p, std::size_t avail) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  switch (encoding) {
    case Encoding::gbk:
      if (b[0] == ' ' || b[0] == '\t') return 1;
      return avail >= 2 && b[0] == 0xA1 && b[1] == 0xA1 ? 2 : 0;
    case Encoding::big5:
      if (b[0] == ' ' || b[0] == '\t') return 1;
      return avail >= 2 && b[0] == 0xA1 && b[1] == 0x40 ? 2 : 0;
    case Encoding::utf8:
      if (b[0] == ' ' || b[0] == '\t') return 1;
      if (avail < 3) return 0;
      return (b[0] == 0xE3 && b[1] == 0x80 && b[2] == 0x80) ||
                     (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
                 ? 3
                 : 0;
    case Encoding::utf16le:
    case Encoding::utf16be: {
      if (avail < 2) return 0;
      const unsigned unit = encoding == Encoding::utf16le ? b[0] | b[1] << 8 : b[0] << 8 | b[1];
      return unit == 0x20 || unit == 0x09 || unit == 0x3000 || unit == 0xFEFF ? 2 : 0;
    }
  }
  return 0;
}

// The first character of a line that is not a blank (or a byte-order mark), where it
// starts and how many characters come before it. False when the shown bytes are all blanks.
bool first_character(Encoding encoding, const LineHead& head, char32_t* first,
                     std::size_t* first_at, std::size_t* indent) {
  *indent = 0;
  for (std::size_t at = 0; at < head.length; ++(*indent)) {
    const std::size_t blank = blank_bytes(encoding, head.text + at, head.length - at);
    if (blank > 0) {
      at += blank;
      continue;
    }
    *first_at = at;
    at += decode_char(encoding, head.text + at, head.length - at, first);
    if (!is_blank_or_mark(*first)) return true;
  }
  return false;
}

// The heading lines of a source as one pass finds them, with what the choice needs to know
// about the lines between them.
class HeadingScan {
 public:
  // Takes one non-blank line: its heading, if any, found in `text` (the line decoded).
  void add(const Heading& heading, uint64_t start, uint64_t end, const std::u32string& text) {
    if (heading.family != HeadingFamily::none && !(is_fallback(heading.family) && !fallbacks_)) {
      keep(heading, start, end);
      keep_title(start, text, heading);
    }
    add_text(start);
  }
  // The title of the heading line at `start` as the scan saw it; none when it was not kept.
  std::optional<std::u32string> title_of(uint64_t start) const {
    const auto at =
        std::lower_bound(titles_.begin(), titles_.end(), start,
                         [](const TitleRef& ref, uint64_t offset) { return ref.offset < offset; });
    if (at == titles_.end() || at->offset != start) return std::nullopt;
    return std::u32string(title_text_, at->begin, at->length);
  }
  // Takes lines that hold text and no heading, the last of them: only its start counts.
  void add_text(uint64_t start) {
    last_text_ = start;
    if (first_text_ == kNoLine) first_text_ = start;
  }
  // Whether the fallback families may still be chosen: no strong family has 3 headings yet.
  bool fallbacks_allowed() const { return fallbacks_; }
  uint64_t first_text() const { return first_text_; }
  const std::vector<HeadingLine>& lines() const { return lines_; }

 private:
  void keep(const Heading& heading, uint64_t start, uint64_t end) {
    const std::size_t family = static_cast<std::size_t>(heading.family);
    if (family_lines_[family] == SIZE_MAX) return;  // forgotten
    if (++family_lines_[family] > kMaxLinesPerFamily) {
      family_lines_[family] = SIZE_MAX;
      forget([&](const HeadingLine& l) { return l.family == heading.family; });
      return;
    }
    HeadingLine line;
    line.offset = start;
    line.end = end;
    line.text_before = last_text_;
    line.number = heading.number;
    line.stream = heading.stream;
    line.prefix = heading.prefix;
    line.family = heading.family;
    line.kind = heading.kind;
    line.glued = heading.glued;
    line.doubtful = heading.doubtful;
    lines_.push_back(line);
    if (is_strong(heading.family) && !heading.doubtful) count(family, start);
  }
  // The counting of the choice, kept as the lines come: once a strong family has 3 counted
  // headings, the fallbacks are out.
  void count(std::size_t family, uint64_t start) {
    counted_[family].add(start);
    if (counted_[family].count() >= kMinHeadings && fallbacks_) {
      fallbacks_ = false;
      forget([](const HeadingLine& l) { return is_fallback(l.family); });
    }
  }
  template <typename Predicate>
  void forget(Predicate which) {
    lines_.erase(std::remove_if(lines_.begin(), lines_.end(), which), lines_.end());
  }
  // The titles of the heading lines, kept as far as kMostTitleText allows, so that the chosen
  // chapters' titles need no second read of their lines. The lines come in source order.
  void keep_title(uint64_t start, const std::u32string& text, const Heading& heading) {
    const std::size_t length = heading.title_end - heading.title_begin;
    if (title_text_.size() + length > kMostTitleText) return;
    if (!titles_.empty() && titles_.back().offset == start) return;
    titles_.push_back(
        {start, static_cast<uint32_t>(title_text_.size()), static_cast<uint32_t>(length)});
    title_text_.append(text, heading.title_begin, length);
  }

  struct TitleRef {
    uint64_t offset;
    uint32_t begin;
    uint32_t length;
  };
  std::vector<TitleRef> titles_;
  std::u32string title_text_;

  std::vector<HeadingLine> lines_;
  std::array<std::size_t, kFamilyCount> family_lines_{};
  std::array<HeadingCounter, kFamilyCount> counted_{};
  bool fallbacks_ = true;
  uint64_t last_text_ = kNoLine;
  uint64_t first_text_ = kNoLine;
};

// Where a line break begins in `bytes` (a line's start read again), or `length`.
std::size_t line_break_in(Encoding encoding, const char* bytes, std::size_t length) {
  if (encoding == Encoding::utf16le || encoding == Encoding::utf16be) {
    const std::size_t low = encoding == Encoding::utf16le ? 0 : 1;
    for (std::size_t at = 0; at + 1 < length; at += 2) {
      const char c = bytes[at + low];
      if (bytes[at + 1 - low] == 0 && (c == '\n' || c == '\r')) return at;
    }
    return length;
  }
  for (std::size_t at = 0; at < length; ++at) {
    if (bytes[at] == '\n' || bytes[at] == '\r') return at;
  }
  return length;
}

// The title of the heading line at `offset`, read again and looked at as the scan did.
// False on a read error.
bool read_title(const ByteReader& source, uint64_t size, Encoding encoding, uint64_t offset,
                char* buffer, std::u32string* text, std::u32string* title) {
  constexpr std::size_t kMarkRoom = 4;  // a byte-order mark before the first line's text
  const std::size_t want =
      static_cast<std::size_t>(std::min<uint64_t>(kHeadBytes + kMarkRoom, size - offset));
  if (source.read_at(offset, buffer, want) != static_cast<int64_t>(want)) return false;
  const std::size_t skip = offset == 0 ? byte_order_mark_length(encoding, buffer, want) : 0;
  const std::size_t shown = want - skip;
  const std::size_t line = line_break_in(encoding, buffer + skip, shown);
  bool whole = line < shown ? line <= kHeadBytes : offset + want == size && shown <= kHeadBytes;
  whole = decode_into(encoding, buffer + skip, std::min(line, kHeadBytes), whole, kHeadingLookahead,
                      text) &&
          whole;
  const Heading heading = match_heading(*text, whole);
  if (heading.family == HeadingFamily::none) {  // the source has changed since the scan
    *title = heading_line_title(*text);
  } else {
    *title = text->substr(heading.title_begin, heading.title_end - heading.title_begin);
  }
  return true;
}

// The heading a line is, looked at closely: its first characters decoded, the line itself
// only when they may begin a heading (or it is short enough for a fallback family's). A mark
// is looked for only after an opening bracket or with `blank_soon`. `*has_text` says whether
// the line holds more than blanks.
Heading heading_of(Encoding encoding, const LineHead& head, bool fallback_line, bool blank_soon,
                   std::u32string* text, bool* has_text) {
  char32_t first = 0;
  std::size_t first_at = 0, indent = 0;
  // A blank run longer than the shown bytes counts as text: it is no heading either way.
  *has_text = first_character(encoding, head, &first, &first_at, &indent) || !head.whole;
  if (!*has_text || indent > kMaxHeadingIndent) return {};
  if (!fallback_line) {
    // Most body lines that start like a heading (第二天, 后来) are told from one by their
    // first few characters; only the others are decoded as far as a heading can reach.
    const bool mark_first = may_open_mark(first) || blank_soon;
    const bool start_whole =
        decode_into(encoding, head.text + first_at, head.length - first_at, head.whole,
                    mark_first ? kMarkedStartLength : kHeadingStartLength, text) &&
        head.whole;
    const std::u32string_view start = *text;
    const bool marked =
        mark_first &&
        (may_open_mark(first) || start.substr(1, kMaxPrefixLength).find_first_of(U" \t\u3000") !=
                                     std::u32string_view::npos);
    if (!(may_start_heading(first) && may_begin_heading(start.substr(0, kHeadingStartLength))) &&
        !(marked && may_begin_marked_heading(start, start_whole)))
      return {};
  }
  const bool whole =
      decode_into(encoding, head.text, head.length, head.whole, kHeadingLookahead, text) &&
      head.whole;
  return match_heading(*text, whole);
}

std::optional<ChapterList> find_automatically(const ByteReader& source, uint64_t size,
                                              Encoding encoding, char* buffer,
                                              std::size_t buffer_size) {
  HeadingScan scan;
  LineWalker walker(source, size, encoding, buffer, buffer_size, kHeadBytes);
  std::u32string text;
  text.reserve(kHeadingLookahead);
  LineHead head;
  const LineGate gate(encoding);
  for (;;) {
    // Nearly every line is body text, told from its first bytes and passed over.
    const bool fallbacks = scan.fallbacks_allowed();
    uint64_t last_text = kNoLine;
    walker.pass_over(
        [&](const char* bytes, std::size_t length, std::size_t readable, bool whole) {
          if (fallbacks && whole && length <= kShortLineBytes) return LineWalker::Pass::stop;
          switch (gate.look(bytes, length, readable)) {
            case LineGate::Look::body:
              return LineWalker::Pass::text;
            case LineGate::Look::blank:
              return whole ? LineWalker::Pass::blank : LineWalker::Pass::text;
            default:
              return LineWalker::Pass::stop;
          }
        },
        &last_text);
    if (last_text != kNoLine) scan.add_text(last_text);
    if (!walker.next_line(&head)) break;
    // Nearly every line is told from its first bytes.
    const LineGate::Look look = gate.look(head.text, head.length, head.readable);
    // A blank run longer than the shown bytes counts as text: it is no heading either way.
    bool has_text = look != LineGate::Look::blank || !head.whole;
    const bool fallback_line =
        scan.fallbacks_allowed() && head.whole && head.length <= kShortLineBytes;
    Heading heading;
    if (look == LineGate::Look::closer || look == LineGate::Look::closer_with_blank ||
        (fallback_line && has_text)) {
      heading = heading_of(encoding, head, fallback_line, look == LineGate::Look::closer_with_blank,
                           &text, &has_text);
    }
    uint64_t end;
    if (!walker.end_line(&end)) return std::nullopt;
    if (has_text) scan.add(heading, head.start, end, text);
  }
  if (walker.failed()) return std::nullopt;

  ChapterList list;
  const ChapterChoice choice = choose_chapters(scan.lines(), scan.fallbacks_allowed());
  for (const ChosenChapter& chosen : choice.chapters) {
    Chapter chapter{chosen.offset, {}};
    if (std::optional<std::u32string> seen = scan.title_of(chosen.title_line)) {
      chapter.title = std::move(*seen);
    } else if (!read_title(source, size, encoding, chosen.title_line, buffer, &text,
                           &chapter.title)) {
      return std::nullopt;
    }
    list.chapters.push_back(std::move(chapter));
  }
  if (!list.chapters.empty()) {
    list.front_matter = scan.first_text() < list.chapters.front().offset;
    if (!list.front_matter) list.chapters.front().offset = 0;
    list.form = heading_form_name(choice.family, choice.stream);
  }
  return list;
}

}  // namespace

std::optional<ChapterList> find_chapters(const ByteReader& source, uint64_t size, Encoding encoding,
                                         const HeadingPattern* custom, char* buffer,
                                         std::size_t buffer_size) {
  if (buffer_size < kMinChapterBuffer) return std::nullopt;
  if (custom != nullptr)
    return find_chapters_by_pattern(source, size, encoding, *custom, buffer, buffer_size);
  return find_automatically(source, size, encoding, buffer, buffer_size);
}
