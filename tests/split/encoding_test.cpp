// Deciding a source's encoding from its first bytes, and the names encodings go by.
#include "split/text/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/sample_text.h"
#include "tests/support/text_encode.h"

namespace {

using namespace std::string_literals;

// Feeds all of `bytes` in one call and asks for the result. `whole` says whether the bytes are the
// entire source or only a sample of its start, and that decides how a multi-byte sequence cut off
// at the end is judged.
Encoding guess_of(const std::string& bytes, bool whole) {
  EncodingGuess guess;
  guess.feed(bytes.data(), bytes.size());
  return guess.result(whole);
}

// `text` in `encoding`, `times` over.
std::string repeated(Encoding encoding, std::u32string_view text, int times) {
  // Each round appends a fresh encoding of the same text, so two rounds give twice the bytes of
  // one.
  std::string bytes;
  for (int i = 0; i < times; ++i) bytes += encode_text(encoding, text);
  return bytes;
}

// One detection case; expect_guesses checks `expected` for a single feed and again for chunked
// feeds.
struct GuessCase {
  const char* name;
  std::string bytes;
  bool whole;
  Encoding expected;
};

// The guess must not depend on how the bytes are split across feed calls, since a caller reads the
// source in blocks of its own size.
void expect_guesses(const GuessCase& c) {
  EXPECT_EQ(guess_of(c.bytes, c.whole), c.expected) << c.name;
  // Fed a byte at a time, and in blocks of 3 bytes, the guess is the same.
  for (std::size_t block : {std::size_t{1}, std::size_t{3}}) {
    EncodingGuess guess;
    for (std::size_t at = 0; at < c.bytes.size(); at += block) {
      // The last block may be short: for 5 bytes in blocks of 3, the feeds are 3 bytes and then
      // min(3, 2) = 2 bytes, so nothing is read past the end.
      guess.feed(c.bytes.data() + at, std::min(block, c.bytes.size() - at));
    }
    // The result is asked only after the last feed, with the same `whole` flag as the single-feed
    // check.
    EXPECT_EQ(guess.result(c.whole), c.expected) << c.name << ", in blocks of " << block;
  }
}

// These cases show the order of precedence. A byte-order mark decides outright, even before bytes
// that are not UTF-8 or before Big5 text. Without a mark, strict UTF-8 is UTF-8. Everything else
// falls to GBK, including empty and pure ASCII input. Strict means no overlong forms, no
// surrogates, nothing above U+10FFFF and no lone continuation bytes.
TEST(DetectEncoding, ByteOrderMarkThenStrictUtf8ThenTheCodePage) {
  const GuessCase cases[] = {
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "abc",
       true, Encoding::utf8},
      {"UTF-8 mark before bytes that are not UTF-8", "\xEF\xBB\xBF\xD6\xD0", true, Encoding::utf8},
      {"UTF-16LE mark",
       "\xFF\xFE"
       "a\0"s,
       true, Encoding::utf16le},
      {"UTF-16BE mark", "\xFE\xFF\0a"s, true, Encoding::utf16be},
      {"UTF-8 mark before Big5 text",
       "\xEF\xBB\xBF" + repeated(Encoding::big5, kTraditionalPassage, 2), true, Encoding::utf8},
      {"UTF-8 Chinese", "\xE4\xB8\xAD\xE6\x96\x87\r\n", true, Encoding::utf8},
      {"GBK Chinese", "\xD6\xD0\xCE\xC4\r\n", true, Encoding::gbk},
      {"ASCII only", "abc\r\n", true, Encoding::gbk},
      {"empty", "", true, Encoding::gbk},
      {"overlong form", "a\xC0\xAF", true, Encoding::gbk},
      {"overlong three-byte form", "\xE0\x80\xAF", true, Encoding::gbk},
      {"surrogate", "\xED\xA0\x80", true, Encoding::gbk},
      {"above U+10FFFF", "\xF4\x90\x80\x80", true, Encoding::gbk},
      {"sequence cut off by the sample's end", "\xE4\xB8\xAD\xE6\x96", false, Encoding::utf8},
      {"sequence cut off by the source's end", "\xE4\xB8\xAD\xE6\x96", true, Encoding::gbk},
      {"lone continuation byte", "\xE4\xB8\xAD\x80", true, Encoding::gbk},
  };
  for (const GuessCase& c : cases) expect_guesses(c);
}

