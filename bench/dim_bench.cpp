// Dimensions against the separate entities they consist of, through an operation bound to
// a headless 1920 x 1080 window (drawing y up; see design/benchmarks.md). The dimensions
// are spread over the view by the reference scene's random numbers; their texts are
// stroked with a generated stroke font ("txt.shx" in a scratch fonts folder), or with no
// font at all for the Missing runs.
//
//   Build/kind/N          construct, fill and build N dimensions of the kind (0 to 5)
//   Separate/kind/N       the same lines, arcs, solids and texts as separate entities,
//                         built, in the same run
//   BuildMissingFont/N    kind 0 without any font file: no text strokes
//   Repaint/kind          a full repaint of 10,000 dimensions of the kind at zoom to
//                         extents, against the frame floor
//   RepaintSeparate/kind  the same separate entities
//   UndoMove/N            recording on: N dimensions moved (translate, mode 1) as one
//                         command, then undone and redone
//   TranslateList/N       api_ym_translate_list of N built lines
//   FlatTranslate/N       a plain loop transforming the same points
//
// Counters: ns_per_dim (or ns_per_line), x_floor (repaints), bytes_per_snapshot (undo).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_scene.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_system_resource.h"
#include "core/ym_undo_redo.h"
#include "dimension/ym_dimension.h"
#include "entities/ym_arc.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_draw_nodes.h"
#include "entities/ym_draw_solid.h"
#include "entities/ym_line.h"
#include "entities/ym_make.h"
#include "entities/ym_solid.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/fonts/support_shape_fonts.h"
#include "text/ym_text.h"
#include "view/ym_draw_render.h"

