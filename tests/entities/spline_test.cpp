// Splines: property codes, building from control points (with and without knots, the
// control-polygon fallback) and from fit points, picks and snap types, parameters,
// transforms against the transformed picture, exact copies, undo of snapshots and bad
// input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ym_property_codes.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_bspline.h"
#include "entities/ym_line.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_spline.h"
#include "platform/win/gdi.h"
#include "tests/entities/curve_support.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::Entity_Fixture;

// Checks each coordinate on its own, so a failure shows which one is off. A tolerance of 0 demands
// equal values, and a NaN coordinate fails at any tolerance.
void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what,
               double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}
void expect_pt(const Gx_Vec& actual, const Gx_Vec& expected, const std::string& what,
               double tol = 1e-9) {
  expect_pt(Gx_Pt(actual.x, actual.y, actual.z), Gx_Pt(expected.x, expected.y, expected.z), what,
            tol);
}

void fill(Gx_Pt_Set& set, std::initializer_list<Gx_Pt> pts) {
  set.init(static_cast<int>(pts.size()), pts.begin());
}

// A cubic spline of four control points with the clamped knot vector.
std::unique_ptr<YM_Bspline> control_spline() {
  auto s = std::make_unique<YM_Bspline>();
  // The first point alone has a height, z 5. The generator test feeds the same points with z 0 and
  // expects equal samples, so a build that let z through would fail there.
  fill(s->ctlpts(), {Gx_Pt(0, 0, 5), Gx_Pt(3, 8), Gx_Pt(9, 8), Gx_Pt(12, 0)});
  // Four points at the default degree 3 need 4 + 3 + 1 = 8 knots. The array has to exist before
  // the copy below writes through knot().
  s->create_kont_array(8);
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  std::copy(knots, knots + 8, s->knot());
  return s;
}

// Leaves the control points and knots unset, so build_draw() takes the fit-point path; tests that
// want the control-point path add control points themselves.
std::unique_ptr<YM_Bspline> fit_spline() {
  auto s = std::make_unique<YM_Bspline>();
  fill(s->fitpts(), {Gx_Pt(0, 0), Gx_Pt(5, 6), Gx_Pt(12, 2)});
  return s;
}

// Compares with == and no tolerance, for results that must be bit-for-bit repeatable. Sets holding
// a NaN compare unequal, even to themselves.
bool same_set(const Gx_Pt_Set& a, const Gx_Pt_Set& b) {
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i)
    if (!(a[i].x == b[i].x && a[i].y == b[i].y && a[i].z == b[i].z)) return false;
  return true;
}

// Compares the defining data and leaves out the tessellation in edge(), so a caller that cares
// about the built curve has to check it separately.
void expect_same_spline(const YM_Bspline& a, const YM_Bspline& b, const std::string& what) {
  EXPECT_TRUE(same_set(a.ctlpts(), b.ctlpts())) << what << ": control points";
  EXPECT_TRUE(same_set(a.fitpts(), b.fitpts())) << what << ": fit points";
  expect_pt(a.starttangent(), b.starttangent(), what + ": start tangent", 0);
  expect_pt(a.endtangent(), b.endtangent(), what + ": end tangent", 0);
  EXPECT_EQ(a.fittol(), b.fittol()) << what;
  EXPECT_EQ(a.degree(), b.degree()) << what;
  EXPECT_EQ(a.spline_flag(), b.spline_flag()) << what;
  EXPECT_EQ(a.weight(), b.weight()) << what;
  EXPECT_EQ(a.generated(), b.generated()) << what;
  EXPECT_EQ(a.general().color(), b.general().color()) << what;
  EXPECT_EQ(a.general().line_scale(), b.general().line_scale()) << what;
  // Must stop here on a mismatch, because the loop below reads both knot arrays up to a's count.
  // The ASSERT leaves this helper only; the calling test goes on.
  ASSERT_EQ(a.knot_number(), b.knot_number()) << what;
  for (unsigned long i = 0; i < a.knot_number(); ++i)
    EXPECT_EQ(a.knot()[i], b.knot()[i]) << what << ", knot " << i;
}

using Spline_Test = Entity_Fixture;

// ---- property codes ---------------------------------------------------------------------

