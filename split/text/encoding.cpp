/*
 * Carries out the guess that EncodingGuess describes, one block at a time. feed() keeps the first
 * three bytes for marked(), follows UTF-8 sequences across block ends through continuations_ and
 * lead_, and hands the same bytes in slices to two Reading objects. Each Reading counts frequent
 * characters under one double-byte code page and carries a cut-off character into its next block.
 * result() tries the mark, then strict UTF-8, then compares the two counts;
 * EncodingChoice::decide() applies a named rule or falls back to result().
 */
#include "split/text/encoding.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "split/text/char_walk.h"
#include "split/text/common_characters.h"
#include "split/text/text_codec.h"
#include "split/text/utf8.h"

namespace {

// The length test comes first so that a sample shorter than the mark is never read past its end.
bool starts_with(const char* bytes, std::size_t length, const char* mark) {
  const std::size_t mark_length = std::strlen(mark);
  return length >= mark_length && std::memcmp(bytes, mark, mark_length) == 0;
}

// Reading as Big5 must find at least this many frequent characters, and this many times as
// many as reading as GBK, for a sample to be Big5.
constexpr std::size_t kLeastCommonForBig5 = 20;
// For example 30 frequent characters as Big5 against 10 as GBK is Big5, since 30 >= 3 * 10; 29
// against 10 is GBK.
constexpr std::size_t kBig5Margin = 3;

// Once either reading has found this many frequent characters the two are told apart: the
// readings stop there, in slices of kReadingSlice bytes.
constexpr std::size_t kEnoughCommon = 1000;
// The limit is checked only between slices, so a reading may pass kEnoughCommon by up to one
// slice; a large block is not read whole before the check.
constexpr std::size_t kReadingSlice = 4096;

// An almost-UTF-8 sample has at least this many valid sequences, at most one fault for every
// kSequencesPerFault of them and at most kMostFaults faults in all; the UTF-8 check stops
// after that many.
constexpr std::size_t kLeastSequencesForHint = 16;
constexpr std::size_t kSequencesPerFault = 100;
constexpr std::size_t kMostFaults = 8;

}  // namespace

const char* encoding_display_name(Encoding encoding) {
  switch (encoding) {
    case Encoding::gbk:
      return "GBK";
    case Encoding::utf8:
      return "UTF-8";
    case Encoding::utf16le:
      return "UTF-16LE";
    case Encoding::utf16be:
      return "UTF-16BE";
    case Encoding::big5:
      return "Big5";
  }
  return "";
}

std::size_t byte_order_mark_length(Encoding encoding, const char* bytes, std::size_t length) {
  switch (encoding) {
    case Encoding::utf8:
      return starts_with(bytes, length, "\xEF\xBB\xBF") ? 3 : 0;
    case Encoding::utf16le:
      return starts_with(bytes, length, "\xFF\xFE") ? 2 : 0;
    case Encoding::utf16be:
      return starts_with(bytes, length, "\xFE\xFF") ? 2 : 0;
    case Encoding::gbk:
    case Encoding::big5:
      break;
  }
  return 0;
}

// Reads the character at `p`, of which `avail` bytes are there, and counts it when it is a
// frequent one; its length.
std::size_t EncodingGuess::Reading::take(const unsigned char* p, std::size_t avail) {
  // A byte below 0x80 is a character by itself in both code pages and none of the frequent
  // characters is below 0x80, so it is skipped without decoding.
  if (p[0] < 0x80) return 1;
  char32_t c;
  const std::size_t length = decode_char(encoding_, reinterpret_cast<const char*>(p), avail, &c);
  if (is_common_character(c)) ++common_;
  return length;
}

// Walks the bytes by characters, the start of one the block's end cuts off carried to the
// next block.
void EncodingGuess::Reading::feed(const unsigned char* bytes, std::size_t length) {
  std::size_t at = 0;
  if (carried_ > 0) {
    // A carried partial character is at most three bytes and needs at most three more, so four
    // bytes of the new block are enough to finish it.
    unsigned char joined[sizeof carry_ + 4];
    const std::size_t added = length < 4 ? length : 4;
    std::memcpy(joined, carry_, carried_);
    std::memcpy(joined + carried_, bytes, added);
    const std::size_t total = carried_ + added;
    std::size_t in_joined = 0;
    while (in_joined < carried_) {
      const char* p = reinterpret_cast<const char*>(joined + in_joined);
      // Still unfinished when the new block was too short: the longer start becomes the carry,
      // again at most three bytes.
      if (double_byte_may_continue(encoding_, p, total - in_joined)) {
        carried_ = total - in_joined;
        std::memmove(carry_, joined + in_joined, carried_);
        return;
      }
      in_joined += take(joined + in_joined, total - in_joined);
    }
    // The carried character may reach into the new block: with 0x81 carried and a block starting
    // 0x40, take() returns 2 and the walk goes on from the block's byte 1.
    at = in_joined - carried_;
    carried_ = 0;
  }
  while (at < length) {
    const char* p = reinterpret_cast<const char*>(bytes + at);
    // Only a byte of 0x80 or above can begin a character that needs more bytes.
    if (bytes[at] >= 0x80 && double_byte_may_continue(encoding_, p, length - at)) {
      carried_ = length - at;
      std::memcpy(carry_, bytes + at, carried_);
      return;
    }
    at += take(bytes + at, length - at);
  }
}

