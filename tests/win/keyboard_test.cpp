// The window's keyboard handling on the real window: focus at start, Tab and Shift+Tab, the
// arrows on a radio box, Enter and Space on a button, the size field's input filter and the
// focus coming back. (Esc is driven from outside, on quorvane.exe itself.)
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/win/drive.h"
#include "tests/win/window_fixture.h"
#include "ui/source_list.h"

namespace {

void set_shift(bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_SHIFT] = down ? 0x80 : 0;
  keys[VK_LSHIFT] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

using M = MemberId;

class KeyboardTest : public WindowTest {
 protected:
  std::optional<MemberId> focused() { return window_->member_of_window(GetFocus()); }
  void press(WPARAM key) {
    post_key(GetFocus(), key);
    pump();
  }
};

TEST_F(KeyboardTest, SourceListHasTheFocusWhenTheWindowIsShown) {
  EXPECT_EQ(GetFocus(), member(M::source_list));
}

TEST_F(KeyboardTest, TabWalksTheTabOrderAndWraps) {
  // The chapter count and the title naming are disabled when the window opens.
  const std::vector<M> expected = {M::add_files_button,    M::clear_button,       M::browse_button,
                                   M::output_folder_field, M::size_field,         M::by_size_radio,
                                   M::by_chapter_radio,    M::number_names_radio, M::start_button,
                                   M::preview_button,      M::source_list};
  std::vector<M> visited;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    press(VK_TAB);
    visited.push_back(focused().value_or(M::main_window));
  }
  EXPECT_EQ(visited, expected);
}

TEST_F(KeyboardTest, ShiftTabWalksBackwards) {
  set_shift(true);
  const std::vector<M> expected = {M::preview_button,      M::start_button,  M::number_names_radio,
                                   M::by_chapter_radio,    M::by_size_radio, M::size_field,
                                   M::output_folder_field, M::browse_button, M::clear_button,
                                   M::add_files_button,    M::source_list};
  std::vector<M> visited;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    press(VK_TAB);
    visited.push_back(focused().value_or(M::main_window));
  }
  set_shift(false);
  EXPECT_EQ(visited, expected);
}

TEST_F(KeyboardTest, ArrowKeysKeepTheOnlyEnabledRadioBoxCheckedAndFocused) {
  // 文件名+章节名 is disabled when the window opens: 文件名+序号 is alone in its group box.
  SetFocus(member(M::number_names_radio));
  for (WPARAM key : {VK_DOWN, VK_RIGHT, VK_UP, VK_LEFT}) press(key);
  EXPECT_EQ(focused(), M::number_names_radio);
  EXPECT_EQ(SendMessageA(member(M::by_size_radio), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(member(M::number_names_radio), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(member(M::title_names_radio), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(KeyboardTest, EnterAndSpacePressTheFocusedButtonOnce) {
  HWND list = member(M::source_list);
  for (WPARAM key : {VK_RETURN, VK_SPACE}) {
    SCOPED_TRACE(key == VK_RETURN ? "Enter" : "Space");
    source_list::append_path(list, "C:\\a.txt");
    SetFocus(member(M::clear_button));
    press(key);
    EXPECT_EQ(source_list::count(list), 0);
    EXPECT_EQ(focused(), M::clear_button);
    EXPECT_TRUE(window_->exists());
  }
  // A held Enter repeats its key-down: the button is pressed by the first one alone.
  source_list::append_path(list, "C:\\a.txt");
  PostMessageA(member(M::clear_button), WM_KEYDOWN, VK_RETURN, 0x40000001);
  pump();
  EXPECT_EQ(source_list::count(list), 1);
  // Enter elsewhere presses nothing: not in a field, not on a radio box.
  for (M target : {M::output_folder_field, M::by_chapter_radio}) {
    SetFocus(member(target));
    press(VK_RETURN);
    EXPECT_EQ(source_list::count(list), 1);
    EXPECT_EQ(SendMessageA(member(M::by_size_radio), BM_GETCHECK, 0, 0), BST_CHECKED);
  }
}

TEST_F(KeyboardTest, SizeFieldTakesTypedDigitsAndMinusAndAnyPastedText) {
  HWND size = member(M::size_field);
  SetFocus(size);
  SetWindowTextA(size, "");
  for (char c : std::string("12a -x3\xB0\xA1")) {
    PostMessageA(size, WM_CHAR, static_cast<unsigned char>(c), 1);
  }
  pump();
  EXPECT_EQ(text_of(size), "12-3");

  SetWindowTextA(size, "");
  ASSERT_TRUE(OpenClipboard(main()));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
  memcpy(GlobalLock(memory), "abc", 4);
  GlobalUnlock(memory);
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
  SendMessageA(size, WM_PASTE, 0, 0);
  EXPECT_EQ(text_of(size), "abc");
  // Backspace is a control character and passes.
  PostMessageA(size, WM_CHAR, VK_BACK, 1);
  pump();
  EXPECT_EQ(text_of(size), "ab");
}

TEST_F(KeyboardTest, FocusComesBackToTheMemberThatHadIt) {
  SetFocus(member(M::output_folder_field));
  // Another window of the thread takes the activation, then gives it back.
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  SetActiveWindow(other);
  pump();
  EXPECT_NE(GetFocus(), member(M::output_folder_field));
  SetActiveWindow(main());
  pump();
  EXPECT_EQ(GetFocus(), member(M::output_folder_field));
  DestroyWindow(other);
}

}  // namespace
