// Point entities: codes and their (un)recorded writes, pick, build, marker painting in
// device pixels, translation and copies.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/ym_property_codes.h"
#include "entities/ym_point.h"
#include "entities/ym_solid.h"
#include "platform/gx/gx_pt_list.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::Entity_Fixture;

// The tolerance holds for x, y and z separately, so it bounds each axis and not the distance
// between the points. EXPECT_NEAR lets the test go on after a mismatch, so one run can report
// several bad coordinates.
void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what,
               double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

using Point_Test = Entity_Fixture;

TEST_F(Point_Test, EveryPointCodeIsThePosition) {
  YM_Point p(Gx_Pt(2, 3, 4));
  p.build_draw();
  // Zero, a positive code and negative codes down to -1000 must give the same answer: a point has
  // no fallback to the origin for a code it does not know.
  for (int code : {0, 5, -1, -3, -4, -9, -10, -13, -14, -1000})
    expect_pt(p.get_point(code), Gx_Pt(2, 3, 4), "code " + std::to_string(code));
  EXPECT_EQ(p.get_real(ym_point_code::kSize), 1.0);
  EXPECT_EQ(p.get_int(ym_point_code::kPointType), 1);
  EXPECT_EQ(p.get_int(ym_entity_code::kColor), p.general().color());
}

TEST_F(Point_Test, WritersAndWhatTheyRecord) {
  YM_Point p(Gx_Pt(1, 1));
  begin_command("edit");
  p.set_point(-10, Gx_Pt(5, 6));  // any code writes the position, nothing recorded
  p.set_real(ym_point_code::kSize, 4.5);
  p.set_int(ym_point_code::kPointType, 3);  // no snapshot
  // The step count has to be read here, before the colour write below adds its snapshot; the three
  // writes above must leave it at 0.
  EXPECT_EQ(steps_in_current_command(), 0);
  p.set_int(ym_entity_code::kColor, 0x0000FF);  // the base takes one
  end_command();
  EXPECT_EQ(steps_in_current_command(), 1);
  expect_pt(p.position(), Gx_Pt(5, 6), "position");
  EXPECT_EQ(p.size(), 4.5);
  EXPECT_EQ(p.point_type(), 3);
  Gx_Void_List touched;
  undo(touched);
  EXPECT_NE(p.general().color(), 0x0000FF);
  EXPECT_EQ(p.point_type(), 3);  // restored from a snapshot taken after it changed
}

// The cursor (3, 2) lies exactly 1.0 from the point, equal to the tolerance, and must miss, while
// (2.5, 2) at 0.5 hits. Polygon corners differ here: they accept a distance equal to the
// tolerance.
TEST_F(Point_Test, PickIsStrictlyWithinTheTolerance) {
  YM_Point p(Gx_Pt(2, 2));
  struct Case {
    Gx_Pt cursor;
    int hit;
  } cases[] = {{{2.5, 2}, 1}, {{3, 2}, 0}, {{2, 2}, 1}, {{2, 3.5}, 0}};
  for (const Case& c : cases) {
    Gx_Pt_List picked;
    // The values set before the call are ones no hit may leave behind, so a pick that returned 1
    // without filling in its outputs would fail below.
    Gx_Pt snapped(-9, -9);
    int type = -1, sub = 0;
    EXPECT_EQ(p.pick(c.cursor, picked, 1.0, snapped, type, sub), c.hit) << c.cursor.x;
    if (c.hit) {
      EXPECT_EQ(type, 12);
      expect_pt(snapped, Gx_Pt(2, 2), "snapped");
    }
  }
}

TEST_F(Point_Test, BuildMakesATinyBoxAndOnePoint) {
  YM_Point p(Gx_Pt(2, 3, 7));
  p.build_draw();
  ASSERT_EQ(p.edge().count, 1);
  const Gx_Pt* array = p.edge().points;
  expect_pt(p.edge()[0], Gx_Pt(2, 3, 7), "point set");
  // The box is flat: its z is 0 although the point has z 7. The top left corner has the larger y.
  // A tolerance of 1e-12 is used because the half size is itself just 1e-5.
  expect_pt(p.rect().lt, Gx_Pt(2 - 1e-5, 3 + 1e-5, 0), "lt", 1e-12);
  expect_pt(p.rect().rb, Gx_Pt(2 + 1e-5, 3 - 1e-5, 0), "rb", 1e-12);
  EXPECT_EQ(p.draw_node(), nullptr);
  p.position(Gx_Pt(0, 0));
  p.build_draw();
  EXPECT_EQ(p.edge().points, array);  // reused
}

TEST_F(Point_Test, TranslateKeepsTheSize) {
  YM_Point p(Gx_Pt(1, 0));
  p.size(3);
  p.build_draw();
  p.translate(scale_transf(2.0), 0);
  expect_pt(p.position(), Gx_Pt(2, 0), "moved");
  // Scaling by 2 about the origin takes the position from (1, 0) to (2, 0), but the built point
  // set stays at (1, 0) in mode 0.
  expect_pt(p.edge()[0], Gx_Pt(1, 0), "mode 0: the point set waits for build_draw");
  // The old box is transformed rather than made anew: its left side 1 - 1e-5 doubles to 2 - 2e-5,
  // where a fresh build would give 2 - 1e-5.
  EXPECT_NEAR(p.rect().lt.x, 2 - 2e-5, 1e-12);  // the box moves always
  EXPECT_EQ(p.size(), 3.0);
  p.translate(translate_transf(1, 1), 1);
  // The point set still held (1, 0), so moving it by (1, 1) gives (2, 1), not the (3, 1) that a
  // build from the new position would give.
  expect_pt(p.edge()[0], Gx_Pt(2, 1), "mode 1 moves the point set");
}

