// Finding the chapters of whole books: the fixture books in every encoding and with both
// line ends, lines longer than the buffer, and read errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "split/chapters/chapter_finder.h"
#include "split/chapters/line_walker.h"
#include "split/text/text_codec.h"
#include "tests/support/memory_reader.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_encode.h"

namespace {

constexpr std::size_t kRealBuffer = 1 << 20;
constexpr std::size_t kSmallBuffer = kMinChapterBuffer;

// Body text for the `~N` lines of the books, taken in turn: each longer than a heading, some
// starting like one.
const char32_t* const kParagraphs[] = {
    U"\u3000\u3000第二天一早，他便收拾好行李，沿着山间的小路往镇上走去，路边的野花开得正好，"
    U"露水打湿了他的鞋面。",
    U"\u3000\u3000后来他才明白，那天晚上在渡口遇见的老人，正是多年前离家出走的叔父，"
    U"只是那时谁也没有认出谁来。",
    U"\u3000\u3000上午的阳光照在青石板上，街边的店铺陆续开了门，卖早点的小贩吆喝着，"
    U"蒸笼里冒出白色的热气。",
    U"\u3000\u3000“你真的要走？”她站在门口，手里还拿着没有缝完的衣裳，声音很轻，"
    U"像是怕惊动了什么。",
    U"\u3000\u3000前面就是长安城了，城墙高得望不到顶，城门口排着长长的队伍，"
    U"有挑担的农夫，也有骑马的商人。",
    U"\u3000\u3000第一次见到这样多的人，他有些不知所措，只好跟着人群慢慢往前挪，"
    U"心里却越来越紧张起来。",
    U"\u3000\u3000部分的往事已经记不清了，可那一夜的雪，他到老都还记得，"
    U"记得雪落在屋檐上的声音。",
    U"\u3000\u3000番外的故事要从很久以前说起，那时候镇上还没有学堂，孩子们都在河边玩耍，"
    U"直到天黑才肯回家。",
    U"\u3000\u3000Chapter by chapter the story grew longer, and nobody in the village could "
    U"say where it would end.",
    U"\u3000\u3000他把信折好放进怀里，推开窗户看了一眼外面的天色，乌云压得很低，"
    U"像是马上就要下雨了。",
};

struct Book {
  std::vector<std::u32string> lines;
  std::vector<std::size_t> index_of_fixture_line;  // [n]: where the fixture's line n went
};

// A fixture book with its `~N` lines made paragraphs.
Book expand(const std::string& utf8) {
  Book book;
  book.index_of_fixture_line.push_back(0);  // lines count from 1
  std::size_t paragraph = 0;
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::size_t end = utf8.find('\n', at);
    if (end == std::string::npos) end = utf8.size();
    const std::string line = utf8.substr(at, end - at);
    at = end + 1;
    book.index_of_fixture_line.push_back(book.lines.size());
    if (line.empty() || line[0] != '~') {
      book.lines.push_back(from_utf8(line));
      continue;
    }
    const bool blank_after = line.back() == '+';
    for (int n = std::stoi(line.substr(1)); n > 0; --n) {
      book.lines.push_back(kParagraphs[paragraph++ % std::size(kParagraphs)]);
      if (blank_after) book.lines.push_back(U"");
    }
  }
  return book;
}

struct Variant {
  Encoding encoding;
  bool bom;
  const char32_t* line_end;
};

const Variant kVariants[] = {
    {Encoding::gbk, false, U"\n"},      {Encoding::gbk, false, U"\r\n"},
    {Encoding::utf8, false, U"\n"},     {Encoding::utf8, false, U"\r\n"},
    {Encoding::utf8, true, U"\n"},      {Encoding::utf8, true, U"\r\n"},
    {Encoding::utf16le, true, U"\n"},   {Encoding::utf16le, true, U"\r\n"},
    {Encoding::utf16be, true, U"\r\n"},
};

std::string describe(const Variant& v) {
  static const char* const names[] = {"gbk", "utf-8", "utf-16le", "utf-16be"};
  return std::string(names[static_cast<int>(v.encoding)]) + (v.bom ? " with BOM" : "") +
         (v.line_end[0] == U'\r' ? ", CR LF" : ", LF");
}

struct Written {
  std::string bytes;
  std::vector<uint64_t> offsets;  // where each line starts
};

Written write(const std::vector<std::u32string>& lines, const Variant& v) {
  Written w;
  if (v.bom) w.bytes = byte_order_mark(v.encoding);
  for (const std::u32string& line : lines) {
    w.offsets.push_back(w.offsets.empty() ? 0 : w.bytes.size());
    w.bytes += encode_text(v.encoding, line + v.line_end);
  }
  return w;
}

std::optional<ChapterList> find_in(const std::string& bytes, Encoding encoding,
                                   std::size_t buffer_size = kRealBuffer) {
  MemoryReader reader(bytes);
  std::vector<char> buffer(buffer_size);
  return find_chapters(reader, bytes.size(), encoding, nullptr, buffer.data(), buffer.size());
}

