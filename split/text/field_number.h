// Reading the numbers the user types into the size field and the chapters field.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr int32_t kLargestPieceSizeKb = 2097151;  // largest size whose bytes fit 31 bits
inline constexpr int32_t kMostChaptersPerPiece = 9999;

// The number at the start of a field's text (full-width forms folded, leading blanks, a sign,
// the leading digits: "1.5" is 1, "12abc" is 12), taken only from 1 to `largest`; anything
// else gives nothing.
std::optional<int32_t> read_field_number(std::string_view text, int32_t largest);
