// Heading patterns: what each piece of the syntax matches, fed whole, in pieces and through
// a cache too small to keep its states; patterns that make backtracking matchers run for
// minutes; and the reasons bad patterns are refused.
#include "split/chapters/heading_pattern.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "split/chapters/line_matcher.h"
#include "split/chapters/pattern_reasons.h"
#include "split/text/text_codec.h"

namespace {

HeadingPattern compiled(std::u32string_view pattern) {
  PatternError error;
  std::optional<HeadingPattern> p = compile_heading_pattern(pattern, &error);
  EXPECT_TRUE(p.has_value()) << encode_utf8(pattern) << ": " << pattern_reason(error);
  return p ? std::move(*p) : *compile_heading_pattern(U"[^\\s\\S]", &error);  // matches nothing
}

// The answer for `line` fed one code point at a time, through a cache that keeps no state
// but the one it has just made.
bool matches_piecewise(const HeadingPattern& pattern, std::u32string_view line) {
  LineMatcher matcher(pattern, 0);
  matcher.begin_line();
  for (char32_t c : line) {
    if (!matcher.feed(&c, 1)) break;
  }
  return matcher.end_line();
}

struct MatchCase {
  const char32_t* pattern;
  std::u32string line;
  bool matches;
};

const std::u32string kLongLine = std::u32string(600, U'字') + U"尾声";  // 1806 bytes in UTF-8

const MatchCase kMatches[] = {
    // literals, Chinese and ASCII, anywhere in the line
    {U"第一章", U"第一章 开端", true},
    {U"第一章", U"　　后来他才读到第一章。", true},
    {U"第一章", U"第二章", false},
    {U"Chapter", U"Chapter 1", true},
    {U"Chapter", U"chapter 1", false},  // letter case counts
    // anchors: the line's start and end only
    {U"^第", U"第三章", true},
    {U"^第", U"　第三章", false},
    {U"章$", U"第三章", true},
    {U"章$", U"第三章 ", false},
    {U"^$", U"", true},
    {U"^$", U" ", false},
    {U"^第三章$", U"第三章", true},
    {U"a^b", U"ab", false},
    {U"a$b", U"ab", false},
    // . and classes
    {U"^第.章$", U"第三章", true},
    {U"^第.章$", U"第十三章", false},
    {U"^第[一二三四五六七八九十百]+章", U"第一百二十三章 归来", true},
    {U"^第[一二三四五六七八九十百]+章", U"第1章", false},
    {U"^第[^章]+章", U"第x章", true},
    {U"^第[^章]+章", U"第章", false},
    {U"[a-c]", U"xyz b", true},
    {U"[a-c]", U"xyz", false},
    {U"^[一-龥]+$", U"山路", true},
    {U"^[一-龥]+$", U"山路1", false},
    {U"[-x]", U"a-b", true},
    {U"[x-]", U"a-b", true},
    {U"[\\]]", U"a]b", true},
    {U"[\\d.]", U"x.", true},
    {U"[^]", U"x", true},
    {U"[^]", U"", false},
    {U"[^\\s\\S]", U"a 中", false},  // an empty class
    {U"]}", U"a]}", true},           // a lone ] or } is itself
    // \d \s \w and their opposites
    {U"第\\d+章", U"第12章", true},
    {U"第\\d+章", U"第１２章", true},  // full-width digits
    {U"第\\d+章", U"第十二章", false},
    {U"^\\D", U"1", false},
    {U"^\\s*第", U"\u3000\u3000第一章", true},  // full-width spaces
    {U"^\\s*第", U" \t\u00A0第一章", true},
    {U"^\\S", U"\u3000第", false},
    {U"^\\w+$", U"abc_１２３山路〇", true},
    {U"^\\w+$", U"山路，", false},
    {U"^\\W+$", U"，。！ ", true},
    // \b \B
    {U"\\bPart\\b", U"Part 2", true},
    {U"\\bPart\\b", U"Party", false},
    {U"\\bPart\\b", U"Counterpart", false},
    {U"\\Bpart", U"Counterpart", true},
    {U"\\Bpart", U"part", false},
    {U"卷\\b", U"卷 一", true},
    {U"卷\\b", U"卷一", false},
    // escapes
    {U"\\u7B2C\\u{4E00}", U"第一", true},
    {U"\\x41\\t\\x42", U"A\tB", true},
    {U"\\uD83D\\uDE00", U"😀", true},
    {U"\\u{1F600}", U"😀", true},
    {U"\\.\\*\\+\\?\\(\\)\\[\\]\\{\\}\\|\\^\\$\\\\\\/\\-", U".*+?()[]{}|^$\\/-", true},
    {U"\\【一\\】", U"【一】", true},
    {U"\\cJ", U"\n", true},
    // groups, alternation
    {U"^(第|卷)[一二三]", U"卷二", true},
    {U"^(第|卷)[一二三]", U"部二", false},
    {U"^(?:序章|楔子|尾声)$", U"楔子", true},
    {U"^(?:序章|楔子|尾声)$", U"楔子一", false},
    {U"^(?<unit>章|节)$", U"节", true},
    {U"序章|", U"任何一行", true},  // an empty branch matches everywhere
    {U"()", U"", true},
    // repeats, greedy and lazy alike
    {U"^a{3}$", U"aaa", true},
    {U"^a{3}$", U"aa", false},
    {U"^a{2,}$", U"aaaa", true},
    {U"^a{2,}$", U"a", false},
    {U"^a{2,3}$", U"aaa", true},
    {U"^a{2,3}$", U"aaaa", false},
    {U"^a{0}$", U"", true},
    {U"^(ab){2}$", U"abab", true},
    {U"^a*?b+?c??$", U"aabb", true},
    {U"^a{2,3}?$", U"aaaa", false},
    {U"^第.{1,9}?章", U"第一千零一章", true},
    {U"^(a|b)*c$", U"abbac", true},
    {U"^(a|b)*c$", U"abbadc", false},
    {U"^(a?){3}a{3}$", U"aaa", true},
    {U"^(a*)+$", U"aaaa", true},
    {U"^(a*)*b", U"aaaab", true},
    // the whole line is seen: past its first 1024 bytes, and $ only at its real end
    {U"尾声$", kLongLine, true},
    {U"^字+$", kLongLine, false},
    {U"^字{500,}尾", kLongLine, true},
};

TEST(HeadingPattern, MatchesWhatItsSyntaxSays) {
  for (const MatchCase& c : kMatches) {
    const HeadingPattern pattern = compiled(c.pattern);
    LineMatcher matcher(pattern);
    EXPECT_EQ(matcher.matches(c.line), c.matches)
        << encode_utf8(c.pattern) << " on " << encode_utf8(c.line);
    EXPECT_EQ(matches_piecewise(pattern, c.line), c.matches)
        << encode_utf8(c.pattern) << " on " << encode_utf8(c.line) << ", piecewise";
  }
}

// One matcher, many lines: what a state learnt on one line must not leak into the next.
TEST(HeadingPattern, AnswersEachLineOnItsOwn) {
  const HeadingPattern pattern = compiled(U"^\\s*第[0-9一二三四五六七八九十百千]+[章回](\\s.*)?$");
  const std::vector<std::pair<std::u32string, bool>> lines = {
      {U"第1章", true},
      {U"第1章了，他还没出场。", false},
      {U"", false},
      {U"　　第二十回 风雪", true},
      {U"第二十回风雪", false},
      {U"第三章", true},
      {U"他说第三章", false},
      {U"第一百章 ", true},
  };
  for (std::size_t cache : {kMatcherCacheBytes, std::size_t{0}}) {
    LineMatcher matcher(pattern, cache);
    for (int round = 0; round < 2; ++round) {
      for (const auto& [line, expected] : lines)
        EXPECT_EQ(matcher.matches(line), expected) << encode_utf8(line) << ", cache " << cache;
    }
  }
}

// Patterns that take a backtracking matcher minutes or more on these lines; here each line
// is answered in one pass.
TEST(HeadingPattern, AnswersPatternsThatMakeBacktrackingExplode) {
  std::u32string words;
  for (int i = 0; i < 28; ++i) words += U"abcde ";
  words += U"x";
  std::u32string scrambled;
  for (uint32_t x = 1; scrambled.size() < 100000;) {
    x = x * 1103515245 + 12345;
    scrambled += x >> 16 & 1 ? U'a' : U'b';
  }
  struct Case {
    const char32_t* pattern;
    std::u32string line;
    bool matches;
  };
  const Case cases[] = {
      {U"^(\\S+\\s?)+章$", words, false},
      {U"^(\\S+\\s?)+章$", words + U"章", true},
      {U"(a+)+$", std::u32string(41, U'a') + U"!", false},
      {U"(a|aa)*b", std::u32string(100000, U'a'), false},
      {U"(a|aa)*b", std::u32string(100000, U'a') + U"b", true},
      {U"(a*)*b", std::u32string(100000, U'a'), false},
      {U"^(a|a?)+$", std::u32string(5000, U'a') + U"b", false},
      {U"(x+x+)+y", std::u32string(50000, U'x'), false},
      {U"^(.*?,){11}P", std::u32string(2000, U',') + U"Q", false},
      {U"(.*)*章$", std::u32string(100000, U'字') + U"章", true},
      // DFAs of 2^20 states: the cache is emptied again and again.
      {U"a.{20}$", scrambled + std::u32string(21, U'b'), false},
      {U"a.{20}$", scrambled + U"a" + std::u32string(20, U'b'), true},
  };
  for (const Case& c : cases) {
    const HeadingPattern pattern = compiled(c.pattern);
    LineMatcher matcher(pattern);
    EXPECT_EQ(matcher.matches(c.line), c.matches) << encode_utf8(c.pattern);
  }
}

struct BadCase {
  std::u32string pattern;
  const char* reason;
};

const BadCase kBadPatterns[] = {
    {U"", "规则是空的"},
    {U"*第", "第 1 个字符：“*”前面没有可以重复的内容"},
    {U"第(+章)", "第 3 个字符：“+”前面没有可以重复的内容"},
    {U"第|?", "第 3 个字符：“?”前面没有可以重复的内容"},
    {U"{2}章", "第 1 个字符：“{2}”前面没有可以重复的内容"},
    {U"^*第", "第 2 个字符：“*”不能重复 ^、$、\\b、\\B 这样的位置"},
    {U"第\\b{2}", "第 4 个字符：“{2}”不能重复 ^、$、\\b、\\B 这样的位置"},
    {U"第**", "第 3 个字符：“*”紧跟在另一个重复次数后面"},
    {U"第+?+", "第 4 个字符：“+”紧跟在另一个重复次数后面"},
    {U"a{2}{3}", "第 5 个字符：“{3}”紧跟在另一个重复次数后面"},
    {U"章{", "第 2 个字符：“{”后面应是重复次数 {m}、{m,} 或 {m,n}；要找“{”本身，请写 \\{"},
    {U"a{,5}", "第 2 个字符：“{”后面应是重复次数 {m}、{m,} 或 {m,n}；要找“{”本身，请写 \\{"},
    {U"{", "第 1 个字符：“{”后面应是重复次数 {m}、{m,} 或 {m,n}；要找“{”本身，请写 \\{"},
    {U"a{5,2}", "第 2 个字符：重复次数“{5,2}”的下限大于上限"},
    {U"a{1001}", "第 2 个字符：重复次数“{1001}”太大，最多 1000"},
    {U"a{1,99999999999}", "第 2 个字符：重复次数“{1,99999999999}”太大，最多 1000"},
    {U"第(一|二章", "第 2 个字符：“(”没有对应的“)”"},
    {U"((a)", "第 1 个字符：“(”没有对应的“)”"},
    {U"第一章)", "第 4 个字符：“)”没有对应的“(”"},
    {U"a)(", "第 2 个字符：“)”没有对应的“(”"},
    {U"第[一二", "第 2 个字符：“[”没有对应的“]”"},
    {U"[]", "第 1 个字符：“[]”里没有任何字符；要找“]”，请写 \\]"},
    {U"[z-a]", "第 2 个字符：范围“z-a”的起点大于终点"},
    {U"[十-一]", "第 2 个字符：范围“十-一”的起点大于终点"},
    {U"[\\d-z]", "第 2 个字符：范围“\\d-z”的一端是一类字符，不是一个字符"},
    {U"[a-\\w]", "第 2 个字符：范围“a-\\w”的一端是一类字符，不是一个字符"},
    {U"第\\q章", "第 2 个字符：未知的转义“\\q”"},
    {U"[\\B]", "第 2 个字符：未知的转义“\\B”"},
    {U"\\01", "第 1 个字符：未知的转义“\\01”"},
    {U"\\c1", "第 1 个字符：未知的转义“\\c”"},
    {U"章\\", "第 2 个字符：最后的“\\”后面少了字符"},
    {U"\\x4", "第 1 个字符：“\\x4”应写成 \\xHH、\\uHHHH 或 \\u{H…}（H 为十六进制数字）"},
    {U"\\u12G4", "第 1 个字符：“\\u12G”应写成 \\xHH、\\uHHHH 或 \\u{H…}（H 为十六进制数字）"},
    {U"\\u{}", "第 1 个字符：“\\u{}”应写成 \\xHH、\\uHHHH 或 \\u{H…}（H 为十六进制数字）"},
    {U"\\u{110000}", "第 1 个字符：“\\u{110000}”超出了 Unicode 的范围（最大 10FFFF）"},
    {U"\\p{Han}", "第 1 个字符：不支持 Unicode 属性“\\p{…}”"},
    {U"(章)\\1", "第 4 个字符：不支持反向引用“\\1”"},
    {U"(?<u>章)\\k<u>", "第 8 个字符：不支持反向引用“\\k<u>”"},
    {U"第(?=一)", "第 2 个字符：不支持环视“(?=…)”"},
    {U"(?!序)章", "第 1 个字符：不支持环视“(?!…)”"},
    {U"(?<=第)章", "第 1 个字符：不支持环视“(?<=…)”"},
    {U"(?<!第)章", "第 1 个字符：不支持环视“(?<!…)”"},
    {U"(?i)chapter", "第 1 个字符：不认识的分组“(?i”：只能用 ( )、(?: ) 或 (?<名字> )"},
    {std::u32string(101, U'(') + U"a" + std::u32string(101, U')'),
     "第 101 个字符：括号套了超过 100 层"},
    {std::u32string(10001, U'a'), "规则超过 10000 个字符"},
    {U"(a{1000}){5}", "规则太大：展开后超过 4000 步（请减少 {m,n} 的重复次数）"},
    {U"(第.{0,999}章){3}", "规则太大：展开后超过 4000 步（请减少 {m,n} 的重复次数）"},
};

TEST(HeadingPattern, RefusesBadPatternsNamingTheFault) {
  for (const BadCase& c : kBadPatterns) {
    PatternError error;
    EXPECT_FALSE(compile_heading_pattern(c.pattern, &error).has_value()) << encode_utf8(c.pattern);
    EXPECT_EQ(pattern_reason(error), c.reason) << encode_utf8(c.pattern);
  }
  // Just below the limits.
  for (const std::u32string& pattern :
       {std::u32string(U"a{1000}"), std::u32string(U"^第.{1,999}章"),
        std::u32string(100, U'(') + U"a" + std::u32string(100, U')')}) {
    PatternError error;
    EXPECT_TRUE(compile_heading_pattern(pattern, &error).has_value())
        << encode_utf8(pattern) << ": " << pattern_reason(error);
  }
}

}  // namespace
