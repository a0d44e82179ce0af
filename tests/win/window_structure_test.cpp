// The main window as built, read back from Windows and held against the one template: every
// member's class, styles, place, size, text and font, the stacking and Tab order, colours and
// pointer, and the window itself.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/win/drive.h"
#include "tests/win/window_fixture.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_CLIPSIBLINGS;

// What each kind of member is on screen: its window class, its own styles and extended
// styles, to which a row adds its kind_style bits and the common ones.
struct KindLook {
  MemberKind kind;
  const char* window_class;
  DWORD style;
  DWORD ex_style;
};

const KindLook kKindLooks[] = {
    {MemberKind::Button, "Button", kChild | BS_PUSHBUTTON | BS_MULTILINE, 0},
    {MemberKind::RadioBox, "Button", kChild | BS_AUTORADIOBUTTON | BS_MULTILINE, 0},
    {MemberKind::GroupBox, "Button", kChild | BS_GROUPBOX, 0},
    {MemberKind::EditBox, "Edit", kChild | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
    {MemberKind::Label, "QuorvaneLabel", kChild, 0},
    {MemberKind::ListView, "SysListView32", kChild | WS_CLIPCHILDREN | LVS_REPORT | LVS_SINGLESEL,
     WS_EX_CLIENTEDGE},
};

const KindLook* look_of(MemberKind kind) {
  for (const KindLook& look : kKindLooks) {
    if (look.kind == kind) return &look;
  }
  return nullptr;
}

// The rows of the members that have a window of their own, in template order.
std::vector<MemberRecord> windowed_members() {
  const WindowTemplate& layout = main_window_template();
  std::vector<MemberRecord> members;
  for (std::size_t row = 1; row < layout.count; ++row) {
    if (layout.members[row].kind != MemberKind::DropTarget) members.push_back(layout.members[row]);
  }
  return members;
}

RECT place_in_parent(HWND window) {
  RECT place;
  GetWindowRect(window, &place);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

std::string face_of(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  char face[LF_FACESIZE] = {};
  GetTextFaceA(dc, sizeof face, face);
  SelectObject(dc, old);
  DeleteDC(dc);
  return face;
}

std::vector<HWND> children_of(HWND parent) {
  std::vector<HWND> order;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) order.push_back(c);
  return order;
}

TEST_F(WindowTest, EveryMemberIsBuiltAsTheTemplateSays) {
  for (const MemberRecord& record : windowed_members()) {
    SCOPED_TRACE(record.name);
    HWND window = member(record.id);
    ASSERT_TRUE(IsWindow(window));
    const KindLook* look = look_of(record.kind);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(class_of(window), look->window_class);
    EXPECT_EQ(GetParent(window), member(*record.parent));
    const RECT place = place_in_parent(window);
    EXPECT_EQ(place.left, record.left);
    EXPECT_EQ(place.top, record.top);
    EXPECT_EQ(place.right - place.left, record.width);
    EXPECT_EQ(place.bottom - place.top, record.height);
    // The output folder field is filled at start-up; the list view has no caption.
    if (record.id == MemberId::source_list) {
      EXPECT_EQ(text_of(window), "");
    } else if (record.id != MemberId::output_folder_field) {
      EXPECT_EQ(text_of(window), record.text);
    }
    DWORD style = look->style | record.kind_style;
    if (record.visible) style |= WS_VISIBLE;
    if (record.tab_stop) style |= WS_TABSTOP;
    if (record.disabled) style |= WS_DISABLED;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), style);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)), look->ex_style);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    if (!record.font) {
      EXPECT_EQ(font, GetStockObject(DEFAULT_GUI_FONT));
      continue;
    }
    LOGFONTA logical = {};
    ASSERT_EQ(GetObjectA(font, sizeof logical, &logical), static_cast<int>(sizeof logical));
    EXPECT_STREQ(logical.lfFaceName, record.font->face);
    EXPECT_EQ(logical.lfHeight, record.font->height);
    EXPECT_EQ(logical.lfWeight, record.font->weight);
    EXPECT_EQ(logical.lfItalic | logical.lfUnderline | logical.lfStrikeOut, 0);
    EXPECT_EQ(logical.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(logical.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(face_of(font), record.font->face);
  }
}

