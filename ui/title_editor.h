// The box in which a chapter's title is edited in place, over its cell in the preview's list.
#pragma once

#include <windows.h>

#include <string>

// Opens the box, a child of `list` at `place` holding `text` all selected, with the focus.
// When the user is done it posts `done_message` to `owner`: wparam 1 to keep the text (Enter,
// or the focus going elsewhere), 0 to drop it (Esc); lparam the box. The owner then reads the
// text and destroys the box; a message for a box already gone is to be ignored. Null when the
// box cannot be made.
HWND open_title_editor(HWND list, const RECT& place, const std::wstring& text, HWND owner,
                       UINT done_message);
