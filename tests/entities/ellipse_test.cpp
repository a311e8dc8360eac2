// Ellipses and elliptical arcs: property codes, point counts at every boundary, points on
// the curve, the one (polar) reading of the arc's angles for picture and end points,
// picks with snap types, key points, transforms (rotation, reflection, scale; pictures in
// both modes), exact copies, undo of snapshots and transform steps, painting, bad input
// and the three-point ellipse.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/ym_property_codes.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_arc.h"
#include "entities/ym_circle.h"
#include "entities/ym_ellipse.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_qdc.h"
#include "tests/entities/curve_support.h"
#include "tests/entities/entity_fixture.h"

namespace {

using curve_test::expect_pt;
using curve_test::expect_same_angle;
using curve_test::kPi;
using curve_test::kTwoPi;
using entity_test::Entity_Fixture;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The arc tessellation's angular step: 199 steps make a full turn, so a closed arc has 200 points.
// Arc tests express their boundary sweeps and expected spacing in this unit.
constexpr double kStep = kTwoPi / 199;

// Holds heap objects that no drawing has been given, so that they are freed even when a failed
// ASSERT leaves the test early.
template <class T>
using Owned = std::unique_ptr<T>;

using Ellipse_Test = Entity_Fixture;

// Coordinates of p in the ellipse's own frame (major axis along x).
Gx_Pt local(const YM_Ellipse& e, const Gx_Pt& p) {
  // Turns the offset from the centre by minus the rotation: the first coordinate is the projection
  // on the major axis, the second the projection on the minor axis. z is dropped.
  const double c = std::cos(e.angle()), s = std::sin(e.angle());
  const double dx = p.x - e.center().x, dy = p.y - e.center().y;
  return Gx_Pt(dx * c + dy * s, -dx * s + dy * c);
}

// p lies on the ellipse within 1e-9 of its size.
void expect_on_ellipse(const YM_Ellipse& e, const Gx_Pt& p, const std::string& what) {
  const Gx_Pt q = local(e, p);
  // Dividing each local coordinate by its radius maps the ellipse to the unit circle, so f is 1 on
  // the curve whatever its size. Both radii must be nonzero. A failed ASSERT here leaves the
  // helper, not the calling test.
  const double f = std::hypot(q.x / e.major(), q.y / e.minor());
  ASSERT_NEAR(f, 1.0, 1e-9) << what << " at " << p.x << "," << p.y;
}

// Polar angle of p from the major axis, in [0, 2pi).
double polar(const YM_Ellipse& e, const Gx_Pt& p) {
  const Gx_Pt q = local(e, p);
  // This is the angle of the ray to p, not the ellipse parameter. With radii 4 and 1, the
  // parameter pi/4 gives the local point (2.83, 0.71), whose polar angle is about 0.245.
  double a = std::atan2(q.y, q.x);
  if (a < 0) a += kTwoPi;
  return a;
}

// ---- codes ------------------------------------------------------------------------------------

TEST_F(Ellipse_Test, IdsDefaultsAndTheAxisConstructor) {
  EXPECT_EQ(YM_Ellipse().object_id(), 27);
  EXPECT_EQ(YM_Ellipse_Arc().object_id(), 28);
  EXPECT_EQ(YM_Ellipse().object_type(), YM_Object::kTypeGeom);
  YM_Ellipse_Arc def;
  EXPECT_EQ(def.start_angle(), 0.0);
  EXPECT_DOUBLE_EQ(def.end_angle(), kTwoPi);
  // The axis constructor takes the centre, the major axis as a vector and the ratio of minor to
  // major. The vector (3, 4) has length 5, so ratio 0.5 gives a minor radius of 2.5.
  YM_Ellipse e(Gx_Pt(1, 1), Gx_Pt(3, 4), 0.5);
  EXPECT_DOUBLE_EQ(e.major(), 5);
  EXPECT_DOUBLE_EQ(e.minor(), 2.5);
  EXPECT_NEAR(e.angle(), std::atan2(4.0, 3.0), 1e-12);
  YM_Ellipse_Arc a(Gx_Pt(), Gx_Pt(0, -2), 0.5, 1, 2);
  // The rotation is expected as 3pi/2, not the equal direction -pi/2 that atan2 would give, so an
  // axis pointing down must come out of the constructor as a positive angle.
  EXPECT_NEAR(a.angle(), 3 * kPi / 2, 1e-12);
  EXPECT_EQ(a.start_angle(), 1);
  expect_pt(a.get_beg_pt(), Gx_Pt(), "stored start");
  expect_pt(Gx_Pt() + a.get_major_vector(), Gx_Pt(0, -2), "major vector", 1e-12);
  // The minor vector is the major one turned a quarter counter-clockwise and scaled by the ratio:
  // (0, -2) turns to (2, 0) and, halved, becomes (1, 0).
  expect_pt(Gx_Pt() + a.get_minor_vector(), Gx_Pt(1, 0), "minor vector", 1e-12);
}

TEST_F(Ellipse_Test, ReadsTheCodesOfBothClasses) {
  YM_Ellipse e(Gx_Pt(1, 2, 3), 10, 5, 0.25);
  EXPECT_EQ(e.get_real(ym_ellipse_code::kMajor), 10);
  EXPECT_EQ(e.get_real(ym_ellipse_code::kMinor), 5);
  EXPECT_EQ(e.get_real(ym_ellipse_code::kRotation), 0.25);
  EXPECT_DOUBLE_EQ(e.get_real(ym_ellipse_code::kArea), 50 * kPi);
  // The perimeter code answers pi * (major + minor), here 15 pi. That equals the true length for a
  // circle and is an approximation for other ellipses.
  EXPECT_DOUBLE_EQ(e.get_real(ym_ellipse_code::kPerimeter), 15 * kPi);
  expect_pt(e.get_point(ym_ellipse_code::kCentre), Gx_Pt(1, 2, 3), "centre");
  // At parameter pi/2 the local point is (0, 5); turned by 0.25 it becomes (-5 sin 0.25, 5 cos
  // 0.25) from the centre. The expected z is 0 although the centre has z 3.
  expect_pt(e.get_para_pos(kPi / 2), Gx_Pt(1 - 5 * std::sin(0.25), 2 + 5 * std::cos(0.25), 0),
            "parametric point", 1e-12);

  // The stored points (9, 9) and (8, 8) are deliberately off the curve. They show that the kStart
  // and kEnd codes compute their points from the angles, while get_beg_pt and get_end_pt return
  // the stored values untouched.
  YM_Ellipse_Arc a(Gx_Pt(0, 0, 4), 3, 2, 0, 0, kPi / 2, Gx_Pt(9, 9), Gx_Pt(8, 8));
  EXPECT_EQ(a.get_real(ym_ellipse_code::kPerimeter), 0.0);  // the arc answers no length
  EXPECT_EQ(a.get_real(ym_ellipse_code::kArea), 0.0);
  EXPECT_EQ(a.get_real(ym_ellipse_code::kMajor), 3);
  EXPECT_EQ(a.get_real(ym_ellipse_code::kMinor), 2);
  EXPECT_EQ(a.get_real(ym_ellipse_arc_code::kStartAngle), 0);
  EXPECT_EQ(a.get_real(ym_ellipse_arc_code::kEndAngle), kPi / 2);
  expect_pt(a.get_point(ym_ellipse_arc_code::kStart), Gx_Pt(3, 0, 0), "start", 1e-12);
  expect_pt(a.get_point(ym_ellipse_arc_code::kEnd), Gx_Pt(0, 2, 0), "end", 1e-12);
  expect_pt(a.get_point(ym_ellipse_code::kCentre), Gx_Pt(0, 0, 4), "centre");
  expect_pt(a.get_beg_pt(), Gx_Pt(9, 9), "stored start");
  expect_pt(a.get_end_pt(), Gx_Pt(8, 8), "stored end");

  // The end points are polar: the ray at the angle from the major axis.
  YM_Ellipse_Arc turned(Gx_Pt(), 4, 1, kPi / 2, 0, kPi / 4, Gx_Pt(), Gx_Pt());
  const Gx_Pt end = turned.get_point(ym_ellipse_arc_code::kEnd);
  // Radii 4 and 1 separate the two readings of an angle clearly: the polar end for pi/4 is about
  // (0.97, 0.97) in the local frame, while a parametric reading would give (2.83, 0.71).
  EXPECT_NEAR(polar(turned, end), kPi / 4, 1e-12);
  expect_on_ellipse(turned, end, "end");
  expect_pt(turned.get_point(ym_ellipse_arc_code::kStart), Gx_Pt(0, 4), "turned start", 1e-12);
}

// The code-based setters neither open an undo step nor refresh the built points. A caller that
// wants undo has to take a snapshot first, and one that wants a new picture has to call build_draw
// afterwards.
TEST_F(Ellipse_Test, WritersChangeDataOnlyAndRecordNothing) {
  YM_Ellipse_Arc a(Gx_Pt(), 3, 2, 0, 0, 1, Gx_Pt(), Gx_Pt());
  a.build_draw();
  const Gx_Pt first = a.edge()[0];
  begin_command();
  a.set_real(ym_ellipse_code::kMajor, 6);
  a.set_real(ym_ellipse_code::kMinor, 1);
  a.set_real(ym_ellipse_code::kRotation, 0.5);
  a.set_point(ym_ellipse_code::kCentre, Gx_Pt(2, 2));
  a.set_real(ym_ellipse_arc_code::kStartAngle, 2);  // written through the accessors only
  a.set_point(ym_ellipse_arc_code::kStart, Gx_Pt(5, 5));
  EXPECT_EQ(steps_in_current_command(), 0);
  end_command();
  EXPECT_EQ(a.major(), 6);
  EXPECT_EQ(a.minor(), 1);
  EXPECT_EQ(a.angle(), 0.5);
  expect_pt(a.center(), Gx_Pt(2, 2), "centre");
  // The write of 2 through kStartAngle had no effect; the angle changes through start_angle()
  // instead, as the snapshot test does it.
  EXPECT_EQ(a.start_angle(), 0);
  expect_pt(a.edge()[0], first, "not rebuilt");
}

// ---- tessellation -----------------------------------------------------------------------------

TEST_F(Ellipse_Test, EllipsePointCountsAtEveryBoundary) {
  // The expected segment count is 5 pi * (major + minor), truncated and held between 40 and 800;
  // the closing point adds one. Radii 3 and 2 give 78.54, so 78 segments and 79 points. Dividing a
  // wanted value by k yields the radius that lands there, and the halves keep rounding noise away
  // from the truncation edge.
  const double k = 5 * kPi;  // points per unit of major + minor before truncation
  const struct {
    const char* what;
    double major, minor;
    int count;  // n + 1
  } cases[] = {
      {"radii 3 and 2: 78 + 1", 3, 2, 79},      {"radii 100 and 60: capped", 100, 60, 801},
      {"39.5 raised", 39.5 / k, 0, 41},         {"40.5 truncated", 40.5 / k, 0, 41},
      {"41.5 truncated", 20 / k, 21.5 / k, 42}, {"799.5 truncated", 799.5 / k, 0, 800},
      {"800.5 capped", 800.5 / k, 0, 801},      {"zero radii", 0, 0, 41},
      {"negative radii", -30, -40, 41},         {"NaN radius", kNaN, 2, 41},
      {"infinite radius", kInf, 2, 801},        {"huge radii", 1e300, 1e300, 801},
  };
  // The 41.5 case splits its amount over both radii, so it would fail if the count depended on the
  // major radius alone. Negative and NaN sums fall to the lower limit of 40 segments, infinite and
  // huge ones to the upper limit of 800.
  for (const auto& c : cases) {
    YM_Ellipse e(Gx_Pt(1, 1), c.major, c.minor, 0.3);
    e.build_draw();
    EXPECT_EQ(e.edge().count, c.count) << c.what;
  }
}

TEST_F(Ellipse_Test, EllipsePointsLieOnTheEllipseAndClose) {
  // The cases cover a far centre, an extremely flat ellipse, a circle, and rotations that are
  // negative or beyond a full turn. Rotations are used as given here, without being reduced first.
  const struct {
    Gx_Pt centre;
    double major, minor, rotation;
  } cases[] = {{Gx_Pt(), 3, 2, 0},
               {Gx_Pt(5, -7), 10, 4, 0.7},
               {Gx_Pt(1e4, 1e4), 100, 60, 3.0},
               {Gx_Pt(), 1e6, 1, -2},
               {Gx_Pt(2, 2), 5, 5, 10}};
  for (const auto& c : cases) {
    YM_Ellipse e(c.centre, c.major, c.minor, c.rotation);
    e.build_draw();
    const Gx_Pt_Set& s = e.edge();
    const std::string what = "radii " + std::to_string(c.major) + "," + std::to_string(c.minor);
    for (int i = 0; i < s.count; ++i) expect_on_ellipse(e, s[i], what);
    // The closing point must equal the first one bit for bit, not just nearly, so that the
    // polyline has no gap at the seam.
    EXPECT_EQ(s[0].x, s[s.count - 1].x) << what;
    EXPECT_EQ(s[0].y, s[s.count - 1].y) << what;
    expect_pt(s[0], c.centre + e.get_major_vector(), what, 1e-9 * c.major);
    // Parameters i 2pi / n, counter-clockwise.
    const int n = s.count - 1;
    // Ellipse points are spaced evenly in the parameter, unlike arc points, which are spaced
    // evenly in polar angle. The tolerance grows with the major radius because rounding error does
    // too.
    expect_pt(s[1], e.get_para_pos(kTwoPi / n) + Gx_Vec(0, 0, 0), what, 1e-9 * c.major);
  }
}

TEST_F(Ellipse_Test, ArcPointCountsAtEveryBoundary) {
  // An arc has a point at the start, one at each whole kStep strictly before the end, and one at
  // the end itself. A quarter turn is 49.75 steps: steps 0 to 49 give 50 points, and the end makes
  // 51. A sweep of exactly one step gives 2 points, and the slightest excess gives 3.
  const struct {
    const char* what;
    double start, end;
    int count;
  } cases[] = {
      {"full turn: 199 and the end", 0, kTwoPi, 200},
      {"quarter: 50 and the end", 0, kPi / 2, 51},
      {"equal angles: one point", 1, 1, 1},
      {"through angle 0: a half turn", 3 * kPi / 2, kPi / 2, 101},
      {"one step exactly", 0.5, 0.5 + kStep, 2},
      {"just above one step", 0.5, 0.5 + kStep * 1.000001, 3},
      {"a step and a half", 0, 1.5 * kStep, 3},
      {"just below a full turn", 0, kTwoPi - 1e-9, 200},
      {"a turn and a half: a half turn", 0, 3 * kPi, 101},
      {"two turns: one", 0, 2 * kTwoPi, 200},
      {"end a turn below: a point", kTwoPi, 0, 1},
      {"huge start", -1e300, 0, -1},
      {"huge end", 0, 1e300, -1},
      {"NaN start", kNaN, 1, 1},
      {"infinite end", 0, kInf, 1},
  };
  // Sweeps are taken modulo a full turn: 3pi counts as pi. A positive multiple of a turn stays one
  // full turn, while equal angles, or an end one turn below the start, collapse to a single point.
  for (const auto& c : cases) {
    YM_Ellipse_Arc a(Gx_Pt(1, 2), 5, 3, 0.4, c.start, c.end, Gx_Pt(), Gx_Pt());
    a.build_draw();
    const int n = a.edge().count;
    // A count of -1 marks angles such as 1e300, where doubles are spaced far wider than a full
    // turn. The reduced sweep then has no meaningful value, so just the bounds 1 to 200 are
    // checked.
    if (c.count > 0) {
      EXPECT_EQ(n, c.count) << c.what;
    } else {
      EXPECT_GE(n, 1) << c.what;
      EXPECT_LE(n, 200) << c.what;
    }
  }
}

TEST_F(Ellipse_Test, ArcPointsLieOnTheCurveInsideTheSweepAndEndOnTheEndPoints) {
  // The angles include negative ones, ones well beyond a turn, a sweep through angle 0 and a sweep
  // over one turn. For 0 to 7 the drawn part is 7 - 2pi, about 0.717.
  const struct {
    double rotation, start, end;
  } cases[] = {{0, 0, kPi / 2}, {0.6, 3 * kPi / 2, kPi / 2},
               {2.5, -1, 2},    {-0.3, 0, kTwoPi},
               {1, 0.2, 0.2},   {0, 100, 102},
               {4, 0, 7}};
  for (const auto& c : cases) {
    YM_Ellipse_Arc a(Gx_Pt(3, -4), 8, 3, c.rotation, c.start, c.end, Gx_Pt(), Gx_Pt());
    a.build_draw();
    const Gx_Pt_Set& s = a.edge();
    const std::string what = std::to_string(c.start) + ".." + std::to_string(c.end);
    const double sweep = a.sweep();
    const double first = polar(a, s[0]);
    for (int i = 0; i < s.count; ++i) {
      expect_on_ellipse(a, s[i], what + " point " + std::to_string(i));
      double along = polar(a, s[i]) - first;
      // polar() jumps from 2pi to 0 at the major axis, so an arc crossing it gives a negative
      // difference that needs a full turn added. The small margin stops a point that rounds just
      // below the start from being read as a whole turn ahead.
      if (along < -1e-9) along += kTwoPi;
      // The last point is left out because it sits on the end angle, which need not be a multiple
      // of kStep. The first is left out because it is the reference for the others.
      if (i > 0 && i < s.count - 1) {
        ASSERT_LE(along, sweep + 1e-9) << what << " point " << i;
        ASSERT_NEAR(along, i * kStep, 1e-9) << what << " point " << i;
      }
    }
    const Gx_Pt start = a.get_point(ym_ellipse_arc_code::kStart);
    const Gx_Pt end = a.get_point(ym_ellipse_arc_code::kEnd);
    // Picture and property codes must agree on the ends; otherwise the drawn arc would stop
    // somewhere other than where kStart and kEnd report it.
    expect_pt(Gx_Pt(s[0].x, s[0].y), start, what + " first is the start point", 1e-12);
    expect_pt(Gx_Pt(s[s.count - 1].x, s[s.count - 1].y), end, what + " last is the end point",
              1e-9);
    // The given start may be outside [0, 2pi), such as 100 or -1, while polar() returns a value
    // inside it, so the two are compared as directions, not as numbers.
    expect_same_angle(polar(a, start), c.start, what + " start angle");
  }
}

TEST_F(Ellipse_Test, ArcIsDrawnCounterClockwiseAndNotMirrored) {
  // Rotation 0, from 0 to pi/2: from (a, 0) up to (0, b), the upper right quarter.
  YM_Ellipse_Arc a(Gx_Pt(), 4, 2, 0, 0, kPi / 2, Gx_Pt(), Gx_Pt());
  a.build_draw();
  expect_pt(a.edge()[0], Gx_Pt(4, 0), "first", 1e-12);
  expect_pt(a.edge()[a.edge().count - 1], Gx_Pt(0, 2), "last", 1e-12);
  // Checking the ends alone would also pass an arc that went the long way round through the lower
  // half; no point below the axis rules that out.
  for (int i = 0; i < a.edge().count; ++i) ASSERT_GE(a.edge()[i].y, -1e-12) << i;
  // A turned ellipse turns its arc the same way: rotation pi/2 puts it in the upper left.
  YM_Ellipse_Arc b(Gx_Pt(), 4, 2, kPi / 2, 0, kPi / 2, Gx_Pt(), Gx_Pt());
  b.build_draw();
  expect_pt(b.edge()[0], Gx_Pt(0, 4), "turned first", 1e-12);
  expect_pt(b.edge()[b.edge().count - 1], Gx_Pt(-2, 0), "turned last", 1e-12);
}

// Changing the rotation or the centre leaves the point count as it was, so the rebuild must write
// into the existing array instead of allocating another. Comparing addresses shows this.
TEST_F(Ellipse_Test, RebuildReusesThePointArray) {
  YM_Ellipse e(Gx_Pt(), 10, 5, 0);
  e.build_draw();
  const Gx_Pt* before = e.edge().points;
  e.angle(1);
  e.build_draw();
  EXPECT_EQ(e.edge().points, before);
  YM_Ellipse_Arc a(Gx_Pt(), 10, 5, 0, 0, 1, Gx_Pt(), Gx_Pt());
  a.build_draw();
  const Gx_Pt* abefore = a.edge().points;
  a.center(Gx_Pt(1, 1));
  a.build_draw();
  EXPECT_EQ(a.edge().points, abefore);
}

// ---- pick and key points ----------------------------------------------------------------------

TEST_F(Ellipse_Test, PicksCentreThenCurve) {
  // A hit reports type 16 for the centre and 54 for the curve, with the snapped point. The pick
  // distance is 1.0: (10.4, 0) is 0.4 from the major end and hits, while (3, 0) is more than 1
  // from both centre and curve and misses.
  const struct {
    const char* what;
    bool arc;
    Gx_Pt cursor;
    int hit, type;
    Gx_Pt snapped;
    double tol;
  } cases[] = {
      {"ellipse centre", false, Gx_Pt(0.2, 0.1), 1, 16, Gx_Pt(), 1e-12},
      {"ellipse major end", false, Gx_Pt(10.4, 0), 1, 54, Gx_Pt(10, 0), 1e-3},
      {"ellipse minor end", false, Gx_Pt(0, -4.6), 1, 54, Gx_Pt(0, -5), 1e-2},
      {"inside, far from the curve", false, Gx_Pt(3, 0), 0, 0, Gx_Pt(), 0},
      {"arc centre", true, Gx_Pt(0.2, 0.1), 1, 16, Gx_Pt(), 1e-12},
      {"on the arc", true, Gx_Pt(0, 5.5), 1, 54, Gx_Pt(0, 5), 1e-2},
      {"on the ellipse beyond the arc", true, Gx_Pt(0, -5.2), 0, 0, Gx_Pt(), 0},
  };
  YM_Ellipse e(Gx_Pt(), 10, 5, 0);
  // The arc covers the upper half. The cursor (0, -5.2) is 0.2 from the full ellipse but more than
  // 11 from the nearest arc end, so the pick has to respect the sweep.
  YM_Ellipse_Arc a(Gx_Pt(), 10, 5, 0, 0, kPi, Gx_Pt(), Gx_Pt());
  e.build_draw();
  a.build_draw();
  for (const auto& c : cases) {
    YM_Geom& g = c.arc ? static_cast<YM_Geom&>(a) : static_cast<YM_Geom&>(e);
    Gx_Pt_List picked;
    Gx_Pt snapped(-99, -99);
    // Marker values reveal what pick writes: a miss must leave type at -1, and sub must stay -7 on
    // a hit as well as on a miss.
    int type = -1, sub = -7;
    EXPECT_EQ(g.pick(c.cursor, picked, 1.0, snapped, type, sub), c.hit) << c.what;
    if (c.hit) {
      EXPECT_EQ(type, c.type) << c.what;
      expect_pt(snapped, c.snapped, c.what, c.tol);
    } else {
      EXPECT_EQ(type, -1) << c.what;
    }
    EXPECT_EQ(sub, -7) << c.what;
  }
}

TEST_F(Ellipse_Test, KeyPointIsTheCentre) {
  // The inner block destroys the drawing surface before the GDI objects are counted again;
  // counting while it was alive would report its own objects as leaked.
  const ym_win::GdiCounts start = ym_win::gdi_counts();
  {
    Gx_Qdc qdc;
    qdc.set_hwnd(window());
    qdc.SetDrawRect(0, 0, 32, 32);
    ASSERT_TRUE(qdc.resize());
    qdc.SetColor(0x00FF00, false);
    const std::uint32_t green = entity_test::rgb(0x00FF00);
    YM_Ellipse_Arc a(Gx_Pt(12, 12), 8, 4, 0, 0, 1, Gx_Pt(), Gx_Pt());
    // A null device context must leave the surface without a single green pixel, which also gives
    // the following count a clean start.
    a.draw_key_point(nullptr, qdc, entity_test::identity_view());
    EXPECT_EQ(entity_test::count_pixels(ym_win::dc_pixels(qdc.GetDC()), green), 0);
    a.draw_key_point(qdc.GetDC(), qdc, entity_test::identity_view());
    const auto px = ym_win::dc_pixels(qdc.GetDC());
    // 24 pixels is what a one-pixel outline of a 7 by 7 square takes (4 * 6), and (15, 12) is 3 to
    // the right of the centre. The exact total leaves no room for further marks at the arc's ends.
    EXPECT_EQ(entity_test::count_pixels(px, green), 24) << entity_test::dump("ellipse_keys", px);
    EXPECT_EQ(px.at(15, 12), green);
  }
  EXPECT_EQ(ym_win::gdi_counts(), start);
}

// ---- transforms -------------------------------------------------------------------------------

TEST_F(Ellipse_Test, TranslateTurnsReflectsAndScales) {
  {
    // The rotation is about the origin, so the centre moves as well: (1, 0) goes to (0, 1), while
    // the major axis gains a quarter turn.
    YM_Ellipse e(Gx_Pt(1, 0), 4, 2, 0.3);
    e.translate(rotate_transf(kPi / 2), 0);
    expect_same_angle(e.angle(), 0.3 + kPi / 2, "turned");
    expect_pt(e.center(), Gx_Pt(0, 1), "turned centre", 1e-12);
  }
  {
    YM_Ellipse e(Gx_Pt(1, 0), 4, 2, 7.0);
    e.translate(translate_transf(2, 3), 0);
    // 7.0 is more than a full turn, so exact equality shows that a move neither recomputes nor
    // normalises the rotation.
    EXPECT_EQ(e.angle(), 7.0);  // a pure move keeps the rotation as it is
  }
  {
    // Reflection in the X axis mirrors the rotation (it used to be kept).
    YM_Ellipse e(Gx_Pt(1, 1), 4, 2, 0.3);
    // reflect_transf takes the normal of the mirror line: (0, 1, 0) mirrors in the X axis and
    // negates y. A direction r becomes -r.
    e.translate(reflect_transf(Gx_Vec(0, 1, 0)), 0);
    expect_same_angle(e.angle(), -0.3, "mirrored in X");
    expect_pt(e.center(), Gx_Pt(1, -1), "mirrored centre");
    // In the Y axis.
    e.translate(reflect_transf(Gx_Vec(1, 0, 0)), 0);
    // Mirroring in the Y axis sends a direction r to pi - r, so -0.3 becomes pi + 0.3.
    expect_same_angle(e.angle(), kPi + 0.3, "then in Y");
  }
  {
    YM_Ellipse_Arc a(Gx_Pt(), 4, 2, 0.2, 0.5, 2.0, Gx_Pt(1, 2), Gx_Pt(3, 4));
    a.translate(reflect_transf(Gx_Vec(0, 1, 0)), 0);
    // A mirror reverses the sense of the sweep, so the angles are negated and exchanged to keep
    // the arc counter-clockwise: 0.5 to 2.0 becomes -2.0 to -0.5. Negating without exchanging
    // would draw the complementary part of the ellipse.
    EXPECT_EQ(a.start_angle(), -2.0);
    EXPECT_EQ(a.end_angle(), -0.5);
    expect_pt(a.get_beg_pt(), Gx_Pt(3, -4), "stored points exchanged and mirrored");
    expect_pt(a.get_end_pt(), Gx_Pt(1, -2), "stored points exchanged and mirrored");
    YM_Ellipse_Arc moved(Gx_Pt(1, 1), 4, 2, 0.2, 0.5, 2.0, Gx_Pt(), Gx_Pt());
    // Mode 1 transforms the built points along with the data, so no build_draw follows. After a
    // mirror their order has to be reversed too, or the first point would be the arc's end.
    moved.build_draw();
    moved.translate(reflect_transf(Gx_Vec(1, 1, 0)), 1);  // points still from start to end
    const Gx_Pt_Set& s = moved.edge();
    expect_pt(Gx_Pt(s[0].x, s[0].y), moved.get_point(ym_ellipse_arc_code::kStart), "mode 1 first",
              1e-9);
    expect_pt(Gx_Pt(s[s.count - 1].x, s[s.count - 1].y), moved.get_point(ym_ellipse_arc_code::kEnd),
              "mode 1 last", 1e-9);
    a.translate(scale_transf(-2), 0);  // a half turn, not a mirror
    // Scaling by -2 negates both x and y, which keeps the orientation in the plane. The angles
    // therefore stay put, the radii double to 8 and 4, and the rotation takes up the half turn.
    EXPECT_EQ(a.start_angle(), -2.0);
    EXPECT_EQ(a.major(), 8);
    EXPECT_EQ(a.minor(), 4);
    expect_same_angle(a.angle(), -0.2 + kPi, "half-turned");
  }
}

class Ellipse_Pictures : public Entity_Fixture {
 protected:
  // Paints the entity through tran followed by the view, then transforms the entity itself and
  // paints it through the view alone; both pictures must match. The first picture has to be taken
  // before translate, which changes the entity in place.
  void check(YM_Geom& e, const Gx_Tran& tran, short mode, const std::string& name) {
    const Gx_Tran view = entity_test::y_up_view(64, 1.0, 32, -32);
    e.build_draw();
    const auto before = paint_on_surface(e, tran * view, 64, 64);
    e.translate(tran, mode);
    // Mode 0 changes the data and leaves the points to be rebuilt. In mode 1 the rebuild is
    // skipped on purpose, so the picture tests the points that translate moved.
    if (mode != 1) e.build_draw();
    const auto after = paint_on_surface(e, view, 64, 64);
    EXPECT_TRUE(curve_test::pictures_match(before.pixels, after.pixels, background_pixel(), name))
        << name;
  }
};

// The picture of the transformed entity is the old picture transformed (within a pixel).
TEST_F(Ellipse_Pictures, TransformedPictureIsTheOldPictureTransformed) {
  // Products apply from left to right: the rotation entry moves (3, -2) to the origin, turns by
  // 1.1 and moves back, which is a turn about that point. The negative scale covers a half turn
  // combined with a size change.
  const struct {
    const char* name;
    Gx_Tran tran;
  } trans[] = {
      {"rotation", translate_transf(-3, 2) * rotate_transf(1.1) * translate_transf(3, -2)},
      {"mirror", reflect_transf(Gx_Vec(1, 2, 0)) * translate_transf(1, -1)},
      {"mirror_x_axis", reflect_transf(Gx_Vec(0, 1, 0))},
      {"scale", scale_transf(1.5) * translate_transf(-2, 1)},
      {"half_turn_by_scale", scale_transf(-1.2)},
  };
  for (const auto& t : trans)
    for (short mode : {0, 1}) {
      const std::string suffix = std::string(t.name) + "_mode" + std::to_string(mode);
      // check alters its entity, so each transform and mode starts from newly built ones.
      YM_Ellipse ellipse(Gx_Pt(3, 2), 16, 7, 0.5);
      check(ellipse, t.tran, mode, "ellipse_" + suffix);
      YM_Ellipse_Arc arc(Gx_Pt(-2, 1), 15, 6, 0.8, 0.3, 2.8, Gx_Pt(), Gx_Pt());
      check(arc, t.tran, mode, "ellipse_arc_" + suffix);
      // From 5.0 to 1.2 the arc runs through angle 0, with a sweep of 1.2 - 5.0 + 2pi, about 2.48.
      // This exercises the exchange of angles when the start is the larger number.
      YM_Ellipse_Arc through_zero(Gx_Pt(1, -1), 12, 8, -0.4, 5.0, 1.2, Gx_Pt(), Gx_Pt());
      check(through_zero, t.tran, mode, "ellipse_arc_through_zero_" + suffix);
    }
}

// ---- copies -------------------------------------------------------------------------------------

TEST_F(Ellipse_Test, CopiesAreExactAndLeaveTheSourceAlone) {
  YM_Ellipse_Arc a(Gx_Pt(1, 2, 3), 6, 2, 0.7, 1.5, 0.5, Gx_Pt(4, 4), Gx_Pt(5, 5));
  a.general().color(0x345678);
  a.draw_direction = 1;
  YM_Object* target = nullptr;
  // With a null target, copy_to creates an object of the source's own class, which the caller then
  // has to free.
  ASSERT_TRUE(a.copy_to(target));
  Owned<YM_Object> owned(target);
  ASSERT_EQ(target->object_id(), YM_Object::kIdEllipseArc);
  auto* copy = static_cast<YM_Ellipse_Arc*>(target);
  expect_pt(copy->center(), Gx_Pt(1, 2, 3), "centre");
  EXPECT_EQ(copy->major(), 6);
  EXPECT_EQ(copy->minor(), 2);
  EXPECT_EQ(copy->angle(), 0.7);
  // The start is larger than the end in this arc; the copy must keep both numbers as they are,
  // without reordering or normalising them.
  EXPECT_EQ(copy->start_angle(), 1.5);
  EXPECT_EQ(copy->end_angle(), 0.5);
  expect_pt(copy->get_beg_pt(), Gx_Pt(4, 4), "stored start");
  expect_pt(copy->get_end_pt(), Gx_Pt(5, 5), "stored end");
  EXPECT_EQ(copy->general().color(), 0x345678);
  EXPECT_EQ(copy->draw_direction, 1);
  EXPECT_EQ(a.start_angle(), 1.5);  // source unchanged

  // Given an existing target, copy_to fills that object and leaves the pointer alone. The target
  // keeps its own status of 2 while geometry is overwritten.
  auto* existing = new YM_Ellipse_Arc();
  existing->flag(2);
  YM_Object* t2 = existing;
  ASSERT_TRUE(a.copy_to(t2));
  Owned<YM_Object> owned2(t2);
  EXPECT_EQ(t2, existing);
  EXPECT_EQ(existing->end_angle(), 0.5);
  EXPECT_EQ(existing->major(), 6);
  EXPECT_EQ(existing->status(), 2);

  YM_Ellipse e(Gx_Pt(1, 1), 3, 2, 0.1);
  YM_Object* t3 = nullptr;
  ASSERT_TRUE(e.copy_to(t3));
  Owned<YM_Object> owned3(t3);
  EXPECT_EQ(t3->object_id(), YM_Object::kIdEllipse);
  EXPECT_EQ(static_cast<YM_Ellipse*>(t3)->angle(), 0.1);
}

// ---- undo -------------------------------------------------------------------------------------

struct Arc_Fields {
  Gx_Pt centre, beg, end;
  double major, minor, rotation, start, stop;
  long color;
  static Arc_Fields of(const YM_Ellipse_Arc& a) {
    return {a.center(), a.get_beg_pt(),  a.get_end_pt(), a.major(),          a.minor(),
            a.angle(),  a.start_angle(), a.end_angle(),  a.general().color()};
  }
  void expect_eq(const Arc_Fields& o, const std::string& what) const {
    expect_pt(centre, o.centre, what + " centre");
    expect_pt(beg, o.beg, what + " stored start");
    expect_pt(end, o.end, what + " stored end");
    EXPECT_NEAR(major, o.major, 1e-12) << what;
    EXPECT_NEAR(minor, o.minor, 1e-12) << what;
    expect_same_angle(rotation, o.rotation, what + " rotation");
    expect_same_angle(start, o.start, what + " start angle");
    expect_same_angle(stop, o.stop, what + " end angle");
    EXPECT_EQ(color, o.color) << what;
  }
};

TEST_F(Ellipse_Test, SnapshotUndoAndRedoRestoreEveryField) {
  auto* a = new YM_Ellipse_Arc(Gx_Pt(1, 2), 6, 3, 0.4, 0.5, 2.5, Gx_Pt(1, 1), Gx_Pt(2, 2));
  drawing().add_object(a);
  a->build_draw();
  const Arc_Fields before = Arc_Fields::of(*a);
  begin_command("edit");
  // The snapshot must precede the changes, because the setters record nothing themselves. Taken
  // later, it would hold edited values, and undo would have nothing original to return to.
  a->bakup();
  a->set_point(ym_ellipse_code::kCentre, Gx_Pt(-3, 3));
  a->set_real(ym_ellipse_code::kMajor, 9);
  a->set_real(ym_ellipse_code::kMinor, 4);
  a->set_real(ym_ellipse_code::kRotation, 1.2);
  // The angles go through their accessors here, since writing kStartAngle by property code has no
  // effect.
  a->start_angle(3);
  a->end_angle(1);
  a->set_beg_pt(Gx_Pt(7, 7));
  a->set_end_pt(Gx_Pt(8, 8));
  a->general().color(0x00AA00);
  a->build_draw();
  end_command();
  // Taken after the command closes, this is the state redo has to bring back; after undo it could
  // no longer be read from the entity.
  const Arc_Fields changed = Arc_Fields::of(*a);
  Gx_Void_List touched;
  undo(touched);
  Arc_Fields::of(*a).expect_eq(before, "undone");
  recorder()->redo(touched);
  Arc_Fields::of(*a).expect_eq(changed, "redone");

  // The plain ellipse's own snapshot.
  auto* e = new YM_Ellipse(Gx_Pt(1, 1), 5, 2, 0.3);
  drawing().add_object(e);
  begin_command("ellipse");
  e->bakup();
  e->set_point(ym_ellipse_code::kCentre, Gx_Pt(4, 4));
  e->set_real(ym_ellipse_code::kMajor, 8);
  e->set_real(ym_ellipse_code::kMinor, 3);
  e->set_real(ym_ellipse_code::kRotation, 2);
  end_command();
  undo(touched);
  expect_pt(e->center(), Gx_Pt(1, 1), "ellipse centre undone");
  // Exact comparison is right here: a snapshot puts the saved numbers back, with no arithmetic
  // that could round them.
  EXPECT_EQ(e->major(), 5);
  EXPECT_EQ(e->minor(), 2);
  EXPECT_EQ(e->angle(), 0.3);
  recorder()->redo(touched);
  EXPECT_EQ(e->major(), 8);
  EXPECT_EQ(e->angle(), 2);
}

TEST_F(Ellipse_Test, TransformStepsUndoAndRedo) {
  auto* a = new YM_Ellipse_Arc(Gx_Pt(1, 2), 6, 3, 0.4, 0.5, 2.5, Gx_Pt(1, 1), Gx_Pt(2, 2));
  auto* e = new YM_Ellipse(Gx_Pt(-1, 0), 5, 2, 1.0);
  drawing().add_object(a);
  drawing().add_object(e);
  a->build_draw();
  e->build_draw();
  const Arc_Fields before = Arc_Fields::of(*a);
  // The mirror exchanges the arc's ends, the rotation shifts its axis and the scale doubles its
  // radii, so undo has to reverse all three effects. The major radius goes from 6 to 12 and back.
  const Gx_Tran t = reflect_transf(Gx_Vec(1, 0.3, 0)) * rotate_transf(0.4) * scale_transf(2);
  Gx_Void_List objects;
  objects.add(a);
  objects.add(e);
  begin_command("mirror");
  // The step stores the matrices instead of the old data: the inverse serves undo, t itself redo.
  // It covers both objects, so one undo restores the arc and the ellipse together.
  ASSERT_TRUE(recorder()->rec_tran(objects, t.inverse(), t, 0));
  a->translate(t, 1);
  e->translate(t, 1);
  end_command();
  const Arc_Fields changed = Arc_Fields::of(*a);
  Gx_Void_List touched;
  undo(touched);
  Arc_Fields::of(*a).expect_eq(before, "undone");
  expect_same_angle(e->angle(), 1.0, "ellipse undone");
  EXPECT_NEAR(e->major(), 5, 1e-12);
  recorder()->redo(touched);
  Arc_Fields::of(*a).expect_eq(changed, "redone");
}

// ---- painting ---------------------------------------------------------------------------------

TEST_F(Ellipse_Test, PaintsOnADeviceContextAndIntoTheSurface) {
  YM_Ellipse e(Gx_Pt(16, 16), 12, 6, 0);
  e.build_draw();
  const auto dc = paint_on_dc(e, entity_test::identity_view(), 32, 32);
  ASSERT_TRUE(dc.balanced());
  const auto polylines = entity_test::calls_named(dc.calls, "Polyline");
  ASSERT_EQ(polylines.size(), 1u);
  // Every pixel within a pixel and a half of the curve (pixels truncate toward zero).
  for (const POINT& p : polylines[0].points) {
    // The curve is sampled at 2000 parameters. Neighbouring samples are at most 12 * 2pi / 2000,
    // about 0.04 pixel, apart, which is negligible against the limit of 1.5.
    double nearest = 1e9;
    for (int i = 0; i < 2000; ++i) {
      const double t = kTwoPi * i / 2000;
      nearest = std::min(nearest,
                         std::hypot(p.x - (16 + 12 * std::cos(t)), p.y - (16 + 6 * std::sin(t))));
    }
    // Truncation moves a point by less than one pixel on each axis, so by less than 1.42 along the
    // diagonal; 1.5 leaves a little for the sampling.
    EXPECT_LE(nearest, 1.5) << p.x << "," << p.y;
  }

  // The arc from 0 to pi/2 paints the upper right quarter (y up): pixels right of the
  // centre and above it.
  YM_Ellipse_Arc a(Gx_Pt(16, 16), 12, 6, 0, 0, kPi / 2, Gx_Pt(), Gx_Pt());
  a.build_draw();
  const auto surface = paint_on_surface(a, entity_test::y_up_view(32), 32, 32);
  ASSERT_TRUE(surface.balanced());
  const std::uint32_t bg = background_pixel();
  int painted = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (surface.pixels.at(x, y) != bg) {
        ++painted;
        // Rows count downwards, so above the centre means a smaller y. The limits 15 and 16 allow
        // about a pixel of rounding around the centre at (16, 16).
        EXPECT_GE(x, 15) << entity_test::dump("ellipse_arc_surface", surface.pixels);
        EXPECT_LE(y, 16) << entity_test::dump("ellipse_arc_surface", surface.pixels);
      }
  // Without a minimum, an empty picture would pass, as the checks in the loop run for painted
  // pixels alone.
  EXPECT_GT(painted, 10) << entity_test::dump("ellipse_arc_surface", surface.pixels);
}

// Each curved kind paints its tessellation as one polyline with the caller's pen on a
// device context, and as pixels on its curve into the surface, without leaking objects.
TEST_F(Ellipse_Test, EveryCurvedKindPaintsItsCurve) {
  const Gx_Pt c(16, 16);
  Owned<YM_Geom> kinds[] = {
      Owned<YM_Geom>(new YM_Circle(c, 10)),
      Owned<YM_Geom>(new YM_Arc(c, 10, 1, 4)),
      Owned<YM_Geom>(new YM_Ellipse(c, 12, 6, 0.5)),
      Owned<YM_Geom>(new YM_Ellipse_Arc(c, 12, 6, 0.5, 1, 4, Gx_Pt(), Gx_Pt())),
  };
  const std::uint32_t bg = background_pixel();
  for (auto& k : kinds) {
    const std::string what = "kind " + std::to_string(k->object_id());
    k->build_draw();
    const Gx_Pt_Set& s = k->edge();
    // The distance of a pixel from the tessellation's segments.
    auto off_curve = [&](double x, double y) {
      // The large initial distance remains if there is no segment to measure, so an empty or
      // single-point tessellation fails the checks below instead of passing unnoticed.
      double d = 1e9;
      for (int i = 0; i + 1 < s.count; ++i)
        d = std::min(d, dist_pt_to_segment(Gx_Pt(x, y), s[i], s[i + 1]));
      return d;
    };
    const auto dc = paint_on_dc(*k, entity_test::identity_view(), 32, 32);
    EXPECT_TRUE(dc.balanced()) << what;
    const auto polylines = entity_test::calls_named(dc.calls, "Polyline");
    ASSERT_EQ(polylines.size(), 1u) << what;
    EXPECT_GT(polylines[0].points.size(), 10u) << what;
    for (const POINT& p : polylines[0].points) EXPECT_LE(off_curve(p.x, p.y), 1.5) << what;

    const auto surface = paint_on_surface(*k, entity_test::identity_view(), 32, 32);
    EXPECT_TRUE(surface.balanced()) << what;
    EXPECT_GT(entity_test::count_painted(surface.pixels, bg), 10) << what;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (surface.pixels.at(x, y) != bg)
          EXPECT_LE(off_curve(x, y), 1.5) << what << " pixel " << x << "," << y;
  }
}

// ---- bad input --------------------------------------------------------------------------------

TEST_F(Ellipse_Test, BadNumbersGiveBoundedTessellations) {
  // Each value is placed in turn in the centre, the radii, the rotation and the arc angles.
  // Building must stay within the point limits whatever the number, as an unchecked count could
  // ask for an enormous array.
  const double bad[] = {kNaN, kInf, -kInf, 1e300, -1e300, 0.0, -5.0};
  for (double v : bad) {
    const std::string what = std::to_string(v);
    YM_Ellipse e1(Gx_Pt(v, 0), 5, 3, 0), e2(Gx_Pt(), v, 3, 0), e3(Gx_Pt(), 5, v, v);
    YM_Ellipse_Arc a1(Gx_Pt(), 5, 3, 0, v, 1, Gx_Pt(), Gx_Pt());
    YM_Ellipse_Arc a2(Gx_Pt(), 5, 3, v, 1, v, Gx_Pt(), Gx_Pt());
    YM_Ellipse_Arc a3(Gx_Pt(), v, v, 0, 0, 1, Gx_Pt(), Gx_Pt());
    for (YM_Ellipse* g : {&e1, &e2, &e3, static_cast<YM_Ellipse*>(&a1),
                          static_cast<YM_Ellipse*>(&a2), static_cast<YM_Ellipse*>(&a3)}) {
      g->build_draw();
      EXPECT_GE(g->edge().count, 1) << what;
      // The limits follow from the tessellation: 800 segments plus the closing point for an
      // ellipse, 199 steps plus the end for an arc.
      EXPECT_LE(g->edge().count, g->object_id() == YM_Object::kIdEllipse ? 801 : 200) << what;
      Gx_Pt_List picked;
      Gx_Pt snapped;
      int type = 0, sub = 0;
      // Picking, painting and transforming have no expected result for such input; the calls are
      // there to show that they return.
      g->pick(Gx_Pt(1, 1), picked, 0.5, snapped, type, sub);
      (void)paint_on_surface(*g, entity_test::identity_view());
      g->translate(rotate_transf(v), 1);
      g->translate(reflect_transf(Gx_Vec(v, 1, 0)), 0);
    }
  }
  // Huge radii: points stay finite and on the curve.
  YM_Ellipse_Arc big(Gx_Pt(), 1e200, 5e199, 0.3, 0, 2, Gx_Pt(), Gx_Pt());
  // Squaring 1e200 or multiplying the two radii exceeds the range of a double, about 1.8e308. A
  // polar radius calculated that way would become infinite or NaN, so the points depend on
  // arithmetic that works with ratios.
  big.build_draw();
  for (int i = 0; i < big.edge().count; ++i) {
    ASSERT_TRUE(std::isfinite(big.edge()[i].x)) << i;
    expect_on_ellipse(big, big.edge()[i], "huge radii");
  }
}

// ---- three-point ellipse ---------------------------------------------------------------------

TEST_F(Ellipse_Test, ThreePointEllipseForTheCallerAlone) {
  // The arguments are the centre, the end of the major axis and a point on the curve. With local
  // coordinates x, y, the minor radius is |y| / sqrt(1 - (x / major)^2): for (2, 3) and major 4
  // that is 3 / sqrt(0.75), the square root of 12. At or beyond the axis end this has no finite
  // answer, so a null pointer is expected.
  const struct {
    const char* what;
    Gx_Pt c, m, p;
    bool made;
    double major, minor, rotation;
  } cases[] = {
      {"axis-aligned", Gx_Pt(0, 0), Gx_Pt(4, 0), Gx_Pt(2, 3), true, 4, std::sqrt(12.0), 0},
      {"turned", Gx_Pt(1, 1), Gx_Pt(1, 6), Gx_Pt(-2, 1), true, 5, 3, kPi / 2},
      {"point on the minor axis", Gx_Pt(0, 0), Gx_Pt(4, 0), Gx_Pt(0, 2), true, 4, 2, 0},
      {"point at the centre: flat", Gx_Pt(0, 0), Gx_Pt(4, 0), Gx_Pt(0, 0), true, 4, 0, 0},
      {"point above the axis end", Gx_Pt(0, 0), Gx_Pt(4, 0), Gx_Pt(4, 1), false, 0, 0, 0},
      {"point beyond the axis end", Gx_Pt(0, 0), Gx_Pt(4, 0), Gx_Pt(-5, 1), false, 0, 0, 0},
      {"axis end on the centre", Gx_Pt(1, 1), Gx_Pt(1, 1 + 1e-7), Gx_Pt(0, 0), false, 0, 0, 0},
      {"NaN", Gx_Pt(0, 0), Gx_Pt(4, 0), Gx_Pt(kNaN, 1), false, 0, 0, 0},
      {"infinite", Gx_Pt(0, 0), Gx_Pt(kInf, 0), Gx_Pt(1, 1), false, 0, 0, 0},
  };
  const long entities = drawing().open_obj_list().count();
  for (const auto& c : cases) {
    // The caller owns the result. It is not added to the drawing, and its points stay empty until
    // build_draw is called.
    Owned<YM_Ellipse> e(api_ym_create_ellipse3pt(c.c, c.m, c.p));
    ASSERT_EQ(e != nullptr, c.made) << c.what;
    if (!e) continue;
    EXPECT_NEAR(e->major(), c.major, 1e-12) << c.what;
    EXPECT_NEAR(e->minor(), c.minor, 1e-12) << c.what;
    EXPECT_NEAR(e->angle(), c.rotation, 1e-12) << c.what;
    expect_pt(e->center(), c.c, c.what);
    EXPECT_EQ(e->edge().count, 0) << c.what << ": not built";
    // A flat ellipse is a legal result when the point is at the centre, but the curve check
    // divides by the minor radius and has to be skipped for it.
    if (c.minor > 0) expect_on_ellipse(*e, c.p, c.what);
  }
  EXPECT_EQ(drawing().open_obj_list().count(), entities);  // nothing added
}

}  // namespace
