// Ctrl+C (and Ctrl+Break on Windows) asks the split to stop at the next piece; pressed
// again, it ends the program at once, as it would without this.
#pragma once

#include <atomic>

// Installs the handler; the flag becomes true at the first Ctrl+C.
const std::atomic<bool>& catch_stop_signal();
