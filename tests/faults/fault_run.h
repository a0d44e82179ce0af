// What only the fault tests need beyond the shared split fixture: the prepared file systems
// of the fault-fs fixture.
#pragma once

#include <string>

#include "tests/support/split_fixture.h"

// A folder of the fault-fs fixture, in this platform's path form: "small" (a small file
// system that fills up) or "locked" (holds novel2.txt, read-only and immutable). Empty when
// the fixture could not prepare it (no permission to mount) or the test runs outside CTest.
std::string fault_fs_folder(const std::string& name);
