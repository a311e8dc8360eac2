// Polylines and splines: build_draw of 1,000 bulged 100-vertex polylines (plain and
// wide) and of 1,000 splines (20 control points, 20 fit points), pick per polyline, and
// the build of one long polyline of 10k, 100k and 1M vertices appended one at a time.
// (1,000 entities rather than 10,000 keep the scene's point sets near 50 MB on a shared
// machine; the per-entity figures do not depend on the count.)
//
// Each figure comes with the bare loop it is compared with, run in the same process:
//   tessellation   cos/sin per centre-line point into one flat array (the same points)
//   wide           the same, plus the four corners of every segment
//   splines        the generators alone on the same data
//   pick           a flat point-to-segment scan of the same centre lines
// Counters: ns_per_entity (or ns_per_vertex; the ratio is that of a figure to the one of
// the BM_Bare* line after it) and allocs_per_entity (heap allocations inside the timed
// loop: none for a plain rebuild, a bounded number for wide ones and splines).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/bench_scene.h"
#include "entities/ym_bspline.h"
#include "entities/ym_polyline.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_spline.h"

namespace {

using bench_scene::allocations;
constexpr int kEntities = 1000;
constexpr int kVertices = 100;
constexpr int kSplinePoints = 20;

using bench_scene::Clock;
using bench_scene::since;

void report(benchmark::State& state, double seconds, std::uint64_t allocs, double per) {
  const double iters = static_cast<double>(state.iterations());
  state.counters["ns_per_entity"] = seconds * 1e9 / (per * iters);
  state.counters["allocs_per_entity"] = static_cast<double>(allocs) / (per * iters);
}

struct Scene {
  YM_Operation op;  // settings for the entity constructors
  std::vector<YM_Polyline*> plain, wide;
  std::vector<YM_Bspline*> control, fit;

  Scene() {
    bench_scene::Xorshift64 r;
    for (int e = 0; e < kEntities; ++e) {
      auto* v = new YM_Pline_Pos[kVertices];
      double x = bench_scene::kWidth * r.next(), y = bench_scene::kHeight * r.next();
      for (int i = 0; i < kVertices; ++i) {
        const double a = 2 * M_PI * r.next();
        x += (1 + 2 * r.next()) * std::cos(a);
        y += (1 + 2 * r.next()) * std::sin(a);
        v[i].point = Gx_Pt(x, y);
        v[i].bulge = r.next() < 0.5 ? 0.3 : -0.3;
      }
      auto* w = new YM_Pline_Pos[kVertices];
      std::copy(v, v + kVertices, w);
      plain.push_back(new YM_Polyline(false, kVertices, v));
      wide.push_back(new YM_Polyline(false, kVertices, w));
      wide.back()->global_width(2);

      std::vector<Gx_Pt> pts;
      double sx = bench_scene::kWidth * r.next(), sy = bench_scene::kHeight * r.next();
      for (int i = 0; i < kSplinePoints; ++i) {
        sx += 5 + 10 * r.next();
        sy += 20 * r.next() - 10;
        pts.emplace_back(sx, sy);
      }
      control.push_back(new YM_Bspline());
      control.back()->ctlpts().init(kSplinePoints, pts.data());
      fit.push_back(new YM_Bspline());
      fit.back()->fitpts().init(kSplinePoints, pts.data());
    }
    for (auto* p : plain) p->build_draw();
    for (auto* p : wide) p->build_draw();
    for (auto* s : control) s->build_draw();
    for (auto* s : fit) s->build_draw();
  }
};

Scene& scene() {
  static Scene* s = new Scene();  // kept to the end of the process
  return *s;
}

template <class T>
void build_all(benchmark::State& state, std::vector<T*>& all) {
  std::uint64_t allocs = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    for (T* e : all) e->build_draw();
    allocs += allocations() - a0;
    seconds += since(t0);
  }
  report(state, seconds, allocs, static_cast<double>(all.size()));
}

void BM_PolylineBuildPlain(benchmark::State& state) {
  build_all(state, scene().plain);
}
void BM_PolylineBuildWide(benchmark::State& state) {
  build_all(state, scene().wide);
}
void BM_SplineBuildControl(benchmark::State& state) {
  build_all(state, scene().control);
}
void BM_SplineBuildFit(benchmark::State& state) {
  build_all(state, scene().fit);
}

