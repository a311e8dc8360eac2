// Images.
//  - Animated GIF loading: init_image_array of GIFs of 10, 100 and 500 frames (32 x 32
//    pixels, each frame a different solid colour), built with gifsicle before timing.
//  - Drawing a 4000 x 3000 picture into a 1920 x 1080 view surface: fitted (opaque, with
//    an alpha plane, clipped by a polygon loop) and at 10x zoom, against a StretchBlt of
//    the same pixels (held in a GDI bitmap) to the same fitted rectangle, in the same run.
//
// Counters:
//   us_per_frame  time per frame of the load; flat across the three sizes when every
//                 frame is decoded once (a frame-by-frame load that decodes each frame
//                 from the first grows linearly with the count instead)
//   x_stretchblt  time of the draw over the StretchBlt's (targets: opaque within 1.5,
//                 clipped or alpha within 3, 10x zoom no slower than fitted)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <chrono>
#include "entities/ym_image.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"
#include "platform/image/ximage.h"
#include "platform/win/gdi.h"

namespace {

std::string make_gif(int frames) {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::temp_directory_path(ec) / "darvo_bench_gif";
  std::filesystem::create_directories(dir, ec);
  const std::string out = (dir / ("anim" + std::to_string(frames) + ".gif")).string();
  if (std::filesystem::exists(out)) return out;
  std::string cmd = "gifsicle --no-warnings --delay 5";
  for (int i = 0; i < frames; ++i) {
    const std::string f = (dir / ("f" + std::to_string(i) + ".gif")).string();
    if (!std::filesystem::exists(f)) {
      CxImage img;
      img.Create(32, 32, 24);
      for (long y = 0; y < 32; ++y)
        for (long x = 0; x < 32; ++x)
          img.SetPixelColor(
              x, y, static_cast<COLORREF>((i * 37) % 256 | ((i * 11) % 256) << 8 | (x * 8) << 16));
      img.Save(f.c_str(), CXIMAGE_FORMAT_GIF);
    }
    cmd += " " + f;
  }
  cmd += " -o " + out;
  return std::system(cmd.c_str()) == 0 ? out : std::string();
}

void BM_InitImageArray(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const std::string path = make_gif(frames);
  if (path.empty()) {
    state.SkipWithError("gifsicle failed");
    return;
  }
  YM_Operation op;
  for (auto _ : state) {
    YM_Image img;
    if (!img.init_image_array(path.c_str(), Gx_Pt())) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(img.array_size());
  }
  state.counters["us_per_frame"] = benchmark::Counter(
      static_cast<double>(frames) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InitImageArray)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

constexpr long kPicW = 4000, kPicH = 3000;
constexpr int kViewW = 1920, kViewH = 1080;

CxImage* big_picture() {
  auto* img = new CxImage();
  img->Create(kPicW, kPicH, 24);
  for (long y = 0; y < kPicH; ++y) {
    BYTE* row = img->GetBits(static_cast<DWORD>(y));
    for (long x = 0; x < kPicW; ++x) {
      row[3 * x] = static_cast<BYTE>(x);
      row[3 * x + 1] = static_cast<BYTE>(y);
      row[3 * x + 2] = static_cast<BYTE>(x ^ y);
    }
  }
  return img;
}

// Seconds of one StretchBlt of the picture's pixels to the fitted rectangle (best of 5).
double stretchblt_seconds(const CxImage& pic, Gx_Qdc& qdc, const RECT& r) {
  HDC mem = CreateCompatibleDC(qdc.GetDC());
  HBITMAP bmp = CreateCompatibleBitmap(qdc.GetDC(), kPicW, kPicH);
  HGDIOBJ old = SelectObject(mem, bmp);
  const_cast<CxImage&>(pic).Draw(mem, 0, 0, -1, -1, nullptr, false);
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    StretchBlt(qdc.GetDC(), r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, kPicW,
               kPicH, SRCCOPY);
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  return best;
}

// range(0): 0 opaque, 1 alpha, 2 clipped, 3 opaque at 10x zoom.
void BM_DrawPicture(benchmark::State& state) {
  YM_Operation op;
  Gx_Qdc qdc;
  qdc.SetDrawRect(0, 0, kViewW, kViewH);
  if (!qdc.resize()) {
    state.SkipWithError("no surface");
    return;
  }
  YM_Image img;
  img.image(big_picture());
  img.width(kPicW);
  img.height(kPicH);
  img.center(Gx_Pt(kPicW / 2.0, kPicH / 2.0, 0));
  img.build_draw();
  const int mode = static_cast<int>(state.range(0));
  if (mode == 1) img.image()->AlphaSet(128);
  if (mode == 2) {
    Gx_Loop loop;
    for (const auto& p :
         {Gx_Pt(0, 0, 0), Gx_Pt(4000, 500, 0), Gx_Pt(3000, 3000, 0), Gx_Pt(200, 2500, 0)})
      loop.add(p);
    Gx_Void_List loops;
    loops.add(&loop);
    img.loop_list(loops);
    img.is_clipped(true);
  }
  const double fit =
      std::min(static_cast<double>(kViewW) / kPicW, static_cast<double>(kViewH) / kPicH);
  const double s = mode == 3 ? fit * 10 : fit;
  // Drawing (x, y) -> pixel (x * s + dx, kViewH - y * s + dy), the picture centred.
  const double dx = kViewW / 2.0 - s * kPicW / 2.0, dy = -(kViewH / 2.0 - s * kPicH / 2.0);
  const double lin[3][3] = {{s, 0.0, 0.0}, {0.0, -s, 0.0}, {0.0, 0.0, 1.0}};
  Gx_Tran view(lin, Gx_Vec(dx, kViewH + dy, 0.0), s);
  const RECT fitted{static_cast<LONG>(kViewW / 2.0 - fit * kPicW / 2.0),
                    static_cast<LONG>(kViewH / 2.0 - fit * kPicH / 2.0),
                    static_cast<LONG>(kViewW / 2.0 + fit * kPicW / 2.0),
                    static_cast<LONG>(kViewH / 2.0 + fit * kPicH / 2.0)};
  const double base = stretchblt_seconds(*img.image(), qdc, fitted);
  double total = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    img.draw(nullptr, qdc, view);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  if (state.iterations() > 0) state.counters["x_stretchblt"] = total / state.iterations() / base;
  state.SetLabel(mode == 0 ? "opaque" : mode == 1 ? "alpha" : mode == 2 ? "clipped" : "zoom10");
  state.counters["stretchblt_ms"] = base * 1e3;
}
BENCHMARK(BM_DrawPicture)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
