// Reading a source for the chapter preview: as a split by chapter would read it, with the
// encoding and heading rule chosen, and what the source was like just before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "split/chapter_preview.h"
#include "split/files/file_identity.h"
#include "split/text/encoding.h"

struct PreviewReading {
  ChapterPreview found;
  // The source as it was just before it was read: its size, and the stamp that the choices
  // made on this reading are kept with; none when the system could not tell.
  std::optional<FileStamp> stamp;
};

// Reads `path` in `encoding` (guessed when none), its chapters found by `rule` (the automatic
// choice when null). Writes nothing.
PreviewReading read_for_preview(const std::string& path, std::optional<Encoding> encoding,
                                const HeadingPattern* rule);

// The encoding a split would guess for `path`; none when it cannot be read.
std::optional<Encoding> guessed_encoding(const std::string& path);
