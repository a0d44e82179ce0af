/* Loaded into the command-line splitter by the interrupted-run test: when the splitter
   creates the file named by QUORVANE_PAUSE_AT (a piece's temporary name), it makes the file
   QUORVANE_PAUSE_MARK and waits until the test has removed it, so that the test can act at
   that exact moment. Everything else passes straight through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static int ends_with(const char* text, const char* end) {
  const size_t n = strlen(text), m = strlen(end);
  return n >= m && strcmp(text + n - m, end) == 0;
}

static void pause_if_asked(const char* path) {
  const char* at = getenv("QUORVANE_PAUSE_AT");
  const char* mark = getenv("QUORVANE_PAUSE_MARK");
  if (at == NULL || mark == NULL || !ends_with(path, at)) return;
  const int fd = creat(mark, 0644);
  if (fd >= 0) close(fd);
  const struct timespec step = {0, 1000000};
  struct stat st;
  /* At most a minute: a test that never answers must not hang the splitter for ever. */
  for (int i = 0; i < 60000 && stat(mark, &st) == 0; ++i) nanosleep(&step, NULL);
}

typedef int (*open_function)(const char*, int, ...);

/* The C library's `name`, after a pause when the file is being created. The mode is passed
   on whether it was given or not: the call ignores it without O_CREAT. */
static int forward(const char* name, const char* path, int flags, int mode) {
  if (flags & O_CREAT) pause_if_asked(path);
  const open_function next = (open_function)dlsym(RTLD_NEXT, name);
  return next(path, flags, mode);
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = (flags & O_CREAT) ? va_arg(args, int) : 0;
  va_end(args);
  return forward("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = (flags & O_CREAT) ? va_arg(args, int) : 0;
  va_end(args);
  return forward("open64", path, flags, mode);
}
