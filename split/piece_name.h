// Naming pieces: folder text + stem + number + ".txt".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "split/text/host_encoding.h"
#include "split/text/path_text.h"

// A path separator followed by the source's file name without its extension. The file name
// follows the last separator (on Windows also the colon of a drive prefix such as "Z:"), or
// is the whole path when there is none, and then the platform's own separator leads the stem.
// The extension starts at the file name's last dot, unless that dot is its first character.
std::string stem_of(std::string_view source_path, HostEncoding encoding = kHostEncoding);

// The folder text is used exactly as typed: no separator is added or removed.
std::string piece_path(std::string_view folder_text, std::string_view stem, uint64_t number);

// `path` with its file name made safe from the names Windows keeps for devices (CON, PRN,
// AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any letter case, whatever follows their first
// dot): "_" after that part, so COM1.txt becomes COM1_.txt. The same on every platform, so
// that a book's pieces have the same names wherever they are cut.
std::string without_device_name(std::string path);
