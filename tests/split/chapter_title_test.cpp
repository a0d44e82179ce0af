// Chapter titles made fit for file names.
#include "split/chapters/chapter_title.h"

#include <gtest/gtest.h>

#include <string>

#include "split/text/text_codec.h"

namespace {

// One table row: a label streamed with any failure, the raw heading, and the title clean_title is
// expected to return.
struct TitleCase {
  const char* name;
  std::u32string heading;
  std::u32string title;
};

TEST(CleanTitle, MakesHeadingsFitForFileNames) {
  // 300 characters, so the table can expect a cut to 40.
  const std::u32string long_title(300, U'章');
  // The cut comes before trailing trimming: 38 字 plus ". ..." plus 尾 is 44 characters, cut to 40
  // it ends in ". ", and that tail is then dropped, leaving 38. The 45 U+20000 row shows length
  // counts characters, not code units.
  const TitleCase cases[] = {
      {"plain", U"第一章 开端", U"第一章 开端"},
      {"reserved characters", U"a:b\\c/d*e?f\"g<h>i|j", U"a：b＼c／d＊e？f＂g＜h＞i｜j"},
      {"trailing dots and spaces", U"第一章 开端. .", U"第一章 开端"},
      {"only dots", U"...", U""},
      {"dot-dot", U"..", U""},
      {"blanks trimmed", U" \t\u3000第一章\u3000 ", U"第一章"},
      {"inner blank runs collapse", U"第一章 \t\u3000 \u3000开端", U"第一章 开端"},
      {"full-width spaces only", U"\u3000\u3000\u3000", U""},
      {"control characters removed", U"第一\x01章\x1F\x7F开\u0085端", U"第一章开端"},
      {"a line break is no blank", U"第一章\r\n开端", U"第一章开端"},
      {"invisible marks removed", U"\uFEFF第一章\u202E开端\u200B", U"第一章开端"},
      {"a control between blanks", U"a \x01 b", U"a b"},
      {"NUL stays a word", U"NUL", U"NUL"},
      {"CON.txt-like", U"CON.", U"CON"},
      {"empty", U"", U""},
      {"full-width colon kept", U"第一章：开端", U"第一章：开端"},
      {"40 kept", std::u32string(40, U'字'), std::u32string(40, U'字')},
      {"300 cut to 40", long_title, std::u32string(40, U'章')},
      {"dots before the cut removed", std::u32string(38, U'字') + U". ..." + U"尾",
       std::u32string(38, U'字')},
      {"supplementary characters count once", std::u32string(45, U'\U00020000'),
       std::u32string(40, U'\U00020000')},
  };
  for (const TitleCase& c : cases) {
    // Both sides go through encode_utf8, so they compare in one byte form.
    EXPECT_EQ(encode_utf8(clean_title(c.heading)), encode_utf8(c.title)) << c.name;
  }
}

}  // namespace
