// The split run: reads and checks the run's plan from the host, then splits every listed
// source in list order and tells the user how it went. The reading and the telling happen
// where the host lives; the splitting in between needs nothing but the plan, so a host may
// have it done on another thread (execute_run).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "split/fault_report.h"
#include "split/run_observer.h"
#include "split/run_plan.h"
#include "split/split_host.h"

enum class RunOutcome {
  refused,                // a check failed; nothing was split and the host was never disabled
  completed,              // every source was split completely
  completed_with_faults,  // the run ended, but some sources were not split completely
  stopped,                // the run was asked to stop before it was done
};

// How the splitting of a plan went.
struct RunResult {
  std::vector<std::string> completed;  // split completely, in list order
  std::vector<FailedSource> failed;    // not split completely, in list order
  // The run itself could not go on (out_of_memory or program_fault), outside any source.
  SourceFault::Kind broken = SourceFault::none;
  // Asked to stop: the source stopped in the middle, if any, with the pieces it kept, and
  // the sources never begun.
  std::string interrupted;
  uint64_t interrupted_pieces = 0;
  std::vector<std::string> not_started;
  bool stopped() const { return !interrupted.empty() || !not_started.empty(); }
  // Sources changed since their choices were made: split by the automatic choice.
  std::vector<std::string> changed_since_choices;
};

// Splits every source of the plan in list order, until `stop` (when given) becomes true: the
// run then stops at the next piece boundary, or within a step of a long read or copy, and
// the piece it was writing is discarded. Never throws: a source whose split runs out of
// memory, or meets any other failure of the program, is reported as such.
RunResult execute_run(const RunPlan& plan, RunObserver* observer = nullptr,
                      const std::atomic<bool>* stop = nullptr) noexcept;

// The message that ends a run, as `style` asks: "分割完毕"; the report of what failed; or,
// for a stopped run, what was split completely, which source was stopped and how many of its
// pieces are kept, which sources were not started, and what failed.
std::vector<std::string> run_report(const RunResult& result, const ReportStyle& style);
RunOutcome outcome_of(const RunResult& result);

// The whole run on the calling thread: plan, host disabled, execute_run, host enabled, the
// report. Never throws; the host is enabled again on every path.
RunOutcome run_split(SplitHost& host, const RunOptions& options = RunOptions{},
                     RunObserver* observer = nullptr,
                     const std::atomic<bool>* stop = nullptr) noexcept;
