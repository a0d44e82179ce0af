/*
 * Creates a Unicode edit box over a list cell and subclasses it, so that Enter, Esc and the loss
 * of focus post a done message to the owner instead of acting on the dialog. The owner window and
 * the message number are kept as properties of the box: report_done reads them, and they are
 * removed on WM_NCDESTROY before the original procedure sees its last message.
 */
#include "ui/title_editor.h"

#include "ui/failure_message.h"
#include "ui/subclass.h"

namespace {

// Where the box reports: its owner and message, kept in properties of the box.
const wchar_t kOwner[] = L"QuorvaneEditorOwner";
const wchar_t kDoneMessage[] = L"QuorvaneEditorDone";

void report_done(HWND box, bool keep) {
  const auto owner = static_cast<HWND>(GetPropW(box, kOwner));
  // The message number was stored as the property's handle value, so it comes back through
  // UINT_PTR.
  const auto message = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(box, kDoneMessage)));
  // Posting rather than sending lets the owner read the text and destroy the box later, outside
  // the box's own message handling.
  if (owner) PostMessageW(owner, message, keep ? 1 : 0, reinterpret_cast<LPARAM>(box));
}

LRESULT on_editor_message(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETDLGCODE:
      // Enter and Esc end the editing, not the dialog.
      return call_original_procedure(box, message, wparam, lparam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wparam == VK_RETURN || wparam == VK_ESCAPE) {
        report_done(box, wparam == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wparam == L'\r' || wparam == 0x1B) return 0;  // no beep for the keys above
      break;
    // The box also gets WM_KILLFOCUS when it is destroyed while it has the focus, so a second
    // message can follow Enter or Esc for the same box.
    case WM_KILLFOCUS:
      report_done(box, true);
      break;
    case WM_NCDESTROY:
      RemovePropW(box, kOwner);
      RemovePropW(box, kDoneMessage);
      break;
    default:
      break;
  }
  return call_original_procedure(box, message, wparam, lparam);
}

LRESULT CALLBACK editor_proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    return on_editor_message(box, message, wparam, lparam);
  } catch (...) {
    show_failure_message();
    return 0;
  }
}

}  // namespace

HWND open_title_editor(HWND list, const RECT& place, const std::wstring& text, HWND owner,
                       UINT done_message) {
  // The box is 4 pixels taller than the cell and starts 2 pixels above it. A cell with top 40 and
  // bottom 57 gives a box from 38 to 59.
  const int height = place.bottom - place.top + 4;
  HWND box = CreateWindowExW(0, L"EDIT", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL,
                             place.left, place.top - 2, place.right - place.left, height, list,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!box) return nullptr;
  SendMessageW(box, WM_SETFONT, SendMessageW(list, WM_GETFONT, 0, 0), FALSE);
  // If either property or the subclass fails, the box is destroyed, so the caller never gets a box
  // that cannot report.
  if (!SetPropW(box, kOwner, owner) ||
      !SetPropW(box, kDoneMessage, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(done_message))) ||
      !subclass_window(box, editor_proc, MessageTexts::unicode)) {
    DestroyWindow(box);
    return nullptr;
  }
  SendMessageW(box, EM_SETSEL, 0, -1);
  ShowWindow(box, SW_SHOW);
  SetFocus(box);
  return box;
}
