// A run's meter: whether it has been asked to stop, and how far it has come, for the split
// of each source to consult and advance.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "split/files/file_io.h"
#include "split/run_observer.h"

class RunMeter {
 public:
  // `stop` and `observer` may be null.
  RunMeter(const std::atomic<bool>* stop, RunObserver* observer)
      : stop_(stop), observer_(observer) {}

  bool stop_asked() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
  RunObserver* observer() const { return observer_; }

  // Asks the length of every source, when progress is wanted; `reads_first` when the mode
  // reads each source whole before it cuts.
  void measure(const std::vector<std::string>& sources, bool reads_first);
  void begin_source(std::size_t index);
  // The current source's split has read (while it looks at the source first) or written
  // (its pieces) this far.
  void read_to(uint64_t offset);
  void written_to(uint64_t offset);
  void end_source();

 private:
  void tell(uint64_t work_in_source);

  const std::atomic<bool>* stop_;
  RunObserver* observer_;
  bool measured_ = false;
  bool reads_first_ = false;
  std::vector<uint64_t> sizes_;
  RunProgress progress_;
  uint64_t done_before_ = 0;  // the work of the sources before the current one
};

// The source read through a meter: each read first makes sure the run goes on, and tells
// how far it got. A read asked to stop fails as a read error does.
class MeteredReader : public ByteReader {
 public:
  MeteredReader(const ByteReader& source, RunMeter& meter) : source_(source), meter_(meter) {}
  int64_t read_at(uint64_t offset, char* buffer, std::size_t length) const override;

 private:
  const ByteReader& source_;
  RunMeter& meter_;
};
