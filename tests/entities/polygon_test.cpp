// Regular polygons: the ring, codes and their snapshots, pick (corners with the tolerance
// included, edges without), transforms that the next build keeps, exact copies, bad
// counts and painting.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/ym_property_codes.h"
#include "entities/ym_point.h"
#include "entities/ym_polygon.h"
#include "platform/gx/gx_pt_list.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::Entity_Fixture;

constexpr double kPi = 3.14159265358979323846;

// Used inside loops over ring points, so the checks are the non-fatal kind and the text passed in
// has to tell which case or corner failed.
void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what,
               double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// A polygon set up without recording anything.
std::unique_ptr<YM_Polygon> polygon(const Gx_Pt& c, double r, long count) {
  // The count is the number of ring points including the closing repeat of the first, so 5 makes a
  // square and 7 a hexagon. The writers used here take snapshots while a command is open, so call
  // this before begin_command when steps are counted.
  auto p = std::make_unique<YM_Polygon>();
  p->set_point(ym_polygon_code::kCentre, c);
  p->set_real(ym_polygon_code::kRadius, r);
  p->set_int(ym_polygon_code::kCount, count);
  return p;
}

using Polygon_Test = Entity_Fixture;

TEST_F(Polygon_Test, DefaultsAndCodes) {
  YM_Polygon p;
  EXPECT_EQ(p.object_id(), 69);
  EXPECT_EQ(p.count(), 3);
  EXPECT_EQ(p.radius(), 1.0);
  EXPECT_TRUE(p.own_transform().is_identity());
  auto q = polygon(Gx_Pt(1, 2), 3, 5);
  expect_pt(q->get_point(ym_polygon_code::kCentre), Gx_Pt(1, 2), "centre");
  EXPECT_EQ(q->get_real(ym_polygon_code::kRadius), 3.0);
  EXPECT_EQ(q->get_int(ym_polygon_code::kCount), 5);
  q->build_draw();
  // Count 5 is a square standing on a corner, symmetric about its centre, so the middle of the box
  // is the centre. With an odd number of corners, such as a pentagon, the two would differ.
  expect_pt(q->get_point(ym_entity_code::kBoxCentre2), Gx_Pt(1, 2), "box centre");
  EXPECT_EQ(q->get_int(ym_entity_code::kColor), q->general().color());
}

TEST_F(Polygon_Test, RingStartsBelowTheCentreAndCloses) {
  auto hex = polygon(Gx_Pt(0, 0), 2, 7);
  hex->build_draw();
  ASSERT_EQ(hex->edge().count, 7);
  expect_pt(hex->edge()[0], Gx_Pt(0, -2), "first corner");
  // Six corners are 60 degrees apart. Corner i lies at (r sin(60i), -r cos(60i)), so the ring runs
  // anticlockwise with y up, and the second corner is about (1.732, -1).
  expect_pt(hex->edge()[1], Gx_Pt(2 * std::sin(kPi / 3), -2 * std::cos(kPi / 3)), "second");
  EXPECT_EQ(hex->edge()[6], hex->edge()[0]);
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(distance(hex->edge()[i], Gx_Pt()), 2.0, 1e-12) << i;
  // The right side comes from the corners at 60 and 120 degrees, x = 1.732, and the bottom from
  // the first corner, y = -2.
  expect_pt(hex->rect().rb, Gx_Pt(2 * std::sin(kPi / 3), -2), "box");
  EXPECT_EQ(hex->draw_node(), nullptr);

  auto two = polygon(Gx_Pt(5, 5), 1, 3);  // two corners: a doubled line
  two->build_draw();
  ASSERT_EQ(two->edge().count, 3);
  expect_pt(two->edge()[0], Gx_Pt(5, 4), "lower");
  expect_pt(two->edge()[1], Gx_Pt(5, 6), "upper");
}

TEST_F(Polygon_Test, RebuildReusesTheRing) {
  auto p = polygon(Gx_Pt(0, 0), 1, 5);
  p->build_draw();
  const Gx_Pt* array = p->edge().points;
  p->set_real(ym_polygon_code::kRadius, 4);
  p->build_draw();
  // The number of points is still 5, so the new ring must be written into the same array;
  // comparing the address shows that no other one was allocated.
  EXPECT_EQ(p->edge().points, array);
  expect_pt(p->edge()[0], Gx_Pt(0, -4), "rebuilt");
}

