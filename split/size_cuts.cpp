#include "split/size_cuts.h"

#include "split/cut_rule.h"

namespace {

// A read that races another program cutting the source short may see zeros where bytes
// were: a source now shorter than what was read from it is a read error, never a piece.
bool still_holds(const SourceFile& source, uint64_t end, SourceFault* fault) {
  uint64_t size = 0;
  if (source.size(&size) && size >= end) return true;
  *fault = SourceFault{SourceFault::read_failed, std::string(), source.last_error()};
  return false;
}

}  // namespace

std::optional<uint64_t> SizeCuts::piece_end(uint64_t start, SourceFault* fault) {
  const bool last = size_ - start <= piece_bytes_;
  const uint64_t chunk_end = last ? size_ : start + piece_bytes_;
  if (chunk_end - start <= window_.capacity()) {
    if (!window_.load(source_, start, chunk_end)) {
      *fault = SourceFault{SourceFault::read_failed, std::string(), source_.last_error()};
      return std::nullopt;
    }
    if (!still_holds(source_, chunk_end, fault)) return std::nullopt;
    if (last) return size_;
    const std::size_t length = static_cast<std::size_t>(chunk_end - start);
    return start + find_cut_in_memory(window_.bytes_at(start), length, encoding_);
  }
  if (last) return size_;
  const std::optional<uint64_t> cut =
      find_cut(source_, start, chunk_end, encoding_, window_.scratch(), window_.capacity());
  if (!cut) *fault = SourceFault{SourceFault::read_failed, std::string(), source_.last_error()};
  return cut;
}
