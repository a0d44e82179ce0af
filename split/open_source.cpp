/*
 * Opens a source, records its length and settles its encoding. A named encoding is taken as it is.
 * Otherwise a sample of the first bytes feeds an encoding guess. The sample is loaded into the
 * run's window when it fits, so the first chunk finds those bytes already there.
 */
#include "split/open_source.h"

namespace {

// The source's first bytes, fed to `guess`; whether they were all of it.
bool feed_guess(const SourceFile& source, uint64_t size, SourceWindow& window,
                EncodingGuess* guess) {
  // A source shorter than kEncodingSampleBytes is sampled whole, and the guess is then told that
  // nothing follows.
  const uint64_t sample = size < kEncodingSampleBytes ? size : kEncodingSampleBytes;
  // A failed load falls through to the block reads below, which end at the first failed read.
  if (sample <= window.capacity() && window.load(source, 0, sample)) {
    guess->feed(window.bytes_at(0), static_cast<std::size_t>(sample));
    return sample == size;
  }
  // A buffer smaller than the sample (the tests' sweep): the guess is fed in blocks.
  char* const block = window.scratch();
  const std::size_t block_size = window.capacity() < 4096 ? window.capacity() : 4096;
  uint64_t at = 0;
  while (at < sample) {
    const uint64_t rest = sample - at;
    const std::size_t want = rest < block_size ? static_cast<std::size_t>(rest) : block_size;
    const int64_t got = source.read_at(at, block, want);
    // A read error or an early end cuts the sample short, so at stays below size and the guess is
    // not told it saw everything.
    if (got <= 0) break;
    guess->feed(block, static_cast<std::size_t>(got));
    at += static_cast<uint64_t>(got);
  }
  return at == size;
}

}  // namespace

SourceFault open_source(const std::string& path, const EncodingChoice& choice, SourceWindow& window,
                        OpenSource* source) {
  SystemError error = 0;
  source->path = path;
  source->file = SourceFile::open(path, &error);
  if (!source->file.is_open()) return SourceFault{SourceFault::cannot_open, std::string(), error};
  // This is checked before the length is asked, because with no buffer nothing can be read.
  if (window.capacity() == 0) return SourceFault{SourceFault::read_failed, std::string(), 0};
  if (!source->file.size(&source->size)) return read_fault(source->file);
  if (const std::optional<Encoding> named = choice.named()) {
    source->encoding = *named;
    return SourceFault{};
  }
  EncodingGuess guess;
  const bool whole = feed_guess(source->file, source->size, window, &guess);
  source->encoding = choice.decide(guess, whole);
  // The flag is only set when the chosen encoding is not UTF-8.
  source->almost_utf8 = source->encoding != Encoding::utf8 && guess.almost_utf8(whole);
  return SourceFault{};
}
