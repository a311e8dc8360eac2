// Creating the lines of the reference line scene through api_ym_create_line against
// making them directly (YM_Line, build_draw, YM_Drawing::add_object) in the same run,
// with undo recording off and on (inside one open command), for 100,000 and 1,000,000
// lines; circles and polylines the same two ways. Each iteration fills a fresh drawing;
// freeing it is not timed.
//
// Counters:
//   ns_per_line   time per created line
//   x_floor       time per iteration over the frame floor (memset + memcpy of one
//                 1920 x 1080 32-bit frame), measured once at start in this run

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "api/ym_api.h"
#include "bench/bench_scene.h"

namespace {

using bench_scene::frame_floor;

// The scene's end points, computed once.
const std::vector<Gx_Pt>& scene_points(int n) {
  static std::vector<Gx_Pt> pts;
  if (static_cast<int>(pts.size()) < 2 * n) {
    pts.clear();
    bench_scene::for_each_line(n, [](double x0, double y0, double x1, double y1) {
      pts.emplace_back(x0, y0, 0.0);
      pts.emplace_back(x1, y1, 0.0);
    });
  }
  return pts;
}

// One operation bound to a fresh drawing, recording in an open command or not.
struct Session {
  YM_Operation op;
  YM_Drawing* drawing = new YM_Drawing();
  explicit Session(bool recording) {
    op.settings().set_long_val(ym_long_key::kUndoSwitch, recording ? -1 : 0);
    op.drawing(drawing);
    g_active_operation = &op;
    g_Undo_Redo_operation = &op;
    if (recording && op.undo_redo()) op.undo_redo()->rec_cmd_begin("bench");
  }
  ~Session() {
    op.settings().set_long_val(ym_long_key::kUndoSwitch, 0);
    op.drawing(nullptr);  // the recorder first
    delete drawing;
    g_temp_list.remove_all();
    g_Undo_Redo_operation = nullptr;
  }
};

void BM_CreateLines(benchmark::State& state) {
  const bool through_api = state.range(0) != 0;
  const int n = static_cast<int>(state.range(1));
  const bool recording = state.range(2) != 0;
  const std::vector<Gx_Pt>& pts = scene_points(n);
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* session = new Session(recording);
    YM_Drawing& drawing = *session->drawing;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    if (through_api) {
      for (int i = 0; i < n; ++i) {
        YM_Line* line = nullptr;
        api_ym_create_line(line, pts[2 * i], pts[2 * i + 1]);
      }
    } else {
      for (int i = 0; i < n; ++i) {
        auto* line = new YM_Line(pts[2 * i], pts[2 * i + 1]);
        line->build_draw();
        drawing.add_object(line);
      }
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(drawing.open_obj_list().count());
    state.PauseTiming();
    delete session;
    state.ResumeTiming();
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["ns_per_line"] = seconds * 1e9 / iters / n;
  state.counters["x_floor"] = seconds / iters / frame_floor();
}

// Through the API (1) or directly (0), n, recording (1) or not (0); the two ways of one
// size and recording state run one after the other.
BENCHMARK(BM_CreateLines)
    ->ArgsProduct({{0, 1}, {100000, 1000000}, {0, 1}})
    ->ArgNames({"api", "lines", "recording"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Circles (centre and radius from the scene's lines) and three-vertex polylines (a
// bulged segment and a straight one) the same two ways, recording off.
void BM_CreateCurves(benchmark::State& state) {
  const bool through_api = state.range(0) != 0;
  const bool polylines = state.range(1) != 0;
  constexpr int n = 100000;
  const std::vector<Gx_Pt>& pts = scene_points(n);
  const double zeros[3] = {0, 0, 0}, bulges[3] = {0.5, 0, 0};
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* session = new Session(false);
    YM_Drawing& drawing = *session->drawing;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
      const Gx_Pt& a = pts[2 * i];
      const Gx_Pt& b = pts[2 * i + 1];
      if (polylines) {
        const Gx_Pt v[3] = {a, b, Gx_Pt(b.x, a.y, 0)};
        if (through_api) {
          api_ym_create_polyline(3, v, zeros, zeros, bulges, 0);
        } else {
          auto* vertices = new YM_Pline_Pos[3];
          for (int k = 0; k < 3; ++k) {
            vertices[k].point = v[k];
            vertices[k].bulge = bulges[k];
          }
          auto* pl = new YM_Polyline(false, 3, vertices);
          pl->build_draw();
          drawing.add_object(pl);
        }
      } else {
        const double r = 1.0 + distance(a, b) / 20.0;
        if (through_api) {
          api_ym_create_circle(a.x, a.y, r);
        } else {
          auto* c = new YM_Circle(Gx_Pt(a.x, a.y, 0), r);
          c->build_draw();
          drawing.add_object(c);
        }
      }
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(drawing.open_obj_list().count());
    state.PauseTiming();
    delete session;
    state.ResumeTiming();
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["ns_per_entity"] = seconds * 1e9 / iters / n;
}

BENCHMARK(BM_CreateCurves)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"api", "polylines"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
