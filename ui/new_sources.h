// Adding files to the source list, from the open-files dialog or a drop: which paths become
// new rows, and which names cannot be used. The paths come in UTF-16, as the shell gives
// them; the list holds them in the ANSI code page, which the rest of the program speaks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The files that `paths` stand for, in order. A folder stands for the .txt files (any letter
// case) in it and in its subfolders, sorted by path, letter case aside; a link to a folder
// inside it is not followed. Anything else stands for itself: a path that names nothing is
// kept, for the run to say it cannot be opened.
std::vector<std::wstring> files_of(const std::vector<std::wstring>& paths);

struct NewSources {
  std::vector<std::string> rows;       // to append, in order, in the ANSI code page
  std::vector<std::wstring> unusable;  // what names the files the code page cannot hold
};

// What adding `files` to a list holding `listed` comes to: each file once, in order, and none
// that is listed already (the same path, letter case aside). A file whose path holds a
// character the ANSI code page cannot hold is not added: it is named among the unusable, by
// its file name, or by its whole path when the fault lies in a folder's name.
NewSources new_sources(const std::vector<std::string>& listed,
                       const std::vector<std::wstring>& files);

// The message that tells which files were not added and why: a heading with the reason, then
// one name a line, at most `most_listed` of them, then how many more there are.
std::wstring unusable_names_message(const std::vector<std::wstring>& unusable,
                                    std::size_t most_listed);
