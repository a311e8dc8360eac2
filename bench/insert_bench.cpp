// Block references against the lines they show, through an operation bound to a headless
// 1920 x 1080 window (drawing y up; see design/benchmarks.md).
//
//   Repaint/kind/zoom   a full repaint (update flag set) at zoom 1 (the scene fitted) and
//                       10x about its centre, of
//                         kind 0: 10,000 inserts (random places, angles and scales) of one
//                                 block of the first 100 reference lines
//                         kind 1: the same 1,000,000 lines, the inserts' explosion
//                         kind 2: a 100 x 100 array of that block over the view
//                         kind 3: the array's 1,000,000 lines
//   ExplodeThreeLevels/N  recording on: one insert of a block of N / 10,000 inserts of a
//                       block of 100 inserts of the 100-line block, exploded down to its N
//                       lines (each nested insert exploded in turn)
//   MakeLines/N         recording on: the same N lines made, built and added directly
//
// Counters: x_floor (time per iteration over the frame floor), ns_per_line,
// allocs_per_line (heap allocations per line in the timed part).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_scene.h"
#include "core/ym_block.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_insert.h"
#include "entities/ym_line.h"
#include "entities/ym_minsert.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "view/ym_draw_render.h"

namespace {

using bench_scene::BM_FrameFloor;
using bench_scene::frame_floor;
using bench_scene::kHeight;
using bench_scene::kWidth;

using bench_scene::Clock;
using bench_scene::since;

Gx_Tran zoom_for(int factor) {
  const double s = factor;
  const double tx = (kWidth / 2.0 - 20.0) / s - kWidth / 2.0;
  const double ty = -(kHeight / 2.0 - 20.0) / s - kHeight / 2.0;
  return scale_transf(s) * translate_transf(tx, ty, 0);
}

// A block of the first `n` reference lines, base point at the scene's centre, built.
YM_Block* line_block(YM_Drawing& d, const char* name, int n) {
  auto* b = new YM_Block(Gx_Pt(kWidth / 2.0, kHeight / 2.0), YM_String(name), YM_String("b"));
  bench_scene::for_each_line(n, [b](double x0, double y0, double x1, double y1) {
    b->object_list().add_tail(new YM_Line(Gx_Pt(x0, y0), Gx_Pt(x1, y1)));
  });
  d.block_list().add_tail(b);
  b->build_draw();
  return b;
}

// An operation on a headless window with one of the repaint scenes.
struct Scene {
  int kind = -1;
  HWND window = nullptr;
  std::unique_ptr<YM_Operation> op;

  explicit Scene(int k) : kind(k) {
    window = ym_win::create_window(kWidth, kHeight);
    op = std::make_unique<YM_Operation>();
    op->init(window, new YM_Drawing());
    op->current_layer(nullptr);
    YM_Drawing& d = *op->drawing();
    YM_Block* block = line_block(d, "cell", 100);
    std::vector<YM_Insert*> inserts;
    if (kind < 2) {
      bench_scene::Xorshift64 r;
      for (int i = 0; i < 1000; ++i) r.next();  // away from the lines' own numbers
      for (int i = 0; i < 10000; ++i) {
        const double x = kWidth * r.next(), y = kHeight * r.next();
        const double a = 2.0 * M_PI * r.next(), s = 0.05 + 0.1 * r.next();
        inserts.push_back(new YM_Insert(Gx_Pt(x, y), a, s, s, 1));
      }
    } else {
      inserts.push_back(new YM_Minsert(Gx_Pt(9.6, 5.4), 0, 0.01, 0.01, 1, 100, 19.2, 100, 10.8));
    }
    for (YM_Insert* ins : inserts) {
      ins->block(block);
      ins->build_draw();
      if (kind % 2 == 0) {
        d.add_object(ins);
      } else {
        Gx_Void_List out;
        ins->explode(&d, out);
        delete ins;
      }
    }
    g_temp_list.remove_all();
  }
  ~Scene() {
    op.reset();
    g_temp_list.remove_all();
    ym_win::destroy_window(window);
  }
};

Scene& scene(int kind) {
  static std::unique_ptr<Scene> current;
  if (!current || current->kind != kind) {
    current.reset();
    current = std::make_unique<Scene>(kind);
  }
  return *current;
}

void BM_Repaint(benchmark::State& state) {
  Scene& sc = scene(static_cast<int>(state.range(0)));
  YM_Draw_Render& v = *sc.op->cur_draw_render();
  v.zoom_transf(zoom_for(static_cast<int>(state.range(1))));
  v.compute_transf();
  HDC dc = GetDC(sc.window);
  v.update_flag(true);
  v.draw(dc);
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    v.update_flag(true);
    v.draw(dc);
    benchmark::ClobberMemory();
    seconds += since(t0);
  }
  ReleaseDC(sc.window, dc);
  const double iters = static_cast<double>(state.iterations());
  state.counters["x_floor"] = seconds / iters / frame_floor();
  state.counters["ns_per_line"] = seconds * 1e9 / (1e6 * iters);
}