TEST_F(Point_Test, CopiesAreExact) {
  YM_Point p(Gx_Pt(1, 2));
  p.size(5);
  p.point_type(4);
  // A null target asks copy_to to create the object; the caller then owns it, hence the unique_ptr
  // straight after.
  YM_Object* target = nullptr;
  ASSERT_TRUE(p.copy_to(target));
  std::unique_ptr<YM_Object> owned(target);
  auto* c = dynamic_cast<YM_Point*>(target);
  ASSERT_NE(c, nullptr);
  expect_pt(c->position(), Gx_Pt(1, 2), "position");
  EXPECT_EQ(c->size(), 5.0);
  EXPECT_EQ(c->point_type(), 4);
  YM_Solid other;
  YM_Object* wrong = &other;
  EXPECT_FALSE(p.copy_to(wrong));
}

// Marker sizes reach the marker drawing truncated; sizes that are not finite or huge
// draw a bounded marker.
TEST_F(Point_Test, MarkerOnADeviceContext) {
  struct Case {
    const char* what;
    unsigned short type;
    double size;
    // A marker of half size h is two strokes of 2h + 1 pixels that share the centre, 4h + 1 in
    // all: 2.9 truncates to 2 and gives 9, 1.5 to 1 and gives 5, 0.7 to 0 and gives 1.
    int pixels;
  } cases[] = {
      {"plus of half size 2 from 2.9", 1, 2.9, 9},
      {"cross of half size 1", 2, 1.5, 5},
      {"half size 0: one pixel", 1, 0.7, 1},
      {"NaN size: one pixel", 1, std::numeric_limits<double>::quiet_NaN(), 1},
      {"infinite size: one pixel", 0, std::numeric_limits<double>::infinity(), 1},
  };
  for (const Case& c : cases) {
    YM_Point p(Gx_Pt(8, 8));
    p.point_type(c.type);
    p.size(c.size);
    p.build_draw();
    const auto paint = paint_on_dc(p, entity_test::identity_view());
    EXPECT_TRUE(paint.balanced()) << c.what;
    EXPECT_EQ(entity_test::count_pixels(paint.pixels, 0x000000), c.pixels)
        << c.what << " " << entity_test::dump("point_dc", paint.pixels);
  }
  YM_Point huge(Gx_Pt(8, 8));
  // A half size of 1e300 fits no integer pixel coordinate, so the check asks just for balanced
  // painting and makes no claim about the pixels.
  huge.size(1e300);
  EXPECT_TRUE(paint_on_dc(huge, entity_test::identity_view()).balanced());
}

TEST_F(Point_Test, MarkerOnTheSurfaceInTheEntityColour) {
  YM_Point p(Gx_Pt(8, 7));
  p.size(2);
  p.general().color(0x00FF00);
  p.build_draw();
  const Gx_Tran view = entity_test::y_up_view(16);  // drawing y 7 is row 8
  const auto paint = paint_on_surface(p, view);
  ASSERT_TRUE(paint.balanced());
  const std::uint32_t green = entity_test::rgb(0x00FF00);
  EXPECT_EQ(entity_test::count_pixels(paint.pixels, green), 9)
      << entity_test::dump("point_surface", paint.pixels);
  EXPECT_EQ(paint.pixels.at(8, 8), green);
  // The right-hand end of the plus: centre column 8 plus the half size 2.
  EXPECT_EQ(paint.pixels.at(10, 8), green);

  // The colour of the background is drawn complemented.
  const long bg = settings().get_long_val(ym_long_key::kBackgroundColor);
  p.general().color(bg);
  const auto inverted = paint_on_surface(p, view);
  // The mask keeps the low 24 bits, because complementing a long also sets the bits above the
  // colour.
  EXPECT_EQ(inverted.pixels.at(8, 8), entity_test::rgb(~bg & 0xFFFFFF))
      << entity_test::dump("point_surface_bg", inverted.pixels);
}

TEST_F(Point_Test, KeyPointOnlyWithADeviceContext) {
  YM_Point p(Gx_Pt(8, 8));
  darvo_test::Canvas canvas(16, 16);
  canvas.select_pen(PS_SOLID, 1, RGB(0, 0, 0));
  Gx_Qdc qdc;
  p.draw_key_point(canvas.dc(), qdc, entity_test::identity_view());
  int black = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) black += canvas.at(x, y) == RGB(0, 0, 0);
  // Four sides of 7 pixels with the corners counted once: 4 * 7 - 4 = 24. A filled square would
  // give 49.
  EXPECT_EQ(black, 24);                                          // the outline of a 7 x 7 square
  p.draw_key_point(nullptr, qdc, entity_test::identity_view());  // nothing, no crash
}

}  // namespace
