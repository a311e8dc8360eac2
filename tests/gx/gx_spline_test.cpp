/*
 * Checks the curve generators: sampling of a B-spline from control points, knots and weights,
 * interpolation through fit points, and a quadratic B-spline on arrays that start at index 1.
 * Expected values come from curves with known points, such as a Bezier midpoint, a quarter circle
 * or a straight segment. The two fitting classes hold their own state: input goes in first,
 * generation runs next, and only then are the count and the points read. Bad input must give a
 * failure result and no points, not a partial curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/gx/gxlib.h"

namespace {

void expect_pt(const Gx_Pt& a, const Gx_Pt& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

const Gx_Pt kBezier[] = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};

TEST(GxSpline, CubicBezierEndsAndMidpoint) {
  const double clamped[] = {0, 0, 0, 0, 1, 1, 1, 1};
  // The explicit Bezier knot vector and the default (knot count 0) give the same curve.
  for (int knot_count : {8, 0}) {
    SCOPED_TRACE(knot_count);
    // Both runs expect 11 samples: one knot span at density 10 gives 10 steps, plus the end point.
    // The explicit vector has 4 + 3 + 1 = 8 knots, the points plus the degree plus one.
    std::vector<Gx_Pt> out;
    int count = -1;
    const int r = gr_splinegen1(3, 0, knot_count, knot_count ? clamped : nullptr, 0.0, 4, kBezier,
                                nullptr, 0.0, 10.0, count, out);
    ASSERT_EQ(r, 11);
    ASSERT_EQ(count, 11);
    ASSERT_EQ(out.size(), 11u);
    expect_pt(out.front(), kBezier[0]);
    expect_pt(out.back(), kBezier[3]);
    // Sample 5 of 0..10 lies at parameter 0.5: x = (0 + 3 + 9 + 4) / 8 = 2 and y = (0 + 6 + 6 + 0)
    // / 8 = 1.5.
    expect_pt(out[5], Gx_Pt(2.0, 1.5));  // (P0 + 3 P1 + 3 P2 + P3) / 8
  }
}

TEST(GxSpline, TriplesFormMatchesPointForm) {
  const double xyz[] = {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0};
  std::vector<Gx_Pt> a, b;
  int ca = 0, cb = 0;
  // The count stays 4 in both forms: it counts points, not the 12 doubles of the flat array.
  gr_splinegen1(3, 0, 0, nullptr, 0.0, 4, xyz, nullptr, 0.0, 10.0, ca, a);
  gr_splinegen1(3, 0, 0, nullptr, 0.0, 4, kBezier, nullptr, 0.0, 10.0, cb, b);
  ASSERT_EQ(ca, cb);
  for (int i = 0; i < ca; ++i)
    expect_pt(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)]);
}

TEST(GxSpline, WeightsMakeARationalQuarterCircle) {
  const Gx_Pt ctrl[] = {{1, 0}, {1, 1}, {0, 1}};
  // The middle weight is cos 45, which makes the curve an exact arc. At the middle x = (1 + 2w) /
  // (2 + 2w) = 2.4142 / 3.4142 = 0.7071, on the unit circle; with equal weights it would be 0.75,
  // outside it.
  const double w[] = {1, std::sqrt(0.5), 1};
  std::vector<Gx_Pt> out;
  int count = 0;
  ASSERT_GT(gr_splinegen1(2, 0, 0, nullptr, 0.0, 3, ctrl, w, 0.0, 10.0, count, out), 0);
  for (const Gx_Pt& p : out) EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12);
}

TEST(GxSpline, UniformInteriorKnotsSampleEverySpan) {
  const Gx_Pt ctrl[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
  std::vector<Gx_Pt> out;
  int count = 0;
  // Degree 2, five points: three spans of 4 samples each plus the end.
  ASSERT_EQ(gr_splinegen1(2, 0, 0, nullptr, 0.0, 5, ctrl, nullptr, 0.0, 4.0, count, out), 13);
  expect_pt(out.front(), ctrl[0]);
  expect_pt(out.back(), ctrl[4]);
}

TEST(GxSpline, InvalidDefinitionsGiveNoCurve) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double good[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const double decreasing[] = {0, 0, 0, 0, 1, 0.5, 1, 1};
  const double flat[] = {1, 1, 1, 1, 1, 1, 1, 1};
  const double with_nan[] = {0, 0, 0, 0, nan, 1, 1, 1};
  const double w_zero[] = {1, 0, 1, 1};
  // Degree 3 with 4 points needs exactly 8 knots. A count of 9 must be refused before the knots
  // are read, as the array holds only 8. The flat vector never decreases but leaves a domain of
  // zero length, and a NaN makes every ordered comparison false, so a test for decreasing knots
  // alone would let it through.
  struct Case {
    const char* name;
    int degree, knot_count;
    const double* knots;
    int n;
    const Gx_Pt* ctrl;
    const double* weights;
  } cases[] = {
      {"degree 0", 0, 0, nullptr, 4, kBezier, nullptr},
      {"n equal to degree", 3, 0, nullptr, 3, kBezier, nullptr},
      {"null control points", 3, 0, nullptr, 4, nullptr, nullptr},
      {"null knots with a count", 3, 8, nullptr, 4, kBezier, nullptr},
      {"knot count too small", 3, 7, good, 4, kBezier, nullptr},
      {"knot count too large", 3, 9, good, 4, kBezier, nullptr},
      {"decreasing knots", 3, 8, decreasing, 4, kBezier, nullptr},
      {"empty domain", 3, 8, flat, 4, kBezier, nullptr},
      {"NaN knot", 3, 8, with_nan, 4, kBezier, nullptr},
      {"zero weight", 3, 0, nullptr, 4, kBezier, w_zero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The output starts with three points and a count of -1, so the checks see that a refused call
    // clears both and does not just leave them alone.
    std::vector<Gx_Pt> out(3);
    int count = -1;
    EXPECT_EQ(gr_splinegen1(c.degree, 0, c.knot_count, c.knots, 0.0, c.n, c.ctrl, c.weights, 0.0,
                            10.0, count, out),
              0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(out.empty());
  }
}

// The point buffer is sized by the count given to the constructor and filled afterwards, so the
// caller must run generate() on the result. Tangents left at zero mean free ends.
Generate_Spline make_fit(const std::vector<Gx_Pt>& fit, Gx_Vec t0 = {}, Gx_Vec t1 = {}) {
  Generate_Spline g(3, static_cast<int>(fit.size()), 1e-5, t0.x, t0.y, t0.z, t1.x, t1.y, t1.z, 0,
                    3.0);
  for (std::size_t i = 0; i < fit.size(); ++i) g.point_buffer()[i] = fit[i];
  return g;
}

TEST(GxSpline, GenerateSplinePassesThroughFitPoints) {
  const std::vector<Gx_Pt> fit = {{0, 0}, {1, 1}, {2, 0}, {4, 2}};
  Generate_Spline g = make_fit(fit);
  ASSERT_TRUE(g.generate());
  ASSERT_EQ(g.point_count(), 3 * 12 + 1);  // density 3.0: 12 pieces per interval
  // With 12 pieces per interval, fit point i is sample 12 * i: 0, 12, 24 and 36 of the 37 samples.
  for (int i = 0; i < 4; ++i) expect_pt(g.points()[12 * i], fit[static_cast<std::size_t>(i)]);
}

TEST(GxSpline, GenerateSplineSmallCounts) {
  Generate_Spline one = make_fit({{2, 3}});
  ASSERT_TRUE(one.generate());
  ASSERT_EQ(one.point_count(), 1);
  expect_pt(one.points()[0], Gx_Pt(2, 3));

  Generate_Spline two = make_fit({{0, 0}, {4, 2}});
  ASSERT_TRUE(two.generate());
  for (int i = 0; i < two.point_count(); ++i) {
    const Gx_Pt& p = two.points()[i];
    EXPECT_NEAR(p.y, p.x / 2, 1e-9);  // free ends: the straight segment
  }

  Generate_Spline none = make_fit({});
  EXPECT_FALSE(none.generate());
  EXPECT_EQ(none.point_count(), 0);
  EXPECT_EQ(none.points(), nullptr);

  // Coincident fit points merge instead of dividing by a zero chord.
  Generate_Spline dup = make_fit({{0, 0}, {0, 0}, {1, 0}});
  ASSERT_TRUE(dup.generate());
  for (int i = 0; i < dup.point_count(); ++i) EXPECT_TRUE(std::isfinite(dup.points()[i].x));
}

TEST(GxSpline, EndTangentBendsTheStart) {
  // Both fit points lie on the x axis, so with free ends y would stay 0; a positive y at sample 1
  // can only come from the start tangent.
  Generate_Spline g = make_fit({{0, 0}, {4, 0}}, Gx_Vec(0, 1, 0), Gx_Vec(0, -1, 0));
  ASSERT_TRUE(g.generate());
  EXPECT_GT(g.points()[1].y, 0.0);
  expect_pt(g.points()[g.point_count() - 1], Gx_Pt(4, 0));
}

TEST(GxSpline, SplineFitBuffers) {
  const Gx_Pt pts[] = {{0, 0}, {10, 5}, {20, 0}};
  Spline_fit f(pts, 3, 4.0);
  EXPECT_EQ(f.GetCurveCount(), 0);
  ASSERT_TRUE(f.Generate());
  const int n = f.GetCurveCount();
  ASSERT_GT(n, 3);
  std::vector<Gx_Pt> buf(static_cast<std::size_t>(n));
  // GetCurve fills a buffer owned by the caller, so the size must be asked for after Generate;
  // before it the count is 0.
  ASSERT_EQ(f.GetCurve(buf.data()), n);
  expect_pt(buf.front(), pts[0]);
  expect_pt(buf.back(), pts[2]);
  // The ends are 20 apart, so steps of at most 6 need at least four steps, or five points.
  for (int i = 0; i + 1 < n; ++i) EXPECT_LE(distance(buf[i], buf[i + 1]), 6.0);
  Spline_fit empty(nullptr, 0, 4.0);
  EXPECT_FALSE(empty.Generate());
  EXPECT_EQ(empty.GetCurveCount(), 0);
}

TEST(GxSpline, QuadraticBsplineArraysFromOne) {
  struct Case {
    const char* name;
    std::vector<Gx_Pt> ctrl;  // index 0 unused
    int m;
    int probe;
    Gx_Pt expect;
  } cases[] = {
      {"single quadratic", {{}, {0, 0}, {1, 2}, {2, 0}}, 5, 3, {1, 1}},
      {"two points: straight", {{}, {0, 0}, {2, 0}}, 5, 2, {0.5, 0}},
      {"one point", {{}, {3, 3}}, 3, 2, {3, 3}},
      {"four points ends", {{}, {0, 0}, {1, 1}, {2, 0}, {3, 1}}, 7, 7, {3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Slots 1 to m are written, so the buffer has m + 1 entries, and the (-9, -9) filling shows
    // whether slot 0 was touched.
    std::vector<Gx_Pt> out(static_cast<std::size_t>(c.m) + 1, Gx_Pt(-9, -9));
    const int n = static_cast<int>(c.ctrl.size()) - 1;
    ASSERT_TRUE(CSpline_Ctrl::bspline2D(c.ctrl.data(), n, out.data(), c.m));
    EXPECT_EQ(out[0], Gx_Pt(-9, -9));  // index 0 untouched
    expect_pt(out[1], c.ctrl[1]);
    expect_pt(out[static_cast<std::size_t>(c.m)], c.ctrl[static_cast<std::size_t>(n)]);
    // The probe for the single quadratic is sample 3 of 5, at parameter 0.5: x = (0 + 2 + 2) / 4 =
    // 1 and y = (0 + 4 + 0) / 4 = 1. For two points, sample 2 of 5 is a quarter of the way along:
    // 2 x 0.25 = 0.5.
    expect_pt(out[static_cast<std::size_t>(c.probe)], c.expect);
  }
  Gx_Pt buf[3];
  EXPECT_FALSE(CSpline_Ctrl::bspline2D(nullptr, 2, buf, 2));
  EXPECT_FALSE(CSpline_Ctrl::bspline2D(buf, 0, buf, 2));
}

}  // namespace
