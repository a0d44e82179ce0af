// A first look at a line's bytes, in its encoding, that tells most body lines from lines that
// may be headings without decoding them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "split/chapters/chapter_heading.h"
#include "split/chapters/vectors.h"
#include "split/text/encoding.h"

class LineGate {
 public:
  // Blanks are looked for with `vectors` at most.
  explicit LineGate(Encoding encoding, Vectors vectors = widest_vectors());

  enum class Look : uint8_t {
    blank,   // blanks only: ASCII blanks, tabs, U+3000, byte-order marks
    body,    // text that begins no heading of any family but the fallbacks
    closer,  // text that may begin one: to be decoded and looked at closely; no blank soon
    closer_with_blank,  // the same with a blank soon after the first character (a mark's end)
  };

  // Looks at `length` bytes of a line's start (after the source's byte-order mark), of which
  // `readable` bytes from `text` on are in memory (at least `length`). It says body only
  // where the first character after at most 8 blanks is no heading's start
  // (may_start_heading), opens no mark (may_open_mark), and no blank follows it within the
  // length of a mark (kMaxPrefixLength + 1 characters); closer_with_blank wherever one
  // does.
  Look look(const char* text, std::size_t length, std::size_t readable) const;

 private:
  enum class Form : uint8_t { utf8, utf16le, utf16be, double_byte };
  using Bits = std::array<uint64_t, 1024>;  // one bit for each of 65536 values

 public:
  // What a blank is in the bytes of the source's form (see blank_soon).
  struct BlankBytes {
    // Bytes: the ideographic space's (0 to 3 of them); a byte of at most 0x20 stands for an
    // ASCII blank or tab.
    unsigned char space[3] = {};
    std::size_t space_length = 0;
    // UTF-16: the units blank, tab and ideographic space as they lie in memory.
    uint16_t units[3] = {};
    bool utf16 = false;
  };
  // A kernel that marks where blanks may begin among 64 bytes (bit k for byte k).
  using Blanks = uint64_t (*)(const unsigned char* p, const BlankBytes& blank);

 private:
  static bool has(const Bits& bits, uint32_t value) {
    return (bits[value >> 6] >> (value & 63)) & 1;
  }
  static void set(Bits& bits, uint32_t value) { bits[value >> 6] |= uint64_t{1} << (value & 63); }
  bool ascii_start(unsigned char b) const { return (ascii_starts_[b >> 6] >> (b & 63)) & 1; }

  Look look_utf8(const unsigned char* p, std::size_t length, std::size_t readable) const;
  Look look_utf16(const unsigned char* p, std::size_t length, std::size_t readable) const;
  Look look_double_byte(const unsigned char* p, std::size_t length, std::size_t readable) const;
  // Bytes after a line's first character within which a mark's closing blank would come:
  // kMaxPrefixLength + 1 characters of up to 4 bytes.
  static constexpr std::size_t kMarkBytes = (kMaxPrefixLength + 2) * 4;
  static_assert(kMarkBytes <= 64, "a mark's bytes fit one look of 64 bytes");

  // Whether a blank may begin within the first `length` bytes at `p` (at most a mark's
  // bytes are looked at), of which `readable` may be read: never false where one does, now
  // and then true where another control character stands.
  bool blank_soon(const unsigned char* p, std::size_t length, std::size_t readable) const {
    if (readable >= 64 && blanks_ != nullptr) {
      const std::size_t n = std::min(length, kMarkBytes);
      if ((blanks_(p, blank_) & ((uint64_t{1} << n) - 1)) == 0) return false;
      // In a double-byte code page the bytes of an ideographic space also stand across two
      // characters (场。 is B3 A1 A1 A3 in GBK): the characters tell.
      return form_ != Form::double_byte || blank_among_characters(p, length);
    }
    return blank_soon_bytewise(p, length);
  }
  bool blank_soon_bytewise(const unsigned char* p, std::size_t length) const;
  // Whether a blank is among the first kMaxPrefixLength + 1 characters at `p`, decoded.
  bool blank_among_characters(const unsigned char* p, std::size_t length) const;
  // The look at a line whose first character is at `p`, which may begin a heading (`start`).
  Look verdict(bool start, const unsigned char* p, std::size_t length, std::size_t readable) const {
    if (blank_soon(p, length, readable)) return Look::closer_with_blank;
    return start ? Look::closer : Look::body;
  }

