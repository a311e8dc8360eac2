// Zoom and pan of a view: zoom about a point with its limits, pans, fitting a window and
// the whole drawing, refusal of factors, points and pans that are not usable, and the
// operation's view commands around them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "entities/ym_insert.h"
#include "platform/gx/gx_env.h"
#include "tests/view/view_fixture.h"
#include "view/ym_view_undo_redo.h"

using view_test::Probe;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Gx_Rect box(double l, double t, double r, double b) {
  Gx_Rect x;
  x.set_two_points(Gx_Pt(l, t, 0), Gx_Pt(r, b, 0));
  return x;
}

void expect_point(const Gx_Pt& got, double x, double y, const std::string& what) {
  EXPECT_NEAR(got.x, x, 1e-6) << what;
  EXPECT_NEAR(got.y, y, 1e-6) << what;
}

class Zoom : public view_test::View_Fixture {
 protected:
  // Z := scale(s); T follows.
  void start_at_scale(double s) {
    view().zoom_transf(scale_transf(s));
    view().compute_transf();
  }
  Gx_Pt screen(const Gx_Pt& p) { return p * view().drawing_to_screen(); }
  Gx_Pt world(double x, double y) { return Gx_Pt(x, y, 0) * view().screen_to_drawing(); }
  // Z and T exactly as they were.
  void expect_unchanged(const Gx_Tran& zoom, const Gx_Tran& transf, const std::string& what) {
    EXPECT_TRUE(view().zoom_transf() == zoom) << what;
    EXPECT_TRUE(view().drawing_to_screen() == transf) << what;
  }
};

// ---- scale_view -------------------------------------------------------------------------

TEST_F(Zoom, ScaleViewKeepsThePointUnderTheCentreOrTheGivenPixel) {
  start_at_scale(1);
  const Gx_Pt under_centre = world(32, 32);
  ASSERT_TRUE(view().scale_view(2));
  ASSERT_TRUE(view().scale_view(2));
  EXPECT_DOUBLE_EQ(view().zoom_transf().scale(), 4.0);
  EXPECT_DOUBLE_EQ(view().drawing_to_screen().scale(), 4.0);
  expect_point(screen(under_centre), 32, 32, "centre");

  const Gx_Pt under_pixel = world(10, 50);
  ASSERT_TRUE(view().scale_view(0.25, 10, 50));
  EXPECT_DOUBLE_EQ(view().zoom_transf().scale(), 1.0);
  expect_point(screen(under_pixel), 10, 50, "pixel (10, 50)");

  // Under every orientation the point stays put.
  g_x_dir = false;
  g_x_y_jiaohuan = true;
  view().compute_transf();
  const Gx_Pt turned = world(40, 7);
  ASSERT_TRUE(view().scale_view(3, 40, 7));
  expect_point(screen(turned), 40, 7, "mirrored and swapped");
}

TEST_F(Zoom, ScaleViewLimitsAndUnusableFactorsChangeNothing) {
  struct Case {
    const char* name;
    double start, f;
    bool taken;
  };
  const Case cases[] = {
      {"10 at 1000 reaches the upper limit", 1000, 10, true},
      {"10 at 2000 passes it", 2000, 10, false},
      {"0.5 at 0.002 reaches the lower limit", 0.002, 0.5, true},
      {"0.4 at 0.002 passes it", 0.002, 0.4, false},
      {"zero", 1, 0, false},
      {"negative", 1, -2, false},
      {"NaN", 1, kNaN, false},
      {"+inf", 1, kInf, false},
      {"-inf", 1, -kInf, false},
  };
  for (const Case& c : cases) {
    start_at_scale(c.start);
    const Gx_Tran zoom = view().zoom_transf(), transf = view().drawing_to_screen();
    EXPECT_EQ(view().scale_view(c.f), c.taken) << c.name;
    // A second step passes the limit (or is refused again): nothing more changes.
    const Gx_Tran zoom1 = view().zoom_transf(), transf1 = view().drawing_to_screen();
    EXPECT_FALSE(view().scale_view(c.f, 5, 9)) << c.name << " (second step)";
    expect_unchanged(zoom1, transf1, c.name);
    if (!c.taken) {
      expect_unchanged(zoom, transf, c.name);
    } else {
      EXPECT_NEAR(view().zoom_transf().scale(), c.start * c.f, 1e-9 * c.start * c.f) << c.name;
      EXPECT_TRUE(std::isfinite(view().drawing_to_screen().translation().x)) << c.name;
    }
  }
}

