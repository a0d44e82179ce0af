#include "split/chapters/chapter_title.h"

namespace {

bool is_blank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Characters that change nothing visible but could hide or reorder a name's text:
// C0 and C1 controls, zero-width spaces and joiners, direction marks and overrides, the
// byte-order mark.
bool is_dropped(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The full-width stand-in for a character Windows does not allow in a file name.
char32_t file_name_safe(char32_t c) {
  switch (c) {
    case U'\\':
      return U'＼';
    case U'/':
      return U'／';
    case U':':
      return U'：';
    case U'*':
      return U'＊';
    case U'?':
      return U'？';
    case U'"':
      return U'＂';
    case U'<':
      return U'＜';
    case U'>':
      return U'＞';
    case U'|':
      return U'｜';
    default:
      return c;
  }
}

void drop_trailing_dots_and_spaces(std::u32string& text) {
  while (!text.empty() && (text.back() == U'.' || text.back() == U' ')) text.pop_back();
}

}  // namespace

std::u32string clean_title(std::u32string_view heading) {
  std::u32string title;
  bool blank_pending = false;
  for (char32_t c : heading) {
    if (is_blank(c)) {
      blank_pending = !title.empty();
      continue;
    }
    if (is_dropped(c)) continue;
    if (blank_pending) title.push_back(U' ');
    blank_pending = false;
    title.push_back(file_name_safe(c));
  }
  drop_trailing_dots_and_spaces(title);
  if (title.size() > kTitleMaxLength) {
    title.resize(kTitleMaxLength);
    drop_trailing_dots_and_spaces(title);
  }
  return title;
}
