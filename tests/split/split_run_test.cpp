// The split run against real files on disk.
#include "split/split_run.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <functional>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "split/files/reasons.h"
#include "split/messages.h"
#include "tests/support/split_fixture.h"
#include "tests/support/split_model.h"

namespace {

using SplitRun = DiskRun;

TEST_F(SplitRun, CutsBeforeTheLastCrLfOfEachChunk) {
  const std::string text = crlf_lines(25, 100);
  source("novel.txt", text);
  host.size = "1";
  EXPECT_EQ(run_split(host), RunOutcome::completed);
  EXPECT_EQ(list_dir(out), (std::vector<std::string>{"novel1.txt", "novel2.txt", "novel3.txt"}));
  expect_pieces("novel", {text.substr(0, 998), text.substr(998, 1000), text.substr(1998)});
  expect_ended_with(message::kFinished);
}

TEST_F(SplitRun, RefusesInOrderBeforeDisablingTheWindow) {
  struct Case {
    std::string folder;
    bool with_source;
    std::string size;
    const char* message;
  };
  const Case cases[] = {
      {"", false, "abc", message::kChooseOutputFolder},
      {"", true, "1000", message::kChooseOutputFolder},
      {" ", false, "abc", message::kNoSourceFiles},
      {" ", true, "abc", message::kBadPieceSize},
      {" ", true, "0", message::kBadPieceSize},
      {" ", true, "-5", message::kBadPieceSize},
      {" ", true, "2097152", message::kBadPieceSize},
      {" ", true, "4294968320", message::kBadPieceSize},  // 2^32 + 1024: would wrap to 1 KB
  };
  for (const Case& c : cases) {
    RecordingHost h;
    h.folder = c.folder;
    h.size = c.size;
    if (c.with_source) h.sources.push_back(dir / "never-read.txt");
    EXPECT_EQ(run_split(h), RunOutcome::refused);
    EXPECT_EQ(h.calls, std::vector<std::string>{"message"});
    EXPECT_EQ(h.messages, std::vector<std::string>{c.message});
  }
  EXPECT_TRUE(list_dir(out).empty());
}

// COM.txt and LPT.txt would give COM1.txt and LPT1.txt, which Windows takes for devices.
TEST_F(SplitRun, PiecesOfSourcesNamedLikeDevicesGetSafeNames) {
  const std::string text = crlf_lines(25, 100);
  source("COM.txt", text);
  source("lpt.txt", text);
  host.size = "1";
  EXPECT_EQ(run_split(host), RunOutcome::completed);
  EXPECT_EQ(list_dir(out), (std::vector<std::string>{"COM1_.txt", "COM2_.txt", "COM3_.txt",
                                                     "lpt1_.txt", "lpt2_.txt", "lpt3_.txt"}));
  std::string second;
  ASSERT_TRUE(read_bytes(out + TempDir::sep() + "lpt2_.txt", &second));
  EXPECT_EQ(second, text.substr(998, 1000));
}

TEST_F(SplitRun, SmallAndExactSourcesGiveOnePieceAndEmptyOnesNone) {
  const std::string exact = crlf_lines(1024 / 64, 64);  // exactly 1024 bytes
  source("exact.txt", exact);
  source("small.txt", "one line\r\n");
  source("empty.txt", "");
  host.size = "1";
  EXPECT_EQ(run_split(host), RunOutcome::completed);
  EXPECT_EQ(list_dir(out), (std::vector<std::string>{"exact1.txt", "small1.txt"}));
  expect_pieces("exact", {exact});
}

TEST_F(SplitRun, SplitsEachRowInListOrderAndReplacesFilesFromBefore) {
  const std::string a = crlf_lines(30, 100), b = crlf_lines(3, 10);
  ASSERT_TRUE(write_bytes(piece_path("novel", 1), std::string(5000, 'z')));
  ASSERT_TRUE(write_bytes(piece_path("novel", 9), "from an earlier run"));
  source("novel.txt", a);
  source("other.txt", b);
  host.size = "1";
  PieceHook hook;
  std::vector<std::size_t> asked_before_piece;
  hook.on_piece = [&](int) { asked_before_piece.push_back(host.reads.size()); };
  EXPECT_EQ(run_split(host, RunOptions{}, &hook), RunOutcome::completed);
  std::vector<std::string> expected = model_pieces(a, 1024);
  EXPECT_EQ(expected.size(), 3u);
  for (std::size_t k = 1; k <= expected.size(); ++k) {
    std::string bytes;
    ASSERT_TRUE(read_bytes(piece_path("novel", static_cast<int>(k)), &bytes));
    EXPECT_EQ(bytes, expected[k - 1]);
  }
  expect_pieces("other", {b});
  // Every text was asked for once, before the first source was opened, and nothing while
  // the pieces were written.
  EXPECT_EQ(host.reads,
            (std::vector<std::string>{"folder", "count", "mode", "size", "path", "path"}));
  EXPECT_EQ(asked_before_piece, std::vector<std::size_t>(4, host.reads.size()));
}

// Two sources whose pieces get the same names: the second stops where it would replace a
// piece of the first, which is kept whole, and the run goes on.
TEST_F(SplitRun, NeverReplacesAPieceItHasWrittenItself) {
  struct Source {
    std::string path;  // relative to the test's folder
    int lines;         // of 100 bytes: pieces of 1 KB hold 10
  };
  struct Case {
    const char* name;
    std::vector<Source> sources;
    int failing;             // the source that is stopped
    std::string piece_name;  // where
  };
  const std::string sep = TempDir::sep();
  std::vector<Case> cases = {
      {"same name in two folders",
       {{"a" + sep + "新建文本文档.txt", 78}, {"b" + sep + "新建文本文档.txt", 39}},
       1,
       "新建文本文档1.txt"},
      {"same stem, other extension", {{"novel.txt", 30}, {"novel.md", 5}}, 1, "novel1.txt"},
      {"a name that ends in a number", {{"novel.txt", 220}, {"novel2.txt", 5}}, 1, "novel21.txt"},
      {"a numbered series", {{"卷1.txt", 130}, {"卷11.txt", 25}}, 1, "卷111.txt"},
      {"the same file listed twice", {{"novel.txt", 30}, {"novel.txt", 30}}, 1, "novel1.txt"},
#ifdef _WIN32
      {"names that differ in letter case",
       {{"a\\novel.txt", 30}, {"b\\NOVEL.TXT", 5}},
       1,
       "NOVEL1.txt"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir run;
    make_dir(run / "a");
    make_dir(run / "b");
    make_dir(run / "out");
    RecordingHost h;
    h.folder = run / "out";
    h.size = "1";
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < c.sources.size(); ++i) {
      const std::string text = crlf_lines(c.sources[i].lines, 100, static_cast<char>('a' + i));
      texts.push_back(text);
      if (!file_exists(run / c.sources[i].path)) {
        ASSERT_TRUE(write_bytes(run / c.sources[i].path, text));
      }
      h.sources.push_back(run / c.sources[i].path);
    }
    EXPECT_EQ(run_split(h), RunOutcome::completed_with_faults);
    const std::string failing = h.sources[static_cast<std::size_t>(c.failing)];
    const std::string piece = h.folder + sep + c.piece_name;
    EXPECT_EQ(h.messages,
              std::vector<std::string>{report_of({{failing, would_overwrite_own_piece(piece)}})});
    // The first source's pieces are all there and all its own.
    std::string name = c.sources[0].path.substr(c.sources[0].path.rfind(sep) + 1);
    name = name.substr(0, name.rfind('.'));
    std::string joined;
    for (int k = 1;; ++k) {
      std::string bytes;
      if (!read_bytes(run / "out" + sep + name + std::to_string(k) + ".txt", &bytes)) break;
      joined += bytes;
    }
    EXPECT_EQ(joined, texts[0]);
  }
}

// A link at a piece's name is replaced by the piece; the file it led to is untouched.
TEST_F(SplitRun, ALinkAtAPieceNameIsReplacedAndWhatItLedToIsUntouched) {
  const std::string text = crlf_lines(30, 100);
  source("novel.txt", text);
  ASSERT_TRUE(write_bytes(dir / "precious.txt", "precious"));
  ASSERT_TRUE(make_hard_link(dir / "precious.txt", piece_path("novel", 1)));
#ifndef _WIN32
  ASSERT_TRUE(make_symbolic_link("../precious.txt", piece_path("novel", 2)));
#endif
  host.size = "1";
  EXPECT_EQ(run_split(host), RunOutcome::completed);
  expect_pieces("novel", model_pieces(text, 1024));
  std::string precious;
  ASSERT_TRUE(read_bytes(dir / "precious.txt", &precious));
  EXPECT_EQ(precious, "precious");
}

#ifdef _WIN32
// Paths the double-byte walk and the drive prefix decide: a folder named €书 (0x80 is the euro
// sign, a character of its own) and a source named relative to a drive's current folder.
TEST_F(SplitRun, FindsTheFileNameAfterTheEuroSignAndAfterADrivePrefix) {
  const std::string euro_folder = dir / "\x80\xCA\xE9";
  ASSERT_TRUE(make_dir(euro_folder));
  const std::string a = crlf_lines(12, 100, 'a'), b = crlf_lines(12, 100, 'A');
  ASSERT_TRUE(write_bytes(euro_folder + "\\a.txt", a));
  ASSERT_TRUE(write_bytes(dir / "b.txt", b));
  char previous[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, previous), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
  host.sources = {euro_folder + "\\a.txt", dir.path().substr(0, 2) + "b.txt"};  // "C:b.txt"
  host.size = "1";
  const RunOutcome outcome = run_split(host);
  SetCurrentDirectoryA(previous);
  EXPECT_EQ(outcome, RunOutcome::completed) << host.messages.at(0);
  expect_pieces("a", model_pieces(a, 1024));
  expect_pieces("b", model_pieces(b, 1024));
}
#endif

TEST_F(SplitRun, KeepsEveryByteForAnySourceBufferSizeAndCopyPath) {
  std::mt19937 rng(4);
  const std::string fragments[] = {"\r\n",
                                   "\n",
                                   "\r",
                                   "\xD5\xC2",
                                   "\xB5\xDA",
                                   "abc",
                                   std::string(1, '\0'),
                                   "\x1A",
                                   "\x81",
                                   std::string(700, 'x'),
                                   std::string(1500, '\xB0')};
  for (int round = 0; round < 24; ++round) {
    std::string text;
    const std::size_t target = rng() % 9000;
    while (text.size() < target)
      text += fragments[rng() % (sizeof fragments / sizeof fragments[0])];
    TempDir run_dir;
    const std::string path = run_dir / "s.txt";
    ASSERT_TRUE(write_bytes(path, text));
    ASSERT_TRUE(make_dir(run_dir / "p"));
    RecordingHost h;
    h.folder = run_dir / "p";
    h.size = "1";
    h.sources = {path};
    RunOptions options;
    options.buffer_size = 2 + rng() % 3000;
    options.encoding = Encoding::gbk;
    ASSERT_EQ(run_split(h, options), RunOutcome::completed) << h.messages.at(0);
    const std::vector<std::string> expected = model_pieces(text, 1024);
    std::string joined;
    for (std::size_t k = 1; k <= expected.size(); ++k) {
      std::string bytes;
      ASSERT_TRUE(
          read_bytes(run_dir / "p" + TempDir::sep() + "s" + std::to_string(k) + ".txt", &bytes));
      ASSERT_EQ(bytes, expected[k - 1]) << "round " << round << " piece " << k;
      ASSERT_GE(bytes.size(), 1u);
      ASSERT_LE(bytes.size(), 1024u);
      joined += bytes;
    }
    ASSERT_EQ(joined, text);
    ASSERT_EQ(list_dir(run_dir / "p").size(), expected.size());  // no other piece
  }
}

TEST_F(SplitRun, ReportsEveryFailedSourceWithItsReasonAndGoesOn) {
  const std::string good = crlf_lines(30, 100);
  host.sources.push_back(dir / "missing.txt");
  make_dir(dir / "folder.txt");
  host.sources.push_back(dir / "folder.txt");
  source("novel.txt", good);
  host.size = "1";
  EXPECT_EQ(run_split(host), RunOutcome::completed_with_faults);
  expect_ended_with(report_of({{dir / "missing.txt", cannot_open(reason::kFileNotFound)},
                               {dir / "folder.txt", cannot_open(reason::kIsFolder)}}));
  expect_pieces("novel", model_pieces(good, 1024));
}

// Only running out of memory is told as such; anything else thrown is a fault of the program.
// Thrown in the split of a source, it stops that source, which is reported, and the run goes
// on; thrown by the host before the run begins, it is the run's one message.
TEST_F(SplitRun, TellsRunningOutOfMemoryFromAFaultOfTheProgram) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    const char* what;
  };
  const Case cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, message::kOutOfMemory},
      {"anything else", [] { throw std::logic_error("a fault"); }, message::kProgramFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = RecordingHost();
    host.folder = out;
    const std::string text = crlf_lines(30, 100);
    const std::string first = source("first.txt", text);
    source("second.txt", text);
    host.size = "1";
    hook = PieceHook();
    hook.on_piece = [&](int pieces) {
      if (pieces == 2) c.raise();
    };
    EXPECT_EQ(run_split(host, RunOptions{}, &hook), RunOutcome::completed_with_faults);
    expect_ended_with(report_of({{first, c.what}}));
    EXPECT_EQ(hook.pieces, 2 + 3);  // first.txt stopped as its piece 2 began; second.txt whole
    expect_pieces("second", model_pieces(text, 1024));

    struct ThrowingHost : RecordingHost {
      std::function<void()> raise;
      std::string source_path(int32_t) override {
        raise();
        return std::string();
      }
    } thrower;
    thrower.folder = out;
    thrower.sources = {first};
    thrower.raise = c.raise;
    EXPECT_EQ(run_split(thrower), RunOutcome::completed_with_faults);
    EXPECT_EQ(thrower.calls, std::vector<std::string>{"message"});
    EXPECT_EQ(thrower.messages, std::vector<std::string>{c.what});
  }
}

