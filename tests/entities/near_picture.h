#pragma once
// Comparing two pictures of the same shape drawn along different roads (for example a
// transformed entity against the old one painted through the transform): every pixel
// that differs from the background in one picture must have a differing pixel within
// `slack` pixels (each direction) in the other, and both must show something.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/win/host_gdi.h"

namespace entity_test {

// Empty when the pictures agree; otherwise a description of the first pixel that has
// no counterpart.
inline std::string near_picture_mismatch(const ym_win::BitmapPixels& a,
                                         const ym_win::BitmapPixels& b, std::uint32_t background,
                                         int slack = 1) {
  if (a.width != b.width || a.height != b.height) return "pictures of different sizes";
  auto covered = [&](const ym_win::BitmapPixels& other, int x, int y) {
    for (int dy = -slack; dy <= slack; ++dy)
      for (int dx = -slack; dx <= slack; ++dx) {
        const int u = x + dx, v = y + dy;
        if (u < 0 || v < 0 || u >= other.width || v >= other.height) continue;
        if (other.at(u, v) != background) return true;
      }
    return false;
  };
  int painted_a = 0, painted_b = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (a.at(x, y) != background) {
        ++painted_a;
        if (!covered(b, x, y))
          return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") only in the first";
      }
      if (b.at(x, y) != background) {
        ++painted_b;
        if (!covered(a, x, y))
          return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") only in the second";
      }
    }
  if (painted_a == 0 || painted_b == 0) return "an empty picture";
  return {};
}

}  // namespace entity_test
