/*
 * Maps Windows error codes to the short Chinese reasons. For any other code it asks the system for
 * its own message, trims the ending, and frees the system's allocation through a unique_ptr
 * deleter.
 */
#include <windows.h>

#include <memory>

#include "split/files/reasons.h"
#include "split/files/system_reason.h"

namespace {

// Frees what the system allocated with LocalAlloc, whichever way the scope is left.
struct LocalMemoryRelease {
  void operator()(char* memory) const { LocalFree(memory); }
};
using LocalText = std::unique_ptr<char, LocalMemoryRelease>;

// FormatMessageA's text in the ANSI code page, without the line break and full stop it ends
// with.
std::string system_text(DWORD error) {
  char* allocated = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer
  // through the buffer argument, hence the cast of &allocated. Language 0 lets the system choose.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&allocated), 0, nullptr);
  // Ownership is taken before anything is checked, so the allocation is freed even when the length
  // is 0.
  const LocalText text(allocated);
  std::string result = length > 0 && text ? std::string(text.get(), length) : std::string();
  while (!result.empty() && (result.back() == '\r' || result.back() == '\n' ||
                             result.back() == ' ' || result.back() == '.')) {
    result.pop_back();
  }
  // When the system has no text for the code, the number itself follows the word for error.
  if (result.empty()) result = "错误 " + std::to_string(error);
  return result;
}

}  // namespace

// The flag is unused here because Windows has separate codes for a missing file and a missing
// path.
std::string system_reason(SystemError error, bool) {
  switch (static_cast<DWORD>(error)) {
    case 0:
      return std::string();
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return reason::kDiskFull;
    case ERROR_ACCESS_DENIED:
      return reason::kAccessDenied;
    case ERROR_WRITE_PROTECT:
      return reason::kReadOnly;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return reason::kPathNotFound;
    case ERROR_FILE_NOT_FOUND:
      return reason::kFileNotFound;
    case ERROR_FILENAME_EXCED_RANGE:
      return reason::kNameTooLong;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return reason::kFileInUse;
    case ERROR_FILE_TOO_LARGE:
      return reason::kFileTooLarge;
    case ERROR_DIRECTORY:
      return reason::kIsFolder;
    case ERROR_BAD_DEVICE:
      return reason::kNotAFile;
    default:
      break;
  }
  return system_text(static_cast<DWORD>(error));
}
