// The main window's template: one row per member, the window itself first, then its members
// from the top of the stacking order downwards. Each row carries the member's identifier and
// its name in the design (按钮4, 单选框2, 编辑框3 …). The window is built from it at start-up,
// and its event tables route every event to its handler.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MainWindow;

enum class MemberKind { window, Button, EditBox, Label, GroupBox, RadioBox, ListView, DropTarget };

// What each member is. The code names members by these; where a member stands in the
// template is the template's business alone. A new identifier goes before the last, which
// kMemberIdCount counts to (a template holding one past it is not valid).
enum class MemberId : int32_t {
  main_window,
  add_files_button,
  clear_button,
  source_list,
  drop_target,
  output_folder_label,
  output_folder_field,
  browse_button,
  split_group,
  by_size_radio,
  size_field,
  size_unit_label,
  by_chapter_radio,
  chapters_field,
  chapters_unit_label,
  naming_group,
  number_names_radio,
  title_names_radio,
  preview_button,
  start_button,
};
inline constexpr std::size_t kMemberIdCount = static_cast<std::size_t>(MemberId::start_button) + 1;

// Event numbers, per kind.
enum : int32_t {
  window_created = 0,
  window_close_query = 1,
  window_will_be_destroyed = 2,
  button_clicked = 0,
  radio_checked = 0,  // a radio box became the checked one of its group
  drop_got_file = 3,
  list_delete_key = 4,
  list_row_double_clicked = 5,  // a double-click on one of the list's rows
  list_context_menu = 6,        // a right click on the list, Shift+F10 or the menu key
};

// A handler gets the window and the event's files: the paths of a drop's got-file event, as
// the shell gave them; none for every other event. Whatever it throws is caught where the
// event is raised.
using EventHandler = void (*)(MainWindow& window, const std::vector<std::wstring>& files);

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
  MemberId id = MemberId::main_window;
  const char* name = nullptr;  // the design's name
  // The window that holds it, the main window or a group box; none for the window itself.
  std::optional<MemberId> parent;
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

// Checks what building relies on: the window first and only there, every identifier once,
// every member's parent a row (earlier or later) that is the window or a group box, unique
// names, positive sizes, event tables that hold their bindings.
bool template_is_valid(const WindowTemplate& layout);

// The row of `id` in a valid template, or null when it has none.
const MemberRecord* find_member(const WindowTemplate& layout, MemberId id);

// The handler bound to an event of a member, or null.
EventHandler find_handler(const MemberRecord& member, int32_t event);

// Control identifier of a member's window; the window's members are told apart by it.
inline int control_id_of(MemberId member) {
  return 1000 + static_cast<int>(member);
}
