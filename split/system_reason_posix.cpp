/*
 * Turns a system error number into the reason shown to the user. Common errors map to the
 * program's own messages and 0 gives an empty text. Any other number gives the C library's
 * description.
 */
#include <errno.h>
#include <string.h>

#include "split/messages.h"
#include "split/system_reason.h"

std::string system_reason(SystemError error, bool opening_a_source) {
  switch (error) {
    case 0:
      return std::string();
    case ENOSPC:
    case EDQUOT:
      return message::kDiskFull;
    case EACCES:
    case EPERM:
      return message::kAccessDenied;
    case EROFS:
      return message::kReadOnly;
    case ENOENT:
      // A missing entry while opening a source means the file itself is missing; anywhere else it
      // means part of the path is missing.
      return opening_a_source ? message::kFileNotFound : message::kPathNotFound;
    case ENOTDIR:
      return message::kPathNotFound;
    case ENAMETOOLONG:
      return message::kNameTooLong;
    case ETXTBSY:
    case EBUSY:
      return message::kFileInUse;
    case EFBIG:
      return message::kFileTooLarge;
    case EISDIR:
      return message::kIsFolder;
    case ENODEV:
    case ENXIO:
      return message::kNotAFile;
    default:
      break;
  }
  return ::strerror(error);
}
