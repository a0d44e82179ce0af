#include "split/chapters/line_walker.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// The first CR or LF in [p, end), or `end`: one pass, 16 bytes at a time.
const char* find_cr_or_lf(const char* p, const char* end) {
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
    if (hits != 0) return p + __builtin_ctz(static_cast<unsigned>(hits));
  }
  for (; p < end; ++p) {
    if (*p == '\n' || *p == '\r') return p;
  }
  return end;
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
  lf_from_ = cr_from_ = UINT64_MAX;
  return true;
}

bool LineWalker::is_unit(uint64_t at, unsigned char byte) const {
  const auto* b = reinterpret_cast<const unsigned char*>(buffer_ + (at - base_));
  if (unit_ == 1) return b[0] == byte;
  return big_endian_ ? b[0] == 0 && b[1] == byte : b[0] == byte && b[1] == 0;
}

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

uint64_t LineWalker::find_break(uint64_t from) {
#if defined(__SSE2__)
  if (unit_ == 1) {
    const char* hit = find_cr_or_lf(buffer_ + (from - base_), buffer_ + len_);
    return base_ + static_cast<uint64_t>(hit - buffer_);
  }
#endif
  if (!(lf_from_ <= from && from <= lf_at_)) {
    lf_at_ = find_unit('\n', from);
    lf_from_ = from;
  }
  if (!(cr_from_ <= from && from <= cr_at_)) {
    cr_at_ = find_unit('\r', from);
    cr_from_ = from;
  }
  return std::min(lf_at_, cr_at_);
}

bool LineWalker::next_line(LineHead* head) {
  if (failed_ || next_ >= size_) return false;
  // The line's head, with room for a byte-order mark before it and a CR LF after it.
  const uint64_t needed = next_ + head_ + 8;
  if (next_ == 0 || (needed > window_end() && window_end() < size_)) {
    if (!refill(next_)) return false;
  }
  const uint64_t text = next_ == 0 ? std::min<uint64_t>(bom_, size_) : next_;
  text_ = text;
  break_at_ = find_break(text);
  head->start = next_;
  head->text = buffer_ + (text - base_);
  const uint64_t line_end = break_at_ < window_end() ? break_at_
                            : window_end() == size_  ? size_
                                                     : UINT64_MAX;  // beyond the window
  head->whole = line_end != UINT64_MAX && line_end - text <= head_;
  head->length = static_cast<std::size_t>(
      head->whole ? line_end - text : std::min<uint64_t>(head_, window_end() - text));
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

bool LineWalker::end_line(uint64_t* end) {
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
