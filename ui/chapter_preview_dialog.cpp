/*
 * Shows a modal dialog that previews how a source file splits into chapters. In it the user picks
 * an encoding and a heading rule, unticks chapters and edits titles. show_chapter_preview builds
 * an empty template and passes a PreviewDialog as the init parameter; preview_proc stores it in
 * DWLP_USER and forwards every message to it. Each change of encoding or rule calls read, which
 * runs read_for_preview again, reloads the PreviewTable while carrying over unticked starts and
 * edited titles, and then refills the list and the status line. OK copies the current choices into
 * result_, which the caller receives only when the dialog ends with IDOK.
 */
#include "ui/chapter_preview_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "split/chapters/heading_pattern.h"
#include "split/chapters/pattern_reasons.h"
#include "split/fault_report.h"
#include "split/files/file_platform.h"
#include "split/messages.h"
#include "split/text/text_codec.h"
#include "ui/ansi_text.h"
#include "ui/chapter_list_view.h"
#include "ui/failure_message.h"
#include "ui/preview_reading.h"
#include "ui/preview_table.h"
#include "ui/preview_texts.h"
#include "ui/subclass.h"
#include "ui/title_editor.h"

namespace {

constexpr UINT kTitleEdited = WM_APP + 1;  // from the title editor: wparam keep, lparam the box
constexpr UINT kEditTitle = WM_APP + 2;    // wparam: the row whose title to edit

// The client area: the dialog with its frame fits a screen of 1024 x 768.
constexpr int kClientWidth = 760;
constexpr int kClientHeight = 540;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The encodings offered after 自动, in the list's order.
constexpr Encoding kEncodings[] = {Encoding::gbk, Encoding::utf8, Encoding::utf16le,
                                   Encoding::utf16be, Encoding::big5};
// The heading rule's list.
constexpr int kAutoRuleIndex = 0;
// Item 0 of the rule list is the automatic rule, whose text show_auto_rule rewrites; item 1 is the
// custom rule typed into the edit box.
constexpr int kCustomRuleIndex = 1;

// One control of the dialog, in Tab order. The list of chapters has its own maker.
struct ControlRow {
  int id;  // 0: a label
  const wchar_t* window_class;
  DWORD style;
  DWORD ex_style;
  RECT place;  // left, top, right, bottom in the client area
  const char* text;
};

constexpr DWORD kLabel = SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;
// Each drop list's rectangle below is 240 pixels tall; for a combo box that height covers the open
// list, and the closed box keeps its own height.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
constexpr RECT kListPlace = {12, 78, 748, 488};

// clang-format off
const ControlRow kControls[] = {
    {0, L"STATIC", kLabel, 0, {12, 12, 72, 34}, preview_text::kFileLabel},
    {kPreviewPath, L"STATIC", kLabel | SS_PATHELLIPSIS, 0, {76, 12, 748, 34}, ""},
    {0, L"STATIC", kLabel, 0, {12, 44, 72, 66}, preview_text::kEncodingLabel},
    {kPreviewEncoding, L"COMBOBOX", kDropList, 0, {76, 44, 246, 284}, ""},
    {0, L"STATIC", kLabel, 0, {262, 44, 338, 66}, preview_text::kRuleLabel},
    {kPreviewRule, L"COMBOBOX", kDropList, 0, {338, 44, 468, 284}, ""},
    {kPreviewRuleText, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP | WS_DISABLED,
     WS_EX_CLIENTEDGE, {478, 44, 664, 66}, ""},
    {kPreviewApply, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | WS_DISABLED, 0,
     {672, 43, 748, 67}, preview_text::kApply},
    {kPreviewChapters, WC_LISTVIEWW, 0, 0, kListPlace, ""},
    {kPreviewStatus, L"STATIC", SS_LEFT | SS_NOPREFIX, 0, {12, 500, 544, 534}, ""},
    {IDOK, L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, {564, 500, 652, 528},
     preview_text::kOk},
    {IDCANCEL, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, {660, 500, 748, 528},
     preview_text::kCancel},
};
// clang-format on

std::wstring wide(const std::string& text) {
  return wide_from_ansi(text);
}

std::wstring window_text(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return std::wstring();
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(std::max(GetWindowTextW(window, text.data(), length + 1), 0)));
  return text;
}

