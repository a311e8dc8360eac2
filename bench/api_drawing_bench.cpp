// Whole-drawing work through the host API against plain loops doing the same list moves on
// the same entities in the same run.
//  - Group/Api, Group/Plain: api_ym_create_group of every entity of the scene against a
//    plain loop that takes the common box, makes a YM_Group of the members, unlinks each
//    from the entity list, builds, adds and paints the group. The scene is rebuilt outside
//    the timing for every iteration.
//  - Rotate, Scale, Mirror (Api and Plain): as in api_list_bench, but over the mixed scene
//    with texts and hatches: rotate by 1 degree, scale by (1.001, 0.999), one painted
//    mirror copy each (the copies deleted outside the timing).
//  Scene argument "mixed": 100,000 entities of the reference scene, per ten five lines, an
//  arc, a polyline with a bulge, a single-line text, a block reference and a hatch of a
//  triangle; "lines": the reference lines alone (100,000 and 1,000,000, for linearity).
//  - Simplify/Api/B, Simplify/Walk/B: api_ym_simplify_drawing of B blocks among 100,000
//    entities, half of the blocks unused (every tenth unused one shows the next unused one,
//    so deletion cascades), the rest shown, in turn, from the entity list, from another
//    shown block, from a group, from an array, from a block-form dimension and from an
//    insert deleted in a recorded command; against one walk over every entity (group
//    members and dimension inserts too) and every block member, reading each kind and each
//    reference's block.
//  - Import/Api, Import/Plain: api_ym_insert_layer of a layer holding the source's 100,000
//    entities (every tenth a reference of one of 1,000 blocks), the source bound to an
//    operation whose view has painted them, against unlinking those entities from the
//    source and appending them (and the 1,000 blocks) to the target.
// Counters: "ents" = entities per iteration, "per_ent" = time per entity, "blocks" =
// blocks of the simplified drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/ym_api.h"
#include "bench/bench_plain_loops.h"
#include "bench/bench_scene.h"
#include "core/ym_globals.h"
#include "core/ym_system_resource.h"
#include "dimension/ym_dimension.h"
#include "entities/ym_arc.h"
#include "entities/ym_group.h"
#include "entities/ym_insert.h"
#include "entities/ym_line.h"
#include "entities/ym_minsert.h"
#include "entities/ym_polyline.h"
#include "hatch/ym_hatch.h"
#include "platform/win/host_window.h"
#include "tests/fonts/support_shape_fonts.h"
#include "text/ym_text.h"

