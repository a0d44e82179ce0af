#include <windows.h>

#include "cli/stop_signal.h"

namespace {

std::atomic<bool> stop_asked{false};

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // The second time, the system's own handler ends the program.
  return stop_asked.exchange(true) ? FALSE : TRUE;
}

}  // namespace

const std::atomic<bool>& catch_stop_signal() {
  SetConsoleCtrlHandler(on_console_event, TRUE);
  return stop_asked;
}
