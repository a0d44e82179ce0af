#include "split/chapters/line_walker.h"

#include <algorithm>
#include <cstring>

#include "split/chapters/vector_instructions.h"

namespace {

#if defined(__SSE2__)
// Breaks (CR, LF) among the 64 bytes at `p`: bit k for byte k, or for UTF-16 (`unit` 2) for
// the first byte of each code unit that is one.
uint64_t breaks_sse2(const char* p, std::size_t unit, bool big_endian) {
  const __m128i lf = unit == 1 ? _mm_set1_epi8('\n') : _mm_set1_epi16(big_endian ? 0x0A00 : 0x000A);
  const __m128i cr = unit == 1 ? _mm_set1_epi8('\r') : _mm_set1_epi16(big_endian ? 0x0D00 : 0x000D);
  uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i hit = unit == 1 ? _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))
                                  : _mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr));
    mask |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(hit))} << (16 * k);
  }
  return unit == 1 ? mask : mask & 0x5555555555555555u;
}
#endif

// The kernels that fill the queue of breaks: they append to `out` the places of the breaks
// in the whole 64-byte blocks of buffer[0, length) from `block` on, block by block while a
// block's 64 places still fit in `room`, and return how many; `*next_block` is the first
// block they did not look at.
#if defined(__SSE2__)
template <bool kUtf16>
std::size_t scan_sse2(const char* buffer, std::size_t length, std::size_t block, bool big_endian,
                      uint32_t* out, std::size_t room, std::size_t* next_block) {
  std::size_t n = 0;
  for (; block + 64 <= length && n + 64 <= room; block += 64) {
    for (uint64_t m = breaks_sse2(buffer + block, kUtf16 ? 2 : 1, big_endian); m != 0; m &= m - 1)
      out[n++] = static_cast<uint32_t>(block + static_cast<std::size_t>(__builtin_ctzll(m)));
  }
  *next_block = block;
  return n;
}
#endif

#if defined(QUORVANE_AVX2)
template <bool kUtf16>
__attribute__((target("avx2,bmi"))) std::size_t scan_avx2(const char* buffer, std::size_t length,
                                                          std::size_t block, bool big_endian,
                                                          uint32_t* out, std::size_t room,
                                                          std::size_t* next_block) {
  const __m256i lf =
      kUtf16 ? _mm256_set1_epi16(big_endian ? 0x0A00 : 0x000A) : _mm256_set1_epi8('\n');
  const __m256i cr =
      kUtf16 ? _mm256_set1_epi16(big_endian ? 0x0D00 : 0x000D) : _mm256_set1_epi8('\r');
  std::size_t n = 0;
  for (; block + 64 <= length && n + 64 <= room; block += 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buffer + block));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buffer + block + 32));
    const __m256i hit_a =
        kUtf16 ? _mm256_or_si256(_mm256_cmpeq_epi16(a, lf), _mm256_cmpeq_epi16(a, cr))
               : _mm256_or_si256(_mm256_cmpeq_epi8(a, lf), _mm256_cmpeq_epi8(a, cr));
    const __m256i hit_b =
        kUtf16 ? _mm256_or_si256(_mm256_cmpeq_epi16(b, lf), _mm256_cmpeq_epi16(b, cr))
               : _mm256_or_si256(_mm256_cmpeq_epi8(b, lf), _mm256_cmpeq_epi8(b, cr));
    uint64_t m = uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(hit_b))} << 32 |
                 static_cast<uint32_t>(_mm256_movemask_epi8(hit_a));
    if (kUtf16) m &= 0x5555555555555555u;
    for (; m != 0; m &= m - 1)
      out[n++] = static_cast<uint32_t>(block + static_cast<std::size_t>(__builtin_ctzll(m)));
  }
  *next_block = block;
  return n;
}

// Bytes only.
__attribute__((target("avx512bw,bmi"))) std::size_t scan_avx512(const char* buffer,
                                                                std::size_t length,
                                                                std::size_t block, bool,
                                                                uint32_t* out, std::size_t room,
                                                                std::size_t* next_block) {
  const __m512i lf = _mm512_set1_epi8('\n'), cr = _mm512_set1_epi8('\r');
  std::size_t n = 0;
  for (; block + 64 <= length && n + 64 <= room; block += 64) {
    const __m512i v = _mm512_loadu_si512(buffer + block);
    for (uint64_t m = _mm512_cmpeq_epi8_mask(v, lf) | _mm512_cmpeq_epi8_mask(v, cr); m != 0;
         m &= m - 1)
      out[n++] = static_cast<uint32_t>(block + static_cast<std::size_t>(__builtin_ctzll(m)));
  }
  *next_block = block;
  return n;
}
#endif

}  // namespace

LineWalker::LineWalker(const ByteReader& source, uint64_t size, Encoding encoding, char* buffer,
                       std::size_t buffer_size, std::size_t head_bytes, Vectors vectors)
    : source_(source),
      size_(size),
      buffer_(buffer),
      unit_(encoding == Encoding::utf16le || encoding == Encoding::utf16be ? 2 : 1),
      big_endian_(encoding == Encoding::utf16be),
      encoding_(encoding) {
  // Whole code units in every window but the last, so that the window stays aligned.
  // (at most 1 GiB: the places in a window fit 32 bits).
  capacity_ = std::min<std::size_t>(buffer_size, std::size_t{1} << 30) / unit_ * unit_;
#if defined(__SSE2__)
  scan_ = unit_ == 1 ? scan_sse2<false> : scan_sse2<true>;
#if defined(QUORVANE_AVX2)
  if (vectors >= Vectors::avx2) scan_ = unit_ == 1 ? scan_avx2<false> : scan_avx2<true>;
  if (vectors >= Vectors::avx512 && unit_ == 1) scan_ = scan_avx512;
#endif
#endif
  (void)vectors;
  head_ = std::min(head_bytes, capacity_ / 4);
}

