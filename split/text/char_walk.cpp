/*
 * Steps through double-byte text by character, in the code page 936 walk or in Big5, with a
 * dispatcher for each question by encoding. Code page 936 characters are 1, 2 or 4 bytes, the
 * 4-byte form being lead, digit, lead, digit.
 */
#include "split/text/char_walk.h"

namespace {

bool is_lead(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}
bool is_digit(unsigned char c) {
  return c >= 0x30 && c <= 0x39;
}

}  // namespace

std::size_t gbk_char_length(const char* p, std::size_t avail) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  if (!is_lead(b[0])) return 1;
  if (avail >= 4 && is_digit(b[1]) && is_lead(b[2]) && is_digit(b[3])) return 4;
  // A lead byte at the very end, with nothing after it, counts as one byte.
  return avail >= 2 ? 2 : avail;
}

bool gbk_may_continue(const char* p, std::size_t avail) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  // Says whether the last 1 to 3 bytes of a buffer could begin a character that continues past it.
  // For example, 81 30 as the last two bytes gives true, since bytes 3 and 4 may follow.
  if (avail == 0 || avail > 3 || !is_lead(b[0])) return false;
  if (avail == 1) return true;
  if (!is_digit(b[1])) return false;
  return avail == 2 || is_lead(b[2]);
}

bool gbk_ends_character(unsigned char byte) {
  // A byte that ends a character wherever it stands: an ASCII byte that is not a digit is a single
  // character or a trail byte. 0x80 and 0xFF are never leads, while a digit may sit inside a
  // 4-byte form.
  return (byte < 0x80 && !is_digit(byte)) || byte == 0x80 || byte == 0xFF;
}

std::size_t big5_char_length(const char* p, std::size_t avail) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return avail >= 2 && is_big5_lead(b[0]) && is_big5_trail(b[1]) ? 2 : 1;
}

bool big5_may_continue(const char* p, std::size_t avail) {
  return avail == 1 && is_big5_lead(static_cast<unsigned char>(p[0]));
}

bool big5_ends_character(unsigned char byte) {
  return byte <= 0x80 || byte == 0xFF;
}

std::size_t double_byte_char_length(Encoding encoding, const char* p, std::size_t avail) {
  return encoding == Encoding::big5 ? big5_char_length(p, avail) : gbk_char_length(p, avail);
}

bool double_byte_may_continue(Encoding encoding, const char* p, std::size_t avail) {
  return encoding == Encoding::big5 ? big5_may_continue(p, avail) : gbk_may_continue(p, avail);
}

bool double_byte_ends_character(Encoding encoding, unsigned char byte) {
  return encoding == Encoding::big5 ? big5_ends_character(byte) : gbk_ends_character(byte);
}
