// Curved kinds: build_draw of 10,000 circles (radius 5 to 100), arcs, ellipses and
// elliptical arcs, plain and dashed, and pick per kind, each against a bare loop on the
// same data measured in the same run:
//  - tessellation: cos and sin per point into one flat array, as many points as the
//    entities make;
//  - pick: a flat point-to-segment scan over the same tessellations;
//  - repaint (circles and ellipses together, into a 1920 x 1080 view surface): the same
//    device points, made beforehand, straight to Gx_Qdc::Polyline. The scene has 10,000
//    of each kind rather than 100,000, which would hold some 2 GB of tessellation.
//
// Scene (xorshift64 of the shared scene header, per entity in this order): centre x =
// 1920 u, y = 1080 u, radius 5 + 95 u, a second radius factor 0.2 + 0.8 u, a rotation
// 2pi u, a start angle 2pi u and a sweep 2pi u (the kinds use what they have).
//
// Counters:
//   ns_per_entity      time per entity
//   x_bare             time over the bare loop's time (target: within 2 for
//                      tessellation, 1.5 for pick and repaint)
//   allocs_per_entity  heap allocations per entity in the timed loop (a plain rebuild of
//                      an entity that has its buffers allocates nothing)

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/bench_scene.h"
#include "core/ym_line_type.h"
#include "entities/ym_arc.h"
#include "entities/ym_circle.h"
#include "entities/ym_ellipse.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"

namespace {

using bench_scene::allocations;
constexpr int kCount = 10000;
constexpr double kTwoPi = 6.283185307179586;

enum Kind { kCircle, kArc, kEllipse, kEllipseArc, kKinds };

struct Scene {
  YM_Operation op;  // settings and defaults for the entity constructors
  YM_Line_Type dashed;
  std::vector<YM_Geom*> kinds[kKinds];
  std::vector<Gx_Pt> cursors;

  Scene() {
    dashed.init_data("A,12,-6");
    bench_scene::Xorshift64 r;
    for (int i = 0; i < kCount; ++i) {
      const Gx_Pt c(bench_scene::kWidth * r.next(), bench_scene::kHeight * r.next());
      const double radius = 5 + 95 * r.next();
      const double minor = radius * (0.2 + 0.8 * r.next());
      const double rotation = kTwoPi * r.next();
      const double start = kTwoPi * r.next();
      const double sweep = kTwoPi * r.next();
      kinds[kCircle].push_back(new YM_Circle(c, radius));
      kinds[kArc].push_back(new YM_Arc(c, radius, start, start + sweep));
      kinds[kEllipse].push_back(new YM_Ellipse(c, radius, minor, rotation));
      kinds[kEllipseArc].push_back(
          new YM_Ellipse_Arc(c, radius, minor, rotation, start, start + sweep, Gx_Pt(), Gx_Pt()));
      // A cursor near the curve: on the major axis end, a little off.
      cursors.push_back(c + Gx_Vec(std::cos(rotation), std::sin(rotation), 0) * (radius + 0.5));
    }
  }
  ~Scene() {
    for (auto& v : kinds)
      for (YM_Geom* g : v) delete g;
  }
  void set_line_type(Kind k, YM_Line_Type* t) {
    for (YM_Geom* g : kinds[k]) {
      g->general().line_type(t);
      g->build_draw();
    }
  }
};

Scene& scene() {
  static Scene* s = new Scene();  // kept to the end of the process
  return *s;
}

using bench_scene::Clock;
using bench_scene::since;

// The bare tessellation: cos and sin per point, as many points as each entity has.
double bare_tessellation(Kind k) {
  Scene& sc = scene();
  static std::vector<Gx_Pt> flat(1000);
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = Clock::now();
    for (YM_Geom* g : sc.kinds[k]) {
      const int n = g->edge().count;
      const double step = kTwoPi / n;
      const Gx_Pt c = g->get_point(-3);
      const double r = 50;
      for (int i = 0; i < n; ++i) {
        const double a = i * step;
        flat[i] = Gx_Pt(c.x + r * std::cos(a), c.y + r * std::sin(a), 0);
      }
      benchmark::DoNotOptimize(flat.data());
    }
    best = std::min(best, since(t0));
  }
  return best;
}

// The bare pick: the nearest point of the tessellation's segments to the cursor.
double bare_pick(Kind k) {
  Scene& sc = scene();
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = Clock::now();
    for (int e = 0; e < kCount; ++e) {
      const Gx_Pt_Set& s = sc.kinds[k][e]->edge();
      const Gx_Pt& p = sc.cursors[e];
      double d = 1e300;
      for (int i = 0; i + 1 < s.count; ++i) d = std::min(d, dist_pt_to_segment(p, s[i], s[i + 1]));
      benchmark::DoNotOptimize(d);
    }
    best = std::min(best, since(t0));
  }
  return best;
}

