/*
 * Two namers turn a piece's number and start offset into a path. One numbers pieces plainly. The
 * other adds a zero-padded number and the title of the chapter that begins at that offset.
 */
#include "split/piece_namer.h"

#include <algorithm>
#include <string>

#include "split/chapters/chapter_title.h"
#include "split/piece_name.h"
#include "split/text/byte_text.h"
#include "split/text/host_text.h"

std::string NumberedNames::piece_path(uint64_t number, uint64_t) {
  return ::piece_path(folder_, stem_, number);
}

std::string TitledNames::piece_path(uint64_t number, uint64_t start) {
  // With 1500 pieces the width is 4, so piece 7 becomes 0007. With fewer than 1000 pieces the
  // width stays 3.
  const std::size_t width = std::max<std::size_t>(3, std::to_string(pieces_.starts.size()).size());
  std::string digits = std::to_string(number);
  digits.insert(0, width > digits.size() ? width - digits.size() : 0, '0');
  // The title of the piece that starts here, whatever its number.
  const auto at = std::lower_bound(pieces_.starts.begin(), pieces_.starts.end(), start);
  const bool known = at != pieces_.starts.end() && *at == start;
  const std::string title =
      known ? to_host_text(clean_title(pieces_.titles[at - pieces_.starts.begin()]))
            : std::string();
  return without_device_name(
      join_texts({folder_, stem_, "_", digits, title.empty() ? "" : "_", title, ".txt"}));
}
