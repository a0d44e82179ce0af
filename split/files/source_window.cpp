/*
 * Refills the run's buffer for a range, first moving the bytes it already holds from the range's
 * start to the front, then reading only what is still missing.
 */
#include "split/files/source_window.h"

#include <cstring>

bool SourceWindow::load(const ByteReader& source, uint64_t from, uint64_t to) {
  std::size_t kept = 0;
  if (from >= start_ && from < start_ + length_) {
    kept = static_cast<std::size_t>(start_ + length_ - from);
    if (kept > to - from) kept = static_cast<std::size_t>(to - from);
    // The old and new spans can overlap, so memmove is used. Holding [100, 300), load(200, 500)
    // keeps 100 bytes and reads 200 more.
    std::memmove(buffer_, buffer_ + (from - start_), kept);
  }
  start_ = from;
  length_ = kept;
  const std::size_t want = static_cast<std::size_t>(to - from) - kept;
  if (want == 0) return true;
  const int64_t got = source.read_at(from + kept, buffer_ + kept, want);
  if (got != static_cast<int64_t>(want)) return false;
  length_ += want;
  return true;
}
