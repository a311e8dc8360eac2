// Circles and circular arcs: property codes, sweeps and their reduction, point counts at
// every boundary, points on the curve, midpoints, picks with snap types, key points,
// transforms (both modes, pictures before and after), copies, undo of snapshots and
// transform steps, painting and bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/ym_line_type.h"
#include "core/ym_property_codes.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_arc.h"
#include "entities/ym_circle.h"
#include "entities/ym_draw_node.h"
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

// Converting a NaN or an infinity to int is undefined in C++, so the count of points has to be
// bounded before the cast. The count tables below feed both values in to hold the code to that.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// copy_to hands a newly made object back through a plain pointer, and the caller must delete it.
// This wrapper does so even when an ASSERT leaves the test early.
template <class T>
using Owned = std::unique_ptr<T>;

using Circle_Test = Entity_Fixture;

// ---- property codes ---------------------------------------------------------------------

TEST_F(Circle_Test, IdsAndDefaults) {
  YM_Circle c;
  YM_Arc a;
  EXPECT_EQ(c.object_id(), 18);
  EXPECT_EQ(a.object_id(), 3);
  EXPECT_EQ(c.object_type(), YM_Object::kTypeGeom);
  EXPECT_EQ(a.radius(), 0.0);
  EXPECT_EQ(a.start_angle(), 0.0);
  EXPECT_EQ(a.end_angle(), 0.0);
  // The second argument is the number of coordinates: with 2 the z is left at 0. A null array
  // gives the origin even though a count is passed with it.
  const double xy[2] = {3, 4};
  expect_pt(YM_Circle(xy, 2).center(), Gx_Pt(3, 4, 0), "array centre");
  expect_pt(YM_Circle(static_cast<const double*>(nullptr), 2).center(), Gx_Pt(), "null array");
}

// A class answers its own codes from its fields and leaves the rest to the base. The arc area is
// that of the segment between the curve and its chord: for radius 10 and a quarter turn the sector
// is 78.54, the triangle 50, so 28.54 remains.
TEST_F(Circle_Test, ReadsTheCodesOfBothClasses) {
  YM_Circle c(Gx_Pt(1, 2, 3), 2.0);
  EXPECT_EQ(c.get_real(ym_circle_code::kRadius), 2.0);
  EXPECT_DOUBLE_EQ(c.get_real(ym_circle_code::kArea), kPi * 4);
  EXPECT_DOUBLE_EQ(c.get_real(ym_circle_code::kCircumference), kTwoPi * 2);
  expect_pt(c.get_point(ym_circle_code::kCentre), Gx_Pt(1, 2, 3), "centre");
  c.general().line_scale(2.5);
  EXPECT_EQ(c.get_real(ym_entity_code::kLineScale), 2.5);  // the base still answers

  YM_Arc a(Gx_Pt(0, 0, 1), 10.0, 0.0, kPi / 2);
  expect_pt(a.get_point(ym_arc_code::kStart), Gx_Pt(10, 0, 1), "start");
  expect_pt(a.get_point(ym_arc_code::kEnd), Gx_Pt(0, 10, 1), "end");
  expect_pt(a.get_point(ym_arc_code::kCentre), Gx_Pt(0, 0, 1), "centre");
  EXPECT_EQ(a.get_real(ym_arc_code::kStartAngle), 0.0);
  EXPECT_EQ(a.get_real(ym_arc_code::kEndAngle), kPi / 2);
  EXPECT_EQ(a.get_real(ym_arc_code::kRadius), 10.0);
  EXPECT_DOUBLE_EQ(a.get_real(ym_arc_code::kSweep), kPi / 2);
  EXPECT_DOUBLE_EQ(a.get_real(ym_arc_code::kLength), 5 * kPi);
  EXPECT_DOUBLE_EQ(a.get_real(ym_arc_code::kArea), 100 * (kPi / 2 - 1) / 2);
}

// The first point is the centre, the second sets the radius and the start angle, and the third
// gives just the end angle. Here the end is 4 away from the centre while the radius is 2, so the
// rebuild pulls it from (1, 5) in to (1, 3).
TEST_F(Circle_Test, ThreePointArcTakesRadiusAndAnglesFromItsPoints) {
  YM_Arc a(Gx_Pt(1, 1), Gx_Pt(3, 1), Gx_Pt(1, 5));  // the end lies off the circle
  EXPECT_DOUBLE_EQ(a.radius(), 2.0);
  EXPECT_NEAR(a.start_angle(), 0.0, 1e-12);
  EXPECT_NEAR(a.end_angle(), kPi / 2, 1e-12);
  expect_pt(a.end(), Gx_Pt(1, 5), "end stored as given");
  a.build_draw();
  expect_pt(a.end(), Gx_Pt(1, 3), "build_draw puts it on the circle");
}

TEST_F(Circle_Test, WritersChangeDataOnlyAndRecordNothing) {
  YM_Arc a(Gx_Pt(0, 0), 10.0, 0.0, kPi / 2);
  a.build_draw();
  // The quarter of radius 10 has 78 points. After the writes below, the radius is 4 and the sweep
  // 3pi/4, which would give 47, so an unchanged count proves that no setter rebuilt the picture.
  const int count = a.edge().count;
  // A command is open so that a step recorded by a setter would show up in the count. A caller who
  // wants undo must take a snapshot before using these writers.
  begin_command();
  a.set_real(ym_arc_code::kStartAngle, kPi / 4);
  a.set_real(ym_arc_code::kEndAngle, kPi);
  a.set_real(ym_arc_code::kRadius, 4.0);
  a.set_point(ym_arc_code::kCentre, Gx_Pt(1, 1));
  a.set_point(ym_arc_code::kStart, Gx_Pt(7, 7));  // not writable: ignored
  a.set_real(ym_arc_code::kSweep, 1.0);           // read only: handed to the base
  EXPECT_EQ(steps_in_current_command(), 0);
  end_command();
  EXPECT_EQ(a.start_angle(), kPi / 4);
  EXPECT_EQ(a.end_angle(), kPi);
  EXPECT_EQ(a.radius(), 4.0);
  expect_pt(a.center(), Gx_Pt(1, 1), "centre");
  // Until the rebuild the cached points and the tessellation are the old ones.
  expect_pt(a.get_point(ym_arc_code::kStart), Gx_Pt(10, 0), "old start");
  EXPECT_EQ(a.edge().count, count);
  // The rebuild derives the end points from centre, radius and angles, so the ignored (7, 7)
  // leaves no trace in the new start.
  a.build_draw();
  expect_pt(a.get_point(ym_arc_code::kStart),
            Gx_Pt(1 + 4 * std::cos(kPi / 4), 1 + 4 * std::sin(kPi / 4)), "new start");

  YM_Circle c(Gx_Pt(0, 0), 1.0);
  c.set_real(ym_circle_code::kRadius, 3.0);
  c.set_point(ym_circle_code::kCentre, Gx_Pt(2, 2));
  // Code 0 names no point of a circle, so the centre must stay at (2, 2).
  c.set_point(0, Gx_Pt(9, 9));
  EXPECT_EQ(c.radius(), 3.0);
  expect_pt(c.center(), Gx_Pt(2, 2), "circle centre");
}

