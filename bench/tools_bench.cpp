// Interaction costs per mouse move on the reference line scene (see design/benchmarks.md),
// through an operation bound to a headless 1920 x 1080 window.
//
//   SnapPerMove/N      one snap search (process_snap) at a cursor point, the scene spread
//                      to constant density (x, y times sqrt(N / 10,000)) and viewed at zoom
//                      to extents, so that the display list holds all N lines
//   BoxScan/N          the baseline: one pass over a contiguous array of the N boxes,
//                      counting those the cursor reaches (the box test alone)
//   RubberLinePerMove  one XOR frame of a rubber line (erase the last, draw the new)
//   RubberRectPerMove  the same with a rubber rectangle
//   Drag1000Lines      one XOR frame dragging 1,000 lines (draw_entity_list)
//   Polyline1000Twice  the baseline: Polyline of the same 1,000 segments twice, in XOR
//
// Counters:
//   x_floor            time per iteration over the frame floor (memset + memcpy of one
//                      1920 x 1080 32-bit frame), measured in this run
//   ns_per_entity      time per line tested
//   allocs_per_entity  heap allocations per line inside the timed loop
//   hits               relations the last search found
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_scene.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "entities/ym_line.h"
#include "interaction/ym_mouse_tool.h"
#include "interaction/ym_operation.h"
#include "interaction/ym_relation.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "view/ym_draw_render.h"

namespace {

using bench_scene::allocations;
using bench_scene::BM_FrameFloor;
using bench_scene::frame_floor;
using bench_scene::kHeight;
using bench_scene::kWidth;

using bench_scene::Clock;
using bench_scene::since;

// The view's zoom that shows the box (0, 0)-(w, h) fitted in the window (y up).
Gx_Tran zoom_to(double w, double h) {
  const double s = std::min((kWidth - 20.0) / w, (kHeight - 20.0) / h);
  return scale_transf(s) * translate_transf(0, -(kHeight - 20.0) / s, 0);
}

class Snap_Tool : public YM_Mouse_Tool {
 public:
  explicit Snap_Tool(YM_Operation* op) : YM_Mouse_Tool(1, YM_String("snap"), op) { snap_start(); }
  void at(const Gx_Pt& p) {
    set_cursor(p);
    process_snap(p);
  }
};

struct Scene {
  int n = 0;
  double spread = 1.0;
  HWND window = nullptr;
  std::unique_ptr<YM_Operation> op;
  std::vector<YM_Line*> lines;

