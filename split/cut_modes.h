// The table of cut modes: one row a mode, holding all that tells one way of cutting from
// another. The run reads the mode's field and sizes its buffer from the row, and the split
// loop asks the row for the cut policy and namer of each source; neither knows the modes.
// A new mode is a cut policy and a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "split/cut_policy.h"
#include "split/files/source_window.h"
#include "split/open_source.h"
#include "split/piece_namer.h"
#include "split/run_plan.h"
#include "split/source_choices.h"
#include "split/source_fault.h"

// How one source is cut and named.
struct SourceCuts {
  std::unique_ptr<CutPolicy> cuts;
  std::unique_ptr<PieceNamer> names;  // may refer to what `cuts` holds: destroyed first
};

struct CutMode {
  SplitMode mode;
  const char* name;          // as the command line's --by names it
  int32_t largest;           // the mode's field holds a whole number from 1 to this
  const char* refusal;       // what the run says when it does not
  std::size_t least_buffer;  // the run's one buffer holds at least this many bytes
  bool reads_first;          // it reads a source whole before it cuts it
  // Makes the policy and namer for an open, non-empty source, as the plan and the source's
  // choices say, reading it through `window` where the mode needs to look at it first. A
  // fault when the source cannot be cut so.
  SourceFault (*make_cuts)(const OpenSource& source, const RunPlan& plan,
                           const SourceChoices& choices, SourceWindow& window, SourceCuts* made);
};

// Every mode, in the order of SplitMode.
extern const CutMode kCutModes[2];

const CutMode& cut_mode(SplitMode mode);
