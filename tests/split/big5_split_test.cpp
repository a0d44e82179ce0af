// A novel in Big5, as readers in Taiwan and Hong Kong keep them: its encoding is guessed, its
// chapters found, its pieces named by their traditional titles in the host's encoding, and
// every piece is valid Big5 on its own. (The cuts by length are in encoded_split_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "split/split_run.h"
#include "split/text/host_text.h"
#include "tests/support/sample_text.h"
#include "tests/support/split_fixture.h"
#include "tests/support/text_check.h"
#include "tests/support/text_encode.h"

namespace {

// The passage's paragraphs, without its heading.
std::u32string body() {
  const std::u32string_view passage = kTraditionalPassage;
  return std::u32string(passage.substr(passage.find(U'\n') + 1));
}

// A title page and a site's notice, then four chapters: one heading indented with ideographic
// spaces (A1 40 in Big5), one whose title holds 許 (B3 5C, a backslash as its trail byte).
std::u32string book_text(std::u32string_view line_break) {
  std::u32string text = U"《江湖夜雨》\n作者：無名\n本書由某小說網整理，僅供試閱。\n\n";
  for (const char32_t* heading :
       {U"第一章 初入江湖", U"第二章 許諾", U"\u3000\u3000第三章 客棧", U"第四章 風雪夜歸人"}) {
    ((text += heading) += U"\n") += body();
    text += body();
  }
  std::u32string out;
  for (char32_t c : text) {
    if (c == U'\n') {
      out += line_break;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

TEST_F(DiskRun, ABig5NovelIsSplitByItsChaptersAndNamedByTheirTitles) {
  for (const char32_t* line_break : {U"\r\n", U"\n"}) {
    SCOPED_TRACE(std::u32string_view(line_break).size());
    const std::string bytes = encode_text(Encoding::big5, book_text(line_break));
    TempDir pieces;
    host.folder = pieces.path();
    host.mode = SplitMode::by_chapter;
    host.naming = PieceNaming::by_title;
    host.sources = {source("book.txt", bytes)};
    ASSERT_EQ(run_split(host), RunOutcome::completed) << host.messages.at(0);

    const std::u32string titles[] = {U"前言", U"第一章 初入江湖", U"第二章 許諾", U"第三章 客棧",
                                     U"第四章 風雪夜歸人"};
    std::vector<std::string> names = list_dir(pieces.path());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), std::size(titles));
    std::string joined;
    for (std::size_t k = 0; k < names.size(); ++k) {
      EXPECT_EQ(names[k],
                "book_00" + std::to_string(k + 1) + "_" + to_host_text(titles[k]) + ".txt");
      std::string piece;
      ASSERT_TRUE(read_bytes(pieces / names[k], &piece));
      EXPECT_TRUE(is_valid_text(piece, Encoding::big5)) << names[k];
      if (k > 0) {
        const std::string heading = encode_text(Encoding::big5, titles[k].substr(0, 3));
        EXPECT_NE(piece.substr(0, 20).find(heading), std::string::npos) << names[k];
      }
      joined += piece;
    }
    EXPECT_EQ(joined, bytes);
  }
}

}  // namespace
