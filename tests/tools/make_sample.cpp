// Writes a sample novel in code page 936 (GBK): chapters of lines from 20 to 600 bytes,
// each opening with a full-width indent and ending in CR LF. With --utf-8 the same novel is
// written in UTF-8 (its lines are then half as long again). A chapter heading (第N章) opens
// every 120th line, or every Nth with --chapter-lines N. The same size gives the same bytes
// every time.
//   make-sample [--utf-8] [--chapter-lines N] FILE SIZE_IN_BYTES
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

void append_hanzi(std::string& line, Random& rng) {
  line.push_back(static_cast<char>(0xB0 + rng.below(0xD7 - 0xB0)));  // level-1 hanzi rows
  line.push_back(static_cast<char>(0xA1 + rng.below(0xFE - 0xA1)));
}

std::string make_line(Random& rng, uint64_t line_number, uint64_t chapter_lines) {
  std::string line;
  if (line_number % chapter_lines == 0) {  // a chapter heading: 第N章
    line = "\xB5\xDA" + std::to_string(line_number / chapter_lines + 1) + "\xD5\xC2";
    return line + "\r\n";
  }
  const std::size_t length = 20 + rng.below(581);  // bytes before CR LF, 20 to 600
  line = "\xA1\xA1\xA1\xA1";                       // two ideographic spaces
  while (line.size() + 2 <= length) {
    const uint32_t r = rng.below(40);
    if (r == 0) {
      line += "\xA3\xAC";  // ，
    } else if (r == 1) {
      line += "\xA1\xA3";  // 。
    } else if (r == 2 && line.size() + 3 <= length) {
      line +=
          "\xA1\xB0"
          "\xA1\xB1";  // “”
    } else {
      append_hanzi(line, rng);
    }
  }
  if (line.size() < length) line.push_back('.');
  return line + "\r\n";
}

// The line in UTF-8. Every character the sample uses is in GB2312, so nothing is lost.
std::string to_utf8(iconv_t from_gbk, std::string gbk) {
  std::string utf8(gbk.size() * 3 / 2 + 1, '\0');
  char* in = gbk.data();
  std::size_t in_left = gbk.size();
  char* out = utf8.data();
  std::size_t out_left = utf8.size();
  if (iconv(from_gbk, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
    std::perror("make-sample: iconv");
    std::exit(1);
  }
  utf8.resize(utf8.size() - out_left);
  return utf8;
}

}  // namespace

int main(int argc, char** argv) {
  bool utf8 = false;
  uint64_t chapter_lines = 120;  // about 37 KB a chapter
  int arg = 1;
  for (; arg + 2 < argc; ++arg) {
    if (std::strcmp(argv[arg], "--utf-8") == 0) {
      utf8 = true;
    } else if (std::strcmp(argv[arg], "--chapter-lines") == 0 && arg + 3 < argc) {
      chapter_lines = std::strtoull(argv[++arg], nullptr, 10);
    } else {
      break;
    }
  }
  if (arg + 2 != argc || chapter_lines == 0) {
    std::fprintf(stderr, "usage: make-sample [--utf-8] [--chapter-lines N] FILE SIZE_IN_BYTES\n");
    return 2;
  }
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
    std::string line = make_line(rng, n, chapter_lines);
    if (utf8) line = to_utf8(from_gbk, std::move(line));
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
