#include "split/cut_rule.h"

#include <cstring>

#include "split/text/char_walk.h"
#include "split/text/utf8.h"

namespace {

// The first block of the backward scan: a text with line breaks finds its cut in it.
constexpr std::size_t kFirstScanBlock = 4096;

// The chunk's bytes, block by block: from memory, or read from the source into a buffer.
class Blocks {
 public:
  virtual ~Blocks() = default;
  // The bytes [lo, hi), or null on a read error.
  virtual const char* get(uint64_t lo, uint64_t hi) = 0;
  // The largest block worth asking for.
  virtual std::size_t largest() const = 0;
};

class MemoryBlocks : public Blocks {
 public:
  MemoryBlocks(const char* bytes, std::size_t length) : bytes_(bytes), length_(length) {}
  const char* get(uint64_t lo, uint64_t) override { return bytes_ + lo; }
  std::size_t largest() const override { return length_; }

 private:
  const char* bytes_;
  std::size_t length_;
};

class ReaderBlocks : public Blocks {
 public:
  ReaderBlocks(const ByteReader& source, char* buffer, std::size_t size)
      : source_(source), buffer_(buffer), size_(size) {}
  const char* get(uint64_t lo, uint64_t hi) override {
    const std::size_t length = static_cast<std::size_t>(hi - lo);
    return source_.read_at(lo, buffer_, length) == static_cast<int64_t>(length) ? buffer_ : nullptr;
  }
  std::size_t largest() const override { return size_; }

 private:
  const ByteReader& source_;
  char* buffer_;
  std::size_t size_;
};

// The last `byte` in [from, to), or null.
const char* last_of(const char* from, const char* to, char byte) {
  if (from >= to) return nullptr;
#ifdef __GLIBC__
  return static_cast<const char*>(memrchr(from, byte, static_cast<std::size_t>(to - from)));
#else
  for (const char* p = to; p != from;) {
    if (*--p == byte) return p;
  }
  return nullptr;
#endif
}

// What the backward scan has learnt so far.
struct Scan {
  uint64_t floor = 0;  // the lowest offset a break may be cut before: after the first character
  std::optional<uint64_t> lone_break;  // the highest CR or lone LF seen
  // The double-byte code pages: the offset after the highest byte that ends a character
  // whatever the walk, from which the walk to the chunk's end can start; unset until found.
  std::optional<uint64_t> walk_from;

  void note_lone_break(uint64_t at) {
    if (!lone_break || at > *lone_break) lone_break = at;
  }
};

// Rules a and b over the bytes of the block [lo, lo + length) at `b`: the cut when the block
// holds the chunk's last CR LF. The blocks overlap by one byte, so an LF at the block's first
// byte is judged with its predecessor in the next block down.
std::optional<uint64_t> scan_bytes(Scan& scan, uint64_t lo, const char* b, std::size_t length) {
  const std::size_t first = scan.floor > lo ? static_cast<std::size_t>(scan.floor - lo) : 0;
  const char* floor = b + first;
  const char* top = b + length;

  // LFs from the top down: a CR before one is the last CR LF; the first LF without a CR is
  // the highest lone LF, after which only CR LFs matter, and the CR search finds them.
  for (const char* lf = last_of(floor, top, '\n'); lf; lf = last_of(floor, lf - 1, '\n')) {
    if (lf == b) break;
    if (lf[-1] != '\r') {
      scan.note_lone_break(lo + static_cast<uint64_t>(lf - b));
      break;
    }
    if (lf - 1 >= floor) return lo + static_cast<uint64_t>(lf - 1 - b);
  }
  for (const char* cr = last_of(floor, top, '\r'); cr; cr = last_of(floor, cr, '\r')) {
    if (cr + 1 < top && cr[1] == '\n') return lo + static_cast<uint64_t>(cr - b);
    scan.note_lone_break(lo + static_cast<uint64_t>(cr - b));
  }
  return std::nullopt;
}

// For a double-byte code page: the highest byte in the block that ends a character, if not
// found above.
void note_walk_start(Scan& scan, Encoding encoding, uint64_t lo, const char* b,
                     std::size_t length) {
  if (scan.walk_from) return;
  for (std::size_t i = length; i > 0; --i) {
    if (double_byte_ends_character(encoding, static_cast<unsigned char>(b[i - 1]))) {
      scan.walk_from = lo + i;
      return;
    }
  }
}

unsigned unit_at(const char* p, bool little_endian) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return little_endian ? u[0] | unsigned{u[1]} << 8 : unsigned{u[0]} << 8 | u[1];
}

// Rules a and b over the code units of the block [lo, lo + length): the blocks overlap by one
// unit, and `above` is the unit right after the block inside the chunk, if any.
std::optional<uint64_t> scan_units(Scan& scan, uint64_t lo, const char* b, std::size_t length,
                                   bool little_endian, std::optional<unsigned> above) {
  for (std::size_t at = length; at >= 2; at -= 2) {
    const uint64_t offset = lo + at - 2;
    if (offset < scan.floor) break;
    const unsigned unit = unit_at(b + at - 2, little_endian);
    if (unit == 0x0D) {
      const std::optional<unsigned> next =
          at < length ? std::optional<unsigned>(unit_at(b + at, little_endian)) : above;
      if (next == 0x0Au) return offset;
      scan.note_lone_break(offset);
    } else if (unit == 0x0A && at >= 4) {
      if (unit_at(b + at - 4, little_endian) != 0x0D) scan.note_lone_break(offset);
    }
  }
  return std::nullopt;
}

