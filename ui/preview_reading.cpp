/*
 * Reads a source for the chapter preview, and guesses its encoding, through the split's own
 * readers.
 */
#include "ui/preview_reading.h"

#include <vector>

#include "split/files/file_platform.h"
#include "split/open_source.h"

PreviewReading read_for_preview(const std::string& path, std::optional<Encoding> encoding,
                                const HeadingPattern* rule) {
  PreviewReading reading;
  FileStamp stamp;
  // The stamp is taken before the chapters are read; a nonzero result leaves it empty.
  if (file_platform::stamp_of_path(path, &stamp) == 0) reading.stamp = stamp;
  PreviewOptions options;
  if (encoding) options.encoding = EncodingChoice(*encoding);
  options.custom_headings = rule;
  // A null `rule` passes on as null custom headings.
  reading.found = preview_chapters(path, options);
  return reading;
}

std::optional<Encoding> guessed_encoding(const std::string& path) {
  // Only a sample of kEncodingSampleBytes is given as the window; any fault gives no encoding.
  std::vector<char> buffer(kEncodingSampleBytes);
  SourceWindow window(buffer.data(), buffer.size());
  OpenSource source;
  if (open_source(path, EncodingChoice{}, window, &source).kind != SourceFault::none) {
    return std::nullopt;
  }
  return source.encoding;
}
