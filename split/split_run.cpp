/*
 * Reads the run's plan from the host and checks it, then splits every source through one shared
 * buffer and turns how it went into a report and an outcome. run_split reads the plan on the
 * calling thread, while execute_run needs nothing but the plan. Throws are caught at three levels.
 * One source's throw becomes that source's fault, and a throw while setting up the run marks the
 * whole result broken. A throw from the host ends run_split with a single message.
 */
#include "split/split_run.h"

#include <algorithm>
#include <memory>
#include <new>

#include "split/cut_modes.h"
#include "split/files/folder_path.h"
#include "split/files/system_reason.h"
#include "split/messages.h"
#include "split/run_meter.h"
#include "split/split_file.h"
#include "split/text/byte_text.h"
#include "split/text/field_number.h"
#include "split/text/path_text.h"

namespace {

// Keeps the host disabled while it lives, whichever way the run ends.
class DisabledHost {
 public:
  explicit DisabledHost(SplitHost& host) : host_(host) { host_.set_window_disabled(true); }
  ~DisabledHost() { enable(); }
  // Can be called more than once: only the first call re-enables the host, and the destructor then
  // does nothing.
  void enable() {
    if (disabled_) host_.set_window_disabled(false);
    disabled_ = false;
  }

 private:
  SplitHost& host_;
  bool disabled_ = true;
};

// Out of memory is one thing the user can act on; anything else thrown is a fault of the
// program, and says so.
SourceFault::Kind kind_of_thrown() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return SourceFault::out_of_memory;
  } catch (...) {
    return SourceFault::program_fault;
  }
}

const char* broken_run_text(SourceFault::Kind kind) {
  return kind == SourceFault::out_of_memory ? message::kOutOfMemory : message::kProgramFault;
}

// Turns anything one source's split throws into that source's fault, so the remaining sources are
// still split.
SourceFault split_catching(const std::string& path, const SourceChoices& choices,
                           const RunPlan& plan, const SplitContext& context) noexcept {
  try {
    return split_source_file(path, choices, plan, context);
  } catch (...) {
    return SourceFault{kind_of_thrown(), std::string(), 0};
  }
}

// Stands in for every source without choices, since plan.choices is either empty or one entry per
// source.
const SourceChoices kNoChoices;

// A source whose stamp cannot be read counts as changed.
bool still_as_when_chosen(const std::string& path, const FileStamp& then) {
  FileStamp now;
  return file_platform::stamp_of_path(path, &now) == 0 && now == then;
}

RunResult execute(const RunPlan& plan, RunObserver* observer, const std::atomic<bool>* stop) {
  ProtectedFiles files(plan.sources);
  RunMeter meter(stop, observer);
  meter.measure(plan.sources, cut_mode(plan.mode).reads_first);
  // One buffer serves the whole run; when it cannot be had every source is a read error.
  const std::size_t buffer_size =
      std::max(plan.options.buffer_size, cut_mode(plan.mode).least_buffer);
  // A failed allocation leaves context.buffer null, and split_source_file then gives the window a
  // capacity of 0.
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[buffer_size]);
  SplitContext context;
  context.files = &files;
  context.buffer = buffer.get();
  context.buffer_size = buffer_size;
  context.meter = &meter;

  RunResult result;
  std::size_t next = 0;  // the first source not begun
  for (; next < plan.sources.size() && !meter.stop_asked(); ++next) {
    const std::string& path = plan.sources[next];
    meter.begin_source(next);
    // Sources past the end of plan.choices have no choices.
    const SourceChoices* choices = next < plan.choices.size() ? &plan.choices[next] : &kNoChoices;
    if (choices->made_for && !still_as_when_chosen(path, *choices->made_for)) {
      // Chosen for a source that is not there any more: the automatic choice is safe.
      choices = &kNoChoices;
      result.changed_since_choices.push_back(path);
    }
    SourceFault fault = split_catching(path, *choices, plan, context);
    meter.end_source();
    if (fault.kind == SourceFault::stopped) {
      result.interrupted = path;
      result.interrupted_pieces = fault.pieces_kept;
      // break skips the loop's own increment. Without this, the interrupted source would also be
      // listed in not_started.
      ++next;
      break;
    }
    if (fault.kind == SourceFault::none) {
      result.completed.push_back(path);
    } else {
      result.failed.push_back(FailedSource{path, std::move(fault)});
    }
  }
  // Stopped before the end: the rest were never begun.
  result.not_started.assign(plan.sources.begin() + static_cast<std::ptrdiff_t>(next),
                            plan.sources.end());
  return result;
}