// Rule c in UTF-8: before a lead byte among the last three whose sequence the chunk cuts off.
uint64_t utf8_whole_end(const unsigned char* tail, uint64_t tail_start, uint64_t end) {
  const std::size_t n = static_cast<std::size_t>(end - tail_start);
  for (std::size_t k = n; k > 0 && n - k < 3; --k) {
    const unsigned char c = tail[k - 1];
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const Utf8Lead lead = utf8_lead(c);
    // ASCII or a byte that starts nothing: what follows stands alone.
    if (lead.length <= 1) return end;
    const std::size_t have = n - (k - 1);
    if (have >= lead.length) return end;
    // Cut off only when what follows it so far is a valid beginning of its sequence.
    if (have >= 2 && !utf8_fits(lead, 1, tail[k])) return end;
    return tail_start + (k - 1);
  }
  return end;
}

// Rule c in a double-byte code page (936 or 950): walks from `from`, where a character starts,
// to the chunk's end; the piece ends before the first character that the end may cut off.
std::optional<uint64_t> double_byte_whole_end(Blocks& blocks, Encoding encoding, uint64_t from,
                                              uint64_t end) {
  uint64_t p = from;
  while (end - p > 3) {
    const uint64_t hi = end - p > blocks.largest() ? p + blocks.largest() : end;
    const char* b = blocks.get(p, hi);
    if (b == nullptr) return std::nullopt;
    const uint64_t lo = p;
    // Only characters whose four bytes are all in the block are measured here.
    while (hi - p >= 4 && end - p > 3) {
      p += double_byte_char_length(encoding, b + (p - lo), static_cast<std::size_t>(hi - p));
    }
  }
  const char* tail = blocks.get(p, end);
  if (tail == nullptr) return std::nullopt;
  for (uint64_t q = p; q < end;) {
    const std::size_t avail = static_cast<std::size_t>(end - q);
    if (double_byte_may_continue(encoding, tail + (q - p), avail)) return q;
    q += double_byte_char_length(encoding, tail + (q - p), avail);
  }
  return end;
}

std::optional<uint64_t> cut_chunk(Blocks& blocks, uint64_t start, uint64_t end, Encoding encoding) {
  const bool units = encoding == Encoding::utf16le || encoding == Encoding::utf16be;
  const bool little_endian = encoding == Encoding::utf16le;
  const bool double_byte = encoding == Encoding::gbk || encoding == Encoding::big5;
  const std::size_t unit = units ? 2 : 1;
  // Whole code units only: a byte left over at the end belongs to the next piece.
  const uint64_t last = units ? start + ((end - start) & ~uint64_t{1}) : end;
  if (last - start < 2 * unit) return end;  // a single character keeps its bytes

  Scan scan;
  scan.floor = start + unit;
  std::size_t block = blocks.largest() < kFirstScanBlock ? blocks.largest() : kFirstScanBlock;
  if (units) block &= ~std::size_t{1};
  std::optional<unsigned> above;  // UTF-16: the unit above the current block
  for (uint64_t hi = last;;) {
    const uint64_t lo = hi - start > block ? hi - block : start;
    const char* b = blocks.get(lo, hi);
    if (b == nullptr) return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(hi - lo);
    const std::optional<uint64_t> cut = units
                                            ? scan_units(scan, lo, b, length, little_endian, above)
                                            : scan_bytes(scan, lo, b, length);
    if (cut) return cut;
    if (double_byte) note_walk_start(scan, encoding, lo, b, length);
    if (lo == start) break;
    if (units) above = unit_at(b + 2, little_endian);  // right after the next block's top unit
    hi = lo + unit;  // one character of overlap: a break at lo is judged with its predecessor
    if (block < blocks.largest()) {
      block = block * 2 < blocks.largest() ? block * 2 : blocks.largest();
      if (units) block &= ~std::size_t{1};
    }
  }
  if (scan.lone_break) return scan.lone_break;

  std::optional<uint64_t> whole;
  switch (encoding) {
    case Encoding::gbk:
    case Encoding::big5:
      whole = double_byte_whole_end(blocks, encoding, scan.walk_from.value_or(start), last);
      break;
    case Encoding::utf8: {
      const uint64_t tail_start = last - start > 4 ? last - 4 : start;
      const char* tail = blocks.get(tail_start, last);
      if (tail == nullptr) return std::nullopt;
      whole = utf8_whole_end(reinterpret_cast<const unsigned char*>(tail), tail_start, last);
      break;
    }
    case Encoding::utf16le:
    case Encoding::utf16be: {
      const char* tail = blocks.get(last - 2, last);
      if (tail == nullptr) return std::nullopt;
      const unsigned unit_value = unit_at(tail, little_endian);
      whole = unit_value >= 0xD800 && unit_value <= 0xDBFF ? last - 2 : last;  // a high surrogate
      break;
    }
  }
  if (!whole) return std::nullopt;
  return *whole > start ? *whole : end;  // every piece keeps at least one character
}

}  // namespace

std::size_t find_cut_in_memory(const char* chunk, std::size_t length, Encoding encoding) {
  if (length == 0) return 0;
  MemoryBlocks blocks(chunk, length);
  return static_cast<std::size_t>(*cut_chunk(blocks, 0, length, encoding));
}

std::optional<uint64_t> find_cut(const ByteReader& source, uint64_t start, uint64_t end,
                                 Encoding encoding, char* buffer, std::size_t buffer_size) {
  if (buffer_size < 4 || end <= start) return std::nullopt;
  ReaderBlocks blocks(source, buffer, buffer_size);
  // A source shorter than the chunk: the scan from the end finds out at its first read.
  return cut_chunk(blocks, start, end, encoding);
}