TEST_F(Polygon_Test, BadCountsKeepThePreviousRing) {
  // The values sit at the edges of the accepted range: 2 is one below the smallest count that
  // builds, 2147483648 is one past a 32-bit int, and the last is one past the ring limit.
  const long counts[] = {
      2, 0, -7, 2147483648L, std::numeric_limits<long>::max(), YM_Polygon::kMaxRingPoints + 1};
  for (long count : counts) {
    auto p = polygon(Gx_Pt(0, 0), 1, 5);
    p->build_draw();
    p->set_int(ym_polygon_code::kCount, count);
    p->build_draw();
    // The writer stores a bad count as given and reading it back returns it. It is build_draw that
    // refuses it and leaves the ring of 5 points from the earlier build.
    EXPECT_EQ(p->get_int(ym_polygon_code::kCount), count);
    EXPECT_EQ(p->edge().count, 5) << count;
  }
  // The limit itself is still accepted; together with the case of one more above, this fixes the
  // bound as inclusive.
  auto big = polygon(Gx_Pt(0, 0), 1, YM_Polygon::kMaxRingPoints);
  big->build_draw();
  EXPECT_EQ(big->edge().count, YM_Polygon::kMaxRingPoints);

  // Not finite radii and centres build without fault.
  auto nan = polygon(Gx_Pt(0, 0), std::numeric_limits<double>::quiet_NaN(), 6);
  nan->build_draw();
  // A NaN radius does not stop the build, so the ring has its 6 points. Their coordinates are not
  // checked, just that painting them stays balanced.
  EXPECT_EQ(nan->edge().count, 6);
  const auto paint = paint_on_surface(*nan, entity_test::identity_view());
  EXPECT_TRUE(paint.balanced());
}

TEST_F(Polygon_Test, EveryWriterTakesASnapshotFirst) {
  auto p = polygon(Gx_Pt(1, 1), 2, 5);
  begin_command("edit");
  p->set_point(ym_polygon_code::kCentre, Gx_Pt(3, 3));
  p->set_point(-1, Gx_Pt(9, 9));  // ignored, a snapshot all the same
  p->set_real(ym_polygon_code::kRadius, 5);
  p->set_real(ym_entity_code::kLineScale, 2);
  p->set_int(ym_polygon_code::kCount, 9);
  p->set_int(ym_entity_code::kColor, 0x00FF00);  // its own, then the base's
  p->center(Gx_Pt(4, 4));
  p->translate(translate_transf(1, 0), 0);
  end_command();
  // Eight calls make nine steps, because the colour write counts twice: one snapshot from the
  // polygon and one from the base it passes the code to.
  EXPECT_EQ(steps_in_current_command(), 9);
  // The direct setter replaced (3, 3) with (4, 4), and the move by (1, 0) then gave (5, 4).
  expect_pt(p->center(), Gx_Pt(5, 4), "after");
  Gx_Void_List touched;
  // One undo takes back the whole command, all nine steps, so the values expected below are those
  // from before begin_command and not those before the last write.
  undo(touched);
  expect_pt(p->center(), Gx_Pt(1, 1), "undone centre");
  EXPECT_EQ(p->radius(), 2.0);
  EXPECT_EQ(p->count(), 5);
  EXPECT_EQ(p->general().line_scale(), 1.0);
  EXPECT_NE(p->general().color(), 0x00FF00);
  recorder()->redo(touched);
  expect_pt(p->center(), Gx_Pt(5, 4), "redone centre");
  EXPECT_EQ(p->count(), 9);
}

