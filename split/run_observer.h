// What a run tells as it goes, on the thread that runs it: the window passes it on as
// posted messages, the command line draws its progress line from it, and the tests act on
// the files between pieces through it.
#pragma once

#include <cstddef>
#include <cstdint>

// How far a run has come. The work is the bytes of every source, counted twice for a mode
// that reads a source whole before it cuts (finding chapters): once read, once written.
struct RunProgress {
  uint64_t work_done = 0;
  uint64_t work_total = 0;
  std::size_t source = 0;   // the source being split, from 0
  std::size_t sources = 0;  // how many the run has
};

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // Source `index` of the plan is about to be opened.
  virtual void source_begun(std::size_t index) { (void)index; }
  // Piece `number` (from 1) of the current source is about to be written; its cut is known.
  virtual void piece_begun(uint64_t number) { (void)number; }
  // Whether progress() is wanted: the run then asks every source's length when it starts.
  virtual bool wants_progress() const { return false; }
  // Told often (after every piece and every step of a long read or copy): an observer that
  // shows it keeps its own pace.
  virtual void progress(const RunProgress& progress) { (void)progress; }
};
