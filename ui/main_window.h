// The program's one window, built from the window template: its members' windows, their
// event routing, the window's keyboard handling and focus, and the operations the commands
// use (member texts, member windows and drop targets, the disabled state).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/drop_target.h"
#include "ui/handles.h"
#include "ui/window_template.h"

class MainWindow {
 public:
  // Builds the window and its members while the window is hidden, raises the created
  // event and shows the window. Null when the window or a member could not be created.
  // The window is the program's: when it is gone, it posts the quit message.
  static std::unique_ptr<MainWindow> build(HINSTANCE instance, const WindowTemplate& layout);

  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The main window's handle while it exists, else null.
  HWND handle() const { return window_; }
  bool exists() const { return window_ != nullptr; }

  HWND window_handle_of(int32_t member) const;
  // The drop target object of a DropTarget member, or null for any other member.
  DropTarget* drop_target_of(int32_t member) const;
  std::string read_member_text(int32_t member) const;
  void write_member_text(int32_t member, const std::string& text);
  // The check of a RadioBox member, and its enabled state; like the texts, for members whose
  // window exists.
  bool member_checked(int32_t member) const;
  void set_member_checked(int32_t member, bool checked);
  void set_member_enabled(int32_t member, bool enabled);
  // EnableWindow on the main window. Disabling first remembers the member that has the
  // focus: a disabled window loses it, and it comes back with the activation.
  void set_window_disabled(bool disabled);

  // Shows `text` in a task-modal message box without an owner, captioned "信息：". Keys and
  // clicks that waited in the queue while the window was busy are thrown away first, so that
  // none of them closes the box unseen; when the box is closed the window is the active
  // window again, with the focus on the member that had it.
  void show_message_box(const char* text);
  // Asks `text` in the same kind of box with 是 and 否: true for 是.
  bool ask_yes_no(const char* text);

  // Keyboard handling before a message is dispatched: Tab and Shift+Tab, Esc, the arrow
  // keys on a radio box (which check the next enabled one of its group box and raise its
  // checked event), F1, and Del on a list view, which raises its delete-key event.
  // True when the message has been dealt with. An exception stops here, told to the user.
  bool handle_key_message(const MSG& message);

  // Members that take part in Tab navigation now, in Tab order.
  std::vector<int32_t> tab_order() const;

  // The member whose window is `window` or holds it, or -1.
  int32_t member_of_window(HWND window) const;

  // Runs the handler bound to the event, if any. An exception from the handler stops there:
  // the user is told in a message box and the window goes on.
  void raise_event(int32_t member, int32_t event, const std::string& argument = std::string());

 private:
  MainWindow(HINSTANCE instance, const WindowTemplate& layout);

  bool create_frame();
  bool create_members();
  void place_in_group_boxes();
  void stack_members();
  void show_members();

  bool handle_key(const MSG& message);
  void discard_queued_input();
  void remember_focus();
  void take_back_activation();

  void move_focus(bool backwards);
  void move_between_radio_boxes(int32_t radio, bool backwards);
  void focus_first_member();

  LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT on_colour_query(HDC dc, HWND control);
  bool on_set_cursor(HWND control, UINT hit_test);
  void on_final_message();

  static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HINSTANCE instance_;
  const WindowTemplate& layout_;
  HWND window_ = nullptr;
  std::vector<HWND> member_windows_;
  std::vector<UniqueFont> member_fonts_;
  std::vector<UniqueBrush> member_brushes_;
  std::vector<DropTarget::Owner> member_drop_targets_;  // raise their member's got-file event
  HFONT font_ = nullptr;                                // the stock font it was given; not owned
  UniqueIcon big_icon_;
  UniqueIcon small_icon_;
  int32_t focus_memory_ = -1;
};
