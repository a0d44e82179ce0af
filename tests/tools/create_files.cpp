// create-files [--rename | --as-pieces] FOLDER COUNT: creates COUNT empty files FOLDER/f1 ...
// FOLDER/fCOUNT (FOLDER\f1 ... on Windows), each made new and closed.
//   --rename     each is made as fN.part and renamed to fN, as the splitter puts a piece in place;
//   --as-pieces  besides, as the splitter does for a piece, it looks whether the name fN is
//                taken before the rename.
// The benchmark times it beside the splitter: the part of a split that making its pieces costs
// on this machine, whatever the splitter does, and what the rename and the checks add to it.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class Mode { plain, rename, as_pieces };

#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

#ifdef _WIN32
// Makes `path` new and closes it.
bool create(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  return h != INVALID_HANDLE_VALUE && CloseHandle(h);
}

// Whether nothing has the name `path`, asked as the splitter asks before a rename.
bool nothing_at(const std::string& path) {
  return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

bool rename_file(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
#else
bool create(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return fd >= 0 && close(fd) == 0;
}

bool nothing_at(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) != 0;
}

bool rename_file(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}
#endif

// Makes the file `path` the way `mode` says; false, with a message, when a step fails.
bool make(const std::string& path, Mode mode) {
  const std::string made = mode == Mode::plain ? path : path + ".part";
  bool ok = create(made);
  if (ok && mode == Mode::as_pieces) ok = nothing_at(path);
  if (ok && mode != Mode::plain) ok = rename_file(made, path);
  if (!ok) std::fprintf(stderr, "create-files: cannot make %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Mode mode = Mode::plain;
  if (argc == 4 && std::strcmp(argv[1], "--rename") == 0) {
    mode = Mode::rename;
  } else if (argc == 4 && std::strcmp(argv[1], "--as-pieces") == 0) {
    mode = Mode::as_pieces;
  } else if (argc != 3) {
    std::fputs("usage: create-files [--rename | --as-pieces] FOLDER COUNT\n", stderr);
    return 2;
  }
  const std::string folder = argv[argc - 2];
  const long count = std::strtol(argv[argc - 1], nullptr, 10);
  for (long i = 1; i <= count; ++i) {
    if (!make(folder + kSeparator + "f" + std::to_string(i), mode)) return 1;
  }
  return 0;
}
