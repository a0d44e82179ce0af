// A piece whose close fails (a write the system accepted and then could not complete): the
// piece is reported, never appears under its name, leaves no temporary file, and the pieces
// before it and the next source are kept.
#include "tests/faults/close_fault.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "split/files/system_reason.h"
#include "split/split_run.h"
#include "tests/faults/fault_run.h"
#include "tests/support/split_model.h"

namespace {

using CloseError = DiskRun;

TEST_F(CloseError, APieceWhoseCloseFailsIsReportedAndNeverNamed) {
  const std::string text = crlf_lines(30, 100);  // three pieces of 1 KB
  const std::string novel = source("novel.txt", text);
  const std::string after = crlf_lines(4, 30, 'A');
  source("after.txt", after);
  host.size = "1";
  // Written from memory, and copied from the source.
  for (const std::size_t buffer : {std::size_t{1} << 20, std::size_t{256}}) {
    SCOPED_TRACE("buffer " + std::to_string(buffer));
    host.calls.clear();
    host.messages.clear();
    RunOptions options;
    options.buffer_size = buffer;
    {
      const CloseFault fault(2);
      ASSERT_TRUE(fault.armed());
      EXPECT_EQ(run_split(host, options), RunOutcome::completed_with_faults);
      EXPECT_EQ(CloseFault::refusals(), 1);
    }
    expect_ended_with(
        report_of({{novel, cannot_write(piece_path("novel", 2),
                                        system_reason(kInjectedCloseError, false))}}));
    expect_pieces("novel", {model_pieces(text, 1024)[0]});
    expect_pieces("after", {after});
    EXPECT_EQ(list_dir(out), (std::vector<std::string>{"after1.txt", "novel1.txt"}));
    for (const std::string& name : list_dir(out))
      std::remove((out + TempDir::sep() + name).c_str());
  }
}

}  // namespace
