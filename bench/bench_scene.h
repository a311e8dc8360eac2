#pragma once
// The reference line scene, the frame floor and the allocation counter shared by the
// benchmarks, so that their figures compare with each other and with measurements of
// other libraries on exactly the same work.
//
// Scene: N lines in drawing units equal to pixels of a 1920 x 1080 view at zoom 1 (drawing
// y up). Random numbers come from xorshift64 with state 1, a uniform double being the top
// 53 bits of the state; per line, in this order: x = 1920 u, y = 1080 u, angle 2 pi u,
// length 5 + 195 u, the line running from (x, y) to (x + l cos a, y + l sin a).
//
// Frame floor: a clear (memset) plus a copy (memcpy) of one 1920 x 1080 32-bit frame,
// the best of 50 runs, measured once per process; figures are reported as ratios to it.
//
// Allocation counter: programs built with bench_alloc_counter.cpp count every operator
// new and the live and peak heap bytes taken through it.

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace benchmark {
class State;
}

namespace bench_scene {

// The clock every benchmark times its own loops with, and seconds since a reading of it.
using Clock = std::chrono::steady_clock;
inline double since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// xorshift64 from state 1; next() answers a uniform double in [0, 1).
class Xorshift64 {
 public:
  double next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return static_cast<double>(s_ >> 11) * 0x1.0p-53;
  }

 private:
  std::uint64_t s_ = 1;
};

// Calls f(x0, y0, x1, y1) for each of the first n lines of the scene, in drawing units.
template <class F>
void for_each_line(int n, F&& f) {
  Xorshift64 r;
  for (int i = 0; i < n; ++i) {
    const double x = kWidth * r.next();
    const double y = kHeight * r.next();
    const double a = 2.0 * M_PI * r.next();
    const double l = 5.0 + 195.0 * r.next();
    f(x, y, x + l * std::cos(a), y + l * std::sin(a));
  }
}

// The two frames of the floor; pass() clears one with `value` and copies it to the other.
class Frame_Floor {
 public:
  Frame_Floor();
  void pass(int value);

 private:
  std::vector<std::uint8_t> a_, b_;
};

// Seconds of one floor pass (best of 50), measured on first use and kept.
double frame_floor();

// The floor as a benchmark of its own (register with BENCHMARK(bench_scene::BM_FrameFloor)),
// with the once-measured best as counter floor_ms_min.
void BM_FrameFloor(benchmark::State& state);

// Allocation counter (only in programs linked with bench_alloc_counter.cpp).
std::uint64_t allocations();  // operator new calls so far
long long live_heap_bytes();  // bytes taken through operator new and not yet freed
long long peak_heap_bytes();  // highest live_heap_bytes() since the last reset_peak()
void reset_peak();            // peak := live

}  // namespace bench_scene
