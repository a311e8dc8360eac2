// Dash walk speed: time per render_line_type call must grow linearly with vertices plus
// dashes. Sizes 1x, 10x and 100x of two scenes:
//  - Circle: an 800-point closed circle (x size points) dashed by a two-element pattern
//    scaled so that the ratio of length to pattern sits at the max_persize limit
//    (250 x size repetitions, 500 x size dashes and gaps).
//  - Open polyline: 100,000 vertices (x size) of a random walk with steps of about one
//    unit (xorshift64, s = 1), pattern 1.5,-0.5: about half a dash per vertex.
// Counter "elems" = vertices + dashes/dots written per call.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/bench_scene.h"
#include "core/ym_line_type.h"
#include "platform/gx/gx_pt_sets.h"

namespace {

std::vector<Gx_Pt> circle(int n) {
  std::vector<Gx_Pt> pts(static_cast<std::size_t>(n));
  const double r = 100.0;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * (i % (n - 1)) / (n - 1);  // last point closes the circle
    pts[static_cast<std::size_t>(i)] = Gx_Pt(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

std::vector<Gx_Pt> random_walk(int n) {
  bench_scene::Xorshift64 r;
  auto u = [&r] { return r.next(); };
  std::vector<Gx_Pt> pts(static_cast<std::size_t>(n));
  Gx_Pt p;
  for (auto& q : pts) {
    q = p;
    const double a = 2.0 * M_PI * u();
    const double l = 0.5 + u();
    p = p + Gx_Vec(l * std::cos(a), l * std::sin(a));
  }
  return pts;
}

void run(benchmark::State& state, const std::vector<Gx_Pt>& pts, const YM_Line_Type& lt,
         double factor) {
  Gx_Pt_Sets out;
  if (!lt.render_line_type(pts.data(), static_cast<int>(pts.size()), factor, out)) {
    state.SkipWithError("not dashed");
    return;
  }
  const double elems = static_cast<double>(pts.size()) + out.get_count();
  for (auto _ : state) {
    lt.render_line_type(pts.data(), static_cast<int>(pts.size()), factor, out);
    benchmark::DoNotOptimize(out.all_pts());
  }
  state.counters["vertices"] = static_cast<double>(pts.size());
  state.counters["dashes"] = out.get_count();
  state.counters["elems"] = benchmark::Counter(elems * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
  state.counters["ns_per_elem"] =
      benchmark::Counter(elems * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DashCircleAtLimit(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const std::vector<Gx_Pt> pts = circle(800 * size);
  YM_Line_Type lt;
  lt.init_data("A,1,-1");
  const double limit = 250.0 * size;
  lt.max_persize(limit);
  double perimeter = 0.0;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) perimeter += distance(pts[i], pts[i + 1]);
  // Just inside the limit: ratio = limit / (1 + 1e-12).
  const double factor = perimeter / (lt.pattern_length() * limit) * (1.0 + 1e-12);
  run(state, pts, lt, factor);
}

void BM_DashOpenPolyline(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const std::vector<Gx_Pt> pts = random_walk(100000 * size);
  YM_Line_Type lt;
  lt.init_data("A,1.5,-0.5");
  lt.max_persize(1e12);
  run(state, pts, lt, 1.0);
}

BENCHMARK(BM_DashCircleAtLimit)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DashOpenPolyline)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
