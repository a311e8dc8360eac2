/*
 * Checks the plane geometry helpers on small shapes whose answers can be worked out by hand, then
 * on inputs near the limits of double. Functions that report failure are given outputs preset to a
 * marker such as 99 or 9, which must survive a refused call. Degenerate input is covered
 * throughout: zero vectors, collinear points, too few points, null arrays and values that are not
 * finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/gx/gxlib.h"

namespace {

constexpr double kPi = std::numbers::pi;

void expect_pt(const Gx_Pt& a, const Gx_Pt& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The normal n fixes the side from which the turn is seen. From +x to +y is a quarter turn with n
// = +z, but 3π/2 with n = -z. The upper bound is exclusive, so equal directions give 0 and not a
// full turn.
TEST(GxGeom, AngleBetweenIsCounterClockwiseInZeroToTwoPi) {
  struct Case {
    Gx_Vec a, b, n;
    double expect;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2},
      {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 3 * kPi / 2},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 3 * kPi / 2},
      {{1, 0, 0}, {-5, 0, 0}, {0, 0, 1}, kPi},
      {{2, 2, 0}, {3, 3, 0}, {0, 0, 1}, 0},
      {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0},  // zero vector
      {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0},
  };
  for (const auto& c : cases) {
    const double a = angle_between(c.a, c.b, c.n);
    EXPECT_NEAR(a, c.expect, 1e-12);
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 2 * kPi);
  }
}

TEST(GxGeom, ComparisonsAndProjection) {
  // The two offsets lie on either side of the 1e-6 length tolerance resabs.
  EXPECT_TRUE(same_point(Gx_Pt(1, 1), Gx_Pt(1 + 1e-7, 1)));
  EXPECT_FALSE(same_point(Gx_Pt(1, 1), Gx_Pt(1 + 1e-5, 1)));
  EXPECT_TRUE(parallel(Gx_Vec(1, 1, 0), Gx_Vec(3, 3, 0)));
  // Parallel means the same direction here; opposite vectors count as antiparallel, and zero
  // vectors are not parallel to anything.
  EXPECT_FALSE(parallel(Gx_Vec(1, 1, 0), Gx_Vec(-3, -3, 0)));
  EXPECT_TRUE(antiparallel(Gx_Vec(1, 1, 0), Gx_Vec(-3, -3, 0)));
  EXPECT_FALSE(parallel(Gx_Vec(), Gx_Vec()));
  expect_pt(proj_pt_to_line(Gx_Pt(3, 4), Gx_Pt(0, 0), Gx_Vec(1, 0, 0)), Gx_Pt(3, 0));
  // Along the unit direction (1, 1)/√2 the point (0, 2) measures √2, which leads to (1, 1). A zero
  // direction, as in the next line, yields the line's own point.
  expect_pt(proj_pt_to_line(Gx_Pt(0, 2), Gx_Pt(0, 0), normalise(Gx_Vec(1, 1, 0))), Gx_Pt(1, 1));
  expect_pt(proj_pt_to_line(Gx_Pt(5, 5), Gx_Pt(1, 2), Gx_Vec()), Gx_Pt(1, 2));
}

TEST(GxGeom, LineIntersection) {
  Gx_Pt out(99, 99);
  EXPECT_TRUE(
      api_ym_lines_intersection(Gx_Pt(0, 0), Gx_Vec(1, 0), Gx_Pt(2, -1), Gx_Vec(0, 1), out));
  expect_pt(out, Gx_Pt(2, 0));
  // Set again after the success above, so that the two failing calls can be seen to leave it
  // alone: one has parallel lines, the other a zero direction.
  out = Gx_Pt(99, 99);
  EXPECT_FALSE(
      api_ym_lines_intersection(Gx_Pt(0, 0), Gx_Vec(1, 0), Gx_Pt(0, 1), Gx_Vec(-2, 0), out));
  EXPECT_FALSE(api_ym_lines_intersection(Gx_Pt(0, 0), Gx_Vec(), Gx_Pt(0, 1), Gx_Vec(0, 1), out));
  EXPECT_EQ(out, Gx_Pt(99, 99));
}

// A corner belongs to two edges but is reported once. A line running along an edge gives two
// points, and a line wholly inside touches no edge and gives none.
TEST(GxGeom, PolylineIntersection) {
  const Gx_Pt square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  struct Case {
    const char* name;
    std::vector<Gx_Pt> line;
    bool hit;
    int crossings;
  } cases[] = {
      {"through", {{-1, 2}, {5, 2}}, true, 2},      {"inside only", {{1, 1}, {2, 2}}, false, 0},
      {"outside", {{5, 5}, {6, 9}}, false, 0},      {"touches a corner", {{4, 4}, {6, 6}}, true, 1},
      {"along an edge", {{1, 0}, {3, 0}}, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Gx_Pt_List out;
    EXPECT_EQ(
        api_ym_lines_intersection(square, 5, c.line.data(), static_cast<int>(c.line.size()), out),
        c.hit);
    EXPECT_EQ(out.count, c.crossings);
    // The form without an output list must give the same answer as the one that collects the
    // points.
    EXPECT_EQ(api_ym_lines_intersection(square, 5, c.line.data(), static_cast<int>(c.line.size())),
              c.hit);
  }
}

TEST(GxGeom, ThreePointCircle) {
  Gx_Pt c;
  double r = -1;
  ASSERT_TRUE(api_ym_get_3ptcircle(Gx_Pt(1, 0), Gx_Pt(0, 1), Gx_Pt(-1, 0), c, r));
  expect_pt(c, Gx_Pt(0, 0));
  EXPECT_NEAR(r, 1.0, 1e-12);
  ASSERT_TRUE(api_ym_get_3ptcircle(Gx_Pt(7, 2), Gx_Pt(5, 4), Gx_Pt(3, 2), c, r));
  expect_pt(c, Gx_Pt(5, 2));
  EXPECT_NEAR(r, 2.0, 1e-12);
  c = Gx_Pt(9, 9);
  r = 9;
  EXPECT_FALSE(api_ym_get_3ptcircle(Gx_Pt(0, 0), Gx_Pt(1, 1), Gx_Pt(2, 2), c, r));
  EXPECT_FALSE(api_ym_get_3ptcircle(Gx_Pt(0, 0), Gx_Pt(0, 0), Gx_Pt(2, 5), c, r));
  EXPECT_EQ(c, Gx_Pt(9, 9));
  EXPECT_EQ(r, 9);
}

// Points far out: the squares of their differences overflow, the circle does not.
TEST(GxGeom, ThreePointCircleOfPointsNearTheRange) {
  // Differences are around 1e200 and their squares around 1e400, past the largest double of about
  // 1.8e308, while centre (5s, 2s) and radius 2s fit easily.
  const double s = 1e200;
  Gx_Pt c(9, 9);
  double r = 9;
  ASSERT_TRUE(
      api_ym_get_3ptcircle(Gx_Pt(7 * s, 2 * s), Gx_Pt(5 * s, 4 * s), Gx_Pt(3 * s, 2 * s), c, r));
  EXPECT_NEAR(c.x / (5 * s), 1.0, 1e-14);
  EXPECT_NEAR(c.y / (2 * s), 1.0, 1e-14);
  EXPECT_NEAR(r / (2 * s), 1.0, 1e-14);
  // Nearly collinear points whose circle would lie beyond the range: no circle.
  c = Gx_Pt(9, 9);
  r = 9;
  // With half width a = 1e300 and height 1 the radius is (a² + 1) / 2, about 5e599, which no
  // double can hold.
  EXPECT_FALSE(api_ym_get_3ptcircle(Gx_Pt(-1e300, 0), Gx_Pt(0, 1), Gx_Pt(1e300, 0), c, r));
  EXPECT_EQ(c, Gx_Pt(9, 9));
  EXPECT_EQ(r, 9);
}

// Crossing segments far out, where the products of their coordinates overflow.
TEST(GxGeom, SegmentsFarOutStillCross) {
  const double s = 1e200;
  const Gx_Pt a[] = {Gx_Pt(-s, -s), Gx_Pt(s, s)};
  const Gx_Pt b[] = {Gx_Pt(-s, s), Gx_Pt(s, -s)};
  Gx_Pt_List out;
  ASSERT_TRUE(api_ym_lines_intersection(a, 2, b, 2, out));
  ASSERT_EQ(out.count, 1);
  // The segments cross at the origin; 1e186 is a rounding error of 1e-14 relative to the
  // coordinates.
  EXPECT_LE(std::fabs(out.get(0).x), 1e186);
  EXPECT_LE(std::fabs(out.get(0).y), 1e186);
  const Gx_Pt c[] = {Gx_Pt(2 * s, -s), Gx_Pt(3 * s, s)};  // beside, not crossing
  EXPECT_FALSE(api_ym_lines_intersection(a, 2, c, 2));
}

TEST(GxGeom, ArcPointFormRunsCounterClockwiseWithBothEnds) {
  Gx_Pt out[5];
  // Five points make four equal steps of 22.5 degrees, so index 2 sits at 45 degrees, √2 from the
  // centre along both axes.
  ASSERT_TRUE(arc_to_ptset(Gx_Pt(1, 1), 2.0, Gx_Pt(3, 1), Gx_Pt(1, 3), 5, out));
  expect_pt(out[0], Gx_Pt(3, 1));
  expect_pt(out[4], Gx_Pt(1, 3));
  expect_pt(out[2], Gx_Pt(1 + std::sqrt(2.0), 1 + std::sqrt(2.0)));
  // Start and end swapped: the long way round, through (-1, 1).
  ASSERT_TRUE(arc_to_ptset(Gx_Pt(1, 1), 2.0, Gx_Pt(1, 3), Gx_Pt(3, 1), 5, out));
  expect_pt(out[2], Gx_Pt(1 - std::sqrt(2.0), 1 - std::sqrt(2.0)));
}

// An end of 0 below a start of π/2 is raised by 2π, so the sweep is 3π/2 and the middle lies at
// π/2 + 3π/4 = 5π/4. An end of 2π + π/2 is reduced to a quarter turn. Equal angles mean a whole
// turn, never an empty arc.
TEST(GxGeom, ArcAngleFormRules) {
  struct Case {
    const char* name;
    double a0, a1;
    int n;
    Gx_Pt mid;   // point n / 2
    Gx_Pt last;  // point n - 1
  } cases[] = {
      {"quarter", 0, kPi / 2, 3, {std::cos(kPi / 4), std::sin(kPi / 4)}, {0, 1}},
      {"end below start sweeps +2pi",
       kPi / 2,
       0,
       3,
       {std::cos(5 * kPi / 4), std::sin(5 * kPi / 4)},
       {1, 0}},
      {"equal angles: full circle", 0, 0, 5, {-1, 0}, {1, 0}},
      {"over a turn reduced",
       0,
       2 * kPi + kPi / 2,
       3,
       {std::cos(kPi / 4), std::sin(kPi / 4)},
       {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Gx_Pt> out(static_cast<std::size_t>(c.n));
    ASSERT_TRUE(arc_to_ptset(Gx_Pt(), 1.0, c.a0, c.a1, c.n, out.data()));
    expect_pt(out[static_cast<std::size_t>(c.n / 2)], c.mid);
    expect_pt(out.back(), c.last);
  }
  // Full circle repeats the first point exactly.
  Gx_Pt full[4];
  ASSERT_TRUE(arc_to_ptset(Gx_Pt(2, 2), 1.0, Gx_Pt(3, 2), Gx_Pt(3, 2), 4, full));
  // Compared without tolerance: computing the last point from the angle 2π could differ from the
  // first in the last bits and leave the outline open.
  EXPECT_EQ(full[3], full[0]);
  // n == 1: the start only; n < 1 and null: nothing.
  Gx_Pt one[2] = {{9, 9}, {9, 9}};
  ASSERT_TRUE(arc_to_ptset(Gx_Pt(), 1.0, kPi, 0.0, 1, one));
  expect_pt(one[0], Gx_Pt(-1, 0));
  EXPECT_EQ(one[1], Gx_Pt(9, 9));
  EXPECT_FALSE(arc_to_ptset(Gx_Pt(), 1.0, 0.0, 1.0, 0, one));
  EXPECT_FALSE(arc_to_ptset(Gx_Pt(), 1.0, 0.0, 1.0, 3, nullptr));
  EXPECT_FALSE(arc_to_ptset(Gx_Pt(), -1.0, 0.0, 1.0, 2, one));
}

// The same bad centre or radius goes through the angle form and the point form. The check has to
// come before the first write, since all three outputs must keep their marker.
TEST(GxGeom, ArcRefusesNonFiniteInputAndWritesNothing) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Gx_Pt centre;
    double radius;
    double a0, a1;
  };
  const Case cases[] = {
      {"NaN radius", Gx_Pt(), kNan, 0.0, 1.0},
      {"infinite radius", Gx_Pt(), kInf, 0.0, 1.0},
      {"NaN centre x", Gx_Pt(kNan, 0), 1.0, 0.0, 1.0},
      {"infinite centre y", Gx_Pt(0, -kInf), 1.0, 0.0, 1.0},
      {"NaN centre z", Gx_Pt(0, 0, kNan), 1.0, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gx_Pt out[3] = {{9, 9}, {9, 9}, {9, 9}};
    EXPECT_FALSE(arc_to_ptset(c.centre, c.radius, c.a0, c.a1, 3, out));
    EXPECT_FALSE(arc_to_ptset(c.centre, c.radius, Gx_Pt(1, 0), Gx_Pt(0, 1), 3, out));
    for (const Gx_Pt& p : out) EXPECT_EQ(p, Gx_Pt(9, 9));
  }
}

TEST(GxGeom, ReversePts) {
  Gx_Pt p[] = {{1, 0}, {2, 0}, {3, 0}};
  api_ym_reverse_pts(p, 3);
  EXPECT_EQ(p[0], Gx_Pt(3, 0));
  EXPECT_EQ(p[2], Gx_Pt(1, 0));
  api_ym_reverse_pts(nullptr, 3);
}

// Area is positive whichever way the points run, and a repeated first point does not change it.
// Perimeter adds just the given edges: 4 + 3 + 4 = 11 for the open list, and 3 more for the closed
// one.
TEST(GxGeom, AreaAndPerimeter) {
  const Gx_Pt ccw[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  const Gx_Pt cw[] = {{0, 0}, {0, 3}, {4, 3}, {4, 0}};
  const Gx_Pt closed[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
  EXPECT_DOUBLE_EQ(cal_pts_area(ccw, 4), 12.0);
  EXPECT_DOUBLE_EQ(cal_pts_area(cw, 4), 12.0);
  EXPECT_DOUBLE_EQ(cal_pts_area(closed, 5), 12.0);
  EXPECT_DOUBLE_EQ(cal_pts_area(ccw, 2), 0.0);
  EXPECT_DOUBLE_EQ(cal_pts_area(nullptr, 4), 0.0);
  EXPECT_DOUBLE_EQ(cal_perimeter(ccw, 4), 11.0);  // open: no closing edge
  EXPECT_DOUBLE_EQ(cal_perimeter(closed, 5), 14.0);
  EXPECT_DOUBLE_EQ(cal_perimeter(ccw, 1), 0.0);
}

TEST(GxGeom, PointInRegionCountsTheBoundary) {
  // An L shape, so that a concave corner is exercised.
  const Gx_Pt l[] = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  // The point (3, 3) lies in the notch of the L, inside the bounding box but outside the shape; a
  // box or convex test would get it wrong.
  struct Case {
    Gx_Pt p;
    bool inside;
  } cases[] = {
      {{1, 1}, true},   {{3, 1}, true},  {{1, 3}, true},
      {{3, 3}, false},  {{5, 1}, false}, {{4, 1}, true},  // on an edge
      {{0, 0}, true},                                     // on a vertex
      {{2, 3}, true},                                     // on the inner edge
      {{-1, 0}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_pos_in_region(c.p, l, 6), c.inside) << c.p.x << "," << c.p.y;
  // Two points enclose nothing, so even a point equal to one of them is outside.
  EXPECT_FALSE(is_pos_in_region(Gx_Pt(0, 0), l, 2));
}

}  // namespace
