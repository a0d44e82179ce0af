#include "cli/console_host.h"

#include <climits>

std::string ConsoleHost::mode_field_text(SplitMode mode) {
  return mode == SplitMode::by_chapter ? settings_.chapters_text : settings_.size_text;
}

int32_t ConsoleHost::source_count() {
  const std::size_t count = settings_.sources.size();
  return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

std::string ConsoleHost::source_path(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= settings_.sources.size())
    return std::string();
  return settings_.sources[static_cast<std::size_t>(index)];
}

void ConsoleHost::show_message(const std::vector<std::string>& lines) {
  // '\n' ends each line; a Windows console stream turns it into CR LF.
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
  }
  std::fflush(out_);
}