// The arrow comes back when the guard goes.
class WaitCursor {
 public:
  // Remembers the cursor that SetCursor replaces and puts it back on destruction, so the wait
  // cursor ends even when the read throws.
  WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

// A dialog template without controls: the dialog makes its own, in pixels, when it starts.
std::vector<WORD> empty_dialog_template(const std::wstring& caption) {
  // The header has no controls and zero position and size; place_over_owner sizes and places the
  // dialog once it exists.
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
  header->style = kDialogStyle;
  words.push_back(0);  // no menu
  words.push_back(0);  // the dialog box class
  // Without DS_SETFONT in the style no font block follows, so the null-terminated caption is the
  // template's last item.
  words.insert(words.end(), caption.begin(), caption.end());
  words.push_back(0);
  return words;
}

class PreviewDialog {
 public:
  // kept_ belongs to the caller and is read only in start_from_kept; result_ is filled by
  // keep_choices when OK is pressed.
  PreviewDialog(const std::string& path, const PreviewChoices* kept) : path_(path), kept_(kept) {}

  const std::optional<PreviewChoices>& result() const { return result_; }

  INT_PTR on_message(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
  // From the list's own procedure.
  void on_list_pressed(POINT point);
  void on_list_scrolled() { end_title_edit(editor_, true); }

 private:
  void on_init();
  bool create_controls();
  void place_over_owner();
  void start_from_kept();
  void fill_encodings();
  void show_auto_rule();

  // Reads the source again as chosen now, the chapters unticked and the titles edited so far
  // kept where their chapters are found again.
  void read_again();
  void read(const std::vector<uint64_t>& unticked, const PreviewTable::Titles& titles);
  void show_rows();
  void show_status();
  void show_status_text(const std::string& text);

  void on_command(int id, int code);
  bool chosen_now(int id, int code) const;
  void on_encoding_chosen();
  void on_rule_chosen();
  void apply_rule();
  bool on_notify(const NMHDR& header);
  void begin_title_edit(int row);
  void end_title_edit(HWND box, bool keep);
  void keep_choices();

  HWND control(int id) const { return GetDlgItem(dialog_, id); }
  int selected_index(int id) const {
    return static_cast<int>(SendMessageW(control(id), CB_GETCURSEL, 0, 0));
  }

  const std::string path_;
  const PreviewChoices* const kept_;
  HWND dialog_ = nullptr;
  HWND list_ = nullptr;
  std::optional<Encoding> guess_;

  // What the chapters shown were read with.
  std::optional<Encoding> encoding_;  // none: guessed
  // Null while the automatic rule is in force; in that case each read also updates auto_form_.
  std::shared_ptr<const HeadingPattern> rule_;
  std::wstring rule_text_;
  std::u32string auto_form_;  // the automatic choice's form of heading, when read
  PreviewReading reading_;
  PreviewTable table_;

  bool filling_ = false;   // the list's notifications are the program's own
  int pressed_row_ = -1;   // the selected row the mouse went down on: a click edits its title
  HWND editor_ = nullptr;  // the open title editor
  // The row the open editor belongs to; it has meaning only while editor_ is set.
  int editor_row_ = -1;
  std::optional<PreviewChoices> result_;
};

// The list's subclass procedure notes presses and scrolls for the dialog, then always passes the
// message on, so the list behaves as usual. The dialog pointer is read from the parent's
// DWLP_USER. Exceptions are reported here rather than let through into the system's window code.
LRESULT CALLBACK list_proc(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    auto* dialog = reinterpret_cast<PreviewDialog*>(GetWindowLongPtrW(GetParent(list), DWLP_USER));
    if (dialog) {
      switch (message) {
        case WM_LBUTTONDOWN:
          // Mouse coordinates are signed 16-bit values, so the casts keep positions left of or
          // above the list negative.
          dialog->on_list_pressed(
              {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))});
          break;
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_MOUSEWHEEL:
          // Scrolling would leave the title editor over the wrong row, so the editor is closed and
          // its text kept.
          dialog->on_list_scrolled();
          break;
        default:
          break;
      }
    }
  } catch (...) {
    show_failure_message();
  }
  return call_original_procedure(list, message, wparam, lparam);
}

