/*
 * Stores a window's previous procedure in a window property and installs a replacement through the
 * ANSI or the Unicode set call, as the caller chooses. call_original_procedure reads that property
 * back to forward each message and, on WM_NCDESTROY, restores the old procedure and removes the
 * property. subclass_window must have run before anything is forwarded.
 */
#include "ui/subclass.h"

namespace {

// The window's own procedure is kept in a property of the window.
const char kOriginalProcedure[] = "QuorvaneOriginalProcedure";

}  // namespace

bool subclass_window(HWND window, WNDPROC procedure, MessageTexts texts) {
  const bool unicode = texts == MessageTexts::unicode;
  const LONG_PTR original =
      unicode ? GetWindowLongPtrW(window, GWLP_WNDPROC) : GetWindowLongPtrA(window, GWLP_WNDPROC);
  // A zero procedure means the query failed, and returning here leaves the window untouched.
  if (original == 0) return false;
  // The property is set before the procedure is swapped, so the first message that reaches
  // `procedure` can already find the original.
  if (!SetPropA(window, kOriginalProcedure, reinterpret_cast<HANDLE>(original))) return false;
  const LONG_PTR ours = reinterpret_cast<LONG_PTR>(procedure);
  if (unicode) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, ours);
  } else {
    SetWindowLongPtrA(window, GWLP_WNDPROC, ours);
  }
  return true;
}

LRESULT call_original_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // A window whose procedure was set as Unicode's says so.
  const bool unicode = IsWindowUnicode(window) != FALSE;
  const auto original = reinterpret_cast<WNDPROC>(GetPropA(window, kOriginalProcedure));
  // The old procedure is restored before the last call, so the property does not outlive the
  // window.
  if (message == WM_NCDESTROY) {
    const LONG_PTR back = reinterpret_cast<LONG_PTR>(original);
    if (unicode) {
      SetWindowLongPtrW(window, GWLP_WNDPROC, back);
    } else {
      SetWindowLongPtrA(window, GWLP_WNDPROC, back);
    }
    RemovePropA(window, kOriginalProcedure);
  }
  return unicode ? CallWindowProcW(original, window, message, wparam, lparam)
                 : CallWindowProcA(original, window, message, wparam, lparam);
}
