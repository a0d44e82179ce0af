/*
 * Windows side of ReadFault. The constructor records the file's volume serial number and file
 * index, then uses redirect_import to point the program's ReadFile import at read_file_with_fault,
 * with the previous function kept in target.system_read_file. The replacement refuses any read of
 * that same file whose range covers the bad offset, failing with ERROR_CRC. Every other read goes
 * on to the kept function. The destructor disarms the fault first and then restores the import.
 */
#include <windows.h>

#include <atomic>
#include <cstring>

#include "tests/faults/import_slot_win.h"
#include "tests/faults/read_fault.h"

const SystemError kInjectedError = ERROR_CRC;

namespace {

using ReadFileFunction = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);

// The file is matched by volume serial and file index rather than by path, so a read through any
// handle to that file is caught, whatever name opened it.
struct Target {
  std::atomic<bool> armed{false};
  DWORD volume = 0;
  uint64_t index = 0;
  uint64_t offset = 0;
  std::atomic<int> refusals{0};
  ReadFileFunction system_read_file = nullptr;
};
Target target;

bool identity_of(HANDLE h, DWORD* volume, uint64_t* index) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return false;
  *volume = info.dwVolumeSerialNumber;
  *index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

// Where the program reads: the offset of a positioned read, or else the file pointer.
uint64_t read_position(HANDLE h, LPOVERLAPPED at) {
  if (at != nullptr) return (static_cast<uint64_t>(at->OffsetHigh) << 32) | at->Offset;
  // A read without OVERLAPPED starts at the file pointer, found by moving it zero bytes from
  // FILE_CURRENT, which leaves the pointer where it was.
  LARGE_INTEGER zero = {}, now = {};
  SetFilePointerEx(h, zero, &now, FILE_CURRENT);
  return static_cast<uint64_t>(now.QuadPart);
}

BOOL WINAPI read_file_with_fault(HANDLE h, LPVOID buffer, DWORD length, LPDWORD got,
                                 LPOVERLAPPED at) {
  if (target.armed.load() && length > 0) {
    const uint64_t from = read_position(h, at);
    DWORD volume = 0;
    uint64_t index = 0;
    // Refused when from <= offset < from + length, written as a subtraction so the sum cannot
    // wrap. For example, from 2000, length 100 and offset 2047 give 47 < 100, so the read is
    // refused.
    if (from <= target.offset && target.offset - from < length && identity_of(h, &volume, &index) &&
        volume == target.volume && index == target.index) {
      target.refusals.fetch_add(1);
      // Reports zero bytes read, so the caller sees only the failure.
      if (got != nullptr) *got = 0;
      SetLastError(static_cast<DWORD>(kInjectedError));
      return FALSE;
    }
  }
  return target.system_read_file(h, buffer, length, got, at);
}

}  // namespace

ReadFault::ReadFault(const std::string& path, uint64_t offset) {
  // Access 0 is enough to read the file's identity, and the wide sharing flags keep this handle
  // from clashing with handles the test already holds.
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  const bool known = identity_of(h, &target.volume, &target.index);
  CloseHandle(h);
  // If either step fails, armed_ stays false, and the test's armed() check reports it.
  if (!known || !redirect_import<ReadFileFunction>("ReadFile", read_file_with_fault,
                                                   &target.system_read_file)) {
    return;
  }
  target.offset = offset;
  target.refusals = 0;
  target.armed = true;
  armed_ = true;
}

ReadFault::~ReadFault() {
  if (!armed_) return;
  // Disarmed before the import goes back, so no read is refused after the real ReadFile is
  // restored.
  target.armed = false;
  redirect_import<ReadFileFunction>("ReadFile", target.system_read_file, nullptr);
}

int ReadFault::refusals() {
  return target.refusals.load();
}
