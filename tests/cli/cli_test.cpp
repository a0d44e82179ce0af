// The command-line splitter, run as a program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/version.h"
#include "split/files/reasons.h"
#include "split/messages.h"
#include "split/text/host_text.h"
#include "tests/support/run_program.h"
#include "tests/support/sample_text.h"
#include "tests/support/split_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_encode.h"

namespace {

// Builds the splitter's path from own_folder(): two folders up, then into cli. On Windows it uses
// backslashes and the .exe suffix.
std::string splitter() {
#ifdef _WIN32
  return own_folder() + "\\..\\..\\cli\\quorvane-split.exe";
#else
  return own_folder() + "/../../cli/quorvane-split";
#endif
}

// Each test gets its own TempDir with an "out" folder inside it. run passes dir.path() to
// run_program along with the arguments. The tests write their sources under dir and name them
// bare, as "novel.txt", in those arguments.
class Cli : public testing::Test {
 protected:
  // Because "out" exists before every test body, the tests that split into it need no --mkdir. The
  // refusal cases name folders other than "out".
  Cli() { make_dir(dir / "out"); }
  ProgramResult run(const std::vector<std::string>& args) {
    return run_program(splitter(), args, dir.path());
  }
  // The folder given to --out ends in the platform separator, so the splitter is handed a folder
  // name with a trailing separator.
  std::string out_folder() const { return dir / "out" + TempDir::sep(); }
  TempDir dir;
};

TEST_F(Cli, SplitsAndSaysSoWithExitZero) {
  // Assuming the 100-byte lines include their CRLF, 25 lines make 2,500 bytes. With --size 1
  // (1,024 bytes) and cuts only at line ends, the pieces hold 1,000, 1,000 and 500 bytes. That
  // gives the three pieces expected below.
  ASSERT_TRUE(write_bytes(dir / "novel.txt", crlf_lines(25, 100)));
  const ProgramResult r = run({"--size", "1", "--out", out_folder(), "novel.txt"});
  EXPECT_EQ(r.exit_code, 0);
  // Only the finished message goes to standard output. Standard error stays empty because progress
  // is not drawn when output is captured and --progress is not given.
  EXPECT_EQ(r.out, std::string(message::kFinished) + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(list_dir(dir / "out"),
            (std::vector<std::string>{"novel1.txt", "novel2.txt", "novel3.txt"}));
}

TEST_F(Cli, TakesOptionsWithEqualsAndSourcesAfterDoubleDash) {
  ASSERT_TRUE(write_bytes(dir / "-dash.txt", crlf_lines(3, 100)));
  // The "--" ends the options, so "-dash.txt" is taken as a source and not as an option. Its 300
  // bytes fit in a single 1 KB piece.
  const ProgramResult r = run({"--out=" + out_folder(), "--size=1", "--", "-dash.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(list_dir(dir / "out"), std::vector<std::string>{"-dash1.txt"});
}

TEST_F(Cli, ReportsFailuresLineByLineWithExitOne) {
  ASSERT_TRUE(write_bytes(dir / "novel.txt", crlf_lines(3, 100)));
  // A source that cannot be opened does not stop the run: novel.txt after it is still split. The
  // run then ends with exit 1.
  const ProgramResult r = run({"--out", out_folder(), "missing.txt", "novel.txt"});
  EXPECT_EQ(r.exit_code, 1);
  // The report starts with the failure count placed between the two halves of the message. Then
  // comes one line per failed source: its name as given, the separator, and the reason.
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
  // Per the comment above, this is the ideographic space followed by a full-width digit, here in
  // UTF-8. The Windows branch carries the same text in code page 936.
  const std::string size = "\xE3\x80\x80\xEF\xBC\x91";  // UTF-8
#endif
  const ProgramResult r = run({"--size", size, "--out", out_folder(), "novel.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // Three pieces is the same count as in the first test. So the leading space is passed over and
  // the full-width digit is read as 1.
  EXPECT_EQ(list_dir(dir / "out").size(), 3u);  // pieces of 1 KB
}

// Every refusal exits with 2 and prints its message on standard output, not standard error. The
// missing-folder and is-a-file messages also append the folder name as given. The empty folder is
// refused before the missing source is ever noticed.
TEST_F(Cli, RefusalsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Sizes 0 and 2097152 both get the same bad-size message. "x" does not exist, yet those cases
  // fail on their fields first.
  const Case cases[] = {
      {{"--out", "", "a.txt"}, message::kChooseOutputFolder},
      {{"--out", "x"}, message::kNoSourceFiles},
      {{"--out", "x", "--size", "0", "a.txt"}, message::kBadPieceSize},
      {{"--out", "x", "--size", "2097152", "a.txt"}, message::kBadPieceSize},
      // The folder is looked at after the fields, before any source is opened.
      {{"--out", "missing", "a.txt"}, message::kOutputFolderMissing},
      {{"--out", "file.txt", "a.txt"}, message::kOutputFolderIsFile},
  };
  ASSERT_TRUE(write_bytes(dir / "file.txt", "a file"));
  for (const Case& c : cases) {
    const ProgramResult r = run(c.args);
    EXPECT_EQ(r.exit_code, 2);
    // Every case begins with "--out", so args[1] is always the folder value.
    const std::string folder = c.args[1];
    // c.message holds the address of a message constant. This == compares which constant it is,
    // not its text, which is enough because the cases store those same constants.
    const bool names_folder =
        c.message == message::kOutputFolderMissing || c.message == message::kOutputFolderIsFile;
    EXPECT_EQ(r.out, c.message + (names_folder ? folder : "") + "\n");
  }
  // A missing output folder is reported, not created, when --mkdir is not given.
  EXPECT_FALSE(file_exists(dir / "missing"));
}

TEST_F(Cli, MkdirMakesTheOutputFolderAndTheFoldersAboveIt) {
  ASSERT_TRUE(write_bytes(dir / "novel.txt", crlf_lines(25, 100)));
  const std::string sep = TempDir::sep();
  const std::string folder = "new" + sep + "deeper" + sep + "out";
  // None of new, deeper or out exists beforehand. --mkdir must therefore create all three levels,
  // and the pieces land in the deepest one.
  const ProgramResult r = run({"--mkdir", "--size", "1", "--out", folder, "novel.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(list_dir(dir / folder),
            (std::vector<std::string>{"novel1.txt", "novel2.txt", "novel3.txt"}));
}

// On a terminal the progress line is drawn anyway; elsewhere only when asked, a line a second
// and one at the end: the share done, which file of how many, the speed.
TEST_F(Cli, ShowsProgressWhenAsked) {
  ASSERT_TRUE(write_bytes(dir / "a.txt", crlf_lines(25, 100)));
  ASSERT_TRUE(write_bytes(dir / "b.txt", crlf_lines(25, 100)));
  // With output captured and no --progress, standard error stays empty.
  const ProgramResult quiet = run({"--size", "1", "--out", out_folder(), "a.txt", "b.txt"});
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.err, "");
  // The same two sources are split into the same folder, so this second run writes pieces with the
  // same names again.
  const ProgramResult shown =
      run({"--progress", "--size", "1", "--out", out_folder(), "a.txt", "b.txt"});
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(shown.out, std::string(message::kFinished) + "\n");
  ASSERT_FALSE(shown.err.empty());
  // rfind(s, 0) == 0 is a prefix test: the very first progress line shows 0% on file 1 of 2.
  EXPECT_EQ(shown.err.rfind("  0%  file 1/2  ", 0), 0u) << shown.err;
  // The last 100% line must be for file 2 of 2 and be followed by a speed in MB/s. The progress
  // text must also end in a newline, not a bare carriage return.
  const std::size_t last = shown.err.rfind("100%  file 2/2  ");
  ASSERT_NE(last, std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find(" MB/s\n", last), std::string::npos);
  EXPECT_EQ(shown.err.back(), '\n');
}

TEST_F(Cli, UsageErrorsHelpAndVersion) {
  // Each argument list is a usage error. The cases are: no --out, an unknown option, --out without
  // a value, --size without a value, and an encoding the splitter does not take. Each exits 2,
  // leaves standard output empty, and prints the usage text on standard error.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"a.txt"},
                                             {"--bogus", "--out", "x", "a.txt"},
                                             {"--out"},
                                             {"--out", "x", "--size"},
                                             {"--encoding", "latin-1", "--out", "x", "a.txt"},
                                             {"--encoding", "utf-32", "--out", "x", "a.txt"}}) {
    const ProgramResult r = run(args);
    EXPECT_EQ(r.exit_code, 2) << args[0];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: quorvane-split"), std::string::npos);
  }
  // An option followed by another option lacks its value.
  const ProgramResult lacking = run({"--size", "--out", "out", "novel.txt"});
  EXPECT_EQ(lacking.exit_code, 2);
  EXPECT_EQ(lacking.err.rfind("quorvane-split: --size needs a value\n", 0), 0u) << lacking.err;
  // --help goes to standard output with exit 0. It includes the rule by which pieces are named.
  const ProgramResult help = run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("Usage: quorvane-split"), std::string::npos);
  EXPECT_NE(help.out.find("FOLDER + separator + name + number + .txt"), std::string::npos);
  const ProgramResult version = run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // QUORVANE_VERSION is a string literal joined at compile time, so the expected line is exactly
  // the program name, a space, the version and a newline.
  EXPECT_EQ(version.out, "quorvane-split " QUORVANE_VERSION "\n");
}

// A small book with a front matter and three chapters, as the platform's texts write it.
std::string chapter_book() {
  // The first line, the book's title, becomes the front matter before the first heading.
  std::string text = "\xE3\x80\x8A\xE5\xB1\xB1\xE8\xB7\xAF\xE3\x80\x8B\r\n";  // 《山路》
  const char* const headings[] = {"\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0 \xE5\x87\xBA\xE9\x97\xA8",
                                  "\xE7\xAC\xAC\xE4\xBA\x8C\xE7\xAB\xA0 \xE6\xB8\xA1\xE5\x8F\xA3",
                                  "\xE7\xAC\xAC\xE4\xB8\x89\xE7\xAB\xA0 \xE9\x95\xBF\xE5\xAE\x89"};
  // Each heading is followed by 15 body lines of 100 bytes. Every chapter's body therefore has the
  // same size.
  for (const char* heading : headings) {
    text += std::string(heading) + "\r\n";
    text += crlf_lines(15, 100);
  }
  return text;  // UTF-8: the splitter finds that out for itself
}

TEST_F(Cli, SplitsByChapterAndNamesPiecesByTitle) {
  ASSERT_TRUE(write_bytes(dir / "book.txt", chapter_book()));
  // --chapters 2 puts two chapters in each piece. The front matter gets a piece of its own, so the
  // three chapters become a piece of two and a piece of one. --names title names each piece
  // book_NNN_ plus its first heading.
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
  // On Windows the names are expected in code page 936, matching the #ifdef branches above.
  EXPECT_EQ(list_dir(dir / "out"), names);
  std::string all, piece;
  // Reading the pieces in name order and joining them gives back the source byte for byte: no
  // heading or line is lost or doubled at a cut.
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
  // --list-chapters needs no --out. It only prints, and "out" stays empty.
  const ProgramResult r = run({"--list-chapters", "book.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Each offset is the byte position of a heading's first byte, which is where its line starts.
  // Searching from first + 1 skips the match already found.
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
  // The rule that found them, on a line that a list read back passes over.
  EXPECT_EQ(r.out, "== book.txt\n# 第N章，共 3 章\n" + std::to_string(first) + "\t" + titles[0] +
                       "\n" + std::to_string(second) + "\t" + titles[1] + "\n" +
                       std::to_string(third) + "\t" + titles[2] + "\n");
  EXPECT_TRUE(list_dir(dir / "out").empty());
  // A source without chapters: listed with none, named on standard error, exit 1.
  const ProgramResult none = run({"--list-chapters", "plain.txt", "book.txt"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out.rfind("== plain.txt\n== book.txt\n", 0), 0u) << none.out;
  EXPECT_NE(none.err.find(message::kNoChapters), std::string::npos);
  // An empty source has nothing to find and is no failure, as when it is split.
  ASSERT_TRUE(write_bytes(dir / "empty.txt", ""));
  const ProgramResult empty = run({"--list-chapters", "empty.txt"});
  EXPECT_EQ(empty.exit_code, 0);
  EXPECT_EQ(empty.out, "== empty.txt\n");
  EXPECT_EQ(empty.err, "");
  // Splitting an empty source by chapter also ends with the plain finished message and exit 0.
  const ProgramResult split = run({"--by", "chapter", "--out", out_folder(), "empty.txt"});
  EXPECT_EQ(split.exit_code, 0);
  EXPECT_EQ(split.out, std::string(message::kFinished) + "\n");
}

// --list-chapters' list, edited by hand, read back with --toc: a deleted entry is no cut, a
// changed title names its piece, "==" and "#" lines and blank lines are passed over.
TEST_F(Cli, SplitsByTheChaptersOfAListEditedByHand) {
  const std::string book = chapter_book();
  ASSERT_TRUE(write_bytes(dir / "book.txt", book));
  const ProgramResult listed = run({"--list-chapters", "book.txt"});
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  std::vector<std::string> lines;
  // The list is cut on '\n' only, and a text that does not end in '\n' would lose its last line.
  // This list gives exactly five lines.
  for (std::size_t at = 0, end; (end = listed.out.find('\n', at)) != std::string::npos;
       at = end + 1)
    lines.push_back(listed.out.substr(at, end - at));
  ASSERT_EQ(lines.size(), 5u);  // "== book.txt", "# 第N章，共 3 章" and three chapters
  const std::string third = lines[4].substr(0, lines[4].find('\t'));
  // The edited list keeps the "==" and "#" lines and adds a note line and a blank line. It keeps
  // the first chapter's entry but ends it with CRLF, so a CR before the line end must be
  // tolerated. It drops the second chapter's entry and keeps the third's offset under a new title.
  const std::string edited = lines[0] + "\n" + lines[1] +
                             "\n# the second chapter goes with the first\n\n" + lines[2] + "\r\n" +
                             third + "\tThe End\n";
  ASSERT_TRUE(write_bytes(dir / "toc.txt", edited));
  const ProgramResult r = run({"--by", "chapter", "--names", "title", "--toc", "toc.txt", "--out",
                               out_folder(), "book.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
#ifdef _WIN32
  const std::string front = "\xC7\xB0\xD1\xD4", first = "\xB5\xDA\xD2\xBB\xD5\xC2 \xB3\xF6\xC3\xC5";
#else
  const std::string front = "\xE5\x89\x8D\xE8\xA8\x80";
  const std::string first = "\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0 \xE5\x87\xBA\xE9\x97\xA8";
#endif
  // With the second entry gone, its chapter stays in the first chapter's piece. The third piece
  // takes the title from the list, not from the book.
  const std::vector<std::string> names = {"book_001_" + front + ".txt",
                                          "book_002_" + first + ".txt", "book_003_The End.txt"};
  EXPECT_EQ(list_dir(dir / "out"), names);
  std::string all, piece;
  for (const std::string& name : names) {
    ASSERT_TRUE(read_bytes(dir / "out" + TempDir::sep() + name, &piece));
    all += piece;
  }
  EXPECT_EQ(all, book);
  // After the loop, piece holds the last piece. Its text still starts with the book's own heading,
  // so only the name changed.
  EXPECT_EQ(piece.compare(0, 6, "\xE7\xAC\xAC\xE4\xB8\x89"), 0);  // 第三, as the book has it
}

// A list that does not fit the source is refused before anything is written, naming the entry.
TEST_F(Cli, RefusesAChapterListThatDoesNotFitTheSource) {
  const std::string book = chapter_book();
  ASSERT_TRUE(write_bytes(dir / "book.txt", book));
  ASSERT_TRUE(write_bytes(dir / "other.txt", book));
  // second is the offset of the second heading: the search starts one byte past the first one.
  const std::size_t second = book.find("\xE7\xAC\xAC", book.find("\xE7\xAC\xAC") + 1);
  const std::string at_second = std::to_string(second);
  struct Case {
    const char* name;
    std::string toc;
    std::string says;  // part of the message
  };
  const Case cases[] = {
      {"inside a line", "0\ta\n" + std::to_string(second + 1) + "\tb\n", "line 2: offset"},
      {"between CR and LF", std::to_string(second - 1) + "\tb\n", "does not begin a line"},
      {"going back", at_second + "\ta\n# note\n0\tb\n", "line 3: offset 0 does not come after"},
      {"the same twice", at_second + "\ta\n" + at_second + "\tb\n", "does not come after"},
      {"past the end", std::to_string(book.size()) + "\tz\n", "beyond the end"},
      {"no tab", at_second + " b\n", "line 1: not OFFSET<TAB>TITLE"},
      {"no number", "\tb\n", "line 1: not OFFSET<TAB>TITLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(write_bytes(dir / "toc.txt", c.toc));
    const ProgramResult r =
        run({"--by", "chapter", "--toc", "toc.txt", "--out", out_folder(), "book.txt"});
    // Every bad list exits 2 with nothing on standard output. The message starts with the program
    // and option name, and the tests check only part of what follows.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("quorvane-split: --toc: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // These are usage errors: --toc without --by chapter, --toc with two sources, and --toc together
  // with --chapter-regex.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--toc", "toc.txt", "--out", "out", "book.txt"},
           {"--by", "chapter", "--toc", "toc.txt", "--out", "out", "book.txt", "other.txt"},
           {"--by", "chapter", "--toc", "toc.txt", "--chapter-regex", "x", "--out", "out",
            "book.txt"}}) {
    const ProgramResult r = run(args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("Usage: quorvane-split"), std::string::npos);
  }
  EXPECT_TRUE(list_dir(dir / "out").empty());
}

// --encoding takes the encodings' common names in any letter case. A Big5 book read as Big5
// (named or guessed) has its chapters; read as GBK it has none. "utf-16" follows the
// byte-order mark.
TEST_F(Cli, EncodingNamesInAnyCaseDecideHowSourcesAreRead) {
  const std::u32string passage = kTraditionalPassage;
  // The body is the passage without its first line, and each heading is followed by it twice. This
  // gives each chapter enough text for the encoding guess.
  const std::u32string body = passage.substr(passage.find(U'\n') + 1);
  std::u32string book = U"《江湖夜雨》\n";
  for (const char32_t* heading : {U"第一章 初入江湖\n", U"第二章 許諾\n", U"第三章 客棧\n"}) {
    ((book += heading) += body) += body;
  }
  ASSERT_TRUE(write_bytes(dir / "big5.txt", encode_text(Encoding::big5, book)));
  ASSERT_TRUE(write_bytes(dir / "utf16be.txt", byte_order_mark(Encoding::utf16be) +
                                                   encode_text(Encoding::utf16be, book)));
  // The first offset is the length in Big5 bytes of the title line before the first heading. This
  // shows that offsets count bytes of the source as stored, not characters.
  const std::string listed = "== big5.txt\n# 第N章，共 3 章\n" +
                             std::to_string(encode_text(Encoding::big5, U"《江湖夜雨》\n").size()) +
                             "\t" + to_host_text(U"第一章 初入江湖") + "\n";
  struct Case {
    const char* encoding;
    const char* source;
    bool finds_chapters;
  };
  // Encoding names match in any letter case and under several aliases. Read as GBK, the Big5 book
  // has no chapters and exits 1. "utf-16" follows the byte-order mark and reads the file as
  // big-endian, while forcing UTF-16LE on it finds nothing.
  const Case cases[] = {
      {"auto", "big5.txt", true},         {"BIG5", "big5.txt", true},
      {"cp950", "big5.txt", true},        {"Big-5", "big5.txt", true},
      {"GBK", "big5.txt", false},         {"utf-16", "utf16be.txt", true},
      {"UTF-16LE", "utf16be.txt", false}, {"UTF-16BE", "utf16be.txt", true},
  };
  for (const Case& c : cases) {
    const ProgramResult r = run({"--list-chapters", "--encoding", c.encoding, c.source});
    EXPECT_EQ(r.exit_code, c.finds_chapters ? 0 : 1) << c.encoding << r.err;
    EXPECT_EQ(r.out.find("\t" + to_host_text(U"第三章 客棧") + "\n") != std::string::npos,
              c.finds_chapters)
        << c.encoding << ": " << r.out;
  }
  // With no --encoding, the result matches "auto": the Big5 book is guessed and listed from its
  // first chapter.
  EXPECT_EQ(run({"--list-chapters", "big5.txt"}).out.rfind(listed, 0), 0u);
}

// One stray byte at the top of a UTF-8 book makes it read as GBK, where it has no chapters:
// the report says how to have it read as UTF-8.
TEST_F(Cli, ABookAlmostAllUtf8WithoutChaptersIsToldToTryUtf8) {
  // "本书由某某小说网整理，仅供试阅。", six times: more than a hundred UTF-8 characters to
  // the one stray byte.
  const std::string notice =
      "\xE6\x9C\xAC\xE4\xB9\xA6\xE7\x94\xB1\xE6\x9F\x90\xE6\x9F\x90\xE5\xB0\x8F\xE8\xAF\xB4"
      "\xE7\xBD\x91\xE6\x95\xB4\xE7\x90\x86\xEF\xBC\x8C\xE4\xBB\x85\xE4\xBE\x9B\xE8\xAF\x95"
      "\xE9\x98\x85\xE3\x80\x82\r\n";
  // The single stray byte leads the file. More than a hundred UTF-8 characters follow it before
  // the book itself.
  std::string front = "\xFF";
  for (int i = 0; i < 6; ++i) front += notice;
  ASSERT_TRUE(write_bytes(dir / "book.txt", front + chapter_book()));
  const ProgramResult guessed = run({"--by", "chapter", "--out", out_folder(), "book.txt"});
  EXPECT_EQ(guessed.exit_code, 1);
  // The split report carries the no-chapters reason with the hint in brackets after it. The
  // listing gives that hint on standard error.
  EXPECT_NE(guessed.out.find(std::string(message::kNoChapters) + message::kReasonOpen +
                             message::kAlmostUtf8CommandLine + message::kReasonClose),
            std::string::npos)
      << guessed.out;
  const ProgramResult listed = run({"--list-chapters", "book.txt"});
  EXPECT_NE(listed.err.find(message::kAlmostUtf8CommandLine), std::string::npos) << listed.err;
  const ProgramResult named =
      run({"--by", "chapter", "--encoding", "utf-8", "--out", out_folder(), "book.txt"});
  EXPECT_EQ(named.exit_code, 0) << named.out;
  // Named as UTF-8, the book splits into four pieces: the front matter, stray byte and notices
  // included, plus one piece per chapter.
  EXPECT_EQ(list_dir(dir / "out").size(), 4u);
}

TEST_F(Cli, ChapterRegexChoosesTheHeadings) {
  std::string text;
  for (int i = 1; i <= 3; ++i)
    text += "== Part " + std::to_string(i) + " ==\r\n" + crlf_lines(12, 100);
  ASSERT_TRUE(write_bytes(dir / "parts.txt", text));
  // The lines end in CRLF, yet the pattern anchored at both ends with ^ and $ matches them. The
  // names keep the headings' "=" signs and spaces.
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
  // The pattern is given in the host's text. The "#" line then names a custom rule and counts 2
  // chapters.
  const ProgramResult r = run({"--list-chapters", "--chapter-regex", "^第[一三]章\\s", "book.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::size_t first = book.find("\xE7\xAC\xAC");  // 第
  // rfind finds the third heading's first byte, because it is the last heading in the book.
  const std::size_t third = book.rfind("\xE7\xAC\xAC");
  // 第二章 is not taken: it stays in 第一章's piece.
  EXPECT_EQ(r.out, "== book.txt\n# 自定义规则，共 2 章\n" + std::to_string(first) +
                       "\t第一章 出门\n" + std::to_string(third) + "\t第三章 长安\n");
}

// A bad pattern: its reason after the option's name, exit 2, nothing written.
TEST_F(Cli, RefusesABadChapterRegexSayingWhy) {
  ASSERT_TRUE(write_bytes(dir / "book.txt", chapter_book()));
  // The position in the reason counts characters, not bytes: in the pattern, the opening bracket
  // is character 2, right after the first character.
  const ProgramResult split =
      run({"--by", "chapter", "--chapter-regex", "第(一", "--out", out_folder(), "book.txt"});
  EXPECT_EQ(split.exit_code, 2);
  // The reason follows "--chapter-regex: " on standard error, with exit 2 and nothing on standard
  // output.
  EXPECT_EQ(split.err,
            "quorvane-split: --chapter-regex: 标题规则无效：第 2 个字符：“(”没有对应的“)”\n");
  EXPECT_EQ(split.out, "");
  // The "=" form of the option is checked in the same way. A "*" with nothing before it to repeat
  // is refused at character 1.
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
  // A chapter count of 0, a count too large, and a count that is not a number all get the same
  // message on standard output with exit 2.
  for (const char* count : {"0", "10000", "abc"}) {
    const ProgramResult r =
        run({"--by", "chapter", "--chapters", count, "--out", out_folder(), "book.txt"});
    EXPECT_EQ(r.exit_code, 2) << count;
    EXPECT_EQ(r.out, std::string(message::kBadChapterCount) + "\n");
  }
  // The chapter options without --by chapter, --list-chapters with no source, and the misspelled
  // "chapters" value of --by are all usage errors.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--names", "title", "--out", "x", "book.txt"},
                                             {"--chapters", "2", "--out", "x", "book.txt"},
                                             {"--list-chapters"},
                                             {"--by", "chapters", "--out", "x", "book.txt"},
                                             {"--chapter-regex", "x", "--out", "x", "book.txt"}}) {
    const ProgramResult r = run(args);
    EXPECT_EQ(r.exit_code, 2) << args[0];
    EXPECT_NE(r.err.find("Usage: quorvane-split"), std::string::npos);
  }
  // None of the refused runs wrote a piece into "out".
  EXPECT_TRUE(list_dir(dir / "out").empty());
}

}  // namespace
