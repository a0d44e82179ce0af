// Cutting by length: each piece is the longest run of whole lines that fits the piece size,
// as the cut rule finds it in each chunk.
#pragma once

#include "split/cut_policy.h"
#include "split/files/source_window.h"
#include "split/text/encoding.h"

class SizeCuts : public CutPolicy {
 public:
  SizeCuts(const SourceFile& source, uint64_t size, Encoding encoding, uint64_t piece_bytes,
           SourceWindow& window)
      : source_(source),
        size_(size),
        encoding_(encoding),
        piece_bytes_(piece_bytes),
        window_(window) {}

  // A chunk that fits the window is read into it once, so that its piece is written from
  // memory and the bytes after the cut open the next chunk; a larger one is scanned back
  // from its end through the window's buffer.
  std::optional<uint64_t> piece_end(uint64_t start, SourceFault* fault) override;

 private:
  const SourceFile& source_;
  const uint64_t size_;
  const Encoding encoding_;
  const uint64_t piece_bytes_;
  SourceWindow& window_;
};
