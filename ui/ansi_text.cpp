/*
 * Converts between the ANSI code page and UTF-16; the UTF-16 to ANSI side measures the bytes
 * first, then fills a buffer of exactly that size, and refuses any result Windows had to
 * approximate.
 */
#include "ui/ansi_text.h"

#include <windows.h>

#include "split/text/host_text.h"
#include "split/text/text_codec.h"

std::wstring wide_from_ansi(std::string_view text) {
  return to_wide(from_host_text(text));
}

std::optional<std::string> ansi_exactly(std::wstring_view text) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  // UTF-8 holds every character but a lone surrogate, and gives no used-default answer.
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  // For UTF-8 the used-default pointer must be null, so in that case WC_ERR_INVALID_CHARS makes
  // the call return 0 instead, which the checks below treat as no answer.
  BOOL* used = utf8 ? nullptr : &used_default;
  const int bytes =
      WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, used);
  if (bytes <= 0 || used_default) return std::nullopt;
  std::string out(static_cast<std::size_t>(bytes), '\0');
  if (WideCharToMultiByte(CP_ACP, flags, text.data(), length, out.data(), bytes, nullptr, used) !=
          bytes ||
      used_default) {
    return std::nullopt;
  }
  return out;
}
