#include "split/chapter_preview.h"

#include <algorithm>
#include <memory>
#include <new>

#include "split/chapter_cuts.h"
#include "split/open_source.h"

ChapterPreview preview_chapters(const std::string& source_path, const PreviewOptions& options) {
  const std::size_t buffer_size = std::max(options.buffer_size, kMinChapterBuffer);
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[buffer_size]);
  SourceWindow window(buffer.get(), buffer ? buffer_size : 0);
  ChapterPreview preview;
  OpenSource source;
  preview.fault = open_source(source_path, options.encoding, window, &source);
  preview.encoding = source.encoding;
  if (preview.fault.kind != SourceFault::none) return preview;
  if (source.size == 0) {
    preview.empty_source = true;
    return preview;
  }
  preview.fault = find_source_chapters(source, options.custom_headings, window, &preview.list);
  return preview;
}