INT_PTR PreviewDialog::on_message(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      dialog_ = dialog;
      on_init();
      return FALSE;  // the focus is set
    case WM_COMMAND:
      on_command(LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
      if (header.idFrom != kPreviewChapters) return FALSE;
      const bool refuse = on_notify(header);
      // A dialog procedure returns a notification's result through DWLP_MSGRESULT; TRUE there
      // refuses an LVN_ITEMCHANGING change.
      SetWindowLongPtrW(dialog_, DWLP_MSGRESULT, refuse ? TRUE : FALSE);
      return TRUE;
    }
    case kTitleEdited:
      // The editor sends back the box it belongs to, so a late message from an editor already
      // closed is ignored by end_title_edit.
      end_title_edit(reinterpret_cast<HWND>(lparam), wparam != 0);
      return TRUE;
    case kEditTitle:
      begin_title_edit(static_cast<int>(wparam));
      return TRUE;
    default:
      return FALSE;
  }
}

// The dialog is placed first, then its controls are made, and a control that cannot be made
// cancels the dialog. guess_ must be set before the encoding list is filled, and both lists must
// hold their items before start_from_kept selects in them and reads.
void PreviewDialog::on_init() {
  place_over_owner();
  if (!create_controls()) {
    EndDialog(dialog_, IDCANCEL);
    return;
  }
  SetWindowTextW(control(kPreviewPath), wide(path_).c_str());
  guess_ = guessed_encoding(path_);
  fill_encodings();
  HWND rules = control(kPreviewRule);
  SendMessageW(rules, CB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(wide(preview_text::kAutoRule).c_str()));
  SendMessageW(rules, CB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(wide(preview_text::kCustomRule).c_str()));
  start_from_kept();
  SetFocus(list_);
}

// Centres the dialog on its owner, or on the screen when there is none, then pulls it inside the
// nearest monitor's work area: an owner spanning 0 to 800 and a dialog 776 wide give left 12, and
// a dialog past the right edge moves left but never past the work area's left edge.
void PreviewDialog::place_over_owner() {
  RECT outer = {0, 0, kClientWidth, kClientHeight};
  // The outer size comes from the fixed client size and the dialog's actual styles, so the client
  // area is 760 by 540 whatever the frame's thickness.
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(dialog_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(dialog_, GWL_EXSTYLE)));
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  HWND owner = GetWindow(dialog_, GW_OWNER);
  RECT over = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetWindowRect(owner, &over);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetMonitorInfoW(MonitorFromRect(&over, MONITOR_DEFAULTTONEAREST), &monitor)) {
    work = monitor.rcWork;
  }
  int left = (over.left + over.right - width) / 2;
  int top = (over.top + over.bottom - height) / 2;
  left =
      std::max(static_cast<int>(work.left), std::min(left, static_cast<int>(work.right) - width));
  top = std::max(static_cast<int>(work.top), std::min(top, static_cast<int>(work.bottom) - height));
  SetWindowPos(dialog_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Makes the controls in kControls order, all with the stock GUI font. The list comes from
// chapter_list_view::create and is subclassed so that list_proc sees its mouse and scroll
// messages. Any failure returns false at once, leaving the controls already made as children of
// the dialog that on_init then ends.
bool PreviewDialog::create_controls() {
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  for (const ControlRow& row : kControls) {
    HWND made = nullptr;
    if (row.id == kPreviewChapters) {
      made = list_ =
          chapter_list_view::create(dialog_, row.id, row.place, reinterpret_cast<HFONT>(font));
      if (made && !subclass_window(made, list_proc, MessageTexts::unicode)) return false;
    } else {
      made = CreateWindowExW(row.ex_style, row.window_class, wide(row.text).c_str(),
                             WS_CHILD | row.style, row.place.left, row.place.top,
                             row.place.right - row.place.left, row.place.bottom - row.place.top,
                             dialog_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
                             GetModuleHandleW(nullptr), nullptr);
      if (made) SendMessageW(made, WM_SETFONT, font, FALSE);
    }
    if (!made) return false;
    // The controls are created without WS_VISIBLE and then shown without being activated.
    ShowWindow(made, SW_SHOWNA);
  }
  return true;
}

// Item 0 is the automatic choice, naming the guessed encoding when there is one; the items after
// it follow kEncodings, so item i stands for kEncodings[i - 1].
void PreviewDialog::fill_encodings() {
  HWND encodings = control(kPreviewEncoding);
  const std::string automatic = guess_ ? std::string(preview_text::kAutoEncodingBefore) +
                                             encoding_display_name(*guess_) +
                                             preview_text::kAutoEncodingAfter
                                       : std::string(preview_text::kAutoRule);
  SendMessageW(encodings, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(automatic).c_str()));
  for (Encoding encoding : kEncodings) {
    SendMessageW(encodings, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(wide(encoding_display_name(encoding)).c_str()));
  }
}

