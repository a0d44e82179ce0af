// Heading lines and lines that only look like them, each read from GBK, UTF-8 and UTF-16LE
// bytes; and the numbers they carry.
#include "split/chapters/chapter_heading.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "split/chapters/heading_number.h"
#include "split/chapters/line_gate.h"
#include "split/text/text_codec.h"
#include "tests/support/text_encode.h"

namespace {

using F = HeadingFamily;
using K = HeadingKind;

struct LineCase {
  std::u32string line;
  F family;
  int64_t number = -1;
  K kind = K::chapter;
  std::u32string title = U"";  // empty: the line without its indentation
  bool glued = false;
  bool doubtful = false;  // glued, or a sentence's word after the unit
  bool marked = false;    // a mark stands before the heading
};

const std::u32string kGluedLine =
    U"第一章天色渐晚，城门早已关闭，守城的士兵靠在墙边打着瞌睡，远处传来一阵急促的马蹄声。";
const std::u32string kLongHeading = U"第二章 " + std::u32string(45, U'雨');

const LineCase kLines[] = {
    // Numbered: 第 + number + unit.
    {U"第三章 风起", F::numbered, 3},
    {U"第003章", F::numbered, 3},
    {U"第01回", F::numbered, 1},
    {U"第１２章 全角", F::numbered, 12},
    {U"第 12 章 雨夜", F::numbered, 12},
    {U"【第一章】开端", F::numbered, 1},
    {U"〖第三章〗", F::numbered, 3},
    {U"「第四章」", F::numbered, 4},
    {U"『第五章』归来", F::numbered, 5},
    {U"〔第六章〕", F::numbered, 6},
    {U"[第7章]", F::numbered, 7},
    {U"正文 第一章", F::numbered, 1, K::chapter, U"第一章"},
    {U"正文第二章 出发", F::numbered, 2, K::chapter, U"第二章 出发"},
    {U"正文\u3000【第三章】", F::numbered, 3, K::chapter, U"【第三章】"},
    {U"  第十二章：归来", F::numbered, 12, K::chapter, U"第十二章：归来"},
    {U"\u3000\u3000第九章 ", F::numbered, 9, K::chapter, U"第九章"},
    {U"\t第九章", F::numbered, 9, K::chapter, U"第九章"},
    {U"        第八章", F::numbered, 8, K::chapter, U"第八章"},
    {U"         第八章", F::none},  // nine blanks
    {U"第十一章", F::numbered, 11},
    {U"第二十章", F::numbered, 20},
    {U"第一百零三章 大结局", F::numbered, 103},
    {U"第两百章", F::numbered, 200},
    {U"第二〇一章", F::numbered, 201},
    {U"第壹佰贰拾叁章", F::numbered, 123},
    {U"第一万二千章", F::numbered, 12000},
    {U"第一章开端", F::numbered, 1},
    {U"第5章.", F::numbered, 5, K::chapter, U"第5章."},
    {U"第七章——决战", F::numbered, 7},
    {U"第三節 上", F::numbered, 3},
    {U"第一话", F::numbered, 1},
    {U"第二幕", F::numbered, 2},
    {U"第一卷 风起云涌", F::numbered, 1, K::volume},
    {U"第二部", F::numbered, 2, K::volume},
    {kGluedLine, F::numbered, 1, K::chapter, U"第一章天色渐晚", true, true},
    {kLongHeading, F::numbered, 2, K::chapter, kLongHeading.substr(0, 40), true, true},
    // A short line whose title, glued to its unit, holds a sentence mark: glued, its title
    // up to the mark.
    {U"第五章他推开门，走了进去。屋里没有人。", F::numbered, 5, K::chapter, U"第五章他推开门", true,
     true},
    {U"第五章 他推开门，走了进去。", F::numbered, 5},
    {U"第一卷 第一章 开端", F::numbered, 1},  // a volume and its first chapter
    {U"第二卷：第十章", F::numbered, 10},
    // Sentences and words that start like headings: doubtful, they count only where their
    // numbers run in sequence.
    {U"第三章了，他还没出场。", F::numbered, 3, K::chapter, U"第三章了", true, true},
    {U"第三节课是数学。", F::numbered, 3, K::chapter, U"第三节课是数学", true, true},
    {U"第一回合", F::numbered, 1, K::chapter, U"", false, true},
    {U"第二回来的时候", F::numbered, 2, K::chapter, U"", false, true},
    {U"第一部分", F::numbered, 1, K::volume, U"", false, true},
    {U"第三集合", F::numbered, 3, K::chapter, U"", false, true},
    {U"第十章的结尾", F::numbered, 10, K::chapter, U"", false, true},
    {U"第三章里写过", F::numbered, 3, K::chapter, U"", false, true},
    {U"第三章中的人", F::numbered, 3, K::chapter, U"", false, true},
    {U"第三章，", F::numbered, 3, K::chapter, U"第三章", true, true},
    {U"第一章之后", F::numbered, 1, K::chapter, U"", false, true},
    {U"第3章地狱之门", F::numbered, 3, K::chapter, U"", false, true},
    {U"第36章及时雨", F::numbered, 36, K::chapter, U"", false, true},
    {U"第一次见面", F::none},
    {U"第二天一早", F::none},
    {U"第一千零一夜", F::none},
    {U"部分", F::none},
    {U"章", F::none},
    {U"第", F::none},
    {U"业冖", F::none},      // GBK D2 B5 DA A2: 第 straddles the two
    {U"业谝徽侣", F::none},  // GBK D2 B5 DA D2 BB D5 C2 C2: 第一章 straddles them
    // Traditional characters.
    {U"第兩百章", F::numbered, 200},
    {U"第一萬章 終局", F::numbered, 10000},
    {U"第二話 歸來", F::numbered, 2},
    {U"第五卷 風起", F::numbered, 5, K::volume},
    {U"第三節課是數學。", F::numbered, 3, K::chapter, U"第三節課是數學", true, true},
    {U"第一章裡寫過", F::numbered, 1, K::chapter, U"", false, true},
    {U"尾聲", F::named, -1, K::section},
    {U"後記", F::named, -1, K::section},
    {U"終章", F::named, -1, K::section},
    {U"外傳 一", F::named, 1, K::section},
    {U"完結感言", F::named, -1, K::section},
    // A number and a unit without 第.
    {U"三十章 标题", F::bare_numbered, 30},
    {U"一章 开端", F::bare_numbered, 1},
    {U"12章 归来", F::bare_numbered, 12},
    {U"十二回 夜归", F::bare_numbered, 12},
    {U"三节", F::bare_numbered, 3},
    {U"【五话】", F::bare_numbered, 5},
    {U"三章过后", F::bare_numbered, 3, K::chapter, U"", false, true},
    {U"三章过后，城里的人再也没有提起那场大火。", F::bare_numbered, 3, K::chapter, U"三章过后",
     true, true},
    {U"一个人", F::none},
    {U"三天后", F::none},
    {U"12月", F::none},
    {U"一卷", F::none},
    // A mark before the heading: left out of the title.
    {U"【某书网】第一章 标题", F::numbered, 1, K::chapter, U"第一章 标题", false, false, true},
    {U"[长河] 第1章", F::numbered, 1, K::chapter, U"第1章", false, false, true},
    {U"正文卷 第1章 出发", F::numbered, 1, K::chapter, U"第1章 出发", false, false, true},
    {U"《长河》第2章", F::numbered, 2, K::chapter, U"第2章", false, false, true},
    {U"长河 Chapter 3", F::western, 3, K::chapter, U"Chapter 3", false, false, true},
    {U"【某书网】楔子", F::named, -1, K::section, U"楔子", false, false, true},
    {U"十二个字的书名加上网站名 第一章", F::numbered, 1, K::chapter, U"第一章", false, false, true},
    {U"十三个字的书名加上网站名字 第一章", F::none},  // a mark of 13
    {U"【某书网】欢迎光临", F::none},
    {U"「你好。」他说", F::none},
    {U"他说 1、出门", F::none},  // no fallback after a mark
    // Named sections.
    {U"楔子", F::named, -1, K::section},
    {U"番外 一", F::named, 1, K::section},
    {U"番外2 归来", F::named, 2, K::section},
    {U"番外篇", F::named, -1, K::section},
    {U"序章 风起", F::named, -1, K::section},
    {U"序", F::named, -1, K::section},
    {U"后记：写在最后", F::named, -1, K::section},
    {U"完本感言", F::named, -1, K::section},
    {U"【尾声】", F::named, -1, K::section},
    {U"序列号", F::none},
    {U"前言不搭后语", F::none},
    {U"尾声渐近", F::none},
    // Chapter, Part, Vol., Episode.
    {U"Chapter 12", F::western, 12},
    {U"CHAPTER 3 The End", F::western, 3},
    {U"chapter12", F::western, 12},
    {U"Vol. 2", F::western, 2, K::volume},
    {U"VOLUME 4", F::western, 4, K::volume},
    {U"Part 1: Beginning", F::western, 1, K::volume},
    {U"Episode 5", F::western, 5},
    {U"Chapters 1", F::titled_number, 1},  // not Chapter: a title and a number
    {U"Partial 2", F::titled_number, 2},
    {U"CHAPTER IV.", F::western, 4},
    {U"Chapter XII: The Storm", F::western, 12},
    {U"chapter xiv", F::western, 14},
    {U"PART II", F::western, 2, K::volume},
    {U"Vol. III", F::western, 3, K::volume},
    {U"Chapter One", F::western, 1},
    {U"Chapter Twenty-One", F::western, 21},
    {U"chapter twenty one: home", F::western, 21},
    {U"Part One Hundred and Five", F::western, 105, K::volume},
    {U"Part 1 Chapter 1", F::western, 1},
    {U"Chapter IIII", F::none},  // not a Roman numeral in its usual form
    {U"Chapter Mix", F::none},
    {U"Chapter Tenth", F::none},
    {U"ChapterIV", F::none},
    {U"Part of it", F::none},
    {U"Chapter 12 and then he left the room without a word to anyone", F::none},
    // The fallbacks.
    {U"1、标题", F::numbered_line, 1},
    {U"001 标题", F::numbered_line, 1},
    {U"12", F::numbered_line, 12},
    {U"1.5亿人", F::none},
    {U"10:30 出发", F::none},
    {U"2023年", F::none},
    {U"鼠疫1", F::titled_number, 1},
    {U"自传(2)", F::titled_number, 2},
    {U"自传（3）", F::titled_number, 3},
    {U"他说：1", F::none},
    {U"“好。”", F::none},
};

std::string family_name(F family) {
  static const char* const names[] = {"none",  "numbered",      "western",      "bare_numbered",
                                      "named", "titled_number", "numbered_line"};
  return names[static_cast<int>(family)];
}

TEST(MatchHeading, TellsHeadingsFromLinesThatLookLikeThemInEveryEncoding) {
  for (Encoding e : {Encoding::gbk, Encoding::utf8, Encoding::utf16le}) {
    for (const LineCase& c : kLines) {
      const std::u32string line = decode_text(e, encode_text(e, c.line));
      const std::string what =
          encode_utf8(c.line) + " (encoding " + std::to_string(static_cast<int>(e)) + ")";
      const Heading h = match_heading(line, true);
      ASSERT_EQ(family_name(h.family), family_name(c.family)) << what;
      if (c.family == F::none) continue;
      EXPECT_EQ(h.number, c.number) << what;
      EXPECT_EQ(h.kind, c.kind) << what;
      EXPECT_EQ(h.glued, c.glued) << what;
      EXPECT_EQ(h.doubtful, c.doubtful) << what;
      EXPECT_EQ(h.prefix != 0, c.marked) << what;
      std::u32string title = c.title;
      if (title.empty()) title = c.line.substr(c.line.find_first_not_of(U" \t\u3000"));
      EXPECT_EQ(encode_utf8(line.substr(h.title_begin, h.title_end - h.title_begin)),
                encode_utf8(title))
          << what;
    }
  }
}

// A line known only by its start is longer than any heading but a glued numbered one.
TEST(MatchHeading, ALineKnownByItsStartIsGluedOrNothing) {
  const Heading glued = match_heading(U"第四章 夜行", false);
  EXPECT_EQ(glued.family, F::numbered);
  EXPECT_TRUE(glued.glued);
  EXPECT_EQ(glued.number, 4);
  EXPECT_EQ(match_heading(U"楔子", false).family, F::none);
  EXPECT_EQ(match_heading(U"Chapter 1", false).family, F::none);
}

TEST(MatchHeading, StreamsSeparateUnits) {
  EXPECT_EQ(match_heading(U"第一章", true).stream, match_heading(U"第九章 x", true).stream);
  EXPECT_NE(match_heading(U"第一章", true).stream, match_heading(U"第一节", true).stream);
  EXPECT_EQ(match_heading(U"第一节", true).stream, match_heading(U"第一節", true).stream);
  EXPECT_EQ(match_heading(U"鼠疫1", true).stream, match_heading(U"鼠疫 22", true).stream);
  EXPECT_NE(match_heading(U"鼠疫1", true).stream, match_heading(U"自传1", true).stream);
  EXPECT_EQ(match_heading(U"Vol. 1", true).stream, match_heading(U"Volume 2", true).stream);
}

// The scan's quick gates, on the first character (or a blank soon after it) and on the first
// few, never turn away a heading, and turn away the body lines that merely start like one.
TEST(MayStartHeading, LetsThroughEveryHeadingAndStopsMostBodyLines) {
  for (const LineCase& c : kLines) {
    if (c.family == F::none || c.family == F::titled_number) continue;
    const std::u32string text = c.line.substr(c.line.find_first_not_of(U" \t\u3000"));
    const std::u32string_view soon = std::u32string_view(text).substr(1, kMaxPrefixLength);
    const bool plain = may_start_heading(text[0]);
    const bool marked =
        may_open_mark(text[0]) || soon.find_first_of(U" \t\u3000") != std::u32string_view::npos;
    EXPECT_TRUE(plain || marked) << encode_utf8(c.line);
    // Each gate lets through what it is asked for, shown any part of the line's start.
    bool plain_passes = plain, marked_passes = marked;
    for (std::size_t n = 1; n <= kMarkedStartLength; ++n) {
      const std::u32string start = text.substr(0, n);
      plain_passes = plain_passes && (n > kHeadingStartLength || may_begin_heading(start));
      marked_passes = marked_passes && may_begin_marked_heading(start, n >= text.size());
    }
    EXPECT_TRUE(plain_passes || marked_passes) << encode_utf8(c.line);
  }
  EXPECT_FALSE(may_start_heading(U'他'));
  EXPECT_FALSE(may_start_heading(U'“'));
  EXPECT_FALSE(may_open_mark(U'「'));
  for (std::u32string_view body :
       {U"第二天一早", U"第一次", U"后来他说", U"上午", U"前面", U"正文如下", U"Cat", U"Perhaps",
        U"番茄", U"一个人走在路上", U"三天后", U"「你好。」他说", U"【注】这是后来加的",
        U"十二个字的书名加上网站名字 第一章", U"他说 1、出门",
        U"一个很长很长的句子，后面还有一个空格 第一章"}) {
    EXPECT_FALSE(may_begin_heading(body.substr(0, kHeadingStartLength)) &&
                 may_start_heading(body[0]))
        << encode_utf8(body);
    const std::u32string_view start = body.substr(0, kMarkedStartLength);
    EXPECT_FALSE(may_begin_marked_heading(start, start.size() == body.size())) << encode_utf8(body);
  }
}

// The characters that begin a heading are one list: every Chinese numeral and opening
// bracket is in it, and every character that opens a mark.
TEST(MayStartHeading, KnowsEveryNumeralAndBracket) {
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (is_chinese_numeral(c) || may_open_mark(c)) {
      EXPECT_TRUE(may_start_heading(c)) << c;
    }
  }
  for (char32_t c : std::u32string_view(U"【〖[「『〔《（("))
    EXPECT_TRUE(may_start_heading(c)) << c;
}

