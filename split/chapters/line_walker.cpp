#include "split/chapters/line_walker.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUORVANE_AVX2 1
#include <immintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// Breaks (CR, LF) among the 64 bytes at `p`: bit k for byte k, or for UTF-16 (`unit` 2) for
// the first byte of each code unit that is one.
uint64_t breaks_sse2(const char* p, std::size_t unit, bool big_endian) {
  uint64_t mask = 0;
  if (unit == 1) {
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const auto hits = static_cast<uint32_t>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
      mask |= uint64_t{hits} << (16 * k);
    }
    return mask;
  }
  // Code units as loaded, first byte low.
  const __m128i lf = _mm_set1_epi16(big_endian ? 0x0A00 : 0x000A);
  const __m128i cr = _mm_set1_epi16(big_endian ? 0x0D00 : 0x000D);
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const auto hits = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr))));
    mask |= uint64_t{hits} << (16 * k);
  }
  return mask & 0x5555555555555555u;
}
#endif

#if defined(QUORVANE_AVX2)
// The same, 32 bytes at a time.
__attribute__((target("avx2"))) inline uint64_t breaks_avx2(const char* p, __m256i lf, __m256i cr,
                                                            bool utf16) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  if (!utf16) {
    const auto low = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(a, lf), _mm256_cmpeq_epi8(a, cr))));
    const auto high = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(b, lf), _mm256_cmpeq_epi8(b, cr))));
    return uint64_t{high} << 32 | low;
  }
  const auto low = static_cast<uint32_t>(
      _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi16(a, lf), _mm256_cmpeq_epi16(a, cr))));
  const auto high = static_cast<uint32_t>(
      _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi16(b, lf), _mm256_cmpeq_epi16(b, cr))));
  return (uint64_t{high} << 32 | low) & 0x5555555555555555u;
}

// The first break at or after `at` in the whole blocks of buffer[0, length), or SIZE_MAX;
// `*block` and `*mask` keep the last block looked at and its breaks.
template <bool kUtf16>
__attribute__((target("avx2"))) std::size_t next_break_avx2(const char* buffer, std::size_t length,
                                                            std::size_t at, bool big_endian,
                                                            std::size_t* block, uint64_t* mask) {
  const __m256i lf =
      kUtf16 ? _mm256_set1_epi16(big_endian ? 0x0A00 : 0x000A) : _mm256_set1_epi8('\n');
  const __m256i cr =
      kUtf16 ? _mm256_set1_epi16(big_endian ? 0x0D00 : 0x000D) : _mm256_set1_epi8('\r');
  std::size_t b = at & ~std::size_t{63};
  uint64_t breaks = b == *block ? *mask : breaks_avx2(buffer + b, lf, cr, kUtf16);
  uint64_t m = breaks & (~uint64_t{0} << (at - b));
  while (m == 0) {
    b += 64;
    if (b + 64 > length) return SIZE_MAX;  // the last bytes: not a whole block
    breaks = m = breaks_avx2(buffer + b, lf, cr, kUtf16);
  }
  *block = b;
  *mask = breaks;
  return b + static_cast<std::size_t>(__builtin_ctzll(m));
}
#endif

#if defined(__SSE2__)
template <bool kUtf16>
std::size_t next_break_sse2(const char* buffer, std::size_t length, std::size_t at, bool big_endian,
                            std::size_t* block, uint64_t* mask) {
  const std::size_t unit = kUtf16 ? 2 : 1;
  std::size_t b = at & ~std::size_t{63};
  uint64_t breaks = b == *block ? *mask : breaks_sse2(buffer + b, unit, big_endian);
  uint64_t m = breaks & (~uint64_t{0} << (at - b));
  while (m == 0) {
    b += 64;
    if (b + 64 > length) return SIZE_MAX;
    breaks = m = breaks_sse2(buffer + b, unit, big_endian);
  }
  *block = b;
  *mask = breaks;
  return b + static_cast<std::size_t>(__builtin_ctzll(m));
}
#endif

#if defined(QUORVANE_AVX2)
// Bytes only: 64 at a time.
__attribute__((target("avx512bw"))) std::size_t next_break_avx512(const char* buffer,
                                                                  std::size_t length,
                                                                  std::size_t at, bool,
                                                                  std::size_t* block,
                                                                  uint64_t* mask) {
  const __m512i lf = _mm512_set1_epi8('\n'), cr = _mm512_set1_epi8('\r');
  auto breaks_at = [&](std::size_t b) __attribute__((target("avx512bw"))) {
    const __m512i v = _mm512_loadu_si512(buffer + b);
    return static_cast<uint64_t>(_mm512_cmpeq_epi8_mask(v, lf) | _mm512_cmpeq_epi8_mask(v, cr));
  };
  std::size_t b = at & ~std::size_t{63};
  uint64_t breaks = b == *block ? *mask : breaks_at(b);
  uint64_t m = breaks & (~uint64_t{0} << (at - b));
  while (m == 0) {
    b += 64;
    if (b + 64 > length) return SIZE_MAX;
    breaks = m = breaks_at(b);
  }
  *block = b;
  *mask = breaks;
  return b + static_cast<std::size_t>(__builtin_ctzll(m));
}
#endif

}  // namespace

LineWalker::LineWalker(const ByteReader& source, uint64_t size, Encoding encoding, char* buffer,
                       std::size_t buffer_size, std::size_t head_bytes)
    : source_(source),
      size_(size),
      buffer_(buffer),
      unit_(encoding == Encoding::utf16le || encoding == Encoding::utf16be ? 2 : 1),
      big_endian_(encoding == Encoding::utf16be),
      encoding_(encoding) {
  // Whole code units in every window but the last, so that the window stays aligned.
  capacity_ = buffer_size / unit_ * unit_;
#if defined(__SSE2__)
  // The widest vectors the processor has.
  scan_ = unit_ == 1 ? next_break_sse2<false> : next_break_sse2<true>;
#if defined(QUORVANE_AVX2)
  if (__builtin_cpu_supports("avx2"))
    scan_ = unit_ == 1 ? next_break_avx2<false> : next_break_avx2<true>;
  if (unit_ == 1 && __builtin_cpu_supports("avx512bw")) scan_ = next_break_avx512;
#endif
#endif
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
  block_ = SIZE_MAX;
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

uint64_t LineWalker::find_break_in_tail(uint64_t from) {
#if defined(__SSE2__)
  // The bytes after the window's last whole block of 64, one unit at a time.
  const std::size_t at = static_cast<std::size_t>(from - base_);
  const std::size_t blocks_end = len_ >= 64 ? ((len_ - 64) & ~std::size_t{63}) + 64 : 0;
  return find_unit_from(std::max(at, blocks_end));
#else
  if (!(lf_from_ <= from && from <= lf_at_)) {
    lf_at_ = find_unit('\n', from);
    lf_from_ = from;
  }
  if (!(cr_from_ <= from && from <= cr_at_)) {
    cr_at_ = find_unit('\r', from);
    cr_from_ = from;
  }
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
