/*
 * Builds a LineGate's lookup tables for one encoding and supplies the blank tests that its inline
 * look functions rely on. The constructor marks which characters may begin a heading or open a
 * mark: as code points for UTF-8 and UTF-16, and as two-byte codes for a double-byte code page. It
 * also records how the ideographic space, blank and tab appear in that form's bytes, then picks a
 * vector kernel that sets a bit at each of 64 bytes where a blank may begin. blank_soon uses
 * blank_soon_bytewise instead when there is no kernel or fewer than 64 bytes can be read, and in a
 * double-byte code page it confirms a kernel hit by decoding characters.
 */
#include "split/chapters/line_gate.h"

#include <algorithm>

#include "split/chapters/chapter_heading.h"
#include "split/chapters/vector_instructions.h"
#include "split/text/text_codec.h"

namespace {

// The blank kernels: for the 64 bytes at `p`, bit k set where byte k may begin a blank. A
// byte of at most 0x20 stands for an ASCII blank or tab (other control characters come
// along, which only sends a line to be decoded); the ideographic space is looked for as its
// `kSpaceBytes` bytes; UTF-16 compares whole units.
#if defined(__SSE2__)
inline uint64_t mask_of(const __m128i (&v)[4]) {
  // Joins the four 16-byte masks with the first vector in the lowest bits, so bit k stands for
  // byte k of the 64.
  uint64_t m = 0;
  for (int k = 0; k < 4; ++k)
    m |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(v[k]))} << (16 * k);
  return m;
}

template <std::size_t kSpaceBytes, bool kUtf16>
uint64_t blanks_sse2(const unsigned char* p, const LineGate::BlankBytes& blank) {
  __m128i v[4], hit[4];
  for (int k = 0; k < 4; ++k) v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
  // A 16-bit compare sets both bytes of a matching unit, so each unit found sets two adjacent
  // bits. Units are compared as loaded, which is why the constructor swaps the wanted units for
  // big-endian text.
  if (kUtf16) {
    const __m128i a = _mm_set1_epi16(static_cast<short>(blank.units[0]));
    const __m128i b = _mm_set1_epi16(static_cast<short>(blank.units[1]));
    const __m128i c = _mm_set1_epi16(static_cast<short>(blank.units[2]));
    for (int k = 0; k < 4; ++k) {
      hit[k] = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v[k], a), _mm_cmpeq_epi16(v[k], b)),
                            _mm_cmpeq_epi16(v[k], c));
    }
    return mask_of(hit);
  }
  const __m128i low = _mm_set1_epi8(0x20);
  // SSE2 has no unsigned byte comparison: min(v, 0x20) equals v exactly when v is at most 0x20.
  for (int k = 0; k < 4; ++k) hit[k] = _mm_cmpeq_epi8(_mm_min_epu8(v[k], low), v[k]);
  uint64_t found = mask_of(hit);
  uint64_t space = ~uint64_t{0};
  // Bit k survives only if byte k + j matches space[j] for every j, so it marks where the whole
  // space begins. The shifts bring in zeros, so a space running past byte 63 is not marked.
  for (std::size_t j = 0; j < kSpaceBytes; ++j) {
    const __m128i want = _mm_set1_epi8(static_cast<char>(blank.space[j]));
    for (int k = 0; k < 4; ++k) hit[k] = _mm_cmpeq_epi8(v[k], want);
    space &= mask_of(hit) >> j;
  }
  // With no space bytes, `space` stays all ones and would mark every byte, so it is left out.
  return kSpaceBytes > 0 ? found | space : found;
}
#endif

#if defined(QUORVANE_AVX2)
__attribute__((target("avx2"))) inline uint64_t mask_of(__m256i lo, __m256i hi) {
  return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(hi))} << 32 |
         static_cast<uint32_t>(_mm256_movemask_epi8(lo));
}

__attribute__((target("avx2"))) inline __m256i any_unit(__m256i x, __m256i a, __m256i b,
                                                        __m256i c) {
  return _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(x, a), _mm256_cmpeq_epi16(x, b)),
                         _mm256_cmpeq_epi16(x, c));
}

__attribute__((target("avx2"))) inline __m256i at_most(__m256i x, __m256i limit) {
  return _mm256_cmpeq_epi8(_mm256_min_epu8(x, limit), x);
}

