// The fatal error report: a message box captioned "错误", after which the process ends
// with exit code -1.
#pragma once

#include <string>

// The report's text: the heading, then the message.
std::string fatal_error_text(const std::string& message);

// Shows the report and ends the process. A quit message left by a window that went before
// is taken out of the queue first, so that it does not close the report's box at once.
[[noreturn]] void report_fatal_error(const std::string& message);
