/*
 * Supplies the image tests with a picture whose pixels can be recomputed, a measure of how far two
 * pictures differ, and file helpers for the test output folder. A test builds its source with
 * make_pattern, sends it through a codec and compares the result with max_diff; dump turns a
 * mismatch into a file named in the failure message. Pixel rows count from the bottom, so dump
 * flips them.
 */
#include "tests/image/support_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/support/test_support.h"

namespace image_test {

// RGBQUAD lists blue first, so x drives blue, y green and their sum red: pattern(1, 2) is blue 19,
// green 33, red 118.
RGBQUAD pattern(long x, long y) {
  return RGBQUAD{static_cast<BYTE>(x * 12 + 7), static_cast<BYTE>(y * 15 + 3),
                 static_cast<BYTE>((x + y) * 6 + 100), 0};
}

CxImage make_pattern(long w, long h) {
  CxImage img;
  img.Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 24, CXIMAGE_FORMAT_BMP);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) img.SetPixelColor(x, y, pattern(x, y));
  return img;
}

std::string dump(const std::string& name, const CxImage& img) {
  const long w = static_cast<long>(img.GetWidth()), h = static_cast<long>(img.GetHeight());
  if (w <= 0 || h <= 0) return "(empty image)";
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      RGBQUAD c = img.GetPixelColor(x, h - 1 - y, false);
      px[static_cast<size_t>(y) * w + x] = (c.rgbRed << 16) | (c.rgbGreen << 8) | c.rgbBlue;
    }
  return darvo_test::dump_pixels(name, static_cast<int>(w), static_cast<int>(h), px.data());
}

int max_diff(const CxImage& a, const CxImage& b) {
  if (!a.IsValid() || !b.IsValid() || a.GetWidth() != b.GetWidth() ||
      a.GetHeight() != b.GetHeight())
    return -1;
  int m = 0;
  for (long y = 0; y < static_cast<long>(a.GetHeight()); ++y)
    for (long x = 0; x < static_cast<long>(a.GetWidth()); ++x) {
      RGBQUAD p = a.GetPixelColor(x, y, false), q = b.GetPixelColor(x, y, false);
      // BYTE operands are promoted to int, so a negative difference survives until abs.
      m = std::max({m, std::abs(p.rgbRed - q.rgbRed), std::abs(p.rgbGreen - q.rgbGreen),
                    std::abs(p.rgbBlue - q.rgbBlue)});
    }
  return m;
}

std::vector<BYTE> read_file(const std::string& path) {
  std::vector<BYTE> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  BYTE buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}

bool write_file(const std::string& path, const std::vector<BYTE>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // An empty vector may have a null data pointer, so fwrite is skipped for it.
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that it runs even after a short write, and its own failure counts too.
  return std::fclose(f) == 0 && ok;
}

std::string temp_path(const std::string& name) {
  return darvo_test::scratch_path(name, darvo_test::output_dir());
}

}  // namespace image_test
