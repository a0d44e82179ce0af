// create-files [--rename] FOLDER COUNT: creates and closes COUNT empty files FOLDER/f1 ...
// FOLDER/fCOUNT. With --rename each is created as fN.part and then renamed to fN, as the
// splitter puts each piece in place (on Windows with MoveFileExA, as the splitter does).
// The benchmark times it beside the splitter: the part of a split that making its pieces
// costs on this machine, whatever the splitter does, and what the rename adds to it.
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Moves `from` to `to`, which does not exist yet; true when it did.
bool rename_file(const std::string& from, const std::string& to) {
#ifdef _WIN32
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const bool rename = argc == 4 && std::strcmp(argv[1], "--rename") == 0;
  if (argc != 3 && !rename) {
    std::fputs("usage: create-files [--rename] FOLDER COUNT\n", stderr);
    return 2;
  }
  const std::string folder = argv[argc - 2];
  const long count = std::strtol(argv[argc - 1], nullptr, 10);
  for (long i = 1; i <= count; ++i) {
    const std::string path = folder + "/f" + std::to_string(i);
    const std::string created = rename ? path + ".part" : path;
    std::FILE* file = std::fopen(created.c_str(), "wb");
    if (file == nullptr || std::fclose(file) != 0) {
      std::fprintf(stderr, "create-files: cannot create %s\n", created.c_str());
      return 1;
    }
    if (rename && !rename_file(created, path)) {
      std::fprintf(stderr, "create-files: cannot rename %s\n", created.c_str());
      return 1;
    }
  }
  return 0;
}