// What the line gate must let through, told from the decoded line: the first character
// after at most 8 blanks begins a heading or opens a mark, or a blank follows it within a
// mark's length.
bool may_be_heading(std::u32string_view line) {
  std::size_t at = 0;
  while (at < line.size() && (is_heading_blank(line[at]) || line[at] == U'\uFEFF')) ++at;
  if (at == line.size() || at > kMaxHeadingIndent) return at > kMaxHeadingIndent;
  const std::u32string_view soon = line.substr(at + 1, kMaxPrefixLength);
  return may_start_heading(line[at]) || may_open_mark(line[at]) ||
         soon.find_first_of(U" \t\u3000") != std::u32string_view::npos;
}

// Whether a blank follows the first character after the indentation within a mark's length.
bool blank_soon(std::u32string_view line) {
  std::size_t at = 0;
  while (at < line.size() && (is_heading_blank(line[at]) || line[at] == U'\uFEFF')) ++at;
  if (at == line.size() || at > kMaxHeadingIndent) return false;
  return line.substr(at + 1, kMaxPrefixLength).find_first_of(U" \t\u3000") !=
         std::u32string_view::npos;
}

bool is_blank_line(std::u32string_view line) {
  for (char32_t c : line) {
    if (!is_heading_blank(c) && c != U'\uFEFF') return false;
  }
  return true;
}