struct Expected {
  uint64_t offset;
  std::u32string title;
};

// The chapters found, or the mismatch, as one readable text.
std::string listing(const std::vector<Expected>& chapters, bool front_matter,
                    std::u32string_view form = U"") {
  std::string text = front_matter ? "front matter" : "no front matter";
  if (!form.empty()) text += ", " + encode_utf8(form);
  text += "\n";
  for (const Expected& c : chapters)
    text += std::to_string(c.offset) + "\t" + encode_utf8(c.title) + "\n";
  return text;
}

std::string listing(const ChapterList& list, bool with_form = false) {
  std::vector<Expected> chapters;
  for (const Chapter& c : list.chapters) chapters.push_back({c.offset, c.title});
  return listing(chapters, list.front_matter, with_form ? list.form : U"");
}

struct BookChapter {
  std::size_t line;  // the fixture line where its piece begins
  std::u32string title;
};

struct BookCase {
  const char* file;
  bool front_matter;
  std::vector<BookChapter> chapters;
  std::u32string form;  // the form of heading the finder names
};

const BookCase kBooks[] = {
    {"notice_toc.txt",
     true,
     {{29, U"楔子"},
      {31, U"第一章 山村"},
      {33, U"第二章 出山"},
      {35, U"第三章 长安"},
      {37, U"第四章 风起"},
      {39, U"第五章 云涌"},
      {41, U"第六章 归来"}},
     U"第N章"},
    {"volumes.txt",
     true,
     {{4, U"楔子"},
      {6, U"第一章 夜雪"},  // 第一卷 joins its first chapter
      {10, U"第二章 归人"},
      {12, U"第一章 渡口"},  // 第二卷 and its opening paragraph too
      {16, U"第二章 客栈"},
      {18, U"第三章 远行"},
      {20, U"番外 一 旧梦"}},
     U"第N章"},
    {"outlier.txt",  // blank front matter; 第十章 in the body of 第7章
     false,
     {{5, U"第1章 开端"},
      {7, U"第2章 初见"},
      {9, U"第3章 误会"},
      {11, U"第4章 雨夜"},
      {13, U"第5章 离别"},
      {15, U"第6章 重逢"},
      {17, U"第7章 旧事"},
      {21, U"第8章 真相"},
      {23, U"第9章 抉择"},
      {25, U"第10章 结局"}},
     U"第N章"},
    {"glued.txt",  // 第五章 in the body of 第一章 and 第三章 in that of 第二章 are sentences
     true,
     {{3, U"第一章 天色渐晚"},
      {7, U"第二章 他推开客栈的门"},
      {11, U"第三章 雪停"},
      {13, U"第四章夜半"}},
     U"第N章"},
    {"prefixes.txt",
     true,
     {{3, U"第一章 小城"},
      {5, U"【第二章】老街"},
      {7, U"〖第三章〗石桥"},
      {9, U"「第四章」茶馆"},
      {11, U"『第五章』戏台"},
      {13, U"〔第六章〕渡口"},
      {15, U"第八章：夜市"},  // [第七章] has only blank lines after it
      {20, U"第九章 灯会"}},
     U"第N章"},
    {"padded.txt",
     true,
     {{3, U"第01回 英雄出少年"},
      {7, U"第02回 拜师学艺"},
      {11, U"第03回 初入江湖"},
      {13, U"第04回 大闹擂台"},
      {15, U"第05回 月下论剑"}},
     U"第N回"},
    {"no_headings.txt", false, {}, U""},
    {"western.txt",
     true,
     {{4, U"Chapter 1 The Village"},
      {7, U"Chapter 2 The River"},
      {9, U"CHAPTER 3"},
      {12, U"chapter 4 Home"}},
     U"Chapter N"},
    {"titled.txt", true, {{3, U"鼠疫1"}, {5, U"鼠疫2"}, {7, U"鼠疫3"}, {9, U"鼠疫4"}}, U"标题N"},
    {"numbered_lines.txt",
     true,
     {{4, U"1、出门"}, {6, U"2、问路"}, {8, U"3、借宿"}, {10, U"4、归家"}},
     U"N、标题"},
    // Headings without 第, counted in sequence; 三章过后 and 十二章的时候 stay in the body.
    {"bare_numbered.txt",
     true,
     {{6, U"一章 开端"},
      {8, U"二章 入城"},
      {12, U"三章 大火"},
      {14, U"四章：余烬"},
      {16, U"五章 归途"},
      {20, U"六章 故乡"}},
     U"N章"},
    {"bare_digits.txt",
     true,
     {{4, U"10章 出发"}, {6, U"11章 问路"}, {8, U"12章 归来"}, {12, U"13章 重逢"}},
     U"N章"},
    // Roman numerals, and PART I as a volume.
    {"western_roman.txt",
     true,
     {{4, U"CHAPTER I."},
      {8, U"CHAPTER II."},
      {10, U"Chapter III: The Storm"},
      {12, U"CHAPTER IV."},
      {15, U"Chapter V"}},
     U"Chapter N"},
    // Number words; a sentence that starts with "Chapter one" is body text.
    {"western_words.txt",
     true,
     {{3, U"Chapter Nineteen"},
      {8, U"Chapter Twenty"},
      {10, U"Chapter Twenty-One"},
      {13, U"Chapter Twenty-Two: Home"}},
     U"Chapter N"},
    // A site's mark before the body's headings, not before the table of contents; one
    // stray mark (他说) before a heading is body text. Titles leave the mark out.
    {"marked_site.txt",
     true,
     {{10, U"第一章 出发"}, {12, U"第二章 渡河"}, {16, U"第三章 落日"}, {18, U"第四章 归来"}},
     U"第N章"},
    {"marked_brackets.txt",
     true,
     {{3, U"第1章 出发"}, {5, U"第2章 渡河"}, {7, U"第3章 落日"}, {9, U"第4章 归来"}},
     U"第N章"},
    {"marked_volume.txt",
     true,
     {{3, U"第1章 出发"}, {5, U"第2章 渡河"}, {7, U"第3章 落日"}},
     U"第N章"},
    {"marked_title.txt",
     true,
     {{3, U"第1章 出发"}, {5, U"第2章 渡河"}, {7, U"第3章 落日"}},
     U"第N章"},
    // Titles that begin with a word sentences use, confirmed by their numbers; the
    // sentences 第三章了 and 第40章的故事 stay in the body.
    {"glued_guards.txt",
     true,
     {{4, U"第34章 下山"},
      {6, U"第35章 上路"},
      {8, U"第36章及时雨"},
      {12, U"第37章地狱之门"},
      {14, U"第38章在劫难逃"},
      {18, U"第39章是非"}},
     U"第N章"},
    // A short glued heading's title ends at its first sentence mark.
    {"glued_short.txt",
     true,
     {{3, U"第一章 雪夜"},
      {5, U"第二章 客栈"},
      {7, U"第三章 渡口"},
      {9, U"第四章 山路"},
      {11, U"第五章他推开门"},
      {13, U"第六章 归来"}},
     U"第N章"},
    // Named sections, numbered or not, stand beside Chapter N and never outvote it.
    {"chapter_extras.txt",
     true,
     {{4, U"序章"},
      {6, U"Chapter 1"},
      {8, U"Chapter 2"},
      {10, U"Chapter 3"},
      {12, U"Chapter 4"},
      {14, U"番外 一"},
      {16, U"番外 二"},
      {18, U"番外 三"}},
     U"Chapter N"},
    {"chapter_extras_end.txt",
     true,
     {{3, U"楔子"},
      {5, U"Chapter 1: Dusk"},
      {7, U"Chapter 2: Night"},
      {9, U"Chapter 3: Dawn"},
      {11, U"尾声"},
      {13, U"后记"},
      {15, U"番外 1"},
      {17, U"番外 2"}},
     U"Chapter N"},
    // A table of contents that ends with 番外 一, 番外 二 is front matter, all of it.
    {"toc_extras.txt",
     true,
     {{12, U"序章"},
      {14, U"第一章 雨夜"},
      {16, U"第二章 孤灯"},
      {18, U"第三章 故人"},
      {20, U"番外 一"},
      {22, U"番外 二"}},
     U"第N章"},
    // Chapters numbered from 1 in each volume, listed so in the table of contents.
    {"toc_volumes.txt",
     true,
     {{16, U"第一章 风起"},
      {19, U"第二章 云涌"},
      {21, U"第三章 雷动"},
      {23, U"第一章 雨落"},
      {27, U"第二章 霜降"},
      {29, U"第三章 雪飞"},
      {31, U"第一章 春归"},
      {34, U"第二章 夏至"},
      {36, U"第三章 秋分"}},
     U"第N章"},
    // 第十章 in a 第N回 book is body text.
    {"hui_stray.txt",
     true,
     {{4, U"第十三回 夜探"},
      {6, U"第十四回 比武"},
      {8, U"第十五回 论剑"},
      {12, U"第十六回 归山"},
      {14, U"第十七回 散场"}},
     U"第N回"},
    // Parts and nothing else: each part is a chapter, and so is the 尾声 after them.
    {"parts.txt",
     true,
     {{3, U"Part 1"},
      {5, U"Part 2"},
      {7, U"Part 3"},
      {9, U"Part 4"},
      {11, U"Part 5"},
      {13, U"Part 6"},
      {15, U"Part 7"},
      {17, U"Part 8"},
      {19, U"Part 9"},
      {21, U"Part 10"},
      {23, U"Part 11"},
      {25, U"Part 12"},
      {27, U"尾声"}},
     U"Part N"},
    // Short books with unmistakable headings.
    {"two_chapters.txt", true, {{4, U"第一章 落雪"}, {6, U"第二章 雪停"}}, U"第N章"},
    {"one_chapter.txt", false, {{1, U"第一章 独白"}}, U"第N章"},
    {"three_small.txt", true, {{3, U"第一章 晨"}, {5, U"第二章 午"}, {7, U"第三章 夜"}}, U"第N章"},
    // A table of contents at the end stays with the last chapter.
    {"toc_end.txt",
     true,
     {{3, U"第一章 启程"}, {5, U"第二章 山路"}, {7, U"第三章 到达"}},
     U"第N章"},
    // Lines that start like headings of other forms, in a 第N章 book and a 第N回 book.
    {"traps.txt",
     true,
     {{4, U"第一章 旧城"}, {12, U"第二章 老街"}, {30, U"第三章 石桥"}, {32, U"第四章 渡口"}},
     U"第N章"},
    {"traps_hui.txt",
     true,
     {{4, U"第一回 旧城"},
      {10, U"第二回 老街"},
      {16, U"第三回 石桥"},
      {20, U"第四回 渡口"},
      {24, U"第五回 归来"}},
     U"第N回"},
    // Traditional characters: 兩, 萬, 節, 尾聲, 後記, and sentences (第三章裡, 第三節課).
    {"traditional.txt",
     true,
     {{4, U"楔子"},
      {6, U"第一章 兩個少年"},
      {9, U"第二章 節外生枝"},
      {13, U"第三章 萬里"},
      {15, U"第四章 歸來"},
      {20, U"第五章 後來"},
      {22, U"尾聲"},
      {24, U"後記"}},
     U"第N章"},
    // A volume and its first chapter on one line.
    {"volume_lines.txt",
     true,
     {{4, U"第一卷 第一章 开端"},
      {6, U"第二章 风起"},
      {8, U"第三章 云涌"},
      {10, U"第二卷 第四章 江湖"},
      {12, U"第五章 夜行"}},
     U"第N章"},
};

