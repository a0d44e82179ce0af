// Decoding each source encoding, and the test encoder as its reverse.
#include "split/text/text_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/text_encode.h"

namespace {

// The bytes of a literal, NULs included.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
  // N counts the literal's terminating NUL, so N - 1 keeps every byte before it, embedded NULs
  // included; bytes("A") has N = 2 and gives one byte.
  return std::string(literal, N - 1);
}

// One row of the decode table: the bytes handed to decode_char, the code point it must store, and
// how many bytes it must report as consumed.
struct DecodeCase {
  const char* name;
  Encoding encoding;
  std::string bytes;
  // Anything invalid or unassigned is expected as 0xFFFD, the replacement character.
  char32_t code_point;
  // A bad sequence usually consumes 1, so decoding resumes at the next byte. A whole unassigned
  // Big5 code, a complete four-byte GBK code, or a UTF-16 unit still consumes its full width, as
  // the rows show.
  std::size_t length;
};

TEST(DecodeChar, ReadsOneCharacterOfEachEncoding) {
  const DecodeCase cases[] = {
      {"gbk ASCII", Encoding::gbk, bytes("A"), U'A', 1},
      {"gbk 第", Encoding::gbk, bytes("\xB5\xDA"), U'第', 2},
      {"gbk 東 has a backslash trail", Encoding::gbk, bytes("\x96\x7C"), U'東', 2},
      {"gbk 淺", Encoding::gbk, bytes("\x9C\x5C"), U'淺', 2},
      {"gbk ideographic space", Encoding::gbk, bytes("\xA1\xA1"), U'\u3000', 2},
      {"gbk 0x80 is the euro sign", Encoding::gbk, bytes("\x80"), U'€', 1},
      {"gbk A2E3 is the euro sign too", Encoding::gbk, bytes("\xA2\xE3"), U'€', 2},
      {"gbk 0xFF alone", Encoding::gbk, bytes("\xFF\x41"), 0xFFFD, 1},
      {"gbk lead with a line break after it", Encoding::gbk, bytes("\xB5\n"), 0xFFFD, 1},
      {"gbk lead with 0x7F after it", Encoding::gbk, bytes("\xB5\x7F"), 0xFFFD, 1},
      {"gbk lead cut off", Encoding::gbk, bytes("\xB5"), 0xFFFD, 1},
      {"gbk four bytes, first", Encoding::gbk, bytes("\x81\x30\x81\x30"), 0x80, 4},
      {"gbk four bytes, last below U+10000", Encoding::gbk, bytes("\x84\x31\xA4\x39"), 0xFFFF, 4},
      {"gbk four bytes, U+10000", Encoding::gbk, bytes("\x90\x30\x81\x30"), 0x10000, 4},
      {"gbk four bytes, U+10FFFF", Encoding::gbk, bytes("\xE3\x32\x9A\x35"), 0x10FFFF, 4},
      {"gbk four bytes beyond U+10FFFF", Encoding::gbk, bytes("\xE3\x32\x9A\x36"), 0xFFFD, 4},
      {"gbk four bytes unassigned", Encoding::gbk, bytes("\x85\x30\x81\x30"), 0xFFFD, 4},
      {"gbk four bytes cut off", Encoding::gbk, bytes("\x81\x30\x81"), 0xFFFD, 1},
      {"gbk lead, digit, no lead", Encoding::gbk, bytes("\x81\x30\x41\x30"), 0xFFFD, 1},
      {"big5 ASCII", Encoding::big5, bytes("A"), U'A', 1},
      {"big5 第", Encoding::big5, bytes("\xB2\xC4"), U'第', 2},
      {"big5 一 has an @ trail", Encoding::big5, bytes("\xA4\x40"), U'一', 2},
      {"big5 許 has a backslash trail", Encoding::big5, bytes("\xB3\x5C"), U'許', 2},
      {"big5 ideographic space", Encoding::big5, bytes("\xA1\x40"), U'\u3000', 2},
      {"big5 euro sign", Encoding::big5, bytes("\xA3\xE1"), U'€', 2},
      {"big5 碁 of Microsoft's extension", Encoding::big5, bytes("\xF9\xD6"), U'碁', 2},
      {"big5 0x80 alone", Encoding::big5, bytes("\x80\x41"), 0xFFFD, 1},
      {"big5 0xFF alone", Encoding::big5, bytes("\xFF\xA4"), 0xFFFD, 1},
      {"big5 lead with a line break after it", Encoding::big5, bytes("\xA4\n"), 0xFFFD, 1},
      {"big5 lead with 0x7F after it", Encoding::big5, bytes("\xA4\x7F"), 0xFFFD, 1},
      {"big5 lead with 0xA0 after it", Encoding::big5, bytes("\xA4\xA0"), 0xFFFD, 1},
      {"big5 lead with a digit after it", Encoding::big5, bytes("\xA4\x31"), 0xFFFD, 1},
      {"big5 lead cut off", Encoding::big5, bytes("\xA4"), 0xFFFD, 1},
      {"big5 user-defined code", Encoding::big5, bytes("\x81\x40"), 0xFFFD, 2},
      {"big5 unassigned code", Encoding::big5, bytes("\xC8\x7E"), 0xFFFD, 2},
      {"utf8 ASCII", Encoding::utf8, bytes("A"), U'A', 1},
      {"utf8 第", Encoding::utf8, bytes("\xE7\xAC\xAC"), U'第', 3},
      {"utf8 four bytes", Encoding::utf8, bytes("\xF0\x9F\x98\x80"), 0x1F600, 4},
      {"utf8 overlong", Encoding::utf8, bytes("\xC0\xAF"), 0xFFFD, 1},
      {"utf8 overlong three bytes", Encoding::utf8, bytes("\xE0\x80\xAF"), 0xFFFD, 1},
      {"utf8 surrogate", Encoding::utf8, bytes("\xED\xA0\x80"), 0xFFFD, 1},
      {"utf8 above U+10FFFF", Encoding::utf8, bytes("\xF4\x90\x80\x80"), 0xFFFD, 1},
      {"utf8 stray continuation", Encoding::utf8, bytes("\x80"), 0xFFFD, 1},
      {"utf8 cut off", Encoding::utf8, bytes("\xE7\xAC"), 0xFFFD, 1},
      {"utf8 bad continuation", Encoding::utf8, bytes("\xE7\x41\xAC"), 0xFFFD, 1},
      {"utf16le 第", Encoding::utf16le, bytes("\x2C\x7B"), U'第', 2},
      {"utf16be 第", Encoding::utf16be, bytes("\x7B\x2C"), U'第', 2},
      {"utf16le 上 has an LF byte", Encoding::utf16le, bytes("\x0A\x4E"), U'上', 2},
      {"utf16le surrogate pair", Encoding::utf16le, bytes("\x3D\xD8\x00\xDE"), 0x1F600, 4},
      {"utf16be surrogate pair", Encoding::utf16be, bytes("\xD8\x3D\xDE\x00"), 0x1F600, 4},
      {"utf16le lone high surrogate", Encoding::utf16le, bytes("\x3D\xD8\x41\x00"), 0xFFFD, 2},
      {"utf16le high surrogate cut off", Encoding::utf16le, bytes("\x3D\xD8"), 0xFFFD, 2},
      {"utf16le lone low surrogate", Encoding::utf16le, bytes("\x00\xDE"), 0xFFFD, 2},
      {"utf16le half a unit", Encoding::utf16le, bytes("\x41"), 0xFFFD, 1},
  };
  // The row's name goes with every failure, so one wrong row neither stops nor hides the others.
  for (const DecodeCase& c : cases) {
    char32_t cp = 0;
    // The whole buffer length is passed. Rows with bytes after the character check that only one
    // character is read. The "cut off" rows check that nothing past the end is read.
    EXPECT_EQ(decode_char(c.encoding, c.bytes.data(), c.bytes.size(), &cp), c.length) << c.name;
    EXPECT_EQ(cp, c.code_point) << c.name;
  }
}

