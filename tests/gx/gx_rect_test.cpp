/*
 * Checks how the axis-aligned box type is built, moved and queried. The first tests fix the stored
 * form, a top-left and a bottom-right corner with y growing upwards, which expect_box relies on in
 * the later ones. Transformed boxes are then compared with hand-worked numbers and with a box
 * rebuilt from the four moved corners. The last tests take a client rectangle back to drawing
 * space and check that boundaries are inclusive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/gx/gxlib.h"

namespace {

// The arguments are the low corner, then the high one, while lt holds (min x, max y) and rb holds
// (max x, min y), hence the crossed y values.
void expect_box(const Gx_Rect& r, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(r.lt.x, x0, 1e-9);
  EXPECT_NEAR(r.lt.y, y1, 1e-9);
  EXPECT_NEAR(r.rb.x, x1, 1e-9);
  EXPECT_NEAR(r.rb.y, y0, 1e-9);
}

TEST(GxRect, DefaultAndNormalisingConstructors) {
  Gx_Rect d;
  EXPECT_EQ(d.lt, Gx_Pt());
  EXPECT_EQ(d.rb, Gx_Pt());
  // Any two opposite corners give the same normal box.
  const Gx_Pt corners[][2] = {
      {{0, 0}, {4, 2}}, {{4, 2}, {0, 0}}, {{0, 2}, {4, 0}}, {{4, 0}, {0, 2}}};
  for (const auto& c : corners) {
    expect_box(Gx_Rect(c[0], c[1]), 0, 0, 4, 2);
    Gx_Rect r;
    r.set_rect(c[0], c[1]);
    expect_box(r, 0, 0, 4, 2);
  }
  Gx_Rect r(Gx_Pt(0, 0), Gx_Pt(4, 2));
  EXPECT_EQ(r.lb(), Gx_Pt(0, 0));
  EXPECT_EQ(r.rt(), Gx_Pt(4, 2));
  EXPECT_EQ(r.center(), Gx_Pt(2, 1));
  EXPECT_DOUBLE_EQ(r.width(), 4);
  EXPECT_DOUBLE_EQ(r.height(), 2);
}

// Nothing is sorted here: lt.y = 0 stays below rb.y = 5, where set_rect would store lt (0, 5) and
// rb (5, 0).
TEST(GxRect, SetTwoPointsKeepsCornersAsGiven) {
  Gx_Rect r;
  r.set_two_points(Gx_Pt(0, 0), Gx_Pt(5, 5));
  EXPECT_EQ(r.lt, Gx_Pt(0, 0));
  EXPECT_EQ(r.rb, Gx_Pt(5, 5));
}

TEST(GxRect, FromPoints) {
  const Gx_Pt pts[] = {{1, 5}, {-2, 3}, {4, -1}, {0, 0}};
  expect_box(Gx_Rect(pts, 4), -2, -1, 4, 5);
  // A refused call must leave the old box as it was, so r starts from values that pts could not
  // give.
  Gx_Rect r(Gx_Pt(9, 9), Gx_Pt(10, 10));
  EXPECT_FALSE(r.init_by_pts(nullptr, 3));
  EXPECT_FALSE(r.init_by_pts(pts, 0));
  expect_box(r, 9, 9, 10, 10);
}

TEST(GxRect, TranslateGivesBoxOfTransformedCorners) {
  struct Case {
    const char* name;
    Gx_Tran t;
    double x0, y0, x1, y1;
  } cases[] = {
      {"move", translate_transf(1, 2), 1, 2, 5, 4},
      {"scale", scale_transf(2), 0, 0, 8, 4},
      {"mirror y", reflect_transf(Gx_Vec(0, 1, 0)), 0, -2, 4, 0},
      {"quarter turn", rotate_transf(std::numbers::pi / 2), -2, 0, 0, 4},
      {"eighth turn grows", rotate_transf(std::numbers::pi / 4), -std::sqrt(2.0), 0,
       2 * std::sqrt(2.0), 3 * std::sqrt(2.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // translate changes the box in place, so each case needs a new one. In the eighth turn (4, 2)
    // lands at y = (4 + 2) x 0.7071 = 3 sqrt 2, the top, and (0, 2) at x = -sqrt 2, the left side.
    Gx_Rect r(Gx_Pt(0, 0), Gx_Pt(4, 2));
    r.translate(c.t);
    expect_box(r, c.x0, c.y0, c.x1, c.y1);
  }
}

// Transforms that keep the axes take a shorter path; every transform must still give
// the box of the four transformed corners, for boxes given inside out, with a height
// and with infinite sides too.
TEST(GxRect, TranslateMatchesTheBoxOfTheFourCorners) {
  const double inf = std::numeric_limits<double>::infinity();
  Gx_Rect raised(Gx_Pt(-1, 3), Gx_Pt(2, -4));
  raised.lt.z = 5;
  raised.rb.z = -2;
  Gx_Rect inside_out;
  inside_out.lt = Gx_Pt(6, -1, 0);
  inside_out.rb = Gx_Pt(-3, 8, 0);
  // Rotating the corner (-inf, -inf) adds infinities of opposite sign, and the zero scale
  // multiplies infinity by 0; both give NaN.
  Gx_Rect endless;
  endless.lt = Gx_Pt(-inf, 2, 0);
  endless.rb = Gx_Pt(3, -inf, 0);
  const Gx_Rect boxes[] = {Gx_Rect(Gx_Pt(0.1, 0.7), Gx_Pt(1e9, -3.3)), raised, inside_out, endless};
  const Gx_Tran trans[] = {
      translate_transf(0.5, -0.5, 0),
      translate_transf(-1e-300, 7, 3),
      scale_transf(3, -0.25, 2) * translate_transf(4, 4),
      reflect_transf(Gx_Vec(1, 0, 0)) * translate_transf(0, -9),
      rotate_transf(0.3) * translate_transf(1, 1),
      scale_transf(0),
  };
  for (const Gx_Rect& box : boxes)
    for (const Gx_Tran& t : trans) {
      const Gx_Pt c[4] = {box.lt * t, box.rt() * t, box.rb * t, box.lb() * t};
      Gx_Rect want;
      want.init_by_pts(c, 4);
      Gx_Rect got = box;
      got.translate(t);
      // Equal values (a side made undefined by an infinite corner stays undefined).
      auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
      EXPECT_TRUE(same(got.lt.x, want.lt.x)) << got.lt.x << " " << want.lt.x;
      EXPECT_TRUE(same(got.lt.y, want.lt.y)) << got.lt.y << " " << want.lt.y;
      EXPECT_TRUE(same(got.rb.x, want.rb.x)) << got.rb.x << " " << want.rb.x;
      EXPECT_TRUE(same(got.rb.y, want.rb.y)) << got.rb.y << " " << want.rb.y;
      EXPECT_EQ(got.lt.z, 0.0);
      EXPECT_EQ(got.rb.z, 0.0);
    }
}

TEST(GxRect, BuildByRectGivesVisibleWorldBox) {
  // Drawing to screen: y flipped and scaled by 10, origin at (20, 20).
  const Gx_Tran view =
      scale_transf(10) * reflect_transf(Gx_Vec(0, 1, 0)) * translate_transf(20, 220);
  const RECT client{0, 0, 200, 100};
  Gx_Rect box;
  // The view maps (x, y) to (10x + 20, 220 - 10y). Undone, x 0 and 200 become -2 and 18, while y 0
  // and 100 become 22 and 12, so the screen's top edge is the box's high side.
  box.build_by_RECT(client, view.inverse());
  expect_box(box, -2, 12, 18, 22);
}

TEST(GxRect, ContainsAndIntersectsIncludeTheBoundary) {
  const Gx_Rect r(Gx_Pt(0, 0), Gx_Pt(4, 2));
  EXPECT_TRUE(r.contains(Gx_Pt(4, 2)));
  EXPECT_FALSE(r.contains(Gx_Pt(4.01, 1)));
  EXPECT_TRUE(r.intersects(Gx_Rect(Gx_Pt(4, 2), Gx_Pt(6, 6))));
  EXPECT_FALSE(r.intersects(Gx_Rect(Gx_Pt(4.5, 0), Gx_Pt(6, 6))));
  Gx_Rect g = r;
  g.extend(Gx_Pt(-1, 7));
  expect_box(g, -1, 0, 4, 7);
}

}  // namespace