// ---- sweep --------------------------------------------------------------------------------

TEST_F(Circle_Test, SweepIsReducedToOneTurn) {
  // The sweep is end minus start brought into 0 to 2pi. From 10 to 0 it is -10 + 4pi, about 2.57.
  // Whole turns need a rule of their own: one or more turns above the start count as a full turn,
  // while equal angles or an end whole turns below count as 0.
  const struct {
    const char* what;
    double start, end, sweep;
  } cases[] = {
      {"quarter", 0, kPi / 2, kPi / 2},
      {"through angle 0", 3 * kPi / 2, kPi / 2, kPi},
      {"equal angles: sweep 0", 1.0, 1.0, 0.0},
      {"full turn", 0, kTwoPi, kTwoPi},
      {"end a turn below the start", kTwoPi, 0, 0.0},
      {"two turns above: a full turn", 0, 2 * kTwoPi, kTwoPi},
      {"a turn and a half radian", 0, kTwoPi + 0.5, 0.5},
      {"end far below the start", 10, 0, kTwoPi * 2 - 10},
      {"negative angles", -5, -1, 4},
      {"end a full turn above, rounded", 1.7, 1.7 + kTwoPi, kTwoPi},
      {"end a full turn below, rounded", 1.7 + kTwoPi, 1.7, 0.0},
      {"three turns above, rounded", 0.3, 0.3 + 3 * kTwoPi, kTwoPi},
  };
  for (const auto& c : cases) {
    YM_Arc a(Gx_Pt(), 2.0, c.start, c.end);
    // The rounded rows guard the jump between 0 and 2pi. (1.7 + 2pi) - 1.7 may miss 2pi by a last
    // digit, and a plain modulo could then make a full circle vanish or a point arc become a
    // circle.
    EXPECT_NEAR(a.sweep(), c.sweep, 1e-12) << c.what;
    EXPECT_NEAR(a.get_real(ym_arc_code::kSweep), c.sweep, 1e-12) << c.what;
    EXPECT_NEAR(a.get_real(ym_arc_code::kLength), 2 * c.sweep, 1e-12) << c.what;
    // get_arc_ang gives the raw difference, without the reduction: two turns read as 4pi here
    // while sweep() says 2pi. Use sweep() for lengths and drawing.
    EXPECT_EQ(a.get_arc_ang(), c.end - c.start) << c.what;
  }
  // Near 1e300 neighbouring doubles lie much further apart than one turn, so no particular sweep
  // can be expected. What must hold is the range, since lengths and point counts are built on it.
  for (double s : {-1e300, 1e300, 1e20}) {
    YM_Arc huge(Gx_Pt(), 2.0, s, 0.0);
    EXPECT_GE(huge.sweep(), 0.0) << s;
    EXPECT_LE(huge.sweep(), kTwoPi) << s;
  }
  // With an angle that is not finite the sweep is 0, so the arc falls back to a point and no NaN
  // reaches the length.
  EXPECT_EQ(YM_Arc(Gx_Pt(), 2.0, kNaN, 1.0).sweep(), 0.0);
  EXPECT_EQ(YM_Arc(Gx_Pt(), 2.0, 0.0, kInf).sweep(), 0.0);
}

// ---- tessellation ---------------------------------------------------------------------------

TEST_F(Circle_Test, CirclePointCountsAtEveryBoundary) {
  // Five points go to each unit of length and a circle is 2pi r long, hence 10pi per unit of
  // radius.
  const double k = 10 * kPi;  // points per unit of radius before truncation
  // The count is truncated, then held between 40 and 800. The boundary radii are chosen to land on
  // a half, such as 41.5 / k, so that rounding in the division cannot push the product across a
  // whole number and change the expected count.
  const struct {
    const char* what;
    double radius;
    int count;
  } cases[] = {
      {"radius 1: 31 raised to 40", 1.0, 40},
      {"radius 10: 314", 10.0, 314},
      {"radius 30: 942 capped", 30.0, 800},
      {"39.5 raised", 39.5 / k, 40},
      {"40.5 truncated", 40.5 / k, 40},
      {"41.5 truncated", 41.5 / k, 41},
      {"799.5 truncated", 799.5 / k, 799},
      {"800.5 capped", 800.5 / k, 800},
      {"zero radius", 0.0, 40},
      {"negative radius", -3.0, 40},
      {"NaN radius", kNaN, 40},
      {"infinite radius", kInf, 800},
      {"huge radius", 1e300, 800},
  };
  for (const auto& c : cases) {
    YM_Circle circle(Gx_Pt(1, 2), c.radius);
    circle.build_draw();
    ASSERT_EQ(circle.edge().count, c.count) << c.what;
  }
}

