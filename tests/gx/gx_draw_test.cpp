// Device drawing helpers on tiny memory bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/gx/gx_draw.h"
#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "tests/support/gdi_support.h"

namespace {

// Pixels read back from a canvas hold red in the high byte, 0xRRGGBB, while a COLORREF holds it in
// the low byte; white reads the same either way.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The shared white canvas with a one-pixel black pen selected, watched: the helpers must
// leave the pen, brush and object counts as they found them.
struct Pen_Canvas : darvo_test::Canvas {
  // The pen is selected before watch(), so it belongs to the state that the later comparison
  // starts from.
  Pen_Canvas(int w, int h) : Canvas(w, h) {
    select_pen(PS_SOLID, 1, 0);
    watch();
  }
};

TEST(DeviceDraw, NullDcDrawsNothing) {
  Gx_Pt a(1, 1), b(5, 5);
  EXPECT_FALSE(api_ym_draw_point(nullptr, a, 0, 3, 0));
  EXPECT_FALSE(api_ym_draw_point(nullptr, a));
  EXPECT_FALSE(api_ym_draw_line(nullptr, a, b));
  EXPECT_FALSE(api_ym_draw_rect(nullptr, a, b, 0.0, 1, 0));
  EXPECT_FALSE(api_ym_draw_triangle(nullptr, a, b, Gx_Pt(1, 5), 1));
  EXPECT_FALSE(api_ym_draw_circle(nullptr, a, 3, 0));
  EXPECT_FALSE(api_ym_draw_ellipse(nullptr, a, 3, 2, 0.5, 0));
  EXPECT_FALSE(api_ym_draw_arc(nullptr, a, b, Gx_Pt(3, 3), 2));
  EXPECT_FALSE(api_ym_draw_arrow(nullptr, Gx_Tran(), 0, a, Gx_Uvec(1, 0), 3, 1, 1));
  // A non-null value that no create call returned: a helper that compared the handle with nullptr
  // and nothing more would go on to draw with it.
  HDC bogus = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x9990));
  EXPECT_FALSE(api_ym_draw_line(bogus, a, b));
}

TEST(DeviceDraw, OneGdiCallPerSimpleShapeAndSelectionsRestored) {
  // Counted before the recording DC exists and compared after DeleteDC, so the DC itself must be
  // gone too, along with whatever pens and brushes the helpers made.
  const ym_win::GdiCounts before = ym_win::gdi_counts();
  HDC rec = ym_win::create_recording_dc(16, 16);
  ASSERT_NE(rec, nullptr);
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no std::function.
    bool (*draw)(HDC);
    const char* call;
  };
  const Case cases[] = {
      {"line", [](HDC d) { return api_ym_draw_line(d, Gx_Pt(1, 1), Gx_Pt(9, 4)); }, "Polyline"},
      {"rect outline",
       [](HDC d) { return api_ym_draw_rect(d, Gx_Pt(1, 1), Gx_Pt(9, 4), 0.0, 0, 0); }, "Polyline"},
      {"filled triangle",
       [](HDC d) { return api_ym_draw_triangle(d, Gx_Pt(1, 1), Gx_Pt(9, 4), Gx_Pt(2, 8), 1); },
       "Polygon"},
      {"circle", [](HDC d) { return api_ym_draw_circle(d, Gx_Pt(8, 8), 5, 0); }, "Polyline"},
  };
  for (const Case& c : cases) {
    // Without this the calls of the previous shape would still be in the record, and the second
    // case to use Polyline would count 2 instead of 1.
    ym_win::clear_recorded_calls(rec);
    const ym_win::DcSelection sel = ym_win::selected_objects(rec);
    ASSERT_TRUE(c.draw(rec)) << c.name;
    EXPECT_EQ(ym_win::count_calls(rec, c.call), 1u) << c.name;
    const ym_win::DcSelection after = ym_win::selected_objects(rec);
    EXPECT_EQ(after.pen, sel.pen) << c.name;
    EXPECT_EQ(after.brush, sel.brush) << c.name;
  }
  DeleteDC(rec);
  EXPECT_EQ(ym_win::gdi_counts(), before);
}

