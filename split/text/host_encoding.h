// The encoding of the host's byte texts (paths, the output folder text, the field texts):
// the ANSI code page on Windows, UTF-8 elsewhere.
#pragma once

enum class HostEncoding {
  ansi,  // code page 936: '\' and '/' separate, and the double-byte walk finds them
  utf8,  // '/' separates, wherever it stands
};

// This platform's: defined by the platform half of host_text.
extern const HostEncoding kHostEncoding;
