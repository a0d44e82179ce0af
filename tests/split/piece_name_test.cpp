#include "split/piece_name.h"

#include <gtest/gtest.h>

#include "split/text/field_number.h"

namespace {

struct StemCase {
  const char* path;
  HostEncoding encoding;
  const char* stem;
};

TEST(StemOf, IsSeparatorAndFileNameWithoutExtension) {
  const StemCase cases[] = {
      {"C:\\in\\novel.txt", HostEncoding::ansi, "\\novel"},
      {"C:\\in\\novel", HostEncoding::ansi, "\\novel"},      // no extension
      {"C:\\my.dir\\novel", HostEncoding::ansi, "\\novel"},  // dot only in a folder
      {"C:\\in\\.novel", HostEncoding::ansi, "\\.novel"},    // a leading dot starts no extension
      {"C:\\in\\.novel.txt", HostEncoding::ansi, "\\.novel"},
      {"Z:novel.txt", HostEncoding::ansi, "\\novel"},  // drive-relative: the name follows the colon
      {"C:\\\x80\xCA\xE9\\novel.txt", HostEncoding::ansi, "\\novel"},  // €书: 0x80 stands alone
      {"C:\\in\\\x81\x30\x81\x30\\novel.txt", HostEncoding::ansi, "\\novel"},
      {"C:\\in\\a.b.txt", HostEncoding::ansi, "\\a.b"},
      {"C:/in/novel.txt", HostEncoding::ansi, "/novel"},
      {"C:\\in/sub\\novel.txt", HostEncoding::ansi, "\\novel"},
      {"novel.txt", HostEncoding::ansi, "\\novel"},  // no folder at all
      // 0xB1 0x5C is one character: its 0x5C is no separator.
      {"C:\\in\\\xB1\x5C\xCA\xE9.txt", HostEncoding::ansi, "\\\xB1\x5C\xCA\xE9"},
      {"C:\\in\\\x81\x5C", HostEncoding::ansi, "\\\x81\x5C"},
      {"/in/novel.txt", HostEncoding::utf8, "/novel"},
      {"/in\\x/novel", HostEncoding::utf8, "/novel"},  // a backslash is a name byte
      {"/my.dir/novel", HostEncoding::utf8, "/novel"},
      {"novel.txt", HostEncoding::utf8, "/novel"},
      {"/in/\xE5\xB0\x8F\xE8\xAF\xB4.txt", HostEncoding::utf8, "/\xE5\xB0\x8F\xE8\xAF\xB4"},
      {"/in/Z:novel.txt", HostEncoding::utf8, "/Z:novel"},  // a colon is a name byte here
  };
  for (const StemCase& c : cases) EXPECT_EQ(stem_of(c.path, c.encoding), c.stem) << c.path;
}

TEST(PiecePath, UsesTheFolderTextAsTyped) {
  EXPECT_EQ(piece_path("D:\\out", "\\novel", 1), "D:\\out\\novel1.txt");
  EXPECT_EQ(piece_path("D:\\", "\\novel", 12), "D:\\\\novel12.txt");
  EXPECT_EQ(piece_path(" ", "\\", 4294967296u), " \\4294967296.txt");  // past 32 bits
}

// A piece never takes a name Windows keeps for a device: the part before its first dot gets
// a "_" after it. Everywhere the same, and nothing else changes.
TEST(PiecePath, NeverNamesADevice) {
  const std::string sep = kHostEncoding == HostEncoding::ansi ? "\\" : "/";
  const std::pair<std::string, std::string> cases[] = {
      {"COM", "COM1_.txt"},     {"lpt", "lpt1_.txt"},         {"Com", "Com1_.txt"},
      {"CON.x", "CON_.x1.txt"}, {"nul.a.b", "nul_.a.b1.txt"}, {"AUX .x", "AUX _.x1.txt"},
      {"COMA", "COMA1.txt"},    {"NUL", "NUL1.txt"},          {"COM0", "COM01.txt"},
      {"小说", "小说1.txt"},
  };
  for (const auto& [stem, name] : cases) {
    EXPECT_EQ(piece_path("out", sep + stem, 1), "out" + sep + name) << stem;
  }
  // A folder named like a device is the user's: only the file name is looked at.
  EXPECT_EQ(piece_path("CON", sep + "COM", 2), "CON" + sep + "COM2_.txt");
}

// The ideographic space and full-width "1000" as the host's texts write them.
#ifdef _WIN32
const char kWideSpace[] = "\xA1\xA1";
const char kWide1000[] = "\xA3\xB1\xA3\xB0\xA3\xB0\xA3\xB0";
#else
const char kWideSpace[] = "\xE3\x80\x80";
const char kWide1000[] = "\xEF\xBC\x91\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90";
#endif

TEST(ReadFieldNumber, AcceptsOneToTheLargestOnly) {
  const std::pair<std::string, std::optional<int32_t>> cases[] = {
      {"1000", 1000},
      {"1.5", 1},
      {"1000KB", 1000},
      {" 1000", 1000},
      {std::string(kWideSpace) + "1000", 1000},
      {kWide1000, 1000},
      {"+7", 7},
      {"1", 1},
      {"2097151", 2097151},
      {"0002097151", 2097151},
      {"2097152", std::nullopt},
      {"4194305", std::nullopt},  // would wrap to 1024 bytes
      {"4294967297", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"-0", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"- 5", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(read_field_number(text, kLargestPieceSizeKb), expected) << text;
  }
  EXPECT_EQ(read_field_number("9999", kMostChaptersPerPiece), 9999);
  EXPECT_EQ(read_field_number("10000", kMostChaptersPerPiece), std::nullopt);
}

}  // namespace
