/*
 * Runs a program as a child process and returns its exit code with both output streams. Standard
 * input comes from the null device, and standard output and error go to files in a fresh temporary
 * folder, which are read back once the child has ended. own_folder gives the folder of the running
 * executable. On Windows the command line is built by quoting each argument, and captured CR LF
 * pairs are turned into LF so that texts compare as lines.
 */
#include "tests/support/run_program.h"

#include "tests/support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

// Cuts the executable's path at its last separator. readlink does not add a terminator, so its
// count is used; if it fails, the result is an empty string.
std::string own_folder() {
#ifdef _WIN32
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p(path, n);
  return p.substr(0, p.find_last_of("\\/"));
#else
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  std::string p(path, n > 0 ? static_cast<std::size_t>(n) : 0);
  return p.substr(0, p.find_last_of('/'));
#endif
}

#ifdef _WIN32
namespace {
// Quotes an argument so that the child's command-line parsing gives it back unchanged. Backslashes
// before a quote are doubled and one more is added to escape the quote, and trailing backslashes
// are doubled so they cannot escape the closing quote. For example, a\"b becomes "a\\\"b".
std::string quoted(const std::string& arg) {
  std::string q = "\"";
  std::size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
    } else {
      if (c == '"') q.append(slashes + 1, '\\');
      slashes = 0;
    }
    q.push_back(c);
  }
  q.append(slashes, '\\');
  return q + "\"";
}

// The handle is inheritable so the child can use it as a standard handle. CREATE_ALWAYS starts the
// file empty.
HANDLE inheritable_file(const std::string& path) {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

ProgramResult run_program(const std::string& exe, const std::vector<std::string>& args,
                          const std::string& work_dir) {
  ProgramResult result;
  // The capture folder is deleted when this function returns, after both files have been read.
  TempDir capture;
  HANDLE out = inheritable_file(capture / "out");
  HANDLE err = inheritable_file(capture / "err");
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  // With the null device as input, a child that reads standard input sees the end at once instead
  // of waiting.
  HANDLE in = CreateFileA("NUL", GENERIC_READ, 0, &sa, OPEN_EXISTING, 0, nullptr);
  std::string command = quoted(exe);
  for (const std::string& a : args) command += " " + quoted(a);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi = {};
  // CreateProcessA may write into the command buffer, so it gets a mutable one. Handle inheritance
  // must be on for the redirected handles to reach the child.
  if (CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                     work_dir.c_str(), &si, &pi)) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    // The exit code is set only if the process started; otherwise it keeps ProgramResult's
    // default.
    result.exit_code = static_cast<int>(code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  // These handles are closed whether or not the process started.
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  read_bytes(capture / "out", &result.out);
  read_bytes(capture / "err", &result.err);
  // A console stream writes CR LF for '\n'; compare texts as lines.
  for (std::string* s : {&result.out, &result.err}) {
    std::string lf;
    for (std::size_t i = 0; i < s->size(); ++i) {
      // A CR is dropped only when an LF follows it, so "a\r\n\r" becomes "a\n\r".
      if ((*s)[i] == '\r' && i + 1 < s->size() && (*s)[i + 1] == '\n') continue;
      lf.push_back((*s)[i]);
    }
    *s = lf;
  }
  return result;
}
#else
ProgramResult run_program(const std::string& exe, const std::vector<std::string>& args,
                          const std::string& work_dir) {
  ProgramResult result;
  TempDir capture;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These file actions take effect in the child before it starts, giving it descriptors 0, 1 and
  // 2.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (capture / "out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (capture / "err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Changes only the child's working directory; the parent's stays as it is.
  posix_spawn_file_actions_addchdir_np(&actions, work_dir.c_str());
  std::vector<char*> argv;
  // argv[0] is the program path, and the list ends with a null pointer.
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // A child ended by a signal has no exit status, so the default exit code stays.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
      result.exit_code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  read_bytes(capture / "out", &result.out);
  read_bytes(capture / "err", &result.err);
  return result;
}
#endif