// The counts follow from the half size h. A square outline has 8h pixels (h = 3 gives 24) and a
// filled one (2h + 1) squared (h = 2 gives 25). Plus and cross are two strokes of 2h + 1 sharing
// the centre, 4h + 1 (h = 3 gives 13). A diamond outline has 4h (h = 2 gives 8), and filled its
// rows are 1 + 3 + 5 + 3 + 1 = 13.
TEST(DeviceDraw, MarkersHaveTheirDocumentedPixelCounts) {
  struct Case {
    const char* name;
    int style;
    int half;
    int filled;
    int pixels;
  };
  const Case cases[] = {
      {"square", 0, 3, 0, 24},
      {"filled square", 0, 2, 1, 25},
      {"plus", 1, 3, 0, 13},
      {"plus ignores fill", 1, 2, 1, 9},
      {"cross", 2, 3, 0, 13},
      {"diamond", 4, 2, 0, 8},
      {"filled diamond", 4, 2, 1, 13},
      {"dot for size 0", 0, 0, 1, 1},
      {"dot for other styles", 9, 3, 0, 1},
  };
  for (const Case& c : cases) {
    Pen_Canvas cv(11, 11);
    // The fractions show that markers truncate: (5.9, 5.2) must land on pixel (5, 5), where
    // rounding would give (6, 5).
    ASSERT_TRUE(api_ym_draw_point(cv.dc(), Gx_Pt(5.9, 5.2), c.style, c.half, c.filled));
    EXPECT_EQ(cv.inked(), c.pixels) << c.name << ": " << cv.dump(std::string("marker_") + c.name);
    // An unfilled square or diamond leaves its centre white; plus, cross and dot cover it. The
    // expectation below compares two booleans, so it checks both directions.
    const bool hollow = !c.filled && c.half > 0 && (c.style == 0 || c.style == 4);
    EXPECT_EQ(cv.pixel(5, 5) == kWhite, hollow) << c.name;
  }
}

TEST(DeviceDraw, MarkersAreSymmetricAndErasedByXor) {
  for (int style : {0, 1, 2, 3, 4}) {
    for (int filled : {0, 1}) {
      Pen_Canvas cv(13, 13);
      // This mode writes NOT (pen XOR pixel). With the black pen, white becomes NOT (0 XOR
      // 0xFFFFFF) = 0, and a second pass turns 0 back into 0xFFFFFF. A helper that touched a pixel
      // twice within one marker would therefore leave it white.
      SetROP2(cv.dc(), R2_NOTXORPEN);
      api_ym_draw_point(cv.dc(), Gx_Pt(6, 6), style, 4, filled);
      auto px = cv.pixels();
      for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
          // The canvas is 13 wide with the marker centred on 6, so column x mirrors to 12 - x;
          // rows lie one after another, 13 pixels each.
          ASSERT_EQ(px[y * 13 + x], px[y * 13 + (12 - x)])
              << style << " mirror x at " << x << "," << y;
          ASSERT_EQ(px[y * 13 + x], px[(12 - y) * 13 + x])
              << style << " mirror y at " << x << "," << y;
        }
      EXPECT_GT(cv.inked(), 0);
      api_ym_draw_point(cv.dc(), Gx_Pt(6, 6), style, 4, filled);
      EXPECT_EQ(cv.inked(), 0) << "style " << style << ": " << cv.dump("marker_xor");
    }
  }
}

TEST(DeviceDraw, LineLeavesOutItsLastPixelAndTruncates) {
  Pen_Canvas cv(8, 4);
  // The ends truncate to (1, 1) and (5, 1). GDI leaves out the end pixel, so x = 1 to 4 are
  // painted, four in all.
  api_ym_draw_line(cv.dc(), Gx_Pt(1.7, 1.9), Gx_Pt(5.99, 1.2));
  EXPECT_EQ(cv.inked(), 4) << cv.dump("line");
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(cv.pixel(x, 1), 0u);
}

