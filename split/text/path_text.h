// Paths as the host's byte texts: where a path's file name begins.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "split/text/host_encoding.h"

// Offset of the first byte of the file name in `path`: what follows its last separator ('\'
// or '/' in the ANSI code page, where only bytes that are characters by themselves count, and
// the colon of a drive prefix such as "Z:"; '/' in UTF-8), or 0 when it has none.
std::size_t file_name_start(std::string_view path, HostEncoding encoding = kHostEncoding);

// The file name of a path: what follows its last separator (the whole path when it has none).
std::string file_name_of(std::string_view path, HostEncoding encoding = kHostEncoding);