TEST(FindChapters, FindsTheChaptersOfEveryBookInEveryEncoding) {
  for (const BookCase& c : kBooks) {
    std::string fixture;
    ASSERT_TRUE(read_bytes(std::string(QUORVANE_BOOKS_DIR) + "/" + c.file, &fixture)) << c.file;
    const Book book = expand(fixture);
    for (const Variant& v : kVariants) {
      const Written w = write(book.lines, v);
      std::vector<Expected> expected;
      for (const BookChapter& chapter : c.chapters) {
        const uint64_t offset = w.offsets[book.index_of_fixture_line[chapter.line]];
        expected.push_back({expected.empty() && !c.front_matter ? 0 : offset, chapter.title});
      }
      for (std::size_t buffer_size : {kRealBuffer, kSmallBuffer}) {
        const std::optional<ChapterList> found = find_in(w.bytes, v.encoding, buffer_size);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(listing(*found, true),
                  listing(expected, c.front_matter && !c.chapters.empty(), c.form))
            << c.file << ", " << describe(v) << ", buffer " << buffer_size;
      }
    }
  }
}

// Numbers as headings write them.
std::u32string chinese_numeral(int n, bool traditional = false) {
  static const char32_t* const digits = U"零一二三四五六七八九";
  std::u32string text;
  const int thousands = n / 1000, hundreds = n / 100 % 10, tens = n / 10 % 10, ones = n % 10;
  if (thousands > 0) text += std::u32string(1, digits[thousands]) + U"千";
  if (hundreds > 0) {
    text += hundreds == 2 && traditional ? U"兩" : std::u32string(1, digits[hundreds]);
    text += U"百";
  } else if (thousands > 0 && n % 100 > 0) {
    text += U"零";
  }
  if (tens > 0) {
    if (!(tens == 1 && n < 20)) text += digits[tens];
    text += U"十";
  } else if ((thousands > 0 || hundreds > 0) && ones > 0 && hundreds > 0) {
    text += U"零";
  }
  if (ones > 0) text += digits[ones];
  return text;
}

