// Splitting by chapter over real files: each piece holds N whole chapters and begins with its
// first one's heading (a volume line joins the chapter after it), the front matter is a piece
// of its own when it holds more than blanks, the pieces are named by number or by title, and
// joined they are the source, in every encoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "split/chapter_preview.h"
#include "split/chapters/heading_pattern.h"
#include "split/messages.h"
#include "split/split_run.h"
#include "split/text/host_text.h"
#include "tests/support/split_fixture.h"
#include "tests/support/text_encode.h"

namespace {

const char32_t kBody[] =
    U"\u3000\u3000他沿着山间的小路往镇上走去，路边的野花开得正好，露水打湿了他的鞋面，"
    U"远处传来几声鸡鸣，天色渐渐亮了起来。";

// A book: a download site's notice and a table of contents, two volumes, five chapters.
std::u32string book_text(const char32_t* line_break) {
  std::u32string text;
  const auto line = [&](std::u32string_view l) { (text += l) += line_break; };
  line(U"《山路》");
  line(U"本书由某某小说网整理，仅供试阅。");
  line(U"");
  line(U"目录");
  for (const char32_t* entry :
       {U"第一章 出门", U"第二章 渡口", U"第三章 长安", U"第四章 大雪", U"第五章 归来"}) {
    line(entry);
  }
  line(U"");
  const char32_t* const headings[] = {U"第一卷 少年", U"第一章 出门", U"第二章 渡口",
                                      U"第三章 长安", U"第二卷 归乡", U"第四章 大雪",
                                      U"第五章 归来"};
  for (const char32_t* heading : headings) {
    line(U"");
    line(heading);
    if (std::u32string_view(heading).find(U'卷') != std::u32string_view::npos) continue;
    line(U"");
    for (int i = 0; i < 30; ++i) line(kBody);
  }
  return text;
}

struct Split {
  std::vector<std::string> names;   // the pieces' file names, in number order
  std::vector<std::string> pieces;  // their bytes
  std::string message;              // the run's one message
};

class ChapterSplit : public DiskRun {
 protected:
  // Splits `bytes` as book.txt by chapter, `per_piece` chapters a piece.
  Split split(const std::string& bytes, const std::string& per_piece, PieceNaming naming,
              const RunOptions& options = RunOptions{},
              const SourceChoices& choices = SourceChoices{}) {
    TempDir pieces;
    RecordingHost h;
    h.choices = {choices};
    h.folder = pieces.path();
    h.mode = SplitMode::by_chapter;
    h.chapters = per_piece;
    h.naming = naming;
    const std::string path = dir / "book.txt";
    // Choices made for a file are tried on that file as it is now.
    if (!file_exists(path) || !choices.made_for) {
      EXPECT_TRUE(write_bytes(path, bytes));
    }
    h.sources = {path};
    EXPECT_EQ(run_split(h, options), RunOutcome::completed) << h.messages.at(0);
    Split result;
    result.message = h.messages.at(0);
    result.names = list_dir(pieces.path());
    // In number order: the digits after "book" or "book_".
    const auto number = [](const std::string& name) {
      return std::stoul(name.substr(name.compare(0, 5, "book_") == 0 ? 5 : 4));
    };
    std::sort(result.names.begin(), result.names.end(),
              [&](const std::string& a, const std::string& b) { return number(a) < number(b); });
    for (const std::string& name : result.names) {
      std::string piece;
      EXPECT_TRUE(read_bytes(pieces / name, &piece));
      result.pieces.push_back(piece);
    }
    return result;
  }
};

std::string joined(const std::vector<std::string>& pieces) {
  std::string all;
  for (const std::string& piece : pieces) all += piece;
  return all;
}

TEST_F(ChapterSplit, PiecesHoldWholeChaptersAndBeginWithTheirHeadings) {
  struct Case {
    const char* per_piece;
    std::vector<const char32_t*> starts;  // each piece's first line
    std::vector<std::u32string> titles;   // the titles in its name
  };
  const Case cases[] = {
      {"1",
       {U"《山路》", U"第一卷 少年", U"第二章 渡口", U"第三章 长安", U"第二卷 归乡",
        U"第五章 归来"},
       {U"前言", U"第一章 出门", U"第二章 渡口", U"第三章 长安", U"第四章 大雪", U"第五章 归来"}},
      {"3",
       {U"《山路》", U"第一卷 少年", U"第二卷 归乡"},
       {U"前言", U"第一章 出门", U"第四章 大雪"}},
      {"１０", {U"《山路》", U"第一卷 少年"}, {U"前言", U"第一章 出门"}},  // more than there are,
                                                                           // in full-width digits
  };
  for (const Encoding encoding :
       {Encoding::gbk, Encoding::utf8, Encoding::utf16le, Encoding::utf16be}) {
    for (const char32_t* line_break : {U"\r\n", U"\n"}) {
      const std::string mark = encoding == Encoding::gbk ? "" : byte_order_mark(encoding);
      const std::string bytes = mark + encode_text(encoding, book_text(line_break));
      for (const Case& c : cases) {
        SCOPED_TRACE("encoding " + std::to_string(static_cast<int>(encoding)) + ", " +
                     std::to_string(std::u32string_view(line_break).size()) +
                     "-character line break, " + c.per_piece + " a piece");
        const Split by_title = split(bytes, c.per_piece, PieceNaming::by_title);
        ASSERT_EQ(by_title.pieces.size(), c.starts.size());
        EXPECT_EQ(joined(by_title.pieces), bytes);
        for (std::size_t k = 0; k < c.starts.size(); ++k) {
          const std::string start = (k == 0 ? mark : "") + encode_text(encoding, c.starts[k]);
          EXPECT_EQ(by_title.pieces[k].compare(0, start.size(), start), 0) << "piece " << k + 1;
          const std::string number = std::string(k + 1 < 10 ? "00" : "0") + std::to_string(k + 1);
          EXPECT_EQ(by_title.names[k], "book_" + number + "_" + to_host_text(c.titles[k]) + ".txt");
        }
        // Named by number, the same pieces.
        const Split by_number = split(bytes, c.per_piece, PieceNaming::by_number);
        ASSERT_EQ(by_number.pieces, by_title.pieces);
        for (std::size_t k = 0; k < by_number.names.size(); ++k) {
          EXPECT_EQ(by_number.names[k], "book" + std::to_string(k + 1) + ".txt");
        }
      }
    }
  }
}

// Front matter of blank lines only (and a byte-order mark) joins the first chapter's piece.
TEST_F(ChapterSplit, BlankFrontMatterJoinsTheFirstChapter) {
  std::u32string text = U"\n\u3000\u3000 \t\n\n";
  for (const char32_t* heading : {U"第一章 出门", U"第二章 渡口", U"第三章 长安"}) {
    (text += heading) += U"\n";
    for (int i = 0; i < 30; ++i) (text += kBody) += U"\n";
  }
  for (const Encoding encoding : {Encoding::gbk, Encoding::utf8, Encoding::utf16le}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    const std::string bytes = byte_order_mark(encoding) + encode_text(encoding, text);
    const Split s = split(bytes, "1", PieceNaming::by_title);
    ASSERT_EQ(s.pieces.size(), 3u);
    EXPECT_EQ(s.names[0], "book_001_" + to_host_text(U"第一章 出门") + ".txt");
    EXPECT_EQ(s.pieces[0].compare(0, 2 * byte_order_mark(encoding).size(),
                                  bytes.substr(0, 2 * byte_order_mark(encoding).size())),
              0);
    EXPECT_EQ(joined(s.pieces), bytes);
  }
}

// A source without chapter headings is not split and is reported; the run goes on.
TEST_F(ChapterSplit, ASourceWithoutChaptersIsReportedAndNotSplit) {
  std::u32string plain;
  for (int i = 0; i < 40; ++i) (plain += kBody) += U"\r\n";
  const std::string none = source("plain.txt", encode_text(Encoding::gbk, plain));
  source("book.txt", encode_text(Encoding::gbk, book_text(U"\r\n")));
  host.mode = SplitMode::by_chapter;
  host.chapters = "2";
  EXPECT_EQ(run_split(host), RunOutcome::completed_with_faults);
  expect_ended_with(report_of({{none, message::kNoChapters}}));
  EXPECT_FALSE(file_exists(piece_path("plain", 1)));
  EXPECT_TRUE(file_exists(piece_path("book", 1)));
}

// Titles made fit for file names: reserved characters turned full-width, trailing dots and
// blanks dropped, 40 characters at most, characters the ANSI code page cannot hold written as
// "_" on Windows, and a title of nothing leaves the number alone.
TEST_F(ChapterSplit, TitlesAreMadeFitForFileNames) {
  const std::u32string long_title(300, U'长');
  struct Case {
    std::u32string heading;
    std::u32string name_title;  // what the name holds, before the host's encoding
  };
  const std::vector<Case> cases = {
      {U"第一章 a:b", U"第一章 a：b"},
      {U"第二章 何处?<归>|\"路\"", U"第二章 何处？＜归＞｜＂路＂"},
      {U"第三章 结束. .", U"第三章 结束"},
      {U"第四章 NUL", U"第四章 NUL"},
      {U"第五章 東京淺草", U"第五章 東京淺草"},  // 東 and 淺 end in 0x7C and 0x5C in GBK
      {U"第六章 " + long_title, U"第六章 " + long_title.substr(0, 36)},
      {U"第七章 한국어", U"第七章 한국어"},  // not in code page 936
  };
  std::u32string text;
  for (const Case& c : cases) {
    (text += c.heading) += U"\n";
    for (int i = 0; i < 30; ++i) (text += kBody) += U"\n";
  }
  const std::string bytes = encode_text(Encoding::utf8, text);
  const Split s = split(bytes, "1", PieceNaming::by_title);
  ASSERT_EQ(s.names.size(), cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    std::string title = to_host_text(cases[k].name_title);
#ifdef _WIN32
    if (k == 6) {
      EXPECT_EQ(title, to_host_text(U"第七章 ") + "___");
    }
#endif
    EXPECT_EQ(s.names[k], "book_00" + std::to_string(k + 1) + "_" + title + ".txt");
  }
  EXPECT_EQ(joined(s.pieces), bytes);

  // Headings chosen by a pattern, one of them nothing but dots: the number alone names it.
  PatternError error;
  const std::optional<HeadingPattern> dots = compile_heading_pattern(U"^\\.+$", &error);
  ASSERT_TRUE(dots.has_value());
  RunOptions options;
  options.custom_headings = &*dots;
  const std::string dotted = "....\n" + encode_text(Encoding::utf8, kBody) + "\n..\n" +
                             encode_text(Encoding::utf8, kBody) + "\n";
  const Split custom = split(dotted, "1", PieceNaming::by_title, options);
  EXPECT_EQ(custom.names, (std::vector<std::string>{"book_001.txt", "book_002.txt"}));
}

// The chapters the preview shows, mended as the user mends them there: an unticked chapter
// joins the piece before it, an edited title names its piece.
TEST_F(ChapterSplit, MendedChaptersMendThePieces) {
  const std::string bytes = encode_text(Encoding::utf8, book_text(U"\r\n"));
  ASSERT_TRUE(write_bytes(dir / "book.txt", bytes));
  const ChapterPreview shown = preview_chapters(dir / "book.txt");
  ASSERT_EQ(shown.list.chapters.size(), 5u);
  ASSERT_TRUE(shown.list.front_matter);
  const std::vector<Chapter>& found = shown.list.chapters;
  SourceChoices choices;
  choices.unticked = {found[2].offset};                      // 第三章 goes with 第二章
  choices.titles = {{found[3].offset, U"第四章 大雪纷飞"}};  // 第二卷 starts it
  const Split mended = split(bytes, "1", PieceNaming::by_title, RunOptions{}, choices);
  EXPECT_EQ(mended.names,
            (std::vector<std::string>{"book_001_" + to_host_text(U"前言") + ".txt",
                                      "book_002_" + to_host_text(U"第一章 出门") + ".txt",
                                      "book_003_" + to_host_text(U"第二章 渡口") + ".txt",
                                      "book_004_" + to_host_text(U"第四章 大雪纷飞") + ".txt",
                                      "book_005_" + to_host_text(U"第五章 归来") + ".txt"}));
  ASSERT_EQ(mended.pieces.size(), 5u);
  EXPECT_EQ(mended.pieces[2], bytes.substr(found[1].offset, found[3].offset - found[1].offset));
  EXPECT_EQ(joined(mended.pieces), bytes);

  // The first chapter joins the front matter's piece; with front matter of nothing but blanks
  // the first chapter is the first piece and stays.
  choices = SourceChoices();
  choices.unticked = {found[0].offset};
  const Split joined_front = split(bytes, "1", PieceNaming::by_number, RunOptions{}, choices);
  ASSERT_EQ(joined_front.pieces.size(), 5u);
  EXPECT_EQ(joined_front.pieces[0], bytes.substr(0, found[1].offset));
}

// Chapters given as a list (a table of contents edited by hand) are the cuts, whatever the
// finder would choose; the front matter before the first is a piece when it holds text.
TEST_F(ChapterSplit, GivenChaptersAreTheCutsAsListed) {
  const std::string bytes = encode_text(Encoding::gbk, book_text(U"\n"));
  const std::size_t second = bytes.find(encode_text(Encoding::gbk, U"第二章 渡口\n"));
  const std::size_t fourth = bytes.find(encode_text(Encoding::gbk, U"第二卷 归乡\n"));
  ASSERT_NE(second, std::string::npos);
  SourceChoices choices;
  choices.given_chapters = std::vector<Chapter>{{second, U"渡口"}, {fourth, U"归乡"}};
  const Split s = split(bytes, "1", PieceNaming::by_title, RunOptions{}, choices);
  EXPECT_EQ(s.names, (std::vector<std::string>{"book_001_" + to_host_text(U"前言") + ".txt",
                                               "book_002_" + to_host_text(U"渡口") + ".txt",
                                               "book_003_" + to_host_text(U"归乡") + ".txt"}));
  EXPECT_EQ(s.pieces, (std::vector<std::string>{bytes.substr(0, second),
                                                bytes.substr(second, fourth - second),
                                                bytes.substr(fourth)}));
  // Only blanks before the first: it starts at the top.
  const std::string blank_first = "\n \n" + bytes.substr(second);
  choices.given_chapters = std::vector<Chapter>{{3, U"渡口"}};
  const Split whole = split(blank_first, "1", PieceNaming::by_title, RunOptions{}, choices);
  EXPECT_EQ(whole.names, (std::vector<std::string>{"book_001_" + to_host_text(U"渡口") + ".txt"}));
}

// The encoding chosen for a source counts in a split by length too: UTF-16BE without its
// mark is guessed as the double-byte code page, whose cuts may fall inside a code unit.
TEST_F(ChapterSplit, AnEncodingChoiceCountsByLengthToo) {
  std::u32string text;
  for (int i = 0; i < 60; ++i) (text += kBody) += U"\r\n";
  const std::string bytes = encode_text(Encoding::utf16be, text);
  const std::string novel = source("novel.txt", bytes);
  host.size = "1";
  const auto odd_pieces = [&] {
    EXPECT_EQ(run_split(host), RunOutcome::completed);
    std::size_t odd = 0;
    std::string all, piece;
    for (int k = 1; read_bytes(piece_path("novel", k), &piece); ++k) {
      odd += piece.size() % 2;
      all += piece;
      EXPECT_EQ(file_platform::remove_file(piece_path("novel", k)), 0);
    }
    EXPECT_EQ(all, bytes);
    return odd;
  };
  EXPECT_GT(odd_pieces(), 0u);
  SourceChoices choices;
  choices.encoding = Encoding::utf16be;
  host.choices = {choices};
  EXPECT_EQ(odd_pieces(), 0u);
}

// Choices made for a source that has changed since are not used: it is split by the
// automatic choice, and the report says so.
TEST_F(ChapterSplit, ASourceChangedSinceItsChoicesIsSplitAutomatically) {
  const std::string bytes = encode_text(Encoding::utf8, book_text(U"\n"));
  const std::string path = dir / "book.txt";
  ASSERT_TRUE(write_bytes(path, bytes));
  const ChapterPreview shown = preview_chapters(path);
  ASSERT_EQ(shown.list.chapters.size(), 5u);
  SourceChoices choices;
  choices.unticked = {shown.list.chapters[1].offset, shown.list.chapters[2].offset};
  choices.made_for = FileStamp();
  ASSERT_EQ(file_platform::stamp_of_path(path, &*choices.made_for), 0);
  // Unchanged: the choices hold.
  EXPECT_EQ(split(bytes, "1", PieceNaming::by_number, RunOptions{}, choices).pieces.size(), 4u);
  // Longer now, and written later: the automatic choice, and a line in the report.
  ASSERT_TRUE(write_bytes(path, bytes + encode_text(Encoding::utf8, kBody) + "\n"));
  const Split changed = split(bytes, "1", PieceNaming::by_number, RunOptions{}, choices);
  EXPECT_EQ(changed.pieces.size(), 6u);
  EXPECT_EQ(changed.message,
            std::string(message::kFinished) + "\r\n" + path + message::kChangedSinceChoices);
}

}  // namespace
