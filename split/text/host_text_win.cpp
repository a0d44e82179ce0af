#include <windows.h>

#include <string_view>

#include "split/text/host_text.h"
#include "split/text/text_codec.h"

const HostEncoding kHostEncoding = HostEncoding::ansi;

namespace {

// `wide` in the ANSI code page, with "_" for each unit it cannot hold; false when the
// conversion fails or needed "_".
bool to_ansi(std::wstring_view wide, std::string* out) {
  out->clear();
  if (wide.empty()) return true;
  const int length = static_cast<int>(wide.size());
  BOOL used_default = FALSE;
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr,
                                        0, "_", &used_default);
  if (bytes <= 0) return false;
  out->resize(static_cast<std::size_t>(bytes));
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, out->data(), bytes, "_",
                      &used_default);
  return !used_default;
}

}  // namespace

std::string to_host_text(std::u32string_view text) {
  std::string out;
  if (to_ansi(to_wide(text), &out)) return out;
  // Something did not fit: character by character, so that one outside the BMP (two UTF-16
  // units) becomes one "_", not two.
  out.clear();
  std::string one;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (to_ansi(to_wide(text.substr(i, 1)), &one)) {
      out += one;
    } else {
      out += '_';
    }
  }
  return out;
}

std::u32string from_host_text(std::string_view text) {
  if (text.empty()) return std::u32string();
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return std::u32string();
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), units);
  return from_wide(wide);
}
