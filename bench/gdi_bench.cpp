// Speed of the software GDI against bare loops in the same binary: BitBlt vs memcpy and
// FillRect vs memset of a 1920x1080 frame, one-pixel Polyline vs a bare Bresenham loop
// (COPYPEN and NOTXORPEN, 20- and 700-pixel segments), and the fill rate of a
// 1000-vertex polygon covering the frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"

namespace {

constexpr int kW = 1920, kH = 1080;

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
BENCHMARK(BM_Polyline)->Args({20, R2_COPYPEN})->Args({700, R2_COPYPEN})->Args({20, R2_NOTXORPEN})->Args({700, R2_NOTXORPEN});

// The bare loop: the textbook Bresenham over the same segments, last pixel left out.
template <bool NotXor>
void bare_line(std::uint32_t* px, POINT a, POINT b, std::uint32_t c) {
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy, x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    std::uint32_t& d = px[y * kW + x];
    if constexpr (NotXor) d = ~(d ^ c) & 0xFFFFFFu;
    else d = c;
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
      if (notxor) bare_line<true>(px, pts[i], pts[i + 1], 0xC86432u);
      else bare_line<false>(px, pts[i], pts[i + 1], 0xC86432u);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetLabel(notxor ? "NOTXOR px" : "COPY px");
}
BENCHMARK(BM_BareBresenham)->Args({20, R2_COPYPEN})->Args({700, R2_COPYPEN})->Args({20, R2_NOTXORPEN})->Args({700, R2_NOTXORPEN});

void BM_PolygonFill1000(benchmark::State& state) {
  // A wavy 1000-vertex ring reaching past the frame's corners: it covers the frame.
  std::vector<POINT> pts;
  for (int i = 0; i < 1000; ++i) {
    double a = 2 * std::numbers::pi * i / 1000;
    double r = 1300 + 60 * std::sin(a * 37);
    pts.push_back(POINT{static_cast<LONG>(kW / 2 + r * std::cos(a)), static_cast<LONG>(kH / 2 + r * std::sin(a))});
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

}  // namespace
