// The command-line splitter, run as a program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/version.h"
#include "split/files/reasons.h"
#include "split/messages.h"
#include "tests/support/run_program.h"
#include "tests/support/split_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

std::string splitter() {
#ifdef _WIN32
  return own_folder() + "\\..\\..\\cli\\quorvane-split.exe";
#else
  return own_folder() + "/../../cli/quorvane-split";
#endif
}

class Cli : public testing::Test {
 protected:
  Cli() { make_dir(dir / "out"); }
  ProgramResult run(const std::vector<std::string>& args) {
    return run_program(splitter(), args, dir.path());
  }
  std::string out_folder() const { return dir / "out" + TempDir::sep(); }
  TempDir dir;
};

TEST_F(Cli, SplitsAndSaysSoWithExitZero) {
  ASSERT_TRUE(write_bytes(dir / "novel.txt", crlf_lines(25, 100)));
  const ProgramResult r = run({"--size", "1", "--out", out_folder(), "novel.txt"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(message::kFinished) + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(list_dir(dir / "out"),
            (std::vector<std::string>{"novel1.txt", "novel2.txt", "novel3.txt"}));
}

TEST_F(Cli, TakesOptionsWithEqualsAndSourcesAfterDoubleDash) {
  ASSERT_TRUE(write_bytes(dir / "-dash.txt", crlf_lines(3, 100)));
  const ProgramResult r = run({"--out=" + out_folder(), "--size=1", "--", "-dash.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(list_dir(dir / "out"), std::vector<std::string>{"-dash1.txt"});
}

TEST_F(Cli, ReportsFailuresLineByLineWithExitOne) {
  ASSERT_TRUE(write_bytes(dir / "novel.txt", crlf_lines(3, 100)));
  const ProgramResult r = run({"--out", out_folder(), "missing.txt", "novel.txt"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(message::kFinishedWithFaultsBefore) + "1" +
                       message::kFinishedWithFaultsAfter + "\nmissing.txt" +
                       message::kReasonSeparator + cannot_open(reason::kFileNotFound) + "\n");
  EXPECT_EQ(list_dir(dir / "out"), std::vector<std::string>{"novel1.txt"});
}

// Full-width digits and the ideographic space, as the platform's command line carries them.
TEST_F(Cli, TakesFullWidthSizes) {
  ASSERT_TRUE(write_bytes(dir / "novel.txt", crlf_lines(25, 100)));
#ifdef _WIN32
  const std::string size = "\xA1\xA1\xA3\xB1";  // code page 936
#else
  const std::string size = "\xE3\x80\x80\xEF\xBC\x91";  // UTF-8
#endif
  const ProgramResult r = run({"--size", size, "--out", out_folder(), "novel.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(list_dir(dir / "out").size(), 3u);  // pieces of 1 KB
}

TEST_F(Cli, RefusalsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--out", "", "a.txt"}, message::kChooseOutputFolder},
      {{"--out", "x"}, message::kNoSourceFiles},
      {{"--out", "x", "--size", "0", "a.txt"}, message::kBadPieceSize},
      {{"--out", "x", "--size", "2097152", "a.txt"}, message::kBadPieceSize},
  };
  for (const Case& c : cases) {
    const ProgramResult r = run(c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, std::string(c.message) + "\n");
  }
}

TEST_F(Cli, UsageErrorsHelpAndVersion) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"a.txt"},
                                             {"--bogus", "--out", "x", "a.txt"},
                                             {"--out"},
                                             {"--out", "x", "--size"},
                                             {"--encoding", "latin-1", "--out", "x", "a.txt"}}) {
    const ProgramResult r = run(args);
    EXPECT_EQ(r.exit_code, 2) << args[0];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: quorvane-split"), std::string::npos);
  }
  // An option followed by another option lacks its value.
  const ProgramResult lacking = run({"--size", "--out", "out", "novel.txt"});
  EXPECT_EQ(lacking.exit_code, 2);
  EXPECT_EQ(lacking.err.rfind("quorvane-split: --size needs a value\n", 0), 0u) << lacking.err;
  const ProgramResult help = run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("Usage: quorvane-split"), std::string::npos);
  EXPECT_NE(help.out.find("FOLDER + separator + name + number + .txt"), std::string::npos);
  const ProgramResult version = run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "quorvane-split " QUORVANE_VERSION "\n");
}

