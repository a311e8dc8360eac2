// Lines of the reference line scene (100,000 segments in a 1920 x 1080 view at zoom 1,
// drawing y up): build_draw, painting into the view surface and the bounding box of the
// list, each plain and with a two-element line type.
//
// Counters:
//   ns_per_entity     time per line
//   x_floor           time per iteration over the frame floor (memset + memcpy of one
//                     1920 x 1080 32-bit frame), measured once at start in this run
//   allocs_per_entity heap allocations per line inside the timed loop (painting must
//                     allocate nothing per entity)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/ym_line_type.h"
#include "core/ym_object_list.h"
#include "entities/ym_line.h"
#include "entities/ym_list_rect.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"

// ---- allocation counter -------------------------------------------------------------
namespace {
std::uint64_t g_allocs = 0;
}

void* operator new(std::size_t n) {
  ++g_allocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  ++g_allocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLines = 100000;

// ---- frame floor ----------------------------------------------------------------------
double measure_frame_floor() {
  const std::size_t bytes = static_cast<std::size_t>(kWidth) * kHeight * 4;
  std::vector<std::uint8_t> a(bytes), b(bytes);
  double best = 1e9;
  for (int rep = 0; rep < 50; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memset(a.data(), rep & 0xFF, bytes);
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  return best;
}

double frame_floor() {
  static const double floor_s = measure_frame_floor();
  return floor_s;
}

// ---- the scene --------------------------------------------------------------------------
struct Scene {
  YM_Operation op;  // settings and defaults for the entity constructors
  YM_Line_Type dashed;
  std::vector<YM_Line*> lines;
  YM_Object_List list;

  Scene() {
    dashed.init_data("A,12,-6");
    std::uint64_t s = 1;
    auto u = [&s] {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      return static_cast<double>(s >> 11) * 0x1.0p-53;
    };
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
      const double x = kWidth * u();
      const double y = kHeight * u();
      const double a = 2.0 * M_PI * u();
      const double l = 5.0 + 195.0 * u();
      YM_Line* line = new YM_Line(Gx_Pt(x, y), Gx_Pt(x + l * std::cos(a), y + l * std::sin(a)));
      lines.push_back(line);
      list.add_tail(line);
    }
  }
  ~Scene() { list.kill_all(); }

  void set_line_type(YM_Line_Type* t) {
    for (YM_Line* l : lines) {
      l->general().line_type(t);
      l->build_draw();
    }
  }
};

Scene& scene() {
  static Scene* s = new Scene();  // kept to the end of the process
  return *s;
}

// Drawing y up, the view fitted to (0,0)-(1920,1080) at one pixel per unit.
Gx_Tran view_transform() {
  const double lin[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
  return Gx_Tran(lin, Gx_Vec(0, kHeight, 0), 1.0);
}

// Timed loops measure their own wall time (seconds summed over iterations).
void report(benchmark::State& state, double seconds, std::uint64_t allocs) {
  const double iters = static_cast<double>(state.iterations());
  state.counters["ns_per_entity"] = seconds * 1e9 / (kLines * iters);
  state.counters["x_floor"] = seconds / iters / frame_floor();
  state.counters["allocs_per_entity"] = static_cast<double>(allocs) / (kLines * iters);
}

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void build_draw(benchmark::State& state, bool dashed) {
  Scene& sc = scene();
  sc.set_line_type(dashed ? &sc.dashed : nullptr);
  std::uint64_t allocs = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = g_allocs;
    for (YM_Line* l : sc.lines) l->build_draw();
    allocs += g_allocs - a0;
    seconds += since(t0);
  }
  report(state, seconds, allocs);
}

enum class Paint_Mode { kEntity, kEntityColorOnce, kSurfaceOnly };

// kEntity: what the view does per line (choose the colour, then draw).
// kEntityColorOnce: the colour chosen once per frame, to separate its cost.
// kSurfaceOnly: the two device points straight to Gx_Qdc::Polyline, no entity code: the
// share of the surface and the software GDI.
void paint(benchmark::State& state, bool dashed, Paint_Mode mode = Paint_Mode::kEntity) {
  Scene& sc = scene();
  sc.set_line_type(dashed ? &sc.dashed : nullptr);
  Gx_Qdc qdc;
  qdc.SetDrawRect(0, 0, kWidth, kHeight);
  if (!qdc.resize()) {
    state.SkipWithError("no surface");
    return;
  }
  Gx_Tran view = view_transform();
  std::uint64_t allocs = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = g_allocs;
    if (mode == Paint_Mode::kSurfaceOnly) {
      qdc.SetColor(0xFFFFFF, true);
      for (YM_Line* l : sc.lines) {
        const Gx_Pt a = l->start() * view, b = l->end() * view;
        const POINT pts[2] = {{static_cast<LONG>(a.x), static_cast<LONG>(a.y)},
                              {static_cast<LONG>(b.x), static_cast<LONG>(b.y)}};
        qdc.Polyline(pts, 2);
      }
    } else if (mode == Paint_Mode::kEntityColorOnce) {
      qdc.SetColor(0xFFFFFF, true);
      for (YM_Line* l : sc.lines) l->draw(nullptr, qdc, view);
    } else {
      for (YM_Line* l : sc.lines) {
        // As the view does: choose the entity's colour, then let it paint.
        qdc.SetColor(static_cast<COLORREF>(l->general().color()), true);
        l->draw(nullptr, qdc, view);
      }
    }
    allocs += g_allocs - a0;
    benchmark::ClobberMemory();
    seconds += since(t0);
  }
  report(state, seconds, allocs);
}

void BM_FrameFloor(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(kWidth) * kHeight * 4;
  std::vector<std::uint8_t> a(bytes), b(bytes);
  int v = 0;
  for (auto _ : state) {
    std::memset(a.data(), ++v & 0xFF, bytes);
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.counters["floor_ms_min"] = frame_floor() * 1e3;
}

void BM_BuildDrawPlain(benchmark::State& state) {
  build_draw(state, false);
}
void BM_BuildDrawDashed(benchmark::State& state) {
  build_draw(state, true);
}
void BM_PaintPlain(benchmark::State& state) {
  paint(state, false);
}
void BM_PaintDashed(benchmark::State& state) {
  paint(state, true);
}
void BM_PaintPlainColorOnce(benchmark::State& state) {
  paint(state, false, Paint_Mode::kEntityColorOnce);
}
void BM_SurfacePolylineOnly(benchmark::State& state) {
  paint(state, false, Paint_Mode::kSurfaceOnly);
}

void BM_EntityListRect(benchmark::State& state) {
  Scene& sc = scene();
  sc.set_line_type(nullptr);
  Gx_Rect r;
  std::uint64_t allocs = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = g_allocs;
    benchmark::DoNotOptimize(api_ym_get_entity_list_rect(sc.list, r));
    allocs += g_allocs - a0;
    benchmark::DoNotOptimize(r);
    seconds += since(t0);
  }
  report(state, seconds, allocs);
}

BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDrawPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDrawDashed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDashed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPlainColorOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfacePolylineOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntityListRect)->Unit(benchmark::kMillisecond);

}  // namespace