// decode_text turns a whole byte string into code points, one decode_char step after another.
TEST(DecodeText, DecodesEveryCharacterAndKeepsAByteOrderMark) {
  // The last byte, 0xB5, is a lead with nothing after it, so it becomes one U+FFFD while the
  // characters before it decode normally.
  EXPECT_EQ(decode_text(Encoding::gbk,
                        "\xB5\xDA"
                        "3\xD5\xC2\xB5"),
            U"第3章\uFFFD");
  // The byte order mark is not stripped: it comes through as U+FEFF, the first character of the
  // text.
  EXPECT_EQ(decode_text(Encoding::utf8,
                        "\xEF\xBB\xBF"
                        "a"),
            U"\uFEFFa");
  // The length must be given so the 0x00 bytes are kept. After the mark and 'a', the fifth byte is
  // half a unit and becomes U+FFFD.
  EXPECT_EQ(decode_text(Encoding::utf16le, std::string("\xFF\xFE\x61\x00\x62", 5)),
            U"\uFEFFa\uFFFD");
  // Empty input gives empty text.
  EXPECT_EQ(decode_text(Encoding::utf8, ""), U"");
}

TEST(EncodeUtf8, WritesEveryLengthAndReplacesWhatIsNoCharacter) {
  // One character of each UTF-8 length in turn: 1, 2, 3 and 4 bytes.
  EXPECT_EQ(encode_utf8(U"a\u00E9\u7B2C\U0001F600"), "a\xC3\xA9\xE7\xAC\xAC\xF0\x9F\x98\x80");
  // A surrogate and a value past U+10FFFF each become EF BF BD. The expected output holds just two
  // of them, so the 0 only ends the input.
  const char32_t bad[] = {0xD800, 0x110000, 0};
  EXPECT_EQ(encode_utf8(bad), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// The test encoder is built from the decoder; going round must give the text back, in
// every encoding, for characters of every length.
TEST(EncodeText, RoundTripsThroughTheDecoder) {
  // Mixes characters of every UTF-8 length with U+0080, U+FFFF, U+10000 and U+10FFFF, the edges of
  // GBK's four-byte range checked in the decode rows.
  const std::u32string text = U"第一章 開端：東淺€\u3000\u00B7\u0080\uFFFF\U00010000\U0010FFFF";
  for (Encoding e : {Encoding::gbk, Encoding::utf8, Encoding::utf16le, Encoding::utf16be}) {
    EXPECT_EQ(decode_text(e, encode_text(e, text)), text) << static_cast<int>(e);
  }
  // Big5 gets its own text without the supplementary-plane and four-byte-range characters, which
  // it is not asked to round-trip.
  const std::u32string big5_text = U"第一章 開端：東淺許功€碁\u3000╳";
  EXPECT_EQ(decode_text(Encoding::big5, encode_text(Encoding::big5, big5_text)), big5_text);
  // Of two codes for one character, the one Windows writes.
  EXPECT_EQ(encode_text(Encoding::big5, U"十卅═"), "\xA4\x51\xA4\xCA\xA2\xA4");
  // Pins the exact bytes, the same code as the "gbk 第" decode row, so an encoder that round-trips
  // through some other code still fails.
  EXPECT_EQ(encode_text(Encoding::gbk, U"第"), "\xB5\xDA");
  // UTF-16BE writes a surrogate pair high unit first, the reverse of the utf16le row's byte order
  // within each unit.
  EXPECT_EQ(encode_text(Encoding::utf16be, U"\U0001F600"), bytes("\xD8\x3D\xDE\x00"));
}

// Every two-byte code of the table decodes to a character that encodes back to the same
// two bytes, unless the same character has a shorter code (0x80 for the euro sign).
TEST(DecodeChar, EveryTwoByteCodeIsACharacter) {
  // Counts codes that decode to U+FFFD. The test requires none, so each lead 0x81–0xFE with a
  // trail 0x40–0xFE other than 0x7F must be a GBK character.
  int undecoded = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      // 0x7F is no trail byte: the "gbk lead with 0x7F after it" row consumes only 1.
      if (trail == 0x7F) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      char32_t cp;
      // ASSERT ends the test at the first code not consumed as two bytes, since the round-trip
      // check below would then mean nothing.
      ASSERT_EQ(decode_char(Encoding::gbk, bytes.data(), 2, &cp), 2u);
      if (cp == kReplacementCharacter) {
        ++undecoded;
        continue;
      }
      // The euro sign's shorter code 0x80 is what the encoder writes, so its two-byte code A2 E3
      // cannot come back.
      if (cp == U'€') continue;
      EXPECT_EQ(encode_text(Encoding::gbk, std::u32string(1, cp)), bytes);
    }
  }
  EXPECT_EQ(undecoded, 0);
}

// Every two-byte Big5 code decodes whole, as a character or as U+FFFD; the 13,752 characters
// of code page 950 as Python's cp950 codec has them, each of which encodes back to its code
// unless the character has another one (十 is A2 CC and A4 51).
TEST(DecodeChar, EveryBig5CodeIsWholeAndTheCharactersRoundTrip) {
  // other_code counts characters whose encoding differs from the code they were decoded from.
  int characters = 0, other_code = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      // Skips trails 0x7F–0xA0, which Big5 never uses. Every other code must decode as two bytes,
      // even when the result is U+FFFD.
      if (trail > 0x7E && trail < 0xA1) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      char32_t cp;
      ASSERT_EQ(decode_char(Encoding::big5, bytes.data(), 2, &cp), 2u);
      if (cp == kReplacementCharacter) continue;
      ++characters;
      if (encode_text(Encoding::big5, std::u32string(1, cp)) != bytes) ++other_code;
    }
  }
  EXPECT_EQ(characters, 13752);
  // Exactly ten characters have a second code the encoder writes instead, as 十 is written A4 51,
  // not A2 CC.
  EXPECT_EQ(other_code, 10);
}

}  // namespace