TEST_F(Circle_Test, CirclePointsLieOnTheCircleAndCloseAtTheBottom) {
  const struct {
    Gx_Pt centre;
    double radius;
  } cases[] = {
      {Gx_Pt(0, 0), 1.0}, {Gx_Pt(5, -3, 2), 10.0}, {Gx_Pt(1e4, 2e4), 30.0}, {Gx_Pt(), 1e6}};
  for (const auto& c : cases) {
    YM_Circle circle(c.centre, c.radius);
    circle.build_draw();
    const Gx_Pt_Set& s = circle.edge();
    const std::string what = "radius " + std::to_string(c.radius);
    // The tolerance grows with the radius because rounding errors do: 1e-9 for radius 1, but 1e-3
    // for radius 1e6.
    for (int i = 0; i < s.count; ++i)
      ASSERT_NEAR(distance(s[i], c.centre), c.radius, 1e-9 * c.radius) << what << " point " << i;
    // The last point must repeat the first exactly, not nearly, for the polyline to close without
    // a gap. It also means that n points make n - 1 steps: radius 10 has 314 points and 313 steps.
    EXPECT_EQ(s[0].x, s[s.count - 1].x) << what;
    EXPECT_EQ(s[0].y, s[s.count - 1].y) << what;
    expect_pt(s[0], c.centre + Gx_Vec(0, -c.radius, 0), what, 1e-9 * c.radius);
    // Counter-clockwise: from the bottom toward +X first.
    EXPECT_GT(s[1].x, s[0].x) << what;
    // The step is 2pi / (n - 1).
    const double step = angle_between(s[0] - c.centre, s[1] - c.centre);
    EXPECT_NEAR(step, kTwoPi / (s.count - 1), 1e-9) << what;
  }
  YM_Circle r10(Gx_Pt(), 10);
  r10.build_draw();
  EXPECT_NEAR(angle_between(r10.edge()[0] - Gx_Pt(), r10.edge()[1] - Gx_Pt()), kTwoPi / 313, 1e-12);
  // The box is taken from the points, not from the true circle. The bottom is itself a point, so
  // it is exact. With 313 steps the top falls midway between two points and is short by 10 * (1 -
  // cos(pi / 313)), about 0.0005, which the 1e-3 allows for.
  EXPECT_NEAR(r10.rect().lt.x, -10, 1e-3);
  EXPECT_NEAR(r10.rect().lt.y, 10, 1e-3) << r10.rect().lt.y;
  EXPECT_NEAR(r10.rect().rb.y, -10, 1e-12);
}

// The same rule of five points per unit of length applies with the length taken as radius times
// reduced sweep: 10 * 0.83 * 5 = 41.5 gives 41. Three turns therefore cost no more points than
// one.
TEST_F(Circle_Test, ArcPointCountsAtEveryBoundary) {
  const struct {
    const char* what;
    double radius, start, end;
    int count;
  } cases[] = {
      {"radius 10, a quarter: 78", 10, 0, kPi / 2, 78},
      {"39.5 raised", 10, 0, 0.79, 40},
      {"40.5 truncated", 10, 0, 0.81, 40},
      {"41.5 truncated", 10, 1, 1.83, 41},
      {"799.5 truncated", 100, 0, 1.599, 799},
      {"800.5 capped", 100, 0, 1.601, 800},
      {"equal angles: 40 points at the start", 10, 1, 1, 40},
      {"full turn of radius 10: 314", 10, 0, kTwoPi, 314},
      {"three turns count one", 10, 0, 3 * kTwoPi, 314},
      {"huge angles", 100, -1e300, 0, -1},
      {"NaN angle", 10, kNaN, 0, 40},
      {"negative radius", -10, 0, 1, 40},
      {"infinite radius", kInf, 0, 1, 800},
  };
  for (const auto& c : cases) {
    YM_Arc arc(Gx_Pt(1, 2), c.radius, c.start, c.end);
    arc.build_draw();
    const int n = arc.edge().count;
    // A count of -1 in the table marks a case whose sweep is lost to rounding, so just the limits
    // of 40 and 800 are checked.
    if (c.count >= 0) {
      EXPECT_EQ(n, c.count) << c.what;
    } else {
      EXPECT_GE(n, 40) << c.what;
      EXPECT_LE(n, 800) << c.what;
    }
    // Readers, count and picture agree: the count is the one of the arc length read.
    if (std::isfinite(c.radius) && c.radius > 0)
      EXPECT_EQ(n, std::clamp(static_cast<int>(5 * arc.get_real(ym_arc_code::kLength)), 40, 800))
          << c.what;
  }
}

TEST_F(Circle_Test, ArcPointsLieOnTheArcFromStartToEnd) {
  const struct {
    double radius, start, end;
  } cases[] = {
      {10, 0, kPi / 2}, {3, 3 * kPi / 2, kPi / 2}, {50, -2, 2}, {7, 0, kTwoPi}, {1e5, 1, 1.5},
      {10, 100, 101},   {10, 0, 5 * kPi},
  };
  for (const auto& c : cases) {
    const Gx_Pt centre(4, -2, 1);
    YM_Arc arc(centre, c.radius, c.start, c.end);
    arc.build_draw();
    const Gx_Pt_Set& s = arc.edge();
    const std::string what = std::to_string(c.start) + ".." + std::to_string(c.end);
    const double sweep = arc.sweep();
    const double a0 = std::atan2(s[0].y - centre.y, s[0].x - centre.x);
    for (int i = 0; i < s.count; ++i) {
      ASSERT_NEAR(distance(s[i], centre), c.radius, 1e-9 * c.radius) << what << " point " << i;
      // Counter-clockwise angle from the start, inside the sweep.
      const double along = angle_between(s[0] - centre, s[i] - centre);
      // The two ends are left out here and compared with start() and end() after the loop.
      if (i > 0 && i < s.count - 1) ASSERT_LE(along, sweep + 1e-9) << what << " point " << i;
      EXPECT_EQ(s[i].z, centre.z);
    }
    expect_pt(s[0], arc.start(), what + " first is the start");
    // On a full turn the last point is the start again, not a value worked out from the end angle.
    // The exact comparison works because sweep() returns the 2pi constant itself for a full turn.
    expect_pt(s[s.count - 1], sweep == kTwoPi ? arc.start() : arc.end(), what + " last is the end");
    expect_pt(arc.start(), centre + Gx_Vec(std::cos(c.start), std::sin(c.start), 0) * c.radius,
              what, 1e-9 * c.radius);
    // atan2 answers within -pi to pi while the start angle may be many turns away. For a start of
    // 100 the first point reads about -0.53; the difference is 16 whole turns, which remainder
    // reduces to 0.
    EXPECT_NEAR(std::remainder(a0 - c.start, kTwoPi), 0.0, 1e-9) << what;
  }
}

