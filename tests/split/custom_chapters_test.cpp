// Finding chapters with a heading pattern: every line it matches is a chapter, the whole line
// seen however long it is, in files on disk in every encoding.
#include "split/chapters/custom_chapters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "split/chapter_preview.h"
#include "split/chapters/chapter_finder.h"
#include "split/chapters/heading_pattern.h"
#include "split/chapters/pattern_reasons.h"
#include "split/text/text_codec.h"
#include "tests/support/memory_reader.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_encode.h"

namespace {

HeadingPattern compiled(std::u32string_view pattern) {
  PatternError error;
  std::optional<HeadingPattern> p = compile_heading_pattern(pattern, &error);
  EXPECT_TRUE(p.has_value()) << pattern_reason(error);
  return p ? std::move(*p) : *compile_heading_pattern(U"[^\\s\\S]", &error);  // matches nothing
}

struct Expected {
  uint64_t offset;
  std::u32string title;
};

// The chapters, or what was expected, as one readable text.
std::string listing(const std::vector<Expected>& chapters, bool front_matter) {
  std::string text = front_matter ? "front matter\n" : "no front matter\n";
  for (const Expected& c : chapters)
    text += std::to_string(c.offset) + "\t" + encode_utf8(c.title) + "\n";
  return text;
}
std::string listing(const ChapterList& list) {
  std::vector<Expected> chapters;
  for (const Chapter& c : list.chapters) chapters.push_back({c.offset, c.title});
  return listing(chapters, list.front_matter);
}

struct Written {
  std::string bytes;
  std::vector<uint64_t> offsets;  // where each line starts
};

// The lines in `encoding`, each ended by `line_end`, after the encoding's byte-order mark
// when `bom`.
Written write(const std::vector<std::u32string>& lines, Encoding encoding, bool bom,
              const char32_t* line_end) {
  Written w;
  if (bom) w.bytes = byte_order_mark(encoding);
  for (const std::u32string& line : lines) {
    w.offsets.push_back(w.offsets.empty() ? 0 : w.bytes.size());
    w.bytes += encode_text(encoding, line + line_end);
  }
  return w;
}

std::optional<ChapterList> find_in(const std::string& bytes, Encoding encoding,
                                   std::size_t buffer_size, const HeadingPattern& pattern) {
  MemoryReader reader(bytes);
  std::vector<char> buffer(buffer_size);
  return find_chapters(reader, bytes.size(), encoding, &pattern, buffer.data(), buffer.size());
}

const Encoding kEncodings[] = {Encoding::gbk, Encoding::utf8, Encoding::utf16le, Encoding::utf16be};

TEST(ChaptersByPattern, EveryLineThePatternMatchesIsAChapter) {
  const HeadingPattern starts_with_hash = compiled(U"^#");
  const std::u32string long_line = U"#" + std::u32string(3000, U'长');
  const std::vector<std::u32string> lines = {
      U"书名", U"#一 开端", U"",       U"# 二",
      U"正文", U"  #三  ",  long_line, U"#四，这是后来的事了。" + std::u32string(50, U'字')};
  for (Encoding e : kEncodings) {
    const Written w = write(lines, e, true, U"\r\n");
    const std::optional<ChapterList> found =
        find_in(w.bytes, e, kMinChapterBuffer, starts_with_hash);
    ASSERT_TRUE(found.has_value());
    const std::vector<Expected> expected = {
        {w.offsets[1], U"#一 开端"},
        {w.offsets[3], U"# 二"},  // no joining: a line is a chapter
        {w.offsets[6], long_line.substr(0, 40)},
        {w.offsets[7], U"#四"}};
    EXPECT_EQ(listing(*found), listing(expected, true)) << static_cast<int>(e);
    // "  #三  " starts with blanks: not taken.
  }
  // Blank front matter: the first chapter starts at 0.
  const std::string bytes = write({U"\u3000 ", U"#一"}, Encoding::utf8, false, U"\n").bytes;
  const std::optional<ChapterList> found =
      find_in(bytes, Encoding::utf8, 1 << 20, starts_with_hash);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(listing(*found), listing({{0, U"#一"}}, false));
}

// Lines far longer than a line's head and than the buffer, cut at every place by the
// buffer's edges: a match is seen wherever it lies, and $ only at the line's real end.
TEST(ChaptersByPattern, SeesTheWholeLineHoweverLong) {
  const std::u32string ends_late = std::u32string(600, U'字') + U"尾声";
  const std::u32string ends_other = std::u32string(600, U'字') + U"x";
  const std::u32string very_long = std::u32string(5000, U'雨') + U"，第二章";
  const std::vector<std::u32string> lines = {U"书名",   ends_late,     ends_other, U"第一章 开端",
                                             very_long, U"\u3000正文", U"尾声"};
  struct Case {
    const char32_t* pattern;
    std::vector<std::size_t> lines;  // the lines it takes
  };
  const Case cases[] = {
      {U"尾声$", {1, 6}}, {U"^字+$", {}},  // the first 1024 bytes of lines 1 and 2 are all 字
      {U"^字+x$", {2}},   {U"第.章", {3, 4}}, {U"[，,]第二章$", {4}}, {U"^\\s*正文$", {5}},
  };
  for (const Case& c : cases) {
    const HeadingPattern pattern = compiled(c.pattern);
    for (Encoding e : kEncodings) {
      const Written w = write(lines, e, e != Encoding::gbk, U"\n");
      std::vector<Expected> expected;
      for (std::size_t line : c.lines) {
        std::u32string title = lines[line];
        if (line == 1 || line == 2) title = std::u32string(40, U'字');
        if (line == 4) title = std::u32string(40, U'雨');
        if (line == 5) title = U"正文";
        expected.push_back({w.offsets[line], title});
      }
      for (std::size_t buffer_size = kMinChapterBuffer; buffer_size < kMinChapterBuffer + 8;
           ++buffer_size) {
        const std::optional<ChapterList> found = find_in(w.bytes, e, buffer_size, pattern);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(listing(*found), listing(expected, !expected.empty()))
            << encode_utf8(c.pattern) << ", encoding " << static_cast<int>(e) << ", buffer "
            << buffer_size;
      }
    }
  }
}

// The whole of every line is matched, and the source is still read once: at a window's end
// only a character cut off there, or the head of a line that begins there, is read again.
TEST(ChaptersByPattern, ReadsTheSourceOnce) {
  std::vector<std::u32string> lines;
  for (int chapter = 1; chapter <= 30; ++chapter) {
    lines.push_back(U"第" + from_utf8(std::to_string(chapter)) + U"章");
    lines.push_back(std::u32string(70000, U'雨') + U"完");  // each crosses a window's edge
  }
  const std::string bytes = write(lines, Encoding::utf8, false, U"\r\n").bytes;
  const MemoryReader reader(bytes);
  std::vector<char> buffer(1 << 20);
  const HeadingPattern pattern = compiled(U"^第\\d+章$|雨完$");
  const std::optional<ChapterList> found =
      find_chapters(reader, bytes.size(), Encoding::utf8, &pattern, buffer.data(), buffer.size());
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->chapters.size(), 60u);
  const std::size_t windows = bytes.size() / buffer.size() + 1;
  EXPECT_LE(reader.bytes_read, bytes.size() + windows * (kTitleLineBytes + 16));
}

