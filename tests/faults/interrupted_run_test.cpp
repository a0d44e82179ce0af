// The command-line splitter interrupted by Ctrl+C, for real: a SIGINT sent from here while
// the splitter, held by a preloaded library, is creating a chosen piece. It finishes that
// piece, stops before the next, says what it did and exits with 130; a second Ctrl+C ends it
// at once, as it would end any program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "split/messages.h"
#include "tests/faults/fault_run.h"
#include "tests/support/run_program.h"
#include "tests/support/split_model.h"

extern char** environ;

namespace {

using InterruptedRun = DiskRun;

// The splitter, started with `args` in `work_dir`, held when it creates a file whose name
// ends in `pause_at` until `mark` (which it makes then) is removed; its standard output goes
// to `output`.
pid_t start_held(const std::vector<std::string>& args, const std::string& work_dir,
                 const std::string& pause_at, const std::string& mark, const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, work_dir.c_str());
  const std::string exe = own_folder() + "/../../cli/quorvane-split";
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> settings{"LD_PRELOAD=" QUORVANE_PAUSE_LIBRARY,
                                    "QUORVANE_PAUSE_AT=" + pause_at, "QUORVANE_PAUSE_MARK=" + mark};
  std::vector<char*> env;
  for (std::string& s : settings) env.push_back(s.data());
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  env.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for the splitter to reach the held moment: false when it never does.
bool wait_for(const std::string& mark, pid_t pid) {
  for (int i = 0; i < 30000; ++i) {
    if (file_exists(mark)) return true;
    int status;
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;  // ended without getting there
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Whether the process has taken its first SIGINT: its handler, installed for one signal
// only, is gone from the signals it catches (Linux shows them in /proc).
bool took_the_first_interrupt(pid_t pid) {
  std::string status;
  if (!read_bytes("/proc/" + std::to_string(pid) + "/status", &status)) return false;
  const std::size_t at = status.find("SigCgt:");
  if (at == std::string::npos) return false;
  const unsigned long long caught = std::stoull(status.substr(at + 7), nullptr, 16);
  return (caught & (1ull << (SIGINT - 1))) == 0;
}

TEST_F(InterruptedRun, CtrlCStopsAfterThePieceBeingWritten) {
  const std::string text = crlf_lines(60, 100);  // 6 pieces of 1 KB
  const std::vector<std::string> model = model_pieces(text, 1024);
  source("novel.txt", text);
  source("later.txt", text);
  const std::string mark = dir / "held";
  const pid_t pid = start_held({"--size", "1", "--out", out, "novel.txt", "later.txt"}, dir.path(),
                               "novel3.txt.part", mark, dir / "report.txt");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(wait_for(mark, pid));
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  ASSERT_EQ(::unlink(mark.c_str()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);

  expect_pieces("novel", {model[0], model[1], model[2]});
  EXPECT_EQ(list_dir(out).size(), 3u);  // no temporary file, nothing of later.txt
  std::string report;
  ASSERT_TRUE(read_bytes(dir / "report.txt", &report));
  EXPECT_EQ(report, std::string(message::kStopped) + "\n" + message::kInterrupted + "novel.txt" +
                        message::kInterruptedKeptBefore + "3" + message::kInterruptedKeptAfter +
                        "\n" + message::kNotStartedBefore + "1" + message::kFilesAfter +
                        "\nlater.txt\n");
}

TEST_F(InterruptedRun, ASecondCtrlCEndsItAtOnce) {
  source("novel.txt", crlf_lines(60, 100));
  const std::string mark = dir / "held";
  const pid_t pid = start_held({"--size", "1", "--out", out, "novel.txt"}, dir.path(),
                               "novel3.txt.part", mark, dir / "report.txt");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(wait_for(mark, pid));
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  // Two signals sent at once may arrive as one: the second waits for the first to be taken.
  bool taken = false;
  for (int i = 0; i < 30000 && !(taken = took_the_first_interrupt(pid)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(taken);
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  ::unlink(mark.c_str());
  EXPECT_EQ(list_dir(out), (std::vector<std::string>{"novel1.txt", "novel2.txt"}));
}

}  // namespace
