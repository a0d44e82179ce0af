/*
 * Checks find_cut, which chooses how long a piece of a chunk is so that it ends before a line
 * break where one counts and never ends inside a character. Every expected length is tested three
 * ways: the backward scan through a buffer over a reader, find_cut_in_memory on the chunk's bytes,
 * and model_piece_length from the forward model. Fixed tables cover GBK, UTF-8, UTF-16 in both
 * byte orders and Big5. Other tests bound how much of a chunk the scan reads, check the failure
 * when the source is short, and compare against the model on random bytes.
 */
#include "split/cut_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/memory_reader.h"
#include "tests/support/split_model.h"

namespace {

// Piece length for a chunk that is the whole of `chunk` followed by one more character, found
// both ways: scanning back through a small buffer, and in memory.
std::size_t cut_of(const std::string& chunk, Encoding encoding = Encoding::gbk,
                   std::size_t buffer_size = 64) {
  // Two bytes follow the chunk, so the source is longer than the chunk and the scan has data past
  // its end.
  MemoryReader reader(chunk + "!!");
  std::vector<char> buffer(buffer_size);
  // find_cut returns an absolute offset; with the chunk starting at 0 that offset is the piece's
  // length.
  const std::optional<uint64_t> cut =
      find_cut(reader, 0, chunk.size(), encoding, buffer.data(), buffer.size());
  EXPECT_TRUE(cut.has_value());
  // value_or(0) still lets the in-memory result be compared when the scan failed, which the line
  // above already reports.
  EXPECT_EQ(cut.value_or(0), find_cut_in_memory(chunk.data(), chunk.size(), encoding))
      << "in memory";
  return cut ? static_cast<std::size_t>(*cut) : 0;
}

// piece is the expected length in bytes of the piece taken from chunk.
struct CutCase {
  const char* name;
  std::string chunk;
  std::size_t piece;
};

TEST(FindCut, FollowsTheCutRules) {
  // For "ab\r\ncd\r\nef" the last CR LF begins at 6, so the piece is "ab\r\ncd" and the CR LF
  // opens the next piece. For "a\xB0\xB0\xB0" the first two high bytes pair into a character and
  // the third is a lead byte with no trail, so the piece stops at 3.
  const CutCase cases[] = {
      {"before the last CR LF", "ab\r\ncd\r\nef", 6},
      {"CR LF beats a later lone CR", "ab\r\ncd\r", 2},
      {"CR LF must lie wholly inside", "abcd\r", 4},  // the LF is outside
      {"CR LF at the first byte does not count", "\r\nabcdef", 8},
      {"CR LF beats a later lone LF", "a\r\nbc\nde\nf", 1},
      {"lone LF", "abc\ndef\nghi", 7},
      {"lone CR", "abc\rdef\rghi", 7},
      {"never between CR and LF", "\r\nabc", 5},  // LF at 1 follows CR at 0
      {"lone break at the first byte does not count", "\nabcdef", 7},
      {"LF at the second byte counts", "a\nbcdef", 1},
      {"no break: the whole chunk", "abcdefgh", 8},
      {"lead byte last goes on", "abc\xB0", 3},
      {"trail byte last stays", "ab\xB0\xA1", 4},
      {"high run of odd length before the last", "a\xB0\xB0\xB0\xB0", 5},
      {"high run of even length before the last", "a\xB0\xB0\xB0", 3},
      {"all high, odd length", "\xB0\xB0\xB0", 2},
      {"the euro sign 0x80 stands alone", "ab\x80\xD6\xD0", 5},
      {"0xFF stands alone", "ab\xFF\xD6", 3},
      {"four-byte character whole", "ab\x81\x30\x81\x30", 6},
      {"four-byte character cut after three", "ab\x81\x30\x81", 2},
      {"four-byte character cut after two", "ab\x81\x39", 2},
      {"lead and digit not followed by lead", "ab\x81\x30x", 5},
      {"a digit does not end a character", "\xD6\xD0\x95\x32\x82\x36\x81", 6},
      {"NUL and SUB are data",
       std::string("ab\0c\x1A"
                   "d",
                   6),
       6},
      {"NUL inside a character", std::string("a\xB0\0", 3), 3},
      {"CR as a trail byte still breaks", "ab\xB0\r\ncd", 3},
  };
  // The model is held to the same table, so a later test can use it as the reference for random
  // input.
  for (const CutCase& c : cases) {
    EXPECT_EQ(cut_of(c.chunk), c.piece) << c.name;
    EXPECT_EQ(model_piece_length(c.chunk), c.piece) << "model: " << c.name;
  }
}

TEST(FindCut, FollowsTheCutRulesInEveryEncoding) {
  struct EncodedCase {
    const char* name;
    Encoding encoding;
    std::string chunk;
    std::size_t piece;
  };
  using namespace std::string_literals;  // "\0"s keeps its NUL bytes
  // CR LF as two UTF-16 code units in each byte order; the "s" literals keep the zero bytes that a
  // plain literal would end at.
  const std::string le_crlf = "\r\0\n\0"s, be_crlf = "\0\r\0\n"s;
  const std::string shang_le = "\x0A\x4E"s, bu_le = "\x0D\x4E"s;  // 上 and 不
  // In "UTF-16LE CR LF" the bytes are "a\0" then the CR LF units, so the piece is the 2 bytes
  // before the CR. Lengths in UTF-16 are always even unless the chunk itself ends on an odd byte.
  const EncodedCase cases[] = {
      {"UTF-8 lines", Encoding::utf8, "\xE4\xB8\xAD\r\n\xE6\x96\x87", 3},
      {"UTF-8 three-byte character cut", Encoding::utf8, "ab\xE4\xB8\xAD\xE6\x96", 5},
      {"UTF-8 three-byte character whole", Encoding::utf8, "ab\xE4\xB8\xAD", 5},
      {"UTF-8 four-byte character cut after one", Encoding::utf8, "ab\xF0", 2},
      {"UTF-8 four-byte character cut after three", Encoding::utf8, "ab\xF0\x9F\x98", 2},
      {"UTF-8 four-byte character whole", Encoding::utf8, "ab\xF0\x9F\x98\x80", 6},
      {"UTF-8 stray continuation bytes", Encoding::utf8, "ab\x80\x80", 4},
      {"UTF-8 a lead byte that starts nothing", Encoding::utf8, "ab\xC0", 3},
      {"UTF-8 an overlong beginning", Encoding::utf8, "ab\xE0\x80", 4},
      {"UTF-8 not a double-byte pair", Encoding::utf8, "a\xE4\xB8\xAD\xE6\x96\x87", 7},
      {"UTF-16LE CR LF", Encoding::utf16le, "a\0"s + le_crlf + "b\0c\0"s, 2},
      {"UTF-16LE CR LF at the start does not count", Encoding::utf16le, le_crlf + "b\0c\0"s, 8},
      {"UTF-16LE bytes of 上 and 不 are no breaks", Encoding::utf16le,
       "a\0"s + shang_le + bu_le + "b\0"s, 8},
      {"UTF-16LE lone LF", Encoding::utf16le, "a\0\n\0b\0"s, 2},
      {"UTF-16LE CR alone at the end", Encoding::utf16le, "a\0b\0\r\0"s, 4},
      {"UTF-16LE high surrogate last goes on", Encoding::utf16le, "a\0b\0\x3D\xD8"s, 4},
      {"UTF-16LE surrogate pair whole", Encoding::utf16le, "a\0\x3D\xD8\x00\xDE"s, 6},
      {"UTF-16LE an odd byte goes on", Encoding::utf16le, "a\0b\0c"s, 4},
      {"UTF-16BE CR LF", Encoding::utf16be, "\0a"s + be_crlf + "\0b"s, 2},
      {"UTF-16BE lone LF read as bytes is no break", Encoding::utf16be, "\0a\x0A\x4E\0b"s, 6},
      {"UTF-16BE high surrogate last goes on", Encoding::utf16be, "\0a\0b\xD8\x3D"s, 4},
      {"Big5 lead byte last goes on", Encoding::big5, "ab\xA4", 2},
      {"Big5 trail 0x40 to 0x7E stays", Encoding::big5, "ab\xA4\x40", 4},        // 一
      {"Big5 a backslash trail stays", Encoding::big5, "a\xB3\x5C\xA5\x5C", 5},  // 許功
      {"Big5 trail 0xA1 to 0xFE stays", Encoding::big5, "ab\xA4\xA4", 4},        // 中
      {"Big5 high run of odd length", Encoding::big5, "a\xA4\xA4\xA4\xA4\xA4", 5},
      {"Big5 high run of even length", Encoding::big5, "a\xA4\xA4\xA4", 3},
      {"Big5 a lead byte before 0x7F stands alone", Encoding::big5, "ab\xA4\x7F\xA4", 4},
      {"Big5 0xA0 is no trail, and a lead byte last goes on", Encoding::big5, "ab\xA4\xA0", 3},
      {"Big5 0x80 and 0xFF stand alone", Encoding::big5, "ab\x80\xFF", 4},
      {"Big5 lead bytes 0x81 to 0xA0 are never trails", Encoding::big5, "a\x81\x81\x81", 3},
      {"Big5 a digit is no trail", Encoding::big5, "ab\x81\x30\x81", 4},
      {"Big5 CR after a lead byte still breaks", Encoding::big5, "ab\xA4\r\ncd", 3},
      {"Big5 ideographic space A1 40 whole", Encoding::big5, "\xA1\x40\xA1\x40", 4},
  };
  for (const EncodedCase& c : cases) {
    EXPECT_EQ(cut_of(c.chunk, c.encoding), c.piece) << c.name;
    EXPECT_EQ(model_piece_length(c.chunk, c.encoding), c.piece) << "model: " << c.name;
  }
}

// About 1 MB of 62-byte lines and then "tail": the last CR LF starts 6 bytes before the chunk's
// end, so the cut is there, and the scan must find it by reading at most 4096 bytes instead of the
// whole chunk.
TEST(FindCut, ReadsOnlyTheTailOfACrLfChunk) {
  std::string chunk;
  while (chunk.size() < 1000000) chunk += std::string(60, 'x') + "\r\n";
  chunk += "tail";
  MemoryReader reader(chunk + "!");
  std::vector<char> buffer(1 << 20);
  ASSERT_EQ(find_cut(reader, 0, chunk.size(), Encoding::gbk, buffer.data(), buffer.size()),
            std::optional<uint64_t>(chunk.size() - 6));
  EXPECT_LE(reader.bytes_read, 4096u);
}

// The chunk ends at 20 but the source holds 8 bytes, so find_cut must report failure with an empty
// result rather than cut.
TEST(FindCut, FailsWhenTheSourceIsShorterThanTheChunk) {
  MemoryReader reader("abc\r\ndef");
  std::vector<char> buffer(16);
  EXPECT_FALSE(find_cut(reader, 0, 20, Encoding::gbk, buffer.data(), buffer.size()).has_value());
}

// Random chunks at random offsets, scanned through buffers from 4 bytes up: the backward
// scan must agree with the forward model everywhere, block edges included, in every encoding.
TEST(FindCut, AgreesWithTheModelForAnyBytesAndBufferSize) {
  // A fixed seed makes every round, and any failure printed below, repeat exactly.
  std::mt19937 rng(20261211);
  // Each alphabet mixes line breaks with bytes that start, end or break characters in its
  // encoding; repeated entries make those bytes more frequent.
  const std::string alphabets[] = {
      std::string("ab\r\n\r\n\0\x1A\x81\xB0\xFF\x5C\x80\x30\x39", 15),      // 936
      std::string("ab\r\n\r\n\0\xE4\xB8\xAD\xF0\x9F\x80\xC0\xED\xA0", 16),  // UTF-8
      std::string("a\r\n\0\0\0\x4E\xD8\xDC\x3D", 10),                       // UTF-16 units' bytes
      std::string("a\r\n\n\x81\xA0\xA1\xA4\xFE\x40\x5C\x7E\x7F\x80\xFF\x30", 16),  // 950
  };
  const Encoding encodings[] = {Encoding::gbk, Encoding::utf8, Encoding::utf16le, Encoding::utf16be,
                                Encoding::big5};
  // Maps each entry of encodings to its alphabet; both UTF-16 byte orders share one.
  const std::size_t alphabet_of[] = {0, 1, 2, 2, 3};
  for (int round = 0; round < 50000; ++round) {
    const Encoding encoding = encodings[round % 5];
    const std::string& alphabet = alphabets[alphabet_of[round % 5]];
    // At least 2 bytes, so the range for start below is never empty.
    std::string bytes(2 + rng() % 200, 'a');
    const std::size_t kinds = 1 + rng() % alphabet.size();  // some rounds use few kinds of byte
    for (char& c : bytes) c = alphabet[rng() % kinds];
    // start lies in 0 to size-2; in UTF-16 it is rounded down to an even offset so the chunk
    // begins on a code unit.
    std::size_t start = rng() % (bytes.size() - 1);
    if (encoding == Encoding::utf16le || encoding == Encoding::utf16be) start &= ~std::size_t{1};
    // end lies in start+1 to size, so the chunk is never empty: with 10 bytes and start 3, end
    // runs from 4 to 10.
    const std::size_t end = start + 1 + rng() % (bytes.size() - start);
    // Buffers of 4 to 43 bytes put block edges at many places inside chunks of up to 200 bytes.
    const std::size_t buffer_size = 4 + rng() % 40;
    MemoryReader reader(bytes);
    std::vector<char> buffer(buffer_size);
    const std::optional<uint64_t> cut =
        find_cut(reader, start, end, encoding, buffer.data(), buffer_size);
    ASSERT_TRUE(cut.has_value());
    const std::string chunk = bytes.substr(start, end - start);
    // The model measures within the chunk, so start is added to match find_cut's absolute offset.
    const std::size_t expected = start + model_piece_length(chunk, encoding);
    ASSERT_EQ(*cut, expected) << testing::PrintToString(bytes) << " start " << start << " end "
                              << end << " buffer " << buffer_size << " encoding "
                              << static_cast<int>(encoding);
    // find_cut_in_memory sees only the chunk, so its result is compared with the length, not the
    // offset.
    ASSERT_EQ(find_cut_in_memory(chunk.data(), chunk.size(), encoding), expected - start);
  }
}

}  // namespace
