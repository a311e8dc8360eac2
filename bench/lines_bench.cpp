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

#include "bench/bench_scene.h"
#include "core/ym_line_type.h"
#include "core/ym_object_list.h"
#include "entities/ym_line.h"
#include "entities/ym_list_rect.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"

namespace {

using bench_scene::allocations;
using bench_scene::BM_FrameFloor;
using bench_scene::frame_floor;
using bench_scene::kHeight;
using bench_scene::kWidth;
constexpr int kLines = 100000;

// ---- the scene --------------------------------------------------------------------------
struct Scene {
  YM_Operation op;  // settings and defaults for the entity constructors
  YM_Line_Type dashed;
  std::vector<YM_Line*> lines;
  YM_Object_List list;

  Scene() {
    dashed.init_data("A,12,-6");
    lines.reserve(kLines);
    bench_scene::for_each_line(kLines, [this](double x0, double y0, double x1, double y1) {
      YM_Line* line = new YM_Line(Gx_Pt(x0, y0), Gx_Pt(x1, y1));
      lines.push_back(line);
      list.add_tail(line);
    });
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

using bench_scene::Clock;
using bench_scene::since;

void build_draw(benchmark::State& state, bool dashed) {
  Scene& sc = scene();
  sc.set_line_type(dashed ? &sc.dashed : nullptr);
  std::uint64_t allocs = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    for (YM_Line* l : sc.lines) l->build_draw();
    allocs += allocations() - a0;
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
    const std::uint64_t a0 = allocations();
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
    allocs += allocations() - a0;
    benchmark::ClobberMemory();
    seconds += since(t0);
  }
  report(state, seconds, allocs);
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
    const std::uint64_t a0 = allocations();
    benchmark::DoNotOptimize(api_ym_get_entity_list_rect(sc.list, r));
    allocs += allocations() - a0;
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
