/*
 * Paints an owner-drawn push button from its DRAWITEMSTRUCT: first the frame, then the caption,
 * then the focus rectangle. The caption is read as ANSI and widened, split at line feeds, and
 * measured line by line, so the lines can be centred as one block. Lines after the first use a
 * detail font built from the button's own font, or the stock GUI font, and shrunk in proportion
 * when the widest of them is wider than the room inside the margins.
 */
#include "ui/button_face.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/ansi_text.h"
#include "ui/handles.h"

namespace {

// The height of the lines after the first, in pixels, and the least they are made to fit.
constexpr int kDetailHeight = 18;
constexpr int kLeastDetailHeight = 9;
// Between the lines, and between the caption and the frame.
constexpr int kLineGap = 6;
constexpr int kMargin = 6;

// Reads the ANSI caption and trims it to the count GetWindowTextA actually copied; a negative
// count is clamped to 0 rather than wrapping the size.
std::wstring caption_of(HWND button) {
  const int length = GetWindowTextLengthA(button);
  if (length <= 0) return std::wstring();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(std::max(GetWindowTextA(button, text.data(), length + 1), 0)));
  return wide_from_ansi(text);
}

// Splits at each line feed and drops one trailing carriage return. An empty text gives one empty
// line, and a trailing newline gives a final empty line: L"a\r\nb\n" gives a, b and "".
std::vector<std::wstring> lines_of(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(L'\n', start);
    std::wstring line = text.substr(start, end == std::wstring::npos ? end : end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(line);
    if (end == std::wstring::npos) return lines;
    start = end + 1;
  }
}

HFONT detail_font(HFONT own, int height) {
  LOGFONTW font = {};
  if (!own || GetObjectW(own, sizeof font, &font) != sizeof font) {
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  }
  // A negative height asks for the character height rather than the cell height, and a width of 0
  // keeps the face's own proportions.
  font.lfHeight = -height;
  font.lfWidth = 0;
  font.lfWeight = FW_NORMAL;
  return CreateFontIndirectW(&font);
}

SIZE extent_of(HDC dc, HFONT font, const std::wstring& line) {
  const SelectedObject selected(dc, font);
  SIZE size = {0, 0};
  GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
  // An empty string measures zero high, so an empty line still takes the font's height and keeps
  // its place in the block.
  if (line.empty()) {
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    size.cy = metrics.tmHeight;
  }
  return size;
}

// The lines after the first in a font of kDetailHeight, or smaller until the widest fits.
UniqueFont fitting_detail_font(HDC dc, HFONT own, const std::vector<std::wstring>& lines,
                               int width) {
  UniqueFont font(detail_font(own, kDetailHeight));
  int widest = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    widest = std::max(widest, static_cast<int>(extent_of(dc, font.get(), lines[i]).cx));
  }
  // The height shrinks by the ratio of room to widest line, but never below kLeastDetailHeight:
  // with 100 pixels of room and a widest line of 150, 18 * 100 / 150 gives 12.
  if (widest > width && width > 0) {
    const int height = std::max(kLeastDetailHeight, kDetailHeight * width / widest);
    font.reset(detail_font(own, height));
  }
  return font;
}

void draw_line(HDC dc, HFONT font, const std::wstring& line, RECT place, bool disabled) {
  const SelectedObject selected(dc, font);
  const UINT format = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
  if (disabled) {
    // Engraved, as the system draws a disabled caption.
    OffsetRect(&place, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &place, format);
    OffsetRect(&place, -1, -1);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
  } else {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  }
  DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &place, format);
}

}  // namespace

void draw_button_face(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT frame = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

  const std::vector<std::wstring> lines = lines_of(caption_of(item.hwndItem));
  const auto own = reinterpret_cast<HFONT>(SendMessageA(item.hwndItem, WM_GETFONT, 0, 0));
  const int inner_width = (frame.right - frame.left) - 2 * kMargin;
  const UniqueFont detail = fitting_detail_font(dc, own, lines, inner_width);
  std::vector<int> heights;
  int total = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each height is measured in the font the line will be drawn in, and the gap is counted only
    // before lines after the first, so total is the block's exact height.
    heights.push_back(static_cast<int>(extent_of(dc, i == 0 ? own : detail.get(), lines[i]).cy));
    total += heights.back() + (i == 0 ? 0 : kLineGap);
  }

  SetBkMode(dc, TRANSPARENT);
  const int shift = pushed ? 1 : 0;
  // Centres the block vertically; while the button is pushed, the text moves one pixel right and
  // down along with the sunk frame.
  int top = frame.top + ((frame.bottom - frame.top) - total) / 2 + shift;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const RECT place = {frame.left + kMargin + shift, top, frame.right - kMargin + shift,
                        top + heights[i]};
    draw_line(dc, i == 0 ? own : detail.get(), lines[i], place, disabled);
    top += heights[i] + kLineGap;
  }

  // The focus rectangle is skipped when the system marks focus cues as hidden.
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus = frame;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}
