// A way of naming pieces. The split loop asks it once a piece, right before the piece is
// written.
#pragma once

#include <cstdint>
#include <string>

#include "split/chapter_cuts.h"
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

// Output folder text + stem + "_" + number + "_" + the title of the piece's first chapter +
// ".txt", the number zero-padded to the digits of the source's piece count (at least three)
// and the title cleaned for a file name; without the title's part when nothing of it is left.
class TitledNames : public PieceNamer {
 public:
  TitledNames(SplitHost& host, std::string stem, const ChapterPieces& pieces)
      : host_(host), stem_(std::move(stem)), pieces_(pieces) {}
  std::string piece_path(uint64_t number, uint64_t start) override;

 private:
  SplitHost& host_;
  const std::string stem_;
  const ChapterPieces& pieces_;
};
