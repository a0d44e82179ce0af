// Writes a sample novel in code page 936 (GBK): chapters of lines from 20 to 600 bytes,
// each opening with a full-width indent and ending in CR LF. With --utf-8 the same novel is
// written in UTF-8 (its lines are then half as long again). With --big5 a novel of the same
// shape is written in Big5, its characters drawn from common traditional ones. A chapter
// heading (第N章) opens every 120th line, or every Nth with --chapter-lines N. The same size
// gives the same bytes every time.
//   make-sample [--utf-8 | --big5] [--chapter-lines N] FILE SIZE_IN_BYTES
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Random {  // xorshift: fast and the same everywhere
  uint64_t state = 0x9E3779B97F4A7C15ull;
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 32);
  }
  uint32_t below(uint32_t n) { return next() % n; }
};

// The bytes a novel is made of, in its code page.
struct Alphabet {
  std::string heading_before, heading_after;  // 第 and 章
  std::string indent;                         // two ideographic spaces
  std::string comma, stop, quotes;            // ， 。 and a pair of quotation marks
  std::string characters;                     // two bytes each, or empty: GB2312 level 1
};

const Alphabet kGbk = {"\xB5\xDA",         "\xD5\xC2", "\xA1\xA1\xA1\xA1", "\xA3\xAC", "\xA1\xA3",
                       "\xA1\xB0\xA1\xB1", ""};

// Common characters of traditional running text, in UTF-8: a Big5 novel draws from them.
const char kTraditional[] =
    "的一是不了人我在有他這中大來上個們到說國和地也子時道出而要於就下得可你年生自會那後能對"
    "著事其裡所去行過家十用發天如然作方成者多日都三小軍二無同麼經法當起與好看學進種將還分此"
    "心前面又定見只主沒公從已知為想開手長把頭外問樣意工先實氣明此因門走聽話山風雨雲花月夜";

void append_hanzi(std::string& line, Random& rng, const Alphabet& alphabet) {
  if (alphabet.characters.empty()) {
    line.push_back(static_cast<char>(0xB0 + rng.below(0xD7 - 0xB0)));  // level-1 hanzi rows
    line.push_back(static_cast<char>(0xA1 + rng.below(0xFE - 0xA1)));
    return;
  }
  const std::size_t k = rng.below(static_cast<uint32_t>(alphabet.characters.size() / 2));
  line.append(alphabet.characters, 2 * k, 2);
}

std::string make_line(Random& rng, uint64_t line_number, uint64_t chapter_lines,
                      const Alphabet& alphabet) {
  std::string line;
  if (line_number % chapter_lines == 0) {  // a chapter heading: 第N章
    line = alphabet.heading_before + std::to_string(line_number / chapter_lines + 1) +
           alphabet.heading_after;
    return line + "\r\n";
  }
  const std::size_t length = 20 + rng.below(581);  // bytes before CR LF, 20 to 600
  line = alphabet.indent;
  while (line.size() + 2 <= length) {
    const uint32_t r = rng.below(40);
    if (r == 0) {
      line += alphabet.comma;
    } else if (r == 1) {
      line += alphabet.stop;
    } else if (r == 2 && line.size() + 3 <= length) {
      line += alphabet.quotes;
    } else {
      append_hanzi(line, rng, alphabet);
    }
  }
  if (line.size() < length) line.push_back('.');
  return line + "\r\n";
}

// `text` converted by `converter`; every character the sample uses is in both code pages.
std::string convert(iconv_t converter, std::string text) {
  std::string out(text.size() * 3 / 2 + 1, '\0');
  char* in = text.data();
  std::size_t in_left = text.size();
  char* at = out.data();
  std::size_t out_left = out.size();
  if (iconv(converter, &in, &in_left, &at, &out_left) == static_cast<std::size_t>(-1)) {
    std::perror("make-sample: iconv");
    std::exit(1);
  }
  out.resize(out.size() - out_left);
  return out;
}

Alphabet big5_alphabet() {
  iconv_t to_big5 = iconv_open("BIG5", "UTF-8");
  if (to_big5 == iconv_t(-1)) {
    std::perror("make-sample: iconv_open");
    std::exit(1);
  }
  const auto big5 = [&](const char* utf8) { return convert(to_big5, utf8); };
  Alphabet alphabet{big5("第"), big5("章"),   big5("\u3000\u3000"), big5("，"),
                    big5("。"), big5("「」"), big5(kTraditional)};
  iconv_close(to_big5);
  return alphabet;
}

}  // namespace

int main(int argc, char** argv) {
  bool utf8 = false, big5 = false;
  uint64_t chapter_lines = 120;  // about 37 KB a chapter
  int arg = 1;
  for (; arg + 2 < argc; ++arg) {
    if (std::strcmp(argv[arg], "--utf-8") == 0) {
      utf8 = true;
    } else if (std::strcmp(argv[arg], "--big5") == 0) {
      big5 = true;
    } else if (std::strcmp(argv[arg], "--chapter-lines") == 0 && arg + 3 < argc) {
      chapter_lines = std::strtoull(argv[++arg], nullptr, 10);
    } else {
      break;
    }
  }
  if (arg + 2 != argc || chapter_lines == 0 || (utf8 && big5)) {
    std::fprintf(stderr,
                 "usage: make-sample [--utf-8 | --big5] [--chapter-lines N] FILE SIZE_IN_BYTES\n");
    return 2;
  }
  const Alphabet alphabet = big5 ? big5_alphabet() : kGbk;
  const char* path = argv[argc - 2];
  const uint64_t size = std::strtoull(argv[argc - 1], nullptr, 10);
  iconv_t from_gbk = utf8 ? iconv_open("UTF-8", "GBK") : iconv_t(-1);
  if (utf8 && from_gbk == iconv_t(-1)) {
    std::perror("make-sample: iconv_open");
    return 1;
  }
  std::FILE* out = std::fopen(path, "wb");
  if (!out) {
    std::perror(path);
    return 1;
  }
  Random rng;
  std::string block;
  uint64_t written = 0;
  for (uint64_t n = 0; written < size; ++n) {
    std::string line = make_line(rng, n, chapter_lines, alphabet);
    if (utf8) line = convert(from_gbk, std::move(line));
    if (written + line.size() > size)
      line = std::string(static_cast<std::size_t>(size - written), 'x');
    block += line;
    written += line.size();
    if (block.size() >= (1u << 20) || written >= size) {
      if (std::fwrite(block.data(), 1, block.size(), out) != block.size()) return 1;
      block.clear();
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