namespace {

using bench_scene::BM_FrameFloor;
using bench_scene::frame_floor;
using bench_scene::kHeight;
using bench_scene::kWidth;

using bench_scene::Clock;
using bench_scene::since;

// A scratch fonts folder with a generated "txt.shx" (digits, point, 'R', '%' and the
// diameter sign as small boxes), or an empty one.
class Fonts {
 public:
  explicit Fonts(bool with_font) {
    char tmpl[] = "/tmp/dim_bench_XXXXXX";
    dir_ = mkdtemp(tmpl);
    if (with_font) {
      using namespace shape_fonts;
      Font f;
      f.kind = Kind::kUnicode;
      const std::vector<Value> box = {{0x60, Field::kCmd},
                                      {0x84, Field::kCmd},
                                      {0x68, Field::kCmd},
                                      {0x8C, Field::kCmd},
                                      {0, Field::kCmd}};
      for (unsigned c : {48u, 49u, 50u, 51u, 52u, 53u, 54u, 55u, 56u, 57u, 46u, 82u, 37u, 8709u})
        f.shapes.push_back({c, "", box});
      std::ofstream(dir_ / "txt.shx", std::ios::binary) << write_shx(f);
    }
    setenv("DARVO_FONTS_DIR", dir_.c_str(), 1);
    g_system_resource.free();
    g_system_resource.init_dir();
  }
  ~Fonts() {
    g_system_resource.free();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path dir_;
};

// An operation on a headless window with an empty drawing; recording off.
struct Host {
  HWND window = nullptr;
  std::unique_ptr<YM_Operation> op;
  Host() {
    window = ym_win::create_window(kWidth, kHeight);
    op = std::make_unique<YM_Operation>();
    op->init(window, new YM_Drawing());
    op->current_layer(nullptr);
  }
  ~Host() {
    op.reset();
    g_temp_list.remove_all();
    ym_win::destroy_window(window);
  }
  YM_Drawing& drawing() { return *op->drawing(); }
};

// The points of dimension i of the kind, about a place of the reference scene.
void fill(YM_Dimension& d, int kind, double x, double y) {
  d.flag(static_cast<unsigned char>(kind));
  switch (kind) {
    case 0:
    case 1:
      d.dim_pt2(Gx_Pt(x, y, 0));
      d.dim_pt3(Gx_Pt(x + 40, y + (kind == 1 ? 20 : 0), 0));
      d.definition_pt(Gx_Pt(x + 40, y + 20, 0));
      d.text_mid(Gx_Pt(x + 20, y + 20, 0));
      break;
    case 2:
      d.dim_pt2(Gx_Pt(x + 40, y, 0));
      d.dim_pt3(Gx_Pt(x, y, 0));
      d.definition_pt(Gx_Pt(x, y, 0));
      d.dim_pt4(Gx_Pt(x + 20, y + 30, 0));
      d.arcdef_pt(Gx_Pt(x + 25, y + 15, 0));
      break;
    case 3:
    case 4:
      d.definition_pt(Gx_Pt(x, y, 0));
      d.dim_pt4(Gx_Pt(x + 30, y, 0));
      d.text_mid(Gx_Pt(x + 10, y + 5, 0));
      break;
    default:
      d.dim_pt4(Gx_Pt(x, y, 0));
      d.dim_pt2(Gx_Pt(x + 40, y, 0));
      d.dim_pt3(Gx_Pt(x + 20, y + 30, 0));
      d.definition_pt(Gx_Pt(x + 25, y + 15, 0));
      break;
  }
}

// Places of the reference scene (the start points of its lines).
std::vector<Gx_Pt> places(int n) {
  std::vector<Gx_Pt> out;
  out.reserve(n);
  bench_scene::for_each_line(n, [&](double x0, double y0, double, double) {
    out.emplace_back(std::fmod(x0, kWidth - 60), std::fmod(y0, kHeight - 60), 0);
  });
  return out;
}

void build_dimensions(YM_Drawing& d, int kind, const std::vector<Gx_Pt>& at) {
  for (const Gx_Pt& p : at) {
    auto* dim = new YM_Dimension();
    fill(*dim, kind, p.x, p.y);
    dim->build_draw();
    d.open_obj_list().add_tail(dim);
  }
}

// The same parts as separate entities: each node of a built model dimension becomes a
// line, an arc, a solid or a text, moved to every place and built.
void build_separate(YM_Drawing& d, int kind, const std::vector<Gx_Pt>& at) {
  YM_Dimension model;
  fill(model, kind, 0, 0);
  model.build_draw();
  char number[YM_Dimension::kTextBufferSize];
  model.get_dim_dec_string(number);
  const std::string text = (kind == 3 ? "%%C" : kind == 4 ? "R" : "") + std::string(number);
  const Gx_Pt text_at = model.text_mid();
  const bool arc = kind == 2 || kind == 5;
  for (const Gx_Pt& p : at) {
    const Gx_Vec v(p.x, p.y, 0);
    for (YM_Draw_Lines_Sets* n :
         {model.ext_line_node1(), model.ext_line_node2(), model.dim_line_node2()}) {
      if (!n || n->get_count() < 2) continue;
      auto* l = new YM_Line(n->get_pts(1)[0] + v, n->get_pts(1)[1] + v);
      l->build_draw();
      d.open_obj_list().add_tail(l);
    }
    if (YM_Draw_Lines_Sets* n = model.dim_line_node1()) {
      const Gx_Pt* q = n->get_pts(0);
      if (arc) {
        auto* a = new YM_Arc(model.angular_center() + v, q[0] + v, q[n->get_pt_count(0) - 1] + v);
        a->build_draw();
        d.open_obj_list().add_tail(a);
      } else {
        auto* l = new YM_Line(q[0] + v, q[1] + v);
        l->build_draw();
        d.open_obj_list().add_tail(l);
      }
    }
    for (YM_Draw_Solid* s : {model.arrow_node1(), model.arrow_node2()}) {
      if (!s) continue;
      auto* solid =
          new YM_Solid(s->points[0] + v, s->points[1] + v, s->points[2] + v, s->points[2] + v);
      solid->build_draw();
      d.open_obj_list().add_tail(solid);
    }
    auto* t = new YM_Text(text_at + v, YM_String(text.c_str()));
    t->text_style().font_lib(model.dim_style().text_style().font_lib());
    t->text_style().height(3.0);
    t->text_style().ali_flag(2);
    t->build_draw();
    d.open_obj_list().add_tail(t);
  }
}

// Time per dimension of `build` (drawing, kind, places) into a new host each iteration,
// with the fonts present or the default fonts missing.
template <class Build>
void time_builds(benchmark::State& state, int kind, int n, bool fonts_present, Build build) {
  Fonts fonts(fonts_present);
  const std::vector<Gx_Pt> at = places(n);
  double seconds = 0;
  for (auto _ : state) {
    Host h;
    const auto t0 = Clock::now();
    build(h.drawing(), kind, at);
    seconds += since(t0);
  }
  state.counters["ns_per_dim"] = seconds * 1e9 / (double(n) * state.iterations());
}

void BM_Build(benchmark::State& state) {
  time_builds(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true,
              build_dimensions);
}

void BM_Separate(benchmark::State& state) {
  time_builds(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true,
              build_separate);
}

void BM_BuildMissingFont(benchmark::State& state) {
  time_builds(state, 0, static_cast<int>(state.range(0)), false, build_dimensions);
}

void repaint(benchmark::State& state, bool separate) {
  const int kind = static_cast<int>(state.range(0));
  const int n = 10000;
  Fonts fonts(true);
  Host h;
  const std::vector<Gx_Pt> at = places(n);
  if (separate)
    build_separate(h.drawing(), kind, at);
  else
    build_dimensions(h.drawing(), kind, at);
  h.op->zoom_all();
  YM_Draw_Render& view = *h.op->cur_draw_render();
  HDC dc = GetDC(h.window);
  view.update_flag(true);
  view.draw(dc);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    view.update_flag(true);
    view.draw(dc);
    benchmark::ClobberMemory();
    seconds += since(t0);
  }
  ReleaseDC(h.window, dc);
  state.counters["x_floor"] = seconds / state.iterations() / frame_floor();
}

void BM_Repaint(benchmark::State& state) {
  repaint(state, false);
}
void BM_RepaintSeparate(benchmark::State& state) {
  repaint(state, true);
}

void BM_UndoMove(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Fonts fonts(true);
  Host h;
  build_dimensions(h.drawing(), 0, places(n));
  double seconds = 0;
  long long snapshot_bytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const long long before = bench_scene::live_heap_bytes();
    h.op->rec_cmd_begin("move");
    for (YM_Object* o = h.drawing().open_obj_list().get_head(); o; o = o->next())
      static_cast<YM_Drawable*>(o)->translate(translate_transf(1, 1, 0), 1);
    h.op->rec_cmd_end();
    snapshot_bytes = bench_scene::live_heap_bytes() - before;
    Gx_Void_List touched;
    h.op->undo(touched);
    Gx_Void_List again;
    h.op->redo(again);
    seconds += since(t0);
  }
  state.counters["ns_per_dim"] = seconds * 1e9 / (double(n) * state.iterations());
  state.counters["bytes_per_snapshot"] = double(snapshot_bytes) / n;
}

