// Demo section: images.
//
// Left: a picture cut by a clip loop (a star and a square hole, the second loop of the
// region's alternate fill) with a green frame. Middle: the same picture unclipped and
// selected-style framed in blue. Right: an animated GIF of three frames, showing the frame
// the view paints first (built with gifsicle when it is installed; a still GIF otherwise).

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr long kSide = 96;

// A colour wheel with a ring; `shift` turns the hues (one frame per shift).
CxImage picture(int shift) {
  CxImage img;
  img.Create(kSide, kSide, 24);
  for (long y = 0; y < kSide; ++y)
    for (long x = 0; x < kSide; ++x) {
      const double dx = x - kSide / 2.0, dy = y - kSide / 2.0;
      const double a = std::atan2(dy, dx) + shift * 2 * kPi / 3;
      const double r = std::hypot(dx, dy);
      RGBQUAD c{};
      c.rgbRed = static_cast<BYTE>(127 + 127 * std::cos(a));
      c.rgbGreen = static_cast<BYTE>(127 + 127 * std::cos(a - 2 * kPi / 3));
      c.rgbBlue = static_cast<BYTE>(127 + 127 * std::cos(a + 2 * kPi / 3));
      if (std::fabs(r - 30) < 4) c.rgbRed = c.rgbGreen = c.rgbBlue = 255;
      img.SetPixelColor(x, y, c);
    }
  return img;
}

std::string folder() {
  std::error_code ec;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path(ec) / ("darvo_demo_images_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}

YM_Image* add(YM_Drawing& drawing, YM_Image* img, const Gx_Pt& centre, double side,
              int frame_code) {
  img->center(centre);
  img->width(side);
  img->height(side);
  img->spare_word1 = frame_code;
  img->build_draw();
  drawing.add_object(img);
  return img;
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  const double left = cell.lt.x, bottom = cell.rb.y;
  const std::string dir = folder();
  const std::string png = dir + "/wheel.png";
  picture(0).Save(png.c_str(), CXIMAGE_FORMAT_PNG);

  // Clipped: a star with a square hole, in bitmap pixels (y from the top).
  auto* clipped = new YM_Image();
  if (clipped->init_image_array(png.c_str(), Gx_Pt())) {
    Gx_Loop star, hole;
    for (int i = 0; i < 10; ++i) {
      const double r = i % 2 ? 20 : 47, a = -kPi / 2 + i * kPi / 5;
      star.add(Gx_Pt(48 + r * std::cos(a), 48 + r * std::sin(a), 0));
    }
    for (const auto& p : {Gx_Pt(38, 38, 0), Gx_Pt(58, 38, 0), Gx_Pt(58, 58, 0), Gx_Pt(38, 58, 0)})
      hole.add(p);
    Gx_Void_List loops;
    loops.add(&star);
    loops.add(&hole);
    clipped->loop_list(loops);
    clipped->is_clipped(true);
    add(drawing, clipped, Gx_Pt(left + 55, bottom + 100), 96, 3);
  } else {
    delete clipped;
  }

  auto* plain = new YM_Image();
  if (plain->init_image_array(png.c_str(), Gx_Pt()))
    add(drawing, plain, Gx_Pt(left + 150, bottom + 100), 80, 2);
  else
    delete plain;

  // Animated GIF: three frames of turned hues.
  std::string cmd = "gifsicle --no-warnings --delay 20 --loopcount=forever";
  for (int i = 0; i < 3; ++i) {
    const std::string f = dir + "/frame" + std::to_string(i) + ".gif";
    picture(i).Save(f.c_str(), CXIMAGE_FORMAT_GIF);
    cmd += " " + f;
  }
  const std::string gif = dir + "/wheel.gif";
  cmd += " -o " + gif + " 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) {
    std::error_code ec;
    std::filesystem::copy_file(dir + "/frame1.gif", gif,
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  auto* anim = new YM_Image();
  if (anim->init_image_array(gif.c_str(), Gx_Pt()))
    add(drawing, anim, Gx_Pt(left + 245, bottom + 100), 90, 1);
  else
    delete anim;
  // The images hold their pixels and frames: the scratch files can go.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

const bool registered = demo_register({"images: clipped, framed and an animated GIF", 60, &build});

}  // namespace
