// The bytes of a source that the run's one buffer holds, so that a chunk read to find its cut
// is written from memory and the bytes after the cut open the next chunk without a re-read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "split/files/file_io.h"

class SourceWindow {
 public:
  SourceWindow(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

  std::size_t capacity() const { return capacity_; }
  bool holds(uint64_t from, uint64_t to) const {
    return from >= start_ && to <= start_ + length_ && from <= to;
  }
  const char* bytes_at(uint64_t offset) const { return buffer_ + (offset - start_); }

  // Makes the window hold the source's bytes [from, to), at most its capacity: the bytes it
  // holds from `from` on are kept, the rest is read. False when the read fails or the source
  // holds fewer bytes than asked for.
  bool load(const ByteReader& source, uint64_t from, uint64_t to);

  // The buffer as scratch space: the window holds nothing afterwards.
  char* scratch() {
    length_ = 0;
    return buffer_;
  }

 private:
  char* buffer_;
  std::size_t capacity_;
  uint64_t start_ = 0;
  std::size_t length_ = 0;
};
