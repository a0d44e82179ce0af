// The cut rule written the plain way, a forward walk over a chunk held whole in memory: the
// tests check the real, backward-scanning split against it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "split/text/encoding.h"

namespace model {

inline unsigned char at(const std::string& s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

// Rule c in code page 936: walking from the start, the first character that the end cuts
// off or may cut off (a lone lead byte; lead and digit; lead, digit and lead) goes on.
inline std::size_t gbk_whole(const std::string& c) {
  const auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
  const auto digit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
  const std::size_t n = c.size();
  for (std::size_t p = 0; p < n;) {
    const std::size_t rest = n - p;
    if (!lead(at(c, p))) {
      ++p;
    } else if (rest >= 4 && digit(at(c, p + 1)) && lead(at(c, p + 2)) && digit(at(c, p + 3))) {
      p += 4;
    } else if (rest == 1 ||
               (rest <= 3 && digit(at(c, p + 1)) && (rest == 2 || lead(at(c, p + 2))))) {
      return p;
    } else {
      p += 2;
    }
  }
  return n;
}

// Rule c in Big5: a lead byte with a trail byte after it is one character, any other byte
// stands alone; a lead byte that ends the chunk goes on.
inline std::size_t big5_whole(const std::string& c) {
  const auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
  const auto trail = [](unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
  };
  const std::size_t n = c.size();
  for (std::size_t p = 0; p < n;) {
    if (!lead(at(c, p))) {
      ++p;
    } else if (p + 1 == n) {
      return p;
    } else {
      p += trail(at(c, p + 1)) ? 2 : 1;
    }
  }
  return n;
}

// Rule c in UTF-8: a valid beginning of a sequence that the end cuts off goes on; bytes that
// begin no valid sequence are one character each.
inline std::size_t utf8_whole(const std::string& c) {
  const std::size_t n = c.size();
  for (std::size_t p = 0; p < n;) {
    const unsigned char b = at(c, p);
    std::size_t need = 1;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) need = 2;
    if (b >= 0xE0 && b <= 0xEF)
      need = 3, low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
    if (b >= 0xF0 && b <= 0xF4)
      need = 4, low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
    std::size_t valid = 1;  // bytes of the sequence that fit it
    while (valid < need && p + valid < n) {
      const unsigned char t = at(c, p + valid);
      if (valid == 1 ? (t < low || t > high) : (t < 0x80 || t > 0xBF)) break;
      ++valid;
    }
    if (valid == need) {
      p += need;
    } else if (p + valid == n) {
      return p;  // cut off by the end
    } else {
      p += 1;
    }
  }
  return n;
}

inline std::size_t bytes_piece(const std::string& chunk, Encoding encoding) {
  const std::size_t n = chunk.size();
  for (std::size_t i = n >= 2 ? n - 2 : 0; i >= 1 && n >= 3; --i) {
    if (chunk[i] == '\r' && chunk[i + 1] == '\n') return i;
  }
  for (std::size_t i = n - 1; i >= 1; --i) {
    if (chunk[i] == '\r' || (chunk[i] == '\n' && chunk[i - 1] != '\r')) return i;
  }
  const std::size_t whole = encoding == Encoding::utf8   ? utf8_whole(chunk)
                            : encoding == Encoding::big5 ? big5_whole(chunk)
                                                         : gbk_whole(chunk);
  return whole > 0 ? whole : n;  // every piece keeps at least one character
}

inline std::size_t units_piece(const std::string& chunk, bool little_endian) {
  const std::size_t units = chunk.size() / 2;
  if (units < 2) return chunk.size();
  const auto unit = [&](std::size_t u) {
    return little_endian ? at(chunk, 2 * u) | at(chunk, 2 * u + 1) << 8
                         : at(chunk, 2 * u) << 8 | at(chunk, 2 * u + 1);
  };
  for (std::size_t u = units - 1; u-- > 1;) {
    if (unit(u) == 0x0D && unit(u + 1) == 0x0A) return 2 * u;
  }
  for (std::size_t u = units - 1; u >= 1; --u) {
    if (unit(u) == 0x0D || (unit(u) == 0x0A && unit(u - 1) != 0x0D)) return 2 * u;
  }
  const unsigned last = static_cast<unsigned>(unit(units - 1));
  return last >= 0xD800 && last <= 0xDBFF ? 2 * (units - 1) : 2 * units;
}

}  // namespace model

// Length of the piece cut from `chunk` (which starts at an even offset of its source and does
// not reach its end) in `encoding`.
inline std::size_t model_piece_length(const std::string& chunk, Encoding encoding = Encoding::gbk) {
  switch (encoding) {
    case Encoding::utf16le:
      return model::units_piece(chunk, true);
    case Encoding::utf16be:
      return model::units_piece(chunk, false);
    default:
      return model::bytes_piece(chunk, encoding);
  }
}

// The pieces of a whole source for chunks of `n` bytes.
inline std::vector<std::string> model_pieces(const std::string& source, std::size_t n,
                                             Encoding encoding = Encoding::gbk) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < source.size()) {
    const std::size_t length = source.size() - start > n
                                   ? model_piece_length(source.substr(start, n), encoding)
                                   : source.size() - start;
    pieces.push_back(source.substr(start, length));
    start += length;
  }
  return pieces;
}
