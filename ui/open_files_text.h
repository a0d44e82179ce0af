// The texts the open-files dialog takes and gives: its filter, written with "|" between
// display texts and patterns, and the names it hands back in its file buffer. The filter is a
// byte text walked by characters of the double-byte code page, so the second byte of a
// character is never taken for a "|"; the names come back in UTF-16, whatever the code page
// can hold.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The filter in the dialog's form: trailing white space removed, "||" appended unless the
// text ends with it, then every "|" character turned into NUL.
std::string dialog_filter_from(const std::string& text);

// The full paths in a multiple-selection buffer of `size` characters: NUL-separated strings
// ended by an empty one. One string is the path itself; otherwise the first is a folder
// and each further one a name in it, joined with one "\" unless the folder ends in one
// (or, when it has no "\", in "/"). Nothing is read beyond `size` characters.
std::vector<std::wstring> paths_from_selection(const wchar_t* buffer, std::size_t size);

// True when the selection in the buffer of `size` characters is whole: its closing empty
// string lies inside the buffer. A dialog that ran out of room leaves it out.
bool selection_is_complete(const wchar_t* buffer, std::size_t size);
