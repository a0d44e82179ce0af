// --toc FILE: a chapter list as --list-chapters writes it, edited by hand. Each line
// "OFFSET<TAB>TITLE" is one chapter start; lines that begin with "==" or "#", and blank lines,
// are passed over. The file is UTF-8 (with or without a byte-order mark) or, without a mark,
// in the host's encoding (the same thing natively; on Windows the ANSI code page).
#pragma once

#include <string>
#include <vector>

#include "split/chapters/chapter_finder.h"

struct TocEntry {
  Chapter chapter;
  std::size_t line = 0;  // in the file, from 1
};

// The entries of the file at `path`, in its order. False, and `error` says which line and why,
// when it cannot be read or a line is not an entry.
bool read_toc_file(const std::string& path, std::vector<TocEntry>* entries, std::string* error);