// ---- set_zoom_transf and pan_view ----------------------------------------------------------

TEST_F(Zoom, SetZoomTransfKeepsItsOwnLimits) {
  struct Case {
    const char* name;
    double start, s;
    Gx_Vec v;
    bool taken;
  };
  const Case cases[] = {
      {"10 at 1e8 reaches 1e9", 1e8, 10, {}, true},
      {"10 at 2e8 passes it", 2e8, 10, {}, false},
      {"0.1 at 1e-7 reaches 1e-8", 1e-7, 0.1, {}, true},
      {"0.01 at 1e-7 passes it", 1e-7, 0.01, {}, false},
      {"NaN factor", 1, kNaN, {}, false},
      {"NaN vector", 1, 1, {kNaN, 0, 0}, false},
      {"infinite vector", 1, 1, {0, kInf, 0}, false},
  };
  for (const Case& c : cases) {
    start_at_scale(c.start);
    const Gx_Tran zoom = view().zoom_transf(), transf = view().drawing_to_screen();
    Gx_Vec v = c.v;
    EXPECT_EQ(view().set_zoom_transf(v, c.s), c.taken) << c.name;
    if (!c.taken) expect_unchanged(zoom, transf, c.name);
  }
}

TEST_F(Zoom, PanMovesByTheVectorAndRefusesWhatWouldPoisonTheTransform) {
  start_at_scale(2);
  const Gx_Pt before = screen(Gx_Pt(1, 1, 0));
  ASSERT_TRUE(view().pan_view(Gx_Pt(0, 0, 0), Gx_Pt(3, 4, 0)));
  // y up on screen: +4 drawing units move the picture 8 pixels up.
  expect_point(screen(Gx_Pt(1, 1, 0)), before.x + 6, before.y - 8, "pan by (3, 4)");
  ASSERT_TRUE(view().pan_view(Gx_Vec(-3, -4, 0)));
  expect_point(screen(Gx_Pt(1, 1, 0)), before.x, before.y, "and back");
  EXPECT_DOUBLE_EQ(view().zoom_transf().scale(), 2.0);

  struct Case {
    const char* name;
    double scale;
    Gx_Pt to;
  };
  const Case refused[] = {
      {"NaN", 1, Gx_Pt(kNaN, 0, 0)},
      {"infinite", 1, Gx_Pt(0, -kInf, 0)},
      {"1e300 at scale 1e9 overflows T", 1e9, Gx_Pt(1e300, 0, 0)},
      {"-1e300 at scale 1e9 overflows T", 1e9, Gx_Pt(0, -1e300, 0)},
  };
  for (const Case& c : refused) {
    start_at_scale(c.scale);
    const Gx_Tran zoom = view().zoom_transf(), transf = view().drawing_to_screen();
    EXPECT_FALSE(view().pan_view(Gx_Pt(), c.to)) << c.name;
    EXPECT_FALSE(view().pan_view(Gx_Vec(c.to.x, c.to.y, 0))) << c.name;
    expect_unchanged(zoom, transf, c.name);
  }

  // A far pan that stays finite is taken, and the pan back restores T exactly.
  start_at_scale(1);
  const Gx_Tran transf = view().drawing_to_screen();
  ASSERT_TRUE(view().pan_view(Gx_Pt(), Gx_Pt(1e300, -1e300, 0)));
  ASSERT_TRUE(view().pan_view(Gx_Pt(1e300, -1e300, 0), Gx_Pt()));
  EXPECT_TRUE(view().drawing_to_screen() == transf);
}

// ---- zoom_window ------------------------------------------------------------------------------

