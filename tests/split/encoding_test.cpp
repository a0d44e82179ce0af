// Deciding a source's encoding from its first bytes.
#include "split/text/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Encoding guess_of(const std::string& bytes, bool whole) {
  EncodingGuess guess;
  guess.feed(bytes.data(), bytes.size());
  return guess.result(whole);
}

TEST(DetectEncoding, ByteOrderMarkThenStrictUtf8ThenTheCodePage) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string bytes;
    bool whole;
    Encoding expected;
  };
  const Case cases[] = {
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
  for (const Case& c : cases) {
    EXPECT_EQ(guess_of(c.bytes, c.whole), c.expected) << c.name;
    // Fed a byte at a time, the guess is the same.
    EncodingGuess guess;
    for (char b : c.bytes) guess.feed(&b, 1);
    EXPECT_EQ(guess.result(c.whole), c.expected) << c.name << ", byte by byte";
  }
}

}  // namespace
