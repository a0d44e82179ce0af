#include "split/chapters/chapter_heading.h"

#include <algorithm>
#include <iterator>

#include "split/chapters/heading_number.h"

namespace {

constexpr std::u32string_view kOpeningBrackets = U"【〖[「『〔";
// What may follow a heading's number or unit before its title (closing brackets included).
constexpr std::u32string_view kSeparators = U"：:、.．·_-—–)）】〗」』]〕";
constexpr std::u32string_view kUnits = U"章回节卷集部篇话幕節話";
constexpr std::u32string_view kVolumeUnits = U"卷部";

// Right after a unit, these make the unit part of a sentence (第三章了，…; 第一章的结尾…).
constexpr std::u32string_view kSentenceAfterUnit =
    U"了的地得是就也都又还在把被和与及或跟同吗呢吧啊呀嘛里时，。？！…；,?!;～~";
// Words that start right after a unit in sentences about a chapter rather than in titles.
constexpr std::u32string_view kWordsAfterUnit[] = {
    U"中的", U"中，", U"中。", U"之后", U"之前", U"之中", U"之内", U"以后",
    U"以前", U"以来", U"以上", U"以下", U"已经", U"里面", U"开头", U"结尾",
    U"末尾", U"最后", U"后面", U"前面", U"说的", U"说了", U"讲的", U"讲了",
    U"写的", U"写了", U"写到", U"提到", U"提及", U"到第", U"至第", U"结束",
};
// A unit with the character after it making one word: 第三节课, 第一回合, 一部分 …
constexpr std::u32string_view kUnitWords[] = {
    U"节课", U"节目", U"节日", U"节奏", U"节约", U"节省", U"节气", U"节假", U"节拍", U"节点",
    U"节制", U"回合", U"回来", U"回去", U"回到", U"回家", U"回头", U"回应", U"回答", U"回忆",
    U"回复", U"回事", U"回报", U"回想", U"回过", U"集合", U"集体", U"集中", U"集团", U"集会",
    U"集市", U"集结", U"集训", U"部分", U"部门", U"部队", U"部长", U"部下", U"部位", U"部落",
    U"部署", U"部件", U"篇幅", U"篇章", U"话题", U"话语", U"话说", U"话音", U"话筒", U"话里",
    U"章节", U"章程", U"卷子", U"卷入", U"卷起", U"卷着", U"幕后", U"幕布", U"幕僚",
};

// Longest first, so that 序章 is found before 序 and 番外篇 before 番外.
constexpr std::u32string_view kSectionNames[] = {
    U"完本感言", U"上架感言", U"完结感言", U"番外篇", U"序章", U"序言", U"序幕",
    U"楔子",     U"引子",     U"引言",     U"前言",   U"终章", U"終章", U"尾声",
    U"尾聲",     U"后记",     U"後記",     U"番外",   U"外传", U"外傳", U"序",
};

struct WesternWord {
  std::u32string_view word;  // lower case
  HeadingKind kind;
  uint32_t stream;
};
// "volume" before "vol", which would take its first letters.
constexpr WesternWord kWesternWords[] = {
    {U"chapter", HeadingKind::chapter, 1}, {U"episode", HeadingKind::chapter, 2},
    {U"volume", HeadingKind::volume, 3},   {U"vol", HeadingKind::volume, 3},
    {U"part", HeadingKind::volume, 4},
};

// Where a glued heading's title ends: at the first of these after the heading proper.
constexpr std::u32string_view kSentenceMarks = U"。！？；，…：“「!?;,:\"";
// Not in a fallback title that precedes a number (鼠疫1): a sentence or a quotation.
constexpr std::u32string_view kNotInShortTitle =
    U"，。！？；：、,.!?;:\"“”‘’…（）()【】[]「」『』《》 \t\u3000";

constexpr std::size_t kMaxBlanksAroundNumber = 2;
constexpr std::size_t kMaxNumberedLineDigits = 6;
constexpr std::size_t kMaxTitledNumberLength = 24;
constexpr std::size_t kMaxShortTitleLength = 20;

bool contains(std::u32string_view set, char32_t c) {
  return set.find(c) != std::u32string_view::npos;
}

bool starts_with(std::u32string_view text, std::u32string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

char32_t ascii_lower(char32_t c) {
  return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

bool starts_with_word(std::u32string_view text, std::u32string_view lower_word) {
  if (text.size() < lower_word.size()) return false;
  for (std::size_t i = 0; i < lower_word.size(); ++i) {
    if (ascii_lower(text[i]) != lower_word[i]) return false;
  }
  return true;
}

// A blank, a separator or the end: what may follow a heading's word or number.
bool ends_heading_word(std::u32string_view line, std::size_t at, std::size_t end) {
  return at == end || is_heading_blank(line[at]) || contains(kSeparators, line[at]);
}

std::size_t skip_blanks(std::u32string_view line, std::size_t at, std::size_t end,
                        std::size_t most) {
  for (std::size_t n = 0; n < most && at < end && is_heading_blank(line[at]); ++n) ++at;
  return at;
}

char32_t simplified_unit(char32_t unit) {
  return unit == U'節' ? U'节' : unit == U'話' ? U'话' : unit;
}

// Whether the text after a unit turns the unit into part of a word or a sentence.
bool is_sentence_after_unit(char32_t unit, std::u32string_view after) {
  if (after.empty()) return false;
  if (contains(kSentenceAfterUnit, after[0])) return true;
  for (std::u32string_view word : kWordsAfterUnit) {
    if (starts_with(after, word)) return true;
  }
  const char32_t pair[2] = {simplified_unit(unit), after[0]};
  for (std::u32string_view word : kUnitWords) {
    if (word == std::u32string_view(pair, 2)) return true;
  }
  return false;
}

// 第 + number + unit at `at`; on success the position after the unit.
bool match_numbered(std::u32string_view line, std::size_t at, std::size_t end, Heading* h,
                    std::size_t* after_unit) {
  if (at >= end || line[at] != U'第') return false;
  std::size_t q = skip_blanks(line, at + 1, end, kMaxBlanksAroundNumber);
  const HeadingNumber number = read_heading_number(line.substr(q, end - q));
  if (number.length == 0) return false;
  q = skip_blanks(line, q + number.length, end, kMaxBlanksAroundNumber);
  if (q >= end || !contains(kUnits, line[q])) return false;
  const char32_t unit = line[q++];
  if (!ends_heading_word(line, q, end) && is_sentence_after_unit(unit, line.substr(q, end - q)))
    return false;
  h->family = HeadingFamily::numbered;
  h->kind = contains(kVolumeUnits, unit) ? HeadingKind::volume : HeadingKind::chapter;
  h->number = number.value;
  h->stream = simplified_unit(unit);
  *after_unit = q;
  return true;
}

bool match_named(std::u32string_view line, std::size_t at, std::size_t end, Heading* h) {
  for (std::size_t which = 0; which < std::size(kSectionNames); ++which) {
    const std::u32string_view name = kSectionNames[which];
    if (!starts_with(line.substr(at, end - at), name)) continue;
    std::size_t q = at + name.size();
    HeadingNumber number;
    if (ends_heading_word(line, q, end)) {
      // Alone, or a blank or separator and then a title or a number.
      while (q < end && (is_heading_blank(line[q]) || contains(kSeparators, line[q]))) ++q;
      number = read_heading_number(line.substr(q, end - q));
    } else {  // 番外一, 番外2：…
      number = read_heading_number(line.substr(q, end - q));
      if (number.length == 0 || !ends_heading_word(line, q + number.length, end)) continue;
    }
    h->family = HeadingFamily::named;
    h->kind = HeadingKind::section;
    h->number = number.length > 0 ? number.value : -1;
    h->stream = static_cast<uint32_t>(which);
    return true;
  }
  return false;
}

bool match_western(std::u32string_view line, std::size_t at, std::size_t end, Heading* h) {
  for (const WesternWord& w : kWesternWords) {
    if (!starts_with_word(line.substr(at, end - at), w.word)) continue;
    std::size_t q = at + w.word.size();
    if (q < end && line[q] == U'.') ++q;
    q = skip_blanks(line, q, end, kMaxBlanksAroundNumber);
    const HeadingNumber number = read_arabic_number(line.substr(q, end - q));
    if (number.length == 0 || !ends_heading_word(line, q + number.length, end)) continue;
    h->family = HeadingFamily::western;
    h->kind = w.kind;
    h->number = number.value;
    h->stream = w.stream;
    return true;
  }
  return false;
}

// 1、标题, 001 标题, 12
bool match_numbered_line(std::u32string_view line, std::size_t at, std::size_t end, Heading* h) {
  const HeadingNumber number = read_arabic_number(line.substr(at, end - at));
  if (number.length == 0 || number.length > kMaxNumberedLineDigits) return false;
  const std::size_t q = at + number.length;
  if (!ends_heading_word(line, q, end)) return false;
  // 1.5 and 10:30 are numbers, not headings.
  if (q + 1 < end && contains(U".．:：", line[q]) && is_arabic_digit(line[q + 1])) return false;
  h->family = HeadingFamily::numbered_line;
  h->number = number.value;
  return true;
}

// A short title and a number at the end of the line: 鼠疫1, 自传(2), 自传（3）.
bool match_titled_number(std::u32string_view line, std::size_t at, std::size_t end, Heading* h) {
  if (end - at > kMaxTitledNumberLength || at >= end) return false;
  std::size_t digits_end = end;
  const char32_t last = line[end - 1];
  const bool in_parentheses = last == U')' || last == U'）';
  if (in_parentheses) --digits_end;
  std::size_t digits_begin = digits_end;
  while (digits_begin > at && is_arabic_digit(line[digits_begin - 1])) --digits_begin;
  if (digits_begin == digits_end || digits_end - digits_begin > kMaxNumberedLineDigits)
    return false;
  std::size_t title_end = digits_begin;
  if (in_parentheses) {
    const char32_t open = last == U')' ? U'(' : U'（';
    if (title_end == at || line[title_end - 1] != open) return false;
    --title_end;
  }
  if (title_end > at && is_heading_blank(line[title_end - 1])) --title_end;
  if (title_end == at || title_end - at > kMaxShortTitleLength || is_arabic_digit(line[at]))
    return false;
  uint32_t hash = 2166136261u;  // FNV-1a over the title's code points
  for (std::size_t i = at; i < title_end; ++i) {
    if (contains(kNotInShortTitle, line[i])) return false;
    hash = (hash ^ static_cast<uint32_t>(line[i])) * 16777619u;
  }
  h->family = HeadingFamily::titled_number;
  h->number = read_arabic_number(line.substr(digits_begin, digits_end - digits_begin)).value;
  h->stream = hash;
  return true;
}

// The end of a glued heading's title: its first sentence mark after the heading proper, or
// 40 code points from its start, without trailing blanks.
std::size_t glued_title_end(std::u32string_view line, std::size_t title_begin,
                            std::size_t after_unit, std::size_t end) {
  std::size_t at = after_unit;
  while (at < end && (is_heading_blank(line[at]) || contains(kSeparators, line[at]))) ++at;
  const std::size_t limit = std::min(end, title_begin + kMaxHeadingLength);
  while (at < limit && !contains(kSentenceMarks, line[at])) ++at;
  at = std::min(at, limit);
  while (at > title_begin && is_heading_blank(line[at - 1])) --at;
  return at;
}

}  // namespace

bool may_start_heading(char32_t c) {
  switch (c) {
    case U'第':  // numbered
    case U'正':  // 正文
    case U'【':
    case U'〖':
    case U'[':
    case U'「':
    case U'『':
    case U'〔':
    case U'序':  // named sections
    case U'楔':
    case U'引':
    case U'前':
    case U'终':
    case U'終':
    case U'尾':
    case U'后':
    case U'後':
    case U'番':
    case U'外':
    case U'完':
    case U'上':
    case U'C':  // Chapter, Episode, Part, Vol.
    case U'c':
    case U'E':
    case U'e':
    case U'P':
    case U'p':
    case U'V':
    case U'v':
      return true;
    default:
      return is_arabic_digit(c);  // numbered lines
  }
}

bool may_begin_heading(std::u32string_view start) {
  std::u32string_view s = start;
  if (s.size() < 2 && starts_with(U"正文", s)) return true;  // cut off inside 正文
  if (starts_with(s, U"正文")) {
    s.remove_prefix(2);
    while (!s.empty() && is_heading_blank(s.front())) s.remove_prefix(1);
  }
  if (!s.empty() && contains(kOpeningBrackets, s.front())) s.remove_prefix(1);
  if (s.empty() || is_arabic_digit(s.front())) return true;
  if (s.front() == U'第') {  // a number and a unit must follow
    std::size_t q = skip_blanks(s, 1, s.size(), kMaxBlanksAroundNumber);
    const HeadingNumber number = read_heading_number(s.substr(q));
    if (number.length == 0) return q == s.size();
    q = skip_blanks(s, q + number.length, s.size(), kMaxBlanksAroundNumber);
    return q == s.size() || contains(kUnits, s[q]);
  }
  if (s.front() < 0x80) {  // Chapter, Episode, Part, Vol., either of which may be cut off
    for (const WesternWord& w : kWesternWords) {
      const std::size_t n = std::min(s.size(), w.word.size());
      if (starts_with_word(s.substr(0, n), w.word.substr(0, n))) return true;
    }
    return false;
  }
  for (std::u32string_view name : kSectionNames) {
    if (name.front() == s.front() && (starts_with(s, name) || starts_with(name, s))) return true;
  }
  return false;
}

Heading match_heading(std::u32string_view line, bool whole) {
  std::size_t content = 0;
  while (content < line.size() && is_heading_blank(line[content])) ++content;
  if (content > kMaxHeadingIndent) return {};
  std::size_t end = line.size();
  if (whole) {
    while (end > content && is_heading_blank(line[end - 1])) --end;
  }
  if (content == end) return {};
  const bool long_line = !whole || end - content > kMaxHeadingLength;

  std::size_t title_begin = content;
  if (starts_with(line.substr(content), U"正文")) {
    title_begin = skip_blanks(line, content + 2, end, end);
  }
  std::size_t at = title_begin;
  if (at < end && contains(kOpeningBrackets, line[at])) ++at;

  Heading h;
  h.title_begin = title_begin;
  h.title_end = end;
  std::size_t after_unit = 0;
  if (match_numbered(line, at, end, &h, &after_unit)) {
    if (long_line) {
      h.glued = true;
      h.title_end = glued_title_end(line, title_begin, after_unit, end);
    }
    return h;
  }
  if (long_line) return {};
  if (match_named(line, at, end, &h) || match_western(line, at, end, &h) ||
      match_numbered_line(line, at, end, &h) || match_titled_number(line, title_begin, end, &h))
    return h;
  return {};
}
