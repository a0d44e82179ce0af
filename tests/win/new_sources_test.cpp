// Which files become new rows of the source list: the files a folder stands for, each file
// once, none listed already, and the names the ANSI code page (936 here) cannot hold.
#include "ui/new_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "ui/ansi_text.h"

namespace {

using Paths = std::vector<std::wstring>;

// Expected and listed paths are written in ANSI bytes, code page 936 here, and turned into UTF-16
// with wide_from_ansi to compare with what new_sources and files_of return.
Paths W(const std::vector<std::string>& texts) {
  Paths wide;
  for (const std::string& text : texts) wide.push_back(wide_from_ansi(text));
  return wide;
}

// Names that code page 936 cannot hold; kEmoji lies beyond the BMP and takes two UTF-16 units.
const std::wstring kKorean = L"\uD55C\uAD6D\uC5B4.txt";  // 한국어.txt
const std::wstring kEmoji = L"\U0001F600.txt";
const std::wstring kThai = L"\u0E01.txt";

// listed are rows already in the list, in ANSI; files are the candidates, in UTF-16; rows and
// unusable are what new_sources must return.
struct NewSourcesCase {
  const char* what;
  std::vector<std::string> listed;
  Paths files;
  std::vector<std::string> rows;
  Paths unusable;
};

TEST(NewSources, TakesEachFileOnceNoneListedAlreadyAndNoneTheCodePageCannotHold) {
  // In the last two cases a file whose own name the code page cannot hold is reported by that name
  // alone, each once, even inside such a folder; one whose folder alone cannot be held is reported
  // by its whole path. Repeats keep the first spelling, as in the twice-in-one-go case.
  const NewSourcesCase cases[] = {
      {"into an empty list, in order",
       {},
       {L"C:\\b.txt", L"C:\\a.txt"},
       {"C:\\b.txt", "C:\\a.txt"},
       {}},
      {"listed already, letter case aside",
       {"C:\\a.txt"},
       {L"c:\\A.TXT", L"C:\\b.txt"},
       {"C:\\b.txt"},
       {}},
      {"twice in one go", {}, {L"C:\\b.txt", L"C:\\B.txt", L"C:\\b.txt"}, {"C:\\b.txt"}, {}},
      {"double-byte names, letter case aside",
       {"D:\\书\\小说.txt", "D:\\\x81\x5C.txt"},
       W({"d:\\书\\小说.TXT", "D:\\\x81\x5C.TXT", "D:\\书\\第一部.txt"}),
       {"D:\\书\\第一部.txt"},
       {}},
      {"Greek capitals and small letters", {"C:\\\xA6\xA1.txt"}, {L"C:\\\u03B1.txt"}, {}, {}},
      {"names the code page cannot hold, by their names",
       {},
       {L"C:\\b.txt", L"C:\\" + kKorean, L"C:\\c.txt", L"C:\\" + kEmoji, L"C:\\" + kThai,
        L"C:\\" + kKorean},
       {"C:\\b.txt", "C:\\c.txt"},
       {kKorean, kEmoji, kThai}},
      {"a folder the code page cannot hold, by the whole path",
       {},
       {L"C:\\\uD55C\\a.txt", L"C:\\\uD55C\\" + kKorean},
       {},
       {L"C:\\\uD55C\\a.txt", kKorean}},
  };
  // Each case calls new_sources afresh, so no listed rows carry over from one case to the next.
  for (const NewSourcesCase& c : cases) {
    SCOPED_TRACE(c.what);
    const NewSources sources = new_sources(c.listed, c.files);
    EXPECT_EQ(sources.rows, c.rows);
    EXPECT_EQ(sources.unusable, c.unusable);
  }
}

// .txt is matched in any letter case and at every depth of subfolders, while c.md, a file named
// txt, g.text and the folder dir.txt are left out.
TEST(NewSources, AFolderStandsForItsTextFilesSortedByPath) {
  TempDir temp;
  const std::string root = temp / "书";
  ASSERT_TRUE(make_dir(root));
  for (const char* folder : {"\\sub", "\\sub\\deeper", "\\子目录", "\\empty", "\\dir.txt"}) {
    ASSERT_TRUE(make_dir(root + folder));
  }
  for (const char* file : {"\\b.txt", "\\A.TXT", "\\c.md", "\\txt", "\\sub\\d.txt",
                           "\\sub\\deeper\\e.Txt", "\\子目录\\f.txt", "\\sub\\g.text"}) {
    ASSERT_TRUE(write_bytes(root + file, "x"));
  }
  ASSERT_TRUE(write_bytes(temp / "lone.md", "x"));
  const std::vector<std::string> found = {root + "\\A.TXT", root + "\\b.txt", root + "\\sub\\d.txt",
                                          root + "\\sub\\deeper\\e.Txt", root + "\\子目录\\f.txt"};
  // A file, even one that is no .txt, stands for itself; so does a path that names nothing.
  std::vector<std::string> expected = {temp / "lone.md"};
  expected.insert(expected.end(), found.begin(), found.end());
  // Inputs keep their order: the folder's files take the folder's place, between lone.md and the
  // never-created missing path.
  expected.push_back(temp / "missing");
  EXPECT_EQ(files_of(W({temp / "lone.md", root, temp / "missing"})), W(expected));
  // The folder with a closing backslash; a folder without text files stands for nothing.
  EXPECT_EQ(files_of(W({root + "\\"})),
            W({root + "\\A.TXT", root + "\\b.txt", root + "\\sub\\d.txt",
               root + "\\sub\\deeper\\e.Txt", root + "\\子目录\\f.txt"}));
  // The folder exists but holds no files, so it yields an empty list rather than itself.
  EXPECT_TRUE(files_of(W({root + "\\empty"})).empty());
}

TEST(NewSources, TheMessageNamesTheFirstFifteenAndCountsTheRest) {
  const std::wstring heading =
      wide_from_ansi("以下文件未添加：文件名含有当前系统代码页无法表示的字符");
  EXPECT_EQ(unusable_names_message({kKorean, kEmoji}, 15),
            heading + L"\r\n" + kKorean + L"\r\n" + kEmoji);
  // 17 names against a limit of 15: the first 15 follow the heading, one per line after \r\n, and
  // a last line counts the other 2; with exactly 15 no such line is added.
  Paths many;
  std::wstring listed = heading;
  for (int i = 0; i < 17; ++i) {
    many.push_back(std::to_wstring(i) + kKorean);
    if (i < 15) listed += L"\r\n" + many.back();
  }
  EXPECT_EQ(unusable_names_message(many, 15), listed + L"\r\n" + wide_from_ansi("……另有 2 个"));
  EXPECT_EQ(unusable_names_message(Paths(many.begin(), many.begin() + 15), 15), listed);
}

}  // namespace
