// Mirror, rotate and scale of entity lists through the host API against a plain loop of
// the same copy_to, translate and build_draw on the same entities (the API's own cost:
// the per-kind rules, the snapshot hooks and the walk that takes each entity once).
//  - Rotate/Api/N, Rotate/Plain/N: N mixed entities of the reference scene (per ten: seven
//    lines, an arc, a polyline with a bulge, a block reference; built, in the drawing),
//    all turned by 1 degree about the scene centre per iteration.
//  - Scale/Api/N, Scale/Plain/N: the same scaled by (1.001, 0.999).
//  - Mirror/Api/N, Mirror/Plain/N: one mirror copy each, added to the drawing and painted
//    on the operation's window; the plain loop clones, translates, builds, adds and
//    paints the same way. The copies are deleted outside the timing.
//  - RecordedRotation/N: one rotation inside a recorded command; counter bytes_per_entity
//    = heap the command's snapshots hold per entity.
// Counter "ents" = entities per iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "api/ym_api.h"
#include "bench/bench_plain_loops.h"
#include "bench/bench_scene.h"
#include "entities/ym_arc.h"
#include "entities/ym_insert.h"
#include "entities/ym_line.h"
#include "entities/ym_polyline.h"
#include "platform/win/host_window.h"

namespace {

struct Scene {
  YM_Operation* op = new YM_Operation();
  YM_Drawing* drawing = nullptr;
  YM_Block* block = nullptr;
  std::vector<YM_Drawable*> entities;
  Gx_Void_List list;

  explicit Scene(long n) {
    HWND w = ym_win::create_window(bench_scene::kWidth, bench_scene::kHeight);
    op->init(w, "bench");
    drawing = op->drawing();
    g_Undo_Redo_operation = op;
    block = new YM_Block(Gx_Pt(), YM_String("b"), YM_String("d"));
    auto* m = new YM_Line(Gx_Pt(0, 0), Gx_Pt(10, 5));
    m->build_draw();
    block->object_list().add_tail(m);
    block->build_draw();
    drawing->block_list().add_tail(block);
    long i = 0;
    bench_scene::for_each_line(
        static_cast<int>(n), [&](double x0, double y0, double x1, double y1) {
          YM_Drawable* e = nullptr;
          switch (i++ % 10) {
            case 7:
              e = new YM_Arc(Gx_Pt(x0, y0), 5 + std::fabs(x1 - x0) / 4, 0.3, 2.5);
              break;
            case 8: {
              auto* v = new YM_Pline_Pos[3];
              v[0].point = {x0, y0};
              v[0].bulge = 0.4;
              v[1].point = {x1, y1};
              v[2].point = {x1, y0};
              e = new YM_Polyline(false, 3, v);
              break;
            }
            case 9: {
              auto* ins = new YM_Insert(Gx_Pt(x0, y0), 0.2, 1, 1, 1);
              ins->block(block);
              e = ins;
              break;
            }
            default:
              e = new YM_Line(Gx_Pt(x0, y0), Gx_Pt(x1, y1));
          }
          e->build_draw();
          drawing->add_object(e);
          entities.push_back(e);
          list.add(e);
        });
    g_temp_list.remove_all();
  }
  ~Scene() {
    g_Undo_Redo_operation = nullptr;
    delete op;  // with its drawing
    g_temp_list.remove_all();
  }
  // Deletes the entities after the first `keep` of the entity list (mirror copies).
  void drop_copies() {
    while (drawing->open_obj_list().count() > static_cast<long>(entities.size())) {
      YM_Object* tail = drawing->open_obj_list().get_tail();
      drawing->open_obj_list().remove(tail);
      delete tail;
    }
    g_temp_list.remove_all();
    op->invalidate();
  }
};

const Gx_Pt kCentre(bench_scene::kWidth / 2.0, bench_scene::kHeight / 2.0, 0);

Gx_Tran about(const Gx_Tran& inner) {
  const Gx_Tran to = translate_transf(Gx_Vec(-kCentre.x, -kCentre.y, 0));
  return to * inner * to.inverse();
}

void Rotate_Api(benchmark::State& state) {
  Scene s(state.range(0));
  for (auto _ : state) api_ym_rotate_entity_list(s.list, kCentre, M_PI / 180);
  state.counters["ents"] = static_cast<double>(state.range(0));
}
void Rotate_Plain(benchmark::State& state) {
  Scene s(state.range(0));
  const Gx_Tran t = about(rotate_transf(M_PI / 180));
  for (auto _ : state) bench_scene::transform_each(s.entities, t);
  state.counters["ents"] = static_cast<double>(state.range(0));
}
void Scale_Api(benchmark::State& state) {
  Scene s(state.range(0));
  for (auto _ : state) api_ym_scale_entity_list(s.list, kCentre, 1.001, 0.999);
  state.counters["ents"] = static_cast<double>(state.range(0));
}
void Scale_Plain(benchmark::State& state) {
  Scene s(state.range(0));
  const Gx_Tran t = about(scale_transf(1.001, 0.999, 1.0));
  for (auto _ : state) bench_scene::transform_each(s.entities, t);
  state.counters["ents"] = static_cast<double>(state.range(0));
}
void Mirror_Api(benchmark::State& state) {
  Scene s(state.range(0));
  for (auto _ : state) {
    Gx_Void_List copies;
    api_ym_mirror_entity_list(s.list, kCentre, Gx_Uvec(Gx_Vec(0, 1, 0)), copies);
    state.PauseTiming();
    s.drop_copies();
    state.ResumeTiming();
  }
  state.counters["ents"] = static_cast<double>(state.range(0));
}
void Mirror_Plain(benchmark::State& state) {
  Scene s(state.range(0));
  const Gx_Tran t = about(reflect_transf(Gx_Vec(1, 0, 0)));
  for (auto _ : state) {
    bench_scene::add_moved_copies(s, t);
    state.PauseTiming();
    s.drop_copies();
    state.ResumeTiming();
  }
  state.counters["ents"] = static_cast<double>(state.range(0));
}
void RecordedRotation(benchmark::State& state) {
  const long n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    {
      Scene s(n);
      s.op->undo_redo()->rec_cmd_begin("turn");
      const long long before = bench_scene::live_heap_bytes();
      state.ResumeTiming();
      api_ym_rotate_entity_list(s.list, kCentre, M_PI / 180);
      state.PauseTiming();
      state.counters["bytes_per_entity"] =
          static_cast<double>(bench_scene::live_heap_bytes() - before) / static_cast<double>(n);
      s.op->undo_redo()->rec_cmd_end();
    }
    state.ResumeTiming();
  }
  state.counters["ents"] = static_cast<double>(n);
}

}  // namespace

BENCHMARK(Rotate_Api)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Rotate_Plain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Scale_Api)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Scale_Plain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Mirror_Api)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Mirror_Plain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordedRotation)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