TEST_F(WindowTest, RadioBoxesStartCheckedAsTheTemplateSaysAndTheDropTargetHasNoWindow) {
  std::vector<HWND> in_window;
  for (const MemberRecord& record : windowed_members()) {
    if (record.parent == MemberId::main_window) in_window.push_back(member(record.id));
    if (record.kind != MemberKind::RadioBox) continue;
    SCOPED_TRACE(record.name);
    EXPECT_EQ(SendMessageA(member(record.id), BM_GETCHECK, 0, 0),
              record.checked ? BST_CHECKED : BST_UNCHECKED);
  }
  // The main window's own children are the members placed in it, the drop target not among
  // them: it has no window.
  std::vector<HWND> children = children_of(main());
  std::sort(children.begin(), children.end());
  std::sort(in_window.begin(), in_window.end());
  EXPECT_EQ(children, in_window);
  EXPECT_EQ(find_control(main(), control_id_of(MemberId::drop_target)), nullptr);
}

TEST_F(WindowTest, ListViewHasOneColumnAndTheTemplatesLook) {
  HWND list = member(MemberId::source_list);
  EXPECT_EQ(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0),
            LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES);
  HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 1);
  char title[64] = {};
  LVCOLUMNA column = {};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  column.pszText = title;
  column.cchTextMax = sizeof title;
  ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column)));
  EXPECT_STREQ(title, "文件路径");
  EXPECT_EQ(column.cx, 300);
  EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
  const MemberRecord& record = *find_member(main_window_template(), MemberId::source_list);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0)), record.text_colour);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(list, LVM_GETTEXTBKCOLOR, 0, 0)),
            record.back_colour);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0)), record.back_colour);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
}

TEST_F(WindowTest, MembersAreStackedInTemplateOrderWithinEachParent) {
  const WindowTemplate& layout = main_window_template();
  for (std::size_t row = 0; row < layout.count; ++row) {
    const MemberRecord& parent = layout.members[row];
    if (parent.kind != MemberKind::window && parent.kind != MemberKind::GroupBox) continue;
    SCOPED_TRACE(parent.name);
    std::vector<HWND> expected;
    for (const MemberRecord& record : windowed_members()) {
      if (record.parent == parent.id) expected.push_back(member(record.id));
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(children_of(parent.id == MemberId::main_window ? main() : member(parent.id)),
              expected);
  }
}

TEST_F(WindowTest, MainWindowIsCentredFixedAndCaptioned) {
  const MemberRecord& frame = main_window_template().members[0];
  EXPECT_EQ(class_of(main()), "QuorvaneMainWindow");
  EXPECT_EQ(text_of(main()), frame.text);
  const DWORD style = GetWindowLongA(main(), GWL_STYLE);
  const DWORD wanted = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_VISIBLE;
  EXPECT_EQ(style & wanted, wanted);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_POPUP | WS_CHILD), 0u);
  EXPECT_EQ(GetWindowLongA(main(), GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, 0);
  EXPECT_EQ(GetWindow(main(), GW_OWNER), nullptr);
  EXPECT_EQ(GetClassLongA(main(), GCL_STYLE), CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  RECT outer;
  GetWindowRect(main(), &outer);
  EXPECT_EQ(outer.right - outer.left, frame.width);
  EXPECT_EQ(outer.bottom - outer.top, frame.height);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - frame.width) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - frame.height) / 2);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(main(), WM_GETFONT, 0, 0)),
            GetStockObject(DEFAULT_GUI_FONT));
}

