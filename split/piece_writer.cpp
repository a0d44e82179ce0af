/*
 * Writes one piece through a PieceFile: it is created under the protection rules, filled from the
 * window or by a metered copy from the source, then finished. Outcomes of create and finish become
 * faults that name the piece. A stop or a read failure carries no path.
 */
#include "split/piece_writer.h"

namespace {

std::optional<SourceFault> fault_of(const PieceOutcome& outcome, const std::string& path) {
  switch (outcome.kind) {
    case PieceOutcome::done:
      return std::nullopt;
    case PieceOutcome::failed:
      break;
    case PieceOutcome::is_listed_source:
      return SourceFault{SourceFault::would_overwrite_source, path, 0};
    case PieceOutcome::is_own_piece:
      return SourceFault{SourceFault::would_overwrite_own_piece, path, 0};
  }
  // failed leaves the switch and becomes a write fault carrying the system's error.
  return SourceFault{SourceFault::cannot_write, path, outcome.error};
}

// Tells the meter how far a copy has come, and stops it when the run is to stop.
class MeteredCopy : public CopyWatch {
 public:
  MeteredCopy(RunMeter& meter, uint64_t start) : meter_(meter), start_(start) {}
  // Offsets are within the source, so the meter gets start plus what has been copied so far.
  // Returning false makes the copy stop.
  bool go_on(uint64_t copied) override {
    meter_.written_to(start_ + copied);
    return !meter_.stop_asked();
  }

 private:
  RunMeter& meter_;
  const uint64_t start_;
};

}  // namespace

std::optional<SourceFault> PieceWriter::write(const std::string& path, uint64_t start,
                                              uint64_t end) {
  PieceFile piece;
  if (std::optional<SourceFault> fault = fault_of(PieceFile::create(path, files_, &piece), path)) {
    return fault;
  }
  if (window_.holds(start, end)) {
    const SystemError error =
        piece.write(window_.bytes_at(start), static_cast<std::size_t>(end - start));
    if (error != 0) return SourceFault{SourceFault::cannot_write, path, error};
  } else {
    SystemError error = 0;
    // The window is emptied to serve as the copy's buffer, so afterwards it holds none of the
    // source.
    char* const buffer = window_.scratch();
    MeteredCopy watch(meter_, start);
    switch (copy_range(source_, start, end - start, piece, buffer, window_.capacity(), &error,
                       &watch)) {
      case CopyResult::copied:
        break;
      case CopyResult::stopped:
        return SourceFault{SourceFault::stopped, std::string(), 0};
      case CopyResult::read_failed:
        return SourceFault{SourceFault::read_failed, std::string(), error};
      case CopyResult::write_failed:
        return SourceFault{SourceFault::cannot_write, path, error};
    }
    // After the copy, the source must still reach end. One that no longer does is reported through
    // read_fault.
    if (!source_.still_holds(end)) return read_fault(source_);
  }
  // A failed finish is still a fault for this path.
  return fault_of(piece.finish(files_), path);
}