TEST_F(Spline_Test, ReadsAndWritesItsCodes) {
  auto s = fit_spline();
  // One control point next to three fit points: control points take precedence, so the
  // tessellation has a single point and the length and area below are 0.
  fill(s->ctlpts(), {Gx_Pt(1, 1)});
  // A vector of length 2 goes in, and both the property code and the accessor are expected to give
  // back (0, 1, 0).
  s->starttangent(0, 2, 0);
  s->endtangent(Gx_Uvec(1, 0, 0));
  s->build_draw();
  expect_pt(s->get_point(1), Gx_Pt(5, 6), "fit point 1");
  expect_pt(s->get_point(3), Gx_Pt(), "past the fit points");
  expect_pt(s->get_point(ym_spline_code::kStartTangent), Gx_Pt(0, 1), "start tangent, unit");
  expect_pt(s->get_point(ym_spline_code::kEndTangent), Gx_Pt(1, 0), "end tangent");
  EXPECT_EQ(s->get_int(ym_spline_code::kFitCount), 3);
  EXPECT_EQ(s->get_int(ym_spline_code::kControlCount), 1);
  EXPECT_EQ(s->get_real(ym_spline_code::kLength), 0.0) << "a one-point tessellation";
  EXPECT_EQ(s->get_real(ym_spline_code::kArea), 0.0);

  s->set_point(2, Gx_Pt(7, 7, 1));
  s->set_point(3, Gx_Pt(100, 100));  // equal to the fit count: ignored
  s->set_point(ym_spline_code::kStartTangent, Gx_Pt(100, 100));
  expect_pt(s->fitpts()[2], Gx_Pt(7, 7, 1), "written");
  // Still three, so the write to index 3 was neither stored nor appended as a new point.
  EXPECT_EQ(s->fitpts().count, 3);
  expect_pt(s->starttangent(), Gx_Vec(0, 1, 0), "tangents have no writer code", 0);

  auto c = control_spline();
  c->build_draw();
  EXPECT_NEAR(c->get_real(ym_spline_code::kLength), c->edge().length(), 1e-12);
  // Loose bounds that catch a degenerate curve. The chord from (0, 0) to (12, 0) is already 12
  // long and the curve arches above it, enclosing about 50.4 with the chord.
  EXPECT_GT(c->get_real(ym_spline_code::kLength), 12.0);
  EXPECT_GT(c->get_real(ym_spline_code::kArea), 10.0);
  c->set_real(ym_entity_code::kLineScale, 2.5);  // the base's writers
  EXPECT_EQ(c->general().line_scale(), 2.5);
}

TEST_F(Spline_Test, DefaultsOfBothConstructors) {
  YM_Bspline plain;
  EXPECT_EQ(plain.degree(), 3);
  EXPECT_EQ(plain.fittol(), 0.0);
  EXPECT_EQ(plain.weight(), 1.0);
  EXPECT_EQ(plain.knot(), nullptr);
  // The counted constructor sizes both sets at once and starts with a fit tolerance of 1e-5, where
  // the default constructor has 0.
  YM_Bspline counted(4, 2);
  EXPECT_EQ(counted.ctlpts().count, 4);
  EXPECT_EQ(counted.fitpts().count, 2);
  EXPECT_EQ(counted.fittol(), 1e-5);
  // One count is negative and the other is 2^31 - 1; each has to end as an empty set.
  YM_Bspline refused(-3, std::numeric_limits<int>::max());
  EXPECT_EQ(refused.ctlpts().count, 0);
  EXPECT_EQ(refused.fitpts().count, 0) << "no unbounded allocation";
}

// ---- building ---------------------------------------------------------------------------------