// The output folder is looked at once the fields are checked, before any source is opened:
// one that is missing is made, with the folders above it, when the host agrees, and else
// nothing is done at all; a file of that name is refused.
TEST_F(SplitRun, ChecksTheOutputFolderBeforeAnySourceIsOpened) {
  struct Case {
    const char* name;
    std::string folder_text;  // relative to the test's folder
    bool agree;
    std::string size;
    std::vector<std::string> calls;
    std::string message;  // the one message, "" when the run is to split the source
  };
  const std::string sep = TempDir::sep();
  const std::string deep = "new" + sep + "deeper" + sep + "out";
  const Case cases[] = {
      {"missing, made with its parents",
       deep,
       true,
       "1",
       {"ask folder", "disable", "enable", "message"},
       ""},
      {"missing, ending in a separator",
       "made" + sep,
       true,
       "1",
       {"ask folder", "disable", "enable", "message"},
       ""},
      {"missing, and the user says no", "not-made", false, "1", {"ask folder"}, ""},
      {"a file", "a-file.txt", true, "1", {"message"}, message::kOutputFolderIsFile},
      {"missing, but the size is checked first",
       "not-made",
       true,
       "0",
       {"message"},
       message::kBadPieceSize},
  };
  ASSERT_TRUE(write_bytes(dir / "a-file.txt", "not a folder"));
  const std::string text = crlf_lines(30, 100);
  const std::string novel = source("novel.txt", text);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost h;
    h.folder = dir / c.folder_text;
    h.agree_to_folder = c.agree;
    h.size = c.size;
    h.sources = {novel};
    const RunOutcome outcome = run_split(h);
    EXPECT_EQ(h.calls, c.calls);
    const bool splits = c.calls.size() > 1;
    if (splits) {
      EXPECT_EQ(outcome, RunOutcome::completed);
      EXPECT_EQ(h.asked_folder, h.folder);
      EXPECT_EQ(h.messages, std::vector<std::string>{message::kFinished});
      expect_pieces("novel", model_pieces(text, 1024), dir / c.folder_text);
    } else {
      EXPECT_EQ(outcome, RunOutcome::refused);
      if (!c.message.empty()) {
        const std::string expected =
            c.message == message::kOutputFolderIsFile ? c.message + h.folder : c.message;
        EXPECT_EQ(h.messages, std::vector<std::string>{expected});
      }
      EXPECT_FALSE(file_exists(dir / "not-made"));
    }
  }
  EXPECT_EQ(list_dir(dir.path()),
            (std::vector<std::string>{"a-file.txt", "made", "new", "novel.txt", "out"}));
}

