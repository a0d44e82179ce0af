// Bytes in memory seen through the reader interface of the file layer.
#pragma once

#include <cstring>
#include <string>

#include "split/files/file_io.h"

// A ByteReader over an in-memory string, counting the calls made to it and the bytes it hands out.
class MemoryReader : public ByteReader {
 public:
  explicit MemoryReader(std::string bytes) : bytes_(std::move(bytes)) {}
  // Copies at most `length` bytes from `offset`. An offset at or past the end gives 0. For
  // example, with 10 bytes, offset 8 and length 5, it copies 2.
  int64_t read_at(uint64_t offset, char* buffer, std::size_t length) const override {
    ++reads;
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::size_t>(length, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, n);
    bytes_read += n;
    return static_cast<int64_t>(n);
  }
  // The counters are mutable so that the const read can still record calls and bytes delivered.
  mutable int reads = 0;
  mutable uint64_t bytes_read = 0;

 private:
  std::string bytes_;
};