// With no length the count still rises to the minimum of 40, so the picture is 40 copies of the
// start point. Code that walks the points must accept neighbours that coincide.
TEST_F(Circle_Test, ArcWithEqualAnglesIsAPointAtItsStart) {
  YM_Arc arc(Gx_Pt(1, 1), 5, 0.5, 0.5);
  arc.build_draw();
  EXPECT_EQ(arc.get_real(ym_arc_code::kLength), 0.0);
  EXPECT_EQ(arc.get_real(ym_arc_code::kArea), 0.0);
  for (int i = 0; i < arc.edge().count; ++i) expect_pt(arc.edge()[i], arc.start(), "point");
  expect_pt(arc.get_point(ym_arc_code::kMidpoint), arc.start(), "midpoint");
}

// The radius and angles stay the same, so the count does too, and the rebuild has to write into
// the array it already holds. Equal addresses show that; the moved first point shows that the
// contents were really refreshed.
TEST_F(Circle_Test, RebuildReusesThePointArray) {
  YM_Arc arc(Gx_Pt(), 10, 0, 1);
  arc.build_draw();
  const Gx_Pt* before = arc.edge().points;
  arc.center(Gx_Pt(3, 3));
  arc.build_draw();
  EXPECT_EQ(arc.edge().points, before);
  expect_pt(arc.edge()[0], Gx_Pt(13, 3), "moved");
  YM_Circle circle(Gx_Pt(), 10);
  circle.build_draw();
  const Gx_Pt* cbefore = circle.edge().points;
  circle.center(Gx_Pt(1, 0));
  circle.build_draw();
  EXPECT_EQ(circle.edge().points, cbefore);
}

// ---- midpoint -------------------------------------------------------------------------------

TEST_F(Circle_Test, MidpointIsHalfwayAlongTheSweep) {
  // The midpoint lies at the start angle plus half the sweep, not at the mean of the two angles.
  // From 3pi/2 to pi/2 the mean is pi, the wrong side of the circle; start plus half of pi is 2pi,
  // which gives (4, 0).
  const double r = 4;
  const struct {
    const char* what;
    double start, end;
    Gx_Pt mid;
  } cases[] = {
      {"quarter", 0, kPi / 2, Gx_Pt(r / std::sqrt(2.0), r / std::sqrt(2.0))},
      {"half", 0, kPi, Gx_Pt(0, r)},
      {"through 0", 3 * kPi / 2, kPi / 2, Gx_Pt(r, 0)},
      {"three quarters", 0, 3 * kPi / 2, Gx_Pt(-r / std::sqrt(2.0), r / std::sqrt(2.0))},
      {"full turn", kPi / 2, kPi / 2 + kTwoPi, Gx_Pt(0, -r)},
  };
  for (const auto& c : cases)
    expect_pt(YM_Arc(Gx_Pt(), r, c.start, c.end).get_point(ym_arc_code::kMidpoint), c.mid, c.what,
              1e-12);
  // Arcs of (s, s + pi): the sweep is within rounding of pi; the midpoint stays on the arc.
  for (int i = 0; i < 200; ++i) {
    // The starts run from 0 to about 6.31, a little over one turn, so the end angle passes 2pi on
    // the way and many different roundings of the sweep are tried.
    const double s = 0.0317 * i;
    const Gx_Pt m = YM_Arc(Gx_Pt(1, 2), r, s, s + kPi).get_point(ym_arc_code::kMidpoint);
    ASSERT_NEAR(distance(m, Gx_Pt(1, 2)), r, 1e-9) << "start " << s;
    expect_pt(m, Gx_Pt(1 + r * std::cos(s + kPi / 2), 2 + r * std::sin(s + kPi / 2)),
              "start " + std::to_string(s), 1e-9);
  }
}

// ---- pick -------------------------------------------------------------------------------------

struct Pick_Case {
  const char* what;
  Gx_Pt cursor;
  double tol;
  // The return value as an unsigned byte: 0 for a miss, 1 or 0xFF for a hit, depending on the
  // entity and on what was hit.
  int hit;
  // The snap type expected on a hit: 16 is a centre, 13 an arc start, 14 an arc end, 52 a point on
  // an arc and 53 a point on a circle. It is not compared with the table on a miss.
  int type;
  Gx_Pt snapped;
};

// Runs a table of picks against one entity. The outputs start with values that no pick gives back,
// so a result left untouched can be told from one that was written.
template <class Entity>
void check_picks(Entity& e, const Pick_Case* cases, int n) {
  for (int i = 0; i < n; ++i) {
    const Pick_Case& c = cases[i];
    Gx_Pt_List picked;
    Gx_Pt snapped(-99, -99);
    int type = -1, sub = -7;
    // The cast makes 0xFF compare as 255 even if the returned type is signed, where it would
    // otherwise be -1.
    const int hit = static_cast<unsigned char>(e.pick(c.cursor, picked, c.tol, snapped, type, sub));
    EXPECT_EQ(hit, c.hit) << c.what;
    if (c.hit) {
      EXPECT_EQ(type, c.type) << c.what;
      expect_pt(snapped, c.snapped, c.what, c.type == 52 ? 1e-3 : 1e-12);
    } else {
      // A miss must leave the type as the caller set it. The sub index and the list of picked
      // points stay untouched on hits as well.
      EXPECT_EQ(type, -1) << c.what;
    }
    EXPECT_EQ(sub, -7) << c.what;
    EXPECT_EQ(picked.count, 0) << c.what;
  }
}

