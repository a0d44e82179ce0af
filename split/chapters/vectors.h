// The vector instructions the line scans may use.
#pragma once

#include <cstdint>

// Narrowest first: a scan uses the widest of these it has a kernel for, up to the one given.
enum class Vectors : uint8_t {
  none,    // byte by byte (a build without SSE2)
  sse2,    // 16 bytes at a time
  avx2,    // 32
  avx512,  // 64, with AVX-512BW
};

// The widest vectors this processor has and this build can use.
Vectors widest_vectors();
