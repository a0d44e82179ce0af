// Sources in every encoding Quorvane meets, cut at sizes that force every rule: every piece
// is valid text of the source's encoding on its own, every cut that can fall before a line
// break does, the pieces are those of the forward model, and joined they are the source.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "split/split_run.h"
#include "split/text/text_codec.h"
#include "tests/support/split_fixture.h"
#include "tests/support/split_model.h"
#include "tests/support/text_check.h"

namespace {

// A character of the test alphabet, as each encoding writes it.
struct Character {
  char32_t code_point;
  const char* gbk;   // null where code page 936 has no form for it
  const char* big5;  // null where code page 950 has none
};

// Common Chinese characters (上 0A 4E and 不 0D 4E look like line breaks in UTF-16LE bytes),
// punctuation, letters, the euro sign (0x80 in code page 936), GB18030's four-byte forms in
// the BMP and beyond it (surrogate pairs in UTF-16), traditional characters whose trail bytes
// are ASCII in GBK or Big5 (許 is B3 5C in Big5, a backslash), the Big5 ideographic space A1 40
// and 碁 from Microsoft's extension of Big5.
const Character kAlphabet[] = {
    {U'中', "\xD6\xD0", "\xA4\xA4"},
    {U'文', "\xCE\xC4", "\xA4\xE5"},
    {U'说', "\xCB\xB5", nullptr},
    {U'上', "\xC9\xCF", "\xA4\x57"},
    {U'不', "\xB2\xBB", "\xA4\xA3"},
    {U'这', "\xD5\xE2", nullptr},
    {U'道', "\xB5\xC0", "\xB9\x44"},
    {U'，', "\xA3\xAC", "\xA1\x41"},
    {U'。', "\xA1\xA3", "\xA1\x43"},
    {U'a', "a", "a"},
    {U'7', "7", "7"},
    {U' ', " ", " "},
    {U'€', "\x80", "\xA3\xE1"},
    {U'㐀', "\x81\x39\xEE\x39", nullptr},
    {U'¥', "\x81\x30\x84\x36", nullptr},  // Big5 A2 44 is the full-width ￥
    {U'𠀀', "\x95\x32\x82\x36", nullptr},
    {U'𪚥', "\x98\x35\xEE\x37", nullptr},
    {U'說', "\xD5\x66", "\xBB\xA1"},
    {U'這', "\xDF\x40", "\xB3\x6F"},
    {U'許', "\xD4\x53", "\xB3\x5C"},
    {U'功', "\xB9\xA6", "\xA5\x5C"},
    {U'一', "\xD2\xBB", "\xA4\x40"},
    {U'\u3000', "\xA1\xA1", "\xA1\x40"},
    {U'「', "\xA1\xB8", "\xA1\x75"},
    {U'碁', "\xB3\x9E", "\xF9\xD6"},
};

void append(std::string* out, const Character& c, Encoding encoding) {
  switch (encoding) {
    case Encoding::gbk:
      *out += c.gbk;
      return;
    case Encoding::big5:
      *out += c.big5;
      return;
    case Encoding::utf8:
      *out += encode_utf8(std::u32string(1, c.code_point));
      return;
    case Encoding::utf16le:
    case Encoding::utf16be: {
      const auto unit = [&](unsigned u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out->push_back(encoding == Encoding::utf16le ? low : high);
        out->push_back(encoding == Encoding::utf16le ? high : low);
      };
      if (c.code_point < 0x10000) {
        unit(static_cast<unsigned>(c.code_point));
      } else {
        unit(0xD800 + static_cast<unsigned>((c.code_point - 0x10000) >> 10));
        unit(0xDC00 + static_cast<unsigned>((c.code_point - 0x10000) & 0x3FF));
      }
      return;
    }
  }
}

// An ASCII character, as every encoding writes it.
void append_ascii(std::string* out, char c, Encoding encoding) {
  const char bytes[] = {c, '\0'};
  append(out, Character{char32_t(c), bytes, bytes}, encoding);
}

// The characters of the alphabet that `encoding` can write.
std::vector<Character> alphabet_of(Encoding encoding) {
  std::vector<Character> alphabet;
  for (const Character& c : kAlphabet) {
    if ((encoding != Encoding::gbk || c.gbk) && (encoding != Encoding::big5 || c.big5))
      alphabet.push_back(c);
  }
  return alphabet;
}

struct Book {
  const char* name;
  Encoding encoding;
  bool byte_order_mark;
  const char* line_break;
  std::size_t shortest, longest;  // characters per paragraph
  std::size_t characters;         // in all
  std::vector<int> sizes_kb;
};

std::string write_book(const Book& book, unsigned seed) {
  std::mt19937 rng(seed);
  const std::vector<Character> alphabet = alphabet_of(book.encoding);
  std::string text;
  if (book.byte_order_mark) append(&text, Character{0xFEFF, "", ""}, book.encoding);
  std::size_t written = 0;
  while (written < book.characters) {
    const std::size_t length = book.shortest + rng() % (book.longest - book.shortest + 1);
    for (std::size_t i = 0; i < length; ++i) {
      append(&text, alphabet[rng() % alphabet.size()], book.encoding);
    }
    for (const char* b = book.line_break; *b; ++b) append_ascii(&text, *b, book.encoding);
    written += length;
  }
  return text;
}

bool in_units(Encoding encoding) {
  return encoding == Encoding::utf16le || encoding == Encoding::utf16be;
}

// The item at `at` is `which`: a byte, or in UTF-16 a code unit.
bool is_item(const std::string& text, std::size_t at, Encoding encoding, char which) {
  if (!in_units(encoding)) return at < text.size() && text[at] == which;
  if (at + 1 >= text.size()) return false;
  const std::size_t low = encoding == Encoding::utf16le ? at : at + 1;
  return text[low] == which && text[low ^ 1] == '\0';
}

// A piece may end before the item at `at`: a CR, or an LF that no CR comes before.
bool is_break(const std::string& text, std::size_t at, Encoding encoding) {
  const std::size_t step = in_units(encoding) ? 2 : 1;
  return is_item(text, at, encoding, '\r') ||
         (is_item(text, at, encoding, '\n') &&
          !(at >= step && is_item(text, at - step, encoding, '\r')));
}

// The alphabet's bytes, written from the code pages' own tables, are what the decoder reads.
TEST(EncodedAlphabet, DecodesToItsCharacters) {
  for (const Character& c : kAlphabet) {
    const std::u32string expected(1, c.code_point);
    if (c.gbk) {
      EXPECT_EQ(decode_text(Encoding::gbk, c.gbk), expected) << c.gbk;
    }
    if (c.big5) {
      EXPECT_EQ(decode_text(Encoding::big5, c.big5), expected) << c.big5;
    }
  }
}

using EncodedSplit = DiskRun;

TEST_F(EncodedSplit, EveryPieceIsValidTextAndCutsFallBeforeLineBreaks) {
  const Book books[] = {
      {"GBK, CR LF, short lines", Encoding::gbk, false, "\r\n", 10, 200, 60000, {1, 3}},
      {"GBK, LF, paragraphs longer than a piece",
       Encoding::gbk,
       false,
       "\n",
       1500,
       4000,
       40000,
       {1}},
      {"Big5, CR LF, short lines", Encoding::big5, false, "\r\n", 10, 200, 60000, {1, 3}},
      {"Big5, LF, paragraphs longer than a piece",
       Encoding::big5,
       false,
       "\n",
       1500,
       4000,
       40000,
       {1}},
      {"UTF-8, CR LF, short lines", Encoding::utf8, false, "\r\n", 10, 200, 60000, {1, 2}},
      {"UTF-8, paragraphs of 5 KB", Encoding::utf8, false, "\r\n", 1700, 1700, 34000, {1}},
      {"UTF-8 with a BOM, LF, long paragraphs",
       Encoding::utf8,
       true,
       "\n",
       1000,
       3000,
       40000,
       {1, 2}},
      {"UTF-16LE with a BOM, CR LF", Encoding::utf16le, true, "\r\n", 10, 300, 60000, {1, 3}},
      {"UTF-16LE with a BOM, long paragraphs",
       Encoding::utf16le,
       true,
       "\r\n",
       800,
       3000,
       40000,
       {1}},
      {"UTF-16BE with a BOM, CR LF", Encoding::utf16be, true, "\r\n", 10, 2000, 40000, {1}},
      {"one line of 3 MB", Encoding::utf8, false, "\r\n", 1000000, 1000000, 1000000, {1025}},
  };
  for (const Book& book : books) {
    const std::string text = write_book(book, static_cast<unsigned>(book.characters));
    const std::string path = dir / "book.txt";
    ASSERT_TRUE(write_bytes(path, text));
    for (const int size_kb : book.sizes_kb) {
      // Through the buffer, and with chunks larger than the buffer scanned from the source.
      for (const std::size_t buffer : {std::size_t{1} << 20, std::size_t{300}}) {
        SCOPED_TRACE(std::string(book.name) + ", size " + std::to_string(size_kb) + ", buffer " +
                     std::to_string(buffer));
        TempDir pieces;
        RecordingHost h;
        h.folder = pieces.path();
        h.size = std::to_string(size_kb);
        h.sources = {path};
        RunOptions options;
        options.buffer_size = buffer;
        ASSERT_EQ(run_split(h, options), RunOutcome::completed) << h.messages.at(0);

        const std::size_t n = static_cast<std::size_t>(size_kb) * 1024;
        const std::vector<std::string> model = model_pieces(text, n, book.encoding);
        ASSERT_EQ(list_dir(pieces.path()).size(), model.size());
        std::size_t start = 0;
        for (std::size_t k = 1; k <= model.size(); ++k) {
          std::string piece;
          ASSERT_TRUE(read_bytes(pieces / ("book" + std::to_string(k) + ".txt"), &piece));
          ASSERT_EQ(piece, model[k - 1]) << "piece " << k;
          ASSERT_TRUE(is_valid_text(piece, book.encoding)) << "piece " << k << " is not valid";
          const std::size_t end = start + piece.size();
          if (end < text.size()) {
            // A chunk with a line break after its first character is cut before one.
            const std::size_t step = in_units(book.encoding) ? 2 : 1;
            bool break_in_chunk = false;
            for (std::size_t at = start + step; at + step <= start + n; at += step) {
              break_in_chunk = break_in_chunk || is_break(text, at, book.encoding);
            }
            EXPECT_EQ(is_break(text, end, book.encoding), break_in_chunk) << "piece " << k;
          }
          start = end;
        }
        ASSERT_EQ(start, text.size());
      }
    }
  }
}

// A CR LF that the chunk's end divides opens the next piece whole, in bytes and in code units.
TEST_F(EncodedSplit, ACrLfAcrossTheChunkEdgeOpensTheNextPiece) {
  for (const Encoding encoding :
       {Encoding::gbk, Encoding::big5, Encoding::utf8, Encoding::utf16le, Encoding::utf16be}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    const std::size_t unit = in_units(encoding) ? 2 : 1;
    std::string text;
    while (text.size() < 1024 - unit) append_ascii(&text, 'a', encoding);
    append_ascii(&text, '\r', encoding);  // the chunk's last character
    append_ascii(&text, '\n', encoding);  // the next chunk's first
    while (text.size() < 3000) append_ascii(&text, 'b', encoding);
    TempDir pieces;
    RecordingHost h;
    h.folder = pieces.path();
    h.size = "1";
    ASSERT_TRUE(write_bytes(dir / "edge.txt", text));
    h.sources = {dir / "edge.txt"};
    RunOptions options;
    options.encoding = encoding;
    ASSERT_EQ(run_split(h, options), RunOutcome::completed);
    std::string first, second;
    ASSERT_TRUE(read_bytes(pieces / "edge1.txt", &first));
    ASSERT_TRUE(read_bytes(pieces / "edge2.txt", &second));
    EXPECT_EQ(first, text.substr(0, 1024 - unit));
    EXPECT_EQ(second.substr(0, 2 * unit), text.substr(1024 - unit, 2 * unit));
  }
}

}  // namespace
