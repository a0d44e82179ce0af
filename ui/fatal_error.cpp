/*
 * Builds the fatal report's text from a heading, a label and the message, then shows it in an
 * ownerless error box before ending the process.
 */
#include "ui/fatal_error.h"

#include <windows.h>

#include "ui/texts.h"

std::string fatal_error_text(const std::string& message) {
  std::string text = ui_text(UiText::fatal_heading);
  text += ui_text(UiText::fatal_message_label);
  text += message;
  text += "\r\n";
  return text;
}

void report_fatal_error(const std::string& message) {
  const std::string text = fatal_error_text(message);
  MSG quit;
  PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  MessageBoxA(nullptr, text.c_str(), ui_text(UiText::fatal_caption), MB_ICONERROR);
  // Casting -1 to UINT gives the all-ones value, which is the exit code -1.
  ExitProcess(static_cast<UINT>(-1));
}
