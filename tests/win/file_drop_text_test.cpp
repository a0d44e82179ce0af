// The file drop's pure parts: the drop effect rule and the check of a dropped DROPFILES block
// before the shell reads it.
#include <windows.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/win/drag_source.h"
#include "tests/win/drop_effect_table.h"
#include "ui/drop_effect.h"
#include "ui/drop_files.h"

using namespace std::string_literals;

namespace {

// Each table row pairs a key state with one expected effect per allowed set; every pair is checked
// twice, once with a file list on offer and once without, where the answer must be DROPEFFECT_NONE
// whatever the keys or the allowed effects.
TEST(DropEffect, FollowsTheKeysAndTheAllowedEffects) {
  for (const KeyRow& row : kEffectTable) {
    // allowed is both the allowed-effects mask passed in and the index into row.expected, so a row
    // holds one entry for each value below kAllowedSets.
    for (DWORD allowed = 0; allowed < kAllowedSets; ++allowed) {
      EXPECT_EQ(drop_effect(true, row.key_state, allowed), row.expected[allowed])
          << row.keys << ", allowed " << allowed;
      EXPECT_EQ(drop_effect(false, row.key_state, allowed), static_cast<DWORD>(DROPEFFECT_NONE))
          << row.keys << ", allowed " << allowed << ", no file list";
    }
  }
  // Bits beyond copy, move and link (scrolling) neither count nor come back.
  EXPECT_EQ(drop_effect(true, 0, DROPEFFECT_SCROLL | DROPEFFECT_MOVE),
            static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(drop_effect(true, 0, DROPEFFECT_SCROLL), static_cast<DWORD>(DROPEFFECT_NONE));
}

// Marks, in the int expected count, a block that drop_files_name_count rejects; a real count is
// never negative, so the two cannot clash.
constexpr int kMalformed = -1;

struct BlockCase {
  const char* what;
  std::string block;
  int names;  // or kMalformed
};

TEST(DropFilesBlock, IsCheckedBeforeItIsRead) {
  // Two names, one with a double-byte character, give an ANSI block and, with true, a wide one;
  // most cases below cut or alter these.
  const std::string ansi = drop_files_block({"C:\\a.txt", "D:\\书"});
  const std::string wide = drop_files_block({"C:\\a.txt", "D:\\书"}, true);
  // Unlike the header-only case below, blocks built from an empty list are well formed and count 0
  // names.
  const std::string empty = drop_files_block({});
  const std::string empty_wide = drop_files_block({}, true);
  // Names placed further on, after a gap, are fine.
  const std::string gap =
      with_names_offset(ansi.substr(0, sizeof(DROPFILES)) + "xyz" + ansi.substr(sizeof(DROPFILES)),
                        sizeof(DROPFILES) + 3);
  // Cutting one or two bytes off the end removes the closing empty name or the last name's end,
  // and with_names_offset points the names into the header, at or past the end, or one byte in; in
  // the wide block that odd offset splits every character.
  const BlockCase cases[] = {
      {"names", ansi, 2},
      {"wide names", wide, 2},
      {"no names", empty, 0},
      {"no names, wide", empty_wide, 0},
      {"names after a gap", gap, 2},
      {"nothing", "", kMalformed},
      {"header cut short", ansi.substr(0, sizeof(DROPFILES) - 1), kMalformed},
      {"header only", ansi.substr(0, sizeof(DROPFILES)), kMalformed},
      {"names offset past the end", with_names_offset(ansi, 0xFFFFFFF0u), kMalformed},
      {"names offset at the end", with_names_offset(ansi, static_cast<DWORD>(ansi.size())),
       kMalformed},
      {"names offset inside the header", with_names_offset(ansi, 0), kMalformed},
      {"no closing empty name", ansi.substr(0, ansi.size() - 1), kMalformed},
      {"last name unterminated", ansi.substr(0, ansi.size() - 2), kMalformed},
      {"wide, closing name cut in half", wide.substr(0, wide.size() - 1), kMalformed},
      {"wide, no closing empty name", wide.substr(0, wide.size() - 2), kMalformed},
      {"wide, names offset by one byte", with_names_offset(wide, sizeof(DROPFILES) + 1),
       kMalformed},
  };
  for (const BlockCase& c : cases) {
    // An empty optional means a malformed block; it is mapped to kMalformed so both outcomes
    // compare with the one int field.
    const std::optional<std::size_t> names = drop_files_name_count(c.block.data(), c.block.size());
    EXPECT_EQ(names ? static_cast<int>(*names) : kMalformed, c.names) << c.what;
  }
  // A null pointer is refused even when the size claims 100 bytes.
  EXPECT_FALSE(drop_files_name_count(nullptr, 100));
}

}  // namespace