std::u32string roman_numeral(int n) {
  static const struct {
    int value;
    const char32_t* letters;
  } steps[] = {{100, U"C"}, {90, U"XC"}, {50, U"L"}, {40, U"XL"}, {10, U"X"},
               {9, U"IX"},  {5, U"V"},   {4, U"IV"}, {1, U"I"}};
  std::u32string text;
  for (const auto& step : steps) {
    for (; n >= step.value; n -= step.value) text += step.letters;
  }
  return text;
}

std::u32string english_number(int n) {
  static const char32_t* const small[] = {
      U"",         U"One",     U"Two",     U"Three",     U"Four",     U"Five",    U"Six",
      U"Seven",    U"Eight",   U"Nine",    U"Ten",       U"Eleven",   U"Twelve",  U"Thirteen",
      U"Fourteen", U"Fifteen", U"Sixteen", U"Seventeen", U"Eighteen", U"Nineteen"};
  static const char32_t* const tens[] = {U"",      U"",      U"Twenty",  U"Thirty", U"Forty",
                                         U"Fifty", U"Sixty", U"Seventy", U"Eighty", U"Ninety"};
  if (n < 20) return small[n];
  std::u32string text = tens[n / 10];
  if (n % 10 != 0) (text += U"-") += small[n % 10];
  return text;
}

