// Titles in the host's encoding: UTF-8 natively; on Windows the ANSI code page (936), where a
// character it cannot hold is one "_", whether UTF-16 gives it one unit or two.
#include "split/text/host_text.h"

#include <gtest/gtest.h>

#include <string>

#include "split/text/text_codec.h"
#include "tests/support/text_encode.h"

namespace {

TEST(HostText, WritesTitlesInTheHostsEncoding) {
  struct Case {
    std::u32string title;
    std::string on_windows;  // in code page 936
  };
  const Case cases[] = {
      {U"第三章 歸來", encode_text(Encoding::gbk, U"第三章 歸來")},
      {U"第四節 尾聲 後記 兩話", encode_text(Encoding::gbk, U"第四節 尾聲 後記 兩話")},
      {U"", ""},
      {U"a😀b", "a_b"},  // outside the BMP: two UTF-16 units, one "_"
      {U"𠀀字", "_" + encode_text(Encoding::gbk, U"字")},  // an ideograph of plane 2
      {U"한국 碁", "__ " + encode_text(Encoding::gbk, U"碁")},
  };
  for (const Case& c : cases) {
#ifdef _WIN32
    EXPECT_EQ(to_host_text(c.title), c.on_windows) << c.on_windows;
#else
    EXPECT_EQ(to_host_text(c.title), encode_utf8(c.title));
#endif
  }
}

// A title decoded from Big5 bytes reaches the host's encoding whole, and reads back the same.
TEST(HostText, ATitleFromBig5ReadsBackTheSame) {
  const std::u32string title =
      decode_text(Encoding::big5, "\xB2\xC4\xA4\x47\xB3\xB9 \xB3\x5C\xBF\xD5");
  EXPECT_EQ(title, U"第二章 許諾");
  EXPECT_EQ(from_host_text(to_host_text(title)), title);
}

}  // namespace
