// Painting of point sets and loops through the software GDI: the DC's selected pen,
// device points truncated toward zero, GDI's polyline convention (last pixel left out).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gx/gxlib.h"
#include "platform/win/gdi.h"
#include "tests/support/gdi_support.h"

namespace {

constexpr int kSize = 8;
constexpr COLORREF kRed = RGB(255, 0, 0);

// The shared canvas on a tiny black bitmap with a one-pixel red pen selected.
struct Red_Pen_Canvas : darvo_test::Canvas {
  Red_Pen_Canvas() : Canvas(kSize, kSize, RGB(0, 0, 0)) { select_pen(PS_SOLID, 1, kRed); }
  bool red(int x, int y) const { return at(x, y) == kRed; }
};

TEST(GxPtSetsDraw, PolylineWithSelectedPenLeavesOutLastPixel) {
  Red_Pen_Canvas c;
  ASSERT_NE(c.dc(), nullptr);
  // (1.9, 1.7) truncates to (1, 1); the set is moved by +1 in x through the transform.
  const Gx_Pt line[] = {{0.9, 1.7}, {4.2, 1.2}};
  const Gx_Pt dot[] = {{6, 6}};  // one point: not painted by this helper
  Gx_Pt_Sets s(line, 2);
  s.add(dot, 1);
  ASSERT_TRUE(s.draw(c.dc(), translate_transf(1, 0)));
  EXPECT_TRUE(c.red(1, 1) && c.red(4, 1)) << c.dump("gx_pt_sets_draw");
  EXPECT_FALSE(c.red(5, 1)) << c.dump("gx_pt_sets_draw");
  EXPECT_EQ(c.count(kRed), 4) << c.dump("gx_pt_sets_draw");
  EXPECT_FALSE(s.draw(nullptr, Gx_Tran()));
}

TEST(GxPtSetsDraw, LoopOutlineIsClosed) {
  Red_Pen_Canvas c;
  Gx_Loop l;
  l.add(Gx_Pt(1, 1));
  l.add(Gx_Pt(5, 1));
  l.add(Gx_Pt(5, 5));
  l.add(Gx_Pt(1, 5));
  ASSERT_TRUE(l.draw(c.dc(), Gx_Tran()));
  // The closing edge back to the first point is drawn: all four sides, 16 pixels.
  EXPECT_EQ(c.count(kRed), 16) << c.dump("gx_loop_draw");
  EXPECT_TRUE(c.red(1, 3)) << c.dump("gx_loop_draw");
  EXPECT_FALSE(c.red(3, 3)) << c.dump("gx_loop_draw");
}

}  // namespace
