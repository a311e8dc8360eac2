// Animated GIF loading: init_image_array of GIFs of 10, 100 and 500 frames (32 x 32
// pixels, each frame a different solid colour), built with gifsicle before timing.
//
// Counters:
//   us_per_frame  time per frame of the load; flat across the three sizes when every
//                 frame is decoded once (a frame-by-frame load that decodes each frame
//                 from the first grows linearly with the count instead)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "entities/ym_image.h"
#include "interaction/ym_operation.h"
#include "platform/image/ximage.h"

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

}  // namespace
