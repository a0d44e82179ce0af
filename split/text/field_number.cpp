/*
 * Takes the leading number read_leading_number finds, rejects a sign or no digits, and builds the
 * value digit by digit in 64 bits against `largest`, so "0" gives nothing.
 */
#include "split/text/field_number.h"

#include "split/text/byte_text.h"

std::optional<int32_t> read_field_number(std::string_view text, int32_t largest) {
  const LeadingNumber number = read_leading_number(text);
  if (number.negative || number.digits.empty()) return std::nullopt;
  int64_t value = 0;
  for (char digit : number.digits) {
    value = value * 10 + (digit - '0');
    if (value > largest) return std::nullopt;  // stop before it can overflow
  }
  if (value < 1) return std::nullopt;
  return static_cast<int32_t>(value);
}