// An operation with recording on inside one command, for the making benchmarks.
struct Recording_Op {
  HWND window = nullptr;
  std::unique_ptr<YM_Operation> op;
  Recording_Op() {
    window = ym_win::create_window(64, 64);
    op = std::make_unique<YM_Operation>();
    op->init(window, new YM_Drawing());
    op->current_layer(nullptr);
    op->undo_redo()->state(1);
    op->undo_redo()->rec_cmd_begin("bench");
  }
  ~Recording_Op() {
    op->undo_redo()->rec_cmd_end();
    op.reset();
    g_temp_list.remove_all();
    ym_win::destroy_window(window);
  }
  YM_Drawing& drawing() { return *op->drawing(); }
};

void report_lines(benchmark::State& state, double seconds, std::uint64_t allocs, long lines) {
  const double per = static_cast<double>(lines) * static_cast<double>(state.iterations());
  state.counters["ns_per_line"] = seconds * 1e9 / per;
  state.counters["allocs_per_line"] = static_cast<double>(allocs) / per;
}

void BM_ExplodeThreeLevels(benchmark::State& state) {
  const long n = static_cast<long>(state.range(0));
  double seconds = 0.0;
  std::uint64_t allocs = 0;
  long lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rec = std::make_unique<Recording_Op>();
    YM_Drawing& d = rec->drawing();
    YM_Block* leaf = line_block(d, "leaf", 100);
    auto* mid = new YM_Block(Gx_Pt(), YM_String("mid"), YM_String("b"));
    auto* top_block = new YM_Block(Gx_Pt(), YM_String("top"), YM_String("b"));
    for (int i = 0; i < 100; ++i) {
      auto* ins = new YM_Insert(Gx_Pt(20.0 * (i % 10), 12.0 * (i / 10)), 0.1 * i, 0.1, 0.1, 1);
      ins->block(leaf);
      mid->object_list().add_tail(ins);
    }
    for (long i = 0; i < n / 10000; ++i) {
      auto* ins = new YM_Insert(Gx_Pt(200.0 * (i % 10), 120.0 * (i / 10)), 0, -1, 1, 1);
      ins->block(mid);
      top_block->object_list().add_tail(ins);
    }
    d.block_list().add_tail(mid);
    d.block_list().add_tail(top_block);
    d.build_draw();
    YM_Insert top(Gx_Pt(), 0.3, 0.5, 0.5, 1);
    top.block(top_block);
    top.build_draw();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    const std::uint64_t a0 = bench_scene::allocations();
    std::vector<YM_Insert*> pending{&top};
    lines = 0;
    while (!pending.empty()) {
      YM_Insert* ins = pending.back();
      pending.pop_back();
      Gx_Void_List out;
      ins->explode(&d, out);
      for (void* p : out) {
        auto* o = static_cast<YM_Object*>(p);
        if (o->object_id() == YM_Object::kIdInsert)
          pending.push_back(static_cast<YM_Insert*>(o));
        else
          ++lines;
      }
    }
    seconds += since(t0);
    allocs += bench_scene::allocations() - a0;
    state.PauseTiming();
    rec.reset();
    state.ResumeTiming();
  }
  report_lines(state, seconds, allocs, lines);
}

void BM_MakeLines(benchmark::State& state) {
  const long n = static_cast<long>(state.range(0));
  double seconds = 0.0;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rec = std::make_unique<Recording_Op>();
    YM_Drawing& d = rec->drawing();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    const std::uint64_t a0 = bench_scene::allocations();
    for (long i = 0; i < n; ++i) {
      const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
      auto* line = new YM_Line(Gx_Pt(x, y), Gx_Pt(x + 3, y + 1));
      line->build_draw();
      d.add_object(line);
    }
    seconds += since(t0);
    allocs += bench_scene::allocations() - a0;
    state.PauseTiming();
    rec.reset();
    state.ResumeTiming();
  }
  report_lines(state, seconds, allocs, n);
}

}  // namespace

BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint)
    ->ArgNames({"kind", "zoom"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 10}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplodeThreeLevels)
    ->ArgName("lines")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_MakeLines)
    ->ArgName("lines")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