TEST_F(Spline_Test, ControlPointsGiveTheGeneratorsCurveInThePlane) {
  auto s = control_spline();
  s->build_draw();
  EXPECT_TRUE(s->generated());
  std::vector<Gx_Pt> expected;
  int n = 0;
  const Gx_Pt flat[] = {Gx_Pt(0, 0), Gx_Pt(3, 8), Gx_Pt(9, 8), Gx_Pt(12, 0)};
  // Calls the generator directly with the same degree, knots and points, the points flattened to z
  // 0. The entity's samples must then match one by one, which also proves that it drops z before
  // generating.
  gr_splinegen1(3, 0, 8, s->knot(), 0.0, 4, flat, nullptr, 0.0, 10.0, n, expected);
  // Stops on a mismatch, since the loop indexes both arrays up to n.
  ASSERT_EQ(s->edge().count, n);
  for (int i = 0; i < n; ++i) expect_pt(s->edge()[i], expected[i], "sample " + std::to_string(i));
  expect_pt(s->edge()[0], Gx_Pt(0, 0, 0), "clamped start, z 0");
  // The top is 6, not the control points' 8: at the middle of the curve y = (0 + 3*8 + 3*8 + 0) /
  // 8 = 6. A box taken from the control polygon would fail here.
  expect_pt(s->rect().lt, Gx_Pt(0, 6, 0), "box of the curve", 1e-9);

  // A rebuild with an unchanged count reuses the array.
  const Gx_Pt* before = s->edge().points;
  s->ctlpts()[1] = Gx_Pt(3, 9);
  s->build_draw();
  EXPECT_EQ(s->edge().points, before);
}

TEST_F(Spline_Test, ControlPolygonWhenTheGeneratorRefuses) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each case breaks one condition for four points: the degree must be at least 1 and below 4,
  // degree 3 needs 8 knots in non-decreasing order, and coordinates must be finite.
  struct Case {
    const char* what;
    short degree;
    std::vector<double> knots;  // empty: no array
    Gx_Pt second;
  } cases[] = {
      {"degree 0", 0, {}, Gx_Pt(3, 8, 2)},
      {"degree not below the point count", 4, {}, Gx_Pt(3, 8, 2)},
      {"decreasing knots", 3, {0, 0, 0, 0, 1, 0.5, 1, 1}, Gx_Pt(3, 8, 2)},
      {"short knot vector", 3, {0, 0, 1, 1}, Gx_Pt(3, 8, 2)},
      {"NaN control point", 3, {}, Gx_Pt(nan, 8, 2)},
  };
  for (const Case& c : cases) {
    YM_Bspline s;
    fill(s.ctlpts(), {Gx_Pt(0, 0, 1), c.second, Gx_Pt(9, 8), Gx_Pt(12, 0)});
    s.degree(c.degree);
    // With no array the build supplies its own knots, so the cases with an empty list fail because
    // of their degree or point, not because knots are absent.
    if (!c.knots.empty()) {
      s.create_kont_array(c.knots.size());
      std::copy(c.knots.begin(), c.knots.end(), s.knot());
    }
    s.build_draw();
    EXPECT_FALSE(s.generated()) << c.what;
    ASSERT_EQ(s.edge().count, 4) << c.what;
    // Points 0 and 3 are checked and the second is not, because it carries the NaN in the last
    // case. The first point has z 1, so a polygon copied unflattened would show.
    EXPECT_EQ(s.edge()[0].z, 0.0) << c.what << ": the polygon lies in z = 0";
    EXPECT_EQ(s.edge()[3].x, 12.0) << c.what;
  }
}

TEST_F(Spline_Test, KnotCountPastTheArrayUsesOnlyTheKnotsItHolds) {
  auto reference = control_spline();
  reference->build_draw();
  auto s = control_spline();
  // Changes the count alone; the array keeps its 8 entries. A build that trusted the count would
  // read 992 values past the end.
  s->knot_number(1000);  // far past the 8 allocated knots
  s->build_draw();
  EXPECT_EQ(s->knot_number(), 1000u);
  EXPECT_TRUE(same_set(s->edge(), reference->edge()));

  // Without an array a knot count means no knots: the clamped uniform vector.
  YM_Bspline uniform;
  fill(uniform.ctlpts(), {Gx_Pt(0, 0), Gx_Pt(3, 8), Gx_Pt(9, 8), Gx_Pt(12, 0)});
  // For four points at degree 3 the clamped uniform vector has no interior knots, so it is 0, 0,
  // 0, 0, 1, 1, 1, 1, the very vector of the reference. That is why the curves can be compared
  // exactly.
  uniform.knot_number(5);
  uniform.build_draw();
  EXPECT_TRUE(uniform.generated());
  EXPECT_TRUE(same_set(uniform.edge(), reference->edge()));

  YM_Bspline huge;
  // This many doubles overflows the byte size. The request must leave a null array and a count of
  // 0 together, because a count without an array would mislead readers of knot().
  huge.create_kont_array(std::numeric_limits<unsigned long>::max());
  EXPECT_EQ(huge.knot(), nullptr);
  EXPECT_EQ(huge.knot_number(), 0u);
}

