// The encodings a source's text can be in, their names, and how a source's encoding is
// decided.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "split/text/utf8.h"

enum class Encoding {
  gbk,  // the double-byte code page of simplified Chinese (936): GBK, with GB18030's four-byte
        // forms
  utf8,
  utf16le,
  utf16be,
  big5,  // the double-byte code page of traditional Chinese (950): Big5 with Microsoft's
         // extensions
};

// The name an encoding is shown by: "GBK", "UTF-8", "UTF-16LE", "UTF-16BE" or "Big5".
const char* encoding_display_name(Encoding encoding);

// Bytes enough for the guess: a source's first 64 KiB.
inline constexpr std::size_t kEncodingSampleBytes = 64 * 1024;

// Decides a source's encoding from its first bytes, fed in order in blocks of any size:
//   1. a byte-order mark decides;
//   2. text that holds a byte of 0x80 or above and is strict UTF-8 (no overlong forms, no
//      surrogates, nothing above U+10FFFF) is UTF-8;
//   3. anything else is one of the double-byte code pages. Both are read, until either reading
//      has found 1,000 of the most frequent characters of running text or the sample ends: it
//      is Big5 when read as Big5 it gives ordinary Chinese text, at least 20 of those
//      characters and three times as many as read as GBK; otherwise, and for samples too short
//      or too mixed to tell, GBK.
class EncodingGuess {
 public:
  void feed(const char* bytes, std::size_t length);
  // `is_whole_source` when the bytes fed are all of it; otherwise a sequence cut off by the
  // end of what was fed is allowed.
  Encoding result(bool is_whole_source) const;
  // The encoding the byte-order mark at the start names, if there is one.
  std::optional<Encoding> marked() const;
  // True when result() is a double-byte code page only for want of strict UTF-8, while all but
  // a handful of the places with bytes of 0x80 and above hold valid UTF-8 sequences (at least
  // 16 of them; at most 8 faults, and at most one per 100 sequences): most likely UTF-8 text
  // with a few stray bytes.
  bool almost_utf8(bool is_whole_source) const;

 private:
  // One double-byte code page's reading of the sample.
  class Reading {
   public:
    explicit Reading(Encoding encoding) : encoding_(encoding) {}
    void feed(const unsigned char* bytes, std::size_t length);
    std::size_t common() const { return common_; }

   private:
    std::size_t take(const unsigned char* p, std::size_t avail);

    Encoding encoding_;
    unsigned char carry_[3] = {};  // the start of a character the last block cut off
    std::size_t carried_ = 0;
    std::size_t common_ = 0;  // characters among the most frequent of running text
  };

  unsigned char first_[3] = {};  // where a byte-order mark would be
  std::size_t fed_ = 0;          // bytes of first_ filled
  bool any_high_ = false;
  std::size_t utf8_sequences_ = 0;  // valid sequences of two bytes or more
  std::size_t utf8_faults_ = 0;     // places where no valid sequence goes on
  int continuations_ = 0;           // continuation bytes the current sequence still needs
  Utf8Lead lead_ = utf8_lead(0);    // the current sequence's lead
  Reading as_gbk_{Encoding::gbk};
  Reading as_big5_{Encoding::big5};
};

// Length of the byte-order mark for `encoding` at the start of `bytes`, or 0.
std::size_t byte_order_mark_length(Encoding encoding, const char* bytes, std::size_t length);

// How a source's encoding is decided: guessed from its first bytes (the default), named, or
// UTF-16 in the byte order its byte-order mark gives, little-endian without one.
class EncodingChoice {
 public:
  EncodingChoice() = default;
  EncodingChoice(Encoding named) : rule_(Rule::named), named_(named) {}  // a named encoding
  static EncodingChoice utf16_by_mark();

  // The encoding itself when the choice names one; nothing when the first bytes decide.
  std::optional<Encoding> named() const;
  // The encoding of a source whose first bytes `guess` was fed.
  Encoding decide(const EncodingGuess& guess, bool is_whole_source) const;

  bool operator==(const EncodingChoice& other) const {
    return rule_ == other.rule_ && (rule_ != Rule::named || named_ == other.named_);
  }
  bool operator!=(const EncodingChoice& other) const { return !(*this == other); }

 private:
  enum class Rule { guess, named, utf16_by_mark };
  Rule rule_ = Rule::guess;
  Encoding named_ = Encoding::gbk;
};

// The choice an encoding name stands for, as a user types it; false for a name it knows not.
// Letter case, '-', '_' and blanks do not count ("UTF-8", "utf8", "Big5", "BIG-5"):
//   auto                                       guessed
//   gbk, gb2312, gb18030, cp936, ms936, windows-936, 936            GBK
//   big5, cp950, ms950, windows-950, 950, big5-hkscs (read as Big5)  Big5
//   utf-8, cp65001, 65001                      UTF-8
//   utf-16le, ucs-2le / utf-16be, ucs-2be      UTF-16LE / UTF-16BE
//   utf-16, ucs-2                              UTF-16 by its byte-order mark, else little-endian
bool encoding_choice_named(std::string_view name, EncodingChoice* choice);
