// Regions built from polygons and combined, checked point by point against a plain
// reference: the pixel-centre rule for polygons (a pixel belongs when its centre lies
// inside under the fill mode, edges on the left and top in, on the right and bottom out)
// and the set operation on the two sources for CombineRgn. Shapes reach over the whole
// region range, where every row of a slanted edge makes a band of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "tests/support/gdi_support.h"

using darvo_test::Gdi_Balanced;

namespace {

constexpr int L = 1 << 17;  // the region range, +-L

struct Shape {
  const char* name;
  std::vector<POINT> points;
  std::vector<int> counts;  // points per polygon
  int fill_mode;
};

POINT clamped(POINT p) {
  return POINT{std::clamp<LONG>(p.x, -L, L), std::clamp<LONG>(p.y, -L, L)};
}

// Whether pixel (x, y) belongs to the shape: crossings of the edges with the row through
// the pixel centre, counted left of that centre (parity or winding), within the range.
bool reference_in(const Shape& s, int x, int y) {
  if (x < -L || x >= L || y < -L || y >= L) return false;
  const double X = x + 0.5, Y = y + 0.5;
  int parity = 0, wind = 0;
  std::size_t base = 0;
  for (int n : s.counts) {
    for (int k = 0; k < n; ++k) {
      POINT a = clamped(s.points[base + k]), b = clamped(s.points[base + (k + 1) % n]);
      if (a.y == b.y) continue;
      const int dir = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      if (!(a.y <= Y && Y < b.y)) continue;
      const double slope = double(b.x - a.x) / double(b.y - a.y);
      const double xc = a.x + (Y - a.y) * slope;
      if (xc <= X) {
        parity ^= 1;
        wind += dir;
      }
    }
    base += static_cast<std::size_t>(n);
  }
  return s.fill_mode == WINDING ? wind != 0 : parity != 0;
}

HRGN make(const Shape& s) {
  return CreatePolyPolygonRgn(s.points.data(), s.counts.data(), static_cast<int>(s.counts.size()),
                              s.fill_mode);
}

// Sample pixels: rows at and beside every vertex and spread over the range, and in each
// row the pixels at and beside every edge crossing of either shape, plus spread ones.
std::vector<POINT> samples(const std::vector<const Shape*>& shapes) {
  std::vector<int> rows;
  std::mt19937 rng(7);
  for (const Shape* s : shapes)
    for (POINT p : s->points)
      for (int d = -2; d <= 1; ++d) rows.push_back(std::clamp<LONG>(clamped(p).y + d, -L - 1, L));
  for (int i = 0; i < 64; ++i) rows.push_back(static_cast<int>(rng() % (2 * L + 2)) - L - 1);
  std::vector<POINT> out;
  for (int y : rows) {
    std::vector<int> xs = {-L - 1, -L, 0, L - 1, L};
    for (int i = 0; i < 4; ++i) xs.push_back(static_cast<int>(rng() % (2 * L)) - L);
    const double Y = y + 0.5;
    for (const Shape* s : shapes) {
      std::size_t base = 0;
      for (int n : s->counts) {
        for (int k = 0; k < n; ++k) {
          POINT a = clamped(s->points[base + k]), b = clamped(s->points[base + (k + 1) % n]);
          if (a.y == b.y) continue;
          if (a.y > b.y) std::swap(a, b);
          if (!(a.y <= Y && Y < b.y)) continue;
          const double xc = a.x + (Y - a.y) * (double(b.x - a.x) / double(b.y - a.y));
          const int c = static_cast<int>(std::floor(xc));
          for (int d = -1; d <= 1; ++d) xs.push_back(c + d);
        }
        base += static_cast<std::size_t>(n);
      }
    }
    for (int x : xs) out.push_back(POINT{x, y});
  }
  return out;
}

bool combined(bool a, bool b, int mode) {
  switch (mode) {
    case RGN_AND:
      return a && b;
    case RGN_OR:
      return a || b;
    case RGN_XOR:
      return a != b;
    default:
      return a && !b;
  }
}

const Shape kShapes[] = {
    {"FullRangeTriangle", {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {INT_MIN, INT_MAX}}, {3}, ALTERNATE},
    {"TallZigzag",
     {{-20000, -32767},
      {20000, -16000},
      {-20000, 0},
      {20000, 16000},
      {-20000, 32767},
      {30000, 32767},
      {-10000, 16000},
      {30000, 0},
      {-10000, -16000},
      {30000, -32767}},
     {10},
     ALTERNATE},
    {"WindingStar", {{0, -L}, {L / 2, L}, {-L, -L / 3}, {L, -L / 3}, {-L / 2, L}}, {5}, WINDING},
    {"AlternateStar",
     {{0, -L}, {L / 2, L}, {-L, -L / 3}, {L, -L / 3}, {-L / 2, L}},
     {5},
     ALTERNATE},
    // The calls of a fuzz input that took seconds: two figures, one reaching past the
    // range on both sides, the other a degenerate two-point figure.
    {"FarFigures",
     {{-131073, 24659},
      {16, 131072},
      {60, 616467560},
      {4, 4},
      {4, 4},
      {4, 4},
      {4, 4},
      {4, 4},
      {58, 37},
      {2147483647, 58},
      {-751998623, 62},
      {23, 20}},
     {10, 2},
     ALTERNATE},
    {"Rectangle", {{-5, -L}, {70, -L}, {70, 40}, {-5, 40}}, {4}, ALTERNATE},
};

class GdiRegion : public Gdi_Balanced {};

TEST_F(GdiRegion, PolygonRegionHoldsThePixelsWhoseCentresLieInside) {
  for (const Shape& s : kShapes) {
    HRGN r = make(s);
    ASSERT_NE(r, nullptr) << s.name;
    int wrong = 0;
    for (POINT p : samples({&s}))
      if ((PtInRegion(r, p.x, p.y) != FALSE) != reference_in(s, p.x, p.y) && ++wrong <= 5)
        ADD_FAILURE() << s.name << " at " << p.x << "," << p.y;
    DeleteObject(r);
  }
  // A polygon that is a rectangle gives one band: a simple region.
  HRGN rect = make(kShapes[5]);
  RECT box;
  EXPECT_EQ(GetRgnBox(rect, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, -5);
  EXPECT_EQ(box.top, -L);
  EXPECT_EQ(box.right, 70);
  EXPECT_EQ(box.bottom, 40);
  DeleteObject(rect);
}

TEST_F(GdiRegion, CombinedRegionHoldsTheSetOperationOfItsSources) {
  // Pairs of the shapes above: slanted over slanted, one inside the other, far figures
  // against the whole range, a rectangle against slanted rows, and the other way round.
  constexpr int kPairs[][2] = {{0, 1}, {1, 0}, {0, 2}, {2, 3}, {4, 0}, {5, 1}, {3, 5}};
  std::vector<HRGN> regions;
  for (const Shape& s : kShapes) regions.push_back(make(s));
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  for (const auto& pair : kPairs) {
    const Shape &sa = kShapes[pair[0]], &sb = kShapes[pair[1]];
    HRGN a = regions[static_cast<std::size_t>(pair[0])],
         b = regions[static_cast<std::size_t>(pair[1])];
    const std::vector<POINT> pts = samples({&sa, &sb});
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
      const int kind = CombineRgn(d, a, b, mode);
      ASSERT_NE(kind, ERROR);
      int wrong = 0;
      bool any = false;
      for (POINT p : pts) {
        const bool want =
            combined(PtInRegion(a, p.x, p.y) != FALSE, PtInRegion(b, p.x, p.y) != FALSE, mode);
        any = any || want;
        if ((PtInRegion(d, p.x, p.y) != FALSE) != want && ++wrong <= 3)
          ADD_FAILURE() << sa.name << " " << mode << " " << sb.name << " at " << p.x << "," << p.y;
      }
      if (any) EXPECT_NE(kind, NULLREGION) << sa.name << " " << mode << " " << sb.name;
    }
  }
  for (HRGN r : regions) DeleteObject(r);
  DeleteObject(d);
}

// The fuzz input's calls: a region combined with itself in place, OR nine times (no
// change), then XOR (nothing left); and the same with a separate destination.
TEST_F(GdiRegion, RegionCombinedWithItselfKeepsOrLosesEverything) {
  const Shape& s = kShapes[4];
  const std::vector<POINT> pts = samples({&s});
  HRGN r = make(s);
  for (int i = 0; i < 9; ++i) ASSERT_EQ(CombineRgn(r, r, r, RGN_OR), COMPLEXREGION);
  for (POINT p : pts) ASSERT_EQ(PtInRegion(r, p.x, p.y) != FALSE, reference_in(s, p.x, p.y));
  HRGN d = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(CombineRgn(d, r, r, RGN_AND), COMPLEXREGION);
  for (POINT p : pts) ASSERT_EQ(PtInRegion(d, p.x, p.y) != FALSE, reference_in(s, p.x, p.y));
  EXPECT_EQ(CombineRgn(d, r, r, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(r, r, r, RGN_XOR), NULLREGION);
  RECT box{1, 2, 3, 4};
  EXPECT_EQ(GetRgnBox(r, &box), NULLREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 0);
  DeleteObject(r);
  DeleteObject(d);
}

}  // namespace
