#include "split/text/byte_text.h"

#include "split/text/char_walk.h"

bool text_is_empty(std::string_view text) {
  return text.empty() || text[0] == '\0';
}

int32_t last_position_of(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return text.empty() ? -1 : 1;
  int32_t found = -1;
  for (std::size_t p = 0; p < text.size();) {
    if (p + pattern.size() <= text.size() && text.compare(p, pattern.size(), pattern) == 0) {
      found = static_cast<int32_t>(p + 1);
    }
    p += gbk_char_length(text.data() + p, text.size() - p);
  }
  return found;
}

namespace {

// The single-byte counterpart of a full-width character, or 0 when it has none.
char folded(char32_t c) {
  if (c == 0x3000) return ' ';
  if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<char>(c - 0xFF01 + 0x21);
  return 0;
}

// Code page 936 writes U+3000 as A1 A1 and U+FF01 to U+FF5E as A3 A1 to A3 FE, except that
// U+FF5E is A1 AB and the asterisk's full-width form is also written A1 EF and A1 EE.
char folded_gbk(unsigned char first, unsigned char second) {
  if (first == 0xA1 && second == 0xA1) return ' ';
  if (first == 0xA1 && second == 0xAB) return '~';
  if (first == 0xA1 && (second == 0xEE || second == 0xEF)) return '*';
  if (first == 0xA3 && second >= 0xA1 && second <= 0xFE) return static_cast<char>(second - 0x80);
  return 0;
}

std::string fold_gbk(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = gbk_char_length(text.data() + i, text.size() - i);
    const auto first = static_cast<unsigned char>(text[i]);
    if (length == 2) {
      const char single = folded_gbk(first, static_cast<unsigned char>(text[i + 1]));
      if (single != 0) {
        out.push_back(single);
      } else {
        out.append(text.substr(i, 2));
      }
    } else if (length == 1 && first >= 0x81 && first <= 0xFE) {
      // a lead byte cut off at the end
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

// U+3000 is E3 80 80; U+FF01 to U+FF5E are EF BC 81 to EF BD 9E.
std::string fold_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (i + 3 <= text.size() && b(0) >= 0xE0 && b(0) <= 0xEF) {
      const char32_t c =
          (char32_t{b(0)} & 0x0F) << 12 | (char32_t{b(1)} & 0x3F) << 6 | (char32_t{b(2)} & 0x3F);
      const char single = (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80 ? folded(c) : 0;
      if (single != 0) {
        out.push_back(single);
        i += 3;
        continue;
      }
    } else if (i + 3 > text.size() && b(0) >= 0xE0 && b(0) <= 0xEF) {
      break;  // cut off at the end
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

}  // namespace

std::string fold_full_width(std::string_view text, HostEncoding encoding) {
  return encoding == HostEncoding::ansi ? fold_gbk(text) : fold_utf8(text);
}

LeadingNumber read_leading_number(std::string_view text, HostEncoding encoding) {
  const std::string folded = fold_full_width(text, encoding);
  std::size_t i = 0;
  while (i < folded.size() && (folded[i] == ' ' || (folded[i] >= '\t' && folded[i] <= '\r'))) ++i;
  LeadingNumber number;
  if (i < folded.size() && (folded[i] == '+' || folded[i] == '-')) {
    number.negative = folded[i++] == '-';
  }
  const std::size_t first_digit = i;
  while (i < folded.size() && folded[i] >= '0' && folded[i] <= '9') ++i;
  number.digits = folded.substr(first_digit, i - first_digit);
  return number;
}

std::string join_texts(std::initializer_list<std::string_view> texts) {
  std::size_t total = 0;
  for (std::string_view t : texts) total += t.size();
  std::string out;
  out.reserve(total);
  for (std::string_view t : texts) out.append(t);
  return out;
}
