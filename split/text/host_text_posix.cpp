/*
 * On this host the byte texts are UTF-8, so both directions are plain UTF-8 encoding and decoding.
 */
#include "split/text/host_text.h"
#include "split/text/text_codec.h"

const HostEncoding kHostEncoding = HostEncoding::utf8;

std::string to_host_text(std::u32string_view text) {
  return encode_utf8(text);
}

std::u32string from_host_text(std::string_view text) {
  return decode_text(Encoding::utf8, text);
}
