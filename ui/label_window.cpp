#include "ui/label_window.h"

#include <algorithm>
#include <string>

#include "ui/ansi_text.h"
#include "ui/handles.h"

const char kLabelClassName[] = "QuorvaneLabel";

namespace {

// The label keeps the font it was given in its window extra bytes.
constexpr int kFontSlot = 0;

HFONT label_font(HWND label) {
  return reinterpret_cast<HFONT>(GetWindowLongPtrA(label, kFontSlot));
}

std::string label_text(HWND label) {
  const int length = GetWindowTextLengthA(label);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(std::max(GetWindowTextA(label, text.data(), length + 1), 0)));
  return text;
}

// The caption is converted with the process's code page and drawn with the wide call: GDI's
// ANSI calls convert with the code page of the font's character set, which comes from the
// system's locale, and that need not be the code page the manifest gave the process.
void paint_label(HWND label, HDC dc) {
  RECT area;
  GetClientRect(label, &area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  const std::wstring text = wide_from_ansi(label_text(label));
  const SelectedObject font(dc, label_font(label));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
            DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT CALLBACK label_window_proc(HWND label, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      const PaintScope paint(label);
      paint_label(label, paint.dc());
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the whole label
    case WM_SETFONT:
      SetWindowLongPtrA(label, kFontSlot, static_cast<LONG_PTR>(wparam));
      if (LOWORD(lparam)) InvalidateRect(label, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(label_font(label));
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(label, message, wparam, lparam);
      InvalidateRect(label, nullptr, TRUE);
      return result;
    }
    default:
      return DefWindowProcA(label, message, wparam, lparam);
  }
}

}  // namespace

bool register_label_class(HINSTANCE instance) {
  WNDCLASSEXA existing = {};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(instance, kLabelClassName, &existing)) return true;
  WNDCLASSEXA label_class = {};
  label_class.cbSize = sizeof label_class;
  label_class.lpfnWndProc = label_window_proc;
  label_class.cbWndExtra = sizeof(LONG_PTR);
  label_class.hInstance = instance;
  label_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  label_class.lpszClassName = kLabelClassName;
  return RegisterClassExA(&label_class) != 0;
}
