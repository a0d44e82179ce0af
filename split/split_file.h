// Splitting one source into pieces.
#pragma once

#include <cstddef>
#include <string>

#include "split/files/file_io.h"
#include "split/run_meter.h"
#include "split/run_plan.h"
#include "split/source_fault.h"

// What the splits of a run's sources share.
struct SplitContext {
  ProtectedFiles* files = nullptr;  // the run's sources and the pieces it has written
  char* buffer = nullptr;           // the run's one buffer
  std::size_t buffer_size = 0;
  RunMeter* meter = nullptr;  // asked between pieces whether to go on; told how far it got
};

// Cuts the source into pieces, as the plan's cut mode and the source's choices say, that joined in
// number order give back the source as it was when it was opened, and writes each under the name
// the mode's namer gives it. Stops at the first fault, or when the meter says to stop (between
// pieces, or between the steps of a long read or copy); a piece is never left partly written, and
// the pieces before are kept and counted. An empty source gives no piece and no fault.
SourceFault split_source_file(const std::string& source_path, const SourceChoices& choices,
                              const RunPlan& plan, const SplitContext& context);
