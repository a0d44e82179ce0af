// A source opened for its split: its length when it was opened and its encoding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "split/files/file_io.h"
#include "split/files/source_window.h"
#include "split/source_fault.h"
#include "split/text/encoding.h"

struct OpenSource {
  std::string path;
  SourceFile file;
  // The length as it was when opened bounds the split, so that a source another program
  // keeps appending to still comes to an end.
  uint64_t size = 0;
  Encoding encoding = Encoding::gbk;
  // Guessed as a double-byte code page only because a few bytes are not UTF-8: a book that
  // shows no chapters so is probably UTF-8.
  bool almost_utf8 = false;
  // What a mode that looks at the source first reads it through: the file, or the file
  // watched by the run's meter.
  const ByteReader* reader = nullptr;
  const ByteReader& bytes() const { return reader != nullptr ? *reader : file; }
};

// Opens the source at `path` and settles its encoding as `choice` says: named, or from its
// first bytes, which are read into `window`, where the first chunk finds them again. A read
// error met by the guess is left for the split to meet and report. None, cannot_open or
// read_failed (no buffer, or the length could not be had).
SourceFault open_source(const std::string& path, const EncodingChoice& choice, SourceWindow& window,
                        OpenSource* source);
