// The file layer, the same cases on Linux and under Wine.
#include "split/files/file_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

TEST(SourceFile, OpensOnlyExistingRegularFilesAndSaysWhyNot) {
  TempDir dir;
  make_dir(dir / "folder");
  // The failed opens must store a nonzero error and the good open must store 0. So the error
  // variables start at 0 and `fine` starts at -1, which lets the test see each value overwritten.
  SystemError missing = 0, folder = 0, empty = 0, fine = -1;
  EXPECT_FALSE(SourceFile::open(dir / "missing.txt", &missing).is_open());
  EXPECT_FALSE(SourceFile::open(dir / "folder", &folder).is_open());
  EXPECT_FALSE(SourceFile::open("", &empty).is_open());
  EXPECT_NE(missing, 0);
  EXPECT_NE(folder, 0);
  EXPECT_NE(empty, 0);
  ASSERT_TRUE(write_bytes(dir / "a.txt", "abc"));
  EXPECT_TRUE(SourceFile::open(dir / "a.txt", &fine).is_open());
  EXPECT_EQ(fine, 0);
}

TEST(SourceFile, ReadsAtOffsetsWithNulAndSubAsData) {
  TempDir dir;
  // The explicit length 10 keeps the embedded NULs. NUL, SUB (0x1A), a high byte and CR LF all
  // read back as plain data.
  const std::string bytes("AB\0C\x1A\xB0\0D\r\n", 10);
  ASSERT_TRUE(write_bytes(dir / "a.txt", bytes));
  const SourceFile f = SourceFile::open(dir / "a.txt");
  uint64_t size = 0;
  ASSERT_TRUE(f.size(&size));
  EXPECT_EQ(size, 10u);
  char buffer[32];
  // read_at returns the count of bytes it read, which may be less than asked: 10 from a 10-byte
  // file into a 32-byte buffer.
  EXPECT_EQ(f.read_at(0, buffer, sizeof buffer), 10);
  EXPECT_EQ(std::string(buffer, 10), bytes);
  EXPECT_EQ(f.read_at(7, buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "D\r");
  EXPECT_EQ(f.read_at(10, buffer, 4), 0);  // at the end: nothing, and no error
  EXPECT_EQ(f.read_at(100, buffer, 4), 0);
  // A default-constructed SourceFile has nothing open, and read_at reports that as -1, unlike the
  // 0 returned at or past the end of an open file.
  EXPECT_EQ(SourceFile().read_at(0, buffer, 4), -1);
}

TEST(SourceFile, SharesReadingAndWritingWithOtherPrograms) {
  TempDir dir;
  ASSERT_TRUE(write_bytes(dir / "a.txt", "abc"));
  const SourceFile f = SourceFile::open(dir / "a.txt");
  ASSERT_TRUE(f.is_open());
  // The open handle does not stop another writer. size() then reports the new 6 bytes, so the size
  // is not fixed when the file is opened.
  EXPECT_TRUE(write_bytes(dir / "a.txt", "abcdef"));  // another writer while it is open
  uint64_t size = 0;
  ASSERT_TRUE(f.size(&size));
  EXPECT_EQ(size, 6u);
}

TEST(ProtectedFiles, KnowsListedSourcesWhateverThePathSpelling) {
  TempDir dir;
  ASSERT_TRUE(write_bytes(dir / "a.txt", "abc"));
  ASSERT_TRUE(write_bytes(dir / "b.txt", "abc"));
  // A listed path that does not exist is accepted, but owner_of still reports nobody for it. A
  // path spelt with a "." component names the same file and is still recognized.
  ProtectedFiles files({dir / "a.txt", dir / "missing.txt"});
  const std::string a_again = dir.path() + TempDir::sep() + "." + TempDir::sep() + "a.txt";
  EXPECT_EQ(files.owner_of(a_again), ProtectedFiles::Owner::listed_source);
  EXPECT_EQ(files.owner_of(dir / "b.txt"), ProtectedFiles::Owner::nobody);
  EXPECT_EQ(files.owner_of(dir / "missing.txt"), ProtectedFiles::Owner::nobody);
}

// Each test gets its own temporary folder and an empty ProtectedFiles, which a test may replace
// before it creates pieces.
class PieceFileTest : public testing::Test {
 protected:
  // Writes `bytes` as the piece `name` and finishes it.
  PieceOutcome write_piece(const std::string& name, const std::string& bytes) {
    PieceFile piece;
    const PieceOutcome created = PieceFile::create(dir / name, files, &piece);
    // If create did not succeed, its outcome is returned as it is and nothing is written.
    if (created.kind != PieceOutcome::done) return created;
    EXPECT_EQ(piece.write(bytes.data(), bytes.size()), 0);
    return piece.finish(files);
  }
  std::string bytes_of(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(read_bytes(dir / name, &bytes)) << name;
    return bytes;
  }

  TempDir dir;
  ProtectedFiles files;
};

TEST_F(PieceFileTest, AppearsUnderItsNameOnlyWhenFinished) {
  ASSERT_TRUE(write_bytes(dir / "p.txt", std::string(100, 'z')));
  PieceFile piece;
  ASSERT_EQ(PieceFile::create(dir / "p.txt", files, &piece).kind, PieceOutcome::done);
  ASSERT_EQ(piece.write("a\r\nb\0", 5), 0);
  // Until it is finished the old file is untouched and the bytes wait under another name.
  EXPECT_EQ(bytes_of("p.txt"), std::string(100, 'z'));
  EXPECT_EQ(list_dir(dir.path()), (std::vector<std::string>{"p.txt", "p.txt.part"}));
  ASSERT_EQ(piece.finish(files).kind, PieceOutcome::done);
  EXPECT_EQ(bytes_of("p.txt"), std::string("a\r\nb\0", 5));
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"p.txt"});
}

