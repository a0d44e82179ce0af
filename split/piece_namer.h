// A way of naming pieces. The split loop asks it once a piece, right before the piece is
// written.
#pragma once

#include <cstdint>
#include <string>

#include "split/chapter_cuts.h"

class PieceNamer {
 public:
  virtual ~PieceNamer() = default;
  // The path of piece `number` (from 1), which starts at `start` in the source.
  virtual std::string piece_path(uint64_t number, uint64_t start) = 0;
};

// Output folder text + stem + number + ".txt".
class NumberedNames : public PieceNamer {
 public:
  NumberedNames(std::string folder, std::string stem)
      : folder_(std::move(folder)), stem_(std::move(stem)) {}
  std::string piece_path(uint64_t number, uint64_t start) override;

 private:
  const std::string folder_;
  const std::string stem_;
};

// Output folder text + stem + "_" + number + "_" + the title of the chapter the piece starts
// with + ".txt", the number zero-padded to the digits of the source's piece count (at least
// three) and the title cleaned for a file name; without the title's part when nothing of it
// is left.
class TitledNames : public PieceNamer {
 public:
  TitledNames(std::string folder, std::string stem, const ChapterPieces& pieces)
      : folder_(std::move(folder)), stem_(std::move(stem)), pieces_(pieces) {}
  std::string piece_path(uint64_t number, uint64_t start) override;

 private:
  const std::string folder_;
  const std::string stem_;
  const ChapterPieces& pieces_;
};
