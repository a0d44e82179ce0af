// POSIX half of the file layer's primitives.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "split/files/file_platform.h"

namespace {

int fd_of(const FileHandle& file) {
  return static_cast<int>(file.value());
}

FileIdentity identity_from(const struct stat& st) {
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

SystemError last_error() {
  // A failure that left errno at 0 is reported as EIO, so a failed call never reads as success to
  // callers that test for 0.
  return errno != 0 ? errno : EIO;
}

}  // namespace

FileHandle::~FileHandle() {
  // release empties the handle before the descriptor is closed, so the object never holds a closed
  // descriptor.
  if (is_open()) ::close(static_cast<int>(release()));
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (is_open()) ::close(static_cast<int>(release()));
    // The other handle is emptied, so only this one will close the descriptor; a self-move changes
    // nothing.
    value_ = other.release();
  }
  return *this;
}

SystemError FileHandle::close() {
  // EBADF for a handle that holds nothing, including one already closed.
  if (!is_open()) return EBADF;
  // After a failed close the descriptor is gone all the same; it is never closed twice.
  return ::close(static_cast<int>(release())) == 0 ? 0 : last_error();
}

namespace file_platform {

SystemError open_for_reading(const std::string& path, FileHandle* file) {
  if (path.empty()) return ENOENT;
  // O_NONBLOCK keeps a named pipe from stalling the open; it is refused just below, and the
  // flag changes nothing for a regular file.
  FileHandle opened(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  // A failed open gives -1, the handle's empty value; release makes that explicit, and the error
  // is returned with file untouched.
  if (opened.value() < 0) {
    opened.release();
    return last_error();
  }
  struct stat st;
  // On these early returns opened closes the descriptor as it goes out of scope, and file keeps
  // what it held.
  if (::fstat(fd_of(opened), &st) != 0) return last_error();
  if (S_ISDIR(st.st_mode)) return EISDIR;
  // Any other kind of non-regular file, such as a pipe, socket or device, is refused with ENODEV.
  if (!S_ISREG(st.st_mode)) return ENODEV;
  *file = std::move(opened);
  return 0;
}

SystemError create_new(const std::string& path, FileHandle* file) {
  if (path.empty()) return ENOENT;
  // Exclusive creation never follows a link at the name, and what it makes is an empty
  // regular file: no further check is needed.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  // EEXIST here is what is_already_exists recognises, which lets PieceFile::create clear a
  // temporary file left by a stopped run.
  if (fd < 0) return last_error();
  *file = FileHandle(fd);
  return 0;
}

bool is_already_exists(SystemError error) {
  return error == EEXIST;
}

bool is_name_too_long(SystemError error) {
  return error == ENAMETOOLONG;
}

SystemError size_of(const FileHandle& file, uint64_t* bytes) {
  struct stat st;
  if (::fstat(fd_of(file), &st) != 0) return last_error();
  *bytes = static_cast<uint64_t>(st.st_size);
  return 0;
}

bool name_is_taken(const std::string& path) {
  struct stat st;
  // lstat, so a link whose target is gone still counts as taking the name.
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

SystemError identity_of_path(const std::string& path, bool follow_links, FileIdentity* id) {
  struct stat st;
  if (path.empty()) return ENOENT;
  // lstat reports the link itself, stat the file it leads to; either way the identity is the
  // device and inode pair.
  if ((follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
    return last_error();
  }
  *id = identity_from(st);
  return 0;
}

int64_t read_at(const FileHandle& file, uint64_t offset, char* buffer, std::size_t length,
                SystemError* error) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n =
        ::pread(fd_of(file), buffer + done, length - done, static_cast<off_t>(offset + done));
    // An interrupted call is retried as it was.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = last_error();
      return -1;
    }
    // Zero means end of file: the count so far is returned, shorter than length, which is how
    // callers see a source that ended.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<int64_t>(done);
}

SystemError write_all(const FileHandle& file, const char* data, std::size_t length) {
  while (length > 0) {
    // write may take fewer bytes than asked; the loop advances past what it took and asks again.
    const ssize_t n = ::write(fd_of(file), data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return last_error();
    // A write that takes nothing is reported as a full disk so the loop cannot spin forever.
    if (n == 0) return ENOSPC;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return 0;
}

SystemError stamp_of_path(const std::string& path, FileStamp* stamp) {
  struct stat st;
  if (path.empty()) return ENOENT;
  if (::stat(path.c_str(), &st) != 0) return last_error();
  stamp->size = static_cast<uint64_t>(st.st_size);
  // Nanoseconds since the epoch: tv_sec 2 and tv_nsec 5 give 2000000005. stat follows links, so
  // this stamps the file a link leads to.
  stamp->modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return 0;
}

SystemError kind_of_path(const std::string& path, PathKind* kind) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    // Only a missing name counts as success, reported as PathKind::missing; any other failure is
    // returned. errno is read right after stat, before any other call can change it.
    if (errno != ENOENT) return last_error();
    *kind = PathKind::missing;
    return 0;
  }
  *kind = S_ISDIR(st.st_mode) ? PathKind::folder : PathKind::other;
  return 0;
}

SystemError create_folder(const std::string& path) {
  // The mode given is reduced by the process umask.
  return ::mkdir(path.c_str(), 0777) == 0 ? 0 : last_error();
}

bool is_missing_path(SystemError error) {
  return error == ENOENT;
}

SystemError remove_file(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : last_error();
}

SystemError rename_replacing(const std::string& from, const std::string& to) {
  // rename replaces an existing file at to in one step, and a link at to is replaced itself, never
  // followed.
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : last_error();
}

}  // namespace file_platform
