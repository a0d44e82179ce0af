#include "split/text/path_text.h"

#include "split/text/char_walk.h"

std::size_t file_name_start(std::string_view path, HostEncoding encoding) {
  // UTF-8 never uses 0x2F inside a character.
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

std::string file_name_of(std::string_view path, HostEncoding encoding) {
  return std::string(path.substr(file_name_start(path, encoding)));
}
