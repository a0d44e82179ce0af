// What a split run will do, settled before its first source is opened: every text the host
// gave, read once and checked, and the choices of the caller. A run works from its plan
// alone, so it may run on another thread than the host's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "split/chapters/chapter_finder.h"
#include "split/source_choices.h"
#include "split/split_host.h"
#include "split/text/encoding.h"

// What the command-line splitter and the tests may choose beyond the host's fields.
struct RunOptions {
  // Size of the one buffer a run reads through; tests shrink it to sweep block edges.
  std::size_t buffer_size = 1 << 20;
  // How every source's encoding is settled: guessed from its first bytes, unless named.
  EncodingChoice encoding;
  // By chapter: the lines that are headings, instead of the automatic choice.
  const HeadingPattern* custom_headings = nullptr;
};

struct RunPlan {
  std::string output_folder;  // the folder text, used exactly as given
  SplitMode mode = SplitMode::by_size;
  // The mode's number from its field: the piece size in KB, or the chapters a piece.
  uint32_t mode_number = 0;
  PieceNaming naming = PieceNaming::by_number;  // by chapter only; by size it is by number
  std::vector<std::string> sources;             // in list order
  // What the user chose for each source, where the host keeps choices: one a source, or none.
  std::vector<SourceChoices> choices;
  RunOptions options;
};

// Reads the run's texts from the host and checks them in the order the user learns of
// them: the output folder text, the source list, the mode's field; then the output folder
// itself, made when it is missing and the host agrees. A refusal is shown through the host
// and gives nothing.
std::optional<RunPlan> read_run_plan(SplitHost& host, const RunOptions& options);
