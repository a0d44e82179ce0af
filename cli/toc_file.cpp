/*
 * Reads the whole file and drops a UTF-8 byte-order mark; when one was there, titles are decoded
 * as UTF-8 rather than host text. Each remaining line is then parsed into a numbered entry,
 * stopping at the first malformed line.
 */
#include "cli/toc_file.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "split/text/host_text.h"
#include "split/text/text_codec.h"

namespace {

bool is_blank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

bool read_toc_file(const std::string& path, std::vector<TocEntry>* entries, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = "cannot read " + path;
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const bool utf8 = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (utf8) text.erase(0, 3);
  std::istringstream lines(text);
  std::string line;
  // Counts every line, skipped ones included, so errors and entries name the file's own line.
  for (std::size_t number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The blank check comes first and also catches the empty line, before line[0] is read.
    if (is_blank(line) || line.compare(0, 2, "==") == 0 || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    const std::string digits = line.substr(0, tab);
    // At most 19 digits keeps the value below 10^19, which fits stoull's 64 bits, so it cannot
    // throw.
    const bool number_ok = !digits.empty() && digits.size() <= 19 &&
                           digits.find_first_not_of("0123456789") == std::string::npos;
    if (tab == std::string::npos || !number_ok) {
      *error = path + ", line " + std::to_string(number) + ": not OFFSET<TAB>TITLE";
      return false;
    }
    // The title is everything after the first tab, further tabs included.
    const std::string title = line.substr(tab + 1);
    TocEntry entry;
    entry.chapter.offset = std::stoull(digits);
    entry.chapter.title = utf8 ? decode_text(Encoding::utf8, title) : from_host_text(title);
    entry.line = number;
    entries->push_back(std::move(entry));
  }
  return true;
}
