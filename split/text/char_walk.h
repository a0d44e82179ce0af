// Walking text by characters. The double-byte code page (936) is the one place where a byte
// below 0x80 may sit inside a character, so every scan of such text goes through here.
#pragma once

#include <cstddef>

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
