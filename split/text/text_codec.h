// Decoding a source's bytes into code points, per encoding, and UTF-8 out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "split/text/encoding.h"

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the character at `p`, of which `avail` bytes (at least 1) may be read, into
// `*code_point` and returns its length in bytes (at least 1). Bytes that form no character,
// or one cut off by `avail`, decode as U+FFFD: one byte for gbk, big5 and utf8, one code unit
// for utf16 (one byte when less than a unit is left). For gbk, 0x80 is U+20AC and 0xFF U+FFFD;
// for big5 both are U+FFFD, and so is a lead byte without a trail byte after it. A well-formed
// code the tables do not know (Big5's user-defined areas among them) is U+FFFD over its whole
// length. A UTF-16 surrogate
// pair gives one code point; a lone surrogate is U+FFFD.
std::size_t decode_char(Encoding encoding, const char* p, std::size_t avail, char32_t* code_point);

// All of `bytes` decoded character by character as decode_char does (a byte-order mark
// included, as U+FEFF).
std::u32string decode_text(Encoding encoding, std::string_view bytes);

// `text` as wchar_t: UTF-16 where wchar_t has 16 bits (Windows), code points elsewhere; a
// value above U+10FFFF is written as U+FFFD.
std::wstring to_wide(std::u32string_view text);

// `text` as code points: where wchar_t has 16 bits (Windows) a surrogate pair gives one code
// point and a lone surrogate U+FFFD; elsewhere each wchar_t is one.
std::u32string from_wide(std::wstring_view text);

// `text` as UTF-8; a surrogate or a value above U+10FFFF is written as U+FFFD.
std::string encode_utf8(std::u32string_view text);
