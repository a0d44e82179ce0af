// The vector instructions the chapter scans may use, as the compiler offers them: SSE2
// wherever it is on (every x86-64), AVX2 and AVX-512 built in beside it on x86-64 and chosen at
// run time (vectors.h says which the processor has).
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUORVANE_AVX2 1
#include <immintrin.h>
#endif
