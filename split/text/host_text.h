// Converting between Unicode text and the host's byte texts (the ANSI code page on Windows,
// UTF-8 elsewhere): for names made from chapter titles, for listing titles on a console, and
// for a heading pattern given on the command line.
#pragma once

#include <string>
#include <string_view>

#include "split/text/host_encoding.h"

// `text` in the host's encoding. On Windows a character the ANSI code page cannot hold is
// written as one "_" (one for a character outside the BMP too, though UTF-16 gives it two
// units), never as a look-alike of another character.
std::string to_host_text(std::u32string_view text);

// A host byte text as Unicode.
std::u32string from_host_text(std::string_view text);