TEST_F(PieceFileTest, NeverReplacesAListedSourceOrAPieceOfTheSameRun) {
  ASSERT_TRUE(write_bytes(dir / "s.txt", "source"));
  files = ProtectedFiles({dir / "s.txt"});
  const std::string spelt_otherwise = std::string(".") + TempDir::sep() + "s.txt";
  // A listed source is refused whatever the spelling of its path. A second piece of the same name
  // in one run is refused as is_own_piece, which keeps the first piece and leaves no ".part" file.
  EXPECT_EQ(write_piece(spelt_otherwise, "piece").kind, PieceOutcome::is_listed_source);
  {
    // Also while the source is open for reading, as it is during its own split.
    const SourceFile open_source = SourceFile::open(dir / "s.txt");
    EXPECT_EQ(write_piece("s.txt", "piece").kind, PieceOutcome::is_listed_source);
  }
  EXPECT_EQ(bytes_of("s.txt"), "source");

  ASSERT_EQ(write_piece("p.txt", "first").kind, PieceOutcome::done);
  EXPECT_EQ(write_piece("p.txt", "second").kind, PieceOutcome::is_own_piece);
  EXPECT_EQ(bytes_of("p.txt"), "first");
  EXPECT_EQ(list_dir(dir.path()), (std::vector<std::string>{"p.txt", "s.txt"}));
}

TEST_F(PieceFileTest, ALeftoverTemporaryFileIsReplaced) {
  // A ".part" file left at the temporary name does not block creation; it is overwritten and then
  // renamed into place.
  ASSERT_TRUE(write_bytes(dir / "p.txt.part", "left by a stopped run"));
  ASSERT_EQ(write_piece("p.txt", "piece").kind, PieceOutcome::done);
  EXPECT_EQ(bytes_of("p.txt"), "piece");
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"p.txt"});
}

