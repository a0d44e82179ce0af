/*
 * Works out where each piece ends when cutting by size. The last chunk always ends at the source's
 * end. Any other chunk ends at the cut the cut rule finds, from memory when the chunk fits the
 * window.
 */
#include "split/size_cuts.h"

#include "split/cut_rule.h"

std::optional<uint64_t> SizeCuts::piece_end(uint64_t start, SourceFault* fault) {
  // This is the final piece when the bytes left are no more than the piece size. For example, size
  // 10, start 4 and piece 8 leave 6 bytes, which is at most 8, so the piece runs to 10.
  const bool last = size_ - start <= piece_bytes_;
  const uint64_t chunk_end = last ? size_ : start + piece_bytes_;
  if (chunk_end - start <= window_.capacity()) {
    if (!window_.load(source_, start, chunk_end) || !source_.still_holds(chunk_end)) {
      *fault = read_fault(source_);
      return std::nullopt;
    }
    if (last) return size_;
    const std::size_t length = static_cast<std::size_t>(chunk_end - start);
    return start + find_cut_in_memory(window_.bytes_at(start), length, encoding_);
  }
  if (last) return size_;
  const std::optional<uint64_t> cut =
      find_cut(source_, start, chunk_end, encoding_, window_.scratch(), window_.capacity());
  if (!cut) *fault = read_fault(source_);
  return cut;
}