TEST_F(Zoom, ZoomWindowFitsTheOrderedBoxInsideTheMargin) {
  // 64 x 64 pixels: 24 x 24 usable; a 100 x 50 box fits at scale 0.24 as 24 x 12 pixels.
  struct Case {
    const char* name;
    bool x_dir, y_dir;
    Gx_Pt p1, p2;
    double x00, y00, x11, y11;  // screen points of (0, 0) and (100, 50)
  };
  const Case cases[] = {
      // y up: the box's lower edge at (64 + 12) / 2 = 38, centred vertically.
      {"y up", true, true, {0, 0, 0}, {100, 50, 0}, 20, 38, 44, 26},
      {"y up, given right to left", true, true, {100, 50, 0}, {0, 0, 0}, 20, 38, 44, 26},
      // y down: the upper edge at 20 + (24 - 12) / 2 = 26.
      {"y down", true, false, {0, 0, 0}, {100, 50, 0}, 20, 26, 44, 38},
      // x mirrored: the box still starts at the left margin.
      {"x mirrored", false, true, {0, 0, 0}, {100, 50, 0}, 44, 38, 20, 26},
      {"x mirrored, y down", false, false, {100, 0, 0}, {0, 50, 0}, 44, 26, 20, 38},
  };
  for (const Case& c : cases) {
    g_x_y_jiaohuan = false;
    g_x_dir = c.x_dir;
    g_y_dir = c.y_dir;
    start_at_scale(1);
    ASSERT_TRUE(view().zoom_window(c.p1, c.p2, false)) << c.name;
    EXPECT_NEAR(view().drawing_to_screen().scale(), 0.24, 1e-12) << c.name;
    expect_point(screen(Gx_Pt(0, 0, 0)), c.x00, c.y00, c.name);
    expect_point(screen(Gx_Pt(100, 50, 0)), c.x11, c.y11, c.name);
  }
  // Axes swapped: the 100 units of x run down the screen, so they are fitted to the height
  // (scale 0.24 again, not 0.24 with the axes taken as they are in the drawing).
  g_x_dir = true;
  g_y_dir = true;
  g_x_y_jiaohuan = true;
  start_at_scale(1);
  ASSERT_TRUE(view().zoom_window(Gx_Pt(0, 0, 0), Gx_Pt(100, 50, 0), false));
  const Gx_Pt a = screen(Gx_Pt(0, 0, 0)), b = screen(Gx_Pt(100, 50, 0));
  EXPECT_NEAR(std::fabs(a.x - b.x), 12, 1e-9);
  EXPECT_NEAR(std::fabs(a.y - b.y), 24, 1e-9);
  EXPECT_NEAR(std::min(a.x, b.x), 20, 1e-9);
  EXPECT_NEAR(std::max(a.y, b.y), 44, 1e-9) << "lower edge at (64 + 24) / 2";
}

TEST_F(Zoom, ZoomWindowPlacesByTheOriginPointOnceSetAndByP1WhenShifting) {
  view().SetOriPt(POINT{30, 50});
  ASSERT_TRUE(view().zoom_window(Gx_Pt(0, 0, 0), Gx_Pt(100, 50, 0), false));
  // Left edge at 30, lower edge at (50 + 12) / 2 = 31.
  expect_point(screen(Gx_Pt(0, 0, 0)), 30, 31, "origin point set");

  view().SetOriPt(POINT{0, 0});
  start_at_scale(1);
  const Gx_Pt p1(10, -5, 0);
  const Gx_Pt p1_before = screen(p1);
  ASSERT_TRUE(view().zoom_window(p1, Gx_Pt(110, 45, 0), true));
  EXPECT_NEAR(view().drawing_to_screen().scale(), 0.24, 1e-12);
  // The drawing origin goes where p1 was on screen.
  expect_point(screen(Gx_Pt(0, 0, 0)), p1_before.x, p1_before.y, "shifted by origin");
}