template <std::size_t kSpaceBytes, bool kUtf16>
__attribute__((target("avx2"))) uint64_t blanks_avx2(const unsigned char* p,
                                                     const LineGate::BlankBytes& blank) {
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  if (kUtf16) {
    const __m256i a = _mm256_set1_epi16(static_cast<short>(blank.units[0]));
    const __m256i b = _mm256_set1_epi16(static_cast<short>(blank.units[1]));
    const __m256i c = _mm256_set1_epi16(static_cast<short>(blank.units[2]));
    return mask_of(any_unit(lo, a, b, c), any_unit(hi, a, b, c));
  }
  const __m256i low = _mm256_set1_epi8(0x20);
  const uint64_t found = mask_of(at_most(lo, low), at_most(hi, low));
  uint64_t space = ~uint64_t{0};
  for (std::size_t j = 0; j < kSpaceBytes; ++j) {
    const __m256i want = _mm256_set1_epi8(static_cast<char>(blank.space[j]));
    space &= mask_of(_mm256_cmpeq_epi8(lo, want), _mm256_cmpeq_epi8(hi, want)) >> j;
  }
  return kSpaceBytes > 0 ? found | space : found;
}

template <std::size_t kSpaceBytes>
__attribute__((target("avx512bw"))) uint64_t blanks_avx512(const unsigned char* p,
                                                           const LineGate::BlankBytes& blank) {
  const __m512i v = _mm512_loadu_si512(p);
  const uint64_t found = _mm512_cmple_epu8_mask(v, _mm512_set1_epi8(0x20));
  uint64_t space = ~uint64_t{0};
  for (std::size_t j = 0; j < kSpaceBytes; ++j)
    space &= _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(blank.space[j]))) >> j;
  return kSpaceBytes > 0 ? found | space : found;
}
#endif

// The kernel for a form (the ideographic space in `space_length` bytes, or UTF-16), for
// `vectors` at most; none without vectors.
LineGate::Blanks choose_blanks(std::size_t space_length, bool utf16, Vectors vectors) {
#if defined(QUORVANE_AVX2)
  // There is no UTF-16 AVX-512 kernel, so UTF-16 falls through to the AVX2 one even when AVX-512
  // is allowed.
  if (vectors >= Vectors::avx512 && !utf16) {
    // Only space lengths 3 (UTF-8) and 2 (a double-byte code page) have kernels. Any other length,
    // including 0 for a code page without an ideographic space, looks only for bytes of at most
    // 0x20.
    return space_length == 3   ? blanks_avx512<3>
           : space_length == 2 ? blanks_avx512<2>
                               : blanks_avx512<0>;
  }
  if (vectors >= Vectors::avx2) {
    if (utf16) return blanks_avx2<0, true>;
    return space_length == 3   ? blanks_avx2<3, false>
           : space_length == 2 ? blanks_avx2<2, false>
                               : blanks_avx2<0, false>;
  }
#endif
#if defined(__SSE2__)
  if (vectors >= Vectors::sse2) {
    if (utf16) return blanks_sse2<0, true>;
    return space_length == 3   ? blanks_sse2<3, false>
           : space_length == 2 ? blanks_sse2<2, false>
                               : blanks_sse2<0, false>;
  }
#endif
  (void)space_length;
  (void)utf16;
  (void)vectors;
  // With no kernel, blank_soon always takes the bytewise path.
  return nullptr;
}

}  // namespace

bool LineGate::blank_among_characters(const unsigned char* p, std::size_t length) const {
  const char* text = reinterpret_cast<const char*>(p);
  std::size_t at = 0;
  // n runs from 0 to kMaxPrefixLength, so at most kMaxPrefixLength + 1 characters are decoded, and
  // decoding also stops at the end of the bytes.
  for (std::size_t n = 0; n <= kMaxPrefixLength && at < length; ++n) {
    char32_t c;
    at += decode_char(encoding_, text + at, length - at, &c);
    if (is_heading_blank(c)) return true;
  }
  return false;
}

