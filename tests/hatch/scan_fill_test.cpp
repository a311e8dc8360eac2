// The scan-line fill: crossings on each line against a brute-force transcription of the
// fill's steps, the documented cases, limits and bad input, and a picture.

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <random>
#include <vector>

#include "entities/ym_point.h"
#include "entities/ym_solid.h"
#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_set.h"
#include "platform/gx/gx_pt_sets.h"
#include "platform/win/host_window.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/gdi_support.h"

namespace {

// Each test fills one of these with loops, sets scale or angle on type if it needs to, calls run()
// once the loops are in, and then reads the finished lines through line(i). The destructor frees
// the loops and the lines whether or not the test got to its end, so an ASSERT that returns early
// leaks neither list.
struct Fill {
  Gx_Void_List loops;  // Gx_Loop*, owned
  Gx_Void_List out;    // Gx_Pt_Sets*, owned
  YM_Hatch_Type type;
  ~Fill() {
    for (void* p : loops) delete static_cast<Gx_Loop*>(p);
    for (void* p : out) delete static_cast<Gx_Pt_Sets*>(p);
  }
  void add(std::vector<Gx_Pt> pts) {
    loops.add(new Gx_Loop(pts.data(), static_cast<int>(pts.size())));
  }
  // Corners run from the lower left to the lower right, then up and back, so get(1) of the loop is
  // (x + s, y).
  void square(double x, double y, double s) {
    add({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}});
  }
  bool run() {
    // The call wants a scratch list as well; no test here reads it, so it lives only as long as
    // the call.
    Gx_Void_List unused;
    return type.render_loops_to_ptsets_list_My(loops, unused, out);
  }
  const Gx_Pt_Sets& line(int i) const { return *static_cast<Gx_Pt_Sets*>(out.get(i)); }
};

// Brute force over every side for every line (steps 6 to 8 as written): each polygon's
// bounds test, then every side whose closed y range holds the line.
std::vector<std::vector<std::int64_t>> oracle(const std::vector<std::vector<MyPoint_X>>& polys,
                                              std::int64_t y0, std::int64_t y1, std::int64_t step) {
  std::vector<std::vector<std::int64_t>> lines;
  // Both ends are included, so a box from 0 to 100000 with step 10000 gives eleven heights. The
  // step must be positive or the loop never ends.
  for (std::int64_t y = y0; y <= y1; y += step) {
    std::vector<std::int64_t> xs;
    for (const auto& poly : polys) {
      if (poly.size() <= 2) continue;
      std::int64_t min_x = 0, max_y = 0, max_x = 0, min_y = 0;
      // The outputs come as left, top, right, bottom, with y growing upwards: max_y stands before
      // max_x and min_y is last.
      YM_Hatch_Type::GetRect(min_x, max_y, max_x, min_y, poly.data(),
                             static_cast<int>(poly.size()));
      if (y < min_y || y > max_y) continue;
      SIDE* sides = nullptr;
      int n = 0;
      YM_Hatch_Type::GetSides(poly.data(), static_cast<int>(poly.size()), sides, n);
      // The division by dy below has no guard, so this relies on GetSides giving no level side.
      // Both ends of a side count, so a height that two sides share is recorded once for each of
      // them.
      for (int i = 0; i < n; ++i) {
        const SIDE& s = sides[i];
        if (y < std::min(s.y1, s.y2) || y > std::max(s.y1, s.y2)) continue;
        // The product is formed in long double, so far coordinates cannot overflow 64 bits before
        // the division. The cast cuts towards zero: with y - y1 = 10000, dx = 30000 and dy = 70000
        // the offset is 4285.7 and becomes 4285; with dx = -30000 it becomes -4285.
        xs.push_back(s.x1 +
                     static_cast<std::int64_t>(static_cast<long double>(y - s.y1) * s.dx / s.dy));
      }
      // GetSides hands over an array that the caller must free, one for each polygon and height.
      delete[] sides;
    }
    // One crossing bounds no span, so such a height gives no line at all. The line counts compared
    // in the test depend on this.
    if (xs.size() < 2) continue;
    // The crossings of all polygons are sorted together, because spans pair them by position along
    // the line and not by the loop they came from.
    std::sort(xs.begin(), xs.end());
    lines.push_back(xs);
  }
  return lines;
}