TEST_F(Polygon_Test, PickCornersIncludeTheToleranceEdgesDoNot) {
  // A square ring: corners (0,-1), (1,0), (0,1), (-1,0) about the origin, radius 1.
  auto p = polygon(Gx_Pt(0, 0), 1, 5);
  p->build_draw();
  const double edge_dist = 0.25;
  const Gx_Pt mid(0.5, -0.5);                          // middle of the first edge
  const Gx_Vec out = Gx_Vec(1, -1) / std::sqrt(2.0);   // its outward normal
  const Gx_Vec along = Gx_Vec(1, 1) / std::sqrt(2.0);  // its direction
  // In the case of the foot just past the corner, the cursor is 0.24 along and 0.48 out from (1,
  // 0). It is about 0.537 from the corner, beyond the tolerance 0.5, so the corner does not
  // answer. The distance 0.48 to the edge's line is within it, and 0.24 is below half the
  // tolerance, so the edge does. For (1.5, 0.5) the foot is 0.707 past the end, far more than the
  // 0.15 allowed.
  struct Case {
    const char* what;
    Gx_Pt cursor;
    double tol;
    int hit, type;
    Gx_Pt snapped;
  } cases[] = {
      {"corner at exactly the tolerance", {0, -1.5}, 0.5, 1, 22, {0, -1}},
      {"edge at less than the tolerance", mid + out * edge_dist, 0.3, 1, 57, mid},
      {"edge just beyond the tolerance", mid + out * 0.26, 0.25, 0, 0, {}},
      // The foot may pass the edge's end by less than half the tolerance.
      {"edge with its foot just past the corner", Gx_Pt(1, 0) + along * 0.24 + out * 0.48, 0.5, 1,
       57, Gx_Pt(1, 0) + along * 0.24},
      {"beyond a corner on the edge's extension", {1.5, 0.5}, 0.3, 0, 0, {}},
      {"centre", {0, 0}, 0.3, 0, 0, {}},
  };
  for (const Case& c : cases) {
    Gx_Pt_List picked;
    Gx_Pt snapped(-99, -99);
    int type = -1, sub = 0;
    EXPECT_EQ(p->pick(c.cursor, picked, c.tol, snapped, type, sub), c.hit) << c.what;
    if (c.hit) {
      EXPECT_EQ(type, c.type) << c.what;
      expect_pt(snapped, c.snapped, c.what);
    }
  }
  YM_Polygon unbuilt;
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  // A tolerance of 10 would reach all of a default polygon of radius 1, but pick works on the
  // built ring, and without a build there is nothing to hit.
  EXPECT_EQ(unbuilt.pick(Gx_Pt(0, 0), picked, 10, snapped, type, sub), 0);
}

TEST_F(Polygon_Test, ScaleDoublesTheRadiusAndMovesTheRing) {
  auto p = polygon(Gx_Pt(1, 1), 1, 5);
  p->build_draw();
  p->translate(scale_transf(2.0), 0);
  EXPECT_EQ(p->radius(), 2.0);
  expect_pt(p->center(), Gx_Pt(2, 2), "centre");
  // The first corner was (1, 0) and doubles to (2, 0). The build from centre (2, 2) and radius 2
  // must give the same point, so both ways of reaching the ring agree.
  expect_pt(p->edge()[0], Gx_Pt(2, 0), "ring moved without a rebuild");
  expect_pt(p->rect().rb, Gx_Pt(4, 0), "box");
  p->build_draw();
  expect_pt(p->edge()[0], Gx_Pt(2, 0), "rebuilt");
}

// A rotation or mirror is kept through the own transform: the next build_draw draws the
// turned ring, not a fresh one below the centre.
TEST_F(Polygon_Test, RotationsAndMirrorsSurviveTheRebuild) {
  struct Case {
    const char* what;
    Gx_Tran tran;
  } cases[] = {
      {"quarter turn", rotate_transf(kPi / 2)},
      {"turn by 0.3", rotate_transf(0.3)},
      {"mirror in y", reflect_transf(Gx_Vec(0, 1, 0))},
      {"mirror in a slanted line", reflect_transf(Gx_Vec(1, 2, 0))},
      {"turn, scale and move", rotate_transf(1.1) * scale_transf(3) * translate_transf(4, -2)},
  };
  for (const Case& c : cases) {
    auto p = polygon(Gx_Pt(1, 2), 2, 6);
    p->build_draw();
    // Take the expected ring before the polygon is transformed: translate moves the built ring
    // even in mode 0, and the case's transform would otherwise be applied twice.
    Gx_Pt_Set expected = p->edge();
    expected.translate(c.tran);
    p->translate(c.tran, 0);
    p->build_draw();
    ASSERT_EQ(p->edge().count, 6) << c.what;
    // Points are compared index by index, so the rebuilt ring must also keep its starting corner
    // and its order, which a mirror turns from anticlockwise to clockwise.
    for (int i = 0; i < 6; ++i)
      expect_pt(p->edge()[i], expected[i], std::string(c.what) + " point " + std::to_string(i),
                1e-9);
    Gx_Rect box(expected.points, expected.count);
    expect_pt(p->rect().lt, box.lt, std::string(c.what) + " box");
  }
}