// Writing at a link's name replaces the link itself with a new file, so the file it led to keeps
// its bytes. Symbolic links are checked only off Windows.
TEST_F(PieceFileTest, ALinkAtThePieceNameIsReplacedAndWhatItLedToIsUntouched) {
  ASSERT_TRUE(write_bytes(dir / "precious.txt", "precious"));
  ASSERT_TRUE(make_hard_link(dir / "precious.txt", dir / "hard.txt"));
  ASSERT_EQ(write_piece("hard.txt", "piece").kind, PieceOutcome::done);
  EXPECT_EQ(bytes_of("hard.txt"), "piece");
#ifndef _WIN32
  ASSERT_TRUE(make_symbolic_link(dir / "precious.txt", dir / "soft.txt"));
  ASSERT_EQ(write_piece("soft.txt", "piece").kind, PieceOutcome::done);
  EXPECT_EQ(bytes_of("soft.txt"), "piece");
#endif
  EXPECT_EQ(bytes_of("precious.txt"), "precious");
}

TEST_F(PieceFileTest, FailsForFoldersAndMissingFoldersAndLeavesNothing) {
  make_dir(dir / "folder");
  // create fails with a nonzero error when the name is a folder or when its folder is missing, and
  // in either case it leaves no temporary file.
  PieceOutcome at_folder = write_piece("folder", "piece");
  EXPECT_EQ(at_folder.kind, PieceOutcome::failed);
  EXPECT_NE(at_folder.error, 0);
  PieceOutcome in_missing = write_piece("missing" + std::string(TempDir::sep()) + "p.txt", "x");
  EXPECT_EQ(in_missing.kind, PieceOutcome::failed);
  EXPECT_NE(in_missing.error, 0);
  PieceFile piece;
  EXPECT_EQ(PieceFile::create("", files, &piece).kind, PieceOutcome::failed);
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"folder"});
}

// Destroying a PieceFile that was never finished removes its temporary file, just as discard does.
TEST_F(PieceFileTest, AnUnfinishedPieceLeavesNothing) {
  {
    PieceFile piece;
    ASSERT_EQ(PieceFile::create(dir / "p1.txt", files, &piece).kind, PieceOutcome::done);
    ASSERT_EQ(piece.write("abc", 3), 0);
  }  // neither finished nor discarded
  PieceFile discarded;
  ASSERT_EQ(PieceFile::create(dir / "p2.txt", files, &discarded).kind, PieceOutcome::done);
  discarded.discard();
  EXPECT_TRUE(list_dir(dir.path()).empty());
}

TEST_F(PieceFileTest, CopyRangeCopiesExactlyAndFailsOnAShortSource) {
  std::string bytes(70000, '\0');
  // The pattern i * 7 % 251 repeats only every 251 bytes, so a shifted, repeated or dropped block
  // would show as a mismatch. Copying 65000 bytes through the 1000-byte buffer takes 65 reads.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  ASSERT_TRUE(write_bytes(dir / "s.txt", bytes));
  const SourceFile source = SourceFile::open(dir / "s.txt");
  char buffer[1000];
  SystemError error = 0;
  PieceFile piece;
  ASSERT_EQ(PieceFile::create(dir / "p.txt", files, &piece).kind, PieceOutcome::done);
  ASSERT_EQ(copy_range(source, 123, 65000, piece, buffer, sizeof buffer, &error),
            CopyResult::copied);
  ASSERT_EQ(piece.finish(files).kind, PieceOutcome::done);
  EXPECT_EQ(bytes_of("p.txt"), bytes.substr(123, 65000));

  PieceFile short_piece;
  ASSERT_EQ(PieceFile::create(dir / "q.txt", files, &short_piece).kind, PieceOutcome::done);
  // The source holds 70000 bytes, so the range of 2000 from 69000 runs 1000 bytes past the end.
  // copy_range reports read_failed for it rather than making a short copy.
  EXPECT_EQ(copy_range(source, 69000, 2000, short_piece, buffer, sizeof buffer, &error),
            CopyResult::read_failed);
}

}  // namespace
