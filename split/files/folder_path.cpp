#include "split/files/folder_path.h"

#include <vector>

#include "split/text/path_text.h"

namespace {

bool is_separator(char c) {
  return c == '/' || (kHostEncoding == HostEncoding::ansi && c == '\\');
}

// The path without the separators at its end, but a root ("/", "C:\") kept whole. A trail
// byte of the code page is never taken for a separator: the file name's start says where the
// last real one is.
std::string without_trailing_separators(std::string path) {
  while (path.size() > 1 && is_separator(path.back()) && file_name_start(path) == path.size()) {
    const bool drive_root =
        kHostEncoding == HostEncoding::ansi && path.size() == 3 && path[1] == ':';
    if (drive_root) break;
    path.pop_back();
  }
  return path;
}

// The folder that holds `path` (its last part taken off), or empty when it has none.
std::string parent_of(const std::string& path) {
  const std::size_t start = file_name_start(path);
  if (start == 0 || start == path.size()) return std::string();
  return without_trailing_separators(path.substr(0, start));
}

}  // namespace

FolderCheck check_folder(const std::string& folder_text) {
  FolderCheck check;
  check.error = file_platform::kind_of_path(without_trailing_separators(folder_text), &check.kind);
  return check;
}

SystemError create_folder_with_parents(const std::string& folder_text) {
  std::vector<std::string> missing;
  for (std::string at = without_trailing_separators(folder_text); !at.empty(); at = parent_of(at)) {
    file_platform::PathKind kind;
    if (SystemError error = file_platform::kind_of_path(at, &kind)) return error;
    if (kind == file_platform::PathKind::folder) break;
    // A file where a folder should be: making the folder below it says why it cannot.
    if (kind == file_platform::PathKind::other) break;
    missing.push_back(at);
  }
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    if (SystemError error = file_platform::create_folder(*folder)) {
      file_platform::PathKind kind;
      // Made meanwhile by someone else: as good.
      if (file_platform::kind_of_path(*folder, &kind) == 0 &&
          kind == file_platform::PathKind::folder)
        continue;
      return error;
    }
  }
  return 0;
}
