// The split run: reads and checks the run's plan from the host, then splits every listed
// source in list order and tells the user how it went. The reading and the telling happen
// where the host lives; the splitting in between needs nothing but the plan, so a host may
// have it done on another thread (execute_run).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "split/fault_report.h"
#include "split/run_observer.h"
#include "split/run_plan.h"
#include "split/split_host.h"

enum class RunOutcome {
  refused,               // a check failed; nothing was split and the host was never disabled
  completed,             // every source was split completely
  completed_with_faults  // the run ended, but some sources were not split completely
};

// How the splitting of a plan went.
struct RunResult {
  std::vector<FailedSource> failed;  // in list order
  // The run itself could not go on (out_of_memory or program_fault), outside any source.
  SourceFault::Kind broken = SourceFault::none;
};

// Splits every source of the plan in list order. Never throws: a source whose split runs out
// of memory, or meets any other failure of the program, is reported as such.
RunResult execute_run(const RunPlan& plan, RunObserver* observer = nullptr) noexcept;

// The message that ends a run: "分割完毕", or the report of what failed, as `style` asks.
std::vector<std::string> run_report(const RunResult& result, const ReportStyle& style);
RunOutcome outcome_of(const RunResult& result);

// The whole run on the calling thread: plan, host disabled, execute_run, host enabled, the
// report. Never throws; the host is enabled again on every path.
RunOutcome run_split(SplitHost& host, const RunOptions& options = RunOptions{},
                     RunObserver* observer = nullptr) noexcept;