TEST_F(Spline_Test, FitPointsGiveTheInterpolatingCurve) {
  auto s = fit_spline();
  s->fittol(0.5);  // not used on this path
  s->build_draw();
  EXPECT_TRUE(s->generated());
  // The value 0.5 appears nowhere in this reference, so the sample comparison fails if the
  // entity's tolerance leaks into the curve. The point buffer has to be filled before generate()
  // runs.
  Generate_Spline gen(3, 3, 1e-5, 0, 0, 0, 0, 0, 0, 0, 3.0);
  std::copy(s->fitpts().begin(), s->fitpts().end(), gen.point_buffer());
  gen.generate();
  ASSERT_EQ(s->edge().count, gen.point_count());
  for (int i = 0; i < gen.point_count(); ++i) expect_pt(s->edge()[i], gen.points()[i], "sample");
  expect_pt(s->edge()[0], Gx_Pt(0, 0), "through the first fit point");
  expect_pt(s->edge()[s->edge().count - 1], Gx_Pt(12, 2), "and the last");

  // Control points decide when both exist.
  fill(s->ctlpts(), {Gx_Pt(0, 0), Gx_Pt(3, 8), Gx_Pt(9, 8), Gx_Pt(12, 0)});
  s->build_draw();
  auto c = control_spline();
  c->build_draw();
  EXPECT_TRUE(same_set(s->edge(), c->edge()));

  // With neither kind of point there is nothing to fall back on, and the build must leave zero
  // samples.
  YM_Bspline empty;
  empty.build_draw();
  EXPECT_EQ(empty.edge().count, 0);
}

TEST_F(Spline_Test, PaintsItsTessellation) {
  YM_Bspline s;
  fill(s.fitpts(), {Gx_Pt(1, 1), Gx_Pt(8, 13), Gx_Pt(14, 2)});
  s.general().color(0x0000FF);
  s.build_draw();
  // The view turns y around: row = 16 - 1 - y, with x unchanged at scale 1.
  const auto view = entity_test::y_up_view(16);
  const auto surface = paint_on_surface(s, view);
  EXPECT_TRUE(surface.balanced());
  const std::uint32_t red = entity_test::rgb(0x0000FF);
  EXPECT_GT(entity_test::count_pixels(surface.pixels, red), 20);
  // The curve passes its middle fit point: drawing (8, 13) is pixel (8, 2).
  bool near_middle = false;
  // Accepts red anywhere in the 3 by 3 block around the expected pixel, which leaves room for
  // rounding when the curve is rasterised.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) near_middle |= surface.pixels.at(8 + dx, 2 + dy) == red;
  EXPECT_TRUE(near_middle) << entity_test::dump("spline_surface", surface.pixels);
  const auto dc = paint_on_dc(s, view);
  EXPECT_TRUE(dc.balanced());
  // One call means that the whole tessellation goes out as a single polyline, not segment by
  // segment.
  EXPECT_EQ(entity_test::calls_named(dc.calls, "Polyline").size(), 1u);
}

// ---- pick
// ----------------------------------------------------------------------------------------

