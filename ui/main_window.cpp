/*
 * Builds the main window and its members from a layout template, then routes Windows messages to
 * the template's event handlers by member. Each member has a row, with row 0 the frame itself;
 * rows_ maps a member id to its row, and per-row vectors hold the member's window, font, brush and
 * drop target. The window procedure finds the object through GWLP_USERDATA, and member_of_window
 * maps any handle back to its member. A split run lives in run_ from start_run until its end
 * message, and a close or session end during a run goes through a question or an immediate stop.
 * Message boxes discard queued input, remember the focus and take the activation back afterwards.
 */
#include "ui/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "split/split_run.h"
#include "ui/ansi_text.h"
#include "ui/button_face.h"
#include "ui/common_controls.h"
#include "ui/failure_message.h"
#include "ui/fatal_error.h"
#include "ui/label_window.h"
#include "ui/member_factory.h"
#include "ui/run_job.h"
#include "ui/texts.h"
#include "ui/window_run.h"

namespace {

const char kMainWindowClass[] = "QuorvaneMainWindow";
constexpr DWORD kMainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// Registers the class once per instance; a class already registered counts as success. The
// NULL_BRUSH background leaves erasing to WM_ERASEBKGND.
bool register_main_window_class(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXA existing = {};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(instance, kMainWindowClass, &existing)) return true;
  WNDCLASSEXA window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  window_class.lpszClassName = kMainWindowClass;
  return RegisterClassExA(&window_class) != 0;
}

HFONT default_gui_font() {
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The face goes to GDI as UTF-16: GDI converts ANSI texts with the system's code page, which
// need not be the process's.
HFONT create_member_font(const FontSpec& font_spec) {
  LOGFONTW font = {};
  font.lfHeight = font_spec.height;
  font.lfWeight = font_spec.weight;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = PROOF_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH;
  // lstrcpynW copies at most LF_FACESIZE - 1 characters and ends the name, so a longer face is cut
  // short rather than overrunning the buffer.
  lstrcpynW(font.lfFaceName, wide_from_ansi(font_spec.face).c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&font);
}

// kDefaultColour in a record stands for the system's button-face colour.
COLORREF resolve_colour(COLORREF colour) {
  return colour == kDefaultColour ? GetSysColor(COLOR_BTNFACE) : colour;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, const WindowTemplate& layout)
    : instance_(instance), layout_(layout), member_windows_(layout.count, nullptr) {
  // Ids not in the layout stay -1, which row_of reports as no member.
  rows_.fill(-1);
  for (std::size_t row = 0; row < layout.count; ++row) {
    rows_[static_cast<std::size_t>(layout.members[row].id)] = static_cast<int32_t>(row);
  }
  member_fonts_.resize(layout.count);
  member_brushes_.resize(layout.count);
  member_drop_targets_.resize(layout.count);
}

MainWindow::~MainWindow() {
  if (window_) DestroyWindow(window_);
}

std::unique_ptr<MainWindow> MainWindow::build(HINSTANCE instance, const WindowTemplate& layout,
                                              UiText* failure) {
  // The template is checked before the constructor indexes rows_ with its ids.
  if (!template_is_valid(layout)) {
    if (failure) *failure = UiText::template_unreadable;
    return nullptr;
  }
  std::unique_ptr<MainWindow> window(new MainWindow(instance, layout));
  // On failure the unique_ptr's destructor destroys the frame, and with it any member windows
  // already created as its children.
  if (!window->create_frame() || !window->create_members()) {
    if (failure) *failure = UiText::window_load_failed;
    return nullptr;
  }
  window->place_in_group_boxes();
  window->stack_members();
  window->show_members();
  // The created event's handler may destroy the window, so it is shown only if it still exists.
  window->raise_event(MemberId::main_window, window_created);
  if (window->exists()) ShowWindow(window->window_, SW_SHOW);
  return window;
}

int32_t MainWindow::row_of(MemberId member) const {
  const auto index = static_cast<std::size_t>(member);
  return index < rows_.size() ? rows_[index] : -1;
}

bool MainWindow::create_frame() {
  if (!register_main_window_class(instance_, window_proc) || !register_label_class(instance_)) {
    return false;
  }
  const MemberRecord& frame = record_of(0);
  // Centres the frame on the primary screen: with a 1920-pixel screen and an 800-pixel frame, x is
  // (1920 - 800) / 2 = 560.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - frame.width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - frame.height) / 2;
  // The this pointer reaches window_proc through lpCreateParams, and window_proc sets window_ on
  // WM_NCCREATE; so window_, not the return value, tells whether creation worked.
  CreateWindowExA(0, kMainWindowClass, frame.text, kMainWindowStyle, x, y, frame.width,
                  frame.height, nullptr, nullptr, instance_, this);
  if (!window_) return false;
  member_windows_[0] = window_;
  RECT outer;
  GetWindowRect(window_, &outer);
  // Should the created window's outer size differ from the record's, it is set once more, without
  // repainting.
  if (outer.right - outer.left != frame.width || outer.bottom - outer.top != frame.height) {
    MoveWindow(window_, x, y, frame.width, frame.height, FALSE);
  }
  big_icon_.reset(static_cast<HICON>(LoadImageA(instance_, "DEFAULT_ICON", IMAGE_ICON, 32, 32, 0)));
  small_icon_.reset(
      static_cast<HICON>(LoadImageA(instance_, "DEFAULT_ICON", IMAGE_ICON, 16, 16, 0)));
  SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon_.get()));
  SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_.get()));
  SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(default_gui_font()), FALSE);
  return true;
}