TEST(ScanFill, CrossingsAgreeWithBruteForceOnRandomGridPolygons) {
  // A fixed seed gives the same polygons on each run, so a reported round number can be
  // reproduced.
  std::mt19937 rng(1234);
  for (int round = 0; round < 200; ++round) {
    Fill f;
    std::vector<std::vector<MyPoint_X>> polys;
    const int loops = 1 + static_cast<int>(rng() % 3);
    for (int l = 0; l < loops; ++l) {
      // Vertices on whole units (the scan grid at scale 1): shared heights, horizontal
      // runs, repeated points, touching and overlapping loops all occur.
      const int n = 3 + static_cast<int>(rng() % 9);
      std::vector<Gx_Pt> pts;
      std::vector<MyPoint_X> fixed;
      for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(rng() % 13);
        const double y = static_cast<double>(rng() % 9);
        pts.emplace_back(x, y);
        // The same vertex in the fill's whole-number units, 10000 to a drawing unit. The
        // coordinates are whole, so the product is exact: 7 becomes 70000.
        fixed.push_back(
            {static_cast<std::int64_t>(x * 10000), static_cast<std::int64_t>(y * 10000)});
      }
      f.add(pts);
      polys.push_back(fixed);
    }
    ASSERT_TRUE(f.run());
    Gx_Rect box;
    YM_Hatch_Type::get_loops_max_rect(box, f.loops);
    // rb.y is the bottom of the box and lt.y its top, so the heights run upwards in the order the
    // lines are expected in.
    const auto expected = oracle(polys, static_cast<std::int64_t>(box.rb.y * 10000),
                                 static_cast<std::int64_t>(box.lt.y * 10000), 10000);
    // This has to stop the test on a mismatch, since expected[i] is indexed below by the fill's
    // own line count.
    ASSERT_EQ(f.out.get_count(), static_cast<int>(expected.size())) << "round " << round;
    for (int i = 0; i < f.out.get_count(); ++i) {
      const Gx_Pt_Sets& s = f.line(i);
      ASSERT_EQ(s.get_pt_count(0), static_cast<int>(expected[i].size()));
      EXPECT_EQ(s.get_pt_count(0) % 2, 0) << "round " << round << " line " << i;
      // Comparing in whole units keeps the check exact: 0.4285 * 10000 may land a hair beside 4285
      // as a double, and rounding brings it back.
      for (int j = 0; j < s.get_pt_count(0); ++j)
        EXPECT_EQ(std::llround(s.get_pts(0)[j].x * 10000), expected[i][j]) << round << "/" << i;
    }
  }
}

// The heights 0 and 10 on the bottom and top edges are filled too, hence eleven lines and not
// nine. Lines come out from the bottom up, so line i lies at y = i.
TEST(ScanFill, SquareGivesElevenLinesCutAtItsSides) {
  Fill f;
  f.square(0, 0, 10);
  ASSERT_TRUE(f.run());
  ASSERT_EQ(f.out.get_count(), 11);
  for (int i = 0; i < 11; ++i) {
    ASSERT_EQ(f.line(i).get_pt_count(0), 2);
    EXPECT_EQ(f.line(i).get_pts(0)[0].y, i);
    EXPECT_EQ(f.line(i).get_pts(0)[0].x, 0);
    EXPECT_EQ(f.line(i).get_pts(0)[1].x, 10);
  }
  EXPECT_FALSE(f.type.rotated());
  EXPECT_EQ(f.type.spacing(), 10000);
}

TEST(ScanFill, WholeScaleAndWholeDegrees) {
  Fill f;
  f.square(0, 0, 10);
  // The fraction is dropped, not rounded: a spacing of 2 gives y = 0, 2, 4, 6, 8 and 10, six
  // lines, where 2.7 or 3 would give four.
  f.type.scale(2.7);
  ASSERT_TRUE(f.run());
  EXPECT_EQ(f.out.get_count(), 6);
  Fill g;
  g.square(0, 0, 10);
  g.type.angle(45.9);
  ASSERT_TRUE(g.run());
  EXPECT_TRUE(g.type.rotated());
  EXPECT_EQ(g.type.whole_degrees(), 45);
  // Lines at -45 degrees: each span runs down to the right.
  for (void* p : g.out) {
    const Gx_Pt* pts = static_cast<Gx_Pt_Sets*>(p)->get_pts(0);
    // At 45 degrees the rise equals the run. Had the 0.9 been kept, a span 10 wide would be off by
    // about 0.3, far beyond the tolerance, which only allows for rounding in the rotation.
    EXPECT_NEAR(pts[1].y - pts[0].y, -(pts[1].x - pts[0].x), 1e-3);
    EXPECT_GE(pts[1].x, pts[0].x);
  }
}

