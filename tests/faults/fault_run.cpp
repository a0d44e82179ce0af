#include "tests/faults/fault_run.h"

#include <cstdlib>

std::string fault_fs_folder(const std::string& name) {
  const char* root = std::getenv("QUORVANE_FAULT_FS");  // a Linux path, set by CTest
  if (root == nullptr || *root == '\0') return std::string();
  std::string folder = std::string(root) + "/" + name;
#ifdef _WIN32
  for (char& c : folder) {
    if (c == '/') c = '\\';
  }
  folder = "Z:" + folder;  // Wine's drive for the Linux root
#endif
  // The fixture leaves this mark once the folder is ready.
  return file_exists(folder + TempDir::sep() + ".ready") ? folder : std::string();
}
