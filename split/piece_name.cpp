#include "split/piece_name.h"

#include "split/byte_text.h"
#include "split/char_walk.h"

namespace {

// Offset of the first byte of the file name in `path`. Under the double-byte walk only bytes
// that are characters by themselves count; UTF-8 never uses 0x2F inside a character.
std::size_t file_name_start(std::string_view path, HostEncoding encoding) {
  if (encoding == HostEncoding::utf8) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
  }
  std::size_t start = 0;
  // "Z:novel.txt" names novel.txt in the current folder of drive Z.
  if (path.size() >= 2 && path[1] == ':' && static_cast<unsigned char>(path[0]) < 0x80) start = 2;
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t length = gbk_char_length(path.data() + i, path.size() - i);
    if (length == 1 && (path[i] == '\\' || path[i] == '/')) start = i + 1;
    i += length;
  }
  return start;
}

}  // namespace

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

std::string file_name_of(std::string_view path, HostEncoding encoding) {
  return std::string(path.substr(file_name_start(path, encoding)));
}

std::string piece_path(std::string_view folder_text, std::string_view stem, uint64_t number) {
  return join_texts({folder_text, stem, std::to_string(number), ".txt"});
}
