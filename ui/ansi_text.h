// The window program's texts are byte texts in the process's ANSI code page; these cross to
// and from UTF-16, for the wide calls that some places need (names the code page cannot hold,
// text drawn by GDI, which keeps the system's code page where the manifest chose another).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// `text` in UTF-16, converted with the process's ANSI code page.
std::wstring wide_from_ansi(std::string_view text);

// `text` in the process's ANSI code page, or none when the code page cannot hold one of its
// characters: no character is replaced by a default or a look-alike.
std::optional<std::string> ansi_exactly(std::wstring_view text);
