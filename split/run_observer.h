// What a run tells as it goes, on the thread that runs it: the window passes it on as
// posted messages, the command line draws its progress line from it, and the tests act on
// the files between pieces through it.
#pragma once

#include <cstddef>
#include <cstdint>

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // Source `index` of the plan is about to be opened.
  virtual void source_begun(std::size_t index) { (void)index; }
  // Piece `number` (from 1) of the current source is about to be written; its cut is known.
  virtual void piece_begun(uint64_t number) { (void)number; }
};