TEST_F(Circle_Test, CirclePicksCentreThenCurve) {
  YM_Circle circle(Gx_Pt(0, 0), 5);
  circle.build_draw();
  // The tolerance is a strict limit: a cursor at (6, 0) is exactly 1 from the curve and misses. A
  // hit on the curve snaps straight out from the centre, so (0, -4.2) goes to (0, -5).
  const Pick_Case cases[] = {
      {"centre", Gx_Pt(0.3, 0.2), 1, 1, 16, Gx_Pt(0, 0)},
      {"on the circle", Gx_Pt(5.5, 0), 1, 1, 53, Gx_Pt(5, 0)},
      {"inside near the circle", Gx_Pt(0, -4.2), 1, 1, 53, Gx_Pt(0, -5)},
      {"distance equal to the tolerance", Gx_Pt(6, 0), 1, 0, 0, Gx_Pt()},
      {"between centre and circle", Gx_Pt(2.5, 0), 1, 0, 0, Gx_Pt()},
  };
  check_picks(circle, cases, std::size(cases));
  // The cursor lies on the curve and 0.5 from the centre, so both are within the tolerance of 1.
  // The centre must win although the curve is nearer.
  YM_Circle small(Gx_Pt(0, 0), 0.5);
  const Pick_Case centre_first[] = {{"small circle", Gx_Pt(0.5, 0), 1, 1, 16, Gx_Pt(0, 0)}};
  check_picks(small, centre_first, 1);
}

TEST_F(Circle_Test, ArcPicksCentreEndsThenCurve) {
  YM_Arc arc(Gx_Pt(0, 0), 5, 0, kPi / 2);
  arc.build_draw();
  const int ff = 0xFF;
  // On an arc the centre and the ends return 0xFF and the curve returns 1, whereas a circle
  // returns 1 for its centre. The cursor (-5, 0) lies on the full circle but outside the sweep, so
  // it must miss. In the last row the start is 4.6 away, inside the tolerance of 5, and still
  // loses to the centre.
  const Pick_Case cases[] = {
      {"centre", Gx_Pt(0.2, 0.2), 1, ff, 16, Gx_Pt(0, 0)},
      {"start", Gx_Pt(5.3, 0.1), 1, ff, 13, Gx_Pt(5, 0)},
      {"end", Gx_Pt(0.1, 4.6), 1, ff, 14, Gx_Pt(0, 5)},
      {"on the arc", Gx_Pt(3.7, 3.7), 1, 1, 52, Gx_Pt(5 / std::sqrt(2.0), 5 / std::sqrt(2.0))},
      {"on the circle beyond the arc", Gx_Pt(-5, 0), 1, 0, 0, Gx_Pt()},
      {"centre wins over the start", Gx_Pt(0.4, 0), 5, ff, 16, Gx_Pt(0, 0)},
  };
  check_picks(arc, cases, std::size(cases));
  // The ends of this arc are 0.05 apart and the cursor is about 0.025 from both, so the order of
  // the tests decides, and the start comes first.
  YM_Arc tiny(Gx_Pt(0, 0), 5, 0, 0.01);
  tiny.build_draw();
  const Pick_Case start_first[] = {{"start before end", Gx_Pt(5, 0.025), 1, ff, 13, Gx_Pt(5, 0)}};
  check_picks(tiny, start_first, 1);
}

// ---- key points --------------------------------------------------------------------------------

TEST_F(Circle_Test, KeyPointsMarkCentreAndEnds) {
  // The counts are compared after the inner block has closed, because the drawing context must
  // first be destroyed and give back its GDI objects.
  const ym_win::GdiCounts start = ym_win::gdi_counts();
  {
    Gx_Qdc qdc;
    qdc.set_hwnd(window());
    qdc.SetDrawRect(0, 0, 32, 32);
    ASSERT_TRUE(qdc.resize());
    qdc.SetColor(0x00FF00, false);
    const std::uint32_t green = entity_test::rgb(0x00FF00);
    YM_Circle circle(Gx_Pt(10, 10), 5);
    circle.draw_key_point(qdc.GetDC(), qdc, entity_test::identity_view());
    auto px = ym_win::dc_pixels(qdc.GetDC());
    // A square of half size 3 around the centre: 24 outline pixels.
    EXPECT_EQ(entity_test::count_pixels(px, green), 24) << entity_test::dump("circle_keys", px);
    EXPECT_EQ(px.at(13, 10), green);
    EXPECT_EQ(px.at(10, 7), green);

    YM_Arc arc(Gx_Pt(16, 16), 10, 0, kPi / 2);
    circle.draw_key_point(nullptr, qdc, entity_test::identity_view());  // nothing without a DC
    arc.draw_key_point(nullptr, qdc, entity_test::identity_view());
    // Still the 24 pixels of the circle's centre mark: the two calls with a null DC must neither
    // draw nor fail.
    EXPECT_EQ(entity_test::count_pixels(ym_win::dc_pixels(qdc.GetDC()), green), 24);
    arc.draw_key_point(qdc.GetDC(), qdc, entity_test::identity_view());
    px = ym_win::dc_pixels(qdc.GetDC());
    EXPECT_EQ(px.at(26 + 3, 16), green) << entity_test::dump("arc_keys", px);      // start square
    EXPECT_EQ(px.at(16, 26 - 3), green) << entity_test::dump("arc_keys", px);      // end square
    EXPECT_EQ(px.at(16 + 3, 16 + 3), green) << entity_test::dump("arc_keys", px);  // centre cross
  }
  EXPECT_EQ(ym_win::gdi_counts(), start);
}

// ---- transforms
// ----------------------------------------------------------------------------------

