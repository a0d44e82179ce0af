#include "split/chapters/custom_chapters.h"

#include <algorithm>
#include <string>

#include "split/chapters/chapter_choice.h"
#include "split/chapters/chapter_heading.h"
#include "split/chapters/line_matcher.h"
#include "split/chapters/line_walker.h"
#include "split/text/text_codec.h"

namespace {

constexpr std::size_t kLongestCharacter = 4;  // bytes

// `length` bytes of a line decoded, as far as they hold whole characters: all of them when
// they reach the line's end (`whole`), else up to a character that might be cut off at their
// end. Returns the bytes decoded.
template <typename Take>
std::size_t decode_line_bytes(Encoding encoding, const char* bytes, std::size_t length, bool whole,
                              Take take) {
  const std::size_t stop =
      whole || length < kLongestCharacter ? length : length - kLongestCharacter + 1;
  std::size_t at = 0;
  while (at < stop) {
    char32_t c;
    at += decode_char(encoding, bytes + at, length - at, &c);
    if (!take(c)) break;
  }
  return at;
}

// Whether the line's head holds more than blanks (ASCII blanks, tabs, U+3000) and
// byte-order marks; a head of nothing but blanks that is not the whole line counts as text.
bool holds_text(Encoding encoding, const LineHead& head) {
  bool text = false;
  decode_line_bytes(encoding, head.text, head.length, head.whole, [&](char32_t c) {
    text = !is_heading_blank(c) && c != 0xFEFF;
    return !text;
  });
  return text || !head.whole;
}

// Feeds the matcher the whole line, piece by piece, until its answer is settled. `head`,
// the line's start, is kept in `*head_bytes` when the window moves past it. False on a read
// error.
bool match_line(LineWalker& walker, Encoding encoding, const LineHead& head, LineMatcher& matcher,
                std::string* head_bytes, bool* head_moved) {
  // Code points are fed in batches, small at first: most patterns settle most lines by their
  // first few characters.
  constexpr std::size_t kFirstBatch = 4, kBatch = 256;
  char32_t batch[kBatch];
  std::size_t batch_size = kFirstBatch;
  *head_moved = false;
  matcher.begin_line();
  uint64_t done = 0;
  for (;;) {
    LinePiece piece;
    if (!walker.line_piece(done, &piece)) return false;
    std::size_t in_batch = 0;
    bool open = true;
    done += decode_line_bytes(encoding, piece.text, piece.length, piece.last, [&](char32_t c) {
      batch[in_batch++] = c;
      if (in_batch < batch_size) return true;
      open = matcher.feed(batch, in_batch);
      in_batch = 0;
      batch_size = std::min(batch_size * 4, kBatch);
      return open;
    });
    if (open && in_batch > 0) open = matcher.feed(batch, in_batch);
    if (!open || piece.last) return true;
    if (!*head_moved) {  // the next piece may move the window past the head
      head_bytes->assign(head.text, head.length);
      *head_moved = true;
    }
  }
}

// The title of a matched line from its head: its first kTitleLineBytes bytes.
std::u32string title_of(Encoding encoding, const char* head, std::size_t length, bool whole) {
  std::u32string text;
  decode_line_bytes(encoding, head, length, whole, [&](char32_t c) {
    text.push_back(c);
    return true;
  });
  return heading_line_title(text);
}

}  // namespace

std::u32string heading_line_title(std::u32string_view line) {
  std::size_t begin = 0, end = line.size();
  while (begin < end && is_heading_blank(line[begin])) ++begin;
  while (end > begin && is_heading_blank(line[end - 1])) --end;
  if (end - begin > kMaxHeadingLength) {
    const std::u32string_view marks = U"。！？；，…：“「!?;,:\"";
    std::size_t cut = begin;
    while (cut < begin + kMaxHeadingLength && marks.find(line[cut]) == std::u32string_view::npos)
      ++cut;
    end = cut;
    while (end > begin && is_heading_blank(line[end - 1])) --end;
  }
  return std::u32string(line.substr(begin, end - begin));
}

std::optional<ChapterList> find_chapters_by_pattern(const ByteReader& source, uint64_t size,
                                                    Encoding encoding,
                                                    const HeadingPattern& pattern, char* buffer,
                                                    std::size_t buffer_size) {
  if (buffer_size < kMinChapterBuffer) return std::nullopt;
  ChapterList list;
  uint64_t first_text = kNoLine;
  LineWalker walker(source, size, encoding, buffer, buffer_size, kTitleLineBytes);
  LineMatcher matcher(pattern);
  std::string head_bytes;
  LineHead head;
  while (walker.next_line(&head)) {
    if (first_text == kNoLine && holds_text(encoding, head)) first_text = head.start;
    bool head_moved = false;
    if (!match_line(walker, encoding, head, matcher, &head_bytes, &head_moved)) return std::nullopt;
    if (matcher.end_line()) {
      const char* text = head_moved ? head_bytes.data() : head.text;
      list.chapters.push_back({head.start, title_of(encoding, text, head.length, head.whole)});
    }
    uint64_t end;
    if (!walker.end_line(&end)) return std::nullopt;
  }
  if (walker.failed()) return std::nullopt;
  if (!list.chapters.empty()) {
    list.front_matter = first_text < list.chapters.front().offset;
    if (!list.front_matter) list.chapters.front().offset = 0;
  }
  return list;
}
