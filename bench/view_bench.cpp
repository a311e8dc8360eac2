// The view's paint loop and raster export on the reference line scene (N random lines in
// a 1920 x 1080 view, drawing y up; see design/benchmarks.md), through an operation bound
// to a headless 1920 x 1080 window.
//
//   FullRepaint/N/zoom   update flag set: background, culling paint loop, overlay, copy to
//                        the window (zoom 1 = the scene fitted, zoom 10 = 10x about its
//                        centre, where most lines are culled)
//   CopyOnly/N           update flag clear: the paint only copies the surface
//   ExportClipboard/N    export_image of the scene's box at 2000 pixels high onto the
//                        clipboard (painting into the export bitmap, no encoder)
//   ExportPng/N          the same saved as a PNG file (encoder included)
//   BuildAndExport       end to end: a new operation and drawing, 100,000 lines made and
//                        added through the engine (YM_Line, build_draw, add_object), then
//                        export_image at 1080 pixels high to a PNG file; with the peak of
//                        live heap bytes during the run
//
// Counters:
//   x_floor           time per iteration over the frame floor (memset + memcpy of one
//                     1920 x 1080 32-bit frame), measured in this run
//   ns_per_entity     time per line
//   allocs_per_entity heap allocations per line inside the timed loop
//   painted           entities in the display list after the repaint
//   peak_heap_MB      (BuildAndExport) peak of live operator-new bytes above the start
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_scene.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "entities/ym_line.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "view/ym_draw_render.h"

namespace {

using bench_scene::allocations;
using bench_scene::BM_FrameFloor;
using bench_scene::frame_floor;
using bench_scene::kHeight;
using bench_scene::kWidth;

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The reference scene's lines as points.
template <class F>
void for_each_scene_line(int n, F&& f) {
  bench_scene::for_each_line(
      n, [&f](double x0, double y0, double x1, double y1) { f(Gx_Pt(x0, y0), Gx_Pt(x1, y1)); });
}

// Zoom transforms of the view: the scene box (0,0)-(1920,1080) fitted to the window at one
// pixel per unit (the view's own 20-pixel ruler offset taken back), or 10x about its centre.
Gx_Tran zoom_for(int factor) {
  const double s = factor;
  // Screen = ((p + t) * s) mirrored in y, + 20: the box centre goes to the window centre.
  const double tx = (kWidth / 2.0 - 20.0) / s - kWidth / 2.0;
  const double ty = -(kHeight / 2.0 - 20.0) / s - kHeight / 2.0;
  return scale_transf(s) * translate_transf(tx, ty, 0);
}

// One operation on a headless window with a drawing of n lines. Built through the engine
// as a host does it; kept while benchmarks of the same n run.
struct Scene {
  int n = 0;
  HWND window = nullptr;
  std::unique_ptr<YM_Operation> op;

  explicit Scene(int lines) : n(lines) {
    window = ym_win::create_window(kWidth, kHeight);
    op = std::make_unique<YM_Operation>();
    op->init(window, new YM_Drawing());
    op->current_layer(nullptr);
    YM_Drawing* d = op->drawing();
    for_each_scene_line(n, [d](const Gx_Pt& a, const Gx_Pt& b) {
      auto* line = new YM_Line(a, b);
      line->build_draw();
      d->add_object(line);
    });
  }
  ~Scene() {
    op.reset();
    g_temp_list.remove_all();
    ym_win::destroy_window(window);
  }
  YM_Draw_Render& view() { return *op->cur_draw_render(); }
};

Scene& scene(int n) {
  static std::unique_ptr<Scene> current;
  if (!current || current->n != n) {
    current.reset();
    current = std::make_unique<Scene>(n);
  }
  return *current;
}

void report(benchmark::State& state, double seconds, std::uint64_t allocs, int n) {
  const double iters = static_cast<double>(state.iterations());
  state.counters["x_floor"] = seconds / iters / frame_floor();
  state.counters["ns_per_entity"] = seconds * 1e9 / (n * iters);
  state.counters["allocs_per_entity"] = static_cast<double>(allocs) / (n * iters);
}

void BM_FullRepaint(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& sc = scene(n);
  YM_Draw_Render& v = sc.view();
  v.zoom_transf(zoom_for(static_cast<int>(state.range(1))));
  v.compute_transf();
  HDC dc = GetDC(sc.window);
  v.update_flag(true);
  v.draw(dc);  // warm: the display list has its nodes
  double seconds = 0.0;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    v.update_flag(true);
    v.draw(dc);
    allocs += allocations() - a0;
    benchmark::ClobberMemory();
    seconds += since(t0);
  }
  ReleaseDC(sc.window, dc);
  report(state, seconds, allocs, n);
  state.counters["painted"] = v.display_list().count;
}