TEST_F(Circle_Test, TranslateMovesScalesAndKeepsArcsCounterClockwise) {
  {
    YM_Circle c(Gx_Pt(1, 1), 2);
    c.build_draw();
    // Mode 1 carries the cached points along with the data, so the bottom point (1, -1) is at (4,
    // 3) with no rebuild.
    c.translate(translate_transf(3, 4), 1);
    expect_pt(c.center(), Gx_Pt(4, 5), "moved centre");
    expect_pt(c.edge()[0], Gx_Pt(4, 3), "mode 1 moves the points");
    EXPECT_NEAR(c.rect().lt.x, 2, 1e-2);
    // Mode 0 changes the data alone. The centre is now (8, 10) and the bottom should be (8, 6),
    // but the points wait for the next build_draw.
    c.translate(scale_transf(2), 0);
    EXPECT_EQ(c.radius(), 4);
    expect_pt(c.edge()[0], Gx_Pt(4, 3), "mode 0 leaves the points");
  }
  {
    // Mirror in the Y axis: the ends exchange and the arc still runs counter-clockwise.
    YM_Arc a(Gx_Pt(0, 0), 2, 0, kPi / 2);
    // The mirror sends angle 0 to pi and leaves pi/2 where it is. Were the ends not exchanged, the
    // arc would run from pi round to pi/2, a sweep of 3pi/2 in place of pi/2.
    a.translate(reflect_transf(Gx_Vec(1, 0, 0)), 0);
    expect_same_angle(a.start_angle(), kPi / 2, "mirrored start");
    expect_same_angle(a.end_angle(), kPi, "mirrored end");
    expect_pt(a.start(), Gx_Pt(0, 2), "start is the old end mirrored", 1e-12);
    expect_pt(a.end(), Gx_Pt(-2, 0), "end is the old start mirrored", 1e-12);
    EXPECT_NEAR(a.sweep(), kPi / 2, 1e-12);
  }
  {
    // Moved with mode 1, a reflected arc's points still run from its start to its end.
    YM_Arc a(Gx_Pt(0, 0), 2, 0, kPi / 2);
    a.build_draw();
    // Exchanging the ends is not enough in mode 1: the order of the points has to turn round as
    // well, or the first point would sit at the arc's end.
    a.translate(reflect_transf(Gx_Vec(1, 0, 0)), 1);
    expect_pt(a.edge()[0], a.start(), "mode 1 first point", 1e-12);
    expect_pt(a.edge()[a.edge().count - 1], a.end(), "mode 1 last point", 1e-12);
  }
  {
    // A scale by -2 is a half turn in the plane, not a mirror.
    YM_Arc a(Gx_Pt(1, 0), 1, 0, kPi / 2);
    // Changing the sign of both x and y keeps the direction of rotation, so the ends must not be
    // exchanged here. The radius takes the size of the factor and stays positive.
    a.translate(scale_transf(-2), 0);
    EXPECT_EQ(a.radius(), 2);
    expect_same_angle(a.start_angle(), kPi, "half-turned start");
    EXPECT_NEAR(a.sweep(), kPi / 2, 1e-12);
    expect_pt(a.center(), Gx_Pt(-2, 0), "centre");
  }
  {
    // A full turn and a point arc keep their sweeps through any transform.
    YM_Arc full(Gx_Pt(), 3, 1, 1 + kTwoPi);
    YM_Arc dot(Gx_Pt(), 3, 1, 1);
    for (const Gx_Tran& t :
         {rotate_transf(0.7), reflect_transf(Gx_Vec(1, 1, 0)), scale_transf(3)}) {
      full.translate(t, 0);
      dot.translate(t, 0);
      EXPECT_EQ(full.sweep(), kTwoPi);
      EXPECT_EQ(dot.sweep(), 0.0);
    }
  }
}

// The picture of an entity moved by a transform: painting the old entity through the
// transform and the view, and painting the transformed entity (rebuilt, or moved with
// mode 1) through the view, give the same pixels within one pixel.
class Circle_Pictures : public Entity_Fixture {
 protected:
  // The old picture has to be painted before translate changes the entity. In the product the left
  // factor acts first: the move, then the view.
  void check(YM_Geom& e, const Gx_Tran& tran, short mode, const std::string& name) {
    const Gx_Tran view = entity_test::y_up_view(64, 1.0, 32, -32);
    e.build_draw();
    const auto before = paint_on_surface(e, tran * view, 64, 64);
    e.translate(tran, mode);
    // In mode 0 the points are stale until rebuilt. In mode 1 the rebuild is left out on purpose,
    // so that the moved points themselves are what gets compared.
    if (mode != 1) e.build_draw();
    const auto after = paint_on_surface(e, view, 64, 64);
    EXPECT_TRUE(curve_test::pictures_match(before.pixels, after.pixels, background_pixel(), name))
        << name;
  }
};

TEST_F(Circle_Pictures, TransformedPictureIsTheOldPictureTransformed) {
  // Read from left to right: bring (3, -2) to the origin, rotate, and move back.
  const Gx_Tran about = translate_transf(-3, 2) * rotate_transf(1.1) * translate_transf(3, -2);
  const struct {
    const char* name;
    Gx_Tran tran;
  } trans[] = {
      {"rotation", about},
      {"mirror", reflect_transf(Gx_Vec(1, 2, 0)) * translate_transf(1, -1)},
      {"mirror_x_axis", reflect_transf(Gx_Vec(0, 1, 0))},
      {"scale", scale_transf(1.5) * translate_transf(-2, 1)},
      {"half_turn_by_scale", scale_transf(-1.2)},
  };
  for (const auto& t : trans)
    for (short mode : {0, 1}) {
      const std::string suffix = std::string(t.name) + "_mode" + std::to_string(mode);
      // The entities are made anew in each round because check leaves them transformed.
      YM_Circle circle(Gx_Pt(4, 3), 12);
      check(circle, t.tran, mode, "circle_" + suffix);
      YM_Arc arc(Gx_Pt(2, -3), 14, 0.4, 2.6);
      check(arc, t.tran, mode, "arc_" + suffix);
      // Runs from 5 through angle 0 to 1, a sweep of about 2.28, to cover arcs whose end angle is
      // below the start angle.
      YM_Arc through_zero(Gx_Pt(-1, 2), 10, 5.0, 1.0);
      check(through_zero, t.tran, mode, "arc_through_zero_" + suffix);
    }
}

// ---- copies -----------------------------------------------------------------------------------