// The choices kept for the source, unless it has changed since they were made: then it is
// read as the run would read it, automatically.
void PreviewDialog::start_from_kept() {
  const SourceChoices* kept = kept_ ? &kept_->choices : nullptr;
  if (kept && kept->made_for) {
    FileStamp now;
    // A stamp that cannot be read, or that differs from the one the choices were made for, drops
    // every kept choice, not only the encoding.
    if (file_platform::stamp_of_path(path_, &now) != 0 || now != *kept->made_for) kept = nullptr;
  }
  int encoding_index = 0;
  if (kept && kept->encoding) {
    encoding_ = kept->encoding;
    // The item shown is the encoding's place in kEncodings plus one, since item 0 is automatic;
    // for example utf8 gives 2. An encoding missing from the table leaves item 0 shown.
    for (std::size_t i = 0; i < std::size(kEncodings); ++i) {
      if (kEncodings[i] == *kept->encoding) encoding_index = static_cast<int>(i) + 1;
    }
  }
  SendMessageW(control(kPreviewEncoding), CB_SETCURSEL, static_cast<WPARAM>(encoding_index), 0);
  // A kept heading rule selects the custom item and enables its text field and Apply; otherwise
  // both stay disabled, as kControls creates them.
  const bool custom = kept && kept->heading_rule;
  if (custom) {
    rule_ = kept->heading_rule;
    rule_text_ = kept_->rule_text;
    SetWindowTextW(control(kPreviewRuleText), rule_text_.c_str());
  }
  SendMessageW(control(kPreviewRule), CB_SETCURSEL, custom ? kCustomRuleIndex : kAutoRuleIndex, 0);
  EnableWindow(control(kPreviewRuleText), custom);
  EnableWindow(control(kPreviewApply), custom);
  if (kept) {
    read(kept->unticked, kept->titles);
  } else {
    read({}, {});
  }
}

