// Windows half of the file layer's primitives, on the ANSI entry points.
#include <windows.h>

#include "split/files/file_platform.h"

namespace {

HANDLE handle_of(const FileHandle& file) {
  return reinterpret_cast<HANDLE>(file.value());
}

SystemError last_error() {
  const DWORD error = GetLastError();
  return error != 0 ? static_cast<SystemError>(error) : ERROR_GEN_FAILURE;
}

// Whether this Windows lets the ANSI file functions take paths beyond MAX_PATH: Windows 10
// 1607 and later, when the system allows it and the manifest asks for it.
bool long_paths_enabled() {
  using Query = BOOLEAN(WINAPI*)();
  static const Query query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlAreLongPathsEnabled")));
  return query != nullptr && query();
}

// The error of a call that failed on `path`. A path too long for the ANSI functions fails in
// many ways (path not found, invalid parameter, invalid name): they all mean it was too long.
SystemError error_for(const std::string& path) {
  const SystemError error = last_error();
  if (path.size() < MAX_PATH || long_paths_enabled()) return error;
  switch (error) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_BAD_PATHNAME:
      return ERROR_FILENAME_EXCED_RANGE;
    default:
      return error;
  }
}

FileHandle adopt(HANDLE h) {
  return FileHandle(reinterpret_cast<intptr_t>(h));
}

SystemError identity_of_handle(HANDLE h, FileIdentity* id) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return last_error();
  id->volume = info.dwVolumeSerialNumber;
  id->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return 0;
}

// A name such as NUL or COM1 opens a device, which is neither a source nor a piece.
SystemError refuse_devices(FileHandle* opened) {
  if (GetFileType(handle_of(*opened)) == FILE_TYPE_DISK) return 0;
  *opened = FileHandle();
  return ERROR_BAD_DEVICE;
}

// One read of at most `length` bytes at `offset`. The file pointer is moved rather than the
// offset passed in an OVERLAPPED: under Wine every OVERLAPPED read costs an extra round trip
// to the server, and only this program moves the pointer of its handle.
bool read_once(HANDLE h, uint64_t offset, char* buffer, DWORD length, DWORD* got) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && ReadFile(h, buffer, length, got, nullptr);
}

constexpr DWORD kLargestCall = 0x40000000u;  // one ReadFile or WriteFile at most

}  // namespace

FileHandle::~FileHandle() {
  if (is_open()) CloseHandle(reinterpret_cast<HANDLE>(release()));
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (is_open()) CloseHandle(reinterpret_cast<HANDLE>(release()));
    value_ = other.release();
  }
  return *this;
}

SystemError FileHandle::close() {
  if (!is_open()) return ERROR_INVALID_HANDLE;
  return CloseHandle(reinterpret_cast<HANDLE>(release())) ? 0 : last_error();
}

namespace file_platform {

SystemError open_for_reading(const std::string& path, FileHandle* file) {
  if (path.empty()) return ERROR_FILE_NOT_FOUND;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const SystemError error = error_for(path);
    // A folder cannot be opened this way: say what it is rather than "access denied".
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return ERROR_DIRECTORY;
    }
    return error;
  }
  FileHandle opened = adopt(h);
  if (SystemError error = refuse_devices(&opened)) return error;
  *file = std::move(opened);
  return 0;
}

SystemError create_new(const std::string& path, FileHandle* file) {
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return error_for(path);
  FileHandle created = adopt(h);
  if (SystemError error = refuse_devices(&created)) return error;
  *file = std::move(created);
  return 0;
}

bool is_already_exists(SystemError error) {
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

bool is_name_too_long(SystemError error) {
  return error == ERROR_FILENAME_EXCED_RANGE;
}

SystemError size_of(const FileHandle& file, uint64_t* bytes) {
  LARGE_INTEGER n;
  if (!GetFileSizeEx(handle_of(file), &n)) return last_error();
  *bytes = static_cast<uint64_t>(n.QuadPart);
  return 0;
}

bool name_is_taken(const std::string& path) {
  return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

SystemError identity_of_path(const std::string& path, bool follow_links, FileIdentity* id) {
  if (path.empty()) return ERROR_FILE_NOT_FOUND;
  // No access asked: this opens even a file that another handle holds without sharing.
  const DWORD flags =
      FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_error();
  const FileHandle opened = adopt(h);
  return identity_of_handle(h, id);
}

int64_t read_at(const FileHandle& file, uint64_t offset, char* buffer, std::size_t length,
                SystemError* error) {
  std::size_t done = 0;
  while (done < length) {
    const std::size_t rest = length - done;
    const DWORD want = rest > kLargestCall ? kLargestCall : static_cast<DWORD>(rest);
    DWORD got = 0;
    if (!read_once(handle_of(file), offset + done, buffer + done, want, &got)) {
      *error = last_error();
      return -1;
    }
    if (got == 0) break;
    done += got;
  }
  return static_cast<int64_t>(done);
}

SystemError write_all(const FileHandle& file, const char* data, std::size_t length) {
  while (length > 0) {
    const DWORD want = length > kLargestCall ? kLargestCall : static_cast<DWORD>(length);
    DWORD written = 0;
    if (!WriteFile(handle_of(file), data, want, &written, nullptr)) return last_error();
    if (written == 0) return ERROR_DISK_FULL;
    data += written;
    length -= written;
  }
  return 0;
}

SystemError stamp_of_path(const std::string& path, FileStamp* stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.empty()) return ERROR_FILE_NOT_FOUND;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return error_for(path);
  stamp->size = static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  stamp->modified =
      static_cast<int64_t>(static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
                           data.ftLastWriteTime.dwLowDateTime);
  return 0;
}

SystemError kind_of_path(const std::string& path, PathKind* kind) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const SystemError error = error_for(path);
    if (!is_missing_path(error)) return error;
    *kind = PathKind::missing;
    return 0;
  }
  *kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::folder : PathKind::other;
  return 0;
}

SystemError create_folder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) ? 0 : error_for(path);
}

bool is_missing_path(SystemError error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

SystemError remove_file(const std::string& path) {
  return DeleteFileA(path.c_str()) ? 0 : last_error();
}

SystemError rename_replacing(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : error_for(to);
}

}  // namespace file_platform
