/*
 * Reads a source as a chapter split would, without writing anything. preview_chapters opens it and
 * runs find_source_chapters with empty choices, and rule_and_count turns the resulting list into a
 * short label. check_chapter_starts tests hand-given chapter offsets against the file as read in
 * its encoding.
 */
#include "split/chapter_preview.h"

#include <algorithm>
#include <memory>
#include <new>

#include "split/chapter_cuts.h"
#include "split/chapters/given_chapters.h"
#include "split/messages.h"
#include "split/open_source.h"

ChapterPreview preview_chapters(const std::string& source_path, const PreviewOptions& options) {
  const std::size_t buffer_size = std::max(options.buffer_size, kMinChapterBuffer);
  // With nothrow, a failed allocation leaves a null buffer, and the window then gets capacity 0
  // instead of an exception being thrown.
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[buffer_size]);
  SourceWindow window(buffer.get(), buffer ? buffer_size : 0);
  ChapterPreview preview;
  OpenSource source;
  preview.fault = open_source(source_path, options.encoding, window, &source);
  // Encoding and almost_utf8 are copied before the fault check, so a failed preview still reports
  // how the source was read.
  preview.encoding = source.encoding;
  preview.almost_utf8 = source.almost_utf8;
  if (preview.fault.kind != SourceFault::none) return preview;
  // An empty file is flagged apart from any fault, and no chapter search is run on it.
  if (source.size == 0) {
    preview.empty_source = true;
    return preview;
  }
  preview.fault =
      find_source_chapters(source, options.custom_headings, SourceChoices{}, window, &preview.list);
  return preview;
}

std::u32string rule_and_count(const ChapterList& list, bool by_pattern) {
  if (list.chapters.empty()) return std::u32string();
  std::u32string text = by_pattern ? std::u32string(message::kCustomRule) : list.form;
  text += message::kChapterCountBefore;
  // The count's digits are ASCII, so each char widens to the same code point: 120 gives '1', '2',
  // '0'.
  for (char c : std::to_string(list.chapters.size())) text.push_back(static_cast<char32_t>(c));
  return text += message::kChapterCountAfter;
}

StartsCheck check_chapter_starts(const std::string& source_path, const EncodingChoice& encoding,
                                 const std::vector<uint64_t>& starts) {
  constexpr std::size_t kBufferSize = 64 * 1024;
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
  SourceWindow window(buffer.get(), buffer ? kBufferSize : 0);
  OpenSource source;
  StartsCheck check;
  check.fault = open_source(source_path, encoding, window, &source);
  if (check.fault.kind != SourceFault::none) {
    check.problem = StartsCheck::cannot_read;
    return check;
  }
  // Checks run in order and stop at the first problem, with entry set to its index. Starts {0,
  // 300, 300} stop at entry 2 as not_increasing, and an empty list fits.
  for (std::size_t i = 0; i < starts.size(); ++i) {
    check.entry = i;
    if (i > 0 && starts[i] <= starts[i - 1]) {
      check.problem = StartsCheck::not_increasing;
      return check;
    }
    if (starts[i] >= source.size) {
      check.problem = StartsCheck::beyond_end;
      return check;
    }
    const std::optional<bool> line =
        begins_a_line(source.file, source.size, source.encoding, starts[i]);
    if (!line) {
      check.problem = StartsCheck::cannot_read;
      check.fault = read_fault(source.file);
      return check;
    }
    if (!*line) {
      check.problem = StartsCheck::not_a_line_start;
      return check;
    }
  }
  check.problem = StartsCheck::fits;
  return check;
}