// Random lines of characters that matter to the gate, and every line of the table, in each
// encoding, shown with and without bytes to read beyond them, with each width of vectors the
// processor has: the gate says body only for lines that cannot be headings, and blank only
// for blank lines.
TEST(LineGate, SaysBodyOnlyWhereNoHeadingCanBegin) {
  const std::u32string pool =
      U"  \t\u3000\u3000第一二十百章回节卷他的“”。，【】[]「」《》（）CcPpaz09０１番外序"
      U"尾聲節話兩萬\U00020000é";
  std::mt19937 random(20261213);
  std::vector<std::u32string> lines;
  for (const LineCase& c : kLines) lines.push_back(c.line);
  for (int n = 0; n < 4000; ++n) {
    std::u32string line;
    const std::size_t length = random() % 24;
    for (std::size_t k = 0; k < length; ++k) line += pool[random() % pool.size()];
    lines.push_back(line);
  }
  for (Encoding e : {Encoding::gbk, Encoding::utf8, Encoding::utf16le, Encoding::utf16be}) {
    for (Vectors vectors : {Vectors::none, Vectors::sse2, Vectors::avx2, Vectors::avx512}) {
      if (vectors > widest_vectors()) continue;
      const LineGate gate(e, vectors);
      for (const std::u32string& original : lines) {
        std::u32string line = original;
        if (e == Encoding::gbk) {  // what GBK cannot hold
          line.erase(std::remove_if(line.begin(), line.end(), [](char32_t c) { return c == U'é'; }),
                     line.end());
        }
        const std::string bytes = encode_text(e, line);
        for (std::size_t room : {std::size_t{0}, std::size_t{64}}) {
          const std::string shown = bytes + std::string(room, 'x');
          const LineGate::Look look = gate.look(shown.data(), bytes.size(), shown.size());
          const std::string what =
              encode_utf8(line) + " (encoding " + std::to_string(static_cast<int>(e)) + ", room " +
              std::to_string(room) + ", vectors " + std::to_string(static_cast<int>(vectors)) + ")";
          EXPECT_EQ(look == LineGate::Look::blank, is_blank_line(line)) << what;
          if (may_be_heading(line)) {
            EXPECT_NE(look, LineGate::Look::body) << what;
          }
          if (blank_soon(line)) {
            EXPECT_EQ(look, LineGate::Look::closer_with_blank) << what;
          }
        }
      }
    }
  }
  // Body text is told from its first bytes.
  const LineGate gate(Encoding::utf8);
  const std::string body = encode_utf8(U"\u3000\u3000他走在路上，看见远处的山，心里想着很多事情。");
  EXPECT_EQ(gate.look(body.data(), body.size(), body.size()), LineGate::Look::body);
  // In GBK 场。 is B3 A1 A1 A3: the bytes of an ideographic space across two characters.
  for (Vectors vectors : {Vectors::sse2, Vectors::avx2, Vectors::avx512}) {
    if (vectors > widest_vectors()) continue;
    const LineGate gbk(Encoding::gbk, vectors);
    const std::string line =
        encode_text(Encoding::gbk, U"他来到了会场。大家都站了起来，一个人也没有坐下，静静地听着。");
    const std::string shown = line + std::string(64, 'x');
    EXPECT_EQ(gbk.look(shown.data(), line.size(), shown.size()), LineGate::Look::body)
        << static_cast<int>(vectors);
  }
}

