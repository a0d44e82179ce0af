/*
 * Implements the split run's host over the main window. Each answer is read, at the time it is
 * asked for, from a member's text or check state or from the source list. Nothing is cached, so
 * each call reflects the window as it stands.
 */
#include "ui/window_host.h"

#include "split/messages.h"
#include "ui/main_window.h"
#include "ui/source_list.h"

namespace {

MemberId mode_field_of(SplitMode mode) {
  // Only the chapter mode reads the chapters field; any other mode reads the size field.
  return mode == SplitMode::by_chapter ? MemberId::chapters_field : MemberId::size_field;
}

}  // namespace

std::string WindowHost::output_folder_text() {
  return window_.read_member_text(MemberId::output_folder_field);
}

SplitMode WindowHost::split_mode() {
  // The mode is by_size whenever the chapter radio is not checked.
  return window_.member_checked(MemberId::by_chapter_radio) ? SplitMode::by_chapter
                                                            : SplitMode::by_size;
}

std::string WindowHost::mode_field_text(SplitMode mode) {
  return window_.read_member_text(mode_field_of(mode));
}

PieceNaming WindowHost::piece_naming() {
  return window_.member_checked(MemberId::title_names_radio) ? PieceNaming::by_title
                                                             : PieceNaming::by_number;
}

int32_t WindowHost::source_count() {
  return source_list::count(window_.window_handle_of(MemberId::source_list));
}

std::string WindowHost::source_path(int32_t index) {
  return source_list::item_text(window_.window_handle_of(MemberId::source_list), index);
}

SourceChoices WindowHost::source_choices(int32_t index) {
  const uint32_t row = source_list::row_id(window_.window_handle_of(MemberId::source_list), index);
  // Kept choices are looked up by the row's identifier rather than its index, so they stay with
  // the row when the rows before it are removed. A row with nothing kept gets default choices.
  const PreviewChoices* kept = window_.kept_choices().find(row);
  return kept ? kept->choices : SourceChoices{};
}

bool WindowHost::agree_to_create_folder(const std::string&) {
  return window_.ask_yes_no(message::kAskCreateOutputFolder);
}

void WindowHost::set_window_disabled(bool disabled) {
  window_.set_window_disabled(disabled);
}

void WindowHost::show_message(const std::vector<std::string>& lines) {
  std::string text;
  // The lines are joined with CRLF, with nothing before the first: {"a", "b"} gives "a\r\nb".
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  window_.show_message_box(text.c_str());
}

void WindowHost::show_refusal(const std::string& text, RunField field) {
  show_message({text});
  switch (field) {
    case RunField::output_folder:
      window_.focus_member(MemberId::output_folder_field);
      break;
    case RunField::mode_field:
      // The field to focus follows the mode that is checked now, which is the same field that
      // mode_field_text read.
      window_.focus_member(mode_field_of(split_mode()));
      break;
    case RunField::source_list:
      break;
  }
}
