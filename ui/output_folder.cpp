/*
 * Gives folder paths as ANSI text: the desktop's, with a closing backslash, and one the user picks
 * in the shell's folder browser. While the browser is up, browse_for_folder disables the thread's
 * windows that have no parent, then restores each one's earlier enabled state and the foreground
 * and active windows.
 */
#include "ui/output_folder.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "split/text/byte_text.h"
#include "ui/com_ptr.h"

namespace {

struct TopWindowState {
  HWND window;
  BOOL enabled;
};

BOOL CALLBACK collect_top_window(HWND window, LPARAM param) {
  // Only windows for which GetParent gives none are recorded, with their enabled state then;
  // returning TRUE keeps the enumeration going.
  if (GetParent(window) == nullptr) {
    reinterpret_cast<std::vector<TopWindowState>*>(param)->push_back(
        {window, IsWindowEnabled(window)});
  }
  return TRUE;
}

std::string path_from_item_list(const UniqueItemList& items) {
  char buffer[MAX_PATH] = {};
  // SHGetPathFromIDListA fails for an item with no file-system path, and an empty string then
  // stands for no folder.
  if (!SHGetPathFromIDListA(items.get(), buffer)) return std::string();
  return buffer;
}

}  // namespace

std::string with_trailing_backslash(const std::string& path) {
  if (path.empty()) return path;
  const int32_t last = last_position_of(path, "\\");
  if (last > 0 && static_cast<std::size_t>(last) == path.size()) return path;
  return path + "\\";
}

std::string desktop_folder_text() {
  // The platform writes at most MAX_PATH bytes here; the separator is added to a copy, so a
  // path of 259 bytes keeps its separator as well.
  char buffer[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, buffer, CSIDL_DESKTOPDIRECTORY, FALSE)) {
    return std::string();
  }
  buffer[MAX_PATH - 1] = '\0';
  return with_trailing_backslash(buffer);
}

std::string browse_for_folder(const char* title) {
  char display_name[MAX_PATH] = {};
  BROWSEINFOA browse = {};
  HWND owner = GetActiveWindow();
  browse.hwndOwner = IsWindow(owner) ? owner : nullptr;
  browse.pszDisplayName = display_name;
  browse.lpszTitle = title;
  browse.ulFlags = BIF_EDITBOX;

  HWND foreground = GetForegroundWindow();
  std::vector<TopWindowState> windows;
  EnumThreadWindows(GetCurrentThreadId(), collect_top_window, reinterpret_cast<LPARAM>(&windows));
  // All are disabled before the browser opens so none takes input while it runs; the recorded
  // states let each be put back as it was.
  for (const TopWindowState& state : windows) EnableWindow(state.window, FALSE);

  const UniqueItemList items(SHBrowseForFolderA(&browse));

  for (const TopWindowState& state : windows) {
    // A window destroyed while the browser was up is skipped.
    if (IsWindow(state.window)) EnableWindow(state.window, state.enabled);
  }
  if (foreground && IsWindow(foreground)) SetForegroundWindow(foreground);
  if (browse.hwndOwner && IsWindow(browse.hwndOwner)) SetActiveWindow(browse.hwndOwner);

  // Cancel gives a null item list, and so an empty string.
  return items ? path_from_item_list(items) : std::string();
}