// A messy book in files on disk, in every encoding the guess tells apart, found through the
// split's own way in: a site's notice, a table of contents the pattern takes too, headings
// with prefixes and full-width digits, a volume, blank lines, CR LF.
TEST(ChaptersByPattern, FindsTheChaptersOfFilesOnDisk) {
  const std::u32string body =
      U"\u3000\u3000他沿着山间的小路往镇上走去，路边的野花开得正好，露水打湿了他的鞋面。";
  const std::vector<std::u32string> lines = {
      U"【本书来自某某小说网，仅供试读】",  // 0
      U"",
      U"目录",
      U"第1章 出门",  // 3
      U"第2章 问路",
      U"",
      U"第一卷 山路",  // 6
      U"",
      U"\u3000\u3000第1章 出门",  // 8
      body,
      body,
      U"【第２章】问路",  // 11
      body,
      U"第3章了，他还没出场。",  // 13: a sentence, not a heading
      body,
      U"第３章 借宿 ",  // 15
      body,
  };
  const HeadingPattern pattern = compiled(U"^\\s*【?第[\\d一二三四五六七八九十]+[章卷](\\s|】|$)");
  const std::vector<std::pair<std::size_t, std::u32string>> chapters = {
      {3, U"第1章 出门"}, {4, U"第2章 问路"},      {6, U"第一卷 山路"},
      {8, U"第1章 出门"}, {11, U"【第２章】问路"}, {15, U"第３章 借宿"}};
  struct Variant {
    Encoding encoding;
    bool bom;
  };
  const Variant variants[] = {{Encoding::gbk, false},
                              {Encoding::utf8, false},
                              {Encoding::utf8, true},
                              {Encoding::utf16le, true},
                              {Encoding::utf16be, true}};
  TempDir dir;
  PreviewOptions options;
  options.custom_headings = &pattern;
  for (const Variant& v : variants) {
    const Written w = write(lines, v.encoding, v.bom, U"\r\n");
    const std::string path = dir / "book.txt";
    ASSERT_TRUE(write_bytes(path, w.bytes));
    std::vector<Expected> expected;
    for (const auto& [line, title] : chapters) expected.push_back({w.offsets[line], title});
    const ChapterPreview found = preview_chapters(path, options);  // the encoding is guessed
    EXPECT_EQ(found.fault.kind, SourceFault::none);
    EXPECT_EQ(listing(found.list), listing(expected, true))
        << "encoding " << static_cast<int>(v.encoding) << (v.bom ? " with BOM" : "");
  }
}

// A novel whose whole text after its title is one line of 3 MB, read through a buffer of 1 MiB
// as a run's: the pattern sees the line's end.
TEST(ChaptersByPattern, FindsAHeadingAtTheEndOfALineOf3MB) {
  std::u32string huge;
  while (huge.size() < 1000000) huge += U"雨落在屋檐上，";  // 3 bytes a character in UTF-8
  huge += U"（本卷完）";
  const std::vector<std::u32string> lines = {U"书名", U"第一章 雨", huge, U"第二章 晴", U"终"};
  const HeadingPattern pattern = compiled(U"^第.章|本卷完）$");
  TempDir dir;
  for (Encoding e : {Encoding::utf8, Encoding::utf16le}) {
    const Written w = write(lines, e, true, U"\n");
    ASSERT_GT(w.bytes.size(), 2000000u);
    const std::string path = dir / "book.txt";
    ASSERT_TRUE(write_bytes(path, w.bytes));
    PreviewOptions options;
    options.custom_headings = &pattern;
    options.encoding = e;
    const ChapterPreview found = preview_chapters(path, options);
    EXPECT_EQ(found.fault.kind, SourceFault::none);
    EXPECT_EQ(listing(found.list), listing({{w.offsets[1], U"第一章 雨"},
                                            {w.offsets[2], U"雨落在屋檐上"},
                                            {w.offsets[3], U"第二章 晴"}},
                                           true));
  }
}

}  // namespace
