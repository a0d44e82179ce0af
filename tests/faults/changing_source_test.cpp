// A source that another program changes while it is being split: the run ends, and either
// the pieces match what the source held when its split began or the source is reported.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "split/files/reasons.h"
#include "split/messages.h"
#include "split/split_run.h"
#include "tests/faults/fault_run.h"
#include "tests/support/split_model.h"

namespace {

using ChangingSource = DiskRun;

// Lists novel.txt, holding `text`, and after.txt, holding `after` unless that is empty, both
// written into `run`, for pieces of 1 KB into run's "out" folder, with a hook that counts
// from 0; gives novel.txt's path.
std::string list_in(const TempDir& run, const std::string& text, const std::string& after,
                    RecordingHost* host, PieceHook* hook) {
  const std::string novel = run / "novel.txt";
  EXPECT_TRUE(write_bytes(novel, text));
  EXPECT_TRUE(make_dir(run / "out"));
  *host = RecordingHost();
  *hook = PieceHook();
  host->folder = run / "out";
  host->size = "1";
  host->sources = {novel};
  if (!after.empty()) {
    EXPECT_TRUE(write_bytes(run / "after.txt", after));
    host->sources.push_back(run / "after.txt");
  }
  return novel;
}

// Changes made between two pieces, through the run's hook that runs before each piece is
// named: the cut of piece 2 has been found by then. Read through the buffer, piece 2 was
// already read whole and is written as it was read; copied from the source, it meets the
// shorter file and is not written.
TEST_F(ChangingSource, BetweenPiecesEndsWithPiecesOfTheOriginalOrAReadError) {
  const std::string text = crlf_lines(50, 100);  // pieces of 1,000 bytes
  const std::vector<std::string> model = model_pieces(text, 1024);
  const std::string other = crlf_lines(7, 60, 'A');
  constexpr std::size_t kInBuffer = std::size_t{1} << 20, kCopied = 256;
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> change;
    std::size_t buffer;
    std::size_t kept;  // pieces of the source written; all of them means no read error
  };
  const auto shrink_to = [](uint64_t size) {
    return [size](const std::string& path) { ASSERT_TRUE(set_file_size(path, size)); };
  };
  const auto grow = [&](const std::string& path) {
    ASSERT_TRUE(write_bytes_at(path, text.size(), crlf_lines(40, 100, 'G')));
  };
  const Case cases[] = {
      {"grows", grow, kInBuffer, model.size()},
      {"grows", grow, kCopied, model.size()},
      {"shrinks to nothing", shrink_to(0), kInBuffer, 2},
      {"shrinks to nothing", shrink_to(0), kCopied, 1},
      {"shrinks into the next piece", shrink_to(1500), kInBuffer, 2},
      {"shrinks into the next piece", shrink_to(1500), kCopied, 1},
      {"shrinks into a later chunk", shrink_to(3500), kInBuffer, 3},
      {"shrinks into a later chunk", shrink_to(3500), kCopied, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(c.buffer));
    TempDir run;
    const std::string novel = list_in(run, text, other, &host, &hook);
    hook.on_piece = [&](int pieces) {
      if (pieces == 2) c.change(novel);  // piece 2 of novel.txt is next
    };
    RunOptions options;
    options.buffer_size = c.buffer;
    const RunOutcome outcome = run_split(host, options, &hook);
    if (c.kept < model.size()) {
      EXPECT_EQ(outcome, RunOutcome::completed_with_faults);
      expect_ended_with(report_of({{novel, read_failed(reason::kSourceChanged)}}));
    } else {
      EXPECT_EQ(outcome, RunOutcome::completed);
      expect_ended_with(message::kFinished);
    }
    expect_pieces("novel", std::vector<std::string>(model.begin(), model.begin() + c.kept),
                  run / "out");
    expect_pieces("after", {other}, run / "out");
    EXPECT_EQ(list_dir(run / "out").size(), c.kept + 1);  // no temporary file left
  }
}

// Runs split runs of `text` (then of a small second source) while `change`, started once the
// split of the source has taken its length, changes the source from another thread until the
// run is over; `check` looks at each run's outcome and the pieces of the source.
class ConcurrentChange : public DiskRun {
 public:
  using Change = std::function<void(const std::string& path, std::mt19937& random,
                                    const std::atomic<bool>& stop)>;
  using Check = std::function<void(RunOutcome outcome, const std::string& path,
                                   const std::vector<std::string>& pieces)>;

  static std::string novel_text() {
    std::string text;
    std::mt19937 rng(7);
    while (text.size() < kSize) {
      text += std::string(20 + rng() % 300, static_cast<char>('a' + rng() % 26)) + "\r\n";
    }
    text.resize(kSize - 2);
    return text + "\r\n";
  }

