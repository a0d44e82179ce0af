// A way of cutting a source into pieces: where each piece ends. The split loop asks it once a
// piece, in order, from the start of the source.
#pragma once

#include <cstdint>
#include <optional>

#include "split/source_fault.h"

class CutPolicy {
 public:
  virtual ~CutPolicy() = default;
  // The end of the piece that starts at `start` (before the source's end): an offset in
  // (start, source size]. Nothing after a fault, which `fault` then holds.
  virtual std::optional<uint64_t> piece_end(uint64_t start, SourceFault* fault) = 0;
};