bool LineWalker::refill(uint64_t at) {
  const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(capacity_, size_ - at));
  const int64_t got = source_.read_at(at, buffer_, want);
  if (got != static_cast<int64_t>(want)) {  // an error, or the source has become shorter
    failed_ = true;
    return false;
  }
  if (at == 0) bom_ = byte_order_mark_length(encoding_, buffer_, want);
  base_ = at;
  len_ = want;
#if defined(__SSE2__)
  queued_ = queue_end_ = scanned_ = 0;
#else
  lf_from_ = cr_from_ = UINT64_MAX;
#endif
  return true;
}

#if !defined(__SSE2__)
uint64_t LineWalker::find_unit(unsigned char byte, uint64_t from) const {
  const char* p = buffer_ + (from - base_);
  const char* const end = buffer_ + len_;
  while (p < end) {
    const auto* hit =
        static_cast<const char*>(std::memchr(p, byte, static_cast<std::size_t>(end - p)));
    if (hit == nullptr) break;
    const uint64_t at = base_ + static_cast<uint64_t>(hit - buffer_);
    if (unit_ == 1) return at;
    // The byte is the low half of a code unit: first in little-endian, second in big-endian.
    const uint64_t unit_start = big_endian_ ? at - 1 : at;
    if (at % 2 == (big_endian_ ? 1u : 0u) && unit_start + 2 <= window_end() &&
        is_unit(unit_start, byte))
      return unit_start;
    p = hit + 1;
  }
  return window_end();
}
#endif

uint64_t LineWalker::find_break_beyond_queue(uint64_t from) {
  const std::size_t at = static_cast<std::size_t>(from - base_);
#if defined(__SSE2__)
  // The window's whole blocks of 64 bytes a stretch at a time, then its last bytes one by one.
  while (scanned_ + 64 <= len_) {
    queue_end_ = scan_(buffer_, len_, std::max(scanned_, at & ~std::size_t{63}), big_endian_,
                       queue_, kQueueRoom, &scanned_);
    for (queued_ = 0; queued_ < queue_end_; ++queued_) {
      if (queue_[queued_] >= at) return base_ + queue_[queued_];
    }
  }
  return find_unit_from(std::max(at, scanned_));
#else
  if (!(lf_from_ <= from && from <= lf_at_)) {
    lf_at_ = find_unit('\n', from);
    lf_from_ = from;
  }
  if (!(cr_from_ <= from && from <= cr_at_)) {
    cr_at_ = find_unit('\r', from);
    cr_from_ = from;
  }
  (void)at;
  return std::min(lf_at_, cr_at_);
#endif
}

// The first break at or after buffer_[at], looked for unit by unit, or window_end().
uint64_t LineWalker::find_unit_from(std::size_t at) const {
  for (; at + unit_ <= len_; at += unit_) {
    const uint64_t offset = base_ + at;
    if (is_unit(offset, '\n') || is_unit(offset, '\r')) return offset;
  }
  return window_end();
}

bool LineWalker::next_line_with_refill(LineHead* head) {
  if (failed_ || next_ >= size_) return false;
  // The line's head, with room for a byte-order mark before it and a CR LF after it.
  const uint64_t needed = next_ + head_ + 8;
  if (next_ == 0 || (needed > window_end() && window_end() < size_)) {
    if (!refill(next_)) return false;
  }
  show(next_ == 0 ? std::min<uint64_t>(bom_, size_) : next_, head);
  return true;
}

bool LineWalker::line_piece(uint64_t offset, LinePiece* piece) {
  const uint64_t from = text_ + offset;
  for (;;) {
    const bool found = break_at_ < window_end();
    const bool last = found || window_end() >= size_;
    const uint64_t end = found ? break_at_ : window_end();
    if (from >= base_ && from <= end && (last || end - from >= kMinLinePiece)) {
      piece->text = buffer_ + (from - base_);
      piece->length = static_cast<std::size_t>(end - from);
      piece->last = last;
      return true;
    }
    if (!refill(from)) return false;
    break_at_ = find_break(base_);
  }
}

bool LineWalker::end_line_at_window_end(uint64_t* end) {
  for (;;) {
    if (break_at_ < window_end()) {
      std::size_t length = unit_;
      if (is_unit(break_at_, '\r')) {
        if (break_at_ + 2 * unit_ > window_end() && window_end() < size_) {
          // The LF that may follow is beyond the window: look again from the CR.
          if (!refill(break_at_)) return false;
          continue;
        }
        if (break_at_ + 2 * unit_ <= window_end() && is_unit(break_at_ + unit_, '\n'))
          length = 2 * unit_;
      }
      *end = break_at_;
      next_ = break_at_ + length;
      return true;
    }
    if (window_end() >= size_) {
      *end = size_;
      next_ = size_;
      return true;
    }
    // A long line: on to the next window, from its first byte.
    if (!refill(window_end())) return false;
    break_at_ = find_break(base_);
  }
}
