// Which file on disk something refers to, whatever the spelling of its path.
#pragma once

#include <cstdint>

struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.volume == b.volume && a.index == b.index;
  }
  friend bool operator<(const FileIdentity& a, const FileIdentity& b) {
    return a.volume != b.volume ? a.volume < b.volume : a.index < b.index;
  }
};

// What a file was like when it was looked at: a later look that differs means it changed.
struct FileStamp {
  uint64_t size = 0;
  int64_t modified = 0;  // the last write, in the platform's own units
  friend bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.size == b.size && a.modified == b.modified;
  }
  friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};
