// Operations on byte texts: NUL-free bytes in the host's encoding, held in std::string.
// Positions are 1-based and count bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "split/text/host_encoding.h"

bool text_is_empty(std::string_view text);

// 1-based position of the last occurrence of `pattern` that starts on a character
// boundary of the double-byte walk (code page 936), or -1.
int32_t last_position_of(std::string_view text, std::string_view pattern);

// Full-width forms turned into their single-byte counterparts: the full-width ASCII forms
// (U+FF01 to U+FF5E) and the ideographic space, as code page 936 or UTF-8 writes them. A
// character cut off at the end is dropped.
std::string fold_full_width(std::string_view text, HostEncoding encoding = kHostEncoding);

// The number at the start of a text, as the size field reads it: full-width forms folded,
// leading blanks (0x09 to 0x0D and 0x20) skipped, one optional sign, then the digits that
// follow (none when the text has no leading number).
struct LeadingNumber {
  bool negative = false;
  std::string digits;
};
LeadingNumber read_leading_number(std::string_view text, HostEncoding encoding = kHostEncoding);

std::string join_texts(std::initializer_list<std::string_view> texts);
