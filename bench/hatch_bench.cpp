// Hatching and group speed, against the software GDI's own polygon fill of the same loops
// in the same run.
//
// Scenes (drawing units = pixels, 1000 units tall, so spacing 1 lays 1,000 scan lines):
//  - ring:    a wavy ring, outer and inner wavy boundaries of N/2 vertices each
//             (10,000 by default);
//  - gons:    1,000 concentric 64-gons;
//  - squares: a 40 x 25 grid of touching squares (1,000 loops).
// Benchmarks:
//  - ScanFill/scene/angle and GdiPolyPolygon/scene: the scan-line fill of the loops at
//    angles 0 and 45, and PolyPolygon (alternate fill) of the same loops on a 1000-row
//    frame;
//  - ScanFillRing/vertices (10k, 100k, 1M) and ScanFillLines/lines (1,000 to 8,000 lines
//    over the 10k ring): growth in vertices and in lines;
//  - PatternFillRing/families: the pattern-line fill of the ring, one continuous family
//    or two dashed ones, at 1,000 lines per family;
//  - PaintHatch/kind: painting the built line, solid and gradient hatch of the ring onto
//    the frame (compare with GdiPolyPolygon/ring);
//  - GetLoopData/vertices: the loop records of the ring;
//  - Group*/members (10k, 100k, 1M): build_draw, draw, set_int(-200) with undo and redo,
//    destruction of a group of minimal member entities (so the group's own work shows).
// Counter "lines" = fill lines laid per iteration.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_scene.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_property_codes.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_group.h"
#include "hatch/ym_hatch.h"
#include "hatch/ym_hatch_type.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_sets.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/gdi.h"

namespace {

constexpr int kRows = 1000;

// An operation with a drawing and a recorder (entity constructors and hatch painting
// read the active operation).
struct Scene {
  YM_Drawing* drawing = new YM_Drawing();
  YM_Operation* op = new YM_Operation();
  Scene() {
    op->drawing(drawing);
    g_Undo_Redo_operation = op;
  }
  ~Scene() {
    op->drawing(nullptr);
    g_Undo_Redo_operation = nullptr;
    delete op;
    delete drawing;
  }
  YM_Undo_Redo& rec() { return *op->undo_redo(); }
};

struct Frame {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  HBRUSH brush;
  HGDIOBJ old_brush;
  HPEN pen;
  HGDIOBJ old_pen;
  Frame() {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateCompatibleBitmap(dc, kRows, kRows);
    old = SelectObject(dc, bmp);
    brush = CreateSolidBrush(RGB(200, 40, 40));
    old_brush = SelectObject(dc, brush);
    pen = CreatePen(PS_SOLID, 1, RGB(40, 200, 40));
    old_pen = SelectObject(dc, pen);
  }
  ~Frame() {
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

using Rings = std::vector<std::vector<Gx_Pt>>;

// Scaled so that y spans [0, height].
Rings wavy_ring(int vertices, double height = kRows) {
  const int n = std::max(vertices / 2, 8);
  const double c = height / 2, outer = height / 2 - 1, inner = height / 4;
  Rings out(2);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double wo = outer * (0.92 + 0.08 * std::sin(40 * a));
    const double wi = inner * (0.9 + 0.1 * std::sin(25 * a));
    out[0].emplace_back(c + wo * std::cos(a), c + wo * std::sin(a));
    out[1].emplace_back(c + wi * std::cos(a), c + wi * std::sin(a));
  }
  return out;
}

Rings concentric_gons() {
  Rings out;
  const double c = kRows / 2.0;
  for (int k = 1; k <= 1000; ++k) {
    const double r = (kRows / 2.0 - 1) * k / 1000.0;
    std::vector<Gx_Pt> ring;
    for (int i = 0; i < 64; ++i) {
      const double a = 2 * M_PI * i / 64 + 0.01 * k;
      ring.emplace_back(c + r * std::cos(a), c + r * std::sin(a));
    }
    out.push_back(std::move(ring));
  }
  return out;
}

Rings square_grid() {
  Rings out;
  const double s = kRows / 25.0;
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 40; ++col) {
      const double x = col * s, y = row * s;
      out.push_back({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}});
    }
  return out;
}

Rings scene_of(int which) {
  switch (which) {
    case 0:
      return wavy_ring(10000);
    case 1:
      return concentric_gons();
    default:
      return square_grid();
  }
}

