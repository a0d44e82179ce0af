/*
 * Writes each piece under a temporary name beside its own and renames it into place only after the
 * close succeeds, so a piece name holds a whole piece or nothing. ProtectedFiles is the state
 * shared by PieceFile::create and PieceFile::finish. It knows the listed sources by identity from
 * construction, and it learns each finished piece through add_piece, so no step replaces a source
 * or an earlier piece of the run. The calls go in this order: create, then writes (directly or
 * through copy_range), then finish or discard. copy_range moves bytes from a SourceFile at 64-bit
 * offsets through a buffer the caller supplies.
 */
#include "split/files/file_io.h"

#include <algorithm>
#include <cstdio>

#include "split/text/path_text.h"

namespace {

constexpr char kTemporarySuffix[] = ".part";

// A shorter temporary name in the piece's folder, for a piece path too long to take the
// suffix: "~" and a hash of the piece's name, so that two runs into one folder do not meet.
std::string short_temporary_name(const std::string& path) {
  // Only the last component is hashed and replaced, and the folder part is kept as given: for
  // "out/a.bin" the result is "out/~", eight hex digits and ".part".
  const std::string name = file_name_of(path);
  uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  // Eight hex digits and the terminating NUL fill the nine bytes exactly.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
  return path.substr(0, path.size() - name.size()) + "~" + digits + kTemporarySuffix;
}

}  // namespace

SourceFile SourceFile::open(const std::string& path, SystemError* error) {
  SourceFile source;
  // The file is opened straight into source.file_, so on failure the returned source is simply not
  // open; error is filled only when the caller asks for it.
  const SystemError failure = file_platform::open_for_reading(path, &source.file_);
  if (error != nullptr) *error = failure;
  return source;
}

bool SourceFile::size(uint64_t* bytes) const {
  // -1 stands for a source that was never opened, so last_error also answers for that case.
  last_error_ = is_open() ? file_platform::size_of(file_, bytes) : -1;
  return last_error_ == 0;
}

bool SourceFile::still_holds(uint64_t end) const {
  uint64_t bytes = 0;
  // A failed size query counts as not holding; a size exactly equal to end is enough.
  return size(&bytes) && bytes >= end;
}

int64_t SourceFile::read_at(uint64_t offset, char* buffer, std::size_t length) const {
  if (!is_open()) return -1;
  // Not open gives -1 without a system call; otherwise the platform read sets last_error_ only on
  // failure, so a success leaves the earlier value in place.
  return file_platform::read_at(file_, offset, buffer, length, &last_error_);
}

ProtectedFiles::ProtectedFiles(const std::vector<std::string>& source_paths) {
  // A listed path that is a link protects both the link and the file it leads to.
  for (const std::string& path : source_paths) {
    // For a path that is not a link, both lookups give the same identity; a path that cannot be
    // looked up is left out without an error.
    for (const bool follow : {true, false}) {
      FileIdentity id;
      if (file_platform::identity_of_path(path, follow, &id) == 0) sources_.push_back(id);
    }
  }
  // Sorting and dropping duplicates keeps sources_ ready for the binary_search in owner_of;
  // duplicates come from plain files looked up twice and from two spellings of one file.
  std::sort(sources_.begin(), sources_.end());
  sources_.erase(std::unique(sources_.begin(), sources_.end()), sources_.end());
}

ProtectedFiles::Owner ProtectedFiles::owner_of(const std::string& path) {
  FileIdentity id;
  // The cheap name check comes first so a free name costs no identity lookup; the identity taken
  // is that of a link itself, the same thing a rename onto the name would replace.
  if (!file_platform::name_is_taken(path) ||
      file_platform::identity_of_path(path, false, &id) != 0) {
    return Owner::nobody;
  }
  if (std::binary_search(sources_.begin(), sources_.end(), id)) return Owner::listed_source;
  // Pieces added since the last call are identified now, once each: identified_ moves past a piece
  // even when its lookup fails, so that piece is never asked about again.
  for (; identified_ < piece_paths_.size(); ++identified_) {
    FileIdentity piece;
    if (file_platform::identity_of_path(piece_paths_[identified_], false, &piece) == 0) {
      pieces_.insert(piece);
    }
  }
  if (pieces_.count(id) != 0) return Owner::this_run;
  return Owner::nobody;
}

void ProtectedFiles::add_piece(const std::string& path) {
  piece_paths_.push_back(path);
}

PieceFile& PieceFile::operator=(PieceFile&& other) noexcept {
  if (this != &other) {
    // The old piece is discarded first so its temporary file is removed rather than left behind.
    discard();
    file_ = std::move(other.file_);
    path_ = std::move(other.path_);
    temporary_path_ = std::move(other.temporary_path_);
  }
  return *this;
}

