#include "ui/wide_text.h"

#include "split/text/text_codec.h"

// wchar_t is a UTF-16 code unit on Windows, stored little-endian.
std::u32string u32_from_wide(std::wstring_view text) {
  static_assert(sizeof(wchar_t) == 2, "wchar_t is a UTF-16 code unit");
  return decode_text(Encoding::utf16le, std::string_view(reinterpret_cast<const char*>(text.data()),
                                                         text.size() * sizeof(wchar_t)));
}
