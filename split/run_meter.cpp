/*
 * Keeps a run's progress as bytes of work. measure sums the sources' sizes once. After that, reads
 * and writes in the current source are clamped to its share and added to the work of finished
 * sources. Without an observer that wants progress, nothing is measured and only the source index
 * and count are kept.
 */
#include "split/run_meter.h"

void RunMeter::measure(const std::vector<std::string>& sources, bool reads_first) {
  progress_.sources = sources.size();
  if (observer_ == nullptr || !observer_->wants_progress()) return;
  measured_ = true;
  reads_first_ = reads_first;
  sizes_.reserve(sources.size());
  for (const std::string& path : sources) {
    // A source that is not there is no work; one that changes counts as it was.
    FileStamp stamp;
    const uint64_t size = file_platform::stamp_of_path(path, &stamp) == 0 ? stamp.size : 0;
    sizes_.push_back(size);
    progress_.work_total += reads_first ? 2 * size : size;
  }
  observer_->progress(progress_);
}

void RunMeter::begin_source(std::size_t index) {
  progress_.source = index;
  if (observer_ != nullptr) observer_->source_begun(index);
}

void RunMeter::tell(uint64_t work_in_source) {
  if (!measured_) return;
  const std::size_t index = progress_.source;
  const uint64_t whole = reads_first_ ? 2 * sizes_[index] : sizes_[index];
  // The clamp stops a source that grew after it was measured from counting past its share. For a
  // 100-byte source read first, the share is 200.
  progress_.work_done = done_before_ + (work_in_source < whole ? work_in_source : whole);
  observer_->progress(progress_);
}

void RunMeter::read_to(uint64_t offset) {
  tell(offset);
}

void RunMeter::written_to(uint64_t offset) {
  // While reading first, writing counts after the read half, so offset 30 in a 100-byte source is
  // work 130.
  if (measured_) tell(reads_first_ ? sizes_[progress_.source] + offset : offset);
}

void RunMeter::end_source() {
  if (!measured_) return;
  const uint64_t size = sizes_[progress_.source];
  // The full share is added even if less was told, so done_before_ stays the sum of the finished
  // sources.
  done_before_ += reads_first_ ? 2 * size : size;
  progress_.work_done = done_before_;
  observer_->progress(progress_);
}

int64_t MeteredReader::read_at(uint64_t offset, char* buffer, std::size_t length) const {
  if (meter_.stop_asked()) return -1;
  const int64_t got = source_.read_at(offset, buffer, length);
  if (got > 0) meter_.read_to(offset + static_cast<uint64_t>(got));
  return got;
}