struct NumberCase {
  std::u32string text;
  int64_t value;
  std::size_t length;
};

TEST(ReadHeadingNumber, ReadsArabicAndChineseNumbers) {
  const NumberCase cases[] = {
      {U"12章", 12, 2},       {U"0012", 12, 4},
      {U"１２", 12, 2},       {U"123456789", 123456789, 9},
      {U"1234567890", -1, 0}, {U"一", 1, 1},
      {U"十", 10, 1},         {U"十一", 11, 2},
      {U"二十", 20, 2},       {U"二十一", 21, 3},
      {U"一百", 100, 2},      {U"一百零三", 103, 4},
      {U"一百一十", 110, 4},  {U"两百", 200, 2},
      {U"三千零五", 3005, 4}, {U"一万", 10000, 2},
      {U"十万", 100000, 2},   {U"一万零一", 10001, 4},
      {U"二〇一", 201, 3},    {U"〇", 0, 1},
      {U"零", 0, 1},          {U"壹佰贰拾叁", 123, 5},
      {U"兩萬", 20000, 2},    {U"萬萬萬萬萬萬萬萬萬萬萬萬", -1, 0},
      {U"章", -1, 0},         {U"", -1, 0},
  };
  for (const NumberCase& c : cases) {
    const HeadingNumber n = read_heading_number(c.text);
    EXPECT_EQ(n.value, c.value) << encode_utf8(c.text);
    EXPECT_EQ(n.length, c.length) << encode_utf8(c.text);
  }
}

