// The most frequent characters of Chinese running text, simplified and traditional: what
// tells which double-byte code page a text is in, as the reading that gives many of them.
#pragma once

// Whether `c` is one of the few hundred characters that make up most of a Chinese novel, or
// the punctuation of running text.
bool is_common_character(char32_t c);
