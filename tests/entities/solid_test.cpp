// Solids: corner codes and measures, pick, the filled node, translation in both modes,
// exact copies, the outline loop and the edge offset (zero-length edges included).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ym_property_codes.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_point.h"
#include "entities/ym_solid.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_list.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::Entity_Fixture;

// Compares each coordinate by itself and does not stop the test, so one wrong point reports all
// its coordinates.
void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what,
               double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// The count is asserted first, so the loop cannot read past the solid's array. The assertion
// leaves only this helper; the calling test goes on.
void expect_corners(const YM_Solid& s, const std::vector<Gx_Pt>& expected,
                    const std::string& what) {
  ASSERT_EQ(s.count, static_cast<int>(expected.size())) << what;
  for (size_t i = 0; i < expected.size(); ++i)
    expect_pt(s.points[i], expected[i], what + " corner " + std::to_string(i));
}

// Fills the corners directly and does not build, so a test that needs the draw node, edge() or
// rect() has to call build_draw() itself.
std::unique_ptr<YM_Solid> solid(const std::vector<Gx_Pt>& c) {
  auto s = std::make_unique<YM_Solid>(static_cast<int>(c.size()));
  for (size_t i = 0; i < c.size(); ++i) s->points[i] = c[i];
  return s;
}

// Runs counter-clockwise with y pointing up. The offset test depends on this order: with it, a
// positive distance moves the edges inward.
const std::vector<Gx_Pt> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

using Solid_Test = Entity_Fixture;

TEST_F(Solid_Test, ConstructorsTakeTheirCorners) {
  YM_Solid four(Gx_Pt(0, 0), Gx_Pt(1, 0), Gx_Pt(1, 1), Gx_Pt(0, 1));
  expect_corners(four, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "four corners");
  const Gx_Pt ring[] = {{1, 1}, {2, 1}, {2, 3}};
  Gx_Loop loop(ring, 3);
  expect_corners(YM_Solid(loop), {{1, 1}, {2, 1}, {2, 3}}, "loop");
  EXPECT_EQ(YM_Solid(Gx_Loop()).count, 0);
  // A negative count is taken as zero corners.
  EXPECT_EQ(YM_Solid(-3).count, 0);
  EXPECT_EQ(YM_Solid().object_id(), 79);
}

