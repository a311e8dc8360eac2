// Selection, deletion and zoom to extents of the operation on the reference line scene (N
// random lines in a 1920 x 1080 view; see design/benchmarks.md), through an operation
// bound to a headless 1920 x 1080 window whose display list holds every line.
//
//   ListWalk/N          baseline: one walk of the entity list reading each box
//   SelectOneByOne/N    clear, then add_entity_to_selection of every line
//   RectSelect/N/kind   rect_select of a box holding the whole scene (0 window, 1
//                       crossing), and (2) a crossing box through the middle of the scene,
//                       where the lines its edges cut take the exact test, and (3) a
//                       small crossing box of 20 x 20 units about the scene's centre
//   DeleteTenth/N       delete_object_list of every tenth line while recording, then undo,
//                       redo and undo again (the scene is as before after each iteration)
//   ZoomAll/N           zoom_all
//
// Counters: ns_per_entity (time per line of the scene), x_walk (time over ListWalk of the
// same N in this run), selected (entities taken by the last selection).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "bench/bench_scene.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "entities/ym_line.h"
#include "interaction/ym_operation.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "view/ym_draw_render.h"

namespace {

using bench_scene::Clock;
using bench_scene::kHeight;
using bench_scene::kWidth;
using bench_scene::since;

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
    bench_scene::for_each_line(n, [d](double x0, double y0, double x1, double y1) {
      auto* line = new YM_Line(Gx_Pt(x0, y0), Gx_Pt(x1, y1));
      line->build_draw();
      d->add_object(line);
    });
    g_temp_list.remove_all();
    // Fitted, and painted once, so the display list holds the scene.
    op->zoom_all();
    HDC dc = GetDC(window);
    op->draw(dc);
    ReleaseDC(window, dc);
  }
  ~Scene() {
    op.reset();
    ym_win::destroy_window(window);
  }
};

Scene& scene(int n) {
  static std::unique_ptr<Scene> current;
  if (!current || current->n != n) {
    current.reset();
    current = std::make_unique<Scene>(n);
  }
  return *current;
}

// Seconds per iteration of ListWalk, by N, measured in this run.
std::map<int, double>& walk_seconds() {
  static std::map<int, double> seconds;
  return seconds;
}

void report(benchmark::State& state, double seconds, int n) {
  const double per_iteration = seconds / static_cast<double>(state.iterations());
  state.counters["ns_per_entity"] = per_iteration * 1e9 / n;
  auto walk = walk_seconds().find(n);
  if (walk != walk_seconds().end() && walk->second > 0)
    state.counters["x_walk"] = per_iteration / walk->second;
}

void BM_ListWalk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& sc = scene(n);
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    double sum = 0.0;
    for (YM_Object* o = sc.op->drawing()->open_obj_list().get_head(); o; o = o->next())
      sum += static_cast<YM_Drawable*>(o)->rect().lt.x;
    benchmark::DoNotOptimize(sum);
    seconds += since(t0);
  }
  walk_seconds()[n] = seconds / static_cast<double>(state.iterations());
  report(state, seconds, n);
}

void BM_SelectOneByOne(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& sc = scene(n);
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    sc.op->clear_selectlist();
    for (YM_Object* o = sc.op->drawing()->open_obj_list().get_head(); o; o = o->next())
      sc.op->add_entity_to_selection(static_cast<YM_Drawable*>(o), false);
    seconds += since(t0);
  }
  report(state, seconds, n);
  state.counters["selected"] = sc.op->selection().count;
  sc.op->clear_selectlist();
}

void BM_RectSelect(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  Scene& sc = scene(n);
  // Dragged left to right: a window; right to left: crossing.
  Gx_Pt p1(-300, -300), p2(kWidth + 300, kHeight + 300);
  if (kind == 1) std::swap(p1, p2);
  if (kind == 2) {
    p1 = Gx_Pt(kWidth * 0.75, kHeight * 0.75);
    p2 = Gx_Pt(kWidth * 0.25, kHeight * 0.25);
  }
  if (kind == 3) {
    p1 = Gx_Pt(kWidth * 0.5 + 10, kHeight * 0.5 + 10);
    p2 = Gx_Pt(kWidth * 0.5 - 10, kHeight * 0.5 - 10);
  }
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    sc.op->rect_select(p1, p2);
    seconds += since(t0);
  }
  report(state, seconds, n);
  state.counters["selected"] = sc.op->selection().count;
  sc.op->clear_selectlist();
}

void BM_DeleteTenth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& sc = scene(n);
  YM_Operation& op = *sc.op;
  double seconds = 0.0;
  for (auto _ : state) {
    Gx_Void_List doomed;
    int i = 0;
    for (YM_Object* o = op.drawing()->open_obj_list().get_head(); o; o = o->next(), ++i)
      if (i % 10 == 0) doomed.add(o);
    const auto t0 = Clock::now();
    op.rec_cmd_begin("delete");
    op.delete_object_list(doomed);
    op.rec_cmd_end();
    Gx_Void_List touched;
    op.undo(touched);
    op.redo(touched);
    op.undo(touched);
    seconds += since(t0);
  }
  report(state, seconds, n);
}

void BM_ZoomAll(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene& sc = scene(n);
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    sc.op->zoom_all();
    seconds += since(t0);
  }
  report(state, seconds, n);
}

// Grouped by N, the walk first, so every figure has its baseline of the same scene.
void arguments(benchmark::internal::Benchmark* b, bool with_kind) {
  for (int n : {10000, 100000, 1000000}) {
    if (with_kind)
      for (int k : {0, 1, 2, 3}) b->Args({n, k});
    else
      b->Args({n});
  }
  b->Unit(benchmark::kMillisecond)->MinTime(0.2);
}

}  // namespace

BENCHMARK(BM_ListWalk)->Apply([](auto* b) { arguments(b, false); });
BENCHMARK(BM_SelectOneByOne)->Apply([](auto* b) { arguments(b, false); });
BENCHMARK(BM_RectSelect)->Apply([](auto* b) { arguments(b, true); });
BENCHMARK(BM_DeleteTenth)->Apply([](auto* b) { arguments(b, false); });
BENCHMARK(BM_ZoomAll)->Apply([](auto* b) { arguments(b, false); });
