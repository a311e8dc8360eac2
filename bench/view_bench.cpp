// The view's paint loop and raster export on the reference line scene (N random lines in
// a 1920 x 1080 view, drawing y up; see design/benchmarks.md), through an operation bound
// to a headless 1920 x 1080 window.
//
//   FullRepaint/N/zoom   update flag set: background, culling paint loop, overlay, copy to
//                        the window (zoom 1 = the scene fitted, zoom 10 = 10x about its
//                        centre, where most lines are culled)
//   CopyOnly/N           update flag clear: the paint only copies the surface
//   CullOnly/N           the spatial index's answer for the visible box at 10x zoom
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
//   x_bare            (FullRepaint) time per frame over a bare Bresenham loop on the same
//                     device points (lines off the frame skipped), measured in this run
//   x_bare_best, x_floor_best
//                     (FullRepaint) the best frame over the bare loop and the floor, which
//                     are best-of measurements too (the others use the mean frame)
//   screen_px         (FullRepaint) on-screen pixels of that loop
//   x_pixel_writes, pixel_writes_x_floor
//                     (FullRepaint) time per frame over, and the frame floor under, the
//                     time of writing just those pixels from a list made beforehand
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
#include "core/ym_line_type.h"
#include "core/ym_object_list.h"
#include "entities/ym_line.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "view/ym_box_index.h"
#include "view/ym_draw_render.h"

namespace {

using bench_scene::allocations;
using bench_scene::BM_FrameFloor;
using bench_scene::frame_floor;
using bench_scene::kHeight;
using bench_scene::kWidth;

using bench_scene::Clock;
using bench_scene::since;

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

// The bare loop over the same device points as a repaint: the scene's lines through the
// view's T, truncated as the engine truncates device points; lines whose device box misses
// the frame are skipped, the others run by a plain Bresenham (last pixel left out) with a
// per-pixel bounds test into a 1920 x 1080 32-bit buffer. Seconds, best of 5.
//
// With it, the cost of the pixels alone: the on-screen pixels that loop writes, their
// addresses listed beforehand in the same order, each written once (the least any
// painter of these lines must do). Left out (0) above 40 million pixels.
struct Bare_Loop {
  double seconds = 0;        // the bare loop
  double pixel_seconds = 0;  // writing its on-screen pixels from the list
  long long pixels = 0;      // on-screen pixels it writes
};
Bare_Loop bare_loop(int n, const Gx_Tran& t) {
  struct Seg {
    int x0, y0, x1, y1;
  };
  std::vector<Seg> segs;
  segs.reserve(static_cast<std::size_t>(n));
  for_each_scene_line(n, [&](const Gx_Pt& a, const Gx_Pt& b) {
    const Gx_Pt p = a * t, q = b * t;
    segs.push_back(
        {ym_device_coord(p.x), ym_device_coord(p.y), ym_device_coord(q.x), ym_device_coord(q.y)});
  });
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth) * kHeight, 0);
  std::uint32_t* px = frame.data();
  // Calls put(offset) for every on-screen pixel, in order.
  auto walk = [&](auto&& put) {
    for (const Seg& s : segs) {
      if (std::max(s.x0, s.x1) < 0 || std::min(s.x0, s.x1) >= kWidth || std::max(s.y0, s.y1) < 0 ||
          std::min(s.y0, s.y1) >= kHeight)
        continue;
      const int dx = std::abs(s.x1 - s.x0), dy = -std::abs(s.y1 - s.y0);
      const int sx = s.x0 < s.x1 ? 1 : -1, sy = s.y0 < s.y1 ? 1 : -1;
      int err = dx + dy, x = s.x0, y = s.y0;
      while (x != s.x1 || y != s.y1) {
        if (static_cast<unsigned>(x) < unsigned(kWidth) &&
            static_cast<unsigned>(y) < unsigned(kHeight))
          put(y * kWidth + x);
        const int e2 = 2 * err;
        if (e2 >= dy) {
          err += dy;
          x += sx;
        }
        if (e2 <= dx) {
          err += dx;
          y += sy;
        }
      }
    }
  };
  Bare_Loop out;
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const auto t0 = Clock::now();
    walk([px](int at) { px[at] = 0xFFFFFFu; });
    benchmark::DoNotOptimize(px);
    benchmark::ClobberMemory();
    best = std::min(best, since(t0));
  }
  out.seconds = best;
  walk([&out](int) { ++out.pixels; });
  if (out.pixels > 40000000) return out;
  std::vector<std::uint32_t> at;
  at.reserve(static_cast<std::size_t>(out.pixels));
  walk([&at](int i) { at.push_back(static_cast<std::uint32_t>(i)); });
  best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const auto t0 = Clock::now();
    for (std::uint32_t i : at) px[i] = 0xFFFFFFu;
    benchmark::DoNotOptimize(px);
    benchmark::ClobberMemory();
    best = std::min(best, since(t0));
  }
  out.pixel_seconds = best;
  return out;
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
  double seconds = 0.0, best = 1e30;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    v.update_flag(true);
    v.draw(dc);
    allocs += allocations() - a0;
    benchmark::ClobberMemory();
    const double t = since(t0);
    seconds += t;
    best = std::min(best, t);
  }
  ReleaseDC(sc.window, dc);
  report(state, seconds, allocs, n);
  state.counters["painted"] = v.display_list().count;
  // Over the bare loop on the same device points, measured in this run; and what writing
  // the on-screen pixels alone costs, over the frame floor.
  const Bare_Loop bare = bare_loop(n, v.drawing_to_screen());
  const double frame = seconds / static_cast<double>(state.iterations());
  state.counters["x_bare"] = frame / bare.seconds;
  state.counters["x_bare_best"] = best / bare.seconds;
  state.counters["x_floor_best"] = best / frame_floor();
  state.counters["screen_px"] = static_cast<double>(bare.pixels);
  if (bare.pixel_seconds > 0) {
    state.counters["x_pixel_writes"] = frame / bare.pixel_seconds;
    state.counters["pixel_writes_x_floor"] = bare.pixel_seconds / frame_floor();
  }
}

