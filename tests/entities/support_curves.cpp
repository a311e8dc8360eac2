/*
 * Holds the checks shared by the curve tests: points and angles within a tolerance, and painted
 * bitmaps that may differ by a few pixels. The bitmap check searches in both directions, because
 * one direction alone would miss extra paint in the other picture. On failure it dumps both
 * bitmaps and names the first stray pixel.
 */
#include <cmath>
#include <sstream>

#include "tests/entities/curve_support.h"
#include "tests/entities/entity_fixture.h"

namespace curve_test {

void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what, double tol) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

void expect_same_angle(double a, double b, const std::string& what, double tol) {
  // Removes the nearest whole number of turns. For 1 and 359 degrees, -358/360 is about -0.994;
  // adding 1 turn leaves 2 degrees.
  const double turns = (a - b) / kTwoPi;
  EXPECT_NEAR((turns - std::round(turns)) * kTwoPi, 0.0, tol) << what << ": " << a << " vs " << b;
}

namespace {

// The first painted pixel of `from` with no painted pixel of `to` within reach; false
// when there is none.
bool unmatched(const ym_win::BitmapPixels& from, const ym_win::BitmapPixels& to, std::uint32_t bg,
               int reach, int& ux, int& uy) {
  for (int y = 0; y < from.height; ++y)
    for (int x = 0; x < from.width; ++x) {
      if (from.at(x, y) == bg) continue;
      bool found = false;
      for (int dy = -reach; dy <= reach && !found; ++dy)
        for (int dx = -reach; dx <= reach && !found; ++dx) {
          const int qx = x + dx, qy = y + dy;
          // The range tests come before at(), so neighbours beyond the edge count as unpainted and
          // the two bitmaps may differ in size.
          found = qx >= 0 && qy >= 0 && qx < to.width && qy < to.height && to.at(qx, qy) != bg;
        }
      if (!found) {
        ux = x;
        uy = y;
        return true;
      }
    }
  return false;
}

}  // namespace

::testing::AssertionResult pictures_match(const ym_win::BitmapPixels& a,
                                          const ym_win::BitmapPixels& b, std::uint32_t bg,
                                          const std::string& name, int reach) {
  int x = 0, y = 0;
  const bool a_extra = unmatched(a, b, bg, reach, x, y);
  int x2 = 0, y2 = 0;
  const bool b_extra = !a_extra && unmatched(b, a, bg, reach, x2, y2);
  // Two blank pictures would match trivially, so paint is required. Counting in a is enough: each
  // of its painted pixels already has a partner in b.
  if (!a_extra && !b_extra && entity_test::count_painted(a, bg) > 0)
    return ::testing::AssertionSuccess();
  std::ostringstream why;
  if (a_extra)
    why << "pixel (" << x << ", " << y << ") of the first picture has no match";
  else if (b_extra)
    why << "pixel (" << x2 << ", " << y2 << ") of the second picture has no match";
  else
    why << "nothing painted";
  why << " " << entity_test::dump(name + "_first", a) << " "
      << entity_test::dump(name + "_second", b);
  return ::testing::AssertionFailure() << why.str();
}

}  // namespace curve_test
