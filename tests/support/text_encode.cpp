#include "tests/support/text_encode.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "split/text/text_codec.h"

namespace {

// Every code point of the double-byte code page with its bytes, found by decoding every
// two-byte and four-byte code below U+10000; a code point with two codes keeps the shorter.
const std::unordered_map<char32_t, std::string>& gbk_codes() {
  static const std::unordered_map<char32_t, std::string> codes = [] {
    std::unordered_map<char32_t, std::string> map;
    auto add = [&map](const std::string& bytes) {
      char32_t cp;
      if (decode_char(Encoding::gbk, bytes.data(), bytes.size(), &cp) == bytes.size() &&
          cp != kReplacementCharacter)
        map.emplace(cp, bytes);
    };
    for (int b = 0; b < 0x81; ++b) add(std::string(1, static_cast<char>(b)));
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail)
        add({static_cast<char>(lead), static_cast<char>(trail)});
    }
    for (int linear = 0; linear < 39420; ++linear) {
      add({static_cast<char>(0x81 + linear / 12600), static_cast<char>(0x30 + linear / 1260 % 10),
           static_cast<char>(0x81 + linear / 10 % 126), static_cast<char>(0x30 + linear % 10)});
    }
    return map;
  }();
  return codes;
}

// Every code point of Big5 (code page 950) with its bytes, found by decoding every two-byte
// code. Of a character with two codes, an ideograph keeps its code among the ideographs (十 is
// A4 51, not A2 CC) and a symbol its first code (═ is A2 A4, not F9 F9), as Windows writes them.
const std::unordered_map<char32_t, std::string>& big5_codes() {
  static const std::unordered_map<char32_t, std::string> codes = [] {
    std::unordered_map<char32_t, std::string> map;
    for (int b = 0; b < 0x80; ++b) map.emplace(b, std::string(1, static_cast<char>(b)));
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
        char32_t cp;
        if (decode_char(Encoding::big5, bytes.data(), 2, &cp) != 2 || cp == kReplacementCharacter)
          continue;
        const bool ideograph = cp >= 0x4E00 && cp <= 0x9FFF;
        if (ideograph) {
          map[cp] = bytes;
        } else {
          map.emplace(cp, bytes);
        }
      }
    }
    return map;
  }();
  return codes;
}

std::string big5_of(char32_t cp) {
  const auto it = big5_codes().find(cp);
  if (it == big5_codes().end()) {
    std::fprintf(stderr, "encode_text: U+%04X is not in Big5\n", static_cast<unsigned>(cp));
    std::abort();
  }
  return it->second;
}

std::string gbk_of(char32_t cp) {
  if (cp >= 0x10000 && cp <= 0x10FFFF) {  // linear from 90 30 81 30
    const uint32_t linear = 189000 + (cp - 0x10000);
    return {static_cast<char>(0x81 + linear / 12600), static_cast<char>(0x30 + linear / 1260 % 10),
            static_cast<char>(0x81 + linear / 10 % 126), static_cast<char>(0x30 + linear % 10)};
  }
  const auto it = gbk_codes().find(cp);
  if (it == gbk_codes().end()) {
    std::fprintf(stderr, "encode_text: U+%04X is not in the double-byte code page\n",
                 static_cast<unsigned>(cp));
    std::abort();
  }
  return it->second;
}

void append_unit(std::string& out, char32_t unit, bool big_endian) {
  const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
  out += big_endian ? std::string{high, low} : std::string{low, high};
}

}  // namespace

std::string encode_text(Encoding encoding, std::u32string_view text) {
  std::string out;
  switch (encoding) {
    case Encoding::utf8:
      return encode_utf8(text);
    case Encoding::gbk:
      for (char32_t c : text) out += gbk_of(c);
      return out;
    case Encoding::big5:
      for (char32_t c : text) out += big5_of(c);
      return out;
    case Encoding::utf16le:
    case Encoding::utf16be:
      for (char32_t c : text) {
        const bool big_endian = encoding == Encoding::utf16be;
        if (c >= 0x10000) {
          append_unit(out, 0xD800 + ((c - 0x10000) >> 10), big_endian);
          append_unit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), big_endian);
        } else {
          append_unit(out, c, big_endian);
        }
      }
      return out;
  }
  return out;
}

std::string byte_order_mark(Encoding encoding) {
  switch (encoding) {
    case Encoding::utf8:
      return "\xEF\xBB\xBF";
    case Encoding::utf16le:
      return "\xFF\xFE";
    case Encoding::utf16be:
      return "\xFE\xFF";
    case Encoding::gbk:
    case Encoding::big5:
      break;
  }
  return "";
}

std::u32string from_utf8(std::string_view utf8) {
  return decode_text(Encoding::utf8, utf8);
}
