#include "ui/window_host.h"

#include "split/messages.h"
#include "ui/main_window.h"
#include "ui/source_list.h"

std::string WindowHost::output_folder_text() {
  return window_.read_member_text(编辑框1);
}

SplitMode WindowHost::split_mode() {
  return window_.member_checked(单选框2) ? SplitMode::by_chapter : SplitMode::by_size;
}

std::string WindowHost::mode_field_text(SplitMode mode) {
  return window_.read_member_text(mode == SplitMode::by_chapter ? 编辑框3 : 编辑框2);
}

PieceNaming WindowHost::piece_naming() {
  return window_.member_checked(单选框4) ? PieceNaming::by_title : PieceNaming::by_number;
}

int32_t WindowHost::source_count() {
  return source_list::count(window_.window_handle_of(超级列表框1));
}

std::string WindowHost::source_path(int32_t index) {
  return source_list::item_text(window_.window_handle_of(超级列表框1), index);
}

bool WindowHost::agree_to_create_folder(const std::string&) {
  return window_.ask_yes_no(message::kAskCreateOutputFolder);
}

void WindowHost::set_window_disabled(bool disabled) {
  window_.set_window_disabled(disabled);
}

void WindowHost::show_message(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  window_.show_message_box(text.c_str());
}
