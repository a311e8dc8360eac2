// Undo history speed and memory. Every figure must grow linearly with the number of
// objects touched: no step searches a list per object (a list recognises its own members
// in O(1), see YM_Object_List::tracks).
//  - UndoRedoCreate/N: one command that created N entities; one iteration = undo (the
//    entities leave the entity list, their steps own them) + redo (back at the end).
//  - UndoRedoDelete/N: one command that deleted N entities with lose; one iteration =
//    undo (back into the list) + redo (out again).
//  - LoseTenPercent/N: a list of N entities; delete every tenth through lose inside one
//    command (recording) or with recording off (the objects are freed). Timed: the
//    losses only.
//  - SnapshotMemory/N: heap held by one command of N full snapshots (bakup of N
//    entities), reported as counters bytes and bytes_per_step; also for N creation and N
//    deletion steps.
// Counter "objs" = objects touched per iteration.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <vector>

#include "core/ym_command.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_object_list.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_drawable.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_void_list.h"

namespace {

// A plain entity with a few values, cloned by copy_to like an engine entity.
class Bench_Entity : public YM_Drawable {
 public:
  long value = 0;
  Gx_Pt a, b;
  YM_ID object_id() const override { return kIdLine; }
  YM_Type object_type() const override { return kTypeGeom; }
  bool copy_to(YM_Object*& target) override {
    if (!target) target = new Bench_Entity();
    auto* t = static_cast<Bench_Entity*>(target);
    t->value = value;
    t->a = a;
    t->b = b;
    return YM_Drawable::copy_to(target);
  }
};

// An operation with a drawing and a recorder, made the recording operation.
struct Scene {
  YM_Drawing* drawing = new YM_Drawing();
  YM_Operation* op = new YM_Operation();
  Scene() {
    op->drawing(drawing);
    g_Undo_Redo_operation = op;
  }
  ~Scene() {
    op->drawing(nullptr);  // the history first (the recorder goes with the binding)
    g_Undo_Redo_operation = nullptr;
    delete op;
    delete drawing;
  }
  YM_Undo_Redo& rec() { return *op->undo_redo(); }
  YM_Object_List& entities() { return drawing->open_obj_list(); }
  void fill(long n) {
    for (long i = 0; i < n; ++i) entities().add_tail(new Bench_Entity());
  }
};

size_t heap_in_use() {
  return mallinfo2().uordblks;
}

void UndoRedoCreate(benchmark::State& state) {
  const long n = state.range(0);
  Scene s;
  s.rec().rec_cmd_begin("create");
  s.fill(n);
  s.rec().rec_cmd_end();
  Gx_Void_List touched;
  for (auto _ : state) {
    s.rec().undo(touched);
    s.rec().redo(touched);
  }
  if (s.entities().count() != n) state.SkipWithError("entities lost");
  state.counters["objs"] = static_cast<double>(n);
  state.SetItemsProcessed(state.iterations() * n);
}

void UndoRedoDelete(benchmark::State& state) {
  const long n = state.range(0);
  Scene s;
  s.fill(n);
  s.rec().rec_cmd_begin("delete");
  while (YM_Object* o = s.entities().get_head()) o->lose(s.entities());
  s.rec().rec_cmd_end();
  Gx_Void_List touched;
  for (auto _ : state) {
    s.rec().undo(touched);
    s.rec().redo(touched);
  }
  if (!s.entities().is_empty()) state.SkipWithError("entities left");
  state.counters["objs"] = static_cast<double>(n);
  state.SetItemsProcessed(state.iterations() * n);
}

void LoseTenPercent(benchmark::State& state) {
  const long n = state.range(0);
  const bool recording = state.range(1) != 0;
  std::vector<YM_Object*> victims;
  victims.reserve(static_cast<size_t>(n / 10 + 1));
  for (auto _ : state) {
    state.PauseTiming();
    auto* s = new Scene();
    s->fill(n);
    victims.clear();
    long i = 0;
    for (YM_Object* o = s->entities().get_head(); o; o = o->next(), ++i) {
      if (i % 10 == 0) victims.push_back(o);
    }
    if (recording) s->rec().rec_cmd_begin("delete 10%");
    state.ResumeTiming();
    for (YM_Object* o : victims) o->lose(s->entities());
    state.PauseTiming();
    s->rec().rec_cmd_end();
    delete s;
    state.ResumeTiming();
  }
  state.counters["objs"] = static_cast<double>(victims.size());
  state.SetItemsProcessed(state.iterations() * static_cast<long>(victims.size()));
}

// Heap held by one command of n steps of one kind (0 snapshots, 1 creations, 2 deletions).
void StepMemory(benchmark::State& state) {
  const long n = state.range(0);
  const int kind = static_cast<int>(state.range(1));
  double held = 0.0;
  for (auto _ : state) {
    Scene s;
    if (kind != 1) s.fill(n);
    const size_t before = heap_in_use();
    s.rec().rec_cmd_begin("steps");
    if (kind == 0) {
      for (YM_Object* o = s.entities().get_head(); o; o = o->next()) o->bakup();
    } else if (kind == 1) {
      s.fill(n);
    } else {
      while (YM_Object* o = s.entities().get_head()) o->lose(s.entities());
    }
    s.rec().rec_cmd_end();
    size_t after = heap_in_use();
    if (kind == 1) after -= static_cast<size_t>(n) * sizeof(Bench_Entity);  // the entities
    held = static_cast<double>(after - before);
    benchmark::DoNotOptimize(held);
  }
  state.counters["bytes"] = held;
  state.counters["bytes_per_step"] = held / static_cast<double>(n);
  state.counters["entity_size"] = static_cast<double>(sizeof(Bench_Entity));
}

}  // namespace

BENCHMARK(UndoRedoCreate)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoRedoDelete)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoseTenPercent)
    ->ArgsProduct({{10000, 100000, 200000, 1000000}, {1, 0}})
    ->ArgNames({"n", "rec"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StepMemory)
    ->ArgsProduct({{100000}, {0, 1, 2}})
    ->ArgNames({"n", "kind"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