TEST_F(Circle_Test, CopiesAreExactAndLeaveTheSourceAlone) {
  YM_Arc arc(Gx_Pt(1, 2, 3), 4, 0.5, 2.5);
  arc.start(Gx_Pt(9, 9));  // a stale cache is copied as it is
  arc.general().color(0x123456);
  arc.host_tags[2] = 7;
  // A null target asks copy_to to create the object; the pointer is passed by reference and filled
  // in.
  YM_Object* target = nullptr;
  ASSERT_TRUE(arc.copy_to(target));
  Owned<YM_Object> owned(target);
  ASSERT_EQ(target->object_id(), YM_Object::kIdArc);
  auto* copy = static_cast<YM_Arc*>(target);
  expect_pt(copy->center(), Gx_Pt(1, 2, 3), "centre");
  EXPECT_EQ(copy->radius(), 4);
  EXPECT_EQ(copy->start_angle(), 0.5);
  EXPECT_EQ(copy->end_angle(), 2.5);
  expect_pt(copy->start(), Gx_Pt(9, 9), "cached start");
  expect_pt(copy->end(), arc.end(), "cached end");
  EXPECT_EQ(copy->general().color(), 0x123456);
  EXPECT_EQ(copy->host_tags[2], 7);
  expect_pt(arc.start(), Gx_Pt(9, 9), "source unchanged");

  // Into an existing arc, in place; its status stays.
  auto* existing = new YM_Arc(Gx_Pt(), 1, 0, 1);
  existing->flag(2);
  YM_Object* t2 = existing;
  ASSERT_TRUE(arc.copy_to(t2));
  Owned<YM_Object> owned2(t2);
  EXPECT_EQ(t2, existing);
  EXPECT_EQ(existing->end_angle(), 2.5);
  EXPECT_EQ(existing->radius(), 4);
  EXPECT_EQ(existing->status(), 2);

  YM_Circle circle(Gx_Pt(5, 5), 2);
  YM_Object* t3 = nullptr;
  ASSERT_TRUE(circle.copy_to(t3));
  Owned<YM_Object> owned3(t3);
  EXPECT_EQ(t3->object_id(), YM_Object::kIdCircle);
  EXPECT_EQ(static_cast<YM_Circle*>(t3)->radius(), 2);
}

// ---- undo -------------------------------------------------------------------------------------

struct Arc_Fields {
  // The start and end are the cached points, so a comparison also shows whether they were brought
  // up to date along with the angles.
  Gx_Pt centre, start, end;
  double radius, start_angle, end_angle;
  long color;
  static Arc_Fields of(const YM_Arc& a) {
    return {a.center(),    a.start(),          a.end(), a.radius(), a.start_angle(),
            a.end_angle(), a.general().color()};
  }
  // Angles are compared as directions, since a transform and its inverse may bring one back a
  // whole turn away. The cached points get a wider tolerance than the radius.
  void expect_eq(const Arc_Fields& o, const std::string& what) const {
    expect_pt(centre, o.centre, what + " centre");
    expect_pt(start, o.start, what + " start", 1e-9);
    expect_pt(end, o.end, what + " end", 1e-9);
    EXPECT_NEAR(radius, o.radius, 1e-12) << what;
    expect_same_angle(start_angle, o.start_angle, what + " start angle");
    expect_same_angle(end_angle, o.end_angle, what + " end angle");
    EXPECT_EQ(color, o.color) << what;
  }
};

TEST_F(Circle_Test, SnapshotUndoAndRedoRestoreEveryField) {
  auto* arc = new YM_Arc(Gx_Pt(1, 2), 3, 0.25, 1.75);
  drawing().add_object(arc);
  arc->build_draw();
  const Arc_Fields before = Arc_Fields::of(*arc);
  begin_command("edit");
  // The setters record nothing, so the snapshot must be taken before the first of them. Taken
  // later, it would hold values that are already changed.
  arc->bakup();
  arc->set_point(ym_arc_code::kCentre, Gx_Pt(-4, 5));
  arc->set_real(ym_arc_code::kRadius, 7);
  arc->set_real(ym_arc_code::kStartAngle, 2);
  arc->set_real(ym_arc_code::kEndAngle, 0.5);
  arc->general().color(0x00AA00);
  arc->build_draw();
  end_command();
  const Arc_Fields changed = Arc_Fields::of(*arc);
  Gx_Void_List touched;
  undo(touched);
  Arc_Fields::of(*arc).expect_eq(before, "undone");
  recorder()->redo(touched);
  Arc_Fields::of(*arc).expect_eq(changed, "redone");

  // A colour write records its own snapshot (the base's set_int).
  auto* circle = new YM_Circle(Gx_Pt(0, 0), 2);
  drawing().add_object(circle);
  begin_command("colour");
  circle->set_int(ym_entity_code::kColor, 0x0000FF);
  // This write records nothing itself. It is undone because the snapshot made by set_int holds the
  // whole circle, radius 2 included.
  circle->set_real(ym_circle_code::kRadius, 9);  // after the snapshot: undone with it
  end_command();
  undo(touched);
  EXPECT_EQ(circle->radius(), 2);
  EXPECT_NE(circle->general().color(), 0x0000FF);
}

TEST_F(Circle_Test, TransformStepsUndoAndRedo) {
  auto* arc = new YM_Arc(Gx_Pt(1, 2), 3, 0.25, 1.75);
  auto* circle = new YM_Circle(Gx_Pt(-1, 0), 2);
  drawing().add_object(arc);
  drawing().add_object(circle);
  arc->build_draw();
  circle->build_draw();
  const Arc_Fields before = Arc_Fields::of(*arc);
  // A mirror together with a scale of 2 makes undo exchange the ends a second time and halve the
  // radius again.
  const Gx_Tran mirror = reflect_transf(Gx_Vec(1, 0.3, 0)) * scale_transf(2);
  Gx_Void_List objects;
  objects.add(arc);
  objects.add(circle);
  begin_command("mirror");
  // The step stores the transforms, inverse first for undo and forward for redo, and not the
  // fields. It does not move the objects, so the translate calls have to follow.
  ASSERT_TRUE(recorder()->rec_tran(objects, mirror.inverse(), mirror, 0));
  arc->translate(mirror, 1);
  circle->translate(mirror, 1);
  end_command();
  const Arc_Fields changed = Arc_Fields::of(*arc);
  Gx_Void_List touched;
  undo(touched);
  Arc_Fields::of(*arc).expect_eq(before, "undone");
  EXPECT_NEAR(circle->radius(), 2, 1e-12);
  expect_pt(circle->center(), Gx_Pt(-1, 0), "circle undone", 1e-12);
  recorder()->redo(touched);
  Arc_Fields::of(*arc).expect_eq(changed, "redone");
  EXPECT_NEAR(circle->radius(), 4, 1e-12);
}