std::u32string digits(int n, std::size_t width = 0) {
  std::u32string text = from_utf8(std::to_string(n));
  return std::u32string(text.size() < width ? width - text.size() : 0, U'0') + text;
}

const char32_t* const kTitleWords[] = {U"开端", U"风起", U"云涌", U"夜行", U"渡口", U"客栈",
                                       U"长安", U"雪夜", U"归人", U"故人", U"江湖", U"远行"};

// A heading as the body has it, as a table of contents lists it, and the title expected.
struct GeneratedHeading {
  std::u32string line;
  std::u32string listed;
  std::u32string title;
};

// A form of heading for generated books: the heading of chapter `n` (counting from 1 in the
// book) numbered `number` (counting again in each volume when they restart).
struct FormCase {
  const char* name;
  GeneratedHeading (*heading)(int n, int number);
  std::u32string form;
  int chapters;
  int per_volume;                   // 0: no volumes
  std::u32string (*volume)(int v);  // the heading of volume v
  bool restart;                     // chapters count from 1 in each volume
  bool contents;                    // a table of contents at the top
};

GeneratedHeading plain(std::u32string line) {
  return {line, line, line};
}

const FormCase kForms[] = {
    {"第N章 with volumes counting again, glued headings",
     [](int n, int number) {
       const std::u32string heading = std::u32string(U"第") + chinese_numeral(number) + U"章";
       const std::u32string title = kTitleWords[n % 12];
       if (n % 7 == 3) {  // glued to its first sentence
         return GeneratedHeading{heading + U" " + title + U"，" + std::u32string(45, U'雨') + U"。",
                                 heading + U" " + title, heading + U" " + title};
       }
       return plain(heading + U" " + title);
     },
     U"第N章", 36, 12, [](int v) { return U"第" + chinese_numeral(v) + U"卷 卷名"; }, true, true},
    {"第N回, padded",
     [](int n, int number) {
       return plain(U"第" + digits(number, 3) + U"回 " + kTitleWords[n % 12]);
     },
     U"第N回", 30, 0, nullptr, false, true},
    {"第N節 in traditional characters past two hundred",
     [](int n, int number) {
       return plain(U"第" + chinese_numeral(number + 195, true) + U"節 " + kTitleWords[n % 12]);
     },
     U"第N节", 24, 0, nullptr, false, false},
    {"N章 without 第",
     [](int n, int number) {
       return plain(chinese_numeral(number) + U"章 " + kTitleWords[n % 12]);
     },
     U"N章", 30, 0, nullptr, false, true},
    {"CHAPTER in Roman numerals, PART volumes",
     [](int, int number) { return plain(U"CHAPTER " + roman_numeral(number) + U"."); },
     U"Chapter N", 40, 10, [](int v) { return U"PART " + roman_numeral(v); }, false, true},
    {"Chapter in words",
     [](int n, int number) {
       return plain(U"Chapter " + english_number(number) + U": The " +
                    (n % 2 ? U"Storm" : U"River"));
     },
     U"Chapter N", 30, 0, nullptr, false, false},
    {"a site's mark before 第N章",
     [](int n, int number) {
       const std::u32string heading = U"第" + digits(number) + U"章 " + kTitleWords[n % 12];
       return GeneratedHeading{U"【某书网】" + heading, heading, heading};
     },
     U"第N章", 30, 0, nullptr, false, true},
    {"N、标题 lines",
     [](int n, int number) { return plain(digits(number) + U"、" + kTitleWords[n % 12]); },
     U"N、标题", 24, 0, nullptr, false, false},
};

// Body lines that start like headings of every form but are none.
const char32_t* const kStrayLines[] = {
    U"第九百九十九章的时候，他已经不记得开头写了什么。",
    U"三章过后，城里的人再也没有提起那场大火。",
    U"第一封信是母亲写来的。",
    U"第六回合，他终于招架不住，退到了墙角。",
    U"Chapter by chapter the story grew longer.",
    U"一、",
    U"～～～",
};

struct GeneratedBook {
  std::vector<std::u32string> lines;
  std::vector<std::pair<std::size_t, std::u32string>> chapters;  // line and title
};

