// Putting a window procedure of the program's own in front of a window's: the one way the
// window program changes how a control behaves (the size field's filter, the group boxes).
#pragma once

#include <windows.h>

// Puts `procedure` in front of `window`'s procedure. False, with nothing changed, when that
// cannot be done. `procedure` passes every message it does not answer itself, WM_NCDESTROY
// included, to call_original_procedure.
bool subclass_window(HWND window, WNDPROC procedure);

// Hands a message to the procedure the window had before; on WM_NCDESTROY it puts that
// procedure back first.
LRESULT call_original_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
