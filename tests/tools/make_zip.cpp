// make-zip ZIP TIME NAME FILE [NAME FILE]...: writes a zip archive that holds each FILE under
// NAME, in the order given, and nothing else; the same arguments and files give the same bytes.
// - Every entry carries the DOS date and time of TIME (seconds since 1970, read as UTC) and no
//   other time, no file attributes, no comment.
// - Names are stored in code page 936 without the UTF-8 flag: Windows' own zip folders and the
//   unzip programs of a Chinese Windows read them so. A name beyond ASCII also carries its
//   UTF-8 form in an Info-ZIP Unicode Path field (0x7075), which unzip programs elsewhere use.
// - Data is deflated (zlib, level 9), or stored when deflating does not make it smaller.
// The archive is written as ZIP.part and renamed to ZIP when complete.
#include <iconv.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string name;     // code page 936
  std::string extra;    // the Unicode Path field, or nothing
  std::string data;     // as stored
  uint32_t crc = 0;     // of the file's bytes
  uint32_t size = 0;    // of the file's bytes
  uint16_t method = 0;  // 0 stored, 8 deflated
  uint32_t offset = 0;  // of its local header in the archive
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "make-zip: %s\n", what.c_str());
  std::exit(1);
}

void put16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

uint32_t crc_of(const std::string& bytes) {
  return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0),
                                     reinterpret_cast<const Bytef*>(bytes.data()),
                                     static_cast<uInt>(bytes.size())));
}

// The whole file, or the program ends with a message.
std::string read_all(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) fail("cannot open " + path);
  std::string bytes;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) fail("cannot read " + path);
  return bytes;
}

// `utf8` in code page 936; the program ends when a character has no place there.
std::string to_cp936(std::string utf8) {
  iconv_t to_cp936 = iconv_open("CP936", "UTF-8");
  if (to_cp936 == iconv_t(-1)) fail("no conversion to code page 936");
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in_at = utf8.data();
  std::size_t in_left = utf8.size();
  char* out_at = out.data();
  std::size_t out_left = out.size();
  const bool ok = iconv(to_cp936, &in_at, &in_left, &out_at, &out_left) != std::size_t(-1);
  iconv_close(to_cp936);
  if (!ok) fail("the name " + utf8 + " cannot be written in code page 936");
  out.resize(out.size() - out_left);
  return out;
}

// The raw deflate stream of `bytes` (no zlib header), as a zip entry holds it.
std::string deflate_raw(const std::string& bytes) {
  z_stream stream = {};
  if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    fail("cannot start deflating");
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) fail("deflating failed");
  return out;
}

// The MS-DOS time (low 16 bits) and date (high 16 bits) of `seconds` since 1970, in UTC.
uint32_t dos_time_and_date(long long seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc = {};
  if (!gmtime_r(&time, &utc) || utc.tm_year < 80 || utc.tm_year > 207)
    fail("TIME must lie between 1980 and 2107");
  const uint32_t clock = (utc.tm_hour << 11) | (utc.tm_min << 5) | (utc.tm_sec / 2);
  const uint32_t date = ((utc.tm_year - 80) << 9) | ((utc.tm_mon + 1) << 5) | utc.tm_mday;
  return (date << 16) | clock;
}

Entry make_entry(const std::string& utf8_name, const std::string& path) {
  Entry entry;
  entry.name = to_cp936(utf8_name);
  if (entry.name != utf8_name) {
    const std::string data = std::string(1, '\1') + std::string(4, '\0') + utf8_name;
    put16(entry.extra, 0x7075);
    put16(entry.extra, static_cast<uint32_t>(data.size()));
    entry.extra += data;
    const uint32_t name_crc = crc_of(entry.name);  // of the name field it stands for
    for (int i = 0; i < 4; ++i)
      entry.extra[5 + i] = static_cast<char>((name_crc >> (8 * i)) & 0xFF);
  }
  const std::string bytes = read_all(path);
  if (bytes.size() >= 0xFFFFFFFFu) fail(path + " is too large for a zip without Zip64");
  entry.size = static_cast<uint32_t>(bytes.size());
  entry.crc = crc_of(bytes);
  std::string deflated = deflate_raw(bytes);
  if (deflated.size() < bytes.size()) {
    entry.method = 8;
    entry.data = std::move(deflated);
  } else {
    entry.data = bytes;
  }
  return entry;
}

// The fields the local and the central header share, from "version needed" to the extra
// field's length.
void put_common(std::string& out, const Entry& entry, uint32_t time_and_date) {
  put16(out, entry.method == 8 ? 20 : 10);  // version needed: 2.0 for deflate
  put16(out, 0);                            // flags: no UTF-8, no data descriptor
  put16(out, entry.method);
  put32(out, time_and_date);
  put32(out, entry.crc);
  put32(out, static_cast<uint32_t>(entry.data.size()));
  put32(out, entry.size);
  put16(out, static_cast<uint32_t>(entry.name.size()));
  put16(out, static_cast<uint32_t>(entry.extra.size()));
}

std::string archive(std::vector<Entry>& entries, uint32_t time_and_date) {
  std::string out;
  for (Entry& entry : entries) {
    entry.offset = static_cast<uint32_t>(out.size());
    put32(out, 0x04034B50);
    put_common(out, entry, time_and_date);
    out += entry.name + entry.extra + entry.data;
  }
  const uint32_t directory_at = static_cast<uint32_t>(out.size());
  for (const Entry& entry : entries) {
    put32(out, 0x02014B50);
    put16(out, 20);  // made by: MS-DOS (no Unix permissions), zip 2.0
    put_common(out, entry, time_and_date);
    put16(out, 0);  // comment length
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, 0);  // external attributes
    put32(out, entry.offset);
    out += entry.name + entry.extra;
  }
  if (out.size() > 0xFFFFFFF0u) fail("the archive is too large for a zip without Zip64");
  const uint32_t directory_size = static_cast<uint32_t>(out.size()) - directory_at;
  put32(out, 0x06054B50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<uint32_t>(entries.size()));
  put16(out, static_cast<uint32_t>(entries.size()));
  put32(out, directory_size);
  put32(out, directory_at);
  put16(out, 0);  // comment length
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc % 2 == 0) {
    std::fputs("usage: make-zip ZIP TIME NAME FILE [NAME FILE]...\n", stderr);
    return 2;
  }
  const std::string zip = argv[1];
  char* end = nullptr;
  const long long seconds = std::strtoll(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0') fail("TIME must be a number of seconds since 1970");
  const uint32_t time_and_date = dos_time_and_date(seconds);
  std::vector<Entry> entries;
  for (int i = 3; i < argc; i += 2) entries.push_back(make_entry(argv[i], argv[i + 1]));
  if (entries.size() > 0xFFFF) fail("too many entries");
  const std::string bytes = archive(entries, time_and_date);

  const std::string part = zip + ".part";
  std::FILE* out = std::fopen(part.c_str(), "wb");
  if (!out) fail("cannot create " + part);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written || std::rename(part.c_str(), zip.c_str()) != 0) {
    std::remove(part.c_str());
    fail("cannot write " + zip);
  }
  return 0;
}
