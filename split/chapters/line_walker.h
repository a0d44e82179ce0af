// The lines of a source, walked once from its start through one buffer: each line's first
// bytes are shown together in memory; the rest of a line is passed over, or shown in pieces
// as the window moves along it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "split/files/file_io.h"
#include "split/text/encoding.h"

struct LinePiece {
  const char* text = nullptr;  // in the buffer
  std::size_t length = 0;
  bool last = false;  // `length` reaches the line's end
};

struct LineHead {
  uint64_t start = 0;          // the line's first byte (0 for the first line, before a BOM)
  const char* text = nullptr;  // the line's text in the buffer, after a byte-order mark
  std::size_t length = 0;      // bytes at `text`: the whole line, or its first head bytes
  bool whole = false;          // `length` reaches the line's end
};

// Line breaks are CR LF, a lone LF and a lone CR; in UTF-16 they are the code units 0x000D
// and 0x000A at even offsets from the source's start.
class LineWalker {
 public:
  static constexpr std::size_t kMinLinePiece = 16;

  // `head_bytes` is how much of each line's start is shown: at most a quarter of
  // `buffer_size`, which must be at least 64.
  LineWalker(const ByteReader& source, uint64_t size, Encoding encoding, char* buffer,
             std::size_t buffer_size, std::size_t head_bytes);

  // Moves to the next line (the first line on the first call) and shows its start, valid
  // until end_line. False at the end of the source or on a read error.
  bool next_line(LineHead* head);
  // The current line's bytes from `offset` bytes after its text's start (at most the line's
  // length) on, as far as the window reaches: at least kMinLinePiece bytes unless the line
  // ends sooner. The window moves on when it holds too little, so the head and the pieces
  // before become invalid; the line is still read once. False on a read error.
  bool line_piece(uint64_t offset, LinePiece* piece);
  // Passes over the rest of the current line; `*end` is where its line break begins, or the
  // end of the source. False on a read error.
  bool end_line(uint64_t* end);
  // A read failed, or the source held fewer bytes than its size.
  bool failed() const { return failed_; }

 private:
  bool refill(uint64_t at);
  uint64_t window_end() const { return base_ + len_; }
  bool is_unit(uint64_t at, unsigned char byte) const;
  uint64_t find_unit(unsigned char byte, uint64_t from) const;
  uint64_t find_break(uint64_t from);

  const ByteReader& source_;
  uint64_t size_;
  char* buffer_;
  std::size_t capacity_;
  std::size_t head_;
  std::size_t unit_;  // 1, or 2 for UTF-16
  bool big_endian_;
  Encoding encoding_;
  std::size_t bom_ = 0;

  uint64_t base_ = 0;  // the source offset of buffer_[0]
  std::size_t len_ = 0;
  uint64_t next_ = 0;      // where the next line starts
  uint64_t text_ = 0;      // where the current line's text starts, after a byte-order mark
  uint64_t break_at_ = 0;  // the current line's break, or window_end() when not yet seen
  // The next LF and CR at or after the offsets they were looked for from (window_end() for
  // none in the window), so that each part of the window is searched once.
  uint64_t lf_from_ = UINT64_MAX, lf_at_ = 0;
  uint64_t cr_from_ = UINT64_MAX, cr_at_ = 0;
  bool failed_ = false;
};