TEST_F(Zoom, ZoomWindowOfNoSizeOrOnASmallWindowDoesNothing) {
  const Gx_Tran zoom = view().zoom_transf(), transf = view().drawing_to_screen();
  struct Case {
    const char* name;
    Gx_Pt p1, p2;
  };
  const Case cases[] = {
      {"equal y", {0, 5, 0}, {100, 5, 0}},
      {"equal x", {3, 0, 0}, {3, 50, 0}},
      {"one point", {3, 3, 0}, {3, 3, 0}},
      {"NaN corner", {kNaN, 0, 0}, {10, 10, 0}},
      {"infinite corner", {0, 0, 0}, {10, kInf, 0}},
      {"box wider than the double range", {-1e308, 0, 0}, {1e308, 10, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(view().zoom_window(c.p1, c.p2, false)) << c.name;
    EXPECT_FALSE(view().zoom_window(c.p1, c.p2, true)) << c.name;
    expect_unchanged(zoom, transf, c.name);
  }
  for (int side : {40, 30, 1}) {
    rebind(side, side);
    const Gx_Tran z = view().zoom_transf(), t = view().drawing_to_screen();
    const std::string what = "window of " + std::to_string(side) + " pixels";
    EXPECT_FALSE(view().zoom_window(Gx_Pt(0, 0, 0), Gx_Pt(10, 10, 0), false)) << what;
    expect_unchanged(z, t, what);
  }
}

// ---- zoom_all ---------------------------------------------------------------------------------

TEST_F(Zoom, ZoomAllFitsTheVisibleEntitiesOnly) {
  EXPECT_FALSE(view().zoom_all()) << "no entity";
  add(new Probe(box(0, 50, 100, 0)));
  // Left out: hidden, an insert of an empty block, a box that is not finite.
  add(new Probe(box(-500, 500, 500, -500)))->flag(0);
  auto* empty_insert = add(new YM_Insert());
  empty_insert->rect() = box(900, 900, 900, 900);
  empty_insert->general().layer(nullptr);
  add(new Probe(box(-kInf, kInf, kInf, -kInf)));
  add(new Probe(box(kNaN, 1, 2, kNaN)));

  view().update_flag(false);
  ASSERT_TRUE(view().zoom_all());
  EXPECT_TRUE(view().update_flag());
  EXPECT_NEAR(view().drawing_to_screen().scale(), 0.24, 1e-12);
  expect_point(screen(Gx_Pt(0, 0, 0)), 20, 38, "lower left");
  expect_point(screen(Gx_Pt(100, 50, 0)), 44, 26, "upper right");
}

TEST_F(Zoom, ZoomAllShowsTheDrawingInsideTheWindowUnderEveryOrientation) {
  rebind(120, 80);
  // A frame of 100 x 50 drawing units far from the origin.
  const COLORREF color = RGB(255, 0, 0);
  const Gx_Pt c[] = {{1000, 2000, 0}, {1100, 2000, 0}, {1100, 2050, 0}, {1000, 2050, 0}};
  for (int i = 0; i < 4; ++i) add_line(c[i], c[(i + 1) % 4], color);
  struct Case {
    const char* name;
    bool x_dir, y_dir, swap;
  };
  const Case cases[] = {{"y up", true, true, false},
                        {"y down", true, false, false},
                        {"x mirrored", false, true, false},
                        {"axes swapped", true, true, true}};
  for (const Case& k : cases) {
    g_x_dir = k.x_dir;
    g_y_dir = k.y_dir;
    g_x_y_jiaohuan = k.swap;
    start_at_scale(1);
    op().zoom_all();
    paint();
    const auto px = window_pixels();
    RECT r{};
    ASSERT_TRUE(view_test::box_of(px, view_test::rgb(color), r))
        << k.name << " " << view_test::dump(k.name, px);
    // Inside the window, clear of the 20-pixel margin on the left and top, and the frame
    // is whole (its longer side is the window's usable width or height).
    EXPECT_GE(r.left, 20) << k.name;
    EXPECT_GE(r.top, 20) << k.name;
    EXPECT_LE(r.right, 120) << k.name;
    EXPECT_LE(r.bottom, 80) << k.name;
    EXPECT_GE(std::max(r.right - r.left, r.bottom - r.top), 39) << k.name;
  }
}

// ---- the operation's view commands --------------------------------------------------------------

TEST_F(Zoom, OperationCommandsForwardMarkModifiedAndRecordNothing) {
  add(new Probe(box(0, 50, 100, 0)));
  op().is_modified(false);
  op().pan_view(Gx_Pt(), Gx_Pt(1, 1, 0));
  EXPECT_FALSE(op().is_modified()) << "panning does not mark";
  op().scale_view(kNaN);
  EXPECT_TRUE(op().is_modified()) << "a refused zoom marks all the same";

  op().zoom_all();
  const Gx_Tran fitted = view().zoom_transf();
  op().record_trans();
  view().update_flag(false);
  op().scale_view(2, 10, 10);
  EXPECT_TRUE(view().update_flag());
  op().zoom_window(Gx_Pt(0, 0, 0), Gx_Pt(10, 10, 0), false);
  EXPECT_EQ(view().view_undo_redo()->count(), 1) << "zooms record nothing themselves";
  op().record_trans();
  op().display_next_view();
  EXPECT_TRUE(view().zoom_transf() == fitted);

  op().close_drawing();
  op().scale_view(2);
  op().pan_view(Gx_Pt(), Gx_Pt(1, 1, 0));
  op().zoom_window(Gx_Pt(0, 0, 0), Gx_Pt(10, 10, 0), true);
  op().zoom_all();  // without a view: nothing
}

}  // namespace