namespace {

// A generated stroke font as the default text font, once per process.
void use_generated_font() {
  static const bool done = [] {
    char tmpl[] = "/tmp/api_drawing_bench_XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    using namespace shape_fonts;
    Font f = arch_ascii_font();
    std::ofstream(std::filesystem::path(tmpl) / "txt.shx", std::ios::binary) << write_shx(f);
    setenv("DARVO_FONTS_DIR", tmpl, 1);
    g_system_resource.init_dir();
    std::strcpy(g_default_fname, "txt.shx");
    ym_renew_default_text_style();
    return true;
  }();
  (void)done;
}

// After a scene is built (untimed): one request of a size that makes the allocator merge
// the small chunks freed while building, so that this merge is not charged to the first
// allocation of the timed work.
void settle_heap() {
  void* p = std::malloc(64 * 1024);
  benchmark::DoNotOptimize(p);
  std::free(p);
}

// One operation bound to a window and its own drawing, the active one.
struct Session {
  YM_Operation* op = new YM_Operation();
  YM_Drawing* drawing = nullptr;
  Session() {
    HWND w = ym_win::create_window(bench_scene::kWidth, bench_scene::kHeight);
    op->init(w, "bench");
    drawing = op->drawing();
    g_active_operation = op;
    g_Undo_Redo_operation = op;
  }
  ~Session() {
    g_Undo_Redo_operation = nullptr;
    delete op;  // with its drawing
    g_temp_list.remove_all();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

YM_Block* line_block(const char* name) {
  auto* b = new YM_Block(Gx_Pt(), YM_String(name), YM_String("d"));
  auto* m = new YM_Line(Gx_Pt(0, 0), Gx_Pt(10, 5));
  m->build_draw();
  b->object_list().add_tail(m);
  b->build_draw();
  return b;
}

// The mixed or the lines-only scene, built and in the drawing.
struct Scene : Session {
  std::vector<YM_Drawable*> entities;
  Gx_Void_List list;

  Scene(long n, bool mixed) {
    use_generated_font();
    YM_Block* block = line_block("b");
    drawing->block_list().add_tail(block);
    long i = 0;
    bench_scene::for_each_line(
        static_cast<int>(n), [&](double x0, double y0, double x1, double y1) {
          YM_Drawable* e = nullptr;
          switch (mixed ? i++ % 10 : 0) {
            case 5:
              e = new YM_Arc(Gx_Pt(x0, y0), 5 + std::fabs(x1 - x0) / 4, 0.3, 2.5);
              break;
            case 6: {
              auto* v = new YM_Pline_Pos[3];
              v[0].point = {x0, y0};
              v[0].bulge = 0.4;
              v[1].point = {x1, y1};
              v[2].point = {x1, y0};
              e = new YM_Polyline(false, 3, v);
              break;
            }
            case 7: {
              auto* t = new YM_Text(Gx_Pt(x0, y0), YM_String("AB12"));
              t->text_style().height(8);
              t->text_style().angle(std::atan2(y1 - y0, x1 - x0));
              e = t;
              break;
            }
            case 8: {
              auto* ins = new YM_Insert(Gx_Pt(x0, y0), 0.2, 1, 1, 1);
              ins->block(block);
              e = ins;
              break;
            }
            case 9: {
              auto* h = new YM_Hatch();
              const Gx_Pt ring[] = {{x0, y0}, {x1, y1}, {x0 + 0.5 * (y0 - y1), y0 + 20}};
              h->loop_add(new Gx_Loop(ring, 3));
              h->get_hatchtype()->name() = "ANSI31";
              h->get_hatchtype()->angle(45);
              e = h;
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
    settle_heap();
  }
  // Deletes the entities after the scene's own (mirror copies).
  void drop_copies() {
    while (drawing->open_obj_list().count() > static_cast<long>(entities.size())) {
      YM_Object* tail = drawing->open_obj_list().get_tail();
      drawing->open_obj_list().remove(tail);
      delete tail;
    }
    g_temp_list.remove_all();
    op->invalidate();
    settle_heap();
  }
};

const Gx_Pt kCentre(bench_scene::kWidth / 2.0, bench_scene::kHeight / 2.0, 0);

Gx_Tran about(const Gx_Tran& inner) {
  const Gx_Tran to = translate_transf(Gx_Vec(-kCentre.x, -kCentre.y, 0));
  return to * inner * to.inverse();
}

void per_entity(benchmark::State& state, double n) {
  state.counters["ents"] = n;
  state.counters["per_ent"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(state.range(0) ? "mixed" : "lines");
}

// ---- grouping ------------------------------------------------------------------------

void Group_Api(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* s = new Scene(state.range(1), state.range(0) != 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(api_ym_create_group(nullptr, s->list));
    state.PauseTiming();
    delete s;
    state.ResumeTiming();
  }
  per_entity(state, static_cast<double>(state.range(1)));
}
void Group_Plain(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* s = new Scene(state.range(1), state.range(0) != 0);
    state.ResumeTiming();
    Gx_Rect box = std::as_const(*s->entities.front()).rect();
    for (YM_Drawable* e : s->entities) box.extend(std::as_const(*e).rect());
    auto* g = new YM_Group();
    g->base_pt(box.center());
    g->object_list() = s->list;
    for (YM_Drawable* e : s->entities) s->drawing->open_obj_list().remove(e);
    g->build_draw();
    s->drawing->add_object(g);
    s->op->redraw_object(g);
    state.PauseTiming();
    delete s;
    state.ResumeTiming();
  }
  per_entity(state, static_cast<double>(state.range(1)));
}

// ---- mirror, rotate, scale -----------------------------------------------------------

void Rotate_Api(benchmark::State& state) {
  Scene s(state.range(1), state.range(0) != 0);
  for (auto _ : state) api_ym_rotate_entity_list(s.list, kCentre, M_PI / 180);
  per_entity(state, static_cast<double>(state.range(1)));
}
void Rotate_Plain(benchmark::State& state) {
  Scene s(state.range(1), state.range(0) != 0);
  const Gx_Tran t = about(rotate_transf(M_PI / 180));
  for (auto _ : state) bench_scene::transform_each(s.entities, t);
  per_entity(state, static_cast<double>(state.range(1)));
}
void Scale_Api(benchmark::State& state) {
  Scene s(state.range(1), state.range(0) != 0);
  for (auto _ : state) api_ym_scale_entity_list(s.list, kCentre, 1.001, 0.999);
  per_entity(state, static_cast<double>(state.range(1)));
}
void Scale_Plain(benchmark::State& state) {
  Scene s(state.range(1), state.range(0) != 0);
  const Gx_Tran t = about(scale_transf(1.001, 0.999, 1.0));
  for (auto _ : state) bench_scene::transform_each(s.entities, t);
  per_entity(state, static_cast<double>(state.range(1)));
}
void Mirror_Api(benchmark::State& state) {
  Scene s(state.range(1), state.range(0) != 0);
  for (auto _ : state) {
    Gx_Void_List copies;
    api_ym_mirror_entity_list(s.list, kCentre, Gx_Uvec(Gx_Vec(0, 1, 0)), copies);
    state.PauseTiming();
    s.drop_copies();
    state.ResumeTiming();
  }
  per_entity(state, static_cast<double>(state.range(1)));
}
void Mirror_Plain(benchmark::State& state) {
  Scene s(state.range(1), state.range(0) != 0);
  const Gx_Tran t = about(reflect_transf(Gx_Vec(1, 0, 0)));
  for (auto _ : state) {
    bench_scene::add_moved_copies(s, t);
    state.PauseTiming();
    s.drop_copies();
    state.ResumeTiming();
  }
  per_entity(state, static_cast<double>(state.range(1)));
}

// ---- simplification ------------------------------------------------------------------

YM_Insert* insert_of(YM_Block* b) {
  auto* i = new YM_Insert(Gx_Pt(1, 1), 0, 1, 1, 1);
  i->block(b);
  return i;
}

// B blocks among n entities, half of them shown in the six ways in turn.
struct Block_Scene : Session {
  Block_Scene(long blocks, long n) {
    const long used = blocks / 2;
    std::vector<YM_Block*> b(static_cast<std::size_t>(blocks));
    char name[32];
    for (long k = 0; k < blocks; ++k) {
      std::snprintf(name, sizeof name, "B%ld", k);
      b[k] = line_block(name);
    }
    // Blocks found by name (the dimensions') lead the list, so the lookups stay short.
    auto by_dimension = [&](long k) { return k < used && k % 6 == 4; };
    for (long k = 0; k < blocks; ++k)
      if (by_dimension(k)) drawing->block_list().add_tail(b[k]);
    for (long k = 0; k < blocks; ++k)
      if (!by_dimension(k)) drawing->block_list().add_tail(b[k]);
    long ents = 0;
    auto add = [&](YM_Drawable* e) {
      e->build_draw();
      drawing->add_object(e);
      ++ents;
      return e;
    };
    std::vector<YM_Drawable*> doomed;
    for (long k = 0; k < used; ++k) {
      switch (k % 6) {
        case 0:
          add(insert_of(b[k]));
          break;
        case 1:  // inside block k - 1, itself shown from the entity list
          b[k - 1]->object_list().add_tail(insert_of(b[k]));
          b[k - 1]->build_draw();
          break;
        case 2: {
          auto* g = new YM_Group();
          g->object_list().add(insert_of(b[k]));
          add(g);
          break;
        }
        case 3: {
          auto* a = new YM_Minsert(Gx_Pt(0, 0), 0, 1, 1, 1, 2, 3, 2, 3);
          a->block(b[k]);
          add(a);
          break;
        }
        case 4: {
          auto* dim = new YM_Dimension();
          std::snprintf(name, sizeof name, "B%ld", k);
          dim->block_name(name, *drawing);
          add(dim);
          break;
        }
        default:
          doomed.push_back(add(insert_of(b[k])));
      }
    }
    for (long k = used; k + 1 < blocks; k += 10) b[k]->object_list().add_tail(insert_of(b[k + 1]));
    // The last way: inserts deleted in one recorded command, kept by the history.
    op->settings().set_long_val(ym_long_key::kUndoSwitch, -1);
    op->undo_redo()->rec_cmd_begin("delete");
    for (YM_Drawable* e : doomed) op->delete_object(e);
    op->undo_redo()->rec_cmd_end();
    op->settings().set_long_val(ym_long_key::kUndoSwitch, 0);
    ents -= static_cast<long>(doomed.size());
    bench_scene::for_each_line(static_cast<int>(n - ents),
                               [&](double x0, double y0, double x1, double y1) {
                                 add(new YM_Line(Gx_Pt(x0, y0), Gx_Pt(x1, y1)));
                               });
    g_temp_list.remove_all();
    settle_heap();
  }
};

// Each entity's kind and, for a reference, its block, folded into a sum.
struct Walk {
  std::uintptr_t sum = 0;
  void entity(YM_Drawable* e) {
    sum += static_cast<std::uintptr_t>(e->object_id());
    if (e->object_id() == YM_Object::kIdInsert || e->object_id() == YM_Object::kIdMinsert)
      sum += reinterpret_cast<std::uintptr_t>(static_cast<YM_Insert*>(e)->block());
    if (e->object_id() == YM_Object::kIdGroup)
      for (void* m : static_cast<YM_Group*>(e)->object_list()) entity(static_cast<YM_Drawable*>(m));
    if (e->object_id() == YM_Object::kIdDimension)
      if (YM_Insert* i = static_cast<YM_Dimension*>(e)->insert()) entity(i);
  }
  void list(YM_Object_List& l) {
    for (YM_Object* o = l.get_head(); o; o = o->next())
      if (o->is_drawable()) entity(static_cast<YM_Drawable*>(o));
  }
};

constexpr long kBlockSceneEntities = 100000;

void Simplify_Api(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* s = new Block_Scene(state.range(0), kBlockSceneEntities);
    state.ResumeTiming();
    benchmark::DoNotOptimize(api_ym_simplify_drawing(*s->drawing));
    state.PauseTiming();
    delete s;
    state.ResumeTiming();
  }
  state.counters["blocks"] = static_cast<double>(state.range(0));
}
void Simplify_Walk(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* s = new Block_Scene(state.range(0), kBlockSceneEntities);
    state.ResumeTiming();
    Walk w;
    w.list(s->drawing->open_obj_list());
    w.list(s->drawing->hide_list());
    for (YM_Object* o = s->drawing->block_list().get_head(); o; o = o->next())
      w.list(static_cast<YM_Block*>(o)->object_list());
    benchmark::DoNotOptimize(w.sum);
    state.PauseTiming();
    delete s;
    state.ResumeTiming();
  }
  state.counters["blocks"] = static_cast<double>(state.range(0));
}

// ---- layer import --------------------------------------------------------------------

constexpr long kImportEntities = 100000;
constexpr long kImportBlocks = 1000;

// A painted source whose entities all lie on layer "A", and an empty target.
struct Import_Scene : Session {
  YM_Drawing* target = new YM_Drawing();
  YM_Layer* layer = new YM_Layer(YM_String("A"));
  std::vector<YM_Block*> blocks;

  Import_Scene() {
    layer->visibility(true);
    drawing->layer_list().add_tail(layer);
    char name[32];
    for (long k = 0; k < kImportBlocks; ++k) {
      std::snprintf(name, sizeof name, "B%ld", k);
      blocks.push_back(line_block(name));
      drawing->block_list().add_tail(blocks.back());
    }
    long i = 0;
    bench_scene::for_each_line(
        static_cast<int>(kImportEntities), [&](double x0, double y0, double x1, double y1) {
          YM_Drawable* e = nullptr;
          if (i % 10 == 9) {
            auto* ins = new YM_Insert(Gx_Pt(x0, y0), 0.2, 1, 1, 1);
            ins->block(blocks[static_cast<std::size_t>((i / 10) % kImportBlocks)]);
            e = ins;
          } else {
            e = new YM_Line(Gx_Pt(x0, y0), Gx_Pt(x1, y1));
          }
          ++i;
          e->general().layer(layer);
          e->build_draw();
          drawing->add_object(e);
          op->draw_object(e);
        });
    g_temp_list.remove_all();
    settle_heap();
  }
  ~Import_Scene() {
    delete target;  // first: its entities may use the source's records
  }
};

void Import_Api(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* s = new Import_Scene();
    state.ResumeTiming();
    benchmark::DoNotOptimize(api_ym_insert_layer(*s->target, *s->drawing, "A"));
    state.PauseTiming();
    delete s;
    state.ResumeTiming();
  }
  state.counters["ents"] = static_cast<double>(kImportEntities);
}
void Import_Plain(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* s = new Import_Scene();
    state.ResumeTiming();
    YM_Object_List& from = s->drawing->open_obj_list();
    for (YM_Object* o = from.get_head(); o;) {
      YM_Object* next = o->next();
      auto* e = static_cast<YM_Drawable*>(o);
      if (e->general().layer() == s->layer) {
        from.remove(e);
        e->next(nullptr);
        e->prev(nullptr);
        s->target->add_object(e);
      }
      o = next;
    }
    for (YM_Block* b : s->blocks) {
      s->drawing->block_list().remove(b);
      s->target->block_list().add_tail(b);
    }
    state.PauseTiming();
    delete s;
    state.ResumeTiming();
  }
  state.counters["ents"] = static_cast<double>(kImportEntities);
}

// Scene arguments: {mixed (1) or lines (0), entities}.
void scenes(benchmark::internal::Benchmark* b) {
  b->Args({1, 100000})->Args({0, 100000})->Args({0, 1000000});
  b->ArgNames({"mixed", "n"})->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

BENCHMARK(Group_Api)->Apply(scenes);
BENCHMARK(Group_Plain)->Apply(scenes);
BENCHMARK(Rotate_Api)->Apply(scenes);
BENCHMARK(Rotate_Plain)->Apply(scenes);
BENCHMARK(Scale_Api)->Apply(scenes);
BENCHMARK(Scale_Plain)->Apply(scenes);
BENCHMARK(Mirror_Api)->Apply(scenes);
BENCHMARK(Mirror_Plain)->Apply(scenes);
BENCHMARK(Simplify_Api)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(Simplify_Walk)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(Import_Api)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Import_Plain)->Unit(benchmark::kMillisecond)->Iterations(3);
