#include "split/piece_namer.h"

#include <algorithm>
#include <string>

#include "split/chapters/chapter_title.h"
#include "split/piece_name.h"
#include "split/text/byte_text.h"
#include "split/text/host_text.h"

std::string NumberedNames::piece_path(uint64_t number, uint64_t) {
  return ::piece_path(host_.output_folder_text(), stem_, number);
}

std::string TitledNames::piece_path(uint64_t number, uint64_t) {
  const std::size_t width = std::max<std::size_t>(3, std::to_string(pieces_.starts.size()).size());
  std::string digits = std::to_string(number);
  digits.insert(0, width > digits.size() ? width - digits.size() : 0, '0');
  const std::size_t index = static_cast<std::size_t>(number - 1);
  const std::string title = index < pieces_.titles.size()
                                ? to_host_text(clean_title(pieces_.titles[index]))
                                : std::string();
  return join_texts(
      {host_.output_folder_text(), stem_, "_", digits, title.empty() ? "" : "_", title, ".txt"});
}
