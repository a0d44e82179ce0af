// Writing one piece: the one way every piece reaches the disk, whatever cut it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "split/files/file_io.h"
#include "split/files/source_window.h"
#include "split/run_meter.h"
#include "split/source_fault.h"

class PieceWriter {
 public:
  PieceWriter(const SourceFile& source, SourceWindow& window, ProtectedFiles& files,
              RunMeter& meter)
      : source_(source), window_(window), files_(files), meter_(meter) {}

  // Writes the source's bytes [start, end) as the piece `path`: from the window when it holds
  // them, else copied from the source, in steps between which the run may be stopped. The
  // piece appears under its name whole, or not at all.
  std::optional<SourceFault> write(const std::string& path, uint64_t start, uint64_t end);

 private:
  const SourceFile& source_;
  SourceWindow& window_;
  ProtectedFiles& files_;
  RunMeter& meter_;
};
