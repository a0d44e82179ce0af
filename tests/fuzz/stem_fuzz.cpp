// The stem for any path, in both host encodings: a separator followed by the file name
// without its extension, where the file name follows the path's last separator (or the colon
// of a Windows drive prefix).
#include <string>

#include "split/piece_name.h"
#include "tests/fuzz/code_page.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool is_separator(char c, HostEncoding encoding) {
  return c == '/' || (encoding == HostEncoding::ansi && c == '\\');
}

// Offset of the file name: after the last separator that is a character of its own (every
// 0x2F byte in UTF-8; in the double-byte walk, no trail byte), or after "X:" on Windows.
std::size_t file_name_at(const std::string& path, HostEncoding encoding) {
  std::size_t at = 0;
  if (encoding == HostEncoding::ansi && path.size() >= 2 && path[1] == ':' &&
      static_cast<unsigned char>(path[0]) < 0x80) {
    at = 2;
  }
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (is_separator(path[i], encoding) &&
        (encoding == HostEncoding::utf8 || walk_boundary(path, 0, i))) {
      at = i + 1;
    }
  }
  return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const HostEncoding encoding = input.number(1) % 2 == 0 ? HostEncoding::ansi : HostEncoding::utf8;
  const std::string path = input.rest();
  const std::string stem = stem_of(path, encoding);

  FUZZ_CHECK(!stem.empty() && is_separator(stem[0], encoding));
  const std::string name = stem.substr(1);
  const std::size_t name_at = file_name_at(path, encoding);
  if (name_at > 0 && is_separator(path[name_at - 1], encoding)) {
    FUZZ_CHECK(stem[0] == path[name_at - 1]);
  } else {
    FUZZ_CHECK(stem[0] == (encoding == HostEncoding::ansi ? '\\' : '/'));
  }
  // The stem's name is the start of the file name...
  FUZZ_CHECK(path.compare(name_at, name.size(), name) == 0);
  // ...and what it leaves out is nothing or the extension: a dot that is not the name's first
  // character, and no dot after it. Under the double-byte walk a dot is only sure to be one in
  // valid text.
  const std::string extension = path.substr(name_at + name.size());
  if (encoding == HostEncoding::utf8 || is_valid_text(path, Encoding::gbk)) {
    if (extension.empty()) {
      FUZZ_CHECK(name.find('.', 1) == std::string::npos);
    } else {
      FUZZ_CHECK(!name.empty() && extension[0] == '.' &&
                 extension.find('.', 1) == std::string::npos);
    }
  }
  return 0;
}
