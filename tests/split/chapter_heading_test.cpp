// Heading lines and lines that only look like them, each read from GBK, UTF-8 and UTF-16LE
// bytes; and the numbers they carry.
#include "split/chapters/chapter_heading.h"

#include <gtest/gtest.h>

#include <string>

#include "split/chapters/heading_number.h"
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
    {kGluedLine, F::numbered, 1, K::chapter, U"第一章天色渐晚", true},
    {kLongHeading, F::numbered, 2, K::chapter, kLongHeading.substr(0, 40), true},
    // Sentences and words that start like headings.
    {U"第三章了，他还没出场。", F::none},
    {U"第三节课是数学。", F::none},
    {U"第一回合", F::none},
    {U"第二回来的时候", F::none},
    {U"第一部分", F::none},
    {U"第三集合", F::none},
    {U"第十章的结尾", F::none},
    {U"第三章里写过", F::none},
    {U"第三章中的人", F::none},
    {U"第三章，", F::none},
    {U"第一章之后", F::none},
    {U"第一次见面", F::none},
    {U"第二天一早", F::none},
    {U"第一千零一夜", F::none},
    {U"部分", F::none},
    {U"章", F::none},
    {U"第", F::none},
    {U"业冖", F::none},      // GBK D2 B5 DA A2: 第 straddles the two
    {U"业谝徽侣", F::none},  // GBK D2 B5 DA D2 BB D5 C2 C2: 第一章 straddles them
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
    {U"Chapter One", F::none},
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
  static const char* const names[] = {"none",    "numbered",      "named",
                                      "western", "titled_number", "numbered_line"};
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

// The scan's two quick gates, on the first character and on the first few, never turn away
// a heading, and turn away the body lines that merely start like one.
TEST(MayStartHeading, LetsThroughEveryHeadingAndStopsMostBodyLines) {
  for (const LineCase& c : kLines) {
    if (c.family == F::none || c.family == F::titled_number) continue;
    const std::u32string text = c.line.substr(c.line.find_first_not_of(U" \t\u3000"));
    EXPECT_TRUE(may_start_heading(text[0])) << encode_utf8(c.line);
    for (std::size_t n = 1; n <= kHeadingStartLength; ++n) {
      EXPECT_TRUE(may_begin_heading(text.substr(0, n))) << encode_utf8(c.line) << " " << n;
    }
  }
  EXPECT_FALSE(may_start_heading(U'他'));
  EXPECT_FALSE(may_start_heading(U'“'));
  for (std::u32string_view body : {U"第二天一早", U"第一次", U"后来他说", U"上午", U"前面",
                                   U"正文如下", U"Cat", U"Perhaps", U"番茄"}) {
    EXPECT_FALSE(may_begin_heading(body.substr(0, kHeadingStartLength))) << encode_utf8(body);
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

}  // namespace
