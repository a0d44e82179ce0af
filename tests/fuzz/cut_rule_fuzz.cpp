// The cut rule against its forward model, for any bytes, encoding, chunk length and buffer
// size: the backward scan over a reader, the scan of a chunk in memory and the model agree on
// every piece of a whole split, and every piece keeps the promises of the rule.
#include <cstring>
#include <memory>
#include <string>

#include "split/cut_rule.h"
#include "tests/fuzz/code_page.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/split_model.h"

namespace {

// A source in memory that aborts on any read outside the chunk being cut.
class ChunkReader : public ByteReader {
 public:
  explicit ChunkReader(const std::string& bytes) : bytes_(bytes) {}
  void allow(uint64_t from, uint64_t to, std::size_t buffer_size) {
    from_ = from;
    to_ = to;
    buffer_size_ = buffer_size;
  }
  int64_t read_at(uint64_t offset, char* buffer, std::size_t length) const override {
    FUZZ_CHECK(offset >= from_ && offset + length <= to_);
    FUZZ_CHECK(length <= buffer_size_);
    std::memcpy(buffer, bytes_.data() + offset, length);
    return static_cast<int64_t>(length);
  }

 private:
  const std::string& bytes_;
  uint64_t from_ = 0, to_ = 0;
  std::size_t buffer_size_ = 0;
};

bool in_units(Encoding encoding) {
  return encoding == Encoding::utf16le || encoding == Encoding::utf16be;
}

// Whether the character-sized item at `i` of the chunk is a line break: the byte 0x0D or
// 0x0A, or in UTF-16 the code unit.
bool is_break_at(const std::string& chunk, std::size_t i, Encoding encoding, char which) {
  if (!in_units(encoding)) return chunk[i] == which;
  if (i + 1 >= chunk.size()) return false;
  const bool le = encoding == Encoding::utf16le;
  return chunk[i + (le ? 0 : 1)] == which && chunk[i + (le ? 1 : 0)] == '\0';
}

// A lone line break after the chunk's first character, or a CR LF starting there.
bool has_line_break(const std::string& chunk, Encoding encoding) {
  const std::size_t step = in_units(encoding) ? 2 : 1;
  for (std::size_t i = step; i + step <= chunk.size(); i += step) {
    if (is_break_at(chunk, i, encoding, '\r') ||
        (is_break_at(chunk, i, encoding, '\n') && !is_break_at(chunk, i - step, encoding, '\r'))) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const uint32_t chunk_choice = input.number(2);
  const std::size_t buffer_size = 4 + input.number(2) % 600;
  const uint32_t choice = input.number(1);
  const Encoding encodings[] = {Encoding::gbk, Encoding::utf8, Encoding::utf16le,
                                Encoding::utf16be};
  // Bits 0-1 the encoding, bit 2 made valid (a double-byte code page), bit 3 Big5 for 936.
  Encoding encoding = encodings[choice % 4];
  if (encoding == Encoding::gbk && (choice / 8) % 2 == 1) encoding = Encoding::big5;
  const bool double_byte = encoding == Encoding::gbk || encoding == Encoding::big5;
  const bool make_valid = double_byte && (choice / 4) % 2 == 1;
  const std::string raw = input.rest();
  const std::string source = !make_valid                 ? raw
                             : encoding == Encoding::gbk ? as_valid_cp936(raw)
                                                         : as_valid_big5(raw);
  if (source.empty()) return 0;
  std::size_t n = 1 + chunk_choice % source.size();                    // the chunk length
  if (in_units(encoding) && n % 2 == 1 && n + 1 < source.size()) ++n;  // real chunks are even

  std::vector<bool> starts;
  const bool valid = is_valid_text(source, encoding, &starts);
  const std::unique_ptr<char[]> buffer(new char[buffer_size]);
  ChunkReader reader(source);
  std::size_t joined = 0;
  for (std::size_t start = 0; start < source.size();) {
    if (source.size() - start <= n) {  // the chunk reaches the end: the last piece, whole
      joined += source.size() - start;
      break;
    }
    const std::string chunk = source.substr(start, n);
    reader.allow(start, start + n, buffer_size);
    const std::optional<uint64_t> cut =
        find_cut(reader, start, start + n, encoding, buffer.get(), buffer_size);
    FUZZ_CHECK(cut.has_value());
    const std::size_t piece = static_cast<std::size_t>(*cut - start);

    const std::unique_ptr<char[]> exact(new char[n]);  // no byte to spare around the chunk
    std::memcpy(exact.get(), chunk.data(), n);
    FUZZ_CHECK(find_cut_in_memory(exact.get(), n, encoding) == piece);
    FUZZ_CHECK(model_piece_length(chunk, encoding) == piece);

    FUZZ_CHECK(piece >= 1 && piece <= n);
    // A chunk of one character is a piece of one character, whatever it divides; real chunks
    // have at least 1,024 bytes.
    if (n >= 4) {
      const std::size_t step = in_units(encoding) ? 2 : 1;
      if (step == 1 || piece % 2 == 0) {
        FUZZ_CHECK(!(is_break_at(source, start + piece - step, encoding, '\r') &&
                     is_break_at(source, start + piece, encoding, '\n')));
      }
      if (in_units(encoding)) FUZZ_CHECK(piece % 2 == 0 || start + piece == start + n);
      // The last resort never divides a character of the double-byte walk from the chunk's
      // start...
      if (double_byte && !has_line_break(chunk, encoding)) {
        FUZZ_CHECK(walk_boundary(source, start, start + piece, encoding == Encoding::big5));
      }
      // ...and no cut divides a character of valid text.
      if (valid) FUZZ_CHECK(starts[start + piece]);
    }
    joined += piece;
    start += piece;
  }
  FUZZ_CHECK(joined == source.size());
  return 0;
}
