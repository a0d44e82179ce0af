// What stopped the split of one source, as a value: the run collects them for its report.
#pragma once

#include <cstdint>
#include <string>

#include "split/files/file_io.h"

struct SourceFault {
  enum Kind {
    none,
    cannot_open,
    read_failed,
    cannot_write,
    would_overwrite_source,
    would_overwrite_own_piece,
    no_chapters,
    out_of_memory,
    program_fault,  // something thrown that is not out of memory: a fault of the program
    stopped,        // the run was asked to stop: what was written is whole and kept
  };
  Kind kind = none;
  std::string piece_path;    // for the kinds that concern a piece
  SystemError error = 0;     // what the system said, 0 when it said nothing
  uint64_t pieces_kept = 0;  // the source's pieces written whole before it stopped
  // no_chapters: read as a double-byte code page, the source is almost all UTF-8.
  bool almost_utf8 = false;
};

// A read of `source` failed, for the reason it gives (none: the source became shorter).
inline SourceFault read_fault(const SourceFile& source) {
  return SourceFault{SourceFault::read_failed, std::string(), source.last_error()};
}
