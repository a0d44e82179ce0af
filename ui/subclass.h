// Putting a window procedure of the program's own in front of a window's: the one way the
// window program changes how a control behaves (the size field's filter, the group boxes, the
// chapter preview's list and title editor).
#pragma once

#include <windows.h>

// How the messages reach the procedure put in front: as ANSI texts, as the main window's
// members take them, or as Unicode, for a Unicode window whose texts must reach it whole,
// whatever the ANSI code page can hold.
enum class MessageTexts { ansi, unicode };

// Puts `procedure` in front of `window`'s procedure. False, with nothing changed, when that
// cannot be done. `procedure` passes every message it does not answer itself, WM_NCDESTROY
// included, to call_original_procedure.
bool subclass_window(HWND window, WNDPROC procedure, MessageTexts texts = MessageTexts::ansi);

// Hands a message to the procedure the window had before, as the texts it was put in front
// with; on WM_NCDESTROY it puts that procedure back first.
LRESULT call_original_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
