/*
 * Maps POSIX errno values to the short Chinese reasons, and gives strerror's text for any other
 * code.
 */
#include <errno.h>
#include <string.h>

#include "split/files/reasons.h"
#include "split/files/system_reason.h"

std::string system_reason(SystemError error, bool opening_a_source) {
  switch (error) {
    case 0:
      return std::string();
    case ENOSPC:
    case EDQUOT:
      return reason::kDiskFull;
    case EACCES:
    case EPERM:
      return reason::kAccessDenied;
    case EROFS:
      return reason::kReadOnly;
    case ENOENT:
      // ENOENT covers both a missing file and a missing folder on the way to it, so the caller's
      // flag picks the reason shown.
      return opening_a_source ? reason::kFileNotFound : reason::kPathNotFound;
    case ENOTDIR:
      return reason::kPathNotFound;
    case ENAMETOOLONG:
      return reason::kNameTooLong;
    case ETXTBSY:
    case EBUSY:
      return reason::kFileInUse;
    case EFBIG:
      return reason::kFileTooLarge;
    case EISDIR:
      return reason::kIsFolder;
    case ENODEV:
    case ENXIO:
      return reason::kNotAFile;
    default:
      break;
  }
  return ::strerror(error);
}