bool LineGate::blank_soon_bytewise(const unsigned char* p, std::size_t length) const {
  // Gives the same answers as the kernels one byte or unit at a time, over the same first
  // kMarkBytes bytes.
  const std::size_t n = std::min(length, kMarkBytes);
  if (blank_.utf16) {
    for (std::size_t at = 0; at + 2 <= n; at += 2) {
      // Units are put together low byte first, as the vector loads see them, so the swapped
      // big-endian units compare alike here.
      const auto unit = static_cast<uint16_t>(p[at] | p[at + 1] << 8);
      if (unit == blank_.units[0] || unit == blank_.units[1] || unit == blank_.units[2])
        return true;
    }
    return false;
  }
  for (std::size_t at = 0; at < n; ++at) {
    if (p[at] <= 0x20) return true;
    // A space counts only when all of its bytes lie within the first n.
    if (blank_.space_length > 0 && at + blank_.space_length <= n &&
        std::equal(blank_.space, blank_.space + blank_.space_length, p + at))
      return true;
  }
  return false;
}

LineGate::LineGate(Encoding encoding, Vectors vectors) : encoding_(encoding) {
  Bits code_points{};
  // The code points that may begin a heading or open a mark, plus the ASCII and full-width digits.
  for (char32_t c : heading_start_characters()) set(code_points, static_cast<uint32_t>(c));
  for (char32_t c : mark_opening_characters()) set(code_points, static_cast<uint32_t>(c));
  for (char32_t c = U'0'; c <= U'9'; ++c) set(code_points, static_cast<uint32_t>(c));
  for (char32_t c = U'\uFF10'; c <= U'\uFF19'; ++c) set(code_points, static_cast<uint32_t>(c));
  // The first 128 bits are copied into ascii_starts_ for the ASCII test that every form shares.
  for (uint32_t c = 0; c < 128; ++c) {
    if (has(code_points, c)) ascii_starts_[c >> 6] |= uint64_t{1} << (c & 63);
  }
  switch (encoding) {
    case Encoding::utf8:
      form_ = Form::utf8;
      starts_ = code_points;
      blank_.space_length = 3;  // U+3000: E3 80 80
      blank_.space[0] = 0xE3;
      blank_.space[1] = blank_.space[2] = 0x80;
      blanks_ = choose_blanks(3, false, vectors);
      return;
    case Encoding::utf16le:
    case Encoding::utf16be: {
      const bool big_endian = encoding == Encoding::utf16be;
      form_ = big_endian ? Form::utf16be : Form::utf16le;
      starts_ = code_points;
      blank_.utf16 = true;
      // The wanted units in the line's byte order as read low byte first: for big-endian text
      // 0x3000 becomes 0x0030, the value its bytes 30 00 give when read that way.
      const uint16_t units[3] = {0x20, 0x09, 0x3000};
      for (int k = 0; k < 3; ++k) {
        blank_.units[k] =
            big_endian ? static_cast<uint16_t>(units[k] >> 8 | (units[k] & 0xFF) << 8) : units[k];
      }
      blanks_ = choose_blanks(0, true, vectors);
      return;
    }
    default:
      break;
  }
  // A double-byte code page: every two-byte code decoded once.
  form_ = Form::double_byte;
  // Decodes every lead byte 0x81-0xFE with every trail byte 0x40-0xFE. It skips pairs that do not
  // decode as one two-byte character or that give a code point past 0xFFFF, and indexes starts_ by
  // lead << 8 | trail.
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      char32_t c;
      if (decode_char(encoding, bytes, 2, &c) != 2 || c > 0xFFFF) continue;
      const auto code = static_cast<uint16_t>(lead << 8 | trail);
      if (has(code_points, static_cast<uint32_t>(c))) set(starts_, code);
      // Keeps the first pair that decodes to U+3000. 0 means none, and no pair can be 0 because
      // every lead byte is at least 0x81.
      if (c == U'\u3000' && ideographic_space_ == 0) ideographic_space_ = code;
    }
  }
  // Without one, space_length stays 0 and the kernel looks only for bytes of at most 0x20.
  if (ideographic_space_ != 0) {
    blank_.space_length = 2;
    blank_.space[0] = static_cast<unsigned char>(ideographic_space_ >> 8);
    blank_.space[1] = static_cast<unsigned char>(ideographic_space_ & 0xFF);
  }
  blanks_ = choose_blanks(blank_.space_length, false, vectors);
}
