// Finding chapters in any bytes, in each encoding, automatically and with a heading
// pattern: no crash, every chapter starts at a line start (or 0) after the one before, and
// the buffer's size changes nothing.
#include <cstring>
#include <string>
#include <vector>

#include "split/chapters/chapter_finder.h"
#include "split/chapters/heading_pattern.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Fuzz target that checks chapter finding on any bytes. The first input byte picks the encoding,
// whether the "#" heading pattern is used, and Big5 in place of code page 936. The second byte
// picks a small buffer size, and the rest of the input is the text. find runs find_chapters over
// an in-memory Reader with a 65,536-byte buffer. Every chapter offset is checked against
// line_starts and must rise strictly from the one before. A second run with the small buffer must
// give the same front matter, offsets and titles.
class Reader : public ByteReader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  int64_t read_at(uint64_t offset, char* buffer, std::size_t length) const override {
    // A read at or past the end returns 0; otherwise the read is clipped to what remains. For
    // example, with 10 bytes, offset 8 and length 4 copy 2 bytes.
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::size_t>(length, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, n);
    return static_cast<int64_t>(n);
  }

 private:
  // Holds a reference, so the string must outlive the Reader; find's temporary Reader lasts only
  // through the call.
  const std::string& bytes_;
};

// Where lines start: 0 and after every line break (CR LF, LF, CR; code units in UTF-16).
std::vector<bool> line_starts(const std::string& bytes, Encoding encoding) {
  const bool utf16 = encoding == Encoding::utf16le || encoding == Encoding::utf16be;
  const std::size_t unit = utf16 ? 2 : 1;
  // Returns false when a whole unit does not fit, so an odd trailing byte in UTF-16 is never a
  // break.
  auto is_unit = [&](std::size_t at, char c) {
    if (at + unit > bytes.size()) return false;
    if (!utf16) return bytes[at] == c;
    return encoding == Encoding::utf16le ? bytes[at] == c && bytes[at + 1] == 0
                                         : bytes[at] == 0 && bytes[at + 1] == c;
  };
  // One entry longer than the text, so a break in the last unit can mark the position just past
  // the end.
  std::vector<bool> starts(bytes.size() + 1, false);
  starts[0] = true;
  for (std::size_t at = 0; at + unit <= bytes.size(); at += unit) {
    // A CR LF marks only the position after the LF. In "a\r\nb", at 1 moves to 2 and starts[3] is
    // set, so offset 2, between CR and LF, is not a line start.
    if (is_unit(at, '\r') && is_unit(at + unit, '\n')) {
      at += unit;
      starts[at + unit] = true;
    } else if (is_unit(at, '\r') || is_unit(at, '\n')) {
      starts[at + unit] = true;
    }
  }
  return starts;
}

std::optional<ChapterList> find(const std::string& bytes, Encoding encoding,
                                const HeadingPattern* custom, std::size_t buffer_size) {
  std::vector<char> buffer(buffer_size);
  return find_chapters(Reader(bytes), bytes.size(), encoding, custom, buffer.data(), buffer.size());
}

// Lines that begin or end with #.
const HeadingPattern& hash_lines() {
  // Built once and shared by every run.
  static const HeadingPattern pattern = [] {
    PatternError error;
    return *compile_heading_pattern(U"^#|#$", &error);
  }();
  return pattern;
}

bool same(const ChapterList& a, const ChapterList& b) {
  if (a.front_matter != b.front_matter || a.chapters.size() != b.chapters.size()) return false;
  for (std::size_t i = 0; i < a.chapters.size(); ++i) {
    if (a.chapters[i].offset != b.chapters[i].offset || a.chapters[i].title != b.chapters[i].title)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const uint32_t choice = input.number(1);
  const Encoding encodings[] = {Encoding::gbk, Encoding::utf8, Encoding::utf16le,
                                Encoding::utf16be};
  // Bits 0-1 the encoding, bit 2 a predicate, bit 3 Big5 instead of code page 936.
  Encoding encoding = encodings[choice % 4];
  if (encoding == Encoding::gbk && choice / 8 % 2 == 1) encoding = Encoding::big5;
  const bool by_predicate = choice / 4 % 2 == 1;
  // Ranges from kMinChapterBuffer to kMinChapterBuffer + 7.
  const std::size_t small_buffer = kMinChapterBuffer + input.number(1) % 8;
  const std::string bytes = input.rest();

  const HeadingPattern* custom = by_predicate ? &hash_lines() : nullptr;
  const std::optional<ChapterList> found = find(bytes, encoding, custom, 1 << 16);
  FUZZ_CHECK(found.has_value());
  const std::vector<bool> starts = line_starts(bytes, encoding);
  uint64_t previous = 0;
  for (std::size_t i = 0; i < found->chapters.size(); ++i) {
    const uint64_t offset = found->chapters[i].offset;
    // Empty text may still report a chapter at 0.
    FUZZ_CHECK(offset < bytes.size() || (offset == 0 && bytes.empty()));
    FUZZ_CHECK(starts[offset]);
    FUZZ_CHECK(i == 0 || offset > previous);
    previous = offset;
  }
  // Front matter is allowed only when the first chapter starts after offset 0.
  FUZZ_CHECK(!found->front_matter || found->chapters.empty() || found->chapters[0].offset > 0);
  const std::optional<ChapterList> again = find(bytes, encoding, custom, small_buffer);
  FUZZ_CHECK(again.has_value() && same(*found, *again));
  return 0;
}