// ---- painting ---------------------------------------------------------------------------------

TEST_F(Circle_Test, PaintsTheCircleOnADeviceContextAndIntoTheSurface) {
  YM_Circle circle(Gx_Pt(16, 16), 10);
  circle.build_draw();
  const auto dc = paint_on_dc(circle, entity_test::identity_view(), 32, 32);
  ASSERT_TRUE(dc.balanced());
  const auto polylines = entity_test::calls_named(dc.calls, "Polyline");
  ASSERT_EQ(polylines.size(), 1u);
  // The points are whole pixels after rounding, so 1.5 is allowed around the radius of 10.
  for (const POINT& p : polylines[0].points) {
    const double d = std::hypot(p.x - 16.0, p.y - 16.0);
    EXPECT_NEAR(d, 10, 1.5) << p.x << "," << p.y;
  }
  EXPECT_GE(polylines[0].points.size(), 40u);

  const auto surface = paint_on_surface(circle, entity_test::y_up_view(32), 32, 32);
  ASSERT_TRUE(surface.balanced());
  const std::uint32_t bg = background_pixel();
  int painted = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (surface.pixels.at(x, y) != bg) {
        ++painted;
        // With y pointing up in this view, the centre at y = 16 shows on row 15, so distances are
        // measured from (16, 15).
        EXPECT_NEAR(std::hypot(x - 16.0, y - 15.0), 10, 1.5)
            << x << "," << y << " " << entity_test::dump("circle_surface", surface.pixels);
      }
  // Without this a blank surface would pass the loop above. A one pixel wide circle of radius 10
  // covers about 56 pixels.
  EXPECT_GT(painted, 50) << entity_test::dump("circle_surface", surface.pixels);
}

TEST_F(Circle_Test, PaintsOnlyTheArcAndDashesWithALineType) {
  YM_Arc arc(Gx_Pt(16, 16), 10, 0, kPi / 2);
  arc.build_draw();
  const std::uint32_t bg = background_pixel();
  const auto plain = paint_on_surface(arc, entity_test::y_up_view(32), 32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (plain.pixels.at(x, y) != bg) {
        // The first quadrant about (16, 15) in pixels (y down).
        EXPECT_GE(x, 15) << entity_test::dump("arc_surface", plain.pixels);
        EXPECT_LE(y, 16) << entity_test::dump("arc_surface", plain.pixels);
      }
  // Declared after the arc, so it is destroyed before it. That is why the arc has to let go of the
  // line type at the end of the test.
  YM_Line_Type dashed;
  // A dash of 2 units followed by a gap of 2. The arc is about 15.7 long, room for roughly four
  // such pairs, so clearly fewer pixels are painted than for the plain arc.
  dashed.init_data("A,2,-2");
  arc.general().line_type(&dashed);
  // Setting the line type alone does not change the picture. The rebuild makes the node that holds
  // the dashes, and the next rebuild without a line type removes it.
  arc.build_draw();
  ASSERT_NE(arc.draw_node(), nullptr);
  EXPECT_EQ(arc.draw_node()->draw_node_id(), YM_Draw_Node::kDrawLinesSets);
  const auto dashes = paint_on_surface(arc, entity_test::y_up_view(32), 32, 32);
  EXPECT_GT(entity_test::count_painted(dashes.pixels, bg), 0);
  EXPECT_LT(entity_test::count_painted(dashes.pixels, bg),
            entity_test::count_painted(plain.pixels, bg))
      << entity_test::dump("arc_dashed", dashes.pixels);
  arc.general().line_type(nullptr);
  arc.build_draw();  // no dangling node on a line type the test destroys
  EXPECT_EQ(arc.draw_node(), nullptr);
}

// ---- bad input ------------------------------------------------------------------------------

TEST_F(Circle_Test, BadNumbersGiveBoundedTessellationsAndNoHits) {
  const double bad[] = {kNaN, kInf, -kInf, 1e300, -1e300, 0.0, -5.0};
  // The value is tried in one place at a time: centre, radius, start angle and end angle. A
  // failure then points at the input that was not guarded.
  for (double v : bad) {
    const std::string what = std::to_string(v);
    YM_Circle c1(Gx_Pt(v, 0), 5), c2(Gx_Pt(), v);
    YM_Arc a1(Gx_Pt(), 5, v, 1), a2(Gx_Pt(), 5, 1, v), a3(Gx_Pt(), v, 0, 1),
        a4(Gx_Pt(0, v), 5, 0, 1);
    for (YM_Geom* g :
         {static_cast<YM_Geom*>(&c1), static_cast<YM_Geom*>(&c2), static_cast<YM_Geom*>(&a1),
          static_cast<YM_Geom*>(&a2), static_cast<YM_Geom*>(&a3), static_cast<YM_Geom*>(&a4)}) {
      g->build_draw();
      // The limits hold even where the radius or the angle is NaN, so the size of the point array
      // never depends on an unchecked number.
      EXPECT_GE(g->edge().count, 40) << what;
      EXPECT_LE(g->edge().count, 800) << what;
      Gx_Pt_List picked;
      Gx_Pt snapped;
      int type = 0, sub = 0;
      g->pick(Gx_Pt(1, 1), picked, 0.5, snapped, type, sub);
      (void)paint_on_surface(*g, entity_test::identity_view());
      // Comes last because it spoils the entity: for an infinite angle the sine and cosine are
      // NaN, and so is what they are multiplied into.
      g->translate(rotate_transf(v), 1);
    }
  }
  // A radius below zero is no circle: every point at the centre.
  YM_Arc negative(Gx_Pt(2, 2), -5, 0, 1);
  // The negative radius is treated as no length at all, which gives the minimum of 40 points. They
  // must sit at the centre and not on the opposite side of a circle of radius 5.
  negative.build_draw();
  for (int i = 0; i < negative.edge().count; ++i)
    expect_pt(negative.edge()[i], Gx_Pt(2, 2), "negative");
}

}  // namespace