TEST(ReadHeadingNumber, ReadsRomanNumeralsAndEnglishNumberWords) {
  const NumberCase roman[] = {
      {U"I", 1, 1},    {U"IV.", 4, 2},        {U"ix", 9, 2},           {U"XII: The", 12, 3},
      {U"XL", 40, 2},  {U"MCMXCIV", 1994, 7}, {U"MMMCMXCIX", 3999, 9}, {U"IIII", -1, 0},
      {U"IC", -1, 0},  {U"VX", -1, 0},        {U"Ix", -1, 0},          {U"Mix", -1, 0},
      {U"Dim", -1, 0}, {U"Ivy", -1, 0},       {U"MMMM", -1, 0},        {U"", -1, 0},
  };
  for (const NumberCase& c : roman) {
    const HeadingNumber n = read_roman_number(c.text);
    EXPECT_EQ(n.value, c.value) << encode_utf8(c.text);
    EXPECT_EQ(n.length, c.length) << encode_utf8(c.text);
  }
  const NumberCase words[] = {
      {U"One", 1, 3},
      {U"twelve", 12, 6},
      {U"Twenty", 20, 6},
      {U"Twenty-One", 21, 10},
      {U"forty two: x", 42, 9},
      {U"NINETY-NINE", 99, 11},
      {U"One Hundred", 100, 11},
      {U"One Hundred and Five", 105, 20},
      {U"two hundred twelve", 212, 18},
      {U"One Hundred and", 100, 11},
      {U"Twenty-", 20, 6},
      {U"Tenth", -1, 0},
      {U"Oneself", -1, 0},
      {U"Onetwo", -1, 0},
      {U"zero", -1, 0},
      {U"", -1, 0},
  };
  for (const NumberCase& c : words) {
    const HeadingNumber n = read_english_number(c.text);
    EXPECT_EQ(n.value, c.value) << encode_utf8(c.text);
    EXPECT_EQ(n.length, c.length) << encode_utf8(c.text);
  }
}

TEST(HeadingFormName, NamesEachFormAsAReaderWould) {
  const struct {
    std::u32string line;
    std::u32string form;
  } cases[] = {
      {U"第一章 开端", U"第N章"},     {U"第一回", U"第N回"},   {U"第一節", U"第N节"},
      {U"第一话", U"第N话"},          {U"第一卷", U"第N卷"},   {U"Chapter 1", U"Chapter N"},
      {U"CHAPTER IV.", U"Chapter N"}, {U"Part II", U"Part N"}, {U"三十章 标题", U"N章"},
      {U"1、标题", U"N、标题"},       {U"鼠疫1", U"标题N"},    {U"楔子", U"序章、番外等"},
  };
  for (const auto& c : cases) {
    const Heading h = match_heading(c.line, true);
    EXPECT_EQ(encode_utf8(heading_form_name(h.family, h.stream)), encode_utf8(c.form))
        << encode_utf8(c.line);
  }
}

}  // namespace
