// The output folder a run writes into, as its folder text names it: whether it is there, and
// making it with its missing parents.
#pragma once

#include <string>

#include "split/files/file_platform.h"

struct FolderCheck {
  file_platform::PathKind kind = file_platform::PathKind::missing;
  SystemError error = 0;  // the system could not tell: kind means nothing
};

// What the folder text names, a separator at its end aside.
FolderCheck check_folder(const std::string& folder_text);

// Makes the folder the text names, and every missing folder above it.
SystemError create_folder_with_parents(const std::string& folder_text);