void EncodingGuess::feed(const char* bytes, std::size_t length) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < length && fed_ < sizeof first_; ++i) first_[fed_++] = b[i];
  // Counting stops once faults pass kMostFaults: result() cannot then be UTF-8 and almost_utf8()
  // cannot hold.
  for (std::size_t i = 0; i < length && utf8_faults_ <= kMostFaults; ++i) {
    const unsigned char c = b[i];
    if (continuations_ > 0) {
      // The byte's place in the sequence: a three-byte lead with two continuations still needed
      // makes this byte 1.
      if (utf8_fits(lead_, lead_.length - continuations_, c)) {
        if (--continuations_ == 0) ++utf8_sequences_;
        continue;
      }
      ++utf8_faults_;  // the sequence breaks off: this byte starts afresh
      continuations_ = 0;
    }
    if (c < 0x80) continue;
    any_high_ = true;
    lead_ = utf8_lead(c);
    // A lead of length 0 starts no sequence and counts as a fault by itself.
    if (lead_.length == 0) {
      ++utf8_faults_;
    } else {
      continuations_ = static_cast<int>(lead_.length) - 1;
    }
  }
  for (std::size_t at = 0; at < length; at += kReadingSlice) {
    if (as_gbk_.common() >= kEnoughCommon || as_big5_.common() >= kEnoughCommon) break;
    const std::size_t slice = length - at < kReadingSlice ? length - at : kReadingSlice;
    as_gbk_.feed(b + at, slice);
    as_big5_.feed(b + at, slice);
  }
}

std::optional<Encoding> EncodingGuess::marked() const {
  const char* first = reinterpret_cast<const char*>(first_);
  for (Encoding marked : {Encoding::utf8, Encoding::utf16le, Encoding::utf16be}) {
    if (byte_order_mark_length(marked, first, fed_) > 0) return marked;
  }
  return std::nullopt;
}

Encoding EncodingGuess::result(bool is_whole_source) const {
  if (const std::optional<Encoding> mark = marked()) return *mark;
  // An unfinished sequence at the end is a fault only when the sample is the whole source;
  // otherwise the sample's end may have cut it.
  const bool cut_off = continuations_ > 0 && is_whole_source;
  // Text with no byte of 0x80 or above falls to the comparison below, which gives GBK when nothing
  // was counted.
  if (any_high_ && utf8_faults_ == 0 && !cut_off) return Encoding::utf8;
  const std::size_t big5 = as_big5_.common(), gbk = as_gbk_.common();
  return big5 >= kLeastCommonForBig5 && big5 >= kBig5Margin * gbk ? Encoding::big5 : Encoding::gbk;
}

bool EncodingGuess::almost_utf8(bool is_whole_source) const {
  const Encoding guessed = result(is_whole_source);
  if (guessed != Encoding::gbk && guessed != Encoding::big5) return false;
  // A sequence cut off at the end of a whole source is one more fault. With 200 sequences, 2
  // faults pass the test below (2 * 100 <= 200) and 3 do not.
  const std::size_t faults = utf8_faults_ + (continuations_ > 0 && is_whole_source ? 1 : 0);
  return utf8_sequences_ >= kLeastSequencesForHint && faults <= kMostFaults &&
         faults * kSequencesPerFault <= utf8_sequences_;
}

EncodingChoice EncodingChoice::utf16_by_mark() {
  EncodingChoice choice;
  choice.rule_ = Rule::utf16_by_mark;
  return choice;
}

std::optional<Encoding> EncodingChoice::named() const {
  if (rule_ == Rule::named) return named_;
  return std::nullopt;
}

Encoding EncodingChoice::decide(const EncodingGuess& guess, bool is_whole_source) const {
  switch (rule_) {
    case Rule::named:
      return named_;
    case Rule::utf16_by_mark:
      // No mark, or a UTF-8 mark, gives little-endian.
      return guess.marked() == Encoding::utf16be ? Encoding::utf16be : Encoding::utf16le;
    case Rule::guess:
      break;
  }
  return guess.result(is_whole_source);
}

bool encoding_choice_named(std::string_view name, EncodingChoice* choice) {
  std::string key;  // lower case, without '-', '_' and blanks
  for (char c : name) {
    if (c == '-' || c == '_' || c == ' ' || c == '\t') continue;
    // Only A to Z are lowered; other bytes are kept, so a name with a non-ASCII byte matches no
    // key.
    key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  struct Name {
    const char* key;
    EncodingChoice choice;
  };
  static const Name kNames[] = {
      {"auto", EncodingChoice()},
      {"gbk", Encoding::gbk},
      {"gb2312", Encoding::gbk},
      {"gb18030", Encoding::gbk},
      {"cp936", Encoding::gbk},
      {"ms936", Encoding::gbk},
      {"windows936", Encoding::gbk},
      {"936", Encoding::gbk},
      {"big5", Encoding::big5},
      {"cp950", Encoding::big5},
      {"ms950", Encoding::big5},
      {"windows950", Encoding::big5},
      {"950", Encoding::big5},
      {"big5hkscs", Encoding::big5},
      {"utf8", Encoding::utf8},
      {"cp65001", Encoding::utf8},
      {"65001", Encoding::utf8},
      {"utf16le", Encoding::utf16le},
      {"ucs2le", Encoding::utf16le},
      {"utf16be", Encoding::utf16be},
      {"ucs2be", Encoding::utf16be},
      {"utf16", EncodingChoice::utf16_by_mark()},
      {"ucs2", EncodingChoice::utf16_by_mark()},
  };
  for (const Name& known : kNames) {
    if (key == known.key) {
      *choice = known.choice;
      return true;
    }
  }
  // With no match *choice is left as it was.
  return false;
}
