// The texts of the open-files dialog for any bytes: the paths read from a multiple-selection
// buffer of UTF-16 units, never reading past its end, and the filter built from a filter text.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/fuzz/code_page.h"
#include "tests/fuzz/fuzz_input.h"
#include "ui/open_files_text.h"

namespace {

// The NUL-separated strings of the buffer, up to the first empty one or the buffer's end.
std::vector<std::wstring> strings_of(const std::wstring& buffer) {
  std::vector<std::wstring> strings;
  std::size_t at = 0;
  while (at < buffer.size() && buffer[at] != L'\0') {
    const std::size_t end = std::min(buffer.find(L'\0', at), buffer.size());
    strings.push_back(buffer.substr(at, end - at));
    at = end + 1;
  }
  return strings;
}

// A folder is joined to its names as it is when its last character is a backslash, or, when
// it has no backslash at all, a slash; otherwise with one backslash between.
bool joined_as_is(const std::wstring& folder) {
  if (folder.empty()) return false;
  const bool has_backslash = folder.find(L'\\') != std::wstring::npos;
  return folder.back() == L'\\' || (!has_backslash && folder.back() == L'/');
}

// The bytes as the dialog's UTF-16 units, two bytes a unit, low byte first.
std::wstring units_of(const std::string& bytes) {
  std::wstring units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return units;
}

void check_selection(const std::string& bytes) {
  const std::wstring units = units_of(bytes);
  const std::unique_ptr<wchar_t[]> buffer(new wchar_t[units.size()]);  // not a unit to spare
  std::copy(units.begin(), units.end(), buffer.get());
  const std::vector<std::wstring> paths = paths_from_selection(buffer.get(), units.size());
  const std::vector<std::wstring> strings = strings_of(units);
  if (strings.size() <= 1) {
    FUZZ_CHECK(paths == strings);
    return;
  }
  const std::wstring& folder = strings[0];
  FUZZ_CHECK(paths.size() == strings.size() - 1);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::wstring& name = strings[i + 1];
    const std::wstring& path = paths[i];
    FUZZ_CHECK(path.size() >= folder.size() + name.size());
    FUZZ_CHECK(path.compare(0, folder.size(), folder) == 0);
    FUZZ_CHECK(path.compare(path.size() - name.size(), name.size(), name) == 0);
    const std::wstring between =
        path.substr(folder.size(), path.size() - folder.size() - name.size());
    FUZZ_CHECK(between == (joined_as_is(folder) ? L"" : L"\\"));
  }
}

void check_filter(const std::string& text) {
  const std::string filter = dialog_filter_from(text);
  FUZZ_CHECK(!filter.empty() && filter.back() == '\0');
  if (text.find('\0') != std::string::npos || !is_valid_text(text, Encoding::gbk)) return;
  // The dialog reads pairs of strings up to an empty one: the filter ends in two NULs and
  // keeps no "|" that is a character of its own.
  FUZZ_CHECK(filter.size() >= 2 && filter[filter.size() - 2] == '\0');
  std::vector<bool> starts;
  FUZZ_CHECK(is_valid_text(filter, Encoding::gbk, &starts));
  for (std::size_t i = 0; i < filter.size(); ++i) FUZZ_CHECK(!(starts[i] && filter[i] == '|'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const uint32_t mode = input.number(1);
  const std::string bytes = input.rest();
  if (mode % 2 == 0) {
    check_selection(bytes);
  } else {
    check_filter(bytes);
  }
  return 0;
}