bool MainWindow::create_members() {
  load_list_view_classes();  // a failure shows when the list view cannot be created
  // Members are created from the last row down to row 1. A drop-target member gets a DropTarget
  // and no window, so its member_windows_ entry stays null.
  for (int32_t row = static_cast<int32_t>(layout_.count) - 1; row > 0; --row) {
    const MemberRecord& record = record_of(row);
    if (record.font) member_fonts_[row].reset(create_member_font(*record.font));
    if (record.back_colour != kDefaultColour) {
      member_brushes_[row].reset(CreateSolidBrush(record.back_colour));
    }
    if (record.kind == MemberKind::DropTarget) {
      const MemberId member = record.id;
      member_drop_targets_[row] =
          DropTarget::create([this, member](const std::vector<std::wstring>& files) {
            raise_event(member, drop_got_file, files);
          });
      if (!member_drop_targets_[row]) return false;
      continue;
    }
    const MemberFonts fonts = {default_gui_font(), member_fonts_[row].get()};
    member_windows_[row] = create_member_window(instance_, window_, record, fonts);
    if (!member_windows_[row]) return false;
  }
  return true;
}

void MainWindow::place_in_group_boxes() {
  for (std::size_t row = 1; row < layout_.count; ++row) {
    // Members are created as children of the frame; one whose parent is a group box is moved under
    // that box's window. Drop targets have no window and are passed over.
    const MemberId parent = *record_of(row).parent;
    if (parent == MemberId::main_window || !member_windows_[row]) continue;
    SetParent(member_windows_[row], member_windows_[row_of(parent)]);
  }
}