// A book of the form: a site's notice, a synopsis whose lines start like headings, a table
// of contents, volumes, blank lines, and body text with stray lines among the paragraphs.
GeneratedBook generate(const FormCase& f) {
  GeneratedBook book;
  auto& lines = book.lines;
  lines = {U"【某某小说网】本书由网友上传，仅供试读，请于下载后二十四小时内删除。",
           U"",
           U"书名：长风",
           U"作者：佚名",
           U"",
           U"简介：",
           U"\u3000\u3000第一次下山的少年，遇见了改变他一生的人。",
           U""};
  auto number_of = [&](int n) { return f.restart ? (n - 1) % f.per_volume + 1 : n; };
  if (f.contents) {
    lines.push_back(U"目录");
    for (int n = 1; n <= f.chapters; ++n) {
      lines.push_back(f.heading(n, number_of(n)).listed);
    }
    lines.push_back(U"");
  }
  std::size_t paragraph = 0, stray = 0;
  for (int n = 1; n <= f.chapters; ++n) {
    std::size_t start = lines.size();
    if (f.per_volume > 0 && (n - 1) % f.per_volume == 0) {
      lines.push_back(f.volume((n - 1) / f.per_volume + 1));
      lines.push_back(U"");
    }
    const GeneratedHeading heading = f.heading(n, number_of(n));
    lines.push_back(heading.line);
    book.chapters.push_back({start, heading.title});
    for (int k = 0; k < 6 + n % 5; ++k) {
      if (k == 3 && n % 2 == 0) lines.push_back(kStrayLines[stray++ % std::size(kStrayLines)]);
      lines.push_back(kParagraphs[paragraph++ % std::size(kParagraphs)]);
      if (k % 4 == 1) lines.push_back(U"");
    }
  }
  return book;
}

TEST(FindChapters, FindsEveryFormInGeneratedBooks) {
  for (const FormCase& f : kForms) {
    const GeneratedBook book = generate(f);
    for (const Variant& v : kVariants) {
      const Written w = write(book.lines, v);
      std::vector<Expected> expected;
      for (const auto& chapter : book.chapters)
        expected.push_back({w.offsets[chapter.first], chapter.second});
      const std::optional<ChapterList> found = find_in(w.bytes, v.encoding);
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(listing(*found, true), listing(expected, true, f.form))
          << f.name << ", " << describe(v);
    }
  }
}

// The bytes of a book of lines, each ended by `line_end`, in `encoding`.
std::string book_bytes(const std::vector<std::u32string>& lines, Encoding encoding,
                       const char32_t* line_end, std::vector<uint64_t>* offsets = nullptr) {
  const Written w = write(lines, {encoding, false, line_end});
  if (offsets) *offsets = w.offsets;
  return w.bytes;
}

const Encoding kEncodings[] = {Encoding::gbk, Encoding::utf8, Encoding::utf16le, Encoding::utf16be};

// Lines far longer than the buffer, a glued heading among them, every kind of line end,
// and a last line without one.
TEST(FindChapters, WalksLinesLongerThanTheBuffer) {
  const std::u32string long_body(10000, U'雨');
  const std::vector<std::u32string> lines = {
      U"长夜",
      U"第一章 开端",
      long_body,
      U"第二章 风雪，" + long_body,
      long_body + U"第三章",
      U"第三章 尾声",
      long_body,
  };
  for (Encoding e : kEncodings) {
    for (const char32_t* line_end : {U"\n", U"\r\n", U"\r"}) {
      std::vector<uint64_t> offsets;
      std::string bytes = book_bytes(lines, e, line_end, &offsets);
      bytes.resize(bytes.size() - encode_text(e, line_end).size());  // no line end at the end
      const std::vector<Expected> expected = {
          {offsets[1], U"第一章 开端"}, {offsets[3], U"第二章 风雪"}, {offsets[5], U"第三章 尾声"}};
      for (std::size_t buffer_size : {kSmallBuffer, kSmallBuffer + 1, kSmallBuffer + 3}) {
        const std::optional<ChapterList> found = find_in(bytes, e, buffer_size);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(listing(*found), listing(expected, true))
            << static_cast<int>(e) << " line end " << encode_utf8(line_end).size() << " buffer "
            << buffer_size;
      }
    }
  }
}

// Random books whose line breaks fall on every place of the buffer's windows: the chapters
// are the same whatever the buffer's size.
TEST(FindChapters, BufferSizesDoNotChangeTheResult) {
  std::mt19937 random(20261212);
  for (int round = 0; round < 12; ++round) {
    const Encoding e = kEncodings[round % 4];
    std::vector<std::u32string> lines = {U"书名"};
    std::vector<std::size_t> heading_lines;
    for (int chapter = 1; chapter <= 6; ++chapter) {
      heading_lines.push_back(lines.size());
      lines.push_back(U"第" + from_utf8(std::to_string(chapter)) + U"章 标题");
      for (int n = 0; n < 6; ++n) {
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 3000)(random);
        lines.push_back(std::u32string(length, n % 2 ? U'字' : U'a'));
      }
    }
    const char32_t* const line_ends[] = {U"\n", U"\r\n", U"\r"};
    std::string bytes;
    std::vector<Expected> expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (std::find(heading_lines.begin(), heading_lines.end(), i) != heading_lines.end())
        expected.push_back({bytes.size(), lines[i]});
      bytes += encode_text(e, lines[i] + line_ends[random() % 3]);
    }
    for (std::size_t buffer_size = kSmallBuffer; buffer_size < kSmallBuffer + 9; ++buffer_size) {
      const std::optional<ChapterList> found = find_in(bytes, e, buffer_size);
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(listing(*found), listing(expected, true)) << round << " buffer " << buffer_size;
    }
  }
}

