#include "split/chapters/chapter_heading.h"

#include <algorithm>
#include <iterator>

#include "split/chapters/heading_number.h"

namespace {

constexpr std::u32string_view kOpeningBrackets = U"【〖[「『〔《（(";
// Marks: 【某书网】, [书名], 《书名》; not quotations, which open dialogue.
constexpr std::u32string_view kMarkOpeningBrackets = U"【〖[〔《（(";
constexpr std::u32string_view kClosingBrackets = U"】〗]」』〕》）)";
// What may begin a heading without a mark, the digits aside: 第, 正文, the named sections'
// first characters, Chapter, Episode, Part and Vol., Chinese numerals (headings without 第),
// and the opening brackets.
constexpr std::u32string_view kHeadingStarts =
    U"第正序楔引前终終尾后後番外完上CcEePpVv"
    U"〇零一壹二两兩贰貳三叁參四肆五伍六陆陸七柒八捌九玖十拾百佰千仟万萬"
    U"【〖[「『〔《（(";
// What may follow a heading's number or unit before its title (closing brackets included).
constexpr std::u32string_view kSeparators = U"：:、.．·_-—–)）】〗」』]〕》";
constexpr std::u32string_view kUnits = U"章回节卷集部篇话幕節話";
constexpr std::u32string_view kVolumeUnits = U"卷部";
// The units of a heading without 第 (三十章 标题): chapters only.
constexpr std::u32string_view kBareUnits = U"章回节话節話";

// Right after a unit, these make the unit part of a sentence (第三章了，…; 第一章的结尾…).
constexpr std::u32string_view kSentenceAfterUnit =
    U"了的地得是就也都又还在把被和与及或跟同吗呢吧啊呀嘛里时，。？！…；,?!;～~";
// Words that start right after a unit in sentences about a chapter rather than in titles.
constexpr std::u32string_view kWordsAfterUnit[] = {
    U"中的", U"中，", U"中。", U"之后", U"之前", U"之中", U"之内", U"以后", U"以前",
    U"以来", U"以上", U"以下", U"已经", U"里面", U"开头", U"结尾", U"末尾", U"最后",
    U"后面", U"前面", U"说的", U"说了", U"讲的", U"讲了", U"写的", U"写了", U"写到",
    U"提到", U"提及", U"到第", U"至第", U"结束", U"过后", U"过去",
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
// Traditional characters of the words above, with their simplified forms, so that one list
// serves books in either script (第三節課, 第一章裡寫過).
constexpr char32_t kTraditional[][2] = {
    {U'與', U'与'}, {U'來', U'来'}, {U'內', U'内'}, {U'會', U'会'}, {U'復', U'复'}, {U'後', U'后'},
    {U'應', U'应'}, {U'憶', U'忆'}, {U'嗎', U'吗'}, {U'報', U'报'}, {U'團', U'团'}, {U'寫', U'写'},
    {U'時', U'时'}, {U'氣', U'气'}, {U'節', U'节'}, {U'約', U'约'}, {U'結', U'结'}, {U'經', U'经'},
    {U'著', U'着'}, {U'裡', U'里'}, {U'訓', U'训'}, {U'話', U'话'}, {U'語', U'语'}, {U'說', U'说'},
    {U'講', U'讲'}, {U'過', U'过'}, {U'還', U'还'}, {U'長', U'长'}, {U'門', U'门'}, {U'開', U'开'},
    {U'隊', U'队'}, {U'頭', U'头'}, {U'題', U'题'}, {U'體', U'体'}, {U'點', U'点'},
};

// Longest first, so that 序章 is found before 序 and 番外篇 before 番外.
constexpr std::u32string_view kSectionNames[] = {
    U"完本感言", U"上架感言", U"完结感言", U"完結感言", U"番外篇", U"序章", U"序言", U"序幕",
    U"楔子",     U"引子",     U"引言",     U"前言",     U"终章",   U"終章", U"尾声", U"尾聲",
    U"后记",     U"後記",     U"番外",     U"外传",     U"外傳",   U"序",
};

struct WesternWord {
  std::u32string_view word;  // lower case
  HeadingKind kind;
  uint32_t stream;
  std::u32string_view form;  // how heading_form_name shows it
};
// "volume" before "vol", which would take its first letters.
constexpr WesternWord kWesternWords[] = {
    {U"chapter", HeadingKind::chapter, 1, U"Chapter N"},
    {U"episode", HeadingKind::chapter, 2, U"Episode N"},
    {U"volume", HeadingKind::volume, 3, U"Vol. N"},
    {U"vol", HeadingKind::volume, 3, U"Vol. N"},
    {U"part", HeadingKind::volume, 4, U"Part N"},
};

// Where a glued heading's title ends: at the first of these after the heading proper.
constexpr std::u32string_view kSentenceMarks = U"。！？；，…：“「!?;,:\"";
// In a short line, a title glued to its unit that holds one of these is a sentence
// (第五章他推开门，走了进去。): the line is a glued heading.
constexpr std::u32string_view kGluedSentenceMarks = U"。！？；，…!?;,";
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

char32_t simplified(char32_t c) {
  for (const auto& pair : kTraditional) {
    if (pair[0] == c) return pair[1];
  }
  return c;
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

std::size_t skip_blanks_and_separators(std::u32string_view line, std::size_t at, std::size_t end) {
  while (at < end && (is_heading_blank(line[at]) || contains(kSeparators, line[at]))) ++at;
  return at;
}

// Whether the text after a unit turns the unit into part of a word or a sentence.
bool is_sentence_after_unit(char32_t unit, std::u32string_view after) {
  if (after.empty()) return false;
  const char32_t next = simplified(after[0]);
  if (contains(kSentenceAfterUnit, next)) return true;
  const char32_t two[2] = {next, after.size() > 1 ? simplified(after[1]) : U'\0'};
  const std::u32string_view start(two, after.size() > 1 ? 2 : 1);
  for (std::u32string_view word : kWordsAfterUnit) {
    if (start == word) return true;
  }
  const char32_t pair[2] = {simplified(unit), next};
  for (std::u32string_view word : kUnitWords) {
    if (word == std::u32string_view(pair, 2)) return true;
  }
  return false;
}

// A unit at `at` (after a number) ends a heading's number part: sets the kind, the stream and
// whether a sentence's word follows; on success the position after the unit.
bool match_unit(std::u32string_view line, std::size_t at, std::size_t end,
                std::u32string_view units, Heading* h, std::size_t* after_unit) {
  if (at >= end || !contains(units, line[at])) return false;
  const char32_t unit = line[at++];
  h->kind = contains(kVolumeUnits, unit) ? HeadingKind::volume : HeadingKind::chapter;
  h->stream = simplified(unit);
  h->doubtful =
      !ends_heading_word(line, at, end) && is_sentence_after_unit(unit, line.substr(at, end - at));
  *after_unit = at;
  return true;
}

// 第 + number + unit at `at`; on success the position after the unit.
bool match_numbered(std::u32string_view line, std::size_t at, std::size_t end, Heading* h,
                    std::size_t* after_unit) {
  if (at >= end || line[at] != U'第') return false;
  std::size_t q = skip_blanks(line, at + 1, end, kMaxBlanksAroundNumber);
  const HeadingNumber number = read_heading_number(line.substr(q, end - q));
  if (number.length == 0) return false;
  q = skip_blanks(line, q + number.length, end, kMaxBlanksAroundNumber);
  if (!match_unit(line, q, end, kUnits, h, after_unit)) return false;
  h->family = HeadingFamily::numbered;
  h->number = number.value;
  return true;
}

// A number and a chapter unit without 第 at `at`: 三十章, 12章.
bool match_bare(std::u32string_view line, std::size_t at, std::size_t end, Heading* h,
                std::size_t* after_unit) {
  const HeadingNumber number = read_heading_number(line.substr(at, end - at));
  if (number.length == 0) return false;
  if (!match_unit(line, at + number.length, end, kBareUnits, h, after_unit)) return false;
  h->family = HeadingFamily::bare_numbered;
  h->number = number.value;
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
      q = skip_blanks_and_separators(line, q, end);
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

// Chapter 12, CHAPTER IV., Chapter Twenty-One, Part II; on success the position after the
// number.
bool match_western(std::u32string_view line, std::size_t at, std::size_t end, Heading* h,
                   std::size_t* after_number) {
  for (const WesternWord& w : kWesternWords) {
    if (!starts_with_word(line.substr(at, end - at), w.word)) continue;
    const std::size_t word_end = at + w.word.size();
    std::size_t q = word_end;
    if (q < end && line[q] == U'.') ++q;
    q = skip_blanks(line, q, end, kMaxBlanksAroundNumber);
    const std::u32string_view rest = line.substr(q, end - q);
    HeadingNumber number = read_arabic_number(rest);
    if (number.length == 0 && q > word_end) {  // words and Roman numerals stand apart
      number = read_roman_number(rest);
      if (number.length == 0) number = read_english_number(rest);
    }
    if (number.length == 0 || !ends_heading_word(line, q + number.length, end)) continue;
    h->family = HeadingFamily::western;
    h->kind = w.kind;
    h->number = number.value;
    h->stream = w.stream;
    *after_number = q + number.length;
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

uint32_t hash_of(std::u32string_view text) {
  uint32_t hash = 2166136261u;  // FNV-1a over the code points
  for (char32_t c : text) hash = (hash ^ static_cast<uint32_t>(c)) * 16777619u;
  return hash;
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
  for (std::size_t i = at; i < title_end; ++i) {
    if (contains(kNotInShortTitle, line[i])) return false;
  }
  h->family = HeadingFamily::titled_number;
  h->number = read_arabic_number(line.substr(digits_begin, digits_end - digits_begin)).value;
  h->stream = hash_of(line.substr(at, title_end - at));
  return true;
}

// The end of a glued heading's title: its first sentence mark after the heading proper, or
// 40 code points from its start, without trailing blanks.
std::size_t glued_title_end(std::u32string_view line, std::size_t title_begin,
                            std::size_t after_unit, std::size_t end) {
  std::size_t at = skip_blanks_and_separators(line, after_unit, end);
  const std::size_t limit = std::min(end, title_begin + kMaxHeadingLength);
  while (at < limit && !contains(kSentenceMarks, line[at])) ++at;
  at = std::min(at, limit);
  while (at > title_begin && is_heading_blank(line[at - 1])) --at;
  return at;
}

// Whether the title glued to a unit (no blank or separator between) holds a sentence mark.
bool glued_sentence(std::u32string_view line, std::size_t after_unit, std::size_t end) {
  if (ends_heading_word(line, after_unit, end)) return false;
  for (std::size_t at = after_unit; at < end; ++at) {
    if (contains(kGluedSentenceMarks, line[at])) return true;
  }
  return false;
}

// A volume heading with a chapter heading after it on its line (第一卷 第一章 开端) is that
// chapter's heading.
void take_chapter_after_volume(std::u32string_view line, std::size_t end, Heading* h,
                               std::size_t* after_unit) {
  const std::size_t at = skip_blanks_and_separators(line, *after_unit, end);
  Heading chapter;
  std::size_t after = 0;
  const bool found = h->family == HeadingFamily::western
                         ? match_western(line, at, end, &chapter, &after)
                         : match_numbered(line, at, end, &chapter, &after);
  if (!found || chapter.kind != HeadingKind::chapter) return;
  h->kind = chapter.kind;
  h->number = chapter.number;
  h->stream = chapter.stream;
  h->doubtful = chapter.doubtful;
  *after_unit = after;
}

// A heading that begins at `start`: after the indentation, or after a mark when `marked`
// (then no fallback: a mark is known only before a heading of its own).
Heading match_at(std::u32string_view line, std::size_t start, std::size_t end, bool whole,
                 bool marked) {
  const bool long_line = !whole || end - start > kMaxHeadingLength;
  std::size_t title_begin = start;
  if (starts_with(line.substr(start, end - start), U"正文")) {
    title_begin = skip_blanks(line, start + 2, end, end);
  }
  std::size_t at = title_begin;
  if (at < end && contains(kOpeningBrackets, line[at])) ++at;

  Heading h;
  h.title_begin = title_begin;
  h.title_end = end;
  std::size_t after_unit = 0;
  if (match_numbered(line, at, end, &h, &after_unit) ||
      match_bare(line, at, end, &h, &after_unit)) {
    if (h.kind == HeadingKind::volume) take_chapter_after_volume(line, end, &h, &after_unit);
    if (long_line || glued_sentence(line, after_unit, end)) {
      h.glued = true;
      h.doubtful = true;
      h.title_end = glued_title_end(line, title_begin, after_unit, end);
    }
    return h;
  }
  if (long_line) return {};
  std::size_t after_number = 0;
  if (match_western(line, at, end, &h, &after_number)) {
    if (h.kind == HeadingKind::volume) take_chapter_after_volume(line, end, &h, &after_number);
    return h;
  }
  if (match_named(line, at, end, &h)) return h;
  if (!marked &&
      (match_numbered_line(line, at, end, &h) || match_titled_number(line, title_begin, end, &h)))
    return h;
  return {};
}

// Where a mark that begins at `content` (【某书网】, 正文卷 + blank) may end before `p`, the
// place of a closing bracket or a blank: one past its last code point, or 0.
std::size_t mark_end_at(std::u32string_view line, std::size_t content, std::size_t p) {
  if (p == content) return 0;
  std::size_t mark_end = 0;
  if (is_heading_blank(line[p])) {
    mark_end = p;
  } else if (contains(kClosingBrackets, line[p]) && contains(kMarkOpeningBrackets, line[content])) {
    mark_end = p + 1;
  }
  return mark_end != 0 && mark_end - content <= kMaxPrefixLength ? mark_end : 0;
}

uint32_t mark_hash(std::u32string_view mark) {
  std::size_t begin = 0, end = mark.size();
  while (begin < end && is_heading_blank(mark[begin])) ++begin;
  while (end > begin && is_heading_blank(mark[end - 1])) --end;
  const uint32_t hash = hash_of(mark.substr(begin, end - begin));
  return hash == 0 ? 1 : hash;
}

// Whether a line whose text, after the indentation or a mark (when `marked`), begins with
// `s` may be a heading: false only where none can follow.
bool begins_like_heading(std::u32string_view s, bool marked) {
  if (s.size() < 2 && starts_with(U"正文", s)) return true;  // cut off inside 正文
  if (starts_with(s, U"正文")) {
    s.remove_prefix(2);
    while (!s.empty() && is_heading_blank(s.front())) s.remove_prefix(1);
  }
  if (!s.empty() && contains(kOpeningBrackets, s.front())) s.remove_prefix(1);
  if (s.empty() || (is_arabic_digit(s.front()) && !marked)) return true;  // numbered lines
  std::size_t q = 0;
  if (s.front() == U'第') q = skip_blanks(s, 1, s.size(), kMaxBlanksAroundNumber);
  if (s.front() == U'第' || is_chinese_numeral(s.front()) || is_arabic_digit(s.front())) {
    // A number and a unit follow.
    const HeadingNumber number = read_heading_number(s.substr(q));
    if (number.length == 0) return q == s.size();
    if (s.front() != U'第' && q + number.length < s.size())
      return contains(kBareUnits, s[q + number.length]);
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

}  // namespace

std::u32string_view heading_start_characters() {
  return kHeadingStarts;
}

std::u32string_view mark_opening_characters() {
  return kMarkOpeningBrackets;
}

bool may_start_heading(char32_t c) {
  static const std::u32string sorted = [] {
    std::u32string starts(kHeadingStarts);
    std::sort(starts.begin(), starts.end());
    return starts;
  }();
  return is_arabic_digit(c) || std::binary_search(sorted.begin(), sorted.end(), c);
}

bool may_open_mark(char32_t c) {
  return contains(kMarkOpeningBrackets, c);
}

bool may_begin_heading(std::u32string_view start) {
  return begins_like_heading(start, false);
}

bool may_begin_marked_heading(std::u32string_view start, bool whole) {
  if (start.empty()) return !whole;
  // After a mark: a closing bracket or a blank within its first code points, and then a
  // heading's start. A line shown too briefly to tell may be one.
  const std::size_t last = std::min(start.size(), kMaxPrefixLength + 1);
  for (std::size_t p = 1; p < last; ++p) {
    const std::size_t mark_end = mark_end_at(start, 0, p);
    if (mark_end == 0) continue;
    const std::size_t at = skip_blanks(start, mark_end, start.size(), start.size());
    if (at == start.size() ? !whole : begins_like_heading(start.substr(at), true)) return true;
  }
  return !whole && start.size() <= kMaxPrefixLength;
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
  const Heading h = match_at(line, content, end, whole, false);
  if (h.family != HeadingFamily::none) return h;
  const std::size_t last = std::min(end, content + kMaxPrefixLength + 1);
  for (std::size_t p = content + 1; p < last; ++p) {
    const std::size_t mark_end = mark_end_at(line, content, p);
    if (mark_end == 0) continue;
    const std::size_t start = skip_blanks(line, mark_end, end, end);
    if (start == end) continue;
    Heading marked = match_at(line, start, end, whole, true);
    if (marked.family == HeadingFamily::none) continue;
    marked.prefix = mark_hash(line.substr(content, mark_end - content));
    return marked;
  }
  return {};
}

std::u32string heading_form_name(HeadingFamily family, uint32_t stream) {
  switch (family) {
    case HeadingFamily::numbered:
      return std::u32string(U"第N") + static_cast<char32_t>(stream);
    case HeadingFamily::bare_numbered:
      return std::u32string(U"N") + static_cast<char32_t>(stream);
    case HeadingFamily::western:
      for (const WesternWord& w : kWesternWords) {
        if (w.stream == stream) return std::u32string(w.form);
      }
      return U"Chapter N";
    case HeadingFamily::named:
      return U"序章、番外等";
    case HeadingFamily::titled_number:
      return U"标题N";
    case HeadingFamily::numbered_line:
      return U"N、标题";
    case HeadingFamily::none:
      break;
  }
  return U"";
}