TEST(DeviceDraw, HugeAndNonFiniteCoordinatesAreClipped) {
  Pen_Canvas cv(8, 8);
  // 1e12 does not fit a 32-bit device coordinate, so the ends have to be brought into range before
  // they become integers, without moving the visible part off row 3.
  api_ym_draw_line(cv.dc(), Gx_Pt(-1e12, 3), Gx_Pt(1e12, 3));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(cv.pixel(x, 3), 0u) << x;
  EXPECT_EQ(cv.inked(), 8) << cv.dump("huge_line");
  // The results of these calls are not checked, because the point is that they return at all; the
  // filled rectangle afterwards covers whatever they painted. Its colour 0x00FF00 reads the same
  // as COLORREF and as pixel, since green is the middle byte.
  api_ym_draw_line(cv.dc(), Gx_Pt(NAN, 1), Gx_Pt(3, INFINITY));
  api_ym_draw_circle(cv.dc(), Gx_Pt(4, 4), 1e15, 0);
  api_ym_draw_circle(cv.dc(), Gx_Pt(4, 4), NAN, 1);
  api_ym_draw_rect(cv.dc(), Gx_Pt(-1e300, -1e300), Gx_Pt(1e300, 1e300), 0.0, 1, 0x00FF00);
  EXPECT_EQ(cv.pixel(4, 4), 0x00FF00u) << "the filled rectangle covers the canvas";
}

TEST(DeviceDraw, RectangleOutlineIncludesEveryCornerAndFillsInside) {
  Pen_Canvas cv(9, 8);
  // The opposite corner (6, 5) belongs to the outline: a closed path ends where it began, so no
  // corner is lost to GDI's missing last pixel. The box is 5 by 4 pixels, which makes 14 on the
  // edge.
  api_ym_draw_rect(cv.dc(), Gx_Pt(2, 2), Gx_Pt(6, 5), 0.0, 0, 0xC0C0C0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 9; ++x) {
      bool edge = (x == 2 || x == 6) && y >= 2 && y <= 5;
      edge = edge || ((y == 2 || y == 5) && x >= 2 && x <= 6);
      ASSERT_EQ(cv.pixel(x, y) == 0, edge) << x << "," << y << " " << cv.dump("rect");
    }
  Pen_Canvas filled(9, 8);
  api_ym_draw_rect(filled.dc(), Gx_Pt(2, 2), Gx_Pt(6, 5), 0.0, 1, RGB(0, 0, 255));
  // The fill was passed as RGB(0, 0, 255), which is 0xFF0000 as a COLORREF, but reads back as
  // 0x0000FF. The border keeps the black of the selected pen.
  EXPECT_EQ(filled.pixel(4, 3), 0x0000FFu) << filled.dump("rect_filled");
  EXPECT_EQ(filled.pixel(2, 2), 0u);
  EXPECT_EQ(filled.pixel(6, 5), 0u);
  EXPECT_EQ(filled.pixel(7, 3), kWhite);
}

TEST(DeviceDraw, TriangleOutlineOrFilledWithTheCallersBrush) {
  Pen_Canvas cv(12, 12);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(cv.dc(), red);
  // No colour is passed, so the fill has to come from the brush selected in the DC. In row 7 the
  // triangle spans roughly x = 2.3 to 8.3, which puts (5, 7) well inside.
  api_ym_draw_triangle(cv.dc(), Gx_Pt(1, 10), Gx_Pt(10, 10), Gx_Pt(5, 1), 1);
  EXPECT_EQ(cv.pixel(5, 7), 0xFF0000u) << cv.dump("triangle_filled");
  // The old brush goes back first, because GDI must not be asked to delete an object that is still
  // selected in a DC.
  SelectObject(cv.dc(), old);
  DeleteObject(red);
  Pen_Canvas outline(12, 12);
  api_ym_draw_triangle(outline.dc(), Gx_Pt(1, 10), Gx_Pt(10, 10), Gx_Pt(5, 1), 0);
  EXPECT_EQ(outline.pixel(5, 7), kWhite);
  EXPECT_EQ(outline.pixel(1, 10), 0u);
  EXPECT_EQ(outline.pixel(10, 10), 0u);
  EXPECT_EQ(outline.pixel(5, 1), 0u);
}