TEST(ScanFill, HoleGivesTwoSpans) {
  Fill f;
  f.square(0, 0, 10);
  f.square(3, 3, 4);
  ASSERT_TRUE(f.run());
  ASSERT_EQ(f.out.get_count(), 11);
  // The line at y = 5 crosses at 0, 3, 7 and 10, which pair into the spans 0 to 3 and 7 to 10. The
  // line at y = 1 passes below the hole and keeps a single span.
  EXPECT_EQ(f.line(5).get_pt_count(0), 4);
  EXPECT_EQ(f.line(5).get_pts(0)[1].x, 3);
  EXPECT_EQ(f.line(5).get_pts(0)[2].x, 7);
  EXPECT_EQ(f.line(1).get_pt_count(0), 2);
}

TEST(ScanFill, EmptyAndDegenerateLoops) {
  Fill f;
  // An empty loop list is a failure, while loops with too few points are passed over and the run
  // succeeds with no lines.
  EXPECT_FALSE(f.run());
  f.add({{0, 0}, {5, 5}});
  f.add({});
  EXPECT_TRUE(f.run());
  EXPECT_TRUE(f.out.is_empty());
  Fill collinear;
  // Three points pass the size test though they enclose no area. The number of lines is left open;
  // only whole pairs of crossings are required.
  collinear.add({{0, 0}, {5, 5}, {10, 10}});
  EXPECT_TRUE(collinear.run());
  for (int i = 0; i < collinear.out.get_count(); ++i)
    EXPECT_EQ(collinear.line(i).get_pt_count(0) % 2, 0);
}

// Survey coordinates: exact crossings far from the origin, tall boxes past 32-bit steps.
TEST(ScanFill, FarAndWideLoopsStayExact) {
  Fill far;
  // At 10000 units each, 3.0e6 becomes 3e10, well past the 32-bit limit of about 2.1e9.
  far.square(3.0e6, 4.0e6, 10);
  ASSERT_TRUE(far.run());
  ASSERT_EQ(far.out.get_count(), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(far.line(i).get_pts(0)[0].x, 3.0e6);
    EXPECT_EQ(far.line(i).get_pts(0)[1].x, 3.0e6 + 10);
  }
  Fill slanted;  // a long slanted edge: x from the edge's own ends
  slanted.add({{5.0e6, 5.0e6}, {5.0e6 + 30, 5.0e6}, {5.0e6 + 60, 5.0e6 + 90}});
  ASSERT_TRUE(slanted.run());
  // At 30 above the base the left edge has moved 30 * 60 / 90 = 20 and the right edge 30 + 30 * 30
  // / 90 = 40. Both are whole, so exact equality can be asked for.
  EXPECT_EQ(slanted.line(30).get_pts(0)[0].x, 5.0e6 + 20);
  EXPECT_EQ(slanted.line(30).get_pts(0)[1].x, 5.0e6 + 40);
  Fill wide;
  wide.square(0, 0, 300000);
  // The box is 3e9 units tall, more than 32 bits hold, yet the wide spacing keeps the count at
  // 300000 / 1000 + 1 = 301 lines.
  wide.type.scale(1000);
  ASSERT_TRUE(wide.run());
  ASSERT_EQ(wide.out.get_count(), 301);
  EXPECT_EQ(wide.line(300).get_pts(0)[0].y, 300000);
}

struct Setting_Case {
  double scale;
  double angle;
  int lines;  // over the 10 x 10 square
};
// Test names show the case, not its bytes.
void PrintTo(const Setting_Case& c, std::ostream* os) {
  *os << "scale " << c.scale << " angle " << c.angle;
}

class ScanFillSettings : public ::testing::TestWithParam<Setting_Case> {};

// Odd settings are not errors: the run must succeed for each case, even where it draws nothing.
TEST_P(ScanFillSettings, GiveADocumentedCount) {
  Fill f;
  f.square(0, 0, 10);
  f.type.scale(GetParam().scale);
  f.type.angle(GetParam().angle);
  EXPECT_TRUE(f.run());
  EXPECT_EQ(f.out.get_count(), GetParam().lines);
}

// A scale of 0.5 loses its fraction and becomes 0, which draws nothing, as do negative and NaN
// scales. A scale of 1e300 steps past the box after the first line, so one remains. An angle that
// is not finite draws nothing, but a huge finite one still gives eleven lines.
INSTANTIATE_TEST_SUITE_P(BadInput, ScanFillSettings,
                         ::testing::Values(Setting_Case{0.5, 0, 0}, Setting_Case{0, 0, 0},
                                           Setting_Case{-1, 0, 0}, Setting_Case{NAN, 0, 0},
                                           Setting_Case{1e300, 0, 1}, Setting_Case{1, NAN, 0},
                                           Setting_Case{1, INFINITY, 0}, Setting_Case{1, 1e300, 11},
                                           Setting_Case{1, 360, 11}, Setting_Case{1, -1e300, 11}));

