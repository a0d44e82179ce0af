#include "split/text/encoding.h"

#include <cstring>
#include <initializer_list>

#include "split/text/utf8.h"

namespace {

bool starts_with(const char* bytes, std::size_t length, const char* mark) {
  const std::size_t mark_length = std::strlen(mark);
  return length >= mark_length && std::memcmp(bytes, mark, mark_length) == 0;
}

}  // namespace

std::size_t byte_order_mark_length(Encoding encoding, const char* bytes, std::size_t length) {
  switch (encoding) {
    case Encoding::utf8:
      return starts_with(bytes, length, "\xEF\xBB\xBF") ? 3 : 0;
    case Encoding::utf16le:
      return starts_with(bytes, length, "\xFF\xFE") ? 2 : 0;
    case Encoding::utf16be:
      return starts_with(bytes, length, "\xFE\xFF") ? 2 : 0;
    case Encoding::gbk:
      break;
  }
  return 0;
}

void EncodingGuess::feed(const char* bytes, std::size_t length) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < length && fed_ < sizeof first_; ++i) first_[fed_++] = b[i];
  for (std::size_t i = 0; i < length && !invalid_; ++i) {
    const unsigned char c = b[i];
    if (continuations_ > 0) {
      if (!utf8_fits(lead_, lead_.length - continuations_, c)) {
        invalid_ = true;
        break;
      }
      --continuations_;
      continue;
    }
    if (c < 0x80) continue;
    any_high_ = true;
    lead_ = utf8_lead(c);
    if (lead_.length == 0) {
      invalid_ = true;
    } else {
      continuations_ = static_cast<int>(lead_.length) - 1;
    }
  }
}

Encoding EncodingGuess::result(bool is_whole_source) const {
  const char* first = reinterpret_cast<const char*>(first_);
  const std::size_t known = fed_;
  for (Encoding marked : {Encoding::utf8, Encoding::utf16le, Encoding::utf16be}) {
    if (byte_order_mark_length(marked, first, known) > 0) return marked;
  }
  const bool cut_off = continuations_ > 0;
  return any_high_ && !invalid_ && (!cut_off || !is_whole_source) ? Encoding::utf8 : Encoding::gbk;
}
