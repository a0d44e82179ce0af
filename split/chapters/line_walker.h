// The lines of a source, walked once from its start through one buffer: each line's first
// bytes are shown together in memory; the rest of a line is passed over, or shown in pieces
// as the window moves along it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "split/chapters/vectors.h"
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
  std::size_t readable = 0;    // bytes from `text` on that may be read: `length` or more
  bool whole = false;          // `length` reaches the line's end
};

// Line breaks are CR LF, a lone LF and a lone CR; in UTF-16 they are the code units 0x000D
// and 0x000A at even offsets from the source's start.
class LineWalker {
 public:
  static constexpr std::size_t kMinLinePiece = 16;

  // `head_bytes` is how much of each line's start is shown: at most a quarter of
  // `buffer_size`, which must be at least 64. Line breaks are looked for with `vectors` at
  // most.
  LineWalker(const ByteReader& source, uint64_t size, Encoding encoding, char* buffer,
             std::size_t buffer_size, std::size_t head_bytes, Vectors vectors = widest_vectors());

  // Moves to the next line (the first line on the first call) and shows its start, valid
  // until end_line. False at the end of the source or on a read error.
  bool next_line(LineHead* head) {
    // Most lines: their head, with room for a CR LF after it, is in the window.
    if (next_ != 0 && next_ + head_ + 8 <= window_end() && !failed_) {
      show(next_, head);
      return true;
    }
    return next_line_with_refill(head);
  }
  // The current line's bytes from `offset` bytes after its text's start (at most the line's
  // length) on, as far as the window reaches: at least kMinLinePiece bytes unless the line
  // ends sooner. The window moves on when it holds too little, so the head and the pieces
  // before become invalid; the line is still read once. False on a read error.
  bool line_piece(uint64_t offset, LinePiece* piece);
  // Passes over the rest of the current line; `*end` is where its line break begins, or the
  // end of the source. False on a read error.
  bool end_line(uint64_t* end) {
    // Most lines: the break and the unit after it are in the window.
    if (break_at_ + 2 * unit_ <= window_end()) {
      *end = break_at_;
      next_ = break_at_ +
              (is_unit(break_at_, '\r') && is_unit(break_at_ + unit_, '\n') ? 2 : 1) * unit_;
      return true;
    }
    return end_line_at_window_end(end);
  }
  // A read failed, or the source held fewer bytes than its size.
  bool failed() const { return failed_; }

  // What to do with a line shown to pass_over.
  enum class Pass : uint8_t {
    text,   // pass over it: it holds more than blanks
    blank,  // pass over it: blanks only
    stop,   // show it with next_line
  };
  // Passes over lines as long as `look(text, length, readable, whole)` says so, as next_line
  // and end_line would for each: shown as next_line shows them. Before next_line: most
  // lines of most windows go by without one. `*last_text` is the start of the last line it
  // passed that holds text (left alone when none); it stops at the first line of the source
  // and wherever the window ends.
  template <typename Look>
  void pass_over(Look&& look, uint64_t* last_text) {
#if defined(__SSE2__)
    if (next_ == 0 || failed_) return;
    for (;;) {
      const std::size_t at = static_cast<std::size_t>(next_ - base_);
      if (at + head_ + 8 > len_) return;
      while (queued_ < queue_end_ && queue_[queued_] < at) ++queued_;
      if (queued_ == queue_end_) return;
      const std::size_t brk = queue_[queued_];
      if (brk + 2 * unit_ > len_) return;
      const std::size_t length = brk - at;
      const bool whole = length <= head_;
      const Pass pass = look(buffer_ + at, whole ? length : head_, capacity_ - at, whole);
      if (pass == Pass::stop) return;
      if (pass == Pass::text) *last_text = next_;
      const uint64_t offset = base_ + brk;
      next_ = offset + (is_unit(offset, '\r') && is_unit(offset + unit_, '\n') ? 2 : 1) * unit_;
    }
#else
    (void)look;
    (void)last_text;
#endif
  }

 private:
  bool next_line_with_refill(LineHead* head);
  bool end_line_at_window_end(uint64_t* end);
  // Shows the line whose text starts at `text` (after a byte-order mark) in the window.
  void show(uint64_t text, LineHead* head) {
    text_ = text;
    break_at_ = find_break(text);
    head->start = next_;
    head->text = buffer_ + (text - base_);
    const uint64_t line_end = break_at_ < window_end() ? break_at_
                              : window_end() == size_  ? size_
                                                       : UINT64_MAX;  // beyond the window
    head->whole = line_end != UINT64_MAX && line_end - text <= head_;
    head->length = static_cast<std::size_t>(
        head->whole ? line_end - text : std::min<uint64_t>(head_, window_end() - text));
    head->readable = capacity_ - static_cast<std::size_t>(text - base_);
  }
  bool refill(uint64_t at);
  uint64_t window_end() const {
    return base_ + len_;
  }
  bool is_unit(uint64_t at, unsigned char byte) const {
    const auto* b = reinterpret_cast<const unsigned char*>(buffer_ + (at - base_));
    if (unit_ == 1) return b[0] == byte;
    return big_endian_ ? b[0] == 0 && b[1] == byte : b[0] == byte && b[1] == 0;
  }
#if !defined(__SSE2__)
  uint64_t find_unit(unsigned char byte, uint64_t from) const;
#endif
  // The first break at or after `from` in the window, or window_end().
  uint64_t find_break(uint64_t from) {
#if defined(__SSE2__)
    // Most lines: the next break found is in the queue.
    const std::size_t at = static_cast<std::size_t>(from - base_);
    for (; queued_ < queue_end_; ++queued_) {
      if (queue_[queued_] >= at) return base_ + queue_[queued_];
    }
#endif
    return find_break_beyond_queue(from);
  }
  uint64_t find_break_beyond_queue(uint64_t from);
  uint64_t find_unit_from(std::size_t at) const;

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
#if defined(__SSE2__)
  // The places of the breaks (window offsets) from one stretch of the window, in order: those
  // before queued_ are passed, those from queue_end_ on not yet found. The window is looked
  // at up to scanned_ (a multiple of 64), so that each part of it is searched once.
  static constexpr std::size_t kQueueRoom = 1024 + 64;
  uint32_t queue_[kQueueRoom];
  std::size_t queued_ = 0, queue_end_ = 0, scanned_ = 0;
  // The kernel that fills the queue, for the widest vectors the processor has.
  std::size_t (*scan_)(const char* buffer, std::size_t length, std::size_t block, bool big_endian,
                       uint32_t* out, std::size_t room, std::size_t* next_block) = nullptr;
#else
  // The next LF and CR at or after the offsets they were looked for from (window_end() for
  // none in the window), so that each part of the window is searched once.
  uint64_t lf_from_ = UINT64_MAX, lf_at_ = 0;
  uint64_t cr_from_ = UINT64_MAX, cr_at_ = 0;
#endif
  bool failed_ = false;
};