// Culling alone: the view's query of the visible box at 10x zoom (the spatial index of the
// active list, built once before the timed loop), with the time per entity left out and
// the number answered.
void BM_CullOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& sc = scene(n);
  YM_Draw_Render& v = sc.view();
  v.zoom_transf(zoom_for(10));
  v.compute_transf();
  v.drw_rect().build_by_RECT(v.quick_dc().GetDrawRect(), v.screen_to_drawing());
  const Gx_Rect visible = v.drw_rect();
  YM_Box_Index index;
  YM_Object_List& list = sc.op->drawing()->get_active_object_list();
  std::size_t answered = index.query(list, visible, true).size();
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    answered = index.query(list, visible, true).size();
    benchmark::DoNotOptimize(answered);
    seconds += since(t0);
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["answered"] = static_cast<double>(answered);
  state.counters["ns_per_culled"] =
      seconds * 1e9 / iters / std::max<double>(1.0, n - static_cast<double>(answered));
  state.counters["x_floor"] = seconds / iters / frame_floor();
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

// Heap per entity: live operator-new bytes taken by 100,000 lines of the scene made and
// added through the engine (arg 0: plain lines, arg 1: dashed, of a line type with a
// 2-unit dash and gap), or by a new empty YM_Drawing alone (arg 2; the operation and
// its view surface not counted), counter bytes_per_entity.
void BM_MemoryPerEntity(benchmark::State& state) {
  constexpr int kLines = 100000;
  const int kind = static_cast<int>(state.range(0));
  double per = 0.0;
  for (auto _ : state) {
    HWND window = ym_win::create_window(kWidth, kHeight);
    auto op = std::make_unique<YM_Operation>();
    const long long before_drawing = bench_scene::live_heap_bytes();
    auto* drawing = new YM_Drawing();
    const long long drawing_bytes = bench_scene::live_heap_bytes() - before_drawing;
    op->init(window, drawing);
    op->current_layer(nullptr);
    YM_Drawing* d = op->drawing();
    YM_Line_Type dashed;
    dashed.init_data("A,2,-2");
    const long long base = bench_scene::live_heap_bytes();
    if (kind == 2) {
      per = static_cast<double>(drawing_bytes);
    } else {
      for_each_scene_line(kLines, [&](const Gx_Pt& a, const Gx_Pt& b) {
        auto* line = new YM_Line(a, b);
        if (kind == 1) line->general().line_type(&dashed);
        line->build_draw();
        d->add_object(line);
      });
      per = static_cast<double>(bench_scene::live_heap_bytes() - base) / kLines;
    }
    op.reset();
    g_temp_list.remove_all();
    ym_win::destroy_window(window);
  }
  state.counters["bytes_per_entity"] = per;
}

}  // namespace

BENCHMARK(BM_MemoryPerEntity)
    ->ArgName("plain0_dashed1_emptydrawing2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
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
BENCHMARK(BM_CullOnly)->ArgName("lines")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportClipboard)->ArgName("lines")->Arg(1000000)->Unit(benchmark::kMillisecond);