// A line as the model of line breaks sees it: where it starts and where its break begins.
struct ModelLine {
  uint64_t start;
  uint64_t end;
};

// The lines of `bytes`: CR LF, a lone CR and a lone LF end a line; in UTF-16 (`unit` 2) the
// code units 000D and 000A do. A break at the very end ends the last line.
std::vector<ModelLine> model_lines(const std::string& bytes, std::size_t unit, bool big_endian) {
  auto is = [&](std::size_t at, char c) {
    if (at + unit > bytes.size()) return false;
    if (unit == 1) return bytes[at] == c;
    return big_endian ? bytes[at] == 0 && bytes[at + 1] == c : bytes[at] == c && bytes[at + 1] == 0;
  };
  std::vector<ModelLine> lines;
  std::size_t start = 0, at = 0;
  while (at + unit <= bytes.size()) {
    if (is(at, '\r') || is(at, '\n')) {
      lines.push_back({start, at});
      at += is(at, '\r') && is(at + unit, '\n') ? 2 * unit : unit;
      start = at;
    } else {
      at += unit;
    }
  }
  if (start < bytes.size()) lines.push_back({start, bytes.size()});
  return lines;
}

// Random sources thick with CR and LF (and in UTF-16 with units that hold their bytes the
// other way round), walked with each width of vectors the processor has, through every
// buffer size around the smallest: every line's start, end and shown bytes are the model's,
// whether the walker shows it or passes over it.
TEST(LineWalker, FindsEveryLineWithEachWidthOfVectors) {
  std::mt19937 random(20261214);
  for (int round = 0; round < 24; ++round) {
    const Encoding e = kEncodings[round % 4];
    const std::size_t unit = e == Encoding::utf16le || e == Encoding::utf16be ? 2 : 1;
    const bool big_endian = e == Encoding::utf16be;
    std::string bytes;
    const std::size_t units = 2000 + random() % 20000;
    for (std::size_t k = 0; k < units; ++k) {
      const unsigned r = random() % 100;
      // Long runs of text now and then, so that lines cross blocks and windows.
      const unsigned value = r < 4    ? '\r'
                             : r < 8  ? '\n'
                             : r < 10 ? 0x0D00
                             : r < 12 ? 0x0A0D
                                      : 0x41 + random() % 0x4000;
      const std::size_t repeat = r >= 99 ? 300 : 1;
      for (std::size_t n = 0; n < repeat; ++n) {
        if (unit == 1) {
          bytes.push_back(static_cast<char>(value & 0xFF));
        } else {
          const char low = static_cast<char>(value & 0xFF), high = static_cast<char>(value >> 8);
          bytes += big_endian ? std::string{high, low} : std::string{low, high};
        }
      }
    }
    const std::vector<ModelLine> expected = model_lines(bytes, unit, big_endian);
    const MemoryReader reader(bytes);
    for (Vectors vectors : {Vectors::none, Vectors::sse2, Vectors::avx2, Vectors::avx512}) {
      if (vectors > widest_vectors()) continue;
      for (std::size_t buffer_size : {kSmallBuffer, kSmallBuffer + 1, kSmallBuffer + 2,
                                      kSmallBuffer + 63, std::size_t{1} << 16}) {
        const std::string what = "round " + std::to_string(round) + ", vectors " +
                                 std::to_string(static_cast<int>(vectors)) + ", buffer " +
                                 std::to_string(buffer_size);
        std::vector<char> buffer(buffer_size);
        constexpr std::size_t kHead = 512;
        LineWalker walker(reader, bytes.size(), e, buffer.data(), buffer.size(), kHead, vectors);
        std::size_t line = 0;
        // A line's start as shown, checked against the model.
        auto check_shown = [&](const char* text, std::size_t length, bool whole) {
          if (line >= expected.size()) return false;
          const ModelLine& m = expected[line];
          const std::size_t full = static_cast<std::size_t>(m.end - m.start);
          EXPECT_EQ(whole, full <= kHead) << what << ", line " << line;
          EXPECT_EQ(std::string(text, length), bytes.substr(m.start, std::min(full, kHead)))
              << what << ", line " << line;
          return true;
        };
        LineHead head;
        for (;;) {
          uint64_t last_text = UINT64_MAX;
          walker.pass_over(
              [&](const char* text, std::size_t length, std::size_t, bool whole) {
                if (random() % 3 == 0) return LineWalker::Pass::stop;
                if (!check_shown(text, length, whole)) return LineWalker::Pass::stop;
                last_text = expected[line++].start;
                return LineWalker::Pass::text;
              },
              &last_text);
          if (last_text != UINT64_MAX) {
            EXPECT_EQ(last_text, expected[line - 1].start) << what;
          }
          if (!walker.next_line(&head)) break;
          ASSERT_LT(line, expected.size()) << what;
          EXPECT_EQ(head.start, expected[line].start) << what << ", line " << line;
          check_shown(head.text, head.length, head.whole);
          uint64_t end;
          ASSERT_TRUE(walker.end_line(&end));
          EXPECT_EQ(end, expected[line].end) << what << ", line " << line;
          ++line;
        }
        EXPECT_FALSE(walker.failed()) << what;
        EXPECT_EQ(line, expected.size()) << what;
      }
    }
  }
}

