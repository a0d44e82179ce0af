// The program's one window, built from the window template: its members' windows, their
// event routing, the window's keyboard handling and focus, the operations the commands use
// (member texts, member windows and drop targets, the enabled state), and a split run going
// on in it: the run's messages, and closing while it goes.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/drop_target.h"
#include "ui/handles.h"
#include "ui/kept_choices.h"
#include "ui/texts.h"
#include "ui/window_template.h"

struct RunPlan;
struct RunResult;
class WindowRun;

class MainWindow {
 public:
  // Builds the window and its members while the window is hidden, raises the created
  // event and shows the window. Null when the template is not valid or the window or a member
  // could not be created; `failure`, when given, then says which (template_unreadable or
  // window_load_failed). The window is the program's: when it is gone, it posts the quit
  // message.
  static std::unique_ptr<MainWindow> build(HINSTANCE instance, const WindowTemplate& layout,
                                           UiText* failure = nullptr);

  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The main window's handle while it exists, else null.
  HWND handle() const { return window_; }
  bool exists() const { return window_ != nullptr; }

  // A member's window. Asking for one that the window lacks, or while the window is not
  // built, is a fault of the program: it is reported and the program ends.
  HWND window_handle_of(MemberId member) const;
  // The drop target object of a DropTarget member, or null for any other member.
  DropTarget* drop_target_of(MemberId member) const;
  // Every member of the template, the window itself left out, in the template's order.
  std::vector<MemberId> members() const;
  std::string read_member_text(MemberId member) const;
  void write_member_text(MemberId member, const std::string& text);
  // The check of a RadioBox member.
  bool member_checked(MemberId member) const;
  void set_member_checked(MemberId member, bool checked);
  // Whether a member is enabled; a drop target is enabled while it accepts drops.
  bool member_enabled(MemberId member) const;
  void set_member_enabled(MemberId member, bool enabled);
  // Gives the focus to a member; an edit box's text is selected whole, to be typed over.
  void focus_member(MemberId member);
  // EnableWindow on the main window. Disabling first remembers the member that has the
  // focus: a disabled window loses it, and it comes back with the activation.
  void set_window_disabled(bool disabled);

  // Shows `text` in a task-modal message box without an owner, captioned "信息：". Keys and
  // clicks that waited in the queue while the window was busy are thrown away first, so that
  // none of them closes the box unseen; when the box is closed the window is the active
  // window again, with the focus on the member that had it. A text in the ANSI code page is
  // shown as MessageBoxA would; a wide text may hold any character.
  void show_message_box(const std::wstring& text);
  void show_message_box(const char* text);
  // Asks `text` in the same kind of box with 是 and 否: true for 是.
  bool ask_yes_no(const char* text);

  // A split run: `plan` is split on a worker thread while the window goes on answering, with
  // every member but `button` disabled and `button` showing the progress (WindowRun). One
  // run at a time. When it has ended, the members are as before and `ended` gets its result
  // on the window thread, unless the window is closing.
  using RunEnded = std::function<void(const RunResult& result)>;
  void start_run(RunPlan plan, MemberId button, RunEnded ended);
  bool run_going() const { return run_ != nullptr; }
  // Asks the run going to stop; its end comes as any run's does.
  void stop_run();

  // Keyboard handling before a message is dispatched: Tab and Shift+Tab, Esc, Enter on a
  // button (which presses it, as Space does), the arrow keys on a radio box (which check the
  // next enabled one of its group box and raise its checked event), F1, Del on a list view,
  // which raises its delete-key event, and the menu key released on a list view, which raises
  // its context-menu event. True when the message has been dealt with. An
  // exception stops here, told to the user.
  bool handle_key_message(const MSG& message);

  // What the chapter preview has kept for the source list's rows.
  KeptChoices& kept_choices() { return kept_choices_; }

  // The member whose window is `window` or holds it; none for the main window itself and
  // for windows outside it.
  std::optional<MemberId> member_of_window(HWND window) const;

  // Runs the handler bound to the event, if any. An exception from the handler stops there:
  // the user is told in a message box and the window goes on.
  void raise_event(MemberId member, int32_t event,
                   const std::vector<std::wstring>& files = std::vector<std::wstring>());

 private:
  MainWindow(HINSTANCE instance, const WindowTemplate& layout);

  // The template row of a member, or -1 when the template has none.
  int32_t row_of(MemberId member) const;
  const MemberRecord& record_of(std::size_t row) const { return layout_.members[row]; }

  bool create_frame();
  bool create_members();
  void place_in_group_boxes();
  void stack_members();
  void show_members();

  bool handle_key(const MSG& message);
  bool handle_key_release(const MSG& message);
  void discard_queued_input();
  void remember_focus();
  void take_back_activation();

  // Members that take part in Tab navigation now, in Tab order.
  std::vector<MemberId> tab_order() const;
  void move_focus(bool backwards);
  void move_between_radio_boxes(int32_t radio_row, bool backwards);
  void focus_first_member();

  // The run's end message: the worker is waited for and the end handler runs, or, after 是
  // to the close question, the window is destroyed.
  void on_run_ended();
  // The close box, Alt+F4, the system menu or Esc while a run goes: asks whether to stop it
  // and end the program.
  void on_close_during_run();
  // The session ends: the run is stopped, the worker waited for and the window destroyed.
  void on_session_end_during_run();

  LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT on_colour_query(HDC dc, HWND control);
  bool on_set_cursor(HWND control, UINT hit_test);
  void on_notification(const NMHDR& header);
  void on_final_message();

  static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HINSTANCE instance_;
  const WindowTemplate& layout_;
  std::array<int32_t, kMemberIdCount> rows_;  // each identifier's template row, -1 for none
  HWND window_ = nullptr;
  // By template row:
  std::vector<HWND> member_windows_;
  std::vector<UniqueFont> member_fonts_;
  std::vector<UniqueBrush> member_brushes_;
  std::vector<DropTarget::Owner> member_drop_targets_;  // raise their member's got-file event
  HFONT font_ = nullptr;                                // the stock font it was given; not owned
  UniqueIcon big_icon_;
  UniqueIcon small_icon_;
  std::optional<MemberId> focus_memory_;
  KeptChoices kept_choices_;
  std::unique_ptr<WindowRun> run_;
  RunEnded run_ended_;
  bool asking_to_close_ = false;  // the close question is up
  bool end_waiting_ = false;      // the run ended while the close question was up
  bool close_after_run_ = false;  // 是 to the close question: the window goes when the run ends
};