TEST(ScanFill, RefusesBadVerticesAndTooManyLines) {
  // The casts make all three values double, as NAN and INFINITY are float and a mixed list would
  // not compile. 1e300 is finite but cannot be held in 64-bit units.
  for (double bad : {double(NAN), double(INFINITY), 1e300}) {
    Fill f;
    f.add({{0, 0}, {bad, 0}, {5, 5}});
    EXPECT_FALSE(f.run());
    EXPECT_TRUE(f.out.is_empty());
    EXPECT_STRNE(f.type.last_error(), "");
  }
  Fill tall;
  // At scale 1 this would need 1,000,001 lines. The refusal must leave no partial output.
  tall.square(0, 0, 1.0e6);
  EXPECT_FALSE(tall.run());
  EXPECT_TRUE(tall.out.is_empty());
  EXPECT_STRNE(tall.type.last_error(), "");
}

TEST(ScanFill, LeavesTheCallersLoopsAlone) {
  Fill f;
  f.square(0, 0, 10);
  // A non-zero angle makes the fill work on turned coordinates. If it turned the caller's own
  // loop, the corner (10, 0) would end up near x = 8.66.
  f.type.angle(30);
  ASSERT_TRUE(f.run());
  const auto* loop = static_cast<Gx_Loop*>(f.loops.get(0));
  EXPECT_EQ(loop->get(1).x, 10);
  EXPECT_EQ(loop->get(1).y, 0);
}

class ScanFillPicture : public entity_test::Entity_Fixture {};

// A 12 x 12 square with a 4 x 4 hole through the type's own draw: every second row
// filled except inside the hole (scale 2).
TEST_F(ScanFillPicture, LinesSkipTheHole) {
  YM_Hatch_Type t;
  const Gx_Pt outer[] = {{1, 1}, {13, 1}, {13, 13}, {1, 13}};
  const Gx_Pt inner[] = {{5, 5}, {9, 5}, {9, 9}, {5, 9}};
  t.loop_list().add(new Gx_Loop(outer, 4));
  t.loop_list().add(new Gx_Loop(inner, 4));
  t.scale(2);
  // The lines are built from the loops and the scale, so both are set before this call, and
  // drawing comes after it.
  ASSERT_TRUE(t.build_draw());
  YM_Point owner(Gx_Pt(0, 0));
  owner.general().color(0x00FF00);
  Gx_Qdc none;
  darvo_test::Canvas canvas(16, 16);
  t.draw(canvas.dc(), none, entity_test::y_up_view(16), &owner);
  for (int row = 0; row < 16; ++row) {
    const int y = 15 - row;  // drawing y of this pixel row
    for (int x = 0; x < 16; ++x) {
      // Rows 1 and 13 are both filled, but a span leaves out its right end, so x stops at 12. In
      // the same way the hole is blank from 5 to 8 and the next span starts on 9.
      const bool on_line = y >= 1 && y <= 13 && (y - 1) % 2 == 0 && x >= 1 && x < 13;
      const bool in_hole = y >= 5 && y <= 9 && x >= 5 && x < 9;
      EXPECT_EQ(canvas.at(x, row), on_line && !in_hole ? 0x00FF00u : 0xFFFFFFu) << x << "," << y;
    }
  }
}

TEST_F(ScanFillPicture, EntityOutlinesFillWithFractionalSpacing) {
  const Gx_Pt a(0, 0), b(4, 0), c(0, 4), d(4, 4);
  YM_Solid solid(a, b, d, c);
  solid.build_draw();
  Gx_Void_List entities, unused, out;
  // The list borrows the address of a local object, so nothing may delete its entries.
  entities.add(&solid);
  YM_Hatch_Type t;
  t.scale(0.5);  // fractional spacing works in this variant
  ASSERT_TRUE(t.render_GeomObj_to_ptsets_list_My(entities, unused, out));
  // A height of 4 at spacing 0.5 gives 4 / 0.5 + 1 = 9 lines.
  EXPECT_EQ(out.get_count(), 9);
  for (void* p : out) {
    // This variant returns Gx_Pt_Set objects, not the Gx_Pt_Sets of the loop fill, so the cast
    // must differ. The caller frees them.
    auto* set = static_cast<Gx_Pt_Set*>(p);
    EXPECT_EQ(set->get_count(), 2);
    delete set;
  }
}

}  // namespace