// The output folder is there, or made now with the host's consent; a file of that name is
// refused. When the system cannot tell, the pieces' writes will say why.
bool output_folder_ready(SplitHost& host, const std::string& folder) {
  const FolderCheck check = check_folder(folder);
  // When the check itself fails, the run goes on, and the pieces' writes later report the reason.
  if (check.error != 0 || check.kind == file_platform::PathKind::folder) return true;
  if (check.kind == file_platform::PathKind::other) {
    host.show_refusal(message::kOutputFolderIsFile + folder, RunField::output_folder);
    return false;
  }
  if (!host.agree_to_create_folder(folder)) return false;
  if (const SystemError error = create_folder_with_parents(folder)) {
    host.show_refusal(message::kCannotCreateOutputFolder + folder + message::kReasonOpen +
                          system_reason(error, false) + message::kReasonClose,
                      RunField::output_folder);
    return false;
  }
  return true;
}

}  // namespace

std::optional<RunPlan> read_run_plan(SplitHost& host, const RunOptions& options) {
  RunPlan plan;
  plan.output_folder = host.output_folder_text();
  // A text that is empty or begins with a NUL byte counts as no folder chosen.
  if (text_is_empty(plan.output_folder)) {
    host.show_refusal(message::kChooseOutputFolder, RunField::output_folder);
    return std::nullopt;
  }
  const int32_t count = host.source_count();
  if (count < 1) {
    host.show_refusal(message::kNoSourceFiles, RunField::source_list);
    return std::nullopt;
  }
  plan.mode = host.split_mode();
  const CutMode& mode = cut_mode(plan.mode);
  // Numbers above the mode's largest, and text with no number, are refused with the mode's own
  // refusal text.
  const std::optional<int32_t> number =
      read_field_number(host.mode_field_text(plan.mode), mode.largest);
  if (!number) {
    host.show_refusal(mode.refusal, RunField::mode_field);
    return std::nullopt;
  }
  plan.mode_number = static_cast<uint32_t>(*number);
  // The folder is checked, and possibly created, only after the three texts have passed. A refusal
  // before this point therefore makes nothing on disk.
  if (!output_folder_ready(host, plan.output_folder)) return std::nullopt;
  plan.naming = plan.mode == SplitMode::by_chapter ? host.piece_naming() : PieceNaming::by_number;
  plan.sources.reserve(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) plan.sources.push_back(host.source_path(i));
  // plan.choices is sized only when some source has choices. It is then one entry per source, with
  // default entries for the rest.
  for (int32_t i = 0; i < count; ++i) {
    SourceChoices choices = host.source_choices(i);
    if (!choices.any()) continue;
    plan.choices.resize(static_cast<std::size_t>(count));
    plan.choices[static_cast<std::size_t>(i)] = std::move(choices);
  }
  plan.options = options;
  return plan;
}

RunResult execute_run(const RunPlan& plan, RunObserver* observer,
                      const std::atomic<bool>* stop) noexcept {
  try {
    return execute(plan, observer, stop);
  } catch (...) {
    // Outside any one source's split: the run could not be set up.
    RunResult result;
    // A broken result has no source lists, so run_report shows only the broken-run message.
    result.broken = kind_of_thrown();
    return result;
  }
}

RunOutcome outcome_of(const RunResult& result) {
  // A stop outranks failures: a stopped run with failed sources is still stopped.
  if (result.stopped()) return RunOutcome::stopped;
  return result.failed.empty() && result.broken == SourceFault::none
             ? RunOutcome::completed
             : RunOutcome::completed_with_faults;
}

std::vector<std::string> run_report(const RunResult& result, const ReportStyle& style) {
  // A broken run's report is that single line, so changed_since_choices is not listed.
  if (result.broken != SourceFault::none) return {broken_run_text(result.broken)};
  std::vector<std::string> lines;
  if (result.stopped()) {
    lines = stopped_report(result.completed, result.failed, result.interrupted,
                           result.interrupted_pieces, result.not_started, style);
  } else if (result.failed.empty()) {
    lines = {message::kFinished};
  } else {
    lines = fault_report(result.failed, style);
  }
  for (const std::string& path : result.changed_since_choices) {
    lines.push_back((style.file_names_only ? file_name_of(path) : path) +
                    message::kChangedSinceChoices);
  }
  return lines;
}

RunOutcome run_split(SplitHost& host, const RunOptions& options, RunObserver* observer,
                     const std::atomic<bool>* stop) noexcept {
  try {
    std::optional<RunPlan> plan = read_run_plan(host, options);
    if (!plan) return RunOutcome::refused;
    RunResult result;
    {
      DisabledHost disabled(host);
      result = execute_run(*plan, observer, stop);
    }
    host.show_message(run_report(result, host.report_style()));
    return outcome_of(result);
  } catch (...) {
    // The host itself failed, or memory ran out around it: the window is enabled again by now.
    try {
      host.show_message({broken_run_text(kind_of_thrown())});
    } catch (...) {
    }
    return RunOutcome::completed_with_faults;
  }
}