// Big5 and GBK are both double-byte: the reading that gives ordinary Chinese text wins, and
// what cannot be told falls back to GBK.
TEST(DetectEncoding, TellsBig5FromGbkByTheTextEachReadingGives) {
  // The notice is pure ASCII, which the Big5 and GBK readings accept alike, so this case checks
  // that a long ASCII prefix does not pull the guess away from Big5.
  const std::string notice(3000, '-');  // a site's notice in ASCII before the text
  const std::string big5 = encode_text(Encoding::big5, kTraditionalPassage);
  const std::string gbk = encode_text(Encoding::gbk, kSimplifiedPassage);
  // More than 64 KiB, whose 64 KiB end between the two bytes of a character.
  const std::string long_big5 = "x" + repeated(Encoding::big5, kTraditionalPassage, 120);
  // A bare heading, a few words, or Big5 and GBK text mixed together all end at the GBK fallback.
  // Only a longer stretch that reads as ordinary text in Big5 moves the guess to Big5. The cut
  // sample is passed with `whole` false, so a character split by the sample's end does not count
  // against Big5.
  const GuessCase cases[] = {
      {"a Big5 novel", big5, true, Encoding::big5},
      {"a Big5 novel with CR LF after a notice", notice + "\r\n" + big5, true, Encoding::big5},
      {"64 KiB of a longer Big5 novel, cut inside a character",
       long_big5.substr(0, kEncodingSampleBytes), false, Encoding::big5},
      {"a GBK novel", gbk, true, Encoding::gbk},
      {"a GBK novel in traditional characters", encode_text(Encoding::gbk, kTraditionalPassage),
       true, Encoding::gbk},
      {"its first paragraph in Big5", big5.substr(0, 200), true, Encoding::big5},
      {"the same novels in UTF-8",
       encode_text(Encoding::utf8, kTraditionalPassage) +
           encode_text(Encoding::utf8, kSimplifiedPassage),
       true, Encoding::utf8},
      {"a Big5 heading alone is too short", encode_text(Encoding::big5, U"第一章\u3000初入江湖\n"),
       true, Encoding::gbk},
      {"a few Big5 words are too short", encode_text(Encoding::big5, U"他說：「我們走吧。」"), true,
       Encoding::gbk},
      {"Big5 and GBK text alike: GBK", big5 + gbk, true, Encoding::gbk},
      {"GBK with rare characters and four-byte forms",
       gbk + encode_text(Encoding::gbk, U"㐀䶵𠀀𪚥龘"), true, Encoding::gbk},
  };
  for (const GuessCase& c : cases) expect_guesses(c);
}

// The expected answer of almost_utf8(true); the GBK result is also checked when the hint is
// expected.
struct HintCase {
  const char* name;
  std::string bytes;
  bool almost_utf8;
};

