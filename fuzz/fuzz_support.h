#pragma once
// Shared by the fuzz targets: a checked condition that stops the run with a message, and
// the byte reader every byte-driven target takes its operations from.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// A broken promise of the engine: report it and abort, so libFuzzer keeps the input.
#define FUZZ_CHECK(cond, ...)                                                         \
  do {                                                                                \
    if (!(cond)) {                                                                    \
      std::fprintf(stderr, "%s:%d: check failed: %s\n  ", __FILE__, __LINE__, #cond); \
      std::fprintf(stderr, __VA_ARGS__);                                              \
      std::fprintf(stderr, "\n");                                                     \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

namespace fuzz {

// A double from eight raw bytes (every bit pattern: NaN, infinities, subnormals), or, when
// the selector byte says so, a small "nice" value that reaches the ordinary code paths.
inline double any_double(FuzzedDataProvider& in) {
  const unsigned char kind = in.ConsumeIntegral<unsigned char>();
  switch (kind & 3) {
    case 0:
      return static_cast<double>(in.ConsumeIntegral<short>()) / 16.0;
    case 1:
      return static_cast<double>(in.ConsumeIntegral<int>());
    default: {
      unsigned long long bits = in.ConsumeIntegral<unsigned long long>();
      double d;
      static_assert(sizeof d == sizeof bits);
      __builtin_memcpy(&d, &bits, sizeof d);
      return d;
    }
  }
}

// True when every value is finite and no larger in magnitude than limit.
template <typename... T>
bool all_within(double limit, T... v) {
  return ((std::isfinite(v) && std::fabs(v) <= limit) && ...);
}

}  // namespace fuzz
