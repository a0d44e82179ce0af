/*
 * Picks the widest vector kind at run time on x86-64 GCC or Clang, otherwise from the build's SSE2
 * setting.
 */
#include "split/chapters/vectors.h"

Vectors widest_vectors() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (__builtin_cpu_supports("avx512bw")) return Vectors::avx512;
  if (__builtin_cpu_supports("avx2")) return Vectors::avx2;
  return Vectors::sse2;
#elif defined(__SSE2__)
  return Vectors::sse2;
#else
  return Vectors::none;
#endif
}