PieceOutcome PieceFile::create(const std::string& path, ProtectedFiles& files, PieceFile* piece) {
  FileHandle file;
  // No name: the platform's own answer for it, and no temporary file named by the suffix alone.
  if (path.empty())
    return PieceOutcome{PieceOutcome::failed, file_platform::create_new(path, &file)};
  // For "a.bin" the temporary is "a.bin.part"; only a name too long for that falls back to the
  // hashed short name.
  std::string temporary = path + kTemporarySuffix;
  SystemError error = file_platform::create_new(temporary, &file);
  if (file_platform::is_name_too_long(error)) {
    temporary = short_temporary_name(path);
    error = file_platform::create_new(temporary, &file);
  }
  if (file_platform::is_already_exists(error)) {
    // Left by a run that was stopped: it is no piece of anyone's, unless it was listed.
    if (files.owner_of(temporary) == ProtectedFiles::Owner::listed_source) {
      return PieceOutcome{PieceOutcome::is_listed_source, 0};
    }
    // The removal's result is not checked; a file that stays makes the second create fail, and
    // that error is returned.
    file_platform::remove_file(temporary);
    error = file_platform::create_new(temporary, &file);
  }
  // On any failure piece is left as it was; past here it is first reset, which discards a piece it
  // held, then it takes the new file and names.
  if (error != 0) return PieceOutcome{PieceOutcome::failed, error};
  *piece = PieceFile();
  piece->file_ = std::move(file);
  piece->path_ = path;
  piece->temporary_path_ = temporary;
  return PieceOutcome{};
}

SystemError PieceFile::write(const char* data, std::size_t length) {
  if (!file_.is_open()) return -1;
  return file_platform::write_all(file_, data, length);
}

PieceOutcome PieceFile::finish(ProtectedFiles& files) {
  PieceOutcome outcome;
  if (!file_.is_open()) {
    outcome = PieceOutcome{PieceOutcome::failed, -1};
  } else if (SystemError error = file_.close()) {
    outcome = PieceOutcome{PieceOutcome::failed, error};  // a write the system reported late
  } else {
    // Asked only after the close, right before the rename; in the two protected cases the written
    // temporary file is removed by discard below.
    switch (files.owner_of(path_)) {
      case ProtectedFiles::Owner::listed_source:
        outcome = PieceOutcome{PieceOutcome::is_listed_source, 0};
        break;
      case ProtectedFiles::Owner::this_run:
        outcome = PieceOutcome{PieceOutcome::is_own_piece, 0};
        break;
      case ProtectedFiles::Owner::nobody:
        if (SystemError error = file_platform::rename_replacing(temporary_path_, path_)) {
          outcome = PieceOutcome{PieceOutcome::failed, error};
        } else {
          // Recording the name makes a later piece of the same name in this run come back as
          // is_own_piece instead of replacing this one.
          files.add_piece(path_);
          temporary_path_.clear();  // it has its name now
        }
        break;
    }
  }
  // Runs on every path: after a rename it only clears the names, since the temporary path was
  // emptied; otherwise it removes the temporary file.
  discard();
  return outcome;
}

void PieceFile::discard() {
  file_ = FileHandle();
  if (!temporary_path_.empty()) file_platform::remove_file(temporary_path_);
  temporary_path_.clear();
  path_.clear();
}

CopyResult copy_range(const SourceFile& source, uint64_t offset, uint64_t length, PieceFile& piece,
                      char* buffer, std::size_t buffer_size, SystemError* error, CopyWatch* watch) {
  // whole keeps the full length so the watch can be told how many bytes are copied so far.
  const uint64_t whole = length;
  while (length > 0) {
    // The narrowing cast happens only when length is below buffer_size, so it never truncates.
    const std::size_t want = length < buffer_size ? static_cast<std::size_t>(length) : buffer_size;
    const int64_t got = source.read_at(offset, buffer, want);
    if (got <= 0) {  // an error, or the source got shorter
      *error = got < 0 ? source.last_error() : 0;
      return CopyResult::read_failed;
    }
    if (SystemError failure = piece.write(buffer, static_cast<std::size_t>(got))) {
      *error = failure;
      return CopyResult::write_failed;
    }
    offset += static_cast<uint64_t>(got);
    length -= static_cast<uint64_t>(got);
    // The watch is skipped after the last step, so a finished copy is never reported as stopped.
    // With 10 MiB and a 4 MiB buffer the steps copy 4, 4 and 2 MiB, and go_on hears 4 MiB and then
    // 8 MiB.
    if (watch != nullptr && length > 0 && !watch->go_on(whole - length)) return CopyResult::stopped;
  }
  return CopyResult::copied;
}
