// Text written in a source encoding for test sources: the reverse of the decoder.
#pragma once

#include <string>
#include <string_view>

#include "split/text/encoding.h"

// `text` in `encoding`, without a byte-order mark. For gbk and big5 a code point the code page
// cannot hold aborts the test program: a fixture must say only what its encodings can.
std::string encode_text(Encoding encoding, std::u32string_view text);

// The byte-order mark of `encoding` (empty for gbk and big5).
std::string byte_order_mark(Encoding encoding);

// UTF-8 bytes (as in a fixture file or a u8 literal) decoded to code points.
std::u32string from_utf8(std::string_view utf8);
