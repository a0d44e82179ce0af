#include "split/split_file.h"

#include <memory>

#include "split/chapter_cuts.h"
#include "split/cut_policy.h"
#include "split/files/source_window.h"
#include "split/piece_name.h"
#include "split/piece_namer.h"
#include "split/piece_writer.h"
#include "split/size_cuts.h"

namespace {

// The source's encoding from its first bytes, as `choice` decides. They are read into the
// window, where the first chunk finds them again. A read error is left for the split to meet
// and report: the guess is then made from the bytes before it.
Encoding guess_encoding(const SourceFile& source, uint64_t size, SourceWindow& window,
                        const EncodingChoice& choice) {
  const uint64_t sample = size < kEncodingSampleBytes ? size : kEncodingSampleBytes;
  EncodingGuess guess;
  if (sample <= window.capacity() && window.load(source, 0, sample)) {
    guess.feed(window.bytes_at(0), static_cast<std::size_t>(sample));
    return choice.decide(guess, sample == size);
  }
  char* const block = window.scratch();
  const std::size_t block_size = window.capacity() < 4096 ? window.capacity() : 4096;
  uint64_t at = 0;
  while (at < sample) {
    const uint64_t rest = sample - at;
    const std::size_t want = rest < block_size ? static_cast<std::size_t>(rest) : block_size;
    const int64_t got = source.read_at(at, block, want);
    if (got <= 0) break;
    guess.feed(block, static_cast<std::size_t>(got));
    at += static_cast<uint64_t>(got);
  }
  return choice.decide(guess, at == size);
}

// The split loop: asks the cut policy where each piece ends and the namer what it is called,
// and writes it.
SourceFault write_pieces(uint64_t size, CutPolicy& cuts, PieceNamer& names, PieceWriter& writer) {
  uint64_t number = 0;
  for (uint64_t start = 0; start < size;) {
    SourceFault fault;
    const std::optional<uint64_t> end = cuts.piece_end(start, &fault);
    if (!end) return fault;
    if (std::optional<SourceFault> failed =
            writer.write(names.piece_path(++number, start), start, *end)) {
      return *failed;
    }
    start = *end;
  }
  return SourceFault{};
}

// An open source, its length when it was opened and its encoding.
struct OpenSource {
  SourceFile file;
  uint64_t size = 0;
  Encoding encoding = Encoding::gbk;
};

SourceFault open_source(const std::string& path, const SplitPlan& plan, SourceWindow& window,
                        OpenSource* source) {
  SystemError error = 0;
  source->file = SourceFile::open(path, &error);
  if (!source->file.is_open()) return SourceFault{SourceFault::cannot_open, std::string(), error};
  if (plan.buffer == nullptr) return SourceFault{SourceFault::read_failed, std::string(), 0};
  // The length as it is now bounds the split, so a source that another program keeps
  // appending to still comes to an end.
  if (!source->file.size(&source->size)) return read_fault(source->file);
  const std::optional<Encoding> named = plan.encoding.named();
  source->encoding =
      named ? *named : guess_encoding(source->file, source->size, window, plan.encoding);
  return SourceFault{};
}

SourceFault find_source_chapters(const OpenSource& source, const SplitPlan& plan,
                                 SourceWindow& window, ChapterList* list) {
  std::optional<ChapterList> found =
      find_chapters(source.file, source.size, source.encoding, plan.custom_headings,
                    window.scratch(), window.capacity());
  if (!found) return read_fault(source.file);
  if (found->chapters.empty()) return SourceFault{SourceFault::no_chapters, std::string(), 0};
  *list = std::move(*found);
  return SourceFault{};
}

}  // namespace

SourceFault split_source_file(const std::string& source_path, SplitHost& host,
                              const SplitPlan& plan) {
  SourceWindow window(plan.buffer, plan.buffer_size);
  OpenSource source;
  SourceFault fault = open_source(source_path, plan, window, &source);
  if (fault.kind != SourceFault::none) return fault;
  if (source.size == 0) return SourceFault{};  // nothing to cut, whichever way
  PieceWriter writer(source.file, window, *plan.files, plan.kernel_copy);
  const std::string stem = stem_of(source_path);

  if (plan.mode == SplitMode::by_size) {
    SizeCuts cuts(source.file, source.size, source.encoding, plan.piece_bytes, window);
    NumberedNames names(host, stem);
    return write_pieces(source.size, cuts, names, writer);
  }
  ChapterList list;
  fault = find_source_chapters(source, plan, window, &list);
  if (fault.kind != SourceFault::none) return fault;
  const ChapterPieces pieces = group_chapters(list, plan.chapters_per_piece);
  ChapterCuts cuts(pieces, source.size);
  std::unique_ptr<PieceNamer> names;
  if (plan.naming == PieceNaming::by_title) {
    names = std::make_unique<TitledNames>(host, stem, pieces);
  } else {
    names = std::make_unique<NumberedNames>(host, stem);
  }
  return write_pieces(source.size, cuts, *names, writer);
}

SourceChapters chapters_of_source(const std::string& source_path, const SplitPlan& plan) {
  SourceWindow window(plan.buffer, plan.buffer_size);
  OpenSource source;
  SourceChapters result;
  result.fault = open_source(source_path, plan, window, &source);
  if (result.fault.kind == SourceFault::none) {
    result.fault = find_source_chapters(source, plan, window, &result.list);
  }
  return result;
}
