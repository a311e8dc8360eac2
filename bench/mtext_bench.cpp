// Multi-line and path text.
//
//  - MtextBuild/<lines>: build_draw of a multi-line text of that many lines of eight words
//    (wrapping on, a width the eight words fit), a height and a colour code every 100
//    lines; the time per line (items: lines) should stay flat from 100 to 10,000 lines;
//  - PiecesAsTexts/<lines>: the same words stroked as single-line texts (made, styled and
//    built with the stroke-font builder), the work the layout adds to; MtextBuild should
//    stay within 3x of it;
//  - PathText/<vertices>: build_draw of a path text of 10,000 characters on a polyline of
//    that many vertices (repetition off, a pitch that fills the path); linear in vertices
//    plus characters.
// The font is a generated compiled font of boxes in a scratch fonts folder.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_scene.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_system_resource.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_pt_set.h"
#include "tests/fonts/support_shape_fonts.h"
#include "text/ym_mtext.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"
#include "text/ym_trace_text.h"

namespace {

struct Engine {
  Engine() {
    char tmpl[] = "/tmp/mtext_bench_XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    using namespace shape_fonts;
    Font f = arch_ascii_font();
    std::ofstream(std::filesystem::path(tmpl) / "txt.shx", std::ios::binary) << write_shx(f);
    setenv("DARVO_FONTS_DIR", tmpl, 1);
    g_system_resource.init_dir();
    drawing = new YM_Drawing();
    op = new YM_Operation();
    op->drawing(drawing);
    ym_renew_default_text_style();
  }
  YM_Drawing* drawing = nullptr;
  YM_Operation* op = nullptr;
};

Engine& engine() {
  static Engine* e = new Engine();
  return *e;
}

const char* const kWords[] = {"alpha", "bravo", "delta", "gamma",
                              "kilos", "metro", "omega", "sigma"};

std::string mtext_string(int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i) {
    if (i) s += "\\P";
    if (i % 100 == 50) s += "{\\H3;\\C1;";
    for (int w = 0; w < 8; ++w) {
      if (w) s += ' ';
      s += kWords[(i + w) % 8];
    }
    if (i % 100 == 50) s += '}';
  }
  return s;
}

void MtextBuild(benchmark::State& state) {
  Engine& e = engine();
  const int lines = static_cast<int>(state.range(0));
  const std::string text = mtext_string(lines);
  YM_Mtext m(Gx_Pt(0, 0), text.c_str());
  m.init_text_style(*e.drawing, nullptr);
  m.set_width(1000);
  m.set_boxwid(1000);
  for (auto _ : state) {
    m.build_draw();
    benchmark::DoNotOptimize(m.text_list().get_count());
  }
  state.SetItemsProcessed(state.iterations() * lines);  // lines per second
}
BENCHMARK(MtextBuild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void PiecesAsTexts(benchmark::State& state) {
  engine();
  const int lines = static_cast<int>(state.range(0));
  YM_Text_Style style("s", "txt.shx", nullptr, 2.5, 1, 0, 0, 0, 0, 1, 1);
  for (auto _ : state) {
    std::vector<YM_Text*> texts;
    texts.reserve(static_cast<std::size_t>(lines) * 15);
    for (int i = 0; i < lines; ++i) {
      for (int w = 0; w < 8; ++w) {
        auto* t = new YM_Text(Gx_Pt(), YM_String(kWords[(i + w) % 8]));
        t->init_text_style(&style);
        t->build_draw0();
        texts.push_back(t);
        if (w < 7) {
          auto* blank = new YM_Text(Gx_Pt(), YM_String(" "));
          blank->init_text_style(&style);
          blank->build_draw0();
          texts.push_back(blank);
        }
      }
    }
    for (YM_Text* t : texts) delete t;
  }
  state.SetItemsProcessed(state.iterations() * lines);  // lines per second
}
BENCHMARK(PiecesAsTexts)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void PathText(benchmark::State& state) {
  engine();
  const int vertices = static_cast<int>(state.range(0));
  std::vector<Gx_Pt> pts;
  pts.reserve(static_cast<std::size_t>(vertices));
  bench_scene::Xorshift64 r;
  for (int i = 0; i < vertices; ++i) pts.emplace_back(i * 1.0, 5.0 * r.next());
  const std::string text(10000, 'A');
  YM_Trace_Text t;
  t.str(text.c_str());
  t.pt_set(Gx_Pt_Set(vertices, pts.data()));
  t.att(1);
  t.space(static_cast<double>(vertices) / 10001.0);
  for (auto _ : state) {
    t.build_draw();
    benchmark::DoNotOptimize(t.text_list().get_count());
  }
  state.counters["characters"] = t.text_list().get_count();
}
BENCHMARK(PathText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