TEST_F(SplitRun, APiecePathThatIsAFolderStopsThatSource) {
  const std::string text = crlf_lines(30, 100);
  source("novel.txt", text);
  make_dir(piece_path("novel", 2));
  host.size = "1";
  EXPECT_EQ(run_split(host), RunOutcome::completed_with_faults);
  EXPECT_NE(host.messages.at(0).find(std::string(message::kCannotWrite) + piece_path("novel", 2)),
            std::string::npos);
  std::string first;
  ASSERT_TRUE(read_bytes(piece_path("novel", 1), &first));
  EXPECT_EQ(first, model_pieces(text, 1024)[0]);  // the piece before stays
  EXPECT_FALSE(file_exists(piece_path("novel", 3)));
  EXPECT_EQ(list_dir(out), (std::vector<std::string>{"novel1.txt", "novel2.txt"}));
}

TEST_F(SplitRun, NeverWritesOverAListedSource) {
  // The output folder is the sources' own folder: piece a1.txt would replace the listed a1.txt.
  const std::string text = crlf_lines(30, 100);
  const std::string victim = crlf_lines(2, 40);
  source("a.txt", text);
  source("a1.txt", victim);
  host.folder = dir.path() + TempDir::sep() + "." + TempDir::sep();  // another spelling
  host.size = "1";
  EXPECT_EQ(run_split(host), RunOutcome::completed_with_faults);
  std::string after;
  ASSERT_TRUE(read_bytes(dir / "a1.txt", &after));
  EXPECT_EQ(after, victim);
  expect_ended_with(report_of(
      {{dir / "a.txt", would_overwrite_source(host.folder + TempDir::sep() + "a1.txt")}}));
  // a1.txt itself was split: into a11.txt, which is no source.
  std::string a11;
  ASSERT_TRUE(read_bytes(dir / "a11.txt", &a11));
  EXPECT_EQ(a11, victim);
}

TEST_F(SplitRun, ListsAsManyFailuresAsTheHostWantsAndCountsTheRest) {
  for (int i = 0; i < 23; ++i) host.sources.push_back(dir / ("gone" + std::to_string(i) + ".txt"));
  host.style = ReportStyle{true, 15};  // file names only, as in the window
  EXPECT_EQ(run_split(host), RunOutcome::completed_with_faults);
  std::vector<Failure> listed;
  for (int i = 0; i < 15; ++i) {
    listed.push_back({"gone" + std::to_string(i) + ".txt", cannot_open(reason::kFileNotFound)});
  }
  expect_ended_with(report_of(listed, 23));
}

}  // namespace
