// TrueType outlines and font-file lookup.
//  - Outlines: CreateOutline followed by ttfrender_to_ptsets for DejaVu Sans ASCII ('!'
//    to '~') and for 3,000 WenQuanYi Micro Hei GBK characters (from 0xB0A1 on), against
//    the two GetGlyphOutlineA calls alone (size, then data into a kept buffer) for the
//    same codes at the same size (100 pixels). Counter "glyphs" per call.
//  - Lookup: api_ym_get_font_filename of the last of 1,000 and 10,000 injected values,
//    against a bare case-blind prefix scan over the same names held in memory.
// The frame floor is registered too, so the figures compare with the other programs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_scene.h"
#include "fonts/ym_font_filename.h"
#include "fonts/ym_ttf_outline.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/host_fonts.h"
#include "platform/win/text_codes.h"

namespace {

struct FaceSet {
  const char* face;
  BYTE charset;
  bool gbk;
};
const FaceSet kDejaVu{"DejaVu Sans", ANSI_CHARSET, false};
const FaceSet kWqy{"WenQuanYi Micro Hei", GB2312_CHARSET, true};

MAT2 identity() {
  MAT2 m{};
  m.eM11.value = 1;
  m.eM22.value = 1;
  return m;
}

// A memory DC with the face selected, and the codes it renders.
class Glyphs {
 public:
  explicit Glyphs(const FaceSet& f) : dc_(CreateCompatibleDC(nullptr)) {
    LOGFONTA lf{};
    lf.lfHeight = -100;
    lf.lfCharSet = f.charset;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", f.face);
    font_.emplace(dc_, CreateFontIndirectA(&lf));
    const MAT2 m = identity();
    GLYPHMETRICS gm{};
    if (!f.gbk) {
      for (long c = '!'; c <= '~'; ++c) codes_.push_back(c);
    } else {
      for (long lead = 0xB0; lead <= 0xF7 && codes_.size() < 3000; ++lead) {
        for (long trail = 0xA1; trail <= 0xFE && codes_.size() < 3000; ++trail) {
          const long c = lead * 256 + trail;
          if (GetGlyphOutlineA(dc_, static_cast<UINT>(c), GGO_NATIVE, &gm, 0, nullptr, &m) !=
              GDI_ERROR)
            codes_.push_back(c);
        }
      }
    }
  }
  ~Glyphs() {
    font_.reset();
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  const std::vector<long>& codes() const { return codes_; }

 private:
  HDC dc_;
  std::optional<ym_win::ScopedFont> font_;
  std::vector<long> codes_;
};

void BM_GetGlyphOutlineCalls(benchmark::State& state, const FaceSet* f) {
  Glyphs g(*f);
  const MAT2 m = identity();
  GLYPHMETRICS gm{};
  std::vector<unsigned char> buffer;
  for (auto _ : state) {
    for (long c : g.codes()) {
      const DWORD n =
          GetGlyphOutlineA(g.dc(), static_cast<UINT>(c), GGO_NATIVE, &gm, 0, nullptr, &m);
      if (n == GDI_ERROR || n == 0) continue;
      if (buffer.size() < n) buffer.resize(n);
      benchmark::DoNotOptimize(
          GetGlyphOutlineA(g.dc(), static_cast<UINT>(c), GGO_NATIVE, &gm, n, buffer.data(), &m));
    }
  }
  state.counters["glyphs"] = static_cast<double>(g.codes().size());
}

void BM_CreateOutlineToPtsets(benchmark::State& state, const FaceSet* f) {
  Glyphs g(*f);
  for (auto _ : state) {
    for (long c : g.codes()) {
      YM_TTF_Outline* o = CreateOutline(g.dc(), c);
      Gx_Void_List lists;
      Gx_Pt extent;
      ttfrender_to_ptsets(g.dc(), o, lists, extent);
      for (void* l : lists) delete static_cast<Gx_Pt_List*>(l);
      delete o;
      benchmark::DoNotOptimize(extent);
    }
  }
  state.counters["glyphs"] = static_cast<double>(g.codes().size());
}

// CreateOutline alone: what the point lists of ttfrender_to_ptsets add shows against the
// benchmark above.
void BM_CreateOutline(benchmark::State& state, const FaceSet* f) {
  Glyphs g(*f);
  for (auto _ : state) {
    for (long c : g.codes()) {
      YM_TTF_Outline* o = CreateOutline(g.dc(), c);
      benchmark::DoNotOptimize(o);
      delete o;
    }
  }
  state.counters["glyphs"] = static_cast<double>(g.codes().size());
}

std::vector<ym_win::FontTableEntry> table(int n) {
  std::vector<ym_win::FontTableEntry> v;
  char name[64];
  for (int i = 0; i < n; ++i) {
    std::snprintf(name, sizeof name, "Face %05d Regular (TrueType)", i);
    v.push_back({name, "face.ttf"});
  }
  return v;
}

void BM_FontFilename(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ym_win::set_font_tables(table(n), {});
  char face[64], file[256];
  std::snprintf(face, sizeof face, "face %05d", n - 1);
  for (auto _ : state) benchmark::DoNotOptimize(api_ym_get_font_filename(face, file));
  ym_win::reset_fonts();
  state.counters["values"] = n;
}

void BM_PrefixScan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::string> names;
  for (const auto& e : table(n)) names.push_back(e.name);
  char face[64];
  std::snprintf(face, sizeof face, "face %05d", n - 1);
  for (auto _ : state) {
    const std::string* hit = nullptr;
    for (const std::string& s : names) {
      if (ym_win::gbk_istarts_with(s, face)) {
        hit = &s;
        break;
      }
    }
    benchmark::DoNotOptimize(hit);
  }
  state.counters["values"] = n;
}

}  // namespace

BENCHMARK(bench_scene::BM_FrameFloor);
BENCHMARK_CAPTURE(BM_GetGlyphOutlineCalls, DejaVuAscii, &kDejaVu)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreateOutlineToPtsets, DejaVuAscii, &kDejaVu)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreateOutline, DejaVuAscii, &kDejaVu)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetGlyphOutlineCalls, WenQuanYiGbk3000, &kWqy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreateOutlineToPtsets, WenQuanYiGbk3000, &kWqy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreateOutline, WenQuanYiGbk3000, &kWqy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontFilename)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefixScan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
