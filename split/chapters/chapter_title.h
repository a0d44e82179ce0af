// A chapter's title made fit for a piece's file name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kTitleMaxLength = 40;  // code points

// The heading cleaned for a file name: control and invisible formatting characters
// removed; blanks (ASCII blank, tab, U+3000) trimmed and inner runs collapsed to one space;
// \ / : * ? " < > | replaced by their full-width forms; trailing dots and spaces removed;
// cut to at most 40 code points, and trailing dots and spaces removed again. May be empty.
std::u32string clean_title(std::u32string_view heading);