// Rewrites item 0 of the rule list to show the form the automatic rule found, then restores the
// selection read before, since deleting the selected item leaves none.
void PreviewDialog::show_auto_rule() {
  HWND rules = control(kPreviewRule);
  const std::wstring text = auto_form_.empty()
                                ? wide(preview_text::kAutoRule)
                                : wide(preview_text::kAutoRuleBefore) + to_wide(auto_form_) +
                                      wide(preview_text::kAutoRuleAfter);
  const int chosen = selected_index(kPreviewRule);
  SendMessageW(rules, CB_DELETESTRING, kAutoRuleIndex, 0);
  SendMessageW(rules, CB_INSERTSTRING, kAutoRuleIndex, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(rules, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

void PreviewDialog::read_again() {
  read(table_.unticked_starts(), table_.edited_titles());
}

void PreviewDialog::read(const std::vector<uint64_t>& unticked,
                         const PreviewTable::Titles& titles) {
  // An open editor is closed without keeping its text, because the rows under it are about to be
  // replaced.
  end_title_edit(editor_, false);
  {
    const WaitCursor wait;
    reading_ = read_for_preview(path_, encoding_, rule_.get());
  }
  // Only the automatic rule reports a form; with a custom rule, item 0 keeps its last text.
  if (!rule_) {
    auto_form_ = reading_.found.list.form;
    show_auto_rule();
  }
  const uint64_t size = reading_.stamp ? reading_.stamp->size : 0;
  table_.load(reading_.found.list, size, unticked, titles);
  show_rows();
  show_status();
}

void PreviewDialog::show_rows() {
  // filling_ is set around the fill so that on_notify ignores the list's own notifications during
  // it, and it is cleared again even when the fill throws.
  filling_ = true;
  try {
    chapter_list_view::fill(list_, table_);
  } catch (...) {
    filling_ = false;
    throw;
  }
  filling_ = false;
}

void PreviewDialog::show_status() {
  const ChapterPreview& found = reading_.found;
  std::string text;
  // A clean reading counts the ticked chapters and adds the unticked count when it is nonzero. No
  // chapters, or an empty source, gives the no-chapters message, with a hint when the text was
  // almost UTF-8. Any other fault shows its fault line with file names only.
  if (found.fault.kind == SourceFault::none && !found.empty_source) {
    text = preview_text::kChaptersBefore + std::to_string(table_.ticked_chapters()) +
           preview_text::kChaptersAfter;
    if (const std::size_t unticked = table_.unticked_chapters()) {
      text +=
          preview_text::kUntickedBefore + std::to_string(unticked) + preview_text::kUntickedAfter;
    }
  } else if (found.fault.kind == SourceFault::no_chapters || found.empty_source) {
    text = message::kNoChapters;
    if (found.almost_utf8) text += preview_text::kAlmostUtf8;
  } else {
    ReportStyle style;
    style.file_names_only = true;
    text = fault_line(FailedSource{path_, found.fault}, style);
  }
  show_status_text(text);
}

void PreviewDialog::show_status_text(const std::string& text) {
  SetWindowTextW(control(kPreviewStatus), wide(text).c_str());
}

void PreviewDialog::on_command(int id, int code) {
  switch (id) {
    case IDOK:
      keep_choices();
      EndDialog(dialog_, IDOK);
      break;
    case IDCANCEL:
      EndDialog(dialog_, IDCANCEL);
      break;
    case kPreviewEncoding:
      if (chosen_now(id, code)) on_encoding_chosen();
      break;
    case kPreviewRule:
      if (chosen_now(id, code)) on_rule_chosen();
      break;
    case kPreviewApply:
      if (code == BN_CLICKED) apply_rule();
      break;
    case kPreviewRuleText:
      // Enter in the rule applies it rather than closing the dialog.
      if (code == EN_SETFOCUS) SendMessageW(dialog_, DM_SETDEFID, kPreviewApply, 0);
      if (code == EN_KILLFOCUS) SendMessageW(dialog_, DM_SETDEFID, IDOK, 0);
      break;
    default:
      break;
  }
}

// A drop-down list's choice is taken when it is made on the closed list (the arrow keys) or
// when the open list closes, not at each item the arrows pass in the open list: each choice
// reads the source again.
bool PreviewDialog::chosen_now(int id, int code) const {
  if (code == CBN_CLOSEUP) return true;
  return code == CBN_SELCHANGE && !SendMessageW(control(id), CB_GETDROPPEDSTATE, 0, 0);
}

void PreviewDialog::on_encoding_chosen() {
  const int index = selected_index(kPreviewEncoding);
  // -1 for no selection and any index past the table are ignored, and choosing the encoding
  // already in force reads nothing again.
  if (index < 0 || index > static_cast<int>(std::size(kEncodings))) return;
  const std::optional<Encoding> chosen =
      index == 0 ? std::nullopt : std::optional<Encoding>(kEncodings[index - 1]);
  if (chosen == encoding_) return;
  encoding_ = chosen;
  read_again();
}

void PreviewDialog::on_rule_chosen() {
  const bool custom = selected_index(kPreviewRule) == kCustomRuleIndex;
  // The field's enabled state records which item was last in force, so choosing the same item
  // again does nothing.
  if (custom == (IsWindowEnabled(control(kPreviewRuleText)) != FALSE)) return;  // no change
  HWND text = control(kPreviewRuleText);
  EnableWindow(text, custom);
  EnableWindow(control(kPreviewApply), custom);
  // Choosing custom only readies the field, and the source is read again when Apply compiles the
  // text; going back to automatic reads again only if a custom rule was in force.
  if (custom) {
    SetFocus(text);
    SendMessageW(text, EM_SETSEL, 0, -1);
  } else if (rule_) {
    rule_.reset();
    read_again();
  }
}

void PreviewDialog::apply_rule() {
  HWND field = control(kPreviewRuleText);
  const std::wstring text = window_text(field);
  PatternError error;
  // An invalid rule leaves rule_ and the chapters as they were, shows the reason in the status
  // line, and selects the field's text so it can be corrected.
  std::optional<HeadingPattern> compiled = compile_heading_pattern(from_wide(text), &error);
  if (!compiled) {
    show_status_text(pattern_message::kInvalid + pattern_reason(error));
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    return;
  }
  rule_ = std::make_shared<const HeadingPattern>(std::move(*compiled));
  rule_text_ = text;
  read_again();
}

// True to refuse the change notified: a check box that may not be cleared.
bool PreviewDialog::on_notify(const NMHDR& header) {
  switch (header.code) {
    case LVN_ITEMCHANGING:
    case LVN_ITEMCHANGED: {
      // Changes made by fill are the program's own, so they are neither refused nor counted.
      if (filling_) return false;
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      const std::optional<bool> checked = chapter_list_view::check_change(change);
      if (!checked) return false;
      const auto row = static_cast<std::size_t>(change.iItem);
      // Before a change, the only change refused is clearing the check of a fixed row; after a
      // change, the table records the tick, and the status is redrawn when set_ticked reports a
      // change.
      if (header.code == LVN_ITEMCHANGING) {
        return !*checked && row < table_.rows().size() && table_.rows()[row].fixed;
      }
      if (table_.set_ticked(row, *checked)) show_status();
      return false;
    }
    case LVN_KEYDOWN:
      if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_F2) {
        begin_title_edit(chapter_list_view::focused_row(list_));
      }
      return false;
    case NM_CLICK: {
      const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
      // A click edits the title only when the mouse went down on a row that was already selected;
      // the edit is posted, so it opens after the list has finished handling the click.
      if (row >= 0 && row == pressed_row_) PostMessageW(dialog_, kEditTitle, row, 0);
      pressed_row_ = -1;
      return false;
    }
    default:
      return false;
  }
}

// Called on WM_LBUTTONDOWN before the list handles it, so row_selected still sees the selection
// from before the press.
void PreviewDialog::on_list_pressed(POINT point) {
  const int row = chapter_list_view::row_at(list_, point);
  pressed_row_ = chapter_list_view::row_selected(list_, row) ? row : -1;
}

void PreviewDialog::begin_title_edit(int row) {
  // Rows whose title cannot be edited are refused; an editor already open is closed, with its text
  // kept, before the new one opens.
  if (row < 0 || !table_.title_editable(static_cast<std::size_t>(row))) return;
  end_title_edit(editor_, true);
  // The row is scrolled into view first, so that title_place gives a rectangle inside the list.
  SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  const std::wstring title = to_wide(table_.rows()[static_cast<std::size_t>(row)].title());
  editor_ = open_title_editor(list_, chapter_list_view::title_place(list_, row), title, dialog_,
                              kTitleEdited);
  editor_row_ = row;
}

void PreviewDialog::end_title_edit(HWND box, bool keep) {
  // A null box, or any box other than the open editor, is ignored, so repeated or late calls do
  // nothing.
  if (!box || box != editor_) return;
  editor_ = nullptr;
  const auto row = static_cast<std::size_t>(editor_row_);
  if (keep && table_.set_title(row, from_wide(window_text(box)))) {
    chapter_list_view::show_row(list_, row, table_.rows()[row]);
  }
  // Focus goes back to the list before the box is destroyed, so it is not lost along with the box.
  if (GetFocus() == box) SetFocus(list_);
  DestroyWindow(box);
}

// An open editor's text is kept first so it becomes part of the choices. The stamp from the last
// reading lets start_from_kept drop these choices if the file changes later. rule_text_ is stored
// only when a custom rule is in force.
void PreviewDialog::keep_choices() {
  end_title_edit(editor_, true);
  PreviewChoices kept;
  kept.choices.encoding = encoding_;
  kept.choices.heading_rule = rule_;
  kept.choices.unticked = table_.unticked_starts();
  kept.choices.titles = table_.edited_titles();
  kept.choices.made_for = reading_.stamp;
  if (rule_) kept.rule_text = rule_text_;
  result_ = std::move(kept);
}

INT_PTR CALLBACK preview_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_INITDIALOG carries the PreviewDialog pointer from DialogBoxIndirectParamW; any message that
  // arrives before it finds no pointer and gets the default handling.
  if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lparam);
  auto* self = reinterpret_cast<PreviewDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!self) return FALSE;
  try {
    return self->on_message(dialog, message, wparam, lparam);
  } catch (...) {
    // An exception is reported rather than passed into the system's dialog code, and one thrown
    // during initialisation also cancels the dialog.
    show_failure_message();
    if (message == WM_INITDIALOG) EndDialog(dialog, IDCANCEL);
    return FALSE;
  }
}

}  // namespace

// The PreviewDialog lives in this frame for the whole modal loop, which keeps the pointer in
// DWLP_USER valid; the result is returned only when the dialog closed with IDOK.
std::optional<PreviewChoices> show_chapter_preview(HWND owner, const std::string& path,
                                                   const PreviewChoices* kept) {
  PreviewDialog dialog(path, kept);
  const std::vector<WORD> layout = empty_dialog_template(wide(preview_text::kCaption));
  const INT_PTR closed = DialogBoxIndirectParamW(
      GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(layout.data()), owner,
      preview_proc, reinterpret_cast<LPARAM>(&dialog));
  if (closed != IDOK) return std::nullopt;
  return dialog.result();
}