std::vector<YM_Line*> scene_lines(YM_Drawing& d, int n) {
  std::vector<YM_Line*> lines;
  bench_scene::for_each_line(n, [&](double x0, double y0, double x1, double y1) {
    auto* l = new YM_Line(Gx_Pt(x0, y0), Gx_Pt(x1, y1));
    l->build_draw();
    d.open_obj_list().add_tail(l);
    lines.push_back(l);
  });
  return lines;
}

void BM_TranslateList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Host h;
  std::vector<YM_Line*> lines = scene_lines(h.drawing(), n);
  Gx_Void_List list;
  for (YM_Line* l : lines) list.add(l);
  const Gx_Tran t = translate_transf(0.5, -0.5, 0);
  for (auto _ : state) benchmark::DoNotOptimize(api_ym_translate_list(list, t));
  state.counters["ns_per_line"] = benchmark::Counter(
      double(n) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FlatTranslate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Start, end and the two tessellated points of each line, as the entities hold them.
  std::vector<Gx_Pt> pts(static_cast<size_t>(n) * 4);
  bench_scene::for_each_line(n, [&, i = 0](double x0, double y0, double x1, double y1) mutable {
    pts[i++] = Gx_Pt(x0, y0);
    pts[i++] = Gx_Pt(x1, y1);
    pts[i++] = Gx_Pt(x0, y0);
    pts[i++] = Gx_Pt(x1, y1);
  });
  const Gx_Tran t = translate_transf(0.5, -0.5, 0);
  for (auto _ : state) {
    for (Gx_Pt& p : pts) p *= t;
    benchmark::DoNotOptimize(pts.data());
  }
  state.counters["ns_per_line"] = benchmark::Counter(
      double(n) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void kinds_and_sizes(benchmark::internal::Benchmark* b) {
  for (int kind = 0; kind < 6; ++kind)
    for (int n : {1000, 10000, 100000}) b->Args({kind, n});
}

BENCHMARK(BM_FrameFloor);
BENCHMARK(BM_Build)->Apply(kinds_and_sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Separate)->Apply(kinds_and_sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildMissingFont)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Repaint)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintSeparate)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TranslateList)->Arg(10000)->Arg(100000);
BENCHMARK(BM_FlatTranslate)->Arg(10000)->Arg(100000);

}  // namespace
