/*
 * Builds piece file names from a source's path. The stem is led by a separator, and a piece path
 * joins folder, stem, number and ".txt". A base that is a Windows device name gets a "_" after it.
 */
#include "split/piece_name.h"

#include "split/text/byte_text.h"
#include "split/text/path_text.h"

std::string stem_of(std::string_view source_path, HostEncoding encoding) {
  const std::size_t start = file_name_start(source_path, encoding);
  const std::string_view name = source_path.substr(start);
  // The separator found before the name is reused so the stem matches the path's style. With none,
  // the platform's own is chosen.
  const bool after_separator =
      start > 0 && (source_path[start - 1] == '\\' || source_path[start - 1] == '/');
  const char separator = after_separator                  ? source_path[start - 1]
                         : encoding == HostEncoding::ansi ? '\\'
                                                          : '/';
  // A dot is never a trail byte in code page 936, nor inside a UTF-8 character.
  const std::size_t dot = name.rfind('.');
  std::string stem(1, separator);
  // dot == 0 is a name such as ".notes", which is kept whole. When there is no dot, npos as
  // substr's length also keeps the whole name.
  stem.append(dot == 0 ? name : name.substr(0, dot));
  return stem;
}

std::string piece_path(std::string_view folder_text, std::string_view stem, uint64_t number) {
  return without_device_name(join_texts({folder_text, stem, std::to_string(number), ".txt"}));
}

namespace {

bool is_device_name(std::string_view base) {
  // Windows ignores blanks at the end of the part before the dot.
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper(base);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  // Only four characters ending in 1 to 9 match, so COM0 and COM10 are left alone.
  return upper.size() == 4 &&
         (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) && upper[3] >= '1' &&
         upper[3] <= '9';
}

}  // namespace

std::string without_device_name(std::string path) {
  const std::size_t name = file_name_start(path);
  // The first dot after the name's start ends the base, so "con.tar.txt" has base "con". The "_"
  // goes in before that dot, or at the end when there is no dot.
  const std::size_t dot = path.find('.', name);
  const std::size_t base_end = dot == std::string::npos ? path.size() : dot;
  if (is_device_name(std::string_view(path).substr(name, base_end - name))) {
    path.insert(base_end, "_");
  }
  return path;
}
