// Regular polygons, multi-segment lines, solids and points built from the reference line
// scene (10,000 of each): build_draw of polygons against a bare loop that computes the
// same ring points with cos/sin into a flat array, and pick of every kind against a bare
// point-to-segment scan over the same points. Both loops run in the same benchmark, so
// the ratio compares work of one run.
//
// Scene: line i of the reference scene (bench_scene.h) gives
//   polygon  centre = its start, radius = half its length (2.5 to 100), ring points
//            4 + (i % 30) (3 to 32 corners);
//   lines    a chain of 100 vertices along a slow zigzag from its start to its end;
//   solid    the quadrilateral of its start, its end and both moved up by 10;
//   point    its start.
// Cursors: the end of line i + 1 of the scene, so that most picks miss and scan all.
//
// Counters:
//   ns_per_entity      time per entity of the engine loop
//   x_bare             engine time over bare-loop time
//   allocs_per_entity  heap allocations per entity inside the engine loop (a rebuild of
//                      a polygon that has its ring must allocate nothing)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/bench_scene.h"
#include "core/ym_property_codes.h"
#include "entities/ym_lines.h"
#include "entities/ym_point.h"
#include "entities/ym_polygon.h"
#include "entities/ym_solid.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"

namespace {

using bench_scene::allocations;
constexpr int kCount = 10000;
constexpr int kChainVertices = 100;
constexpr double kTwoPi = 6.28318530717958647692;

struct Scene {
  YM_Operation op;  // settings and defaults for the entity constructors
  std::vector<YM_Polygon*> polygons;
  std::vector<YM_Lines*> lines;
  std::vector<YM_Solid*> solids;
  std::vector<YM_Point*> points;
  std::vector<Gx_Pt> cursors;

  Scene() {
    int i = 0;
    bench_scene::for_each_line(kCount + 1, [this, &i](double x0, double y0, double x1, double y1) {
      const Gx_Pt a(x0, y0), b(x1, y1);
      if (i > 0) cursors.push_back(b);
      if (i++ == kCount) return;
      auto* p = new YM_Polygon();
      p->set_point(ym_polygon_code::kCentre, a);
      p->set_real(ym_polygon_code::kRadius, distance(a, b) / 2);
      p->set_int(ym_polygon_code::kCount, 4 + (i % 30));
      p->build_draw();
      polygons.push_back(p);

      auto* l = new YM_Lines(kChainVertices);
      for (int k = 0; k < kChainVertices; ++k) {
        const double t = k / double(kChainVertices - 1);
        l->points()[k] = Gx_Pt(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + 3.0 * std::sin(k * 0.7));
      }
      l->build_draw();
      lines.push_back(l);

      auto* s = new YM_Solid(a, b, Gx_Pt(x1, y1 + 10), Gx_Pt(x0, y0 + 10));
      s->build_draw();
      solids.push_back(s);

      auto* pt = new YM_Point(a);
      pt->build_draw();
      points.push_back(pt);
    });
  }
};

Scene& scene() {
  static Scene* s = new Scene();  // kept to the end of the process
  return *s;
}

using bench_scene::Clock;
using bench_scene::since;

void report(benchmark::State& state, double engine, double bare, std::uint64_t allocs) {
  const double iters = static_cast<double>(state.iterations());
  state.counters["ns_per_entity"] = engine * 1e9 / (kCount * iters);
  state.counters["x_bare"] = bare > 0 ? engine / bare : 0.0;
  state.counters["allocs_per_entity"] = static_cast<double>(allocs) / (kCount * iters);
}

void BM_PolygonBuildDraw(benchmark::State& state) {
  Scene& sc = scene();
  std::vector<Gx_Pt> flat(static_cast<size_t>(YM_Polygon::kMaxRingPoints));
  double engine = 0, bare = 0;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    for (YM_Polygon* p : sc.polygons) p->build_draw();
    allocs += allocations() - a0;
    engine += since(t0);

    t0 = Clock::now();
    for (YM_Polygon* p : sc.polygons) {
      const int n = static_cast<int>(p->count());
      const Gx_Pt c = p->center();
      const double r = p->radius(), step = kTwoPi / (n - 1);
      for (int k = 0; k < n; ++k)
        flat[k] = Gx_Pt(c.x + r * std::sin(step * k), c.y - r * std::cos(step * k), c.z);
      benchmark::DoNotOptimize(flat.data());
    }
    bare += since(t0);
  }
  report(state, engine, bare, allocs);
}

// The bare scan: the distance from the cursor to every segment of the points.
template <class Points>
double bare_scan(const Gx_Pt& cursor, const Points& pts, int n) {
  if (n == 1) return distance(cursor, pts[0]);
  double best = 1e300;
  for (int k = 0; k + 1 < n; ++k)
    best = std::min(best, dist_pt_to_segment(cursor, pts[k], pts[k + 1]));
  return best;
}

template <class T, class Points>
void pick(benchmark::State& state, const std::vector<T*>& items, Points points_of) {
  Scene& sc = scene();
  double engine = 0, bare = 0;
  std::uint64_t allocs = 0;
  Gx_Pt_List picked;
  for (auto _ : state) {
    auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    int hits = 0;
    for (int i = 0; i < kCount; ++i) {
      Gx_Pt snapped;
      int type = 0, sub = 0;
      hits += items[i]->pick(sc.cursors[i], picked, 2.0, snapped, type, sub);
    }
    allocs += allocations() - a0;
    benchmark::DoNotOptimize(hits);
    engine += since(t0);

    t0 = Clock::now();
    double sum = 0;
    for (int i = 0; i < kCount; ++i) {
      const Gx_Pt_Set& s = points_of(*items[i]);
      sum += bare_scan(sc.cursors[i], s.points, s.count);
    }
    benchmark::DoNotOptimize(sum);
    bare += since(t0);
  }
  report(state, engine, bare, allocs);
}

void BM_PickLines(benchmark::State& state) {
  pick(state, scene().lines, [](YM_Lines& l) -> const Gx_Pt_Set& { return l.pt_set(); });
}
void BM_PickPolygon(benchmark::State& state) {
  pick(state, scene().polygons, [](YM_Polygon& p) -> const Gx_Pt_Set& { return p.edge(); });
}
void BM_PickSolid(benchmark::State& state) {
  pick(state, scene().solids, [](YM_Solid& s) -> const Gx_Pt_Set& { return s.corners(); });
}
void BM_PickPoint(benchmark::State& state) {
  pick(state, scene().points, [](YM_Point& p) -> const Gx_Pt_Set& { return p.edge(); });
}

BENCHMARK(BM_PolygonBuildDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickPolygon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickSolid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickPoint)->Unit(benchmark::kMillisecond);

}  // namespace