void report(benchmark::State& state, double seconds, std::uint64_t allocs, double bare) {
  const double iters = static_cast<double>(state.iterations());
  state.counters["ns_per_entity"] = seconds * 1e9 / (kCount * iters);
  state.counters["x_bare"] = seconds / iters / bare;
  state.counters["allocs_per_entity"] = static_cast<double>(allocs) / (kCount * iters);
}

void build_draw(benchmark::State& state, Kind k, bool dashed) {
  Scene& sc = scene();
  sc.set_line_type(k, dashed ? &sc.dashed : nullptr);
  const double bare = bare_tessellation(k);
  std::uint64_t allocs = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    for (YM_Geom* g : sc.kinds[k]) g->build_draw();
    allocs += allocations() - a0;
    seconds += since(t0);
  }
  report(state, seconds, allocs, bare);
  sc.set_line_type(k, nullptr);
}

void pick(benchmark::State& state, Kind k) {
  Scene& sc = scene();
  sc.set_line_type(k, nullptr);
  const double bare = bare_pick(k);
  std::uint64_t allocs = 0;
  double seconds = 0.0;
  Gx_Pt_List picked;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    int hits = 0;
    for (int e = 0; e < kCount; ++e) {
      Gx_Pt snapped;
      int type = 0, sub = 0;
      hits += sc.kinds[k][e]->pick(sc.cursors[e], picked, 1.0, snapped, type, sub) != 0;
    }
    benchmark::DoNotOptimize(hits);
    allocs += allocations() - a0;
    seconds += since(t0);
  }
  report(state, seconds, allocs, bare);
}

// Drawing y up, one pixel per unit.
Gx_Tran view_transform() {
  const double lin[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
  return Gx_Tran(lin, Gx_Vec(0, bench_scene::kHeight, 0), 1.0);
}

void BM_RepaintCirclesAndEllipses(benchmark::State& state) {
  Scene& sc = scene();
  sc.set_line_type(kCircle, nullptr);
  sc.set_line_type(kEllipse, nullptr);
  Gx_Qdc qdc;
  qdc.SetDrawRect(0, 0, bench_scene::kWidth, bench_scene::kHeight);
  if (!qdc.resize()) {
    state.SkipWithError("no surface");
    return;
  }
  Gx_Tran view = view_transform();
  std::vector<std::vector<POINT>> device;
  for (Kind k : {kCircle, kEllipse})
    for (YM_Geom* g : sc.kinds[k]) {
      std::vector<POINT> pts;
      for (const Gx_Pt& p : g->edge()) {
        const Gx_Pt d = p * view;
        pts.push_back({static_cast<LONG>(d.x), static_cast<LONG>(d.y)});
      }
      device.push_back(std::move(pts));
    }
  double bare = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto t0 = Clock::now();
    qdc.SetColor(0xFFFFFF, true);
    for (const auto& pts : device) qdc.Polyline(pts.data(), static_cast<int>(pts.size()));
    bare = std::min(bare, since(t0));
  }
  std::uint64_t allocs = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    for (Kind k : {kCircle, kEllipse})
      for (YM_Geom* g : sc.kinds[k]) {
        // As the view does: choose the entity's colour, then let it paint.
        qdc.SetColor(static_cast<COLORREF>(g->general().color()), true);
        g->draw(nullptr, qdc, view);
      }
    allocs += allocations() - a0;
    benchmark::ClobberMemory();
    seconds += since(t0);
  }
  report(state, seconds / 2, allocs / 2, bare / 2);
}
BENCHMARK(BM_RepaintCirclesAndEllipses)->Unit(benchmark::kMillisecond);

#define CURVE_BENCH(Name, K)                                        \
  void BM_Build##Name(benchmark::State& s) {                        \
    build_draw(s, K, false);                                        \
  }                                                                 \
  void BM_Build##Name##Dashed(benchmark::State& s) {                \
    build_draw(s, K, true);                                         \
  }                                                                 \
  void BM_Pick##Name(benchmark::State& s) {                         \
    pick(s, K);                                                     \
  }                                                                 \
  BENCHMARK(BM_Build##Name)->Unit(benchmark::kMillisecond);         \
  BENCHMARK(BM_Build##Name##Dashed)->Unit(benchmark::kMillisecond); \
  BENCHMARK(BM_Pick##Name)->Unit(benchmark::kMillisecond);

CURVE_BENCH(Circle, kCircle)
CURVE_BENCH(Arc, kArc)
CURVE_BENCH(Ellipse, kEllipse)
CURVE_BENCH(EllipseArc, kEllipseArc)

}  // namespace
