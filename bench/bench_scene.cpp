/*
 * Times a memset and memcpy over one pair of frame buffers, giving repaint benchmarks a cached
 * yardstick through frame_floor() and a benchmark of its own.
 */
#include "bench/bench_scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace bench_scene {

namespace {
// 1920 * 1080 * 4 = 8,294,400 bytes per buffer.
constexpr std::size_t kFrameBytes = static_cast<std::size_t>(kWidth) * kHeight * 4;
}

Frame_Floor::Frame_Floor() : a_(kFrameBytes), b_(kFrameBytes) {}

void Frame_Floor::pass(int value) {
  std::memset(a_.data(), value & 0xFF, kFrameBytes);
  std::memcpy(b_.data(), a_.data(), kFrameBytes);
  // Nothing reads b_, so without these two barriers the optimiser could drop the writes being
  // timed.
  benchmark::DoNotOptimize(b_.data());
  benchmark::ClobberMemory();
}

namespace {
double measure_frame_floor() {
  Frame_Floor f;
  double best = 1e9;
  for (int rep = 0; rep < 50; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    f.pass(rep);
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  return best;
}
}  // namespace

double frame_floor() {
  // The first call runs all 50 passes; later calls return the stored seconds.
  static const double floor_s = measure_frame_floor();
  return floor_s;
}

void BM_FrameFloor(benchmark::State& state) {
  Frame_Floor f;
  int v = 0;
  for (auto _ : state) f.pass(++v);
  state.counters["floor_ms_min"] = frame_floor() * 1e3;
}

}  // namespace bench_scene
