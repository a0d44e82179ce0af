// The split run: checks the output folder, the source list and the piece size (or the
// chapters per piece), then splits every listed source in list order and tells the user how
// it went.
#pragma once

#include <cstddef>
#include <optional>

#include "split/chapters/chapter_finder.h"
#include "split/split_host.h"
#include "split/text/encoding.h"

enum class RunOutcome {
  refused,               // a check failed; nothing was split and the host was never disabled
  completed,             // every source was split completely
  completed_with_faults  // the run ended, but some sources were not split completely
};

// What the command-line splitter and the tests may choose beyond the host's fields.
struct RunOptions {
  // Size of the one buffer a run reads through; tests shrink it to sweep block edges.
  std::size_t buffer_size = 1 << 20;
  // Let the system copy file to file where it can; tests turn it off to cover the buffer.
  bool kernel_copy = true;
  // Every source's encoding; unset, each source's is guessed from its first bytes.
  std::optional<Encoding> encoding;
  // By chapter: the lines that are headings, instead of the automatic choice.
  const HeadingPattern* custom_headings = nullptr;
};

// Never throws: a source whose split runs out of memory is reported as such, and the host
// is enabled again on every path.
RunOutcome run_split(SplitHost& host, const RunOptions& options = RunOptions{}) noexcept;