TEST(FindChapters, EmptyAndHeadinglessSourcesHaveNoChapters) {
  for (Encoding e : kEncodings) {
    for (const std::string& bytes : {std::string(), byte_order_mark(e),
                                     book_bytes({U"第三章了，他还没出场。", U"正文"}, e, U"\n")}) {
      const std::optional<ChapterList> found = find_in(bytes, e);
      ASSERT_TRUE(found.has_value());
      EXPECT_TRUE(found->chapters.empty());
      EXPECT_FALSE(found->front_matter);
    }
  }
}

// A source that fails every read reaching `fail_at`, or ends there before its size.
class FailingReader : public ByteReader {
 public:
  FailingReader(std::string bytes, uint64_t fail_at, bool ends_there)
      : bytes_(std::move(bytes)), fail_at_(fail_at), ends_there_(ends_there) {}
  int64_t read_at(uint64_t offset, char* buffer, std::size_t length) const override {
    ++reads;
    if (reads == fail_read) return -1;
    const uint64_t end = std::min<uint64_t>(bytes_.size(), offset + length);
    if (end > fail_at_ && !ends_there_) return -1;
    const uint64_t stop = ends_there_ ? std::min(end, fail_at_) : end;
    if (stop <= offset) return 0;
    std::memcpy(buffer, bytes_.data() + offset, static_cast<std::size_t>(stop - offset));
    return static_cast<int64_t>(stop - offset);
  }
  mutable int reads = 0;
  int fail_read = -1;  // the read, counting from 1, that fails whatever its place

 private:
  std::string bytes_;
  uint64_t fail_at_;
  bool ends_there_;
};

TEST(FindChapters, AReadErrorGivesNothing) {
  std::vector<std::u32string> lines;
  for (int chapter = 1; chapter <= 4; ++chapter) {
    lines.push_back(U"第" + from_utf8(std::to_string(chapter)) + U"章");
    lines.push_back(std::u32string(3000, U'字'));
  }
  const std::string bytes = book_bytes(lines, Encoding::utf8, U"\n");
  std::vector<char> buffer(kSmallBuffer);
  auto find = [&](const ByteReader& reader) {
    return find_chapters(reader, bytes.size(), Encoding::utf8, nullptr, buffer.data(),
                         buffer.size());
  };
  for (uint64_t fail_at :
       {uint64_t{0}, uint64_t{100}, uint64_t{5000}, uint64_t{bytes.size() - 1}}) {
    for (bool ends_there : {false, true}) {
      EXPECT_FALSE(find(FailingReader(bytes, fail_at, ends_there)).has_value())
          << fail_at << (ends_there ? " ends there" : " fails there");
    }
  }
  // The titles are read again at the end: a failure there gives nothing either.
  FailingReader sound(bytes, UINT64_MAX, false);
  ASSERT_TRUE(find(sound).has_value());
  EXPECT_EQ(find(sound)->chapters.size(), 4u);
  const int reads = sound.reads / 2;
  FailingReader last_title(bytes, UINT64_MAX, false);
  last_title.fail_read = reads;
  EXPECT_FALSE(find(last_title).has_value());
}

TEST(FindChapters, RefusesABufferBelowTheLeast) {
  EXPECT_FALSE(
      find_in(book_bytes({U"第一章"}, Encoding::utf8, U"\n"), Encoding::utf8, kMinChapterBuffer - 1)
          .has_value());
}

// The pass reads each byte once; only the chosen headings' first bytes are read again.
TEST(FindChapters, ReadsTheSourceOnce) {
  std::vector<std::u32string> lines;
  for (int chapter = 1; chapter <= 50; ++chapter) {
    lines.push_back(U"第" + from_utf8(std::to_string(chapter)) + U"章 标题");
    for (int n = 0; n < 100; ++n) lines.push_back(std::u32string(100, U'字'));
  }
  const std::string bytes = book_bytes(lines, Encoding::gbk, U"\r\n");
  const MemoryReader reader(bytes);
  std::vector<char> buffer(kRealBuffer);
  const std::optional<ChapterList> found =
      find_chapters(reader, bytes.size(), Encoding::gbk, nullptr, buffer.data(), buffer.size());
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->chapters.size(), 50u);
  EXPECT_LE(reader.bytes_read, bytes.size() + 50 * 1024);
}

}  // namespace
