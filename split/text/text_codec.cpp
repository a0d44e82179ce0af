/*
 * Turns bytes into code points one character at a time: decode_char dispatches on the encoding to
 * a decoder that sets U+FFFD before the checks that can fail and overwrites it only when the bytes
 * form a known character. The double-byte decoders look codes up in the GBK, GB18030 and Big5
 * tables; decode_text loops decode_char over a whole text, while encode_utf8, to_wide and
 * from_wide convert the other way.
 */
#include "split/text/text_codec.h"

#include <algorithm>
#include <cstdint>

#include "split/text/big5_table.h"
#include "split/text/char_walk.h"
#include "split/text/gbk_table.h"
#include "split/text/utf8.h"

namespace {

std::size_t decode_gbk(const unsigned char* b, std::size_t avail, char32_t* cp) {
  const unsigned char lead = b[0];
  if (lead < 0x80) {
    *cp = lead;
    return 1;
  }
  if (lead == 0x80) {  // the euro sign of code page 936
    *cp = 0x20AC;
    return 1;
  }
  *cp = kReplacementCharacter;
  // 0xFF, or a lead byte at the very end, is one byte of U+FFFD and the next byte is read afresh.
  if (lead == 0xFF || avail < 2) return 1;
  const unsigned char second = b[1];
  if (second >= 0x30 && second <= 0x39) {  // lead, digit, lead, digit
    // An incomplete or malformed four-byte form takes only the lead byte.
    if (avail < 4 || b[2] < 0x81 || b[2] > 0xFE || b[3] < 0x30 || b[3] > 0x39) return 1;
    // Each lead spans 10 * 126 * 10 codes counted from 81 30 81 30, which is 0; 90 30 81 30 gives
    // ((15 * 10) * 126) * 10 = 189000.
    const uint32_t linear =
        ((static_cast<uint32_t>(lead - 0x81) * 10 + (second - 0x30)) * 126 + (b[2] - 0x81)) * 10 +
        (b[3] - 0x30);
    constexpr uint32_t kSupplementaryStart = 189000;  // 90 30 81 30
    if (linear < kGb18030BmpCodes) {
      const Gb18030Run* run =
          std::upper_bound(kGb18030BmpRuns, kGb18030BmpRuns + kGb18030BmpRunCount, linear,
                           [](uint32_t value, const Gb18030Run& r) { return value < r.linear; }) -
          1;
      // A run whose code_point is 0 has no mapping, so its codes stay U+FFFD, still four bytes
      // long.
      if (run->code_point != 0) *cp = run->code_point + (linear - run->linear);
    } else if (linear >= kSupplementaryStart && linear - kSupplementaryStart <= 0xFFFFF) {
      *cp = 0x10000 + (linear - kSupplementaryStart);
    }
    return 4;
  }
  if (second < 0x40 || second == 0x7F || second == 0xFF) return 1;
  // Trail bytes 0x40 to 0xFE without 0x7F give 190 columns per lead; 0x80 after lead 0x81 is index
  // 64 - 1 = 63.
  const std::size_t index = (lead - 0x81) * 190 + (second - 0x40) - (second > 0x7F ? 1 : 0);
  if (kGbkTwoByte[index] != 0) *cp = kGbkTwoByte[index];
  return 2;
}

std::size_t decode_big5(const unsigned char* b, std::size_t avail, char32_t* cp) {
  if (b[0] < 0x80) {
    *cp = b[0];
    return 1;
  }
  *cp = kReplacementCharacter;
  if (avail < 2 || !is_big5_lead(b[0]) || !is_big5_trail(b[1])) return 1;
  // Trails 0x40 to 0x7E take columns 0 to 62, and 0xA1 onward follow from column 63.
  const std::size_t column = b[1] <= 0x7E ? b[1] - 0x40 : b[1] - 0xA1 + (0x7F - 0x40);
  const uint16_t value = kBig5TwoByte[(b[0] - 0x81) * kBig5TrailsPerLead + column];
  if (value != 0) *cp = value;
  return 2;
}

std::size_t decode_utf8(const unsigned char* b, std::size_t avail, char32_t* cp) {
  const Utf8Lead lead = utf8_lead(b[0]);
  *cp = kReplacementCharacter;
  if (lead.length == 0 || avail < lead.length) return 1;
  char32_t value = lead.bits;
  for (std::size_t k = 1; k < lead.length; ++k) {
    // A bad continuation takes only the lead, so the byte after it is read afresh.
    if (!utf8_fits(lead, k, b[k])) return 1;
    value = value << 6 | (b[k] & 0x3F);
  }
  *cp = value;
  return lead.length;
}

std::size_t decode_utf16(const unsigned char* b, std::size_t avail, bool big_endian, char32_t* cp) {
  *cp = kReplacementCharacter;
  // A last odd byte is one byte of U+FFFD.
  if (avail < 2) return 1;
  auto unit = [&](std::size_t at) -> char32_t {
    return big_endian ? (b[at] << 8 | b[at + 1]) : (b[at + 1] << 8 | b[at]);
  };
  const char32_t first = unit(0);
  if (first < 0xD800 || first > 0xDFFF) {
    *cp = first;
    return 2;
  }
  // Only a high surrogate followed by a low one is a pair: D83D DE00 gives 0x10000 + 0xF400 +
  // 0x200 = U+1F600.
  if (first <= 0xDBFF && avail >= 4) {
    const char32_t second = unit(2);
    if (second >= 0xDC00 && second <= 0xDFFF) {
      *cp = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
      return 4;
    }
  }
  // A lone surrogate takes one unit.
  return 2;
}

}  // namespace

std::size_t decode_char(Encoding encoding, const char* p, std::size_t avail, char32_t* code_point) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  switch (encoding) {
    case Encoding::gbk:
      return decode_gbk(b, avail, code_point);
    case Encoding::utf8:
      return decode_utf8(b, avail, code_point);
    case Encoding::utf16le:
      return decode_utf16(b, avail, false, code_point);
    case Encoding::utf16be:
      return decode_utf16(b, avail, true, code_point);
    case Encoding::big5:
      return decode_big5(b, avail, code_point);
  }
  *code_point = kReplacementCharacter;
  return 1;
}

std::u32string decode_text(Encoding encoding, std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t cp;
    // Each call takes at least one byte, so the loop ends; for the same reason the reserve above
    // is an upper bound on characters.
    at += decode_char(encoding, bytes.data() + at, bytes.size() - at, &cp);
    text.push_back(cp);
  }
  return text;
}

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char32_t c : text) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // U+4E2D gives E4 B8 AD: 0xE0 | 0x4, 0x80 | (0x138 & 0x3F), 0x80 | 0x2D.
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::wstring to_wide(std::u32string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (char32_t c : text) {
    if (c > 0x10FFFF) {
      wide.push_back(static_cast<wchar_t>(kReplacementCharacter));
    } else if (sizeof(wchar_t) == 2 && c >= 0x10000) {
      // With 16-bit wchar_t a code point above the BMP becomes a surrogate pair, the reverse of
      // the pairing in decode_utf16.
      wide.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(c));
    }
  }
  return wide;
}

std::u32string from_wide(std::wstring_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto unit = static_cast<char32_t>(text[i]);
    if (sizeof(wchar_t) != 2 || unit < 0xD800 || unit > 0xDFFF) {
      out.push_back(unit);
    } else if (unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // The ++i consumes the low surrogate so it is not read again.
      out.push_back(0x10000 + ((unit - 0xD800) << 10) +
                    (static_cast<char32_t>(text[++i]) - 0xDC00));
    } else {
      out.push_back(kReplacementCharacter);
    }
  }
  return out;
}