struct Loops {
  Gx_Void_List list;
  explicit Loops(const Rings& rings) {
    for (const auto& r : rings) list.add(new Gx_Loop(r.data(), static_cast<int>(r.size())));
  }
  ~Loops() {
    for (void* p : list) delete static_cast<Gx_Loop*>(p);
  }
};

void free_sets(Gx_Void_List& out) {
  for (void* p : out) delete static_cast<Gx_Pt_Sets*>(p);
  out.remove_all();
}

const char* const kSceneNames[] = {"ring", "gons", "squares"};

// ---- scan-line fill vs the GDI's polygon fill -------------------------------------------

void BM_ScanFill(benchmark::State& state) {
  const Rings rings = scene_of(static_cast<int>(state.range(0)));
  Loops loops(rings);
  YM_Hatch_Type type;
  type.angle(static_cast<double>(state.range(1)));
  long lines = 0;
  for (auto _ : state) {
    Gx_Void_List unused, out;
    type.render_loops_to_ptsets_list_My(loops.list, unused, out);
    lines = out.get_count();
    free_sets(out);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetLabel(kSceneNames[state.range(0)]);
}
BENCHMARK(BM_ScanFill)
    ->ArgsProduct({{0, 1, 2}, {0, 45}})
    ->ArgNames({"scene", "angle"})
    ->Unit(benchmark::kMillisecond);

void BM_GdiPolyPolygon(benchmark::State& state) {
  const Rings rings = scene_of(static_cast<int>(state.range(0)));
  std::vector<POINT> pts;
  std::vector<int> counts;
  for (const auto& r : rings) {
    for (const Gx_Pt& p : r)
      pts.push_back(POINT{static_cast<LONG>(p.x), static_cast<LONG>(kRows - 1 - p.y)});
    counts.push_back(static_cast<int>(r.size()));
  }
  Frame f;
  SetPolyFillMode(f.dc, ALTERNATE);
  for (auto _ : state) {
    PolyPolygon(f.dc, pts.data(), counts.data(), static_cast<int>(counts.size()));
    benchmark::ClobberMemory();
  }
  state.SetLabel(kSceneNames[state.range(0)]);
}
BENCHMARK(BM_GdiPolyPolygon)->DenseRange(0, 2)->ArgName("scene")->Unit(benchmark::kMillisecond);

void BM_ScanFillRing(benchmark::State& state) {
  Loops loops(wavy_ring(static_cast<int>(state.range(0))));
  YM_Hatch_Type type;
  for (auto _ : state) {
    Gx_Void_List unused, out;
    type.render_loops_to_ptsets_list_My(loops.list, unused, out);
    free_sets(out);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScanFillRing)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("vertices")
    ->Unit(benchmark::kMillisecond);

void BM_ScanFillLines(benchmark::State& state) {
  // The same 10k ring, taller: more lines at the same spacing.
  Loops loops(wavy_ring(10000, static_cast<double>(state.range(0))));
  YM_Hatch_Type type;
  long lines = 0;
  for (auto _ : state) {
    Gx_Void_List unused, out;
    type.render_loops_to_ptsets_list_My(loops.list, unused, out);
    lines = out.get_count();
    free_sets(out);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ScanFillLines)
    ->RangeMultiplier(2)
    ->Range(1000, 8000)
    ->ArgName("lines")
    ->Unit(benchmark::kMillisecond);

// ---- pattern-line fill -------------------------------------------------------------------

void BM_PatternFillRing(benchmark::State& state) {
  Loops loops(wavy_ring(10000));
  YM_Hatch_Type type;
  type.set_definition_text(state.range(0) == 1 ? "0,0,0,0,1"
                                               : "0,0,0,0,1,5,-2;90,0,0,0,1,3,-1,0,-1");
  long lines = 0;
  for (auto _ : state) {
    Gx_Void_List scratch, out;
    type.render_loops_to_ptsets_list(loops.list, scratch, out);
    lines = out.get_count();
    free_sets(out);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetLabel(state.range(0) == 1 ? "continuous" : "two dashed");
}
BENCHMARK(BM_PatternFillRing)->Arg(1)->Arg(2)->ArgName("families")->Unit(benchmark::kMillisecond);

// ---- painting hatches and loop records ---------------------------------------------------

void BM_PaintHatch(benchmark::State& state) {
  Scene scene;
  auto* h = new YM_Hatch();
  for (const auto& r : wavy_ring(10000))
    h->loop_add(new Gx_Loop(r.data(), static_cast<int>(r.size())));
  h->get_hatchtype()->name() = "ANSI31";
  h->general().color(0x00FF00);
  const int kind = static_cast<int>(state.range(0));
  if (kind == 1) h->set_solidfill(true);
  if (kind == 2) {
    h->is_gradient(true);
    h->gradient_color0(0x0000FF);
    h->gradient_color1(0xFF0000);
    h->gradient_name("LINEAR");
  }
  h->build_draw();
  scene.drawing->open_obj_list().add_tail(h);
  Frame f;
  Gx_Qdc none;
  // Drawing y up onto the 1000-row frame.
  Gx_Tran view = scale_transf(1, -1, 1) * translate_transf(0, kRows - 1);
  for (auto _ : state) {
    h->draw(f.dc, none, view);
    benchmark::ClobberMemory();
  }
  const char* names[] = {"lines", "solid", "gradient"};
  state.SetLabel(names[kind]);
}
BENCHMARK(BM_PaintHatch)->DenseRange(0, 2)->ArgName("kind")->Unit(benchmark::kMillisecond);

void BM_GetLoopData(benchmark::State& state) {
  Scene scene;
  YM_Hatch h;
  for (const auto& r : wavy_ring(static_cast<int>(state.range(0))))
    h.loop_add(new Gx_Loop(r.data(), static_cast<int>(r.size())));
  for (auto _ : state) {
    char* text = h.GetLoopData();
    benchmark::DoNotOptimize(text);
    delete[] text;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetLoopData)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("vertices")
    ->Unit(benchmark::kMillisecond);

// ---- groups ------------------------------------------------------------------------------

// A minimal member: a box, a colour, a clone; drawing sets one pixel.
class Member : public YM_Drawable {
 public:
  YM_ID object_id() const override { return kIdPoint; }
  YM_Type object_type() const override { return kTypeGeom; }
  bool copy_to(YM_Object*& target) override {
    if (!target) target = new Member();
    return YM_Drawable::copy_to(target);
  }
  void draw(HDC dc, Gx_Qdc&, Gx_Tran& view) override {
    const Gx_Pt p = std::as_const(*this).rect().lt * view;
    if (dc) SetPixel(dc, static_cast<int>(p.x) & 1023, static_cast<int>(p.y) & 1023, 0);
  }
};

YM_Group* group_of(long n) {
  auto* g = new YM_Group();
  bench_scene::Xorshift64 r;
  for (long i = 0; i < n; ++i) {
    auto* m = new Member();
    const double x = 1000 * r.next(), y = 1000 * r.next();
    m->rect().set_two_points(Gx_Pt(x, y + 1), Gx_Pt(x + 1, y));
    g->object_list().add(m);
  }
  return g;
}

void BM_GroupBuildDraw(benchmark::State& state) {
  Scene scene;
  YM_Group* g = group_of(state.range(0));
  for (auto _ : state) g->build_draw();
  delete g;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GroupDraw(benchmark::State& state) {
  Scene scene;
  YM_Group* g = group_of(state.range(0));
  Frame f;
  Gx_Qdc none;
  Gx_Tran view;
  for (auto _ : state) g->draw(f.dc, none, view);
  delete g;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GroupColourUndoRedo(benchmark::State& state) {
  Scene scene;
  YM_Group* g = group_of(state.range(0));
  scene.drawing->open_obj_list().add_tail(g);
  long color = 1;
  for (auto _ : state) {
    scene.rec().rec_cmd_begin("colour");  // also frees the command undone last time
    g->set_int(ym_entity_code::kColor, ++color);
    scene.rec().rec_cmd_end();
    Gx_Void_List touched;
    scene.rec().undo(touched);
    touched.remove_all();
    scene.rec().redo(touched);
    touched.remove_all();
    scene.rec().undo(touched);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GroupDestroy(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    YM_Group* g = group_of(state.range(0));
    state.ResumeTiming();
    delete g;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_GroupBuildDraw)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->ArgName("members")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupDraw)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->ArgName("members")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupColourUndoRedo)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->ArgName("members")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupDestroy)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->ArgName("members")
    ->Unit(benchmark::kMillisecond);

}  // namespace
