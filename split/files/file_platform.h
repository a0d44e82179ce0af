// The platform primitives under the file layer: opening, creating, reading, writing,
// closing, removing and renaming files, and asking which file a name or handle refers to.
// file_platform_posix.cpp and file_platform_win.cpp are the two halves; every decision about
// what to do with them lives in the portable file_io.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "split/files/file_identity.h"

// A failure the system reported: errno on POSIX, GetLastError() on Windows; 0 for none.
using SystemError = int;

// An open file of the platform; move-only, and closed when it goes away.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(intptr_t value) : value_(value) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept : value_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool is_open() const { return value_ != kNone; }
  intptr_t value() const { return value_; }
  intptr_t release() {
    const intptr_t value = value_;
    value_ = kNone;
    return value;
  }
  // Closes the file and gives what the system said: a write it could not complete may be
  // reported only here.
  SystemError close();

 private:
  static constexpr intptr_t kNone = -1;  // also INVALID_HANDLE_VALUE
  intptr_t value_ = kNone;
};

namespace file_platform {

// Opens an existing regular file for reading, sharing reading and writing with other
// programs. Folders, devices and pipes are refused.
SystemError open_for_reading(const std::string& path, FileHandle* file);

// Creates a new file for writing, held exclusively; fails when the name exists already.
SystemError create_new(const std::string& path, FileHandle* file);
bool is_already_exists(SystemError error);
bool is_name_too_long(SystemError error);

SystemError size_of(const FileHandle& file, uint64_t* bytes);
// Whether anything (a file, a folder, a link) has the name `path`; cheaper than asking
// which file it is.
bool name_is_taken(const std::string& path);
// The file a path leads to; with `follow_links` false, a symbolic link itself.
SystemError identity_of_path(const std::string& path, bool follow_links, FileIdentity* id);

// Reads up to `length` bytes at `offset`, fewer only where the file ends; -1 and `error`
// on a failure.
int64_t read_at(const FileHandle& file, uint64_t offset, char* buffer, std::size_t length,
                SystemError* error);
SystemError write_all(const FileHandle& file, const char* data, std::size_t length);

// The size and last write of the file at `path`.
SystemError stamp_of_path(const std::string& path, FileStamp* stamp);

// What a name is: nothing, a folder, or anything else (a file, a device).
enum class PathKind { missing, folder, other };
// `kind` of the name `path` (a link is followed); an error when the system cannot tell.
SystemError kind_of_path(const std::string& path, PathKind* kind);
// Makes the folder `path`, whose parent exists.
SystemError create_folder(const std::string& path);
bool is_missing_path(SystemError error);

SystemError remove_file(const std::string& path);
// Gives `from` the name `to`, replacing any file of that name (a link included, never what
// it points to).
SystemError rename_replacing(const std::string& from, const std::string& to);

}  // namespace file_platform
