// Putting a window procedure of the program's own in front of a Unicode window's, as
// subclass.h does for the main window's members: the window stays Unicode, so that its texts
// reach the procedure whole, whatever the ANSI code page can hold.
#pragma once

#include <windows.h>

// Puts `procedure` in front of `window`'s procedure; false, with nothing changed, when that
// cannot be done. `procedure` passes every message it does not answer itself, WM_NCDESTROY
// included, to call_original_wide.
bool subclass_wide(HWND window, WNDPROC procedure);

// Hands a message to the procedure the window had before; on WM_NCDESTROY it puts that
// procedure back first.
LRESULT call_original_wide(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
