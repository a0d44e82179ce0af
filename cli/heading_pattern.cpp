#include "cli/heading_pattern.h"

#include <memory>
#include <regex>

#include "split/host_text.h"

namespace {

// The text as wchar_t: UTF-16 where wchar_t has 16 bits (Windows), code points elsewhere.
std::wstring wide_of(std::u32string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (char32_t c : text) {
    if (sizeof(wchar_t) == 2 && c >= 0x10000) {
      wide.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(c));
    }
  }
  return wide;
}

}  // namespace

bool make_heading_predicate(const std::string& pattern, HeadingPredicate* predicate,
                            std::string* error) {
  std::shared_ptr<const std::wregex> expression;
  try {
    expression = std::make_shared<const std::wregex>(wide_of(from_host_text(pattern)),
                                                     std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    *error = e.what();
    return false;
  }
  *predicate = [expression](std::u32string_view line) {
    try {
      return std::regex_search(wide_of(line), *expression);
    } catch (const std::exception&) {  // a line too complex for the expression: no heading
      return false;
    }
  };
  return true;
}