TEST(DeviceDraw, CircleAndEllipseLieOnTheirCurves) {
  Pen_Canvas cv(25, 25);
  api_ym_draw_circle(cv.dc(), Gx_Pt(12, 12), 8, 0);
  auto px = cv.pixels();
  int n = 0;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 25; ++x)
      if (px[y * 25 + x] != kWhite) {
        ++n;
        double d = std::hypot(x - 12, y - 12);
        EXPECT_NEAR(d, 8.0, 1.0) << x << "," << y << " " << cv.dump("circle");
      }
  // The loop above would also pass on a blank canvas. A connected ring of radius 8 has about 45
  // pixels, so more than 40 rules out a blank or broken curve.
  EXPECT_GT(n, 40);
  for (auto [x, y] : {std::pair{20, 12}, {4, 12}, {12, 4}, {12, 20}}) EXPECT_EQ(cv.pixel(x, y), 0u);

  // An ellipse turned a quarter turn: its major axis runs vertically.
  Pen_Canvas el(25, 25);
  // After the quarter turn the long half axis 10 reaches y = 12 - 10 = 2 and 22, and the short one
  // reaches x = 12 - 4 = 8. Unturned, the curve would pass through (2, 12), which must stay white.
  api_ym_draw_ellipse(el.dc(), Gx_Pt(12, 12), 10, 4, M_PI / 2, 0);
  EXPECT_EQ(el.pixel(12, 2), 0u) << el.dump("ellipse");
  EXPECT_EQ(el.pixel(12, 22), 0u);
  EXPECT_EQ(el.pixel(8, 12), 0u);
  EXPECT_EQ(el.pixel(2, 12), kWhite);

  Pen_Canvas dot(5, 5);
  // All points of so small a circle fall into one pixel; it must still show as a dot, although a
  // polyline without length paints nothing.
  api_ym_draw_circle(dot.dc(), Gx_Pt(2, 2), 0.2, 0);
  EXPECT_EQ(dot.inked(), 1);
  EXPECT_EQ(dot.pixel(2, 2), 0u);
}

TEST(DeviceDraw, CurvesDrawnTwiceInNotXorRestoreEveryPixel) {
  Pen_Canvas cv(30, 30);
  std::vector<std::uint32_t> start = cv.pixels();
  SetROP2(cv.dc(), R2_NOTXORPEN);
  // The shapes overlap, but XOR does not depend on order: after two rounds each pixel has been
  // flipped an even number of times, provided a shape touches the same pixels both times.
  for (int round = 0; round < 2; ++round) {
    api_ym_draw_circle(cv.dc(), Gx_Pt(15, 15), 11.3, 0);
    api_ym_draw_ellipse(cv.dc(), Gx_Pt(15, 15), 12, 5, 0.7, 0);
    api_ym_draw_arc(cv.dc(), Gx_Pt(25, 15), Gx_Pt(15, 25), Gx_Pt(15, 15), 9);
    api_ym_draw_rect(cv.dc(), Gx_Pt(3, 3), Gx_Pt(20, 12), 0.3, 0, 0);
    api_ym_draw_line(cv.dc(), Gx_Pt(0, 0), Gx_Pt(29, 17));
    api_ym_draw_arrow(cv.dc(), Gx_Tran(), 1, Gx_Pt(15, 15), Gx_Uvec(1, 1), 2, 1, 0);
  }
  EXPECT_EQ(cv.pixels(), start) << cv.dump("xor_twice");
}

