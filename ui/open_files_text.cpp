/*
 * Turns a filter text written with "|" into the NUL-separated form the open-files dialog takes,
 * and reads the dialog's multiple-selection buffer back into full paths. The filter is walked by
 * double-byte characters from gbk_char_length, so only bytes that begin a one-byte character are
 * tested for "|" or white space. The selection functions are bounded by the buffer's size rather
 * than by the terminators found in it.
 */
#include "ui/open_files_text.h"

#include <cstring>

#include "split/text/char_walk.h"

namespace {

bool is_white_space(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\v' ||
         byte == '\f';
}

// Offsets at which the characters of `text` start, in the double-byte walk.
std::vector<std::size_t> character_starts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size();) {
    starts.push_back(at);
    // Each step moves on by the length gbk_char_length gives for the character at `at`, bounded by
    // the bytes left.
    at += gbk_char_length(text.data() + at, text.size() - at);
  }
  return starts;
}

bool is_single(const std::string& text, std::size_t at, char byte) {
  return at < text.size() && text[at] == byte;
}

// The length of the string at `text`, at most `room`.
std::size_t length_within(const wchar_t* text, std::size_t room) {
  std::size_t length = 0;
  while (length < room && text[length] != L'\0') ++length;
  return length;
}

}  // namespace

std::string dialog_filter_from(const std::string& text) {
  const std::vector<std::size_t> starts = character_starts(text);
  std::size_t kept = 0;  // characters kept after trimming
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const bool single = gbk_char_length(text.data() + starts[i], text.size() - starts[i]) == 1;
    // `kept` ends one past the last character that is not one-byte white space; for "a|b| \r\n",
    // seven characters, it is 4, so the text is cut at the space.
    if (!single || !is_white_space(static_cast<unsigned char>(text[starts[i]]))) kept = i + 1;
  }
  // With nothing to trim `kept` equals the count and the whole text stays; an all-white text keeps
  // nothing and becomes just the appended "||".
  std::string filter = kept < starts.size() ? text.substr(0, starts[kept]) : text;
  const bool ends_with_two_bars =
      kept >= 2 && is_single(text, starts[kept - 1], '|') && is_single(text, starts[kept - 2], '|');
  if (!ends_with_two_bars) filter += "||";
  // The walk is redone on the result, so a "|" byte that is the second byte of a double-byte
  // character is left as it is; the NULs stay inside the string, whose size counts them.
  for (std::size_t at : character_starts(filter)) {
    if (filter[at] == '|') filter[at] = '\0';
  }
  return filter;
}

bool selection_is_complete(const wchar_t* buffer, std::size_t size) {
  for (std::size_t at = 0; at < size;) {
    // An empty string where a string would begin is the closing one; reaching `size` without one
    // means the selection was cut.
    if (buffer[at] == L'\0') return true;
    // Skips the string and its NUL; for "ab\0c\0" with size 5, `at` goes 0, 3, 5, and false is
    // returned.
    at += length_within(buffer + at, size - at) + 1;
  }
  return false;
}

std::vector<std::wstring> paths_from_selection(const wchar_t* buffer, std::size_t size) {
  std::vector<std::wstring> strings;
  for (std::size_t at = 0; at < size && buffer[at] != L'\0';) {
    const std::size_t length = length_within(buffer + at, size - at);
    strings.emplace_back(buffer + at, length);
    at += length + 1;
  }
  // A lone string is the one chosen file's full path; an empty buffer gives no paths.
  if (strings.size() <= 1) return strings;
  const std::wstring& folder = strings.front();
  const bool has_backslash = folder.find(L'\\') != std::wstring::npos;
  const wchar_t separator = has_backslash ? L'\\' : L'/';
  const bool ends_in_separator = !folder.empty() && folder.back() == separator;
  std::vector<std::wstring> paths;
  for (std::size_t i = 1; i < strings.size(); ++i) {
    // Folder "C:\docs" and name "a.txt" give "C:\docs\a.txt"; folder "C:\" gives "C:\a.txt".
    paths.push_back(ends_in_separator ? folder + strings[i] : folder + L"\\" + strings[i]);
  }
  return paths;
}
