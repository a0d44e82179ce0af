/*
 * Replaces the C library's close for the whole test program. While a CloseFault is armed, each
 * close of a descriptor whose path ends in ".part" is counted, and the nth one reports EIO after
 * the real close has run. The constructor resets the counts before arming, and the destructor
 * disarms; both share one Target of atomics with close.
 */
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "tests/faults/close_fault.h"

const SystemError kInjectedCloseError = EIO;

namespace {

struct Target {
  std::atomic<bool> armed{false};
  std::atomic<int> nth{0};
  std::atomic<int> seen{0};
  std::atomic<int> refusals{0};
};
Target target;

bool is_temporary_piece(int fd) {
  char link[64];
  char path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  // readlink returns -1 on failure and writes no terminator, so n both bounds the compare and
  // rejects names shorter than ".part".
  if (n < 5) return false;
  return std::memcmp(path + n - 5, ".part", 5) == 0;
}

}  // namespace

// Takes the place of the C library's close for the whole test program, the split's file
// layer included.
extern "C" int close(int fd) {
  using Close = int (*)(int);
  static const Close next = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"));
  // The path is checked before next(fd), because the /proc link is gone once the descriptor is
  // closed.
  const bool refuse =
      target.armed.load() && is_temporary_piece(fd) && target.seen.fetch_add(1) + 1 == target.nth;
  const int result = next(fd);
  if (!refuse) return result;
  target.refusals.fetch_add(1);
  errno = kInjectedCloseError;
  return -1;
}

CloseFault::CloseFault(int nth) {
  target.nth = nth;
  target.seen = 0;
  target.refusals = 0;
  target.armed = true;
  armed_ = true;
}

CloseFault::~CloseFault() {
  target.armed = false;
}

int CloseFault::refusals() {
  return target.refusals.load();
}
