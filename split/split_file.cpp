/*
 * Splits one source by opening it with the encoding its choices give, or else the run's. It then
 * asks the cut mode for a cut policy and a namer, and writes pieces until the source ends, a fault
 * occurs or a stop is asked.
 */
#include "split/split_file.h"

#include "split/cut_modes.h"
#include "split/piece_writer.h"

namespace {

// The split loop: asks the cut policy where each piece ends and the namer what it is called,
// and writes it.
SourceFault write_pieces(uint64_t size, SourceCuts& made, PieceWriter& writer, RunMeter& meter) {
  uint64_t number = 0;
  SourceFault fault;
  // A fault set by piece_end also ends the loop.
  for (uint64_t start = 0; start < size && fault.kind == SourceFault::none;) {
    if (meter.stop_asked()) {
      fault.kind = SourceFault::stopped;
      break;
    }
    const std::optional<uint64_t> end = made.cuts->piece_end(start, &fault);
    if (!end) break;
    // Pieces are numbered from 1, so the first piece is announced and named as 1.
    if (RunObserver* observer = meter.observer()) observer->piece_begun(number + 1);
    if (std::optional<SourceFault> failed =
            writer.write(made.names->piece_path(number + 1, start), start, *end)) {
      fault = *failed;
      break;
    }
    ++number;
    meter.written_to(*end);
    start = *end;
  }
  // Counts only the pieces whose write returned no fault, including when the loop ended on a
  // fault.
  fault.pieces_kept = number;
  return fault;
}

}  // namespace

SourceFault split_source_file(const std::string& source_path, const SourceChoices& choices,
                              const RunPlan& plan, const SplitContext& context) {
  SourceWindow window(context.buffer, context.buffer != nullptr ? context.buffer_size : 0);
  OpenSource source;
  SourceFault fault = open_source(
      source_path, choices.encoding ? EncodingChoice(*choices.encoding) : plan.options.encoding,
      window, &source);
  if (fault.kind != SourceFault::none) return fault;
  // An empty source gives no pieces and no fault, in either mode.
  if (source.size == 0) return SourceFault{};  // nothing to cut, whichever way
  RunMeter& meter = *context.meter;
  const MeteredReader metered(source.file, meter);
  source.reader = &metered;
  SourceCuts made;
  fault = cut_mode(plan.mode).make_cuts(source, plan, choices, window, &made);
  // The stop is checked before make_cuts' own fault, so a stop asked while the cuts were made is
  // reported as stopped.
  if (meter.stop_asked()) return SourceFault{SourceFault::stopped, std::string(), 0};
  if (fault.kind != SourceFault::none) return fault;
  PieceWriter writer(source.file, window, *context.files, meter);
  return write_pieces(source.size, made, writer, meter);
}