TEST_F(Spline_Test, PicksFitPointsThenControlPointsThenTheCurve) {
  auto s = fit_spline();
  // Control points in a row on y = 20 give a curve that is that same line, far from the fit points
  // at y 6 and below. The end and inner control points lie on the curve too, so their 0xFF results
  // show that control points win over the curve.
  fill(s->ctlpts(), {Gx_Pt(0, 20), Gx_Pt(10, 20), Gx_Pt(20, 20), Gx_Pt(30, 20)});
  s->degree(2);
  s->build_draw();
  struct Case {
    const char* what;
    Gx_Pt cursor;
    int hit;
    int type;
    Gx_Pt snapped;
  } cases[] = {
      {"first fit point", Gx_Pt(0.1, 0.1), 0xFF, 13, Gx_Pt(0, 0)},
      {"middle fit point", Gx_Pt(5.1, 6), 0xFF, 22, Gx_Pt(5, 6)},
      {"last fit point", Gx_Pt(12, 2.1), 0xFF, 14, Gx_Pt(12, 2)},
      {"first control point", Gx_Pt(0, 20.2), 0xFF, 13, Gx_Pt(0, 20)},
      {"inner control point", Gx_Pt(10.2, 20), 0xFF, 22, Gx_Pt(10, 20)},
      {"last control point", Gx_Pt(30, 19.8), 0xFF, 14, Gx_Pt(30, 20)},
      {"on the curve", Gx_Pt(15, 20.3), 1, 55, Gx_Pt(15, 20)},
      {"nowhere", Gx_Pt(15, 10), 0, -1, Gx_Pt()},
  };
  for (const Case& c : cases) {
    Gx_Pt_List picked;
    Gx_Pt snapped;
    int type = -1, sub = -1;
    // The cast makes the result compare as 255; held in a signed char, 0xFF would be -1 and never
    // equal the expected int.
    EXPECT_EQ(static_cast<unsigned char>(s->pick(c.cursor, picked, 0.5, snapped, type, sub)), c.hit)
        << c.what;
    // The type starts at -1, so the "nowhere" case also checks that a miss leaves it untouched.
    // The snapped point is compared on hits only.
    EXPECT_EQ(type, c.type) << c.what;
    if (c.hit) expect_pt(snapped, c.snapped, c.what, 1e-6);
    EXPECT_EQ(picked.count, 0);
  }
  // Picked without build_draw(), so the hit has to come from the stored fit point. Index 0 is both
  // first and last here, and the first-point type has to be tested before the last-point one.
  YM_Bspline single;
  fill(single.fitpts(), {Gx_Pt(1, 1)});
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = -1, sub = -1;
  EXPECT_EQ(static_cast<unsigned char>(single.pick(Gx_Pt(1, 1.1), picked, 0.5, snapped, type, sub)),
            0xFF);
  EXPECT_EQ(type, 13) << "a single fit point is the first";
  YM_Bspline empty;
  EXPECT_EQ(empty.pick(Gx_Pt(), picked, 1.0, snapped, type, sub), 0);
}

TEST_F(Spline_Test, PointListByDistanceAlongTheCurve) {
  YM_Bspline s;
  // The polygon's vertices lie at distances 0, 3 and 7. The range 0 to 7 therefore yields two
  // points, the start being left out, and 3 to 3 yields the middle vertex because both bounds are
  // inclusive.
  fill(s.ctlpts(), {Gx_Pt(0, 0), Gx_Pt(3, 0), Gx_Pt(3, 4)});
  s.degree(5);  // refused: the control polygon, lengths 3 and 4
  s.build_draw();
  Gx_Pt_List none, all, middle;
  EXPECT_TRUE(s.get_ptlist_by_params(0, 0, none));
  EXPECT_EQ(none.count, 0) << "the first point is never appended";
  EXPECT_TRUE(s.get_ptlist_by_params(0, 7, all));
  EXPECT_EQ(all.count, 2);
  EXPECT_TRUE(s.get_ptlist_by_params(3, 3, middle));
  ASSERT_EQ(middle.count, 1);
  expect_pt(middle.get(0), Gx_Pt(3, 0), "at distance 3");
}

// ---- transforms
// -------------------------------------------------------------------------------------

Gx_Tran about(const Gx_Pt& c, const Gx_Tran& t) {
  // Products apply from left to right: move c to the origin, apply t, move back. With c = (10, 10)
  // and a quarter turn, (11, 10) goes to (1, 0), then (0, 1), then (10, 11). Another order would
  // turn about the wrong point.
  return translate_transf(-c.x, -c.y) * t * translate_transf(c.x, c.y);
}

