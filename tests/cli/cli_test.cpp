// The command-line splitter, run as a program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
                       message::kReasonSeparator + cannot_open(message::kFileNotFound) + "\n");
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
  EXPECT_EQ(version.out, "quorvane-split 1.0.0\n");
}

}  // namespace