void BM_CopyOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& sc = scene(n);
  YM_Draw_Render& v = sc.view();
  HDC dc = GetDC(sc.window);
  v.update_flag(false);
  double seconds = 0.0;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    v.draw(dc);
    allocs += allocations() - a0;
    benchmark::ClobberMemory();
    seconds += since(t0);
  }
  ReleaseDC(sc.window, dc);
  report(state, seconds, allocs, n);
}

void export_bench(benchmark::State& state, bool png) {
  const int n = static_cast<int>(state.range(0));
  Scene& sc = scene(n);
  Gx_Rect box(Gx_Pt(0, 0, 0), Gx_Pt(kWidth, kHeight, 0));
  const std::string file = png ? "/tmp/darvo_view_bench_export.png" : "";
  double seconds = 0.0;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    const bool ok = sc.view().export_image(file.c_str(), box, 0, 2000, 0, 0xFFFFFF, 96);
    allocs += allocations() - a0;
    seconds += since(t0);
    if (!ok) {
      state.SkipWithError("export failed");
      break;
    }
    if (!png) ym_win::reset_clipboard();
  }
  report(state, seconds, allocs, n);
}

void BM_ExportClipboard(benchmark::State& state) {
  export_bench(state, false);
}
void BM_ExportPng(benchmark::State& state) {
  export_bench(state, true);
}

void BM_BuildAndExport(benchmark::State& state) {
  constexpr int kLines = 100000;
  double seconds = 0.0;
  long long peak = 0;
  for (auto _ : state) {
    const long long base = bench_scene::live_heap_bytes();
    bench_scene::reset_peak();
    const auto t0 = Clock::now();
    bool ok = false;
    {
      Scene sc(kLines);
      Gx_Rect box(Gx_Pt(0, 0, 0), Gx_Pt(kWidth, kHeight, 0));
      ok = sc.view().export_image("/tmp/darvo_view_bench_end_to_end.png", box, 0, 1080, 0, 0xFFFFFF,
                                  96);
    }
    seconds += since(t0);
    peak = std::max(peak, bench_scene::peak_heap_bytes() - base);
    if (!ok) {
      state.SkipWithError("export failed");
      break;
    }
  }
  report(state, seconds, 0, kLines);
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

}  // namespace

// The end-to-end run first, while the process holds no other scene.
BENCHMARK(BM_BuildAndExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)
    ->ArgNames({"lines", "zoom"})
    ->Args({10000, 1})
    ->Args({10000, 10})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOnly)->ArgName("lines")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportClipboard)->ArgName("lines")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)
    ->ArgNames({"lines", "zoom"})
    ->Args({100000, 1})
    ->Args({100000, 10})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOnly)->ArgName("lines")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportClipboard)->ArgName("lines")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPng)
    ->ArgName("lines")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_FullRepaint)
    ->ArgNames({"lines", "zoom"})
    ->Args({1000000, 1})
    ->Args({1000000, 10})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOnly)->ArgName("lines")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportClipboard)->ArgName("lines")->Arg(1000000)->Unit(benchmark::kMillisecond);
