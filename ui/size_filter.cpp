/*
 * Subclasses an edit control so that typed characters other than digits, "-" and control
 * characters are dropped.
 */
#include "ui/size_filter.h"

#include "ui/subclass.h"

namespace {

LRESULT CALLBACK digits_filter_proc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
  // Returning 0 without calling the original procedure drops the character.
  if (message == WM_CHAR && !typed_character_passes(wparam)) return 0;
  return call_original_procedure(edit, message, wparam, lparam);
}

}  // namespace

bool typed_character_passes(WPARAM character) {
  // Characters below 0x20, such as backspace, pass so that editing keys still work.
  if (character < 0x20) return true;
  return (character >= '0' && character <= '9') || character == '-';
}

bool attach_digits_filter(HWND edit) {
  return subclass_window(edit, digits_filter_proc);
}
