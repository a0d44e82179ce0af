// The command-line splitter stopped for real at random moments: killed outright, asked to
// end, interrupted as by Ctrl-C. Whatever the moment, every file under a piece name is a
// complete piece, and at most one temporary file is left behind, which the next run replaces.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/fault_run.h"
#include "tests/support/run_program.h"
#include "tests/support/split_model.h"

extern char** environ;

namespace {

using KilledRun = DiskRun;

std::string splitter() {
  return own_folder() + "/../../cli/quorvane-split";
}

// Starts the splitter with `args` in `work_dir`, its output thrown away.
pid_t start_splitter(const std::vector<std::string>& args, const std::string& work_dir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, work_dir.c_str());
  const std::string exe = splitter();
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

TEST_F(KilledRun, LeavesOnlyCompletePiecesUnderPieceNames) {
  std::string text;  // 12 MB of lines of many lengths: about 6,000 pieces of up to 2 KB
  std::mt19937 rng(5);
  while (text.size() < 12u << 20) {
    text += std::string(1 + rng() % 400, static_cast<char>('a' + rng() % 26)) + "\r\n";
  }
  source("novel.txt", text);
  const std::vector<std::string> model = model_pieces(text, 2 * 1024);
  const auto args_into = [](const std::string& folder) {
    return std::vector<std::string>{"--size", "2", "--out", folder, "novel.txt"};
  };
  // The signals come at random moments within the time a whole run takes here.
  const auto began = std::chrono::steady_clock::now();
  ASSERT_EQ(run_program(splitter(), args_into(out), dir.path()).exit_code, 0);
  const auto whole_run = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - began);
  const int signals[] = {SIGKILL, SIGTERM, SIGINT};
  int stopped_midway = 0;
  for (int round = 0; round < 9; ++round) {
    const int signal = signals[round % 3];
    SCOPED_TRACE("round " + std::to_string(round) + ", signal " + std::to_string(signal));
    // A fresh folder each round: deleting thousands of files would slow the next run down.
    const std::string folder = dir / ("round" + std::to_string(round));
    ASSERT_TRUE(make_dir(folder));
    const pid_t pid = start_splitter(args_into(folder), dir.path());
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(
        std::chrono::microseconds(rng() % static_cast<uint64_t>(whole_run.count() + 1)));
    ::kill(pid, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);

    int temporary = 0;
    const std::vector<std::string> names = list_dir(folder);
    for (const std::string& name : names) {
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0) {
        ++temporary;
        continue;
      }
      ASSERT_EQ(name.compare(0, 5, "novel"), 0) << name;
      const std::size_t k = std::stoul(name.substr(5));
      ASSERT_GE(k, 1u);
      ASSERT_LE(k, model.size());
      std::string bytes;
      ASSERT_TRUE(read_bytes(folder + "/" + name, &bytes));
      ASSERT_EQ(bytes, model[k - 1]) << name << " is not a complete piece";
    }
    EXPECT_LE(temporary, 1);
    if (names.size() - temporary < model.size()) ++stopped_midway;
  }
  RecordProperty("stopped_midway", stopped_midway);
  // A run to the end replaces what a stopped one left, the temporary file included.
  const std::string last = dir / ("round" + std::to_string(8));
  EXPECT_EQ(run_program(splitter(), args_into(last), dir.path()).exit_code, 0);
  EXPECT_EQ(list_dir(last).size(), model.size());
}

}  // namespace
