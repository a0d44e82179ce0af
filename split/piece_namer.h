// A way of naming pieces. The split loop asks it once a piece, right before the piece is
// written.
#pragma once

#include <cstdint>
#include <string>

#include "split/split_host.h"

class PieceNamer {
 public:
  virtual ~PieceNamer() = default;
  // The path of piece `number` (from 1), which starts at `start` in the source.
  virtual std::string piece_path(uint64_t number, uint64_t start) = 0;
};

// Output folder text + stem + number + ".txt", the folder text read from the host for
// every piece.
class NumberedNames : public PieceNamer {
 public:
  NumberedNames(SplitHost& host, std::string stem) : host_(host), stem_(std::move(stem)) {}
  std::string piece_path(uint64_t number, uint64_t start) override;

 private:
  SplitHost& host_;
  const std::string stem_;
};
