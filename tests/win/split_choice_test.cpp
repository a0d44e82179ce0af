// The split's choices on the real window: 按长度 or 按章节 in 分割选项, 文件名+序号 or
// 文件名+章节名 in 生成选择, what checking each enables, the mouse and the keys that check
// them, and what the window host hands the split run.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/win/window_fixture.h"
#include "ui/window_host.h"

namespace {

enum class Press { click, space, down_arrow, up_arrow, right_arrow };

struct ChoiceStep {
  const char* what;
  Press press;
  MemberId member;       // the member clicked, or focused when the key is pressed
  const char* expected;  // checked radio boxes; enabled fields; what the host hands on
  MemberId focused;      // the member with the focus afterwards
};

class SplitChoiceTest : public WindowTest {
 protected:
  void act(Press press, MemberId target) {
    if (press == Press::click) {
      SendMessageA(member(target), BM_CLICK, 0, 0);
      pump();
      return;
    }
    const WPARAM key = press == Press::space        ? VK_SPACE
                       : press == Press::down_arrow ? VK_DOWN
                       : press == Press::up_arrow   ? VK_UP
                                                    : VK_RIGHT;
    SetFocus(member(target));
    PostMessageA(member(target), WM_KEYDOWN, key, 1);
    PostMessageA(member(target), WM_KEYUP, key, 0xC0000001);
    pump();
  }

  // The state in words: the checked radio boxes, the enabled ones of the fields that depend
  // on the choice, and the host's mode and naming.
  std::string state() {
    std::string text = "checked";
    for (MemberId radio : {MemberId::by_size_radio, MemberId::by_chapter_radio,
                           MemberId::number_names_radio, MemberId::title_names_radio}) {
      if (SendMessageA(member(radio), BM_GETCHECK, 0, 0) == BST_CHECKED) {
        text += std::string(" ") + find_member(main_window_template(), radio)->name;
      }
    }
    text += "; enabled";
    for (MemberId field :
         {MemberId::size_field, MemberId::chapters_field, MemberId::title_names_radio}) {
      if (IsWindowEnabled(member(field))) {
        text += std::string(" ") + find_member(main_window_template(), field)->name;
      }
    }
    WindowHost host(*window_);
    text += host.split_mode() == SplitMode::by_chapter ? "; 按章节" : "; 按长度";
    text += host.piece_naming() == PieceNaming::by_title ? " 章节名" : " 序号";
    return text;
  }
};

TEST_F(SplitChoiceTest, EachChoiceEnablesItsOwnFieldsAndReachesTheHost) {
  const std::string opening = "checked 单选框1 单选框3; enabled 编辑框2; 按长度 序号";
  EXPECT_EQ(state(), opening);
  const ChoiceStep steps[] = {
      {"按章节 clicked", Press::click, MemberId::by_chapter_radio,
       "checked 单选框2 单选框3; enabled 编辑框3 单选框4; 按章节 序号", MemberId::by_chapter_radio},
      {"文件名+章节名 clicked", Press::click, MemberId::title_names_radio,
       "checked 单选框2 单选框4; enabled 编辑框3 单选框4; 按章节 章节名",
       MemberId::title_names_radio},
      {"按长度 clicked: numbered names again", Press::click, MemberId::by_size_radio,
       opening.c_str(), MemberId::by_size_radio},
      {"down arrow on 按长度", Press::down_arrow, MemberId::by_size_radio,
       "checked 单选框2 单选框3; enabled 编辑框3 单选框4; 按章节 序号", MemberId::by_chapter_radio},
      {"right arrow on 文件名+序号", Press::right_arrow, MemberId::number_names_radio,
       "checked 单选框2 单选框4; enabled 编辑框3 单选框4; 按章节 章节名",
       MemberId::title_names_radio},
      {"up arrow on 按章节 wraps to 按长度", Press::up_arrow, MemberId::by_chapter_radio,
       opening.c_str(), MemberId::by_size_radio},
      {"right arrow on 文件名+序号 passes over the disabled 文件名+章节名", Press::right_arrow,
       MemberId::number_names_radio, opening.c_str(), MemberId::number_names_radio},
      {"space on 按章节", Press::space, MemberId::by_chapter_radio,
       "checked 单选框2 单选框3; enabled 编辑框3 单选框4; 按章节 序号", MemberId::by_chapter_radio},
      {"space on 按章节 again changes nothing", Press::space, MemberId::by_chapter_radio,
       "checked 单选框2 单选框3; enabled 编辑框3 单选框4; 按章节 序号", MemberId::by_chapter_radio},
  };
  for (const ChoiceStep& step : steps) {
    SCOPED_TRACE(step.what);
    act(step.press, step.member);
    EXPECT_EQ(state(), step.expected);
    EXPECT_EQ(window_->member_of_window(GetFocus()), step.focused);
  }
}

TEST_F(SplitChoiceTest, TheChapterCountIsTypedLikeTheSize) {
  SendMessageA(member(MemberId::by_chapter_radio), BM_CLICK, 0, 0);
  pump();
  HWND count = member(MemberId::chapters_field);
  EXPECT_EQ(WindowHost(*window_).mode_field_text(SplitMode::by_chapter), "1");
  SetFocus(count);
  SetWindowTextA(count, "");
  for (char c : std::string("1x2 ")) PostMessageA(count, WM_CHAR, static_cast<unsigned char>(c), 1);
  pump();
  EXPECT_EQ(WindowHost(*window_).mode_field_text(SplitMode::by_chapter), "12");
}

}  // namespace
