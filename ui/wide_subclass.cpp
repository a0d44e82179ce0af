/*
 * Keeps a window's previous procedure in a property with a wide name and installs a replacement
 * through the wide set call. call_original_wide forwards each message to the kept procedure and,
 * on WM_NCDESTROY, first restores that procedure and removes the property.
 */
#include "ui/wide_subclass.h"

namespace {

// The window's own procedure is kept in a property of the window.
const wchar_t kOriginalProcedure[] = L"QuorvaneOriginalWideProcedure";

}  // namespace

bool subclass_wide(HWND window, WNDPROC procedure) {
  const LONG_PTR original = GetWindowLongPtrW(window, GWLP_WNDPROC);
  // A zero procedure means the query failed, and the window is left unchanged.
  if (original == 0) return false;
  if (!SetPropW(window, kOriginalProcedure, reinterpret_cast<HANDLE>(original))) return false;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  return true;
}

LRESULT call_original_wide(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto original = reinterpret_cast<WNDPROC>(GetPropW(window, kOriginalProcedure));
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropW(window, kOriginalProcedure);
  }
  return CallWindowProcW(original, window, message, wparam, lparam);
}