TEST_F(Spline_Test, TransformedEntityShowsTheTransformedPicture) {
  const Gx_Pt c(10, 10);
  const struct {
    const char* name;
    Gx_Tran tran;
  } trans[] = {{"rotation", about(c, rotate_transf(0.9))},
               {"mirror", about(c, reflect_transf(Gx_Vec(1, -0.5, 0)))},
               {"scale", about(c, scale_transf(1.3))}};
  // Maps x to 2x + 4 and y to 43 - 2y, so the centre (10, 10) lands on pixel (24, 23), the middle
  // of the 48 by 48 surface, leaving room for the curve to turn, flip and grow.
  const auto view = entity_test::y_up_view(48, 2.0, 4, -4);
  for (bool with_tangents : {false, true}) {
    for (const auto& t : trans) {
      const std::string what = std::string(t.name) + (with_tangents ? " tangents" : "");
      YM_Bspline s;
      fill(s.fitpts(), {Gx_Pt(3, 4), Gx_Pt(9, 15), Gx_Pt(17, 6)});
      if (with_tangents) {
        s.starttangent(1, 0, 0);
        s.endtangent(0, 1, 0);
      }
      s.build_draw();
      // Painted before the entity moves, with the transform placed in front of the view.
      // Transforming the fit points and tangents and rebuilding must give the same picture through
      // the plain view; a tangent left unturned would bend the second curve differently.
      const auto old_picture = paint_on_surface(s, t.tran * view, 48, 48);
      s.translate(t.tran, 0);
      s.build_draw();
      const auto rebuilt = paint_on_surface(s, view, 48, 48);
      EXPECT_TRUE(curve_test::pictures_match(old_picture.pixels, rebuilt.pixels, background_pixel(),
                                             "sp_" + what))
          << what;
    }
  }
  // Control points and tangents move together; knots stay; mode 1 moves the built curve.
  auto s = control_spline();
  s->starttangent(1, 0, 0);
  s->build_draw();
  const Gx_Tran turn = rotate_transf(3.14159265358979323846 / 2);
  s->translate(turn, 1);
  // A quarter turn takes (x, y) to (-y, x), so (3, 8) becomes (-8, 3) and the tangent (1, 0)
  // becomes (0, 1).
  expect_pt(s->ctlpts()[1], Gx_Pt(-8, 3), "control point turned", 1e-12);
  expect_pt(s->starttangent(), Gx_Vec(0, 1, 0), "tangent turned", 1e-12);
  // Knot 4 is the first 1 in the vector. Knots are curve parameters, not positions, so a transform
  // that touched them would change the shape.
  EXPECT_EQ(s->knot()[4], 1.0);
  // Holds the curve as mode 1 moved it, before the rebuild generates it anew from the turned
  // control points. Both routes must agree on every sample.
  Gx_Pt_Set moved = s->edge();
  s->build_draw();
  ASSERT_EQ(moved.count, s->edge().count);
  for (int i = 0; i < moved.count; ++i) expect_pt(moved[i], s->edge()[i], "mode 1", 1e-9);
}

// ---- copies and undo
// --------------------------------------------------------------------------------

TEST_F(Spline_Test, CopiesAreExactAndLeaveTheSourceAlone) {
  auto source = control_spline();
  fill(source->fitpts(), {Gx_Pt(1, 2), Gx_Pt(3, 4)});
  source->starttangent(1, 1, 0);
  source->endtangent(0, -1, 0);
  // This tolerance, the weight and the degree all differ from the defaults of 0, 1 and 3, so a
  // field missing from the copy shows up as a mismatch.
  source->fittol(0.25);
  source->spline_flag(8);
  source->weight(2.5);
  source->degree(2);
  source->general().color(0x00FF00);
  source->build_draw();
  // Made by the copy constructor, not by copy_to(), and compared with the source further down, so
  // that check covers both ways of copying.
  const YM_Bspline before(*source);

  // A null pointer asks copy_to() to create the object, which then belongs to the caller. A
  // non-null one, as with the existing target below, is filled in place and must keep its address.
  YM_Object* clone = nullptr;
  ASSERT_TRUE(source->copy_to(clone));
  std::unique_ptr<YM_Object> owned(clone);
  ASSERT_EQ(clone->object_id(), YM_Object::kIdBspline);
  expect_same_spline(*static_cast<YM_Bspline*>(clone), *source, "clone");

  // Sized 7, 1 and 3 against the source's 4 control points, 2 fit points and 8 knots, so the copy
  // has to shrink one set and grow the other two arrays.
  YM_Bspline existing(7, 1);
  existing.create_kont_array(3);
  YM_Object* target = &existing;
  ASSERT_TRUE(source->copy_to(target));
  EXPECT_EQ(target, &existing);
  expect_same_spline(existing, *source, "existing target");
  expect_same_spline(*source, before, "the source never changes");

  // A knot count without an array copies as no knots; the source keeps its count.
  YM_Bspline bare;
  bare.knot_number(5);
  YM_Object* bare_clone = nullptr;
  ASSERT_TRUE(bare.copy_to(bare_clone));
  std::unique_ptr<YM_Object> bare_owned(bare_clone);
  EXPECT_EQ(static_cast<YM_Bspline*>(bare_clone)->knot_number(), 0u);
  EXPECT_EQ(bare.knot_number(), 5u);
  // Copying no knots must also clear a count the target already had; otherwise 9 would remain
  // beside a null array.
  YM_Bspline counted_target(0, 0);
  counted_target.knot_number(9);  // a count but no array in the target
  YM_Object* t2 = &counted_target;
  ASSERT_TRUE(bare.copy_to(t2));
  EXPECT_EQ(counted_target.knot_number(), 0u);
  EXPECT_EQ(counted_target.knot(), nullptr);

  YM_Line other;
  YM_Object* wrong = &other;
  EXPECT_FALSE(source->copy_to(wrong));
}

