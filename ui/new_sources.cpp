/*
 * Turns paths from a drop or the open-files dialog into rows for the source list. files_of expands
 * each folder by walking it recursively for .txt files, keyed by case_key so that sorting and
 * comparing ignore letter case. new_sources drops paths already listed or repeated and converts
 * the rest to the ANSI code page, setting aside those it cannot convert. unusable_names_message
 * words those set-aside names for the user.
 */
#include "ui/new_sources.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

#include "split/messages.h"
#include "ui/ansi_text.h"
#include "ui/texts.h"

namespace {

// A path in capitals, the way the file system compares names: two paths that differ only
// in letter case have the same key.
std::wstring case_key(const std::wstring& path) {
  // An empty path is its own key, since LCMapStringEx does not take a length of 0.
  if (path.empty()) return path;
  const int length = static_cast<int>(path.size());
  std::wstring key(path.size(), L'\0');
  // The key has the path's length. Should the mapping fail or come out at another length, the path
  // itself is the key, and such a path then matches only one spelled exactly alike.
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.c_str(), length, key.data(),
                    length, nullptr, nullptr, 0) != length) {
    return path;
  }
  return key;
}

bool is_text_file_name(const std::wstring& name) {
  // The name's key is compared, so "notes.Txt" becomes "NOTES.TXT" and matches; a name shorter
  // than four characters, like "a.t", cannot match.
  static const std::wstring kExtension = L".TXT";
  const std::wstring key = case_key(name);
  return key.size() >= kExtension.size() &&
         key.compare(key.size() - kExtension.size(), kExtension.size(), kExtension) == 0;
}

bool is_folder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring joined(const std::wstring& folder, const std::wstring& name) {
  // A separator is added only when the folder lacks one: "C:\" and "a" give "C:\a", while
  // "C:\docs" and "a" give "C:\docs\a".
  if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) return folder + name;
  return folder + L"\\" + name;
}

// Owns the search handle and closes it on every way out, including the early return when nothing
// was found.
class FindHandle {
 public:
  FindHandle(const std::wstring& pattern, WIN32_FIND_DATAW* found)
      : handle_(FindFirstFileW(pattern.c_str(), found)) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;

  bool found() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool next(WIN32_FIND_DATAW* found) { return FindNextFileW(handle_, found) != 0; }

 private:
  HANDLE handle_;
};

// Appends the .txt files in `folder` and its subfolders to `files`, each with its key.
void collect_text_files(const std::wstring& folder,
                        std::vector<std::pair<std::wstring, std::wstring>>* files) {
  WIN32_FIND_DATAW entry;
  FindHandle search(joined(folder, L"*"), &entry);
  // A folder that cannot be listed adds nothing.
  if (!search.found()) return;
  do {
    const std::wstring name = entry.cFileName;
    // The entries for the folder itself and its parent are skipped; following them would make the
    // walk go round without end.
    if (name == L"." || name == L"..") continue;
    const std::wstring path = joined(folder, name);
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      // A folder that is a reparse point, such as a link or junction, is skipped and not entered.
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        collect_text_files(path, files);
      }
    } else if (is_text_file_name(name)) {
      // The key goes first in the pair, so sorting the pairs orders them by key.
      files->emplace_back(case_key(path), path);
    }
  } while (search.next(&entry));
}

// The file name of a path: what follows its last separator.
std::wstring file_name_of(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  // With no separator, the path is its own file name.
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::vector<std::wstring> files_of(const std::vector<std::wstring>& paths) {
  std::vector<std::wstring> files;
  for (const std::wstring& path : paths) {
    // Anything that is not a folder, including a path that names nothing, is kept as it is.
    if (!is_folder(path)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::pair<std::wstring, std::wstring>> found;  // key, path
    collect_text_files(path, &found);
    // Pairs sort by key and then by path. So "B.txt" and "a.txt" give a.txt first, and two paths
    // that differ only in letter case still come out in a fixed order.
    std::sort(found.begin(), found.end());
    for (auto& file : found) files.push_back(std::move(file.second));
  }
  return files;
}

NewSources new_sources(const std::vector<std::string>& listed,
                       const std::vector<std::wstring>& files) {
  std::unordered_set<std::wstring> seen;
  // Listed rows are keyed through their wide form, so a row and a new file are compared in the
  // same letters.
  for (const std::string& row : listed) seen.insert(case_key(wide_from_ansi(row)));
  NewSources sources;
  for (const std::wstring& file : files) {
    // The insert fails for a key seen before, whether from the list or from earlier in `files`, so
    // only the first such file counts.
    if (!seen.insert(case_key(file)).second) continue;
    if (std::optional<std::string> row = ansi_exactly(file)) {
      sources.rows.push_back(std::move(*row));
      continue;
    }
    const std::wstring name = file_name_of(file);
    // When the file name alone converts, the fault lies in a folder's name and the whole path is
    // shown; otherwise the name alone is enough.
    sources.unusable.push_back(ansi_exactly(name) ? file : name);
  }
  return sources;
}

std::wstring unusable_names_message(const std::vector<std::wstring>& unusable,
                                    std::size_t most_listed) {
  // The heading is joined in the code page and widened once, because the names after it may hold
  // characters the code page lacks.
  std::wstring text = wide_from_ansi(std::string(ui_text(UiText::files_not_added)) +
                                     ui_text(UiText::name_outside_code_page));
  // With 12 unusable and most_listed 10, ten names are listed and the closing line tells of 2
  // more. With most_listed 0, only that closing line follows the heading.
  for (std::size_t i = 0; i < unusable.size() && i < most_listed; ++i) {
    text += L"\r\n" + unusable[i];
  }
  if (unusable.size() > most_listed) {
    text += L"\r\n" + wide_from_ansi(message::kMoreFaultsBefore +
                                     std::to_string(unusable.size() - most_listed) +
                                     message::kMoreFaultsAfter);
  }
  return text;
}
