// Walking text by characters. The double-byte code pages (936 and 950) are the places where a
// byte below 0x80 may sit inside a character, so every scan of such text goes through here.
#pragma once

#include <cstddef>

#include "split/text/encoding.h"

// Bytes taken by the character at `p` in code page 936 with GB18030's four-byte forms, given
// `avail` (at least 1) bytes from `p` on. Lead bytes are 0x81 to 0xFE; 0x80 (the euro sign)
// and 0xFF stand alone; lead, digit (0x30 to 0x39), lead, digit is one four-byte character;
// any other lead byte takes the byte after it. A character cut off by the end of the bytes
// takes what there is.
std::size_t gbk_char_length(const char* p, std::size_t avail);

// Whether the bytes from `p` to the end (`avail` of them) could be the start of a longer
// character in code page 936: a lone lead byte, lead and digit, or lead, digit and lead.
bool gbk_may_continue(const char* p, std::size_t avail);

// Whether a 936 byte always ends the character it belongs to, wherever a walk starts: a byte
// below 0x80 other than a digit, 0x80 and 0xFF. A walk can start afresh after one.
bool gbk_ends_character(unsigned char byte);

// Big5 (code page 950): a lead byte 0x81 to 0xFE and a trail byte 0x40 to 0x7E or 0xA1 to
// 0xFE are one character; every other byte stands alone, a lead byte without a trail after it
// too. So a line break (0x0D, 0x0A) is never inside a character.
inline bool is_big5_lead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}
inline bool is_big5_trail(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}
std::size_t big5_char_length(const char* p, std::size_t avail);
// A lead byte that the end of the bytes cuts off from its trail.
bool big5_may_continue(const char* p, std::size_t avail);
// Bytes up to 0x80 and 0xFF: each is a trail or stands alone, and is never a lead.
bool big5_ends_character(unsigned char byte);

// The same three for either double-byte code page: `encoding` is gbk or big5.
std::size_t double_byte_char_length(Encoding encoding, const char* p, std::size_t avail);
bool double_byte_may_continue(Encoding encoding, const char* p, std::size_t avail);
bool double_byte_ends_character(Encoding encoding, unsigned char byte);
