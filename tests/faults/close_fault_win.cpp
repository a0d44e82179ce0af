/*
 * While a CloseFault is armed, the program's CloseHandle import slot points to
 * close_handle_with_fault. That function counts each close of a disk file whose name ends in
 * ".part", and makes the nth one report ERROR_DISK_FULL after the real close. The constructor arms
 * only when the redirect succeeds, keeping the original function in target.system_close_handle.
 * The destructor disarms and puts that original back.
 */
#include <windows.h>

#include <atomic>
#include <cwchar>
#include <vector>

#include "tests/faults/close_fault.h"
#include "tests/faults/import_slot_win.h"

const SystemError kInjectedCloseError = ERROR_DISK_FULL;

namespace {

using CloseHandleFunction = BOOL(WINAPI*)(HANDLE);

struct Target {
  std::atomic<bool> armed{false};
  std::atomic<int> nth{0};
  std::atomic<int> seen{0};
  std::atomic<int> refusals{0};
  CloseHandleFunction system_close_handle = nullptr;
};
Target target;

bool is_temporary_piece(HANDLE h) {
  if (GetFileType(h) != FILE_TYPE_DISK) return false;
  std::vector<unsigned char> storage(sizeof(FILE_NAME_INFO) + 4096 * sizeof(WCHAR));
  auto* info = reinterpret_cast<FILE_NAME_INFO*>(storage.data());
  if (!GetFileInformationByHandleEx(h, FileNameInfo, info, static_cast<DWORD>(storage.size()))) {
    return false;
  }
  // FileNameLength counts bytes, and FileName carries no terminator, so only the last five
  // characters within that length are compared.
  const std::size_t length = info->FileNameLength / sizeof(WCHAR);
  return length >= 5 && std::wcsncmp(info->FileName + length - 5, L".part", 5) == 0;
}

BOOL WINAPI close_handle_with_fault(HANDLE h) {
  // The name is queried before the real close, since the query needs the handle still open.
  const bool refuse =
      target.armed.load() && is_temporary_piece(h) && target.seen.fetch_add(1) + 1 == target.nth;
  const BOOL closed = target.system_close_handle(h);
  if (!refuse) return closed;
  target.refusals.fetch_add(1);
  SetLastError(static_cast<DWORD>(kInjectedCloseError));
  return FALSE;
}

}  // namespace

CloseFault::CloseFault(int nth) {
  if (!redirect_import<CloseHandleFunction>("CloseHandle", close_handle_with_fault,
                                            &target.system_close_handle)) {
    return;
  }
  target.nth = nth;
  target.seen = 0;
  target.refusals = 0;
  target.armed = true;
  armed_ = true;
}

CloseFault::~CloseFault() {
  // A failed redirect left the slot unchanged and nothing to restore.
  if (!armed_) return;
  target.armed = false;
  redirect_import<CloseHandleFunction>("CloseHandle", target.system_close_handle, nullptr);
}

int CloseFault::refusals() {
  return target.refusals.load();
}