  void run_rounds(const std::string& text, const Change& change, const Check& check) {
#ifdef _WIN32
    const int rounds = 4;  // every file operation under Wine is slow
#else
    const int rounds = 20;
#endif
    const std::string after = crlf_lines(9, 70, 'A');
    for (int round = 0; round < rounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      TempDir run;
      const std::string novel = list_in(run, text, after, &host, &hook);
      std::atomic<bool> stop{false};
      std::mt19937 random(static_cast<unsigned>(round));
      std::thread changer;
      hook.on_piece = [&](int pieces) {
        if (pieces == 1) changer = std::thread([&] { change(novel, random, stop); });
      };
      RunOptions tuning;
      tuning.buffer_size = round % 2 == 0 ? std::size_t{1} << 20 : 256;  // both ways of reading
      const RunOutcome outcome = run_split(host, tuning, &hook);
      stop = true;
      if (changer.joinable()) changer.join();

      std::vector<std::string> pieces;
      for (int k = 1;; ++k) {
        std::string bytes;
        if (!read_bytes(piece_path("novel", k, run / "out"), &bytes)) break;
        pieces.push_back(bytes);
      }
      check(outcome, novel, pieces);
      expect_pieces("after", {after}, run / "out");
    }
  }

  static constexpr std::size_t kSize = 200 * 1024;  // whole 4 KiB pages
};

void pause(std::mt19937& random) {
#ifdef _WIN32
  std::this_thread::sleep_for(std::chrono::microseconds(random() % 200000));
#else
  std::this_thread::sleep_for(std::chrono::microseconds(random() % 1000));
#endif
}

// Another program appends to the source, cuts the appended bytes off again and writes parts
// of the source over with the same bytes, all the while it is split: the pieces are always
// those of the source as it was when its split began.
TEST_F(ConcurrentChange, AGrowingSourceGivesThePiecesOfItsLengthAtTheStart) {
  const std::string text = novel_text();
  const std::vector<std::string> model = model_pieces(text, 1024);
  run_rounds(
      text,
      [&](const std::string& path, std::mt19937& random, const std::atomic<bool>& stop) {
        while (!stop.load()) {
          write_bytes_at(path, text.size(), crlf_lines(1 + random() % 50, 80, 'G'));
          set_file_size(path, text.size());  // a whole page: nothing before it is touched
          const std::size_t at = random() % text.size();
          write_bytes_at(path, at, text.substr(at, 1 + random() % 5000));
          pause(random);
        }
      },
      [&](RunOutcome outcome, const std::string&, const std::vector<std::string>& pieces) {
        EXPECT_EQ(outcome, RunOutcome::completed);
        expect_ended_with(message::kFinished);
        EXPECT_EQ(pieces, model);
      });
}

// Another program cuts the source short while it is split: in each round the hook cuts it
// to a random length when a random piece is next, and the split waits for the cut. The run
// always ends with the source reported, and every piece written is the source's own: those
// before the cut, and the one whose chunk was read before it.
TEST_F(ConcurrentChange, AShrinkingSourceEndsTheRunAndIsReported) {
  const std::string text = novel_text();
  const std::vector<std::string> model = model_pieces(text, 1024);
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir run;
    const std::string novel = list_in(run, text, "", &host, &hook);
    // Not before the last piece: its chunk, read whole before the cut, would be written whole.
    const int cut_before = 1 + static_cast<int>(random() % (model.size() - 1));
    const uint64_t cut_to = random() % text.size();
    hook.on_piece = [&](int pieces) {
      if (pieces == cut_before) {
        ASSERT_TRUE(set_file_size(novel, cut_to));
      }
    };
    RunOptions options;
    options.buffer_size = round % 2 == 0 ? std::size_t{1} << 20 : 256;  // both ways of reading
    EXPECT_EQ(run_split(host, options, &hook), RunOutcome::completed_with_faults);
    expect_ended_with(report_of({{novel, read_failed(reason::kSourceChanged)}}));
    std::size_t kept = 0;
    while (file_exists(piece_path("novel", static_cast<int>(kept) + 1, run / "out"))) ++kept;
    EXPECT_GE(kept, static_cast<std::size_t>(cut_before - 1));
    ASSERT_LT(kept, model.size());
    expect_pieces("novel", std::vector<std::string>(model.begin(), model.begin() + kept),
                  run / "out");
    EXPECT_EQ(list_dir(run / "out").size(), kept);  // no temporary file left
  }
}

}  // namespace
