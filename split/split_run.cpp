#include "split/split_run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "split/fault_report.h"
#include "split/files/file_io.h"
#include "split/messages.h"
#include "split/split_file.h"
#include "split/text/byte_text.h"
#include "split/text/field_number.h"

namespace {

// Keeps the host disabled while it lives, whichever way the run ends.
class DisabledHost {
 public:
  explicit DisabledHost(SplitHost& host) : host_(host) { host_.set_window_disabled(true); }
  ~DisabledHost() { enable(); }
  void enable() {
    if (disabled_) host_.set_window_disabled(false);
    disabled_ = false;
  }

 private:
  SplitHost& host_;
  bool disabled_ = true;
};

SourceFault split_catching(const std::string& path, SplitHost& host, const SplitPlan& plan) {
  try {
    return split_source_file(path, host, plan);
  } catch (const std::bad_alloc&) {
    return SourceFault{SourceFault::out_of_memory, std::string(), 0};
  }
}

RunOutcome run(SplitHost& host, const RunOptions& options) {
  if (text_is_empty(host.output_folder_text())) {
    host.show_message({message::kChooseOutputFolder});
    return RunOutcome::refused;
  }
  if (host.source_count() < 1) {
    host.show_message({message::kNoSourceFiles});
    return RunOutcome::refused;
  }
  SplitPlan plan;
  plan.mode = host.split_mode();
  if (plan.mode == SplitMode::by_size) {
    const std::optional<int32_t> size_kb = read_field_number(host.size_text(), kLargestPieceSizeKb);
    if (!size_kb) {
      host.show_message({message::kBadPieceSize});
      return RunOutcome::refused;
    }
    plan.piece_bytes = static_cast<uint64_t>(*size_kb) * 1024u;
  } else {
    const std::optional<int32_t> per_piece =
        read_field_number(host.chapters_text(), kMostChaptersPerPiece);
    if (!per_piece) {
      host.show_message({message::kBadChapterCount});
      return RunOutcome::refused;
    }
    plan.chapters_per_piece = static_cast<uint32_t>(*per_piece);
    plan.naming = host.piece_naming();
  }

  DisabledHost disabled(host);
  const int32_t count = host.source_count();
  std::vector<std::string> paths;
  paths.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int32_t i = 0; i < count; ++i) paths.push_back(host.source_path(i));
  ProtectedFiles files(paths);

  // One buffer serves the whole run; when it cannot be had every source is a read error.
  const std::size_t least = plan.mode == SplitMode::by_chapter ? kMinChapterBuffer : 4;
  const std::size_t buffer_size = std::max(options.buffer_size, least);
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[buffer_size]);
  plan.encoding = options.encoding;
  plan.custom_headings = options.custom_headings;
  plan.files = &files;
  plan.buffer = buffer.get();
  plan.buffer_size = buffer_size;
  plan.kernel_copy = options.kernel_copy;

  std::vector<FailedSource> failed;
  for (const std::string& path : paths) {
    SourceFault fault = split_catching(path, host, plan);
    if (fault.kind != SourceFault::none) failed.push_back(FailedSource{path, std::move(fault)});
  }

  disabled.enable();
  if (failed.empty()) {
    host.show_message({message::kFinished});
    return RunOutcome::completed;
  }
  host.show_message(fault_report(failed, host.report_style()));
  return RunOutcome::completed_with_faults;
}

}  // namespace

RunOutcome run_split(SplitHost& host, const RunOptions& options) noexcept {
  try {
    return run(host, options);
  } catch (...) {
    // Out of memory outside any one source's split: the window is enabled again by now.
    try {
      host.show_message({message::kOutOfMemory});
    } catch (...) {
    }
    return RunOutcome::completed_with_faults;
  }
}