TEST(DeviceDraw, ArcRunsCounterClockwiseOnScreen) {
  // From the right of the centre to above it: the upper right quarter only.
  Pen_Canvas cv(21, 21);
  // Start and end give directions only; both lie 10 from the centre while the radius is 8, so the
  // arc begins at (18, 10). Screen y grows downward, hence (10, 0) is above the centre.
  api_ym_draw_arc(cv.dc(), Gx_Pt(20, 10), Gx_Pt(10, 0), Gx_Pt(10, 10), 8);
  auto px = cv.pixels();
  int n = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      if (px[y * 21 + x] != kWhite) {
        ++n;
        EXPECT_GE(x, 10) << cv.dump("arc");
        EXPECT_LE(y, 10);
      }
  EXPECT_GT(n, 8);
  EXPECT_EQ(cv.pixel(18, 10), 0u);
  // Start and end in one direction: the full circle; a start on the centre: nothing.
  Pen_Canvas full(21, 21);
  // Both points lie to the right of the centre at different distances, so the directions are
  // equal. Pixel (2, 10) = 10 - 8 is on the far side, which a missing or tiny arc would not reach.
  api_ym_draw_arc(full.dc(), Gx_Pt(20, 10), Gx_Pt(15, 10), Gx_Pt(10, 10), 8);
  EXPECT_EQ(full.pixel(2, 10), 0u) << full.dump("arc_full");
  Pen_Canvas none(21, 21);
  // A start on the centre has no direction from which a start angle could be taken.
  EXPECT_FALSE(api_ym_draw_arc(none.dc(), Gx_Pt(10, 10), Gx_Pt(15, 10), Gx_Pt(10, 10), 8));
  EXPECT_EQ(none.inked(), 0);
}

TEST(DeviceDraw, ArrowHeadExtendsFromTheTipTowardTheTail) {
  // Tip at (4, 8), tail to the right: the head lies right of the tip, 3 units long.
  Pen_Canvas cv(24, 17);
  // With a white brush selected, the black found inside the head at (12, 8) can only come from a
  // fill that ignores this brush and uses the pen's colour.
  SelectObject(cv.dc(), GetStockObject(WHITE_BRUSH));
  ASSERT_TRUE(api_ym_draw_arrow(cv.dc(), Gx_Tran(), 0, Gx_Pt(4, 8), Gx_Uvec(1, 0), 3, 1, 1));
  auto px = cv.pixels();
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 24; ++x)
      if (px[y * 24 + x] != kWhite) {
        EXPECT_GE(x, 4) << cv.dump("arrow");
        EXPECT_LE(x, 4 + 12);
        EXPECT_LE(std::abs(y - 8), 4);
      }
  EXPECT_EQ(cv.pixel(4, 8), 0u);
  EXPECT_EQ(cv.pixel(12, 8), 0u) << "filled in the pen colour";
  // Under a view that mirrors x, the head turns with it.
  Pen_Canvas mirrored(24, 17);
  // The left factor applies first: x = 4 is mirrored to -4 and then shifted to 16. The other order
  // would give -24, off the canvas.
  Gx_Tran view = scale_transf(-1, 1) * translate_transf(Gx_Vec(20, 0, 0));
  api_ym_draw_arrow(mirrored.dc(), view, 0, Gx_Pt(4, 8), Gx_Uvec(1, 0), 3, 1, 0);
  EXPECT_EQ(mirrored.pixel(16, 8), 0u) << mirrored.dump("arrow_mirrored");
  // This is the mirror image of (12, 8) above, inside the head; it stays white because the last
  // argument is 0 here and the head is not filled.
  EXPECT_EQ(mirrored.pixel(8, 8), kWhite);
  EXPECT_FALSE(api_ym_draw_arrow(mirrored.dc(), view, 0, Gx_Pt(4, 8), Gx_Uvec(0, 0), 3, 1, 0));
}

}  // namespace
