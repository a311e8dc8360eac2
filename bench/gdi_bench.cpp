// Speed of the software GDI against bare loops in the same binary: BitBlt vs memcpy and
// FillRect vs memset of a 1920x1080 frame, one-pixel Polyline vs a bare Bresenham loop
// (COPYPEN and NOTXORPEN, 20- and 700-pixel segments), and the fill rate of a
// 1000-vertex polygon covering the frame; the reference line scene through Gx_Qdc vs the
// bare loop on the same lines.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "bench/bench_scene.h"
#include "platform/gx/gx_qdc.h"
#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"

namespace {

constexpr int kW = bench_scene::kWidth, kH = bench_scene::kHeight;

struct Frame {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  Frame() {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateCompatibleBitmap(dc, kW, kH);
    old = SelectObject(dc, bmp);
  }
  ~Frame() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  std::uint32_t* pixels() { return const_cast<std::uint32_t*>(ym_win::bitmap_row(bmp, 0)); }
};

void BM_BitBltFrame(benchmark::State& state) {
  Frame src, dst;
  for (auto _ : state) {
    BitBlt(dst.dc, 0, 0, kW, kH, src.dc, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_BitBltFrame);

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<std::uint32_t> a(kW * kH, 1), b(kW * kH, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_MemcpyFrame);

void BM_FillRectFrame(benchmark::State& state) {
  Frame f;
  HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
  RECT r{0, 0, kW, kH};
  for (auto _ : state) {
    FillRect(f.dc, &r, b);
    benchmark::ClobberMemory();
  }
  DeleteObject(b);
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_FillRectFrame);

void BM_MemsetFrame(benchmark::State& state) {
  std::vector<std::uint32_t> a(kW * kH, 1);
  for (auto _ : state) {
    std::memset(a.data(), 0x3C, a.size() * 4);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_MemsetFrame);

// A zigzag polyline inside the frame whose segments are `len` pixels long (major axis).
std::vector<POINT> zigzag(int len, long long& pixels) {
  std::vector<POINT> pts;
  std::srand(11);
  POINT p{kW / 2, kH / 2};
  pts.push_back(p);
  pixels = 0;
  while (pixels < 4000000) {
    int dx, dy;
    do {
      double a = (std::rand() % 3600) * std::numbers::pi / 1800;
      double c = std::cos(a), s = std::sin(a), m = std::max(std::fabs(c), std::fabs(s));
      dx = static_cast<int>(std::lround(len * c / m));
      dy = static_cast<int>(std::lround(len * s / m));
    } while (p.x + dx < 0 || p.x + dx >= kW || p.y + dy < 0 || p.y + dy >= kH);
    p = POINT{p.x + dx, p.y + dy};
    pts.push_back(p);
    pixels += std::max(std::abs(dx), std::abs(dy));
  }
  return pts;
}

void BM_Polyline(benchmark::State& state) {
  int len = static_cast<int>(state.range(0));
  int rop = static_cast<int>(state.range(1));
  long long pixels;
  std::vector<POINT> pts = zigzag(len, pixels);
  Frame f;
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(200, 100, 50));
  HGDIOBJ old = SelectObject(f.dc, pen);
  SetROP2(f.dc, rop);
  for (auto _ : state) {
    Polyline(f.dc, pts.data(), static_cast<int>(pts.size()));
    benchmark::ClobberMemory();
  }
  SelectObject(f.dc, old);
  DeleteObject(pen);
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetLabel(rop == R2_NOTXORPEN ? "NOTXOR px" : "COPY px");
}
BENCHMARK(BM_Polyline)
    ->Args({20, R2_COPYPEN})
    ->Args({700, R2_COPYPEN})
    ->Args({20, R2_NOTXORPEN})
    ->Args({700, R2_NOTXORPEN});

// The bare loop: the textbook Bresenham over the same segments, last pixel left out.
template <bool NotXor>
void bare_line(std::uint32_t* px, POINT a, POINT b, std::uint32_t c) {
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy, x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    std::uint32_t& d = px[y * kW + x];
    if constexpr (NotXor)
      d = ~(d ^ c) & 0xFFFFFFu;
    else
      d = c;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void BM_BareBresenham(benchmark::State& state) {
  int len = static_cast<int>(state.range(0));
  bool notxor = state.range(1) == R2_NOTXORPEN;
  long long pixels;
  std::vector<POINT> pts = zigzag(len, pixels);
  Frame f;
  std::uint32_t* px = f.pixels();
  for (auto _ : state) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      if (notxor)
        bare_line<true>(px, pts[i], pts[i + 1], 0xC86432u);
      else
        bare_line<false>(px, pts[i], pts[i + 1], 0xC86432u);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetLabel(notxor ? "NOTXOR px" : "COPY px");
}
BENCHMARK(BM_BareBresenham)
    ->Args({20, R2_COPYPEN})
    ->Args({700, R2_COPYPEN})
    ->Args({20, R2_NOTXORPEN})
    ->Args({700, R2_NOTXORPEN});

void BM_PolygonFill1000(benchmark::State& state) {
  // A wavy 1000-vertex ring reaching past the frame's corners: it covers the frame.
  std::vector<POINT> pts;
  for (int i = 0; i < 1000; ++i) {
    double a = 2 * std::numbers::pi * i / 1000;
    double r = 1300 + 60 * std::sin(a * 37);
    pts.push_back(POINT{static_cast<LONG>(kW / 2 + r * std::cos(a)),
                        static_cast<LONG>(kH / 2 + r * std::sin(a))});
  }
  Frame f;
  HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ old_b = SelectObject(f.dc, b);
  HGDIOBJ old_p = SelectObject(f.dc, GetStockObject(NULL_PEN));
  for (auto _ : state) {
    Polygon(f.dc, pts.data(), static_cast<int>(pts.size()));
    benchmark::ClobberMemory();
  }
  SelectObject(f.dc, old_b);
  SelectObject(f.dc, old_p);
  DeleteObject(b);
  state.SetItemsProcessed(state.iterations() * kW * kH);
  state.SetLabel("px");
}
BENCHMARK(BM_PolygonFill1000);

// ---- Regions ---------------------------------------------------------------------------
// A triangle over the whole region range (its corners far outside, clamped): every row's
// span differs from the next, so the region holds one band per row of the range.
void BM_CreatePolygonRgnFullRange(benchmark::State& state) {
  const POINT tri[3] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {INT_MIN, INT_MAX}};
  for (auto _ : state) {
    HRGN r = CreatePolygonRgn(tri, 3, ALTERNATE);
    benchmark::DoNotOptimize(r);
    DeleteObject(r);
  }
}
BENCHMARK(BM_CreatePolygonRgnFullRange)->Unit(benchmark::kMillisecond);

// Two tall crossing polygons (a triangle and a zigzag band) of half height h combined in
// each mode, h = 32767 and the whole region range: about 2h bands each, every row of the
// result different.
void BM_CombineRgnTall(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  const POINT tri[3] = {{-h, -h}, {h, 0}, {-h, h}};
  std::vector<POINT> zig;
  for (int i = 0; i <= 16; ++i)
    zig.push_back(POINT{(i % 2) ? h / 2 : -h / 2, -h + static_cast<int>(2LL * h * i / 16)});
  for (int i = 16; i >= 0; --i)
    zig.push_back(POINT{(i % 2) ? h : -h / 4, -h + static_cast<int>(2LL * h * i / 16)});
  HRGN a = CreatePolygonRgn(tri, 3, ALTERNATE);
  HRGN b = CreatePolygonRgn(zig.data(), static_cast<int>(zig.size()), ALTERNATE);
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(CombineRgn(d, a, b, mode));
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(d);
}
BENCHMARK(BM_CombineRgnTall)
    ->ArgsProduct({{RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}, {32767, 1 << 17}})
    ->Unit(benchmark::kMillisecond);

// ---- The reference line scene through the view surface ------------------------------
// 100,000 lines of the reference scene (xorshift64 from state 1; x, y, angle, length per
// line; drawing y up in a 1920 x 1080 view at zoom 1) as device points. Painted once as
// 100,000 two-point Gx_Qdc::Polyline calls in the surface colour (after one SetColor),
// and once by the bare loop on the same points, clipped to the frame per pixel where a
// line leaves it. Compare the two in the same run: BM_SceneQdcPolyline's time over
// BM_SceneBareLoop's is the cost of the engine's line path per bare pixel loop.
struct Scene_Line {
  POINT a, b;
};
const std::vector<Scene_Line>& scene_lines() {
  static const std::vector<Scene_Line> lines = [] {
    std::vector<Scene_Line> v;
    v.reserve(100000);
    auto pt = [](double px, double py) {
      return POINT{static_cast<LONG>(std::lround(px)), static_cast<LONG>(std::lround(kH - py))};
    };
    bench_scene::for_each_line(100000, [&](double x0, double y0, double x1, double y1) {
      v.push_back({pt(x0, y0), pt(x1, y1)});
    });
    return v;
  }();
  return lines;
}

bool in_frame(POINT p) {
  return p.x >= 0 && p.x < kW && p.y >= 0 && p.y < kH;
}

// The bare loop with a per-pixel bounds test, for lines that leave the frame.
void bare_line_clipped(std::uint32_t* px, POINT a, POINT b, std::uint32_t c) {
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy, x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    if (static_cast<unsigned>(x) < unsigned(kW) && static_cast<unsigned>(y) < unsigned(kH))
      px[y * kW + x] = c;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// A view surface of the frame's size; false (and the benchmark skipped) without one.
bool frame_surface(Gx_Qdc& qdc, benchmark::State& state) {
  qdc.SetDrawRect(0, 0, kW, kH);
  if (qdc.resize()) return true;
  state.SkipWithError("no surface");
  return false;
}

void BM_SceneBareLoop(benchmark::State& state) {
  const std::vector<Scene_Line>& lines = scene_lines();
  Frame f;
  std::uint32_t* px = f.pixels();
  for (auto _ : state) {
    for (const Scene_Line& l : lines) {
      if (in_frame(l.a) && in_frame(l.b))
        bare_line<false>(px, l.a, l.b, 0xFFFFFFu);
      else
        bare_line_clipped(px, l.a, l.b, 0xFFFFFFu);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
  state.SetLabel("lines");
}
BENCHMARK(BM_SceneBareLoop)->Unit(benchmark::kMillisecond);

void BM_SceneQdcPolyline(benchmark::State& state) {
  const std::vector<Scene_Line>& lines = scene_lines();
  Gx_Qdc qdc;
  if (!frame_surface(qdc, state)) return;
  qdc.SetColor(0xFFFFFF, true);
  for (auto _ : state) {
    for (const Scene_Line& l : lines) {
      const POINT pts[2] = {l.a, l.b};
      qdc.Polyline(pts, 2);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
  state.SetLabel("lines");
}
BENCHMARK(BM_SceneQdcPolyline)->Unit(benchmark::kMillisecond);

// As the view's paint loop hands plain edges over: runs of 8,192 two-point polylines,
// one Gx_Qdc::PolyPolyline call per run.
void BM_SceneQdcPolyPolyline(benchmark::State& state) {
  const std::vector<Scene_Line>& lines = scene_lines();
  Gx_Qdc qdc;
  if (!frame_surface(qdc, state)) return;
  qdc.SetColor(0xFFFFFF, true);
  constexpr std::size_t kRun = 8192;
  std::vector<POINT> pts;
  for (const Scene_Line& l : lines) {
    pts.push_back(l.a);
    pts.push_back(l.b);
  }
  const std::vector<DWORD> counts(kRun, 2);
  for (auto _ : state) {
    for (std::size_t i = 0; i < lines.size(); i += kRun) {
      const auto n = static_cast<DWORD>(std::min(kRun, lines.size() - i));
      qdc.PolyPolyline(pts.data() + 2 * i, counts.data(), n);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
  state.SetLabel("lines");
}
BENCHMARK(BM_SceneQdcPolyPolyline)->Unit(benchmark::kMillisecond);

// As above, with SetColor before every line as the view's paint loop does (one colour
// for the whole scene, as the reference scene's lines have).
void BM_SceneQdcSetColorPolyline(benchmark::State& state) {
  const std::vector<Scene_Line>& lines = scene_lines();
  Gx_Qdc qdc;
  if (!frame_surface(qdc, state)) return;
  for (auto _ : state) {
    for (const Scene_Line& l : lines) {
      qdc.SetColor(0xFFFFFF, true);
      const POINT pts[2] = {l.a, l.b};
      qdc.Polyline(pts, 2);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
  state.SetLabel("lines");
}
BENCHMARK(BM_SceneQdcSetColorPolyline)->Unit(benchmark::kMillisecond);

// Both in one benchmark, alternating pass by pass so that a change of load on a shared
// machine falls on both alike: counter qdc_over_bare is the time of the Gx_Qdc passes
// (SetColor and Polyline per line, as the view paints) over the time of the bare passes.
void BM_SceneQdcOverBare(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::vector<Scene_Line>& lines = scene_lines();
  Frame f;
  std::uint32_t* px = f.pixels();
  Gx_Qdc qdc;
  if (!frame_surface(qdc, state)) return;
  double bare = 0, engine = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const Scene_Line& l : lines) {
      if (in_frame(l.a) && in_frame(l.b))
        bare_line<false>(px, l.a, l.b, 0xFFFFFFu);
      else
        bare_line_clipped(px, l.a, l.b, 0xFFFFFFu);
    }
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    for (const Scene_Line& l : lines) {
      qdc.SetColor(0xFFFFFF, true);
      const POINT pts[2] = {l.a, l.b};
      qdc.Polyline(pts, 2);
    }
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    bare += std::chrono::duration<double>(t1 - t0).count();
    engine += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["qdc_over_bare"] = bare > 0 ? engine / bare : 0;
  state.SetLabel("bare + engine pass");
}
BENCHMARK(BM_SceneQdcOverBare)->Unit(benchmark::kMillisecond);

}  // namespace
