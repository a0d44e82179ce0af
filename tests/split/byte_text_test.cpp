#include "split/text/byte_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "split/text/char_walk.h"

namespace {

struct PositionCase {
  std::string text;
  std::string pattern;
  int32_t expected;
};

TEST(LastPositionOf, FindsOnlyPatternsStartingOnCharacterBoundaries) {
  const PositionCase cases[] = {
      {"", "\\", -1},
      {"\x81\x5C", "\\", -1},     // 0x5C is the trail byte of a double-byte character
      {"\x81\x81\x5C", "\\", 3},  // here it stands by itself
      {"C:\\a\\b.txt", "\\", 5},
      {"\r\nabc", "\r\n", 1},
      {"abcd\r\nefghi\r\nj", "\r\n", 12},
      {"abc\r", "\r\n", -1},  // never runs past the end
      {"ab\x81", "\x81", 3},  // a final lead byte is still a boundary
      {"\x81"
       "ab",
       "ab", -1},                    // but "a" is the trail byte here
      {"\xB0\x0D\x0A", "\r\n", -1},  // CR is the trail byte here
      {"\x80\\", "\\", 2},           // the euro sign stands alone
      {"x", "", 1},
      {"", "", -1},
  };
  for (const PositionCase& c : cases) {
    EXPECT_EQ(last_position_of(c.text, c.pattern), c.expected) << testing::PrintToString(c.text);
  }
}

TEST(FoldFullWidth, TurnsFullWidthFormsIntoAscii) {
  EXPECT_EQ(fold_full_width("\xA3\xB1\xA3\xB0\xA3\xB0\xA3\xB0", HostEncoding::ansi), "1000");
  EXPECT_EQ(fold_full_width("\xA1\xA1x\xA1\xAB\xA1\xEE\xA1\xEF", HostEncoding::ansi), " x~**");
  EXPECT_EQ(fold_full_width("\xA3\xA1\xA3\xFE", HostEncoding::ansi), "!~");
  EXPECT_EQ(fold_full_width("\xB0\xA1\xA3\xA0", HostEncoding::ansi),
            "\xB0\xA1\xA3\xA0");                                   // others unchanged
  EXPECT_EQ(fold_full_width("ab\xA3", HostEncoding::ansi), "ab");  // lone lead byte dropped
}

TEST(FoldFullWidth, ReadsUtf8FormsToo) {
  EXPECT_EQ(fold_full_width("\xEF\xBC\x91\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90", HostEncoding::utf8),
            "1000");
  EXPECT_EQ(fold_full_width("\xE3\x80\x80x\xEF\xBD\x9E\xEF\xBC\x8D", HostEncoding::utf8), " x~-");
  EXPECT_EQ(fold_full_width("\xE4\xB8\xAD"
                            "1",
                            HostEncoding::utf8),
            "\xE4\xB8\xAD"
            "1");                                                      // others unchanged
  EXPECT_EQ(fold_full_width("ab\xEF\xBC", HostEncoding::utf8), "ab");  // cut off at the end
}

TEST(ReadLeadingNumber, FoldsSkipsBlanksAndTakesTheLeadingDigits) {
  struct Case {
    std::string text;
    HostEncoding encoding;
    bool negative;
    std::string digits;
  };
  const Case cases[] = {
      {"", HostEncoding::ansi, false, ""},
      {"12abc", HostEncoding::ansi, false, "12"},
      {"1.5", HostEncoding::ansi, false, "1"},
      {"- 5", HostEncoding::ansi, true, ""},
      {" \t+1000", HostEncoding::ansi, false, "1000"},
      {"\xA1\xA1"
       "1000",
       HostEncoding::ansi, false, "1000"},
      {"\xA3\xAD\xA3\xB5", HostEncoding::ansi, true, "5"},
      {"\xE3\x80\x80\xEF\xBC\x91\xEF\xBC\x92", HostEncoding::utf8, false, "12"},
  };
  for (const Case& c : cases) {
    const LeadingNumber number = read_leading_number(c.text, c.encoding);
    EXPECT_EQ(number.negative, c.negative) << c.text;
    EXPECT_EQ(number.digits, c.digits) << c.text;
  }
}

// Piece paths are joined from the folder text, the stem and the number exactly as they are:
// no separator added or taken away, double-byte characters whose second byte is 0x5C kept
// whole, empty parts adding nothing.
TEST(JoinTexts, JoinsTheBytesAsTheyAreWithNothingAddedOrTakenAway) {
  struct Case {
    std::vector<std::string> parts;
    std::string joined;
  };
  const Case cases[] = {
      {{"D:\\out", "\\novel", "1", ".txt"}, "D:\\out\\novel1.txt"},
      {{"D:\\", "\\novel", "12", ".txt"}, "D:\\\\novel12.txt"},
      {{"", "1", ".txt"}, "1.txt"},
      // 表 and 誠 in code page 936: their second bytes are backslashes.
      {{"C:\\\xB1\x5C", "\\\xD5\x5C", "3", ".txt"},
       "C:\\\xB1\x5C\\\xD5\x5C"
       "3.txt"},
      {{"", "", ""}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        join_texts({c.parts[0], c.parts[1], c.parts[2], c.parts.size() > 3 ? c.parts[3] : ""}),
        c.joined);
  }
  // Only a text without bytes is empty: blanks are a text all the same.
  EXPECT_TRUE(text_is_empty(""));
  EXPECT_FALSE(text_is_empty(" "));
  EXPECT_FALSE(text_is_empty("\t"));
}

// The character lengths of the double-byte walk agree with a walk written from its rules.
TEST(GbkCharLength, FollowsTheCodePageAndItsFourByteForms) {
  struct Case {
    std::string text;
    std::vector<std::size_t> lengths;
  };
  const Case cases[] = {
      {"a\xD6\xD0", {1, 2}},
      {"\x80\xD6\xD0", {1, 2}},  // the euro sign
      {"\xFF\xD6\xD0", {1, 2}},
      {"\x81\x30\x81\x30z", {4, 1}},  // a four-byte character
      {"\x81\x30z", {2, 1}},          // lead and digit, then no lead
      {"\x81\x30\x81z", {2, 2}},      // lead, digit, lead, then no digit
      {"\xB1\x5C\\", {2, 1}},         // 0x5C as a trail byte, then a backslash
      {"\xB0", {1}},                  // cut off
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> lengths;
    for (std::size_t at = 0; at < c.text.size();) {
      lengths.push_back(gbk_char_length(c.text.data() + at, c.text.size() - at));
      at += lengths.back();
    }
    EXPECT_EQ(lengths, c.lengths) << testing::PrintToString(c.text);
  }
}

}  // namespace
