// Stroke fonts: loading compiled fonts and shape sources against a bare pass over the
// same bytes, and stroking characters against a bare decode of the same shape bytes.
//
//  - ShxLoad/<glyphs>, ShxCopyRecords/<glyphs>: loading a compiled big font of that many
//    glyphs from memory, against walking its index and copying each record once;
//  - ShpLoad/<glyphs>, ShpTokens/<glyphs>: loading its source, against splitting the text
//    into tokens;
//  - the same for the test font (kst32b, glyphs = 0) when the outside test data exists;
//  - Stroke/<glyphs>: char_2_ptlist of 100,000 codes from a font of that many glyphs of
//    the same shapes; DecodeBare: the same shape bytes decoded into one point array.
// Loading should stay linear in glyphs (the time per glyph is reported), stroking flat in
// glyph count.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/ym_shp_library.h"
#include "fonts/ym_shx_library.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"
#include "tests/fonts/support_shape_fonts.h"

namespace {

using namespace shape_fonts;

Font make_font(int n) {
  return many_glyph_font(n);
}

struct Sample {
  std::string shx;
  std::string shp;
};

const Sample& sample(int glyphs) {
  static std::vector<std::pair<int, Sample>> cache;
  for (auto& [n, s] : cache)
    if (n == glyphs) return s;
  Sample s;
  if (glyphs == 0) {
    for (const char* dir : {"../shared/testdata/fonts/", "../../shared/testdata/fonts/",
                            "../../../shared/testdata/fonts/"}) {
      std::ifstream a(std::string(dir) + "kst32b.shx", std::ios::binary);
      std::ifstream b(std::string(dir) + "kst32b.shp", std::ios::binary);
      if (a && b) {
        s.shx.assign(std::istreambuf_iterator<char>(a), {});
        s.shp.assign(std::istreambuf_iterator<char>(b), {});
        break;
      }
    }
  } else {
    const Font f = make_font(glyphs);
    s.shx = write_shx(f);
    s.shp = write_shp(f);
  }
  cache.emplace_back(glyphs, std::move(s));
  return cache.back().second;
}

void ShxLoad(benchmark::State& state) {
  const Sample& s = sample(int(state.range(0)));
  if (s.shx.empty()) return state.SkipWithError("test font absent");
  int glyphs = 0;
  for (auto _ : state) {
    YM_Shx_Library lib;
    lib.load_shx_data(reinterpret_cast<const unsigned char*>(s.shx.data()), s.shx.size());
    glyphs = lib.glyph_count();
    benchmark::DoNotOptimize(glyphs);
  }
  state.counters["glyphs"] = glyphs;
  state.counters["per_glyph"] = benchmark::Counter(
      double(glyphs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Walks the records the way the reader must (index or chain) and copies each once.
void ShxCopyRecords(benchmark::State& state) {
  const Sample& s = sample(int(state.range(0)));
  if (s.shx.empty()) return state.SkipWithError("test font absent");
  const unsigned char* d = reinterpret_cast<const unsigned char*>(s.shx.data());
  const std::size_t size = s.shx.size();
  auto u16 = [&](std::size_t at) { return unsigned(d[at]) | (unsigned(d[at + 1]) << 8); };
  const bool unicode = s.shx.compare(0, 18, "AutoCAD-86 unifont") == 0;
  for (auto _ : state) {
    std::vector<std::vector<unsigned char>> recs;
    if (unicode) {
      std::size_t at = 31 + u16(29);
      while (size - at >= 4) {
        const unsigned len = u16(at + 2);
        if (len > size - at - 4) break;
        recs.emplace_back(d + at + 4, d + at + 4 + len);
        at += 4 + len;
      }
    } else {
      const unsigned n = u16(27), r = u16(29);
      const std::size_t index = 31 + 4 * r;
      for (unsigned i = 0; i < n; ++i) {
        const std::size_t e = index + 8 * i;
        const unsigned len = u16(e + 2);
        const std::size_t off = u16(e + 4) | (std::size_t(u16(e + 6)) << 16);
        recs.emplace_back(d + off, d + off + len);
      }
    }
    benchmark::DoNotOptimize(recs.data());
  }
}

void ShpLoad(benchmark::State& state) {
  const Sample& s = sample(int(state.range(0)));
  if (s.shp.empty()) return state.SkipWithError("test font absent");
  int glyphs = 0;
  for (auto _ : state) {
    YM_Shp_Library lib;
    lib.load_text(s.shp.data(), s.shp.size());
    glyphs = lib.glyph_count();
    benchmark::DoNotOptimize(glyphs);
  }
  state.counters["glyphs"] = glyphs;
  state.counters["per_glyph"] = benchmark::Counter(
      double(glyphs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Splits the text into tokens at commas and line ends.
void ShpTokens(benchmark::State& state) {
  const Sample& s = sample(int(state.range(0)));
  if (s.shp.empty()) return state.SkipWithError("test font absent");
  for (auto _ : state) {
    std::vector<std::string_view> tokens;
    std::string_view t(s.shp);
    std::size_t start = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == ',' || t[i] == '\n') {
        tokens.push_back(t.substr(start, i - start));
        start = i + 1;
      }
    }
    benchmark::DoNotOptimize(tokens.data());
  }
}

constexpr int kStrokeCodes = 100000;

void Stroke(benchmark::State& state) {
  const int glyphs = int(state.range(0));
  const Sample& s = sample(glyphs);
  YM_Shx_Library lib;
  lib.load_shx_data(reinterpret_cast<const unsigned char*>(s.shx.data()), s.shx.size());
  for (auto _ : state) {
    Gx_Pt pen;
    for (int i = 0; i < kStrokeCodes; ++i) {
      Gx_Void_List out;
      lib.char_2_ptlist(0x100 + unsigned((i * 7919) % glyphs), out, pen, 10.0, 1.0, false);
      for (void* p : out) delete static_cast<Gx_Pt_List*>(p);
    }
    benchmark::DoNotOptimize(pen);
  }
}

// The same three shapes' bytes decoded into one array of points, with no lists.
void DecodeBare(benchmark::State& state) {
  const Font f = make_font(3);
  std::vector<std::string> bytes;
  for (const Shape& sh : f.shapes) {
    std::string b;
    for (const Value& v : sh.values) {
      if (v.f == Field::kSub) b += char(v.v >> 8);
      b += char(v.v);
    }
    bytes.push_back(b);
  }
  static const double dx[16] = {1, 1, 1, .5, 0, -.5, -1, -1, -1, -1, -1, -.5, 0, .5, 1, 1};
  static const double dy[16] = {0, .5, 1, 1, 1, 1, 1, .5, 0, -.5, -1, -1, -1, -1, -1, -.5};
  std::vector<Gx_Pt> pts;
  for (auto _ : state) {
    pts.clear();
    for (int i = 0; i < kStrokeCodes; ++i) {
      const std::string& b = bytes[i % 3];
      double x = 0, y = 0;
      for (std::size_t k = 0; k < b.size(); ++k) {
        const unsigned char c = b[k];
        if (c == 8) {
          x += static_cast<signed char>(b[k + 1]);
          y += static_cast<signed char>(b[k + 2]);
          k += 2;
        } else if (c == 9) {
          while (b[k + 1] || b[k + 2]) {
            x += static_cast<signed char>(b[k + 1]);
            y += static_cast<signed char>(b[k + 2]);
            pts.emplace_back(x, y);
            k += 2;
          }
          k += 2;
        } else if (c == 7) {
          k += 2;
        } else if (c >= 16) {
          x += (c >> 4) * dx[c & 15];
          y += (c >> 4) * dy[c & 15];
        }
        pts.emplace_back(x, y);
      }
    }
    benchmark::DoNotOptimize(pts.data());
  }
}

}  // namespace

BENCHMARK(ShxLoad)->Arg(0)->Arg(3000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(ShxCopyRecords)->Arg(0)->Arg(3000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(ShpLoad)->Arg(0)->Arg(3000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(ShpTokens)->Arg(0)->Arg(3000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(Stroke)->Arg(300)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeBare)->Unit(benchmark::kMillisecond);