TEST_F(Spline_Test, SnapshotUndoAndRedoRestoreEveryField) {
  auto s = control_spline();
  fill(s->fitpts(), {Gx_Pt(1, 2), Gx_Pt(3, 4)});
  s->build_draw();
  const YM_Bspline before(*s);
  recording(true);
  begin_command("change everything");
  s->set_int(ym_entity_code::kColor, 0x123456);  // takes the snapshot
  // From here on the setters are called directly and lean on the snapshot taken above. A change
  // placed before that snapshot would be part of the "undone" state and break the comparison with
  // before.
  fill(s->ctlpts(), {Gx_Pt(1, 1), Gx_Pt(2, 5), Gx_Pt(4, 4)});
  fill(s->fitpts(), {Gx_Pt(9, 9)});
  s->starttangent(0, 1, 0);
  s->endtangent(1, 0, 0);
  s->fittol(0.125);
  s->degree(2);
  s->spline_flag(3);
  s->weight(4);
  // Three control points at degree 2 need 3 + 2 + 1 = 6 knots; the loop below fills them as 0, 0,
  // 0, 1, 1, 1.
  s->create_kont_array(6);
  for (int i = 0; i < 6; ++i) s->knot()[i] = i < 3 ? 0 : 1;
  s->general().line_scale(3);
  s->build_draw();
  end_command();
  const YM_Bspline after(*s);
  Gx_Void_List touched;
  undo(touched);
  expect_same_spline(*s, before, "undone");
  recorder()->redo(touched);
  expect_same_spline(*s, after, "redone");
  recording(false);
}

TEST_F(Spline_Test, RecordedTransformUndoesAndRedoes) {
  auto s = fit_spline();
  s->starttangent(1, 2, 0);
  s->endtangent(0, -1, 0);
  s->build_draw();
  const YM_Bspline before(*s);
  // A mirror is its own inverse, so alone it could not reveal undo and redo matrices that were
  // swapped. Scaling by 2 makes the inverse differ from t.
  const Gx_Tran t = about(Gx_Pt(5, 5), reflect_transf(Gx_Vec(1, 0.5, 0)) * scale_transf(2));
  recording(true);
  begin_command("mirror and scale");
  Gx_Void_List objects;
  objects.add(s.get());
  // The test moves the entity itself; rec_tran() then receives the inverse for undo and t for
  // redo, so both must describe exactly this move.
  s->translate(t, 1);
  ASSERT_TRUE(recorder()->rec_tran(objects, t.inverse(), t, 0));
  end_command();
  const YM_Bspline after(*s);
  Gx_Void_List touched;
  undo(touched);
  // Undo multiplies by the inverse instead of restoring saved values, so rounding is allowed for
  // with 1e-12 where the snapshot test compares exactly.
  for (int i = 0; i < 3; ++i) expect_pt(s->fitpts()[i], before.fitpts()[i], "undone", 1e-12);
  expect_pt(s->starttangent(), before.starttangent(), "undone tangent", 1e-12);
  expect_pt(s->endtangent(), before.endtangent(), "undone tangent", 1e-12);
  recorder()->redo(touched);
  for (int i = 0; i < 3; ++i) expect_pt(s->fitpts()[i], after.fitpts()[i], "redone", 1e-12);
  expect_pt(s->starttangent(), after.starttangent(), "redone tangent", 1e-12);
  recording(false);
}