TEST_F(Solid_Test, CodesAndMeasures) {
  auto s = solid(kSquare);
  s->build_draw();
  expect_pt(s->get_point(2), Gx_Pt(10, 10), "corner 2");
  expect_pt(s->get_point(4), Gx_Pt(), "no corner 4");
  expect_pt(s->get_point(ym_solid_code::kFirst), Gx_Pt(0, 0), "first");
  expect_pt(s->get_point(ym_solid_code::kLast), Gx_Pt(0, 10), "last");
  expect_pt(s->get_point(ym_solid_code::kBoxCentre), Gx_Pt(5, 5), "centre");
  // The closing edge counts: four edges of 10 give 40, where an open run through the corners would
  // give 30.
  EXPECT_DOUBLE_EQ(s->get_real(ym_solid_code::kPerimeter), 40.0);
  EXPECT_DOUBLE_EQ(s->get_real(ym_solid_code::kArea), 100.0);
  EXPECT_DOUBLE_EQ(s->get_real(ym_solid_code::kAngle), 0.0);
  EXPECT_EQ(s->get_int(ym_solid_code::kCount), 4);
  // This solid is never built, so its perimeter has to come from the corners themselves.
  auto unit = solid({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_DOUBLE_EQ(unit->get_real(ym_solid_code::kPerimeter), 4.0);

  // Short corner arrays answer 0 and the origin.
  for (int n : {0, 1}) {
    auto shorty = solid(std::vector<Gx_Pt>(static_cast<size_t>(n), Gx_Pt(3, 3)));
    EXPECT_EQ(shorty->get_real(ym_solid_code::kPerimeter), 0.0) << n;
    EXPECT_EQ(shorty->get_real(ym_solid_code::kAngle), 0.0) << n;
    EXPECT_EQ(shorty->get_real(ym_solid_code::kArea), 0.0) << n;
  }
  // With no corners there is no last index to read, and the origin is returned instead.
  EXPECT_EQ(solid({})->get_point(ym_solid_code::kLast).x, 0.0);
}

TEST_F(Solid_Test, CornerWritersRecordNothing) {
  auto s = solid(kSquare);
  // The command is open during the writes, so any step they recorded would be counted below.
  begin_command("edit");
  s->set_point(1, Gx_Pt(12, 0));
  s->set_point(ym_solid_code::kFirst, Gx_Pt(-1, 0));
  s->set_point(ym_solid_code::kLast, Gx_Pt(0, 11));
  s->set_point(ym_solid_code::kBoxCentre, Gx_Pt(50, 50));  // ignored
  s->set_point(9, Gx_Pt(50, 50));                          // no such corner
  end_command();
  EXPECT_EQ(steps_in_current_command(), 0);
  // The first and last codes write corners 0 and 3, corner 1 is written by its index, and corner 2
  // keeps its value because the box centre and index 9 change nothing.
  expect_corners(*s, {{-1, 0}, {12, 0}, {10, 10}, {0, 11}}, "written");
}

// Corners win over the inside. (9.6, 9.7) is 0.5 from (10, 10), within the reach of 1.0, and snaps
// there; (4, 6) is over 5 from every corner and keeps its own position. (11, 5), one unit beyond
// the right edge, is a miss.
TEST_F(Solid_Test, PickSnapsToCornersThenInside) {
  struct Case {
    const char* what;
    Gx_Pt cursor;
    int hit, type;
    Gx_Pt snapped;
  } cases[] = {
      {"corner", {9.6, 9.7}, 1, 22, {10, 10}},
      {"inside, far from the corners", {4, 6}, 1, 80, {4, 6}},
      {"on an edge", {5, 0}, 1, 80, {5, 0}},
      {"outside", {11, 5}, 0, 0, {}},
  };
  auto s = solid(kSquare);
  for (const Case& c : cases) {
    Gx_Pt_List picked;
    // Start values that no case expects, so an output that pick() leaves unset on a hit is
    // noticed.
    Gx_Pt snapped(-99, -99);
    int type = -1, sub = 0;
    EXPECT_EQ(s->pick(c.cursor, picked, 1.0, snapped, type, sub), c.hit) << c.what;
    // On a miss only the return value counts; the type and point in that row are fillers.
    if (c.hit) {
      EXPECT_EQ(type, c.type) << c.what;
      expect_pt(snapped, c.snapped, c.what);
    }
  }
}

TEST_F(Solid_Test, BuildMakesAFilledNode) {
  auto s = solid(kSquare);
  s->build_draw();
  ASSERT_NE(s->draw_node(), nullptr);
  EXPECT_EQ(s->draw_node()->draw_node_id(), YM_Draw_Node::kDrawSolid);
  ASSERT_EQ(s->edge().count, 4);
  // The box's lt corner holds the smallest x and the largest y, as y points up.
  expect_pt(s->rect().lt, Gx_Pt(0, 10), "lt");
  const Gx_Pt* array = s->edge().points;
  // A write to the corners does not reach edge(), which holds its own points, until the next
  // build_draw().
  s->points[0] = Gx_Pt(-2, 0);
  s->build_draw();
  EXPECT_EQ(s->edge().points, array);  // same count: reused
  expect_pt(s->edge()[0], Gx_Pt(-2, 0), "rebuilt");

  YM_Solid empty;
  empty.build_draw();  // nothing without corners
  // The draw node can therefore be null even after a build.
  EXPECT_EQ(empty.draw_node(), nullptr);
}

// Mode 0 moves only the corners and leaves the built data stale until build_draw(); mode 1 moves
// both. The box corner goes from (0, 10) to (5, 10) with the rebuild, then to (5, 15) with the
// second move.
TEST_F(Solid_Test, TranslateModes) {
  auto s = solid(kSquare);
  s->build_draw();
  s->translate(translate_transf(5, 0), 0);
  expect_pt(s->points[0], Gx_Pt(5, 0), "mode 0 corner");
  expect_pt(s->rect().lt, Gx_Pt(0, 10), "mode 0 keeps the box until build_draw");
  expect_pt(s->edge()[0], Gx_Pt(0, 0), "mode 0 keeps the point set");
  s->build_draw();
  s->translate(translate_transf(0, 5), 1);
  expect_pt(s->points[0], Gx_Pt(5, 5), "mode 1 corner");
  expect_pt(s->edge()[0], Gx_Pt(5, 5), "mode 1 point set");
  expect_pt(s->rect().lt, Gx_Pt(5, 15), "mode 1 box");
  // The node keeps a box of its own, which is computed here before it is read.
  s->draw_node()->build_rect();
  ASSERT_NE(s->draw_node()->rect(), nullptr);
  expect_pt(s->draw_node()->rect()->lt, Gx_Pt(5, 15), "mode 1 node");
}

TEST_F(Solid_Test, CopiesAreExact) {
  auto src = solid({{1, 1}, {4, 1}, {4, 3}});
  // Existing targets with fewer and with more corners take the source's count.
  for (int n : {2, 6}) {
    // A target that already exists is filled in place and stays owned by the test, here on the
    // stack.
    YM_Solid existing(n);
    YM_Object* target = &existing;
    ASSERT_TRUE(src->copy_to(target));
    expect_corners(existing, {{1, 1}, {4, 1}, {4, 3}}, "existing of " + std::to_string(n));
  }
  YM_Object* target = nullptr;
  ASSERT_TRUE(src->copy_to(target));
  // The clone was created by copy_to(), so the test has to free it.
  std::unique_ptr<YM_Object> owned(target);
  auto* clone = dynamic_cast<YM_Solid*>(target);
  ASSERT_NE(clone, nullptr);
  expect_corners(*clone, {{1, 1}, {4, 1}, {4, 3}}, "clone");
  // Each solid has its own array; with a shared one, editing a corner of the copy would change the
  // source.
  EXPECT_NE(clone->points, src->points);
  YM_Point other;
  YM_Object* wrong = &other;
  EXPECT_FALSE(src->copy_to(wrong));
  expect_corners(*src, {{1, 1}, {4, 1}, {4, 3}}, "source unchanged");
}

TEST_F(Solid_Test, CreateLoopHandsOverTheCorners) {
  auto s = solid(kSquare);
  // create_loop() returns a new loop that the caller must delete.
  std::unique_ptr<Gx_Loop> loop(s->create_loop());
  ASSERT_EQ(loop->count, 4);
  for (int i = 0; i < 4; ++i) expect_pt(loop->get(i), kSquare[i], "loop " + std::to_string(i));
  EXPECT_DOUBLE_EQ(loop->area(), 100.0);
}

// Each corner moves to where its two shifted edges meet. In the triangle with d = -1 the bottom
// edge becomes y = -1 and the slanted one x + y = 10 + sqrt(2), so they meet at x = 11 + sqrt(2),
// about 12.41. A repeated corner has a zero-length edge without a direction, so the neighbouring
// real edges decide.
TEST_F(Solid_Test, OffsetMovesEveryEdge) {
  struct Case {
    const char* what;
    std::vector<Gx_Pt> before;
    double d;
    std::vector<Gx_Pt> after;
  } cases[] = {
      {"inward", kSquare, 1, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
      {"outward", kSquare, -1, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}},
      {"collinear middle corner stays on the offset line",
       {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}},
       1,
       {{1, 1}, {5, 1}, {9, 1}, {9, 9}, {1, 9}}},
      // A triangle given as four corners, one repeated: the twins are one corner and
      // move together.
      {"repeated corner",
       {{0, 0}, {10, 0}, {10, 0}, {0, 10}},
       -1,
       {{-1, -1},
        {10 + 1 + std::sqrt(2.0), -1},
        {10 + 1 + std::sqrt(2.0), -1},
        {-1, 10 + 1 + std::sqrt(2.0)}}},
      {"last repeats the first",
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
       1,
       {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}},
      {"one distinct corner stays", {{3, 3}, {3, 3}, {3, 3}}, 1, {{3, 3}, {3, 3}, {3, 3}}},
      {"a single corner stays", {{3, 3}}, 1, {{3, 3}}},
  };
  for (const Case& c : cases) {
    auto s = solid(c.before);
    s->offset(c.d);
    expect_corners(*s, c.after, c.what);
  }
}

TEST_F(Solid_Test, PaintsFilled) {
  auto s = solid({{2, 2}, {13, 2}, {13, 13}, {2, 13}});
  s->general().color(0x0000FF);
  s->build_draw();
  const auto on_surface = paint_on_surface(*s, entity_test::identity_view());
  ASSERT_TRUE(on_surface.balanced());
  const std::uint32_t red = entity_test::rgb(0x0000FF);
  EXPECT_EQ(on_surface.pixels.at(7, 7), red)
      << entity_test::dump("solid_surface", on_surface.pixels);
  EXPECT_EQ(on_surface.pixels.at(0, 0), background_pixel());
  // The square spans 2 to 13, which is 11 by 11 = 121 pixels. More are accepted, since pixels
  // along the border may be painted as well.
  EXPECT_GE(entity_test::count_pixels(on_surface.pixels, red), 11 * 11)
      << entity_test::dump("solid_surface", on_surface.pixels);

  const auto on_dc = paint_on_dc(*s, entity_test::identity_view());
  ASSERT_TRUE(on_dc.balanced());
  // The DC picture starts out white, and here any other colour counts as filled.
  EXPECT_NE(on_dc.pixels.at(7, 7), 0xFFFFFFu) << entity_test::dump("solid_dc", on_dc.pixels);
  EXPECT_EQ(on_dc.pixels.at(0, 0), 0xFFFFFFu);
}

}  // namespace
