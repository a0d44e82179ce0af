/*
 * Answers the splitter's questions from the parsed command-line settings and writes its messages
 * as lines on the given stream.
 */
#include "cli/console_host.h"

#include <climits>

#include "split/messages.h"

std::string ConsoleHost::mode_field_text(SplitMode mode) {
  // Returns the field of the mode asked about, which need not be the chosen mode.
  return mode == SplitMode::by_chapter ? settings_.chapters_text : settings_.size_text;
}

bool ConsoleHost::agree_to_create_folder(const std::string& folder) {
  if (settings_.make_folder) return true;
  show_message({message::kOutputFolderMissing + folder});
  return false;
}

int32_t ConsoleHost::source_count() {
  const std::size_t count = settings_.sources.size();
  // Clamped so the count fits the interface's int32_t.
  return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

std::string ConsoleHost::source_path(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= settings_.sources.size())
    return std::string();
  return settings_.sources[static_cast<std::size_t>(index)];
}

void ConsoleHost::show_message(const std::vector<std::string>& lines) {
  // The progress line is ended first, so the message begins on a line of its own.
  if (progress_ != nullptr) progress_->finish();
  // '\n' ends each line; a Windows console stream turns it into CR LF.
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
  }
  std::fflush(out_);
}