TEST_F(Spline_Test, BadInputBuildsBoundedData) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<Gx_Pt> fit;
    std::vector<Gx_Pt> ctl;
  } cases[] = {
      {"coincident fit points", {Gx_Pt(1, 1), Gx_Pt(1, 1), Gx_Pt(1, 1)}, {}},
      {"NaN fit point", {Gx_Pt(0, 0), Gx_Pt(nan, 1), Gx_Pt(4, 0)}, {}},
      {"huge fit points", {Gx_Pt(-1e300, 0), Gx_Pt(0, 1e300), Gx_Pt(1e300, 0)}, {}},
      {"coincident control points", {}, {Gx_Pt(2, 2), Gx_Pt(2, 2), Gx_Pt(2, 2), Gx_Pt(2, 2)}},
      {"infinite control point", {}, {Gx_Pt(0, 0), Gx_Pt(inf, 0), Gx_Pt(2, 2), Gx_Pt(3, 0)}},
  };
  for (const Case& c : cases) {
    YM_Bspline s;
    // In each case one of the two vectors is empty, so init() is also called with a count of 0 and
    // a data pointer that may be null.
    s.fitpts().init(static_cast<int>(c.fit.size()), c.fit.data());
    s.ctlpts().init(static_cast<int>(c.ctl.size()), c.ctl.data());
    s.build_draw();
    EXPECT_LE(s.edge().count, 1000) << c.what;
    const auto picture = paint_on_surface(s, entity_test::y_up_view(16));
    EXPECT_TRUE(picture.balanced()) << c.what;
    Gx_Pt_List picked;
    Gx_Pt snapped;
    int type = 0, sub = 0;
    // The result is ignored on purpose: for NaN or 1e300 coordinates no particular answer is
    // expected, only that the call returns.
    s.pick(Gx_Pt(1, 1), picked, 0.5, snapped, type, sub);
  }
  // None of these is at least 1 and below the four points, and 32767 is the largest short. Each
  // must end in the four-vertex control polygon.
  for (short degree : {short(-5), short(0), short(32767)}) {
    auto s = control_spline();
    s->degree(degree);
    s->build_draw();
    EXPECT_FALSE(s->generated()) << degree;
    EXPECT_EQ(s->edge().count, 4) << degree;
  }
}

TEST_F(Spline_Test, KeyPointsMarkTheFitPointsOnTheSurface) {
  YM_Bspline s;
  fill(s.fitpts(), {Gx_Pt(4, 4), Gx_Pt(12, 12)});
  // Marking these as well would add two more squares and double the green pixel count.
  fill(s.ctlpts(), {Gx_Pt(4, 12), Gx_Pt(12, 4)});  // not marked
  const ym_win::GdiCounts start = ym_win::gdi_counts();
  {
    Gx_Qdc qdc;
    qdc.set_hwnd(window());
    // The squares cover 1 to 7 and 9 to 15 on each axis, so both fit into 17 pixels without
    // touching. Each outline has 4 * 6 = 24 pixels, with (1, 1) and (15, 15) as outer corners.
    qdc.SetDrawRect(0, 0, 17, 17);
    ASSERT_TRUE(qdc.resize());
    qdc.SetColor(0x00FF00, false);
    HDC ignored = ym_win::create_recording_dc();
    s.draw_key_point(ignored, qdc, entity_test::identity_view());
    EXPECT_EQ(ym_win::recorded_calls(ignored).size(), 0u) << "the surface's own DC is used";
    DeleteDC(ignored);
    const auto px = ym_win::dc_pixels(qdc.GetDC());
    const std::uint32_t green = entity_test::rgb(0x00FF00);
    // Two unfilled squares of half size 3: 24 pixels each.
    EXPECT_EQ(entity_test::count_pixels(px, green), 48) << entity_test::dump("spline_keys", px);
    EXPECT_EQ(px.at(1, 1), green);
    EXPECT_EQ(px.at(15, 15), green);
  }
  // This surface has no window and was never sized, and the DC is null. Drawing must cope and
  // leave the GDI counts at their starting values; the block above has already released its own
  // surface and DC.
  Gx_Qdc no_surface;
  s.draw_key_point(nullptr, no_surface, entity_test::identity_view());
  EXPECT_EQ(ym_win::gdi_counts(), start);
}

}  // namespace
