/*
 * Builds the exact end-of-run message texts from the message constants. Its DiskRun fixture writes
 * sources into a temporary folder and aims the recording host at an "out" folder inside it. It
 * then checks the pieces on disk and the host calls and messages that ended the run.
 */
#include "tests/support/split_fixture.h"

#include "split/messages.h"

// Each line has width - 2 copies of one character followed by CR LF, the character stepping on
// from `first`. For example, count 3 and width 4 give "aa\r\nbb\r\ncc\r\n", 12 bytes.
std::string crlf_lines(int count, int width, char first) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text.append(static_cast<std::size_t>(width - 2), static_cast<char>(first + i % 26));
    text += "\r\n";
  }
  return text;
}

namespace {

std::string because(const std::string& why) {
  return std::string(message::kReasonOpen) + why + message::kReasonClose;
}

}  // namespace

std::string cannot_open(const std::string& why) {
  return message::kCannotOpen + because(why);
}

std::string read_failed(const std::string& why) {
  return message::kReadFailed + because(why);
}

std::string cannot_write(const std::string& piece, const std::string& why) {
  return message::kCannotWrite + piece + because(why);
}

std::string would_overwrite_source(const std::string& piece) {
  return message::kWouldOverwriteSource + piece;
}

std::string would_overwrite_own_piece(const std::string& piece) {
  return message::kWouldOverwriteOwnPiece + piece;
}

// Raising `total` to the listed count lets the default 0 mean just the listed failures. For
// example, with 2 listed and a total of 5, the header shows 5, two failure lines follow, and a
// closing line counts the 3 more.
std::string report_of(const std::vector<Failure>& listed, std::size_t total) {
  if (total < listed.size()) total = listed.size();
  std::string text = message::kFinishedWithFaultsBefore + std::to_string(total) +
                     message::kFinishedWithFaultsAfter;
  for (const Failure& f : listed) text += "\r\n" + f.source + message::kReasonSeparator + f.reason;
  if (total > listed.size()) {
    text += "\r\n" + std::string(message::kMoreFaultsBefore) +
            std::to_string(total - listed.size()) + message::kMoreFaultsAfter;
  }
  return text;
}

DiskRun::DiskRun() {
  // `out` is kept without a trailing separator; piece_path adds one.
  out = dir / "out";
  make_dir(out);
  host.folder = out;  // the stem brings the separator
}

std::string DiskRun::source(const std::string& name, const std::string& bytes) {
  const std::string path = dir / name;
  EXPECT_TRUE(write_bytes(path, bytes));
  host.sources.push_back(path);
  return path;
}

// With stem "a" and k 2, this gives out + separator + "a2.txt".
std::string DiskRun::piece_path(const std::string& stem, int k, const std::string& folder) const {
  return (folder.empty() ? out : folder) + TempDir::sep() + stem + std::to_string(k) + ".txt";
}

void DiskRun::expect_pieces(const std::string& stem, const std::vector<std::string>& expected,
                            const std::string& folder) const {
  for (std::size_t k = 1; k <= expected.size(); ++k) {
    std::string bytes;
    EXPECT_TRUE(read_bytes(piece_path(stem, static_cast<int>(k), folder), &bytes)) << stem << k;
    EXPECT_EQ(bytes, expected[k - 1]) << stem << k;
  }
  // Checking that the piece after the last expected one is absent makes an extra piece fail the
  // test.
  const std::string next = piece_path(stem, static_cast<int>(expected.size()) + 1, folder);
  EXPECT_FALSE(file_exists(next)) << next << " should not exist";
}

void DiskRun::expect_ended_with(const std::string& message) const {
  // The host must have seen exactly these three calls, in this order.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"disable", "enable", "message"}));
  EXPECT_EQ(host.messages, std::vector<std::string>{message});
}
