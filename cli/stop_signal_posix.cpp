#include <signal.h>

#include "cli/stop_signal.h"

namespace {

std::atomic<bool> stop_asked{false};

void on_interrupt(int) {
  stop_asked.store(true);
}

}  // namespace

const std::atomic<bool>& catch_stop_signal() {
  struct sigaction action = {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  // Once only: the second Ctrl+C finds the default again. Reads and writes go on.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  return stop_asked;
}
