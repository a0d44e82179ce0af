// Add files: the multiple-selection open-files dialog for text files.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The full paths the user chose, in the dialog's order, however many: the dialog is given room
// for the whole selection. In UTF-16, as the dialog gives them, so that a name the ANSI code
// page cannot hold comes back as it is. Empty after Cancel or a failure of the dialog; throws
// std::bad_alloc when the room cannot be had.
std::vector<std::wstring> choose_source_files(HWND owner);
