#include "ui/subclass.h"

namespace {

// The window's own procedure is kept in a property of the window.
const char kOriginalProcedure[] = "QuorvaneOriginalProcedure";

}  // namespace

bool subclass_window(HWND window, WNDPROC procedure) {
  const LONG_PTR original = GetWindowLongPtrA(window, GWLP_WNDPROC);
  if (original == 0) return false;
  if (!SetPropA(window, kOriginalProcedure, reinterpret_cast<HANDLE>(original))) return false;
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  return true;
}

LRESULT call_original_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto original = reinterpret_cast<WNDPROC>(GetPropA(window, kOriginalProcedure));
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropA(window, kOriginalProcedure);
  }
  return CallWindowProcA(original, window, message, wparam, lparam);
}
