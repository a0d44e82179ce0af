// A close that fails: while a CloseFault lives, the `nth` close of a temporary piece file (a
// file whose name ends in ".part") reports an error, as a disk does when a write it had
// accepted cannot be completed after all. The file is closed all the same. It works at the
// system interface like ReadFault: the test program's own close stands in front of the C
// library's on Linux; on Windows the program's import of CloseHandle is redirected.
#pragma once

#include "split/files/file_platform.h"

// The error a refused close reports: EIO on Linux, ERROR_DISK_FULL on Windows.
extern const SystemError kInjectedCloseError;

class CloseFault {
 public:
  explicit CloseFault(int nth);
  ~CloseFault();
  CloseFault(const CloseFault&) = delete;
  CloseFault& operator=(const CloseFault&) = delete;

  bool armed() const { return armed_; }
  // How many closes were refused so far.
  static int refusals();

 private:
  bool armed_ = false;
};
