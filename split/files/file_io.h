// The file layer of the split: reading sources at 64-bit offsets and writing pieces so that
// a piece appears under its name whole or not at all. Platform-free; it sits on the
// primitives of file_platform.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "split/files/file_identity.h"
#include "split/files/file_platform.h"

// Random access to the bytes of a source: a file, or memory in the tests.
class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // Reads `length` bytes at `offset`, fewer only where the bytes end; -1 on a read error.
  virtual int64_t read_at(uint64_t offset, char* buffer, std::size_t length) const = 0;
};

// A source opened for reading only; other programs may read and write it meanwhile.
class SourceFile : public ByteReader {
 public:
  // Opens an existing regular file; folders, devices and pipes are not sources. On failure
  // the result is not open and `error` says why.
  static SourceFile open(const std::string& path, SystemError* error = nullptr);

  bool is_open() const { return file_.is_open(); }
  bool size(uint64_t* bytes) const;
  // Whether the source still reaches `end`. A read that races another program cutting it short
  // may see zeros where bytes were, so bytes read are trusted only while this holds; when it
  // does not, last_error says why (0: the source is shorter now).
  bool still_holds(uint64_t end) const;
  int64_t read_at(uint64_t offset, char* buffer, std::size_t length) const override;
  // Why the last size or read failed.
  SystemError last_error() const { return last_error_; }
  const FileHandle& handle() const { return file_; }

 private:
  FileHandle file_;
  mutable SystemError last_error_ = 0;
};

// The files a run must never replace: its listed sources, however their paths are spelt, and
// the pieces it has put in place itself.
class ProtectedFiles {
 public:
  ProtectedFiles() = default;
  explicit ProtectedFiles(const std::vector<std::string>& source_paths);

  enum class Owner { nobody, listed_source, this_run };
  // Who the file at `path` (a link at the path itself, not what it points to) belongs to.
  Owner owner_of(const std::string& path);
  // A piece of this run has been put in place under `path`.
  void add_piece(const std::string& path);

 private:
  std::vector<FileIdentity> sources_;  // sorted
  // The run's pieces. Their identities are asked for only once some piece's name is found
  // taken, which a run into a fresh folder never meets: asking costs more than writing a
  // piece under Wine.
  std::vector<std::string> piece_paths_;
  std::size_t identified_ = 0;  // the pieces of piece_paths_ whose identities are in pieces_
  std::set<FileIdentity> pieces_;
};

struct PieceOutcome {
  enum Kind { done, failed, is_listed_source, is_own_piece };
  Kind kind = done;
  SystemError error = 0;  // for failed
};

// A piece being written. It is made under a temporary name beside its own (the piece path
// + ".part") and given its name only once every byte is written and the file closed without
// error, so that a piece name never holds a partial piece, whatever stops the program. A
// piece that is neither finished nor discarded when it goes away is discarded.
class PieceFile {
 public:
  PieceFile() = default;
  ~PieceFile() { discard(); }
  PieceFile(PieceFile&& other) noexcept = default;
  PieceFile& operator=(PieceFile&& other) noexcept;
  PieceFile(const PieceFile&) = delete;
  PieceFile& operator=(const PieceFile&) = delete;

  // Starts the piece `path`. A file left at the temporary name by a stopped run is removed
  // first, unless it is one of `files`.
  static PieceOutcome create(const std::string& path, ProtectedFiles& files, PieceFile* piece);

  SystemError write(const char* data, std::size_t length);
  // Closes the piece and gives it its name, replacing the file of that name unless that is
  // a listed source or a piece of this run; the piece then counts as one of the run's own.
  // A piece that cannot be put in place is removed.
  PieceOutcome finish(ProtectedFiles& files);
  // Closes and removes the temporary file.
  void discard();

  const FileHandle& handle() const { return file_; }

 private:
  FileHandle file_;
  std::string path_;
  std::string temporary_path_;
};

enum class CopyResult { copied, read_failed, write_failed, stopped };

// Asked between the steps of a long copy, each a buffer's worth.
class CopyWatch {
 public:
  virtual ~CopyWatch() = default;
  // `copied` bytes of the range are copied so far; false stops the copy there.
  virtual bool go_on(uint64_t copied) = 0;
};

// Copies `length` bytes of the source from `offset` to the end of the piece through
// `buffer`. (Letting the system copy file to file, copy_file_range, was measured slower than
// this on ext4.) A source that ends before the range does is a read failure; `error` says
// why. `watch`, when given, may stop it between steps.
CopyResult copy_range(const SourceFile& source, uint64_t offset, uint64_t length, PieceFile& piece,
                      char* buffer, std::size_t buffer_size, SystemError* error,
                      CopyWatch* watch = nullptr);
