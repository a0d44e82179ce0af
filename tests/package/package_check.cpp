// package_check FOLDER: checks the programs as a user has them after unzipping the release into
// FOLDER. Both exes carry this build's version record, and quorvane.exe started from there
// shows its main window and ends with exit code 0 when the window is closed. Says what is
// wrong on standard error and exits 1, or exits 0.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quorvane/version.h"
#include "tests/win/drive.h"

namespace {

bool fail(const std::string& what) {
  std::fprintf(stderr, "package_check: %s\n", what.c_str());
  return false;
}

// A string of the exe's version record, in its one language block; empty when missing.
std::string record_string(const std::vector<char>& record, const char* name) {
  char* value = nullptr;
  UINT length = 0;
  const std::string key = std::string("\\StringFileInfo\\080403a8\\") + name;
  if (!VerQueryValueA(record.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
    return std::string();
  return value;
}

// The four numbers of a version as text: "1.1.0.0".
std::string version_text(DWORD most, DWORD least) {
  return std::to_string(HIWORD(most)) + "." + std::to_string(LOWORD(most)) + "." +
         std::to_string(HIWORD(least)) + "." + std::to_string(LOWORD(least));
}

// The exe's version record is this build's version, with its description and file name.
bool check_record(const std::string& folder, const std::string& file,
                  const std::string& description) {
  const std::string exe = folder + "\\" + file;
  DWORD ignored = 0;
  std::vector<char> record(GetFileVersionInfoSizeA(exe.c_str(), &ignored));
  if (record.empty() ||
      !GetFileVersionInfoA(exe.c_str(), 0, static_cast<DWORD>(record.size()), record.data()))
    return fail(file + ": no version record");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length))
    return fail(file + ": no fixed version");
  const std::pair<std::string, std::string> expected[] = {
      {version_text(fixed->dwFileVersionMS, fixed->dwFileVersionLS), QUORVANE_VERSION_RECORD},
      {version_text(fixed->dwProductVersionMS, fixed->dwProductVersionLS), QUORVANE_VERSION_RECORD},
      {record_string(record, "FileVersion"), QUORVANE_VERSION_RECORD},
      {record_string(record, "ProductVersion"), QUORVANE_VERSION_RECORD},
      {record_string(record, "ProductName"), "Quorvane"},
      {record_string(record, "FileDescription"), description},
      {record_string(record, "OriginalFilename"), file},
  };
  bool ok = true;
  for (const auto& [found, wanted] : expected) {
    if (found != wanted)
      ok = fail(file + ": version record has \"" + found + "\", not \"" + wanted + "\"");
  }
  return ok;
}

// quorvane.exe from the folder opens its main window and ends cleanly when it is closed.
bool check_window(const std::string& folder) {
  RunningProgram program(folder + "\\quorvane.exe");
  if (!program.started()) return fail("quorvane.exe did not start");
  HWND main = wait_for_top_window(program.pid(), "QuorvaneMainWindow", 20000);
  if (!main) return fail("quorvane.exe showed no main window");
  PostMessageA(main, WM_CLOSE, 0, 0);
  const DWORD code = program.wait_exit(20000);
  if (code != 0) return fail("quorvane.exe ended with " + std::to_string(code) + ", not 0");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: package_check FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = check_record(folder, "quorvane.exe", "Quorvane");
  ok = check_record(folder, "quorvane-split.exe", "Quorvane command-line splitter") && ok;
  ok = check_window(folder) && ok;
  return ok ? 0 : 1;
}