// A small book with a front matter and three chapters, as the platform's texts write it.
std::string chapter_book() {
  std::string text = "\xE3\x80\x8A\xE5\xB1\xB1\xE8\xB7\xAF\xE3\x80\x8B\r\n";  // 《山路》
  const char* const headings[] = {"\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0 \xE5\x87\xBA\xE9\x97\xA8",
                                  "\xE7\xAC\xAC\xE4\xBA\x8C\xE7\xAB\xA0 \xE6\xB8\xA1\xE5\x8F\xA3",
                                  "\xE7\xAC\xAC\xE4\xB8\x89\xE7\xAB\xA0 \xE9\x95\xBF\xE5\xAE\x89"};
  for (const char* heading : headings) {
    text += std::string(heading) + "\r\n";
    text += crlf_lines(15, 100);
  }
  return text;  // UTF-8: the splitter finds that out for itself
}

TEST_F(Cli, SplitsByChapterAndNamesPiecesByTitle) {
  ASSERT_TRUE(write_bytes(dir / "book.txt", chapter_book()));
  const ProgramResult r = run({"--by", "chapter", "--chapters", "2", "--names", "title", "--out",
                               out_folder(), "book.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // 前言, then 第一章 出门 with the chapter after it, then 第三章 长安, in the host's encoding.
#ifdef _WIN32
  const std::vector<std::string> names = {"book_001_\xC7\xB0\xD1\xD4.txt",
                                          "book_002_\xB5\xDA\xD2\xBB\xD5\xC2 \xB3\xF6\xC3\xC5.txt",
                                          "book_003_\xB5\xDA\xC8\xFD\xD5\xC2 \xB3\xA4\xB0\xB2.txt"};
#else
  const std::vector<std::string> names = {
      "book_001_\xE5\x89\x8D\xE8\xA8\x80.txt",
      "book_002_\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0 \xE5\x87\xBA\xE9\x97\xA8.txt",
      "book_003_\xE7\xAC\xAC\xE4\xB8\x89\xE7\xAB\xA0 \xE9\x95\xBF\xE5\xAE\x89.txt"};
#endif
  EXPECT_EQ(list_dir(dir / "out"), names);
  std::string all, piece;
  for (const std::string& name : names) {
    ASSERT_TRUE(read_bytes(dir / "out" + TempDir::sep() + name, &piece));
    all += piece;
  }
  EXPECT_EQ(all, chapter_book());
}

TEST_F(Cli, ListsChaptersWithoutWritingAnything) {
  const std::string book = chapter_book();
  ASSERT_TRUE(write_bytes(dir / "book.txt", book));
  ASSERT_TRUE(write_bytes(dir / "plain.txt", crlf_lines(20, 100)));
  const ProgramResult r = run({"--list-chapters", "book.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::size_t first = book.find("\xE7\xAC\xAC");  // 第
  const std::size_t second = book.find("\xE7\xAC\xAC", first + 1);
  const std::size_t third = book.find("\xE7\xAC\xAC", second + 1);
#ifdef _WIN32
  const std::string titles[] = {"\xB5\xDA\xD2\xBB\xD5\xC2 \xB3\xF6\xC3\xC5",
                                "\xB5\xDA\xB6\xFE\xD5\xC2 \xB6\xC9\xBF\xDA",
                                "\xB5\xDA\xC8\xFD\xD5\xC2 \xB3\xA4\xB0\xB2"};
#else
  const std::string titles[] = {"\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0 \xE5\x87\xBA\xE9\x97\xA8",
                                "\xE7\xAC\xAC\xE4\xBA\x8C\xE7\xAB\xA0 \xE6\xB8\xA1\xE5\x8F\xA3",
                                "\xE7\xAC\xAC\xE4\xB8\x89\xE7\xAB\xA0 \xE9\x95\xBF\xE5\xAE\x89"};
#endif
  EXPECT_EQ(r.out, "== book.txt\n" + std::to_string(first) + "\t" + titles[0] + "\n" +
                       std::to_string(second) + "\t" + titles[1] + "\n" + std::to_string(third) +
                       "\t" + titles[2] + "\n");
  EXPECT_TRUE(list_dir(dir / "out").empty());
  // A source without chapters: listed with none, named on standard error, exit 1.
  const ProgramResult none = run({"--list-chapters", "plain.txt", "book.txt"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out.rfind("== plain.txt\n== book.txt\n", 0), 0u) << none.out;
  EXPECT_NE(none.err.find(message::kNoChapters), std::string::npos);
}

TEST_F(Cli, ChapterRegexChoosesTheHeadings) {
  std::string text;
  for (int i = 1; i <= 3; ++i)
    text += "== Part " + std::to_string(i) + " ==\r\n" + crlf_lines(12, 100);
  ASSERT_TRUE(write_bytes(dir / "parts.txt", text));
  const ProgramResult r = run({"--by", "chapter", "--chapter-regex", "^== Part [0-9]+ ==$",
                               "--names", "title", "--out", out_folder(), "parts.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(list_dir(dir / "out"),
            (std::vector<std::string>{"parts_001_== Part 1 ==.txt", "parts_002_== Part 2 ==.txt",
                                      "parts_003_== Part 3 ==.txt"}));
}

// A pattern in the host's text, Chinese included, that takes only some of the headings.
TEST_F(Cli, ChapterRegexTakesChineseHeadings) {
  const std::string book = chapter_book();
  ASSERT_TRUE(write_bytes(dir / "book.txt", book));
  const ProgramResult r = run({"--list-chapters", "--chapter-regex", "^第[一三]章\\s", "book.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::size_t first = book.find("\xE7\xAC\xAC");  // 第
  const std::size_t third = book.rfind("\xE7\xAC\xAC");
  // 第二章 is not taken: it stays in 第一章's piece.
  EXPECT_EQ(r.out, "== book.txt\n" + std::to_string(first) + "\t第一章 出门\n" +
                       std::to_string(third) + "\t第三章 长安\n");
}

// A bad pattern: its reason after the option's name, exit 2, nothing written.
TEST_F(Cli, RefusesABadChapterRegexSayingWhy) {
  ASSERT_TRUE(write_bytes(dir / "book.txt", chapter_book()));
  const ProgramResult split =
      run({"--by", "chapter", "--chapter-regex", "第(一", "--out", out_folder(), "book.txt"});
  EXPECT_EQ(split.exit_code, 2);
  EXPECT_EQ(split.err,
            "quorvane-split: --chapter-regex: 标题规则无效：第 2 个字符：“(”没有对应的“)”\n");
  EXPECT_EQ(split.out, "");
  const ProgramResult list = run({"--list-chapters", "--chapter-regex=*第", "book.txt"});
  EXPECT_EQ(list.exit_code, 2);
  EXPECT_EQ(
      list.err,
      "quorvane-split: --chapter-regex: 标题规则无效：第 1 个字符：“*”前面没有可以重复的内容\n");
  EXPECT_EQ(list.out, "");
  EXPECT_TRUE(list_dir(dir / "out").empty());
}

TEST_F(Cli, ChapterOptionsAreCheckedBeforeAnythingIsWritten) {
  ASSERT_TRUE(write_bytes(dir / "book.txt", chapter_book()));
  for (const char* count : {"0", "10000", "abc"}) {
    const ProgramResult r =
        run({"--by", "chapter", "--chapters", count, "--out", out_folder(), "book.txt"});
    EXPECT_EQ(r.exit_code, 2) << count;
    EXPECT_EQ(r.out, std::string(message::kBadChapterCount) + "\n");
  }
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--names", "title", "--out", "x", "book.txt"},
                                             {"--by", "chapters", "--out", "x", "book.txt"},
                                             {"--chapter-regex", "x", "--out", "x", "book.txt"}}) {
    const ProgramResult r = run(args);
    EXPECT_EQ(r.exit_code, 2) << args[0] << " " << args[1];
    EXPECT_NE(r.err.find("Usage: quorvane-split"), std::string::npos);
  }
  EXPECT_TRUE(list_dir(dir / "out").empty());
}

}  // namespace
