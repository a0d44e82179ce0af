// The source list's operations on the real list view of the main window.
#include "ui/source_list.h"

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "tests/win/drive.h"
#include "tests/win/window_fixture.h"

namespace {

// Each test works on the source list of the window that WindowTest sets up, calling the
// source_list functions directly and reading the result back through rows().
class SourceListTest : public WindowTest {
 protected:
  HWND list() { return member(MemberId::source_list); }
};

TEST_F(SourceListTest, KeepsRowsInOrderWithDuplicates) {
  EXPECT_EQ(source_list::count(list()), 0);
  // The empty path and the second C:\b.txt each make a row of their own, so five paths give a
  // count of 5 and rows() returns them in the order appended.
  const std::vector<std::string> paths = {"C:\\b.txt", "C:\\a.txt", "C:\\b.txt", "",
                                          "D:\\书\\小说.txt"};
  for (const std::string& path : paths) source_list::append_path(list(), path);
  EXPECT_EQ(source_list::count(list()), 5);
  EXPECT_EQ(rows(), paths);
}

TEST_F(SourceListTest, RowsHaveNoImageOrStateAndEachItsOwnIdentifier) {
  source_list::append_path(list(), "C:\\a.txt");
  source_list::append_path(list(), "C:\\b.txt");
  LVITEMA item = {};
  // With iItem left at zero this reads row 0; stateMask of all bits asks for every state bit, and
  // only the focus bit is let pass.
  item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE | LVIF_INDENT;
  item.stateMask = static_cast<UINT>(-1);
  ASSERT_TRUE(SendMessageA(list(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.iImage, -1);
  EXPECT_EQ(item.iIndent, 0);
  EXPECT_EQ(item.state & ~LVIS_FOCUSED, 0u);
  // The identifier is the row's data; a row removed and added again is a new row.
  const std::vector<uint32_t> first = source_list::row_ids(list());
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(static_cast<uint32_t>(item.lParam), first[0]);
  EXPECT_NE(first[0], 0u);
  EXPECT_NE(first[0], first[1]);
  source_list::remove_selected(list());  // nothing selected: nothing removed
  EXPECT_EQ(source_list::row_ids(list()), first);
  source_list::clear(list());
  source_list::append_path(list(), "C:\\a.txt");
  // After clear() and one append, the new row 0 has an identifier unlike both earlier ones, so
  // identifiers are not handed out again by position.
  EXPECT_NE(source_list::row_id(list(), 0), first[0]);
  EXPECT_NE(source_list::row_id(list(), 0), first[1]);
  // row_id answers 0 for a row past the end, which is why a real row's identifier must never be 0.
  EXPECT_EQ(source_list::row_id(list(), 1), 0u);  // no such row
}

TEST_F(SourceListTest, ItemTextIsNeverCutShort) {
  // Lengths around the first buffer of 512 bytes and its doublings, in single-byte text and
  // in double-byte text that puts a character across every one of those edges.
  std::vector<std::string> paths;
  for (std::size_t length : {4u, 509u, 510u, 511u, 512u, 513u, 600u, 1022u, 1023u, 1024u, 3000u}) {
    // "C:\" is three bytes, so each path here is exactly `length` bytes: 511, 512 and 513 sit on
    // the first edge, 1023 and 1024 on the next.
    paths.push_back("C:\\" + std::string(length - 3, 'x'));
  }
  for (std::size_t lead : {0u, 1u}) {
    // Paths are 3 + lead + 2 × pairs bytes: 254 pairs give 511 or 512, 255 give 513 or 514; the
    // one-byte lead shifts every double-byte character by one.
    for (std::size_t pairs : {254u, 255u, 256u, 300u, 511u, 512u}) {
      std::string path = "C:\\" + std::string(lead, 'a');
      for (std::size_t i = 0; i < pairs; ++i) path += "\xD0\xA1";  // 小
      paths.push_back(path);
    }
  }
  for (const std::string& path : paths) source_list::append_path(list(), path);
  const std::vector<std::string> texts = rows();
  ASSERT_EQ(texts.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // Sizes are compared first, so a row cut short shows as a length mismatch.
    EXPECT_EQ(texts[i].size(), paths[i].size()) << "row " << i;
    EXPECT_EQ(texts[i], paths[i]) << "row " << i;
  }
}

TEST_F(SourceListTest, AppendsAtTheEndWhileARowIsSelected) {
  for (const char* path : {"C:\\1.txt", "C:\\2.txt", "C:\\3.txt"}) {
    source_list::append_path(list(), path);
  }
  LVITEMA state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  // Row 0 is selected and focused before the append, to show that appending neither moves the
  // selection nor puts the new row before it.
  SendMessageA(list(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  source_list::append_path(list(), "C:\\4.txt");
  EXPECT_EQ(rows(), (std::vector<std::string>{"C:\\1.txt", "C:\\2.txt", "C:\\3.txt", "C:\\4.txt"}));
  EXPECT_EQ(SendMessageA(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
}

TEST_F(SourceListTest, ClearEmptiesTheListAndRowsStartAgainAtZero) {
  source_list::clear(list());  // on an empty list: nothing happens
  EXPECT_EQ(source_list::count(list()), 0);
  source_list::append_path(list(), "C:\\1.txt");
  source_list::append_path(list(), "C:\\2.txt");
  click(member(MemberId::clear_button));  // 清空列表 runs Clear
  // pump() lets the window handle the click before the count is read.
  pump();
  EXPECT_EQ(source_list::count(list()), 0);
  source_list::append_path(list(), "C:\\3.txt");
  EXPECT_EQ(source_list::item_text(list(), 0), "C:\\3.txt");
}

struct DeleteKeyCase {
  const char* what;
  int selected;      // the row selected before, -1 for none
  MemberId focused;  // the member that has the focus and gets the key
  int presses;
  std::vector<int> left;  // the rows left, by their numbers before
  int selected_after;     // -1 for none
};

TEST_F(SourceListTest, DelRemovesTheSelectedRowAndSelectsTheNextOne) {
  const DeleteKeyCase cases[] = {
      {"a middle row", 1, MemberId::source_list, 1, {0, 2, 3}, 1},
      {"the last row", 3, MemberId::source_list, 1, {0, 1, 2}, 2},
      {"again and again", 2, MemberId::source_list, 3, {0}, 0},
      {"every row", 0, MemberId::source_list, 5, {}, -1},
      {"nothing selected", -1, MemberId::source_list, 1, {0, 1, 2, 3}, -1},
      {"the key in another member", 1, MemberId::output_folder_field, 1, {0, 1, 2, 3}, 1},
  };
  for (const DeleteKeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts again from four rows, C:\0.txt to C:\3.txt.
    source_list::clear(list());
    std::vector<std::string> paths;
    for (int row = 0; row < 4; ++row) {
      paths.push_back("C:\\" + std::to_string(row) + ".txt");
      source_list::append_path(list(), paths.back());
    }
    if (c.selected >= 0) {
      LVITEMA state = {};
      state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      state.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageA(list(), LVM_SETITEMSTATE, c.selected, reinterpret_cast<LPARAM>(&state));
    }
    // The key goes wherever the focus is; in the last case it reaches the output folder field, so
    // rows and selection stay as they were.
    SetFocus(member(c.focused));
    for (int press = 0; press < c.presses; ++press) {
      PostMessageA(GetFocus(), WM_KEYDOWN, VK_DELETE, 1);
      // The key-up's lParam sets the previous-state and transition bits, as a real release does;
      // the key-down's 1 is a repeat count of one.
      PostMessageA(GetFocus(), WM_KEYUP, VK_DELETE, 0xC0000001);
      // Each press is handled before the next, so GetFocus and the selection it acts on reflect
      // the press before it.
      pump();
    }
    std::vector<std::string> left;
    for (int row : c.left) left.push_back(paths[row]);
    EXPECT_EQ(rows(), left);
    // This is the first selected row, or -1 for none; removing row 3 of four leaves the selection
    // on the new last row, 2.
    EXPECT_EQ(SendMessageA(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED),
              c.selected_after);
  }
}

}  // namespace
