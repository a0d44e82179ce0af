// UTF-16 texts of the wide calls as code points, for titles and heading rules typed into the
// chapter preview.
#pragma once

#include <string>
#include <string_view>

// `text` as code points: a surrogate pair gives one, a lone surrogate U+FFFD.
std::u32string u32_from_wide(std::wstring_view text);