TEST_F(Polygon_Test, CopiesAreExact) {
  auto src = polygon(Gx_Pt(1, 2), 3, 7);
  // The turn gives the source an own transform that is not the identity. A copy that lost it would
  // pass the count, radius and centre checks but build an unturned ring.
  src->translate(rotate_transf(0.5), 0);
  src->build_draw();
  // The target starts with another centre, radius and count, so a field the copy skipped would
  // show, and the undo below has distinct values to bring back.
  auto existing = polygon(Gx_Pt(), 1, 4);
  YM_Object* target = existing.get();
  begin_command("copy");
  ASSERT_TRUE(src->copy_to(target));
  end_command();
  EXPECT_EQ(steps_in_current_command(), 1);  // one snapshot before anything changed
  YM_Object* clone = nullptr;
  ASSERT_TRUE(src->copy_to(clone));
  std::unique_ptr<YM_Object> owned(clone);
  for (YM_Object* o : {target, clone}) {
    auto* c = dynamic_cast<YM_Polygon*>(o);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count(), 7);
    EXPECT_EQ(c->radius(), 3.0);
    expect_pt(c->center(), src->center(), "centre");
    EXPECT_TRUE(c->own_transform() == src->own_transform());
    c->build_draw();
    for (int i = 0; i < 7; ++i) expect_pt(c->edge()[i], src->edge()[i], "ring");
  }
  Gx_Void_List touched;
  undo(touched);
  EXPECT_EQ(existing->count(), 4);
  EXPECT_TRUE(existing->own_transform().is_identity());
  YM_Point other;
  YM_Object* wrong = &other;
  EXPECT_FALSE(src->copy_to(wrong));
}

TEST_F(Polygon_Test, PaintsItsRing) {
  auto p = polygon(Gx_Pt(8, 8), 6, 5);  // a diamond
  p->build_draw();
  const auto on_surface = paint_on_surface(*p, entity_test::identity_view());
  ASSERT_TRUE(on_surface.balanced());
  const std::uint32_t ink = entity_test::rgb(p->general().color());
  EXPECT_EQ(on_surface.pixels.at(8, 2), ink)
      << entity_test::dump("polygon_surface", on_surface.pixels);
  EXPECT_EQ(on_surface.pixels.at(14, 8), ink)
      << entity_test::dump("polygon_surface", on_surface.pixels);
  // The ring is an outline, so its middle keeps the background colour.
  EXPECT_EQ(on_surface.pixels.at(8, 8), background_pixel());
  const auto on_dc = paint_on_dc(*p, entity_test::identity_view());
  const auto polylines = entity_test::calls_named(on_dc.calls, "Polyline");
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(polylines[0].points.size(), 5u);

  // Key points: the ring's corners as squares and the centre as a cross.
  darvo_test::Canvas canvas(16, 16);
  canvas.select_pen(PS_SOLID, 1, RGB(0, 0, 0));
  Gx_Qdc qdc;
  p->draw_key_point(canvas.dc(), qdc, entity_test::identity_view());
  EXPECT_EQ(canvas.at(8, 8), RGB(0, 0, 0));        // the cross's centre
  // The strokes of this cross are diagonal, so the pixel directly left of its centre stays white;
  // an upright cross would paint it.
  EXPECT_EQ(canvas.at(7, 8), RGB(255, 255, 255));  // beside the cross
  // A square of side 7 round (8, 2) covers columns 5 to 11, so column 11 is its right side.
  EXPECT_EQ(canvas.at(11, 2), RGB(0, 0, 0));       // the square round (8, 2)
}

}  // namespace
