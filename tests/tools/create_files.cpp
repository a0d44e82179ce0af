// create-files [--rename | --as-pieces] [--bytes-from SOURCE] FOLDER COUNT: creates COUNT files
// FOLDER/f1 ... FOLDER/fCOUNT (FOLDER\f1 ... on Windows), each made new and closed.
//   --rename      each is made as fN.part and renamed to fN, as the splitter puts a piece in
//                 place;
//   --as-pieces   besides, as the splitter does for a piece, it looks whether the name fN is
//                 taken before the rename;
//   --bytes-from  each file holds its share of SOURCE's bytes, in order, read and written
//                 through one buffer of 1 MiB as the splitter copies them, so that the files
//                 joined are SOURCE: a split that knows its cuts beforehand.
// The benchmark times it beside the splitter: what making its pieces, and filling them, costs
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
#include <memory>
#include <string>

namespace {

enum class Mode { plain, rename, as_pieces };

#ifdef _WIN32
const char kSeparator = '\\';

struct Source {
  HANDLE handle = INVALID_HANDLE_VALUE;
  unsigned long long size = 0;
};

bool open_source(const char* path, Source* source) {
  source->handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER size;
  if (source->handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(source->handle, &size)) return false;
  source->size = static_cast<unsigned long long>(size.QuadPart);
  return true;
}

// Makes `path` new, with `length` bytes of the source from where its file pointer stands.
bool create(const std::string& path, const Source* source, unsigned long long length) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  static std::unique_ptr<char[]> buffer(new char[1 << 20]);
  bool ok = true;
  while (ok && source != nullptr && length > 0) {
    const DWORD want = length < (1u << 20) ? static_cast<DWORD>(length) : (1u << 20);
    DWORD got = 0, written = 0;
    ok = ReadFile(source->handle, buffer.get(), want, &got, nullptr) && got == want &&
         WriteFile(h, buffer.get(), got, &written, nullptr) && written == got;
    length -= want;
  }
  return CloseHandle(h) && ok;
}

// Whether nothing has the name `path`, asked as the splitter asks before a rename.
bool nothing_at(const std::string& path) {
  return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

bool rename_file(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
#else
const char kSeparator = '/';

struct Source {
  int fd = -1;
  unsigned long long size = 0;
  off_t at = 0;
};

bool open_source(const char* path, Source* source) {
  struct stat info;
  source->fd = open(path, O_RDONLY | O_CLOEXEC);
  if (source->fd < 0 || fstat(source->fd, &info) != 0) return false;
  source->size = static_cast<unsigned long long>(info.st_size);
  return true;
}

bool create(const std::string& path, Source* source, unsigned long long length) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  static std::unique_ptr<char[]> buffer(new char[1 << 20]);
  bool ok = true;
  while (ok && source != nullptr && length > 0) {
    const std::size_t want = length < (1u << 20) ? static_cast<std::size_t>(length) : (1u << 20);
    const ssize_t got = pread(source->fd, buffer.get(), want, source->at);
    ok = got == static_cast<ssize_t>(want) &&
         write(fd, buffer.get(), want) == static_cast<ssize_t>(want);
    source->at += static_cast<off_t>(want);
    length -= want;
  }
  return close(fd) == 0 && ok;
}

bool nothing_at(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) != 0;
}

bool rename_file(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}
#endif

// Makes the file `path` the way `mode` says, with `length` bytes of `source` when there is one;
// false, with a message, when a step fails.
bool make(const std::string& path, Mode mode, Source* source, unsigned long long length) {
  const std::string made = mode == Mode::plain ? path : path + ".part";
  bool ok = create(made, source, length);
  if (ok && mode == Mode::as_pieces) ok = nothing_at(path);
  if (ok && mode != Mode::plain) ok = rename_file(made, path);
  if (!ok) std::fprintf(stderr, "create-files: cannot make %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Mode mode = Mode::plain;
  const char* bytes_from = nullptr;
  int arg = 1;
  for (; arg + 2 < argc; ++arg) {
    if (std::strcmp(argv[arg], "--rename") == 0) {
      mode = Mode::rename;
    } else if (std::strcmp(argv[arg], "--as-pieces") == 0) {
      mode = Mode::as_pieces;
    } else if (std::strcmp(argv[arg], "--bytes-from") == 0 && arg + 3 < argc) {
      bytes_from = argv[++arg];
    } else {
      break;
    }
  }
  if (arg + 2 != argc) {
    std::fputs("usage: create-files [--rename | --as-pieces] [--bytes-from SOURCE] FOLDER COUNT\n",
               stderr);
    return 2;
  }
  const std::string folder = argv[arg];
  const long count = std::strtol(argv[arg + 1], nullptr, 10);
  Source source;
  if (bytes_from != nullptr && !open_source(bytes_from, &source)) {
    std::fprintf(stderr, "create-files: cannot read %s\n", bytes_from);
    return 1;
  }
  const unsigned long long share = count > 0 ? (source.size + count - 1) / count : 0;
  unsigned long long left = source.size;
  for (long i = 1; i <= count; ++i) {
    const unsigned long long length = left < share ? left : share;
    left -= length;
    if (!make(folder + kSeparator + "f" + std::to_string(i), mode,
              bytes_from != nullptr ? &source : nullptr, length)) {
      return 1;
    }
  }
  return 0;
}
