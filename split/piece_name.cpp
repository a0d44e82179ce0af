#include "split/piece_name.h"

#include "split/text/byte_text.h"
#include "split/text/path_text.h"

std::string stem_of(std::string_view source_path, HostEncoding encoding) {
  const std::size_t start = file_name_start(source_path, encoding);
  const std::string_view name = source_path.substr(start);
  const bool after_separator =
      start > 0 && (source_path[start - 1] == '\\' || source_path[start - 1] == '/');
  const char separator = after_separator                  ? source_path[start - 1]
                         : encoding == HostEncoding::ansi ? '\\'
                                                          : '/';
  // A dot is never a trail byte in code page 936, nor inside a UTF-8 character.
  const std::size_t dot = name.rfind('.');
  std::string stem(1, separator);
  stem.append(dot == 0 ? name : name.substr(0, dot));
  return stem;
}

std::string piece_path(std::string_view folder_text, std::string_view stem, uint64_t number) {
  return join_texts({folder_text, stem, std::to_string(number), ".txt"});
}
