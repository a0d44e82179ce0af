#include <windows.h>

#include "split/text/host_text.h"
#include "split/text/text_codec.h"

const HostEncoding kHostEncoding = HostEncoding::ansi;

std::string to_host_text(std::u32string_view text) {
  const std::wstring wide = to_wide(text);
  if (wide.empty()) return std::string();
  const int length = static_cast<int>(wide.size());
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr,
                                        0, "_", nullptr);
  if (bytes <= 0) return std::string();
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, out.data(), bytes, "_",
                      nullptr);
  return out;
}

std::u32string from_host_text(std::string_view text) {
  if (text.empty()) return std::u32string();
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return std::u32string();
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), units);
  std::u32string out;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char32_t unit = wide[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((unit - 0xD800) << 10) + (char32_t{wide[++i]} - 0xDC00));
    } else {
      out.push_back(unit);
    }
  }
  return out;
}