// A UTF-8 novel with a stray byte or two is guessed GBK (it is not strict UTF-8), and says
// that it is almost UTF-8; text in the double-byte code pages does not.
TEST(DetectEncoding, SaysWhenTextGuessedGbkIsAlmostAllUtf8) {
  // Four copies give enough text that one or two stray bytes are only a small share of it.
  const std::string utf8 = repeated(Encoding::utf8, kSimplifiedPassage, 4);
  std::string broken_often;  // a stray byte in every line
  for (char c : utf8) {
    broken_often.push_back(c);
    // 0xB5 is a UTF-8 continuation byte, so placing it right after a newline breaks strict UTF-8
    // once in every line.
    if (c == '\n') broken_often.push_back('\xB5');
  }
  // The hint stays off for valid UTF-8, for frequent errors, for the double-byte code pages, and
  // for text too short to judge.
  const HintCase cases[] = {
      {"one stray byte", utf8.substr(0, 1000) + "\xB5" + utf8.substr(1000), true},
      {"a sequence cut short and a lone lead byte",
       utf8.substr(0, 999) + "\xA1" + utf8.substr(999, 2000) + "\xE4", true},
      {"valid UTF-8 is UTF-8, no hint", utf8, false},
      {"a stray byte in every line", broken_often, false},
      {"a GBK novel", repeated(Encoding::gbk, kSimplifiedPassage, 4), false},
      {"a Big5 novel", repeated(Encoding::big5, kTraditionalPassage, 4), false},
      {"too little text to tell", encode_text(Encoding::utf8, U"第一章") + "\xB5", false},
  };
  for (const HintCase& c : cases) {
    EncodingGuess guess;
    guess.feed(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(guess.almost_utf8(true), c.almost_utf8) << c.name;
    // Only inputs that get the hint are also checked to be guessed GBK, because the hint concerns
    // text that fails strict UTF-8.
    if (c.almost_utf8) {
      EXPECT_EQ(guess.result(true), Encoding::gbk) << c.name;
    }
  }
}

// Names match case-insensitively over their aliases. "auto" gives a default EncodingChoice, and
// "utf-16" or "UCS-2" give the choice that is decided by the mark. Code page numbers such as 936,
// 950 and 65001 map to their encodings.
TEST(EncodingNames, NameEveryEncodingWithItsAliasesInAnyCase) {
  struct Case {
    const char* name;
    EncodingChoice choice;
  };
  const Case cases[] = {
      {"auto", EncodingChoice()},
      {"AUTO", EncodingChoice()},
      {"gbk", Encoding::gbk},
      {"GBK", Encoding::gbk},
      {"gb2312", Encoding::gbk},
      {"GB18030", Encoding::gbk},
      {"cp936", Encoding::gbk},
      {"936", Encoding::gbk},
      {"windows-936", Encoding::gbk},
      {"big5", Encoding::big5},
      {"Big5", Encoding::big5},
      {"BIG-5", Encoding::big5},
      {"cp950", Encoding::big5},
      {"950", Encoding::big5},
      {"big5-hkscs", Encoding::big5},
      {"utf-8", Encoding::utf8},
      {"UTF8", Encoding::utf8},
      {"utf_8", Encoding::utf8},
      {"65001", Encoding::utf8},
      {"utf-16le", Encoding::utf16le},
      {"UTF-16LE", Encoding::utf16le},
      {"ucs-2le", Encoding::utf16le},
      {"utf-16be", Encoding::utf16be},
      {"UCS-2BE", Encoding::utf16be},
      {"utf-16", EncodingChoice::utf16_by_mark()},
      {"UCS-2", EncodingChoice::utf16_by_mark()},
  };
  for (const Case& c : cases) {
    EncodingChoice choice = Encoding::utf16be;
    EXPECT_TRUE(encoding_choice_named(c.name, &choice)) << c.name;
    EXPECT_TRUE(choice == c.choice) << c.name;
  }
  for (const char* unknown : {"", "latin-1", "utf-32", "gbk2", "big", "utf-16xe", "cp1252"}) {
    EncodingChoice choice = Encoding::big5;
    // A failed lookup must leave *choice as it was, so the caller's earlier value survives an
    // unknown name.
    EXPECT_FALSE(encoding_choice_named(unknown, &choice)) << unknown;
    EXPECT_TRUE(choice == Encoding::big5) << unknown << " changed the choice";
  }
  EXPECT_STREQ(encoding_display_name(Encoding::gbk), "GBK");
  EXPECT_STREQ(encoding_display_name(Encoding::utf8), "UTF-8");
  EXPECT_STREQ(encoding_display_name(Encoding::utf16le), "UTF-16LE");
  EXPECT_STREQ(encoding_display_name(Encoding::utf16be), "UTF-16BE");
  EXPECT_STREQ(encoding_display_name(Encoding::big5), "Big5");
}

// A named encoding is taken as it is; "utf-16" goes by the byte-order mark, little-endian
// without one; "auto" is the guess.
TEST(EncodingNames, AChoiceDecidesWithTheFirstBytes) {
  struct Case {
    EncodingChoice choice;
    std::string first_bytes;
    Encoding expected;
  };
  const std::string big5 = encode_text(Encoding::big5, kTraditionalPassage);
  // With no mark, utf16_by_mark gives little-endian even for "\0a\0b", so the position of the zero
  // bytes is never used. A named encoding wins over the bytes: gbk stays gbk for Big5 text, and
  // utf16be stays utf16be despite an FF FE mark.
  const Case cases[] = {
      {EncodingChoice::utf16_by_mark(), "\xFE\xFF\0a"s, Encoding::utf16be},
      {EncodingChoice::utf16_by_mark(),
       "\xFF\xFE"
       "a\0"s,
       Encoding::utf16le},
      {EncodingChoice::utf16_by_mark(), "a\0b\0"s, Encoding::utf16le},
      {EncodingChoice::utf16_by_mark(), "\0a\0b"s, Encoding::utf16le},
      {Encoding::gbk, big5, Encoding::gbk},
      {Encoding::utf16be,
       "\xFF\xFE"
       "a\0"s,
       Encoding::utf16be},
      {EncodingChoice(), big5, Encoding::big5},
  };
  for (const Case& c : cases) {
    EncodingGuess guess;
    guess.feed(c.first_bytes.data(), c.first_bytes.size());
    EXPECT_EQ(c.choice.decide(guess, true), c.expected) << testing::PrintToString(c.first_bytes);
  }
  // named() has a value only for a fixed encoding; "auto" and the mark-decided UTF-16 choice have
  // none, because their encoding comes from the bytes.
  EXPECT_EQ(EncodingChoice(Encoding::big5).named(), Encoding::big5);
  EXPECT_FALSE(EncodingChoice().named().has_value());
  EXPECT_FALSE(EncodingChoice::utf16_by_mark().named().has_value());
}

}  // namespace
