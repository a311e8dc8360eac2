// Single-line text: stroking lines of Latin and GBK characters, against the glyph lookup
// alone in the same run.
//
//  - ShxText/<chars>: shxtext_to_ptsets of a line of that many characters (Latin and GBK
//    alternating in runs) over two generated fonts; ShxLookup/<chars>: char_2_ptlist of
//    the same codes from the same fonts, lists freed, nothing laid out;
//  - TtfText/<chars>: ttftext_to_ptsets of such a line in DejaVu Sans and WenQuanYi Micro
//    Hei; TtfLookup/<chars>: GetGlyphOutlineA of the same codes (size, then data) with one
//    font of each face made once;
//  - TtfShortLineByFile: lines of 10 characters whose fonts are named by file.
// Each reports the time per character ("per_char"); the targets are ShxText within 2x of
// ShxLookup and TtfText within 3x of TtfLookup, flat from 1,000 to 100,000 characters.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "entities/ym_draw_lines_sets.h"
#include "fonts/ym_shx_library.h"
#include "fonts/ym_ttf_library.h"
#include "fonts/ym_ttf_outline.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/user.h"
#include "tests/fonts/support_shape_fonts.h"
#include "text/ym_text_builders.h"
#include "text/ym_text_style.h"

namespace {

using namespace shape_fonts;

YM_Shx_Library* load(const Font& f) {
  const std::string bytes = write_shx(f);
  auto* lib = new YM_Shx_Library();
  lib->load_shx_data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return lib;
}

// Latin letters and GBK characters of the first level-1 row, each a few strokes.
struct Fonts {
  YM_Shx_Library* main;
  YM_Shx_Library* big;
  Fonts() {
    const Value up{2, Field::kCmd}, end{0, Field::kCmd};
    auto v = [](long b) { return Value{b, Field::kCmd}; };
    Font latin;
    latin.kind = Kind::kShapes;
    for (unsigned c = 'A'; c <= 'Z'; ++c)
      latin.shapes.push_back({c, "l", {v(0x84), v(0x40), v(0x8C), v(0x4C), up, v(0x20), end}});
    latin.shapes.push_back({' ', "sp", {up, v(0x60), end}});
    main = load(latin);
    Font gbk;
    gbk.kind = Kind::kBig;
    for (unsigned c = 0xB0A1; c <= 0xB0FE; ++c)
      gbk.shapes.push_back({c, "g", {v(0x84), v(0x80), v(0x8C), v(0x88), up, v(0xA0), end}});
    big = load(gbk);
  }
};
const Fonts& fonts() {
  static const Fonts f;
  return f;
}

// A line of n characters: runs of eight Latin letters and a blank, then four GBK ones.
std::string line_of(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    const int k = i % 13;
    if (k < 8) {
      s += static_cast<char>('A' + (i % 26));
    } else if (k == 8) {
      s += ' ';
    } else {
      s += static_cast<char>(0xB0);
      s += static_cast<char>(0xA1 + (i % 94));
    }
  }
  return s;
}

std::vector<unsigned long> codes_of(const std::string& s) {
  std::vector<unsigned long> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0x80) {
      out.push_back(b * 256UL + static_cast<unsigned char>(s[i + 1]));
      i += 2;
    } else {
      out.push_back(b);
      ++i;
    }
  }
  return out;
}

void per_char(benchmark::State& state, int n) {
  state.counters["per_char"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ShxText(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string text = line_of(n);
  YM_Text_Style style;
  style.font_lib(fonts().main);
  style.big_font_lib(fonts().big);
  style.height(2.5);
  int points = 0;
  for (auto _ : state) {
    YM_Draw_Lines_Sets node;
    Gx_Rect box;
    Gx_Pt corners[4];
    double advance = 0;
    benchmark::DoNotOptimize(
        shxtext_to_ptsets(text.c_str(), Gx_Pt(1, 2, 0), style, &node, box, corners, &advance));
    points = node.total();
  }
  per_char(state, n);
  state.counters["points_per_char"] = double(points) / n;
}

void ShxLookup(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<unsigned long> codes = codes_of(line_of(n));
  for (auto _ : state) {
    Gx_Pt pen;
    for (unsigned long c : codes) {
      Gx_Void_List out;
      YM_Shx_Library* lib = c >= 0x100 ? fonts().big : fonts().main;
      lib->char_2_ptlist(c, out, pen, 2.5, 1.0, false);
      for (void* p : out) delete static_cast<Gx_Pt_List*>(p);
    }
    benchmark::DoNotOptimize(pen);
  }
  per_char(state, n);
}

void TtfText(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string text = line_of(n);
  YM_TTF_Library latin("DejaVu Sans"), gbk("WenQuanYi Micro Hei");
  YM_Text_Style style;
  style.font_lib(&latin);
  style.big_font_lib(&gbk);
  style.height(2.5);
  int points = 0;
  for (auto _ : state) {
    YM_Draw_Lines_Sets node;
    Gx_Rect box;
    benchmark::DoNotOptimize(ttftext_to_ptsets(text.c_str(), Gx_Pt(1, 2, 0), style, &node, box));
    points = node.total();
  }
  per_char(state, n);
  state.counters["points_per_char"] = double(points) / n;
}

// Short lines whose fonts are named by file: the face lookup through the installed-font
// tables is paid once per line.
void TtfShortLineByFile(benchmark::State& state) {
  YM_TTF_Library latin("DejaVuSans.ttf"), gbk("wqy-microhei.ttc");
  YM_Text_Style style;
  style.font_lib(&latin);
  style.big_font_lib(&gbk);
  style.height(2.5);
  const std::string text = line_of(10);
  for (auto _ : state) {
    YM_Draw_Lines_Sets node;
    Gx_Rect box;
    benchmark::DoNotOptimize(ttftext_to_ptsets(text.c_str(), Gx_Pt(1, 2, 0), style, &node, box));
  }
  per_char(state, 10);
}

void TtfLookup(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<unsigned long> codes = codes_of(line_of(n));
  HDC dc = GetDC(nullptr);
  HFONT latin = CreateFontA(100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY,
                            FF_SWISS, "DejaVu Sans");
  HFONT gbk = CreateFontA(100, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, PROOF_QUALITY,
                          FF_SWISS, "WenQuanYi Micro Hei");
  MAT2 identity{};
  identity.eM11 = FloatToFixed(1.0);
  identity.eM22 = FloatToFixed(1.0);
  std::vector<unsigned char> buffer;
  for (auto _ : state) {
    for (unsigned long c : codes) {
      ym_win::SelectedObject selected(dc, c >= 0x100 ? gbk : latin);
      GLYPHMETRICS gm{};
      const DWORD need = GetGlyphOutlineA(dc, UINT(c), GGO_NATIVE, &gm, 0, nullptr, &identity);
      if (need == GDI_ERROR || need == 0) continue;
      buffer.assign(need, 0);
      benchmark::DoNotOptimize(
          GetGlyphOutlineA(dc, UINT(c), GGO_NATIVE, &gm, need, buffer.data(), &identity));
    }
  }
  DeleteObject(latin);
  DeleteObject(gbk);
  ReleaseDC(nullptr, dc);
  per_char(state, n);
}

}  // namespace

BENCHMARK(ShxText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ShxLookup)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(TtfText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(TtfShortLineByFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(TtfLookup)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