  Scene(int count, bool dense) : n(count) {
    spread = dense ? std::sqrt(count / 10000.0) : 1.0;
    window = ym_win::create_window(kWidth, kHeight);
    op = std::make_unique<YM_Operation>();
    op->init(window, new YM_Drawing());
    op->current_layer(nullptr);
    // The snap switches of the aids off: the search alone is measured.
    for (int aid : {ym_snap_key::kHorizontalAid, ym_snap_key::kVerticalAid})
      op->settings().set_snap_val(aid, 0);
    YM_Drawing* d = op->drawing();
    YM_Draw_Render& v = *op->cur_draw_render();
    const double k = spread;
    bench_scene::for_each_line(n, [&](double x0, double y0, double x1, double y1) {
      auto* line = new YM_Line(Gx_Pt(x0 * k, y0 * k), Gx_Pt(x1 * k, y1 * k));
      line->build_draw();
      d->add_object(line);
      lines.push_back(line);
      v.display_list().add(line);  // what a paint at zoom to extents leaves
    });
    v.zoom_transf(zoom_to(kWidth * k, kHeight * k));
    v.compute_transf();
  }
  ~Scene() {
    op.reset();
    g_temp_list.remove_all();
    ym_win::destroy_window(window);
  }
};

Scene& scene(int n, bool dense) {
  static std::unique_ptr<Scene> current;
  if (!current || current->n != n || (current->spread != 1.0) != dense) {
    current.reset();
    current = std::make_unique<Scene>(n, dense);
  }
  return *current;
}

// Cursor points over the scene, the same for every run.
std::vector<Gx_Pt> cursor_points(double spread) {
  std::vector<Gx_Pt> pts;
  bench_scene::Xorshift64 r;
  for (int i = 0; i < 256; ++i)
    pts.emplace_back(kWidth * spread * r.next(), kHeight * spread * r.next());
  return pts;
}

void BM_SnapPerMove(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& sc = scene(n, true);
  auto* tool = new Snap_Tool(sc.op.get());
  const std::vector<Gx_Pt> pts = cursor_points(sc.spread);
  std::size_t i = 0;
  double seconds = 0.0;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    const Gx_Pt p = pts[i++ % pts.size()];
    const auto t0 = Clock::now();
    const std::uint64_t a0 = allocations();
    tool->at(p);
    allocs += allocations() - a0;
    seconds += since(t0);
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["ns_per_entity"] = seconds * 1e9 / (n * iters);
  state.counters["allocs_per_entity"] = static_cast<double>(allocs) / (n * iters);
  state.counters["hits"] = tool->relation_list().get_count();
  sc.op->clear_all_tools();
}

void BM_BoxScan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& sc = scene(n, true);
  struct Box {
    double x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  boxes.reserve(sc.lines.size());
  for (YM_Line* l : sc.lines)
    boxes.push_back({l->rect().lt.x, l->rect().rb.y, l->rect().rb.x, l->rect().lt.y});
  const double tol = ym_snap_tolerance(sc.op.get());
  const std::vector<Gx_Pt> pts = cursor_points(sc.spread);
  std::size_t i = 0;
  long hits = 0;
  for (auto _ : state) {
    const Gx_Pt p = pts[i++ % pts.size()];
    for (const Box& b : boxes)
      hits += (p.x >= b.x0 - tol && p.x <= b.x1 + tol && p.y >= b.y0 - tol && p.y <= b.y1 + tol);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["ns_per_entity"] =
      benchmark::Counter(static_cast<double>(n) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One XOR frame per iteration of a tool's feedback rubber.
template <class Add>
void rubber_frames(benchmark::State& state, Add add) {
  Scene& sc = scene(10000, false);
  auto* tool = new Snap_Tool(sc.op.get());
  YM_Rubber& r = tool->rubber();
  int step = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    r.draw_begin();
    add(r, step++ % 64);
    r.draw_end();
    seconds += since(t0);
  }
  r.reset();
  state.counters["x_floor"] = seconds / static_cast<double>(state.iterations()) / frame_floor();
  sc.op->clear_all_tools();
}

void BM_RubberLinePerMove(benchmark::State& state) {
  rubber_frames(state, [](YM_Rubber& r, int s) {
    r.draw_line(Gx_Pt(100, 100), Gx_Pt(900 + 5 * s, 700 - 3 * s));
  });
}

void BM_RubberRectPerMove(benchmark::State& state) {
  rubber_frames(state, [](YM_Rubber& r, int s) {
    r.draw_rect(Gx_Pt(100, 100), Gx_Pt(900 + 5 * s, 700 - 3 * s));
  });
}

void BM_Drag1000Lines(benchmark::State& state) {
  Scene& sc = scene(10000, false);
  Gx_Void_List dragged;
  for (int i = 0; i < 1000; ++i) dragged.add(sc.lines[static_cast<std::size_t>(i)]);
  rubber_frames(state, [&dragged](YM_Rubber& r, int s) {
    r.draw_entity_list(dragged, translate_transf(s, s, 0));
  });
}

void BM_Polyline1000Twice(benchmark::State& state) {
  Scene& sc = scene(10000, false);
  const Gx_Tran t = sc.op->drawing_to_screen();
  std::vector<POINT> pts;
  for (int i = 0; i < 1000; ++i) {
    const Gx_Pt a = sc.lines[static_cast<std::size_t>(i)]->start() * t;
    const Gx_Pt b = sc.lines[static_cast<std::size_t>(i)]->end() * t;
    pts.push_back(POINT{static_cast<LONG>(a.x), static_cast<LONG>(a.y)});
    pts.push_back(POINT{static_cast<LONG>(b.x), static_cast<LONG>(b.y)});
  }
  HDC dc = GetDC(sc.window);
  const int old = SetROP2(dc, R2_NOTXORPEN);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = 0; i < pts.size(); i += 2) Polyline(dc, &pts[i], 2);
    seconds += since(t0);
  }
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  SetROP2(dc, old);
  ReleaseDC(sc.window, dc);
  state.counters["x_floor"] = seconds / static_cast<double>(state.iterations()) / frame_floor();
}

}  // namespace

BENCHMARK(BM_FrameFloor);
BENCHMARK(BM_BoxScan)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPerMove)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RubberLinePerMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RubberRectPerMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Drag1000Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polyline1000Twice)->Unit(benchmark::kMicrosecond);