  Encoding encoding_;
  Form form_;
  // The characters that begin a heading or open a mark: code points (UTF-8, UTF-16) or
  // lead byte << 8 | trail byte (the double-byte code pages), and the ASCII ones.
  Bits starts_{};
  uint64_t ascii_starts_[2] = {};
  // The two bytes of U+3000 in a double-byte code page, lead byte first (0 when it has none).
  uint16_t ideographic_space_ = 0;
  BlankBytes blank_;
  Blanks blanks_ = nullptr;  // none without vector instructions
};

inline LineGate::Look LineGate::look(const char* text, std::size_t length,
                                     std::size_t readable) const {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  switch (form_) {
    case Form::utf8:
      return look_utf8(p, length, readable);
    case Form::utf16le:
    case Form::utf16be:
      return look_utf16(p, length, readable);
    case Form::double_byte:
      break;
  }
  return look_double_byte(p, length, readable);
}

inline LineGate::Look LineGate::look_utf8(const unsigned char* p, std::size_t length,
                                          std::size_t readable) const {
  std::size_t at = 0, blanks = 0;
  static const unsigned char kIndent[] = {0xE3, 0x80, 0x80, 0xE3, 0x80, 0x80};
  if (length >= 6 && std::equal(kIndent, kIndent + 6, p)) {
    at = 6;  // the usual indentation
    blanks = 2;
  }
  for (; at < length; ++blanks) {
    if (blanks > kMaxHeadingIndent) return Look::closer;
    const unsigned char b = p[at];
    if (at + 3 <= length && ((b == 0xE3 && p[at + 1] == 0x80 && p[at + 2] == 0x80) ||
                             (b == 0xEF && p[at + 1] == 0xBB && p[at + 2] == 0xBF))) {
      at += 3;  // U+3000, U+FEFF
    } else if (b == ' ' || b == '\t') {
      ++at;
    } else {
      break;
    }
  }
  if (at >= length) return Look::blank;
  const unsigned char b = p[at];
  bool start = false;
  if (b < 0x80) {
    start = ascii_start(b);
  } else if (b >= 0xC2 && b < 0xF0) {
    const std::size_t bytes = b < 0xE0 ? 2 : 3;
    if (at + bytes > length) {
      start = true;
    } else {
      const uint32_t c = bytes == 2
                             ? (b & 0x1Fu) << 6 | (p[at + 1] & 0x3Fu)
                             : (b & 0x0Fu) << 12 | (p[at + 1] & 0x3Fu) << 6 | (p[at + 2] & 0x3Fu);
      start = has(starts_, c);
    }
  }
  return verdict(start, p + at, length - at, readable - at);
}

inline LineGate::Look LineGate::look_double_byte(const unsigned char* p, std::size_t length,
                                                 std::size_t readable) const {
  // The ideographic space as two bytes read together; none is a value no two bytes make.
  const uint32_t space = ideographic_space_ != 0 ? ideographic_space_ : UINT32_MAX;
  std::size_t at = 0, blanks = 0;
  if (length >= 4 && static_cast<uint32_t>(p[0] << 8 | p[1]) == space &&
      static_cast<uint32_t>(p[2] << 8 | p[3]) == space) {
    at = 4;  // the usual indentation
    blanks = 2;
  }
  for (; at < length; ++blanks) {
    if (blanks > kMaxHeadingIndent) return Look::closer;
    const uint32_t b = p[at];
    if (at + 2 <= length && (b << 8 | p[at + 1]) == space) {
      at += 2;
    } else if (b == ' ' || b == '\t') {
      ++at;
    } else {
      break;
    }
  }
  if (at >= length) return Look::blank;
  const uint32_t b = p[at];
  bool start = false;
  if (b < 0x80) {
    start = ascii_start(static_cast<unsigned char>(b));
  } else if (b >= 0x81 && b < 0xFF) {
    start = at + 2 > length || has(starts_, b << 8 | p[at + 1]);
  }
  return verdict(start, p + at, length - at, readable - at);
}

inline LineGate::Look LineGate::look_utf16(const unsigned char* p, std::size_t length,
                                           std::size_t readable) const {
  const bool big_endian = form_ == Form::utf16be;
  auto unit_at = [&](std::size_t at) -> uint32_t {
    return big_endian ? (p[at] << 8 | p[at + 1]) : (p[at + 1] << 8 | p[at]);
  };
  std::size_t at = 0;
  for (std::size_t blanks = 0;; ++blanks) {
    if (at >= length) return Look::blank;
    if (blanks > kMaxHeadingIndent || at + 2 > length) return Look::closer;
    const uint32_t unit = unit_at(at);
    if (unit != 0x20 && unit != 0x09 && unit != 0x3000 && unit != 0xFEFF) break;
    at += 2;
  }
  return verdict(has(starts_, unit_at(at)), p + at, length - at, readable - at);
}