// The bare tessellation: cos/sin for every centre-line point of the built polylines
// into one flat array; with `corners`, also the four corners of every segment.
void bare_tessellation(benchmark::State& state, bool corners) {
  Scene& sc = scene();
  size_t points = 0;
  for (auto* p : sc.plain) points += static_cast<size_t>(p->edge().count);
  std::vector<Gx_Pt> out(points * (corners ? 5 : 1));
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    size_t at = 0;
    double t = 0;
    for (size_t i = 0; i < points; ++i) {
      t += 0.01;
      const Gx_Pt p(100 + 5 * std::cos(t), 100 + 5 * std::sin(t));
      out[at++] = p;
      if (corners) {
        const Gx_Vec u(std::sin(t), -std::cos(t));
        out[at++] = p + u;
        out[at++] = p - u;
        out[at++] = p + u * 2.0;
        out[at++] = p - u * 2.0;
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    seconds += since(t0);
  }
  report(state, seconds, 0, kEntities);
}
void BM_BarePolylineTessellation(benchmark::State& state) {
  bare_tessellation(state, false);
}
void BM_BareWideTessellation(benchmark::State& state) {
  bare_tessellation(state, true);
}

void bare_splines(benchmark::State& state, bool fit) {
  Scene& sc = scene();
  double seconds = 0;
  std::vector<Gx_Pt> out;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int e = 0; e < kEntities; ++e) {
      if (fit) {
        const Gx_Pt_Set& f = sc.fit[e]->fitpts();
        Generate_Spline gen(3, f.count, 1e-5, 0, 0, 0, 0, 0, 0, 0, 3.0);
        std::copy(f.points, f.points + f.count, gen.point_buffer());
        gen.generate();
        benchmark::DoNotOptimize(gen.points());
      } else {
        const Gx_Pt_Set& c = sc.control[e]->ctlpts();
        int n = 0;
        gr_splinegen1(3, 0, 0, nullptr, 0.0, c.count, c.points, nullptr, 0.0, 10.0, n, out);
        benchmark::DoNotOptimize(out.data());
      }
    }
    seconds += since(t0);
  }
  report(state, seconds, 0, kEntities);
}
void BM_BareSplineControl(benchmark::State& state) {
  bare_splines(state, false);
}
void BM_BareSplineFit(benchmark::State& state) {
  bare_splines(state, true);
}

// Pick with a cursor that misses (the whole centre line is scanned).
void BM_PolylinePick(benchmark::State& state) {
  Scene& sc = scene();
  double seconds = 0;
  std::uint64_t allocs = 0;
  Gx_Pt_List picked;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    for (YM_Polyline* p : sc.plain) {
      Gx_Pt snapped;
      int type = 0, sub = 0;
      benchmark::DoNotOptimize(p->pick(Gx_Pt(-1000, -1000), picked, 0.5, snapped, type, sub));
    }
    allocs += allocations() - a0;
    seconds += since(t0);
  }
  report(state, seconds, allocs, kEntities);
}
void BM_BarePick(benchmark::State& state) {
  Scene& sc = scene();
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (YM_Polyline* p : sc.plain) {
      const Gx_Pt_Set& e = p->edge();
      double best = 1e300;
      for (int i = 0; i + 1 < e.count; ++i)
        best = std::min(best, dist_pt_to_segment(Gx_Pt(-1000, -1000), e[i], e[i + 1]));
      benchmark::DoNotOptimize(best);
    }
    seconds += since(t0);
  }
  report(state, seconds, 0, kEntities);
}

// One polyline of n straight vertices appended one at a time, then built: linear in n.
void BM_LongPolylineAppendAndBuild(benchmark::State& state) {
  const long n = state.range(0);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    YM_Polyline pl;
    for (long i = 0; i < n; ++i) pl.get_new_pline_pos().point = Gx_Pt(i, (i * 7) % 13);
    pl.build_draw();
    benchmark::DoNotOptimize(pl.edge().points);
    seconds += since(t0);
  }
  state.counters["ns_per_vertex"] =
      seconds * 1e9 / (static_cast<double>(n) * static_cast<double>(state.iterations()));
}

BENCHMARK(BM_PolylineBuildPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePolylineTessellation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineBuildWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWideTessellation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplineBuildControl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSplineControl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplineBuildFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSplineFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylinePick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongPolylineAppendAndBuild)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