void MainWindow::stack_members() {
  for (std::size_t row = 1; row < layout_.count; ++row) {
    HWND member = member_windows_[row];
    if (!member) continue;
    HWND after = HWND_TOP;
    // Finds the nearest earlier row with the same parent and a window. Placing the member after it
    // keeps siblings in row order from top to bottom, with the first at the top. For row 1 the
    // loop does not run, since earlier starts at 0.
    for (std::size_t earlier = row - 1; earlier >= 1; --earlier) {
      if (member_windows_[earlier] && record_of(earlier).parent == record_of(row).parent) {
        after = member_windows_[earlier];
        break;
      }
    }
    SetWindowPos(member, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void MainWindow::show_members() {
  for (int32_t row = static_cast<int32_t>(layout_.count) - 1; row > 0; --row) {
    if (member_windows_[row] && record_of(row).visible) {
      ShowWindow(member_windows_[row], SW_SHOWNA);
    }
  }
}

HWND MainWindow::window_handle_of(MemberId member) const {
  // Asking for a handle before the window exists, or for a member without a window of its own
  // (such as a drop target), ends the process with a fatal report.
  if (!window_) report_fatal_error(ui_text(UiText::window_not_built));
  const int32_t row = row_of(member);
  if (row < 0 || !member_windows_[row]) {
    report_fatal_error(ui_text(UiText::member_handle_missing));
  }
  return member_windows_[row];
}

DropTarget* MainWindow::drop_target_of(MemberId member) const {
  const int32_t row = row_of(member);
  return row < 0 ? nullptr : member_drop_targets_[row].get();
}

std::vector<MemberId> MainWindow::members() const {
  std::vector<MemberId> members;
  for (std::size_t row = 1; row < layout_.count; ++row) members.push_back(record_of(row).id);
  return members;
}

std::string MainWindow::read_member_text(MemberId member) const {
  HWND control = window_handle_of(member);
  const int length = GetWindowTextLengthA(control);
  if (length <= 0) return std::string();
  // The length may be larger than the text in a double-byte code page, never smaller.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(control, text.data(), length + 1);
  // copied is what GetWindowTextA actually wrote; a failure leaves an empty string.
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

void MainWindow::write_member_text(MemberId member, const std::string& text) {
  SetWindowTextA(window_handle_of(member), text.c_str());
}

bool MainWindow::member_checked(MemberId member) const {
  return SendMessageA(window_handle_of(member), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::set_member_checked(MemberId member, bool checked) {
  SendMessageA(window_handle_of(member), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool MainWindow::member_enabled(MemberId member) const {
  // A drop-target member has no window: being enabled means accepting drops.
  if (const DropTarget* target = drop_target_of(member)) return target->accepting();
  return IsWindowEnabled(window_handle_of(member)) != FALSE;
}

void MainWindow::set_member_enabled(MemberId member, bool enabled) {
  if (DropTarget* target = drop_target_of(member)) {
    target->set_accepting(enabled);
    return;
  }
  EnableWindow(window_handle_of(member), enabled ? TRUE : FALSE);
}

void MainWindow::focus_member(MemberId member) {
  HWND control = window_handle_of(member);
  SetFocus(control);
  if (record_of(row_of(member)).kind == MemberKind::EditBox) {
    SendMessageA(control, EM_SETSEL, 0, -1);
  }
}

void MainWindow::set_window_disabled(bool disabled) {
  if (!window_) return;
  // The focus is remembered before disabling, so that WM_SETFOCUS can later put it back on the
  // same member.
  if (disabled) remember_focus();
  EnableWindow(window_, disabled ? FALSE : TRUE);
}

void MainWindow::show_message_box(const std::wstring& text) {
  // Clicks and keys queued before the box are thrown away, so they do not act once it closes. The
  // ownerless task-modal box disables the thread's top-level windows while it is up.
  discard_queued_input();
  remember_focus();
  MessageBoxW(nullptr, text.c_str(), wide_from_ansi(ui_text(UiText::message_caption)).c_str(),
              MB_OK | MB_TASKMODAL);
  take_back_activation();
}

bool MainWindow::ask_yes_no(const char* text) {
  discard_queued_input();
  remember_focus();
  const int answer = MessageBoxW(nullptr, wide_from_ansi(text).c_str(),
                                 wide_from_ansi(ui_text(UiText::message_caption)).c_str(),
                                 MB_YESNO | MB_TASKMODAL);
  take_back_activation();
  return answer == IDYES;
}

void MainWindow::show_message_box(const char* text) {
  show_message_box(wide_from_ansi(text));
}

void MainWindow::start_run(RunPlan plan, MemberId button, RunEnded ended) {
  // A second start while a run goes, or a start with no window, does nothing.
  if (run_ || !window_) return;
  close_after_run_ = false;
  end_waiting_ = false;
  run_ended_ = std::move(ended);
  run_ = std::make_unique<WindowRun>(*this, button, std::move(plan));
}

void MainWindow::stop_run() {
  if (run_) run_->ask_stop();
}

void MainWindow::on_run_ended() {
  if (!run_) return;
  if (asking_to_close_) {
    end_waiting_ = true;  // answered when the question is
    return;
  }
  const RunResult result = run_->finish();
  run_.reset();
  // The callback is taken out first, so it runs at most once, and not at all when the window
  // closes after the run.
  const RunEnded ended = std::exchange(run_ended_, nullptr);
  if (close_after_run_) {
    raise_event(MemberId::main_window, window_close_query);
    DestroyWindow(window_);
    return;
  }
  if (!ended) return;
  // An exception from the callback is shown in a box and goes no further.
  try {
    ended(result);
  } catch (...) {
    show_message_box(failure_message_text());
  }
}

// The run goes on while the question is up; should it end meanwhile, its end waits for the
// answer, so that its report does not come up over the question.
void MainWindow::on_close_during_run() {
  // A second close while the question is up, or after stopping was already chosen, is ignored.
  if (asking_to_close_ || close_after_run_) return;
  asking_to_close_ = true;
  bool stop = false;
  try {
    stop = ask_yes_no(ui_text(UiText::ask_stop_and_exit));
  } catch (...) {
    // The flag is cleared before the exception goes on to window_proc's catch.
    asking_to_close_ = false;
    throw;
  }
  asking_to_close_ = false;
  if (!window_) return;  // the session ended while the question was up
  // Stopping only asks the run to stop; the window is destroyed later, in on_run_ended, once the
  // run has really ended.
  if (stop) {
    close_after_run_ = true;
    stop_run();
  }
  // A run that ended while the question was up is finished now; after a yes, this destroys the
  // window.
  if (std::exchange(end_waiting_, false)) on_run_ended();
}

// Windows ends the process soon after WM_ENDSESSION returns: the run stops at once, and no
// piece is left half written, as when it is stopped by hand. It stops within a second.
void MainWindow::on_session_end_during_run() {
  // The caller has checked that a run exists. The ended callback is dropped, so no report comes up
  // while the session ends.
  run_->ask_stop();
  run_->finish();
  run_.reset();
  run_ended_ = nullptr;
  DestroyWindow(window_);
}

// Input for any window of this thread: the window and its members are the thread's only
// windows while a command runs.
void MainWindow::discard_queued_input() {
  constexpr UINT kInputRanges[][2] = {
      {WM_KEYFIRST, WM_KEYLAST},
      {WM_MOUSEFIRST, WM_MOUSELAST},
      {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK},
  };
  MSG message;
  for (const auto& range : kInputRanges) {
    // PeekMessage with no window removes matching messages for every window of the thread; each
    // range is emptied before the next.
    while (PeekMessageA(&message, nullptr, range[0], range[1], PM_REMOVE)) {
    }
  }
}

void MainWindow::remember_focus() {
  // A focus outside the members, such as on the frame itself or in another program, leaves the
  // remembered member as it was.
  if (const std::optional<MemberId> focused = member_of_window(GetFocus())) {
    focus_memory_ = focused;
  }
}

// An ownerless box hands the activation to no one when it closes (Wine leaves the window
// inactive; Windows may bring up another program): the window takes it back, and the focus
// goes where WM_SETFOCUS puts it, to the remembered member.
void MainWindow::take_back_activation() {
  if (!window_) return;
  SetForegroundWindow(window_);
  SetActiveWindow(window_);
  // Focusing the frame sends it WM_SETFOCUS, which moves the focus on to the remembered member or
  // to the first in tab order.
  if (!member_of_window(GetFocus())) SetFocus(window_);
}

std::optional<MemberId> MainWindow::member_of_window(HWND window) const {
  // Walks from the handle up through its parents and stops at the frame, returning the first
  // member whose window it meets. A part of a control, such as a list's header, therefore maps to
  // that control's member. The frame itself and windows outside it give nullopt.
  for (HWND current = window; current; current = GetParent(current)) {
    if (current == window_) break;
    for (std::size_t row = 1; row < layout_.count; ++row) {
      if (member_windows_[row] == current) return record_of(row).id;
    }
  }
  return std::nullopt;
}

std::vector<MemberId> MainWindow::tab_order() const {
  std::vector<int32_t> rows;
  // Takes only members with a window, a tab stop, WS_VISIBLE in their own style and the enabled
  // state, gathered from the last row down.
  for (int32_t row = static_cast<int32_t>(layout_.count) - 1; row > 0; --row) {
    HWND member = member_windows_[row];
    if (!member || !record_of(row).tab_stop) continue;
    const bool visible = (GetWindowLongA(member, GWL_STYLE) & WS_VISIBLE) != 0;
    if (visible && IsWindowEnabled(member)) rows.push_back(row);
  }
  // The sort is stable, so members with equal tab_order keep the higher row first: rows 5 and 3,
  // both with tab_order 2, come out as 5, 3.
  std::stable_sort(rows.begin(), rows.end(), [this](int32_t a, int32_t b) {
    return record_of(a).tab_order < record_of(b).tab_order;
  });
  std::vector<MemberId> order;
  for (int32_t row : rows) order.push_back(record_of(row).id);
  return order;
}

void MainWindow::move_focus(bool backwards) {
  const std::vector<MemberId> order = tab_order();
  if (order.empty()) return;
  // A focus on no member in the order counts as not found: Tab then goes to the first member and
  // Shift+Tab to the last.
  const auto found = std::find(order.begin(), order.end(), member_of_window(GetFocus()));
  std::size_t next = 0;
  if (found != order.end()) {
    const std::size_t at = static_cast<std::size_t>(found - order.begin());
    // Wraps at both ends: with three members and the focus on the first, backwards gives (0 + 3 -
    // 1) % 3 = 2, the last.
    next = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
  } else if (backwards) {
    next = order.size() - 1;
  }
  SetFocus(window_handle_of(order[next]));
}

// The radio boxes of a group box are one group; the arrows pass over those that are disabled
// or hidden, as Tab does.
void MainWindow::move_between_radio_boxes(int32_t radio_row, bool backwards) {
  std::vector<int32_t> radios;
  // Gathers the visible, enabled radio boxes that share the focused box's parent; a focused box
  // not among them moves nothing.
  for (int32_t row = 1; row < static_cast<int32_t>(layout_.count); ++row) {
    const MemberRecord& record = record_of(row);
    HWND window = member_windows_[row];
    if (record.kind == MemberKind::RadioBox && record.parent == record_of(radio_row).parent &&
        window && IsWindowVisible(window) && IsWindowEnabled(window)) {
      radios.push_back(row);
    }
  }
  const auto found = std::find(radios.begin(), radios.end(), radio_row);
  if (found == radios.end()) return;
  const std::size_t at = static_cast<std::size_t>(found - radios.begin());
  const std::size_t next =
      backwards ? (at + radios.size() - 1) % radios.size() : (at + 1) % radios.size();
  HWND target = member_windows_[radios[next]];
  SetFocus(target);
  // Records whether the target was unchecked before the move; radio_checked is raised only then,
  // after the target has become the group's only checked box.
  const bool changed = SendMessageA(target, BM_GETCHECK, 0, 0) != BST_CHECKED;
  for (int32_t other : radios) {
    SendMessageA(member_windows_[other], BM_SETCHECK,
                 other == radios[next] ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  if (changed) raise_event(record_of(radios[next]).id, radio_checked);
}

bool MainWindow::handle_key_message(const MSG& message) {
  if (!window_ || (message.message != WM_KEYDOWN && message.message != WM_KEYUP)) return false;
  // Keys for windows outside the frame, such as a message box, are not taken here.
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
  try {
    // An exception from a key's handling is shown, and the key counts as taken.
    return message.message == WM_KEYDOWN ? handle_key(message) : handle_key_release(message);
  } catch (...) {
    show_message_box(failure_message_text());
    return true;
  }
}

bool MainWindow::handle_key(const MSG& message) {
  // The member the key went to, when it went to a member's own window.
  const std::optional<MemberId> target = member_of_window(message.hwnd);
  const int32_t target_row = target ? row_of(*target) : -1;
  // to_member holds only when the key went to the member's own window, not to a part of it;
  // otherwise the kind is window and only the keys that ignore the kind act.
  const bool to_member = target_row > 0 && member_windows_[target_row] == message.hwnd;
  const MemberKind target_kind = to_member ? record_of(target_row).kind : MemberKind::window;
  switch (message.wParam) {
    case VK_TAB:
      // GetKeyState is negative while Shift is down, which makes Tab go backwards.
      move_focus(GetKeyState(VK_SHIFT) < 0);
      return true;
    case VK_ESCAPE:
      SendMessageA(window_, WM_CLOSE, 0, 0);
      return true;
    case VK_F1:
      return true;
    case VK_RETURN: {
      if (target_kind != MemberKind::Button) return false;
      // A key held down presses the button once.
      const bool repeated = (message.lParam & (1 << 30)) != 0;
      if (!repeated) SendMessageA(message.hwnd, BM_CLICK, 0, 0);
      return true;
    }
    case VK_DELETE:
      // Delete is taken only for a list view with a list_delete_key handler.
      if (target_kind != MemberKind::ListView ||
          !find_handler(record_of(target_row), list_delete_key)) {
        return false;
      }
      raise_event(*target, list_delete_key);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      // The arrows go by the focused member, not by the window the key went to, and act only on a
      // radio box; left and up go backwards.
      const std::optional<MemberId> focused = member_of_window(GetFocus());
      if (!focused || record_of(row_of(*focused)).kind != MemberKind::RadioBox) return false;
      move_between_radio_boxes(row_of(*focused),
                               message.wParam == VK_LEFT || message.wParam == VK_UP);
      return true;
    }
    default:
      return false;
  }
}

// The menu key asks a list view for its menu when it is released, as Windows has it; Wine
// leaves the key to the program. The release is taken here, so that Windows does not ask
// again.
bool MainWindow::handle_key_release(const MSG& message) {
  if (message.wParam != VK_APPS) return false;
  const std::optional<MemberId> target = member_of_window(message.hwnd);
  if (!target || member_windows_[row_of(*target)] != message.hwnd) return false;
  const MemberRecord& record = record_of(row_of(*target));
  if (record.kind != MemberKind::ListView || !find_handler(record, list_context_menu)) return false;
  raise_event(*target, list_context_menu);
  return true;
}

void MainWindow::focus_first_member() {
  const std::vector<MemberId> order = tab_order();
  // Nothing is focused when no member can take the focus.
  if (!order.empty()) SetFocus(window_handle_of(order.front()));
}

void MainWindow::raise_event(MemberId member, int32_t event,
                             const std::vector<std::wstring>& files) {
  const int32_t row = row_of(member);
  // A member not in the layout, or one without a handler for the event, raises nothing.
  if (row < 0) return;
  EventHandler handler = find_handler(record_of(row), event);
  if (!handler) return;
  try {
    handler(*this, files);
  } catch (...) {
    show_message_box(failure_message_text());
  }
}

LRESULT MainWindow::on_colour_query(HDC dc, HWND control) {
  const std::optional<MemberId> member = member_of_window(control);
  // Returning 0 leaves the colours to the default handling; only a member's own window gets its
  // record's colours. The brush returned is the member's own or the system's button-face brush.
  if (!member) return 0;
  const int32_t row = row_of(*member);
  if (member_windows_[row] != control) return 0;
  const MemberRecord& record = record_of(row);
  SetTextColor(dc, resolve_colour(record.text_colour));
  SetBkColor(dc, resolve_colour(record.back_colour));
  if (member_brushes_[row]) return reinterpret_cast<LRESULT>(member_brushes_[row].get());
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

bool MainWindow::on_set_cursor(HWND control, UINT hit_test) {
  // Only the client area takes the record's pointer; a record without one leaves the cursor to the
  // default handling.
  if (hit_test != HTCLIENT) return false;
  const std::optional<MemberId> member = member_of_window(control);
  if (!member) return false;
  const LPCSTR pointer = record_of(row_of(*member)).pointer;
  if (pointer == nullptr) return false;
  SetCursor(LoadCursorA(nullptr, pointer));
  return true;
}

// A double-click on a list's row; one on the list's empty part is no event.
void MainWindow::on_notification(const NMHDR& header) {
  if (header.code != NM_DBLCLK) return;
  const std::optional<MemberId> member = member_of_window(header.hwndFrom);
  if (!member || record_of(row_of(*member)).kind != MemberKind::ListView) return;
  if (reinterpret_cast<const NMITEMACTIVATE&>(header).iItem < 0) return;
  raise_event(*member, list_row_double_clicked);
}

void MainWindow::on_final_message() {
  // Runs after WM_NCDESTROY, when the handles are dead. Clearing them makes window_proc pass later
  // messages to the default and leaves the destructor nothing to destroy; the quit message ends
  // the thread's message loop.
  window_ = nullptr;
  std::fill(member_windows_.begin(), member_windows_.end(), nullptr);
  big_icon_.reset();
  small_icon_.reset();
  PostQuitMessage(0);
}

LRESULT MainWindow::on_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      const auto control = reinterpret_cast<HWND>(lparam);
      const std::optional<MemberId> member = member_of_window(control);
      // Only clicks from members count; a radio box raises radio_checked only when it is checked
      // after the click.
      if (!member || HIWORD(wparam) != BN_CLICKED) return 0;
      const MemberKind kind = record_of(row_of(*member)).kind;
      if (kind == MemberKind::Button) raise_event(*member, button_clicked);
      if (kind == MemberKind::RadioBox && SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        raise_event(*member, radio_checked);
      }
      return 0;
    }
    case WM_NOTIFY:
      on_notification(*reinterpret_cast<const NMHDR*>(lparam));
      return 0;
    case WM_CONTEXTMENU: {
      // Asked by a member's own window, not by a part of it such as the list's header.
      const auto control = reinterpret_cast<HWND>(wparam);
      const std::optional<MemberId> member = member_of_window(control);
      // A menu asked for by another window, or by a part of a member, goes to the default
      // handling.
      if (!member || member_windows_[row_of(*member)] != control) break;
      raise_event(*member, list_context_menu);
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // A zero answer means the control is not a member's own window, and the default colours
      // apply.
      if (LRESULT brush =
              on_colour_query(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam))) {
        return brush;
      }
      break;
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(window_, &area);
      // The class has a null background brush, so the frame is filled with the button-face colour
      // here.
      FillRect(reinterpret_cast<HDC>(wparam), &area, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_SETFONT:
      // Kept here so that WM_GETFONT can answer it.
      font_ = reinterpret_cast<HFONT>(wparam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETCURSOR:
      if (on_set_cursor(reinterpret_cast<HWND>(wparam), LOWORD(lparam))) return TRUE;
      break;
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) remember_focus();
      break;
    case WM_SETFOCUS: {
      // The remembered member takes the focus once; when it is gone or disabled, the first member
      // in tab order takes it instead.
      const int32_t row = focus_memory_ ? row_of(*focus_memory_) : -1;
      focus_memory_.reset();
      if (row > 0 && IsWindow(member_windows_[row]) && IsWindowEnabled(member_windows_[row])) {
        SetFocus(member_windows_[row]);
      } else {
        focus_first_member();
      }
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      // Only owner-drawn buttons that belong to a member are drawn here.
      if (item->CtlType != ODT_BUTTON || !member_of_window(item->hwndItem)) break;
      draw_button_face(*item);
      return TRUE;
    }
    case kRunProgressMessage:
      if (run_) {
        run_->show_progress(static_cast<unsigned>(wparam), static_cast<std::size_t>(lparam));
      }
      return 0;
    case kRunEndedMessage:
      on_run_ended();
      return 0;
    case WM_CLOSE:
      // During a run, a close first asks whether to stop and exit; otherwise the close query is
      // raised and the window goes at once.
      if (run_) {
        on_close_during_run();
        return 0;
      }
      raise_event(MemberId::main_window, window_close_query);
      DestroyWindow(window_);
      return 0;
    case WM_QUERYENDSESSION:
      // The session may yet go on: a run goes on until it really ends.
      raise_event(MemberId::main_window, window_close_query);
      // Answering TRUE lets the session end; the window is not destroyed here.
      return TRUE;
    case WM_ENDSESSION:
      // wparam is nonzero when the session really ends; without a run there is nothing to stop.
      if (wparam && run_) on_session_end_during_run();
      return 0;
    case WM_DESTROY: {
      run_.reset();  // stops a run still going and waits for its worker
      run_ended_ = nullptr;
      const LRESULT result = DefWindowProcA(window_, message, wparam, lparam);
      // Raised after the default handling, while the member windows still exist.
      raise_event(MemberId::main_window, window_will_be_destroyed);
      return result;
    }
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProcA(window_, message, wparam, lparam);
      on_final_message();
      return result;
    }
    default:
      break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

LRESULT CALLBACK MainWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // window_ and the user data are set on WM_NCCREATE, so later messages sent during
  // CreateWindowExA reach on_message; messages before it find no object and go to the default.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // After on_final_message clears window_, later messages for the handle also go to the default.
  if (!self || self->window_ != window) return DefWindowProcA(window, message, wparam, lparam);
  try {
    return self->on_message(message, wparam, lparam);
  } catch (...) {
    show_failure_message();
    return 0;
  }
}
