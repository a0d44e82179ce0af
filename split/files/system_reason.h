// The reason a failure line gives: what the system said, in Chinese where it is one of the
// common cases, else in the system's own words.
#pragma once

#include <string>

#include "split/files/file_platform.h"

// Empty for 0 (no system error). `opening_a_source` tells a missing file from a missing
// folder where the system does not (POSIX has one error for both).
std::string system_reason(SystemError error, bool opening_a_source);