SIZE icon_size(HICON icon) {
  ICONINFO info = {};
  if (!GetIconInfo(icon, &info)) return {0, 0};
  BITMAP bitmap = {};
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return {bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

// The test program carries the program's resources, so the window finds DEFAULT_ICON.
TEST_F(WindowTest, WindowTakesItsBigAndSmallIconsFromTheResources) {
  const auto big = reinterpret_cast<HICON>(SendMessageA(main(), WM_GETICON, ICON_BIG, 0));
  const auto small = reinterpret_cast<HICON>(SendMessageA(main(), WM_GETICON, ICON_SMALL, 0));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(icon_size(big).cx, 32);
  EXPECT_EQ(icon_size(big).cy, 32);
  EXPECT_EQ(icon_size(small).cx, 16);
  EXPECT_EQ(icon_size(small).cy, 16);
}

// The Tab order runs from the bottom of the template up, through the members that are tab
// stops and are enabled and shown now: Tab, pressed from the first, visits them in turn and
// comes back to the first.
TEST_F(WindowTest, TabRunsUpTheTemplateThroughTheEnabledShownTabStops) {
  auto expected = [&] {
    std::vector<HWND> order;
    const std::vector<MemberRecord> members = windowed_members();
    for (auto record = members.rbegin(); record != members.rend(); ++record) {
      HWND window = member(record->id);
      if (record->tab_stop && IsWindowEnabled(window) && IsWindowVisible(window)) {
        order.push_back(window);
      }
    }
    order.push_back(order.front());
    return order;
  };
  auto tabbed = [&](std::size_t stops) {
    const std::vector<HWND> order = expected();
    SetFocus(order.front());
    std::vector<HWND> visited = {GetFocus()};
    for (std::size_t i = 0; i < stops; ++i) {
      post_key(GetFocus(), VK_TAB);
      pump();
      visited.push_back(GetFocus());
    }
    return visited;
  };
  // When the window opens, the chapter count and the title naming are disabled.
  EXPECT_EQ(tabbed(11), expected());
  EnableWindow(member(MemberId::chapters_field), TRUE);
  EnableWindow(member(MemberId::title_names_radio), TRUE);
  EXPECT_EQ(tabbed(13), expected());
  // A disabled or hidden member leaves the order; enabled and shown again it comes back.
  EnableWindow(member(MemberId::clear_button), FALSE);
  ShowWindow(member(MemberId::size_field), SW_HIDE);
  EXPECT_EQ(tabbed(11), expected());
  EnableWindow(member(MemberId::clear_button), TRUE);
  ShowWindow(member(MemberId::size_field), SW_SHOWNA);
  EXPECT_EQ(tabbed(13), expected());
}

// 预览章节… as the window's table gives it: a push button like 添加文件 under 开始分割, reached
// with Tab from 开始分割, and left with Tab for the source list.
TEST_F(WindowTest, PreviewButtonStandsUnderTheStartButtonBetweenItAndTheListInTabOrder) {
  const MemberRecord& preview = *find_member(main_window_template(), MemberId::preview_button);
  const MemberRecord& add = *find_member(main_window_template(), MemberId::add_files_button);
  EXPECT_STREQ(preview.name, "按钮5");
  EXPECT_EQ(preview.kind, MemberKind::Button);
  EXPECT_EQ(preview.parent, MemberId::main_window);
  const RECT place = place_in_parent(member(MemberId::preview_button));
  EXPECT_EQ(std::vector<LONG>(
                {place.left, place.top, place.right - place.left, place.bottom - place.top}),
            std::vector<LONG>({376, 416, 216, 24}));
  EXPECT_EQ(text_of(member(MemberId::preview_button)), "预览章节…");
  EXPECT_EQ(GetWindowLongA(member(MemberId::preview_button), GWL_STYLE),
            GetWindowLongA(member(MemberId::add_files_button), GWL_STYLE));
  EXPECT_EQ(preview.kind_style, add.kind_style);
  EXPECT_TRUE(preview.tab_stop);
  EXPECT_FALSE(preview.disabled);
  // Within the window's client area.
  RECT area;
  GetClientRect(main(), &area);
  EXPECT_LE(place.right, area.right);
  EXPECT_LE(place.bottom, area.bottom);

  SetFocus(member(MemberId::start_button));
  post_key(GetFocus(), VK_TAB);
  pump();
  EXPECT_EQ(GetFocus(), member(MemberId::preview_button));
  post_key(GetFocus(), VK_TAB);
  pump();
  EXPECT_EQ(GetFocus(), member(MemberId::source_list));
}

TEST_F(WindowTest, MembersAnswerColourQueriesWithTheirColours) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  HDC dc = CreateCompatibleDC(nullptr);
  int asked = 0;
  for (const MemberRecord& record : windowed_members()) {
    if (record.kind == MemberKind::Button || record.kind == MemberKind::Label ||
        record.kind == MemberKind::ListView) {
      continue;  // they draw their own colours
    }
    SCOPED_TRACE(record.name);
    ++asked;
    SetTextColor(dc, 0x123456);
    SetBkColor(dc, 0x654321);
    // Each query goes to the member's own parent, a group box for some of them.
    HWND control = member(record.id);
    const UINT query = record.kind == MemberKind::EditBox ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    const LRESULT brush = SendMessageA(GetParent(control), query, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(control));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetTextColor(dc), record.text_colour);
    EXPECT_EQ(GetBkColor(dc), record.back_colour == kDefaultColour ? face : record.back_colour);
  }
  DeleteDC(dc);
  EXPECT_EQ(asked, 9);  // the group boxes, the radio boxes and the edit boxes
}

TEST_F(WindowTest, StartButtonShowsTheHandPointer) {
  const LPARAM over_client = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  HWND start = member(MemberId::start_button);
  HWND add = member(MemberId::add_files_button);
  SetCursor(nullptr);
  EXPECT_TRUE(SendMessageA(main(), WM_SETCURSOR, reinterpret_cast<WPARAM>(start), over_client));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
  SendMessageA(add, WM_SETCURSOR, reinterpret_cast<WPARAM>(add), over_client);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace
