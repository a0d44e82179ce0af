// The main window's template: one record per member, the window itself first, then its
// members from the top of the stacking order downwards. The window is built from it at
// start-up, and its event tables route every event to its handler.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

class MainWindow;

enum class MemberKind { window, Button, EditBox, Label, GroupBox, RadioBox, ListView, DropTarget };

// Positions of the members in the template order. The names are the template's own.
enum Member : int32_t {
  main_window = 0,
  按钮4 = 1,
  单选框4 = 2,
  单选框3 = 3,
  分组框2 = 4,
  单选框2 = 5,
  标签4 = 6,
  编辑框3 = 7,
  单选框1 = 8,
  标签3 = 9,
  编辑框2 = 10,
  分组框1 = 11,
  标签1 = 12,
  编辑框1 = 13,
  按钮1 = 14,
  按钮3 = 15,
  按钮2 = 16,
  拖放对象1 = 17,
  超级列表框1 = 18,
};

// Event numbers, per kind.
enum : int32_t {
  window_created = 0,
  window_close_query = 1,
  window_will_be_destroyed = 2,
  button_clicked = 0,
  radio_checked = 0,  // a radio box became the checked one of its group
  drop_got_file = 3,
  list_delete_key = 4,
};

// A handler gets the window and the event's argument (the file-list text of a drop,
// empty for every other event). Whatever it throws is caught where the event is raised.
using EventHandler = void (*)(MainWindow& window, const std::string& argument);

struct EventBinding {
  int32_t event;
  EventHandler handler;
};

// A member's event table: the bindings of an array, or none.
struct EventTable {
  const EventBinding* bindings = nullptr;
  std::size_t count = 0;

  constexpr EventTable() = default;
  template <std::size_t N>
  constexpr EventTable(const EventBinding (&table)[N]) : bindings(table), count(N) {}
};

struct FontSpec {
  const char* face;
  int32_t height;
  int32_t weight;
};

// 0xFF000000 stands for the system colour COLOR_BTNFACE.
constexpr COLORREF kDefaultColour = 0xFF000000;

// One member, with the defaults that most members keep.
struct MemberRecord {
  MemberKind kind = MemberKind::window;
  const char* name = nullptr;
  int32_t parent = -1;  // template position of the window that holds it; -1 for the window
  int32_t left = 0, top = 0, width = 0, height = 0;
  const char* text = "";
  bool visible = true;
  bool disabled = false;
  bool tab_stop = false;
  bool checked = false;  // RadioBox: checked when the window opens
  int32_t tab_order = 0;
  LPCSTR pointer = nullptr;        // the mouse pointer over it (IDC_...), null for the default
  DWORD kind_style = 0;            // alignment and look bits added to the kind's own styles
  const FontSpec* font = nullptr;  // null: DEFAULT_GUI_FONT
  COLORREF text_colour = RGB(0, 0, 0);
  COLORREF back_colour = kDefaultColour;
  bool digits_filter = false;  // EditBox: typed characters limited to digits and "-"
  EventTable events = {};
};

struct WindowTemplate {
  const MemberRecord* members;
  std::size_t count;
};

const WindowTemplate& main_window_template();

// Checks what building relies on: the window first and only there, every member's parent
// another record (earlier or later) that is the window or a group box, unique names,
// positive sizes, event tables that hold their bindings.
bool template_is_valid(const WindowTemplate& layout);

// The handler bound to an event of a member, or null.
EventHandler find_handler(const MemberRecord& member, int32_t event);

// Control identifier of a member's window; the window's members are told apart by it.
inline int control_id_of(int32_t member) {
  return 1000 + member;
}
