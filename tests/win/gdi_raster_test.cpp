// Pixel conventions of the software GDI on tiny bitmaps: lines, ROP2, pens, fills,
// hatches, paths, clip regions, gradients.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "tests/support/gdi_support.h"

using darvo_test::Canvas;
using darvo_test::Gdi_Balanced;
using darvo_test::test_name;
using darvo_test::UseBrush;
using darvo_test::UsePen;

namespace {

// A Canvas made without a fill colour starts out white and a line drawn with no pen selected comes
// out black, so many tests below count these two colours without selecting anything first.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class GdiRaster : public Gdi_Balanced {};

TEST_F(GdiRaster, SegmentLeavesOutItsLastPixel) {
  struct Case {
    // A segment paints as many pixels as its longer side is long. From (7,2) to (1,4) that is 6,
    // and the step at i = 5 moves down by (2*5*2 + 6) / 12 = 2 rows, which makes (2,4) the last
    // pixel painted.
    POINT a, b;
    int pixels;
    POINT last_drawn, left_out;
  } cases[] = {
      {{1, 1}, {6, 1}, 5, {5, 1}, {6, 1}},  // horizontal
      {{6, 6}, {6, 1}, 5, {6, 2}, {6, 1}},  // vertical, upwards
      {{1, 1}, {5, 5}, 4, {4, 4}, {5, 5}},  // diagonal
      {{7, 2}, {1, 4}, 6, {2, 4}, {1, 4}},  // shallow, leftwards
  };
  for (const Case& c : cases) {
    Canvas cv(8, 8);
    MoveToEx(cv.dc(), c.a.x, c.a.y, nullptr);
    LineTo(cv.dc(), c.b.x, c.b.y);
    SCOPED_TRACE(cv.map(kBlack));
    EXPECT_EQ(cv.count(kBlack), c.pixels) << cv.dump(test_name());
    EXPECT_EQ(cv.at(c.a.x, c.a.y), kBlack);
    EXPECT_EQ(cv.at(c.last_drawn.x, c.last_drawn.y), kBlack);
    EXPECT_EQ(cv.at(c.left_out.x, c.left_out.y), kWhite);
  }
}

TEST_F(GdiRaster, PolylineWritesSharedVerticesOnce) {
  Canvas cv(8, 8, kBlack);
  UsePen pen(cv.dc(), PS_SOLID, 1, kWhite);
  // XORing white onto black leaves white after one write and black again after two. If both
  // segments at a corner painted it, the corner would vanish and the count would drop below 20.
  // The last point repeats the first, so leaving out the final pixel loses nothing.
  SetROP2(cv.dc(), R2_XORPEN);
  POINT pts[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {1, 1}};
  Polyline(cv.dc(), pts, 5);
  // A closed square outline of 5x5 vertices: 20 pixels, corners included once.
  EXPECT_EQ(cv.count(kWhite), 20) << cv.map(kWhite) << cv.dump(test_name());
  for (POINT p : pts) EXPECT_EQ(cv.at(p.x, p.y), kWhite) << p.x << "," << p.y;
}

TEST_F(GdiRaster, ClippedLinesMatchUnclippedOnes) {
  // Lines drawn onto a small bitmap must light exactly the pixels the same lines light on
  // a large bitmap, inside the small one's area.
  std::mt19937 rng(7);
  // With the offset of 80 used below, these coordinates run from 40 to 140 on the 200-pixel
  // bitmap. The reference line is therefore never clipped itself, while on the 20-pixel bitmap
  // many lines start, end or pass outside.
  std::uniform_int_distribution<int> coord(-40, 60);
  for (int i = 0; i < 300; ++i) {
    POINT a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
    Canvas small(20, 20);
    Canvas big(200, 200);
    MoveToEx(small.dc(), a.x, a.y, nullptr);
    LineTo(small.dc(), b.x, b.y);
    MoveToEx(big.dc(), a.x + 80, a.y + 80, nullptr);
    LineTo(big.dc(), b.x + 80, b.y + 80);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(small.at(x, y), big.at(x + 80, y + 80))
            << "line " << a.x << "," << a.y << " - " << b.x << "," << b.y << " at " << x << "," << y
            << " " << small.dump(test_name());
  }
}

// The pixels of segment a-b by the rule every line follows, with exact integer arithmetic:
// pixel i (0 <= i < n, n the longer side) steps i along the longer axis and
// floor((2 i dm + dM) / (2 dM)) along the shorter one, towards b.
std::vector<std::uint32_t> reference_line(int w, int h, POINT a, POINT b, std::uint32_t bg,
                                          std::uint32_t ink) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, bg);
  // The coordinates are widened before they are subtracted, since the distance between two
  // far-apart LONG values may not fit in a LONG.
  const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
  const long long adx = std::llabs(dx), ady = std::llabs(dy);
  const long long dM = std::max(adx, ady), dm = std::min(adx, ady);
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  // When both ends coincide dM is 0, so the loop body never runs and the division by 2 * dM is
  // never reached. Stopping before dM is what leaves out point b.
  for (long long i = 0; i < dM; ++i) {
    // The offset is rounded to the nearest step, with halves going towards b. For dM = 4 and dm =
    // 2, i = 1 lies exactly on a half and gives (4 + 4) / 8 = 1. The signs are applied afterwards,
    // so ties go towards b in every direction.
    const long long k = (2 * i * dm + dM) / (2 * dM);
    // On an exact diagonal both sides are equal and k equals i, so it makes no difference which
    // axis counts as the longer one.
    const long long x = a.x + sx * (adx >= ady ? i : k), y = a.y + sy * (adx >= ady ? k : i);
    // The line is walked from its real start and pixels outside are merely skipped. This keeps the
    // reference free of any clipping arithmetic, at the cost of visiting each step of even the
    // longest lines.
    if (x >= 0 && x < w && y >= 0 && y < h) px[static_cast<std::size_t>(y * w + x)] = ink;
  }
  return px;
}

TEST_F(GdiRaster, LongAndClippedLinesFollowTheStepRule) {
  // Lines from a few pixels to beyond a million pixels long, many starting or ending far
  // outside the bitmap (so the painted run begins part way along the line), with slopes
  // that put pixels exactly on the half-way ties of the step rule.
  constexpr int kW = 640, kH = 96;
  // A failed ASSERT inside a lambda returns from the lambda only. That is why the loops ask
  // HasFatalFailure after each call, so that one wrong line ends the test instead of repeating the
  // report for the lines after it.
  auto check = [](POINT a, POINT b) {
    Canvas cv(kW, kH);
    MoveToEx(cv.dc(), a.x, a.y, nullptr);
    LineTo(cv.dc(), b.x, b.y);
    ASSERT_EQ(cv.pixels(), reference_line(kW, kH, a, b, 0xFFFFFF, 0))
        << "line " << a.x << "," << a.y << " - " << b.x << "," << b.y << " "
        << cv.dump(test_name());
  };
  std::mt19937 rng(23);
  struct Range {
    int far;  // endpoints up to this far outside the bitmap
  } ranges[] = {{0}, {200}, {5000}, {600000}, {1100000}, {3000000}};
  for (const Range& r : ranges) {
    // The vertical spread is an eighth of the horizontal one, roughly following the wide, low
    // shape of the bitmap, so that long random lines still have a fair chance of crossing it.
    std::uniform_int_distribution<int> x(-r.far, kW + r.far), y(-r.far / 8, kH + r.far / 8);
    for (int i = 0; i < 40; ++i) {
      POINT a{x(rng), y(rng)}, b{x(rng), y(rng)};
      if (i % 4 == 0) b.y = a.y + (b.x - a.x) / 2;  // slope 1/2: every other step a tie
      // The swap moves the old b.x into b.y, then b.x is worked out anew from it to give a steep
      // line of about three rows per column. With a = (0,0) and b = (300,50), the swap gives
      // (50,300) and the result is (100,300). The comma keeps both steps under the one condition.
      if (i % 4 == 1) std::swap(b.x, b.y), b.x = a.x + (b.y - a.y) / 3;
      check(a, b);
      if (HasFatalFailure()) return;
    }
  }
  // Long lines whose middle crosses the bitmap, with slopes whose step fractions come
  // closest to a whole step there (dm = dM - 1 and its neighbours), where any rounding
  // of the step shows first.
  for (long long d : {1000LL, 65537LL, 1048575LL, 1048576LL, 1048577LL, 3000001LL}) {
    for (long long m : {d - 1, d - 2, d / 2 + 1, 1LL}) {
      for (bool steep : {false, true}) {
        const long long dx = steep ? m : d, dy = steep ? d : m;
        // Half the extent is taken off the bitmap's centre (320,48), so the middle of the line
        // lands there. For d = 1000 and m = 999 the line starts at (-180,-451); steps 500 and 501
        // both give k = 500, so the one step without a move along the shorter axis falls at
        // (320,49) and (321,49), in plain view.
        const POINT a{static_cast<LONG>(kW / 2 - dx / 2), static_cast<LONG>(kH / 2 - dy / 2)};
        check(a, {static_cast<LONG>(a.x + dx), static_cast<LONG>(a.y + dy)});
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST_F(GdiRaster, HugeCoordinatesAreClippedBeforeRasterising) {
  Canvas cv(16, 16);
  // The two ends are 2,000,000,000 apart on each axis, which still fits in 32 bits, but doubling
  // that distance, as the step rule does, no longer fits. The line passes through (0,0), so it
  // must light exactly the bitmap's main diagonal.
  MoveToEx(cv.dc(), -1000000000, -1000000000, nullptr);
  LineTo(cv.dc(), 1000000000, 1000000000);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(cv.at(i, i), kBlack) << i;
  EXPECT_EQ(cv.count(kBlack), 16) << cv.dump(test_name());

  UseBrush brush(cv.dc(), CreateSolidBrush(kRed));
  // The top side is 4,000,000,000 long, more than a 32-bit integer holds. At row 8 the triangle
  // still reaches about 1,000,000,000 to either side, so the pixel tested is far from any edge.
  POINT tri[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
  Polygon(cv.dc(), tri, 3);
  EXPECT_EQ(cv.at(8, 8), kRed);
  cv.clear(kWhite);
  // The outline lies far outside the bitmap, so no black shows and the fill alone must cover all
  // 256 pixels. The same holds for the rectangle below, whose width of 4,294,967,294 exceeds the
  // int range.
  Ellipse(cv.dc(), -1000000000, -1000000000, 1000000000, 1000000000);
  EXPECT_EQ(cv.count(kRed), 16 * 16) << cv.dump(test_name());
  cv.clear(kWhite);
  Rectangle(cv.dc(), -2147483647, -2147483647, 2147483647, 2147483647);
  EXPECT_EQ(cv.count(kRed), 16 * 16);
  UsePen wide(cv.dc(), PS_SOLID, 5, kBlack);
  POINT far_line[] = {{-2000000000, 8}, {2000000000, 8}};
  Polyline(cv.dc(), far_line, 2);
  // The rectangle's red is still there, so only black is counted. A 5-pixel stroke across the full
  // width gives 16 * 5 = 80 pixels, and its round ends are too far away to show.
  EXPECT_EQ(cv.count(kBlack), 16 * 5) << cv.dump(test_name());
}

// Expected result of ROP2 mode m, from its truth table: bit ((pen << 1) | dest) of m - 1.
COLORREF rop_expected(int m, COLORREF pen, COLORREF dst) {
  COLORREF r = 0;
  for (int bit = 0; bit < 24; ++bit) {
    int p = (pen >> bit) & 1, d = (dst >> bit) & 1;
    // R2_XORPEN is 7, so the table is 6, binary 0110. Pen 1 over destination 0 looks up bit 2 and
    // gives 1, while pen 1 over destination 1 looks up bit 3 and gives 0. The mode number is one
    // more than its table, hence the m - 1.
    r |= static_cast<COLORREF>(((m - 1) >> ((p << 1) | d)) & 1) << bit;
  }
  return r;
}

TEST_F(GdiRaster, AllSixteenRop2ModesAtThePixelWritePoint) {
  // In the red and green bytes all four pairings of a pen bit with a destination bit occur. Two
  // modes that differ in any entry of their truth table therefore give different colours, and no
  // mode can pass for another.
  const COLORREF pen_color = RGB(0x35, 0xCA, 0x0F), dst = RGB(0x5A, 0x3C, 0xF0);
  for (int m = R2_BLACK; m <= R2_WHITE; ++m) {
    Canvas cv(4, 4, dst);
    UsePen pen(cv.dc(), PS_SOLID, 1, pen_color);
    // SetROP2 returns the previous mode. The canvas is new in each round, so that is the default
    // R2_COPYPEN and not the mode of the round before.
    EXPECT_EQ(SetROP2(cv.dc(), m), R2_COPYPEN);
    EXPECT_EQ(GetROP2(cv.dc()), m);
    MoveToEx(cv.dc(), 0, 1, nullptr);
    LineTo(cv.dc(), 2, 1);  // pixels (0,1) and (1,1)
    // Fills go through the same point.
    UseBrush brush(cv.dc(), CreateSolidBrush(pen_color));
    SelectObject(cv.dc(), GetStockObject(NULL_PEN));
    Rectangle(cv.dc(), 0, 2, 3, 4);  // null pen: pixels [0,2) x [2,3)
    SCOPED_TRACE(m);
    EXPECT_EQ(cv.at(0, 1), rop_expected(m, pen_color, dst));
    EXPECT_EQ(cv.at(1, 1), rop_expected(m, pen_color, dst));
    EXPECT_EQ(cv.at(1, 2), rop_expected(m, pen_color, dst));
    // These three pixels border on what was drawn: the end point the line leaves out, the row
    // above the line, and the bottom row that a rectangle without a pen does not reach.
    EXPECT_EQ(cv.at(2, 1), dst);
    EXPECT_EQ(cv.at(0, 0), dst);
    EXPECT_EQ(cv.at(0, 3), dst);
    // FillRect and SetPixel are not affected by ROP2.
    HBRUSH b = CreateSolidBrush(pen_color);
    RECT r{3, 0, 4, 1};
    FillRect(cv.dc(), &r, b);
    DeleteObject(b);
    EXPECT_EQ(cv.at(3, 0), pen_color);
    SetPixel(cv.dc(), 3, 3, pen_color);
    EXPECT_EQ(cv.at(3, 3), pen_color);
  }
}

TEST_F(GdiRaster, NotXorDrawnTwiceRestoresEveryPixel) {
  Canvas cv(40, 40);
  std::mt19937 rng(3);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) SetPixel(cv.dc(), x, y, rng() & 0xFFFFFF);
  const std::vector<std::uint32_t> before = cv.pixels();
  auto draw_all = [&] {
    HDC dc = cv.dc();
    // Under this mode each write XORs the destination with the inverted source colour, so writing
    // the same colour again undoes it. Order does not matter either: pixels covered by several
    // shapes come back as long as both passes write them equally often.
    SetROP2(dc, R2_NOTXORPEN);
    {
      UsePen pen(dc, PS_SOLID, 0, RGB(10, 200, 30));
      POINT pl[] = {{2, 2}, {30, 5}, {4, 30}, {38, 38}, {2, 2}};
      Polyline(dc, pl, 5);
    }
    {
      UsePen pen(dc, PS_SOLID, 7, RGB(200, 0, 90));
      POINT pl[] = {{5, 35}, {20, 3}, {22, 36}, {36, 10}};
      Polyline(dc, pl, 4);
    }
    {
      // In the default OPAQUE mode the gaps between dashes and hatch lines are painted with the
      // background colour. These writes must obey ROP2 as well, because a plain copy there would
      // destroy pixels that the second pass could not bring back.
      UsePen pen(dc, PS_DASHDOT, 1, RGB(1, 2, 3));
      UseBrush br(dc, CreateHatchBrush(HS_DIAGCROSS, RGB(90, 90, 255)));
      POINT pg[] = {{3, 20}, {20, 1}, {37, 20}, {20, 39}};
      Polygon(dc, pg, 4);
      Ellipse(dc, 5, 5, 31, 25);
      Rectangle(dc, 10, 12, 35, 33);
      BeginPath(dc);
      POINT a[] = {{1, 1}, {39, 1}, {39, 39}, {1, 39}, {1, 1}};
      Polyline(dc, a, 5);
      POINT b[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
      Polyline(dc, b, 5);
      EndPath(dc);
      StrokeAndFillPath(dc);
    }
  };
  draw_all();
  // Without this check, a pass that drew nothing at all would satisfy the final comparison too.
  EXPECT_NE(cv.pixels(), before);
  draw_all();
  EXPECT_EQ(cv.pixels(), before) << cv.dump(test_name());
}

// With a one-pixel pen PolyPolyline paints each of its polylines as a Polyline call of its
// own would: last pixels left out and inner vertices written once per polyline, the dash
// pattern started afresh, overlaps XORed twice; solid and styled, clipped. (Wide pens
// stroke the polylines together, so that they write each pixel once.)
TEST_F(GdiRaster, PolyPolylineIsOnePolylineCallPerPolyline) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-8, 48);
  std::vector<POINT> points;
  std::vector<DWORD> counts;
  for (int i = 0; i < 30; ++i) {
    // The lengths cycle through 2, 3, 4 and 5 points. All polylines lie end to end in one array,
    // and only counts tells where one stops and the next begins.
    const DWORD n = 2 + i % 4;
    for (DWORD k = 0; k < n; ++k) points.push_back(POINT{coord(rng), coord(rng)});
    counts.push_back(n);
  }
  struct Case {
    int style, width, rop2, bk_mode;
  } cases[] = {
      {PS_SOLID, 0, R2_COPYPEN, OPAQUE},     {PS_SOLID, 1, R2_XORPEN, OPAQUE},
      {PS_DASH, 0, R2_COPYPEN, TRANSPARENT}, {PS_DOT, 1, R2_NOTXORPEN, OPAQUE},
      {PS_NULL, 0, R2_COPYPEN, OPAQUE},
  };
  for (const Case& c : cases) {
    Canvas batch(40, 40, kRed), single(40, 40, kRed);
    for (Canvas* cv : {&batch, &single}) {
      SetROP2(cv->dc(), c.rop2);
      SetBkMode(cv->dc(), c.bk_mode);
      // White differs from the red canvas, so gaps painted in OPAQUE mode can be told from gaps
      // left alone in TRANSPARENT mode.
      SetBkColor(cv->dc(), kWhite);
      cv->select_pen(c.style, c.width, RGB(20, 200, 90));
    }
    EXPECT_TRUE(
        PolyPolyline(batch.dc(), points.data(), counts.data(), static_cast<DWORD>(counts.size())));
    const POINT* p = points.data();
    for (DWORD n : counts) {
      Polyline(single.dc(), p, static_cast<int>(n));
      p += n;
    }
    EXPECT_EQ(batch.pixels(), single.pixels())
        << "style " << c.style << " width " << c.width << " rop2 " << c.rop2 << "\n"
        << batch.dump(test_name() + "_batch") << " " << single.dump(test_name() + "_single");
  }
  // A polyline of fewer than two points refuses the whole call before anything is drawn.
  Canvas cv(40, 40, kRed);
  cv.select_pen(PS_SOLID, 0, kBlack);
  // The valid polyline comes first on purpose: if the counts were checked one at a time while
  // drawing, it would already be on the bitmap when the short one was found.
  DWORD bad[] = {2, 1};
  EXPECT_FALSE(PolyPolyline(cv.dc(), points.data(), bad, 2));
  EXPECT_EQ(cv.count(kRed), 40 * 40);
}

TEST_F(GdiRaster, WidePensAreRoundAndWriteEachPixelOnce) {
  // The sharp turns make neighbouring strokes overlap at the joints. Under XOR on black, a pixel
  // covered by two strokes and written twice would go back to black, so the copy and XOR results
  // agree only if the strokes are merged before painting.
  POINT pl[] = {{4, 4}, {25, 6}, {6, 12}, {26, 26}, {8, 24}};
  Canvas copy(32, 32, kBlack), xr(32, 32, kBlack);
  {
    UsePen p1(copy.dc(), PS_SOLID, 5, kWhite);
    Polyline(copy.dc(), pl, 5);
    UsePen p2(xr.dc(), PS_SOLID, 5, kWhite);
    SetROP2(xr.dc(), R2_XORPEN);
    Polyline(xr.dc(), pl, 5);
  }
  EXPECT_EQ(copy.pixels(), xr.pixels())
      << xr.dump(test_name() + "_xor") << " " << copy.dump(test_name() + "_copy");
  // Thickness and round ends of a horizontal stroke.
  for (int w : {2, 3, 4, 5, 8}) {
    Canvas cv(30, 30);
    UsePen pen(cv.dc(), PS_SOLID, w, kBlack);
    POINT h[] = {{8, 15}, {20, 15}};
    Polyline(cv.dc(), h, 2);
    int rows = 0;
    // Column 14 lies in the middle of the stroke, so the round ends cannot affect the thickness
    // measured here.
    for (int y = 0; y < 30; ++y) rows += cv.at(14, y) == kBlack;
    EXPECT_EQ(rows, w) << "width " << w << "\n" << cv.map(kBlack);
    // Unlike a one-pixel line, a wide stroke covers both end points and reaches beyond them. For
    // width 5 the ends are at 8 - 2 = 6 and 20 + 2 = 22; for an even width such as 4 the division
    // rounds down, so only the shorter half, 1 pixel, is required.
    EXPECT_EQ(cv.at(8 - (w - 1) / 2, 15), kBlack) << "start cap, width " << w;
    EXPECT_EQ(cv.at(20 + (w - 1) / 2, 15), kBlack) << "end cap, width " << w;
    EXPECT_EQ(cv.at(8 - w, 15), kWhite);
  }
  // Width 0 and width 1 draw the same one-pixel line.
  Canvas a(16, 16), b(16, 16);
  POINT l[] = {{1, 2}, {14, 9}};
  {
    UsePen p0(a.dc(), PS_SOLID, 0, kBlack);
    Polyline(a.dc(), l, 2);
    UsePen p1(b.dc(), PS_SOLID, 1, kBlack);
    Polyline(b.dc(), l, 2);
  }
  EXPECT_EQ(a.pixels(), b.pixels());
  // The longer side is 14 - 1 = 13, and with the end point left out that is also the number of
  // pixels.
  EXPECT_EQ(a.count(kBlack), 13);
}

TEST_F(GdiRaster, StyledOnePixelPens) {
  struct Case {
    int style;
    const char* row;  // 24 pixels of one horizontal line from x = 0
  } cases[] = {
      {PS_SOLID, "xxxxxxxxxxxxxxxxxxxxxxxx"},      {PS_DOT, "xxx...xxx...xxx...xxx..."},
      {PS_DASH, "xxxxxxxxxxxxxxxxxx......"},       {PS_DASHDOT, "xxxxxxxxx......xxx......"},
      {PS_DASHDOTDOT, "xxxxxxxxx...xxx...xxx..."}, {PS_NULL, "........................"},
  };
  for (const Case& c : cases) {
    Canvas cv(30, 3, kRed);
    SetBkMode(cv.dc(), TRANSPARENT);
    UsePen pen(cv.dc(), c.style, 1, kBlack);
    MoveToEx(cv.dc(), 0, 1, nullptr);
    // Ending at x = 24 paints columns 0 to 23, the length over which each pattern in the table
    // completes a whole number of repeats.
    LineTo(cv.dc(), 24, 1);
    std::string got;
    for (int x = 0; x < 24; ++x) got += cv.at(x, 1) == kBlack ? 'x' : '.';
    EXPECT_EQ(got, c.row) << "style " << c.style;
    // The canvas has 30 * 3 = 90 pixels. If all but the dashes are still red, the gaps were left
    // alone and nothing outside the line was touched.
    EXPECT_EQ(cv.count(kRed), 90 - static_cast<int>(std::count(got.begin(), got.end(), 'x')));
  }
  // The pattern runs on along a polyline; OPAQUE gaps take the background colour.
  Canvas cv(12, 12, kRed);
  SetBkColor(cv.dc(), kWhite);
  UsePen pen(cv.dc(), PS_DOT, 0, kBlack);
  POINT pl[] = {{0, 0}, {4, 0}, {4, 8}};
  Polyline(cv.dc(), pl, 3);
  std::string got;
  // The first segment gives columns 0 to 3 and the second starts at the corner (4,0), the fifth
  // pixel of the pattern, which falls in a gap. Had the dots started afresh there, the second part
  // would begin with xxx. A '.' would mark a pixel that got neither colour.
  for (int x = 0; x < 4; ++x)
    got += cv.at(x, 0) == kBlack ? 'x' : cv.at(x, 0) == kWhite ? 'o' : '.';
  for (int y = 0; y < 8; ++y)
    got += cv.at(4, y) == kBlack ? 'x' : cv.at(4, y) == kWhite ? 'o' : '.';
  EXPECT_EQ(got,
            "xxxo"
            "ooxxxooo")
      << cv.map(kBlack);
}

TEST_F(GdiRaster, PolygonFillRules) {
  // A five-pointed star: its centre is outside under ALTERNATE, inside under WINDING.
  POINT star[] = {{16, 1}, {25, 30}, {1, 11}, {31, 11}, {7, 30}};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas cv(32, 32);
    UseBrush br(cv.dc(), CreateSolidBrush(kRed));
    SelectObject(cv.dc(), GetStockObject(NULL_PEN));
    // The call returns the mode it replaces, ALTERNATE on a new DC. The star's edges go round its
    // centre twice in the same direction, which is an even number of crossings but a winding
    // number other than zero.
    EXPECT_EQ(SetPolyFillMode(cv.dc(), mode), ALTERNATE);
    Polygon(cv.dc(), star, 5);
    EXPECT_EQ(cv.at(16, 16), mode == WINDING ? kRed : kWhite) << cv.map(kRed);
    EXPECT_EQ(cv.at(16, 5), kRed);
    EXPECT_EQ(cv.at(1, 1), kWhite);
  }
  // Right and bottom edges stay out of the fill; the outline covers them.
  Canvas cv(8, 8);
  UseBrush br(cv.dc(), CreateSolidBrush(kRed));
  HGDIOBJ old_pen = SelectObject(cv.dc(), GetStockObject(NULL_PEN));
  POINT sq[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  Polygon(cv.dc(), sq, 4);
  EXPECT_EQ(cv.count(kRed), 16) << cv.map(kRed);
  // The same 16 inside the square as on the whole canvas means that no red lies outside it.
  EXPECT_EQ(cv.count(kRed, 1, 1, 5, 5), 16);
  SelectObject(cv.dc(), old_pen);
  cv.clear(kWhite);
  Polygon(cv.dc(), sq, 4);
  EXPECT_EQ(cv.count(kBlack), 16) << cv.map(kBlack);  // outline 1..5 on each side
  // The 4x4 fill loses its first row and first column, 7 pixels, to the outline drawn over it,
  // leaving 16 - 7 = 9.
  EXPECT_EQ(cv.count(kRed), 9);
}

TEST_F(GdiRaster, RectangleEllipseAndFillRectCoverage) {
  Canvas cv(12, 12);
  UseBrush br(cv.dc(), CreateSolidBrush(kRed));
  Rectangle(cv.dc(), 1, 1, 6, 6);  // pen frame 1..5, brush inside 2..4
  EXPECT_EQ(cv.count(kBlack), 16) << cv.map(kBlack);
  EXPECT_EQ(cv.count(kRed, 2, 2, 5, 5), 9);
  EXPECT_EQ(cv.at(6, 6), kWhite);
  cv.clear(kWhite);
  HGDIOBJ old_pen = SelectObject(cv.dc(), GetStockObject(NULL_PEN));
  Rectangle(cv.dc(), 1, 1, 6, 6);  // no pen: one pixel smaller
  EXPECT_EQ(cv.count(kRed), 16) << cv.map(kRed);
  cv.clear(kWhite);
  RECT r{1, 1, 6, 6};
  HBRUSH b = CreateSolidBrush(kBlack);
  FillRect(cv.dc(), &r, b);
  EXPECT_EQ(cv.count(kBlack), 25);
  EXPECT_EQ(cv.count(kBlack, 1, 1, 6, 6), 25);
  // FillRect takes a rectangle with swapped corners as empty and does not put them in order,
  // whereas CreateRectRgn does reorder them, as RegionCalls shows.
  RECT inverted{6, 6, 1, 1};
  cv.clear(kWhite);
  FillRect(cv.dc(), &inverted, b);
  EXPECT_EQ(cv.count(kBlack), 0);
  DeleteObject(b);
  SelectObject(cv.dc(), old_pen);
  cv.clear(kWhite);
  Ellipse(cv.dc(), 1, 1, 11, 11);
  EXPECT_EQ(cv.at(6, 6), kRed);
  EXPECT_EQ(cv.at(1, 1), kWhite);
  EXPECT_EQ(cv.at(10, 10), kWhite);
  // Column 11 has 12 pixels and row 11 adds another 11, because the shared corner is counted with
  // the column. Together they show that the right and bottom of the box are exclusive.
  EXPECT_EQ(cv.count(kWhite, 11, 0, 12, 12) + cv.count(kWhite, 0, 11, 11, 12), 12 + 11);
  EXPECT_EQ(cv.at(1, 5), kBlack);
  EXPECT_EQ(cv.at(10, 5), kBlack);
  EXPECT_EQ(cv.at(5, 1), kBlack);
  EXPECT_EQ(cv.at(5, 10), kBlack) << cv.map(kBlack);
}

TEST_F(GdiRaster, FrameRectArcAndPolyPolygon) {
  Canvas cv(12, 12);
  HBRUSH b = CreateSolidBrush(kRed);
  RECT r{1, 1, 6, 5};
  FrameRect(cv.dc(), &r, b);
  // The rectangle is 5 by 4 pixels, so a frame one pixel thick has 2 * (5 + 4) - 4 = 14.
  EXPECT_EQ(cv.count(kRed), 14) << cv.map(kRed);
  EXPECT_EQ(cv.count(kRed, 2, 2, 5, 4), 0);
  DeleteObject(b);
  cv.clear(kWhite);
  // The upper half of a circle, counter-clockwise from the right to the left.
  Arc(cv.dc(), 1, 1, 11, 11, 11, 6, 0, 6);
  // Rows 5 and 6, where the arc has its ends, are left out of both counts, so the test does not
  // depend on exactly which pixel the arc stops at.
  EXPECT_GT(cv.count(kBlack, 0, 0, 12, 5), 10) << cv.map(kBlack);
  EXPECT_EQ(cv.count(kBlack, 0, 7, 12, 12), 0) << cv.map(kBlack);
  cv.clear(kWhite);
  UseBrush br(cv.dc(), CreateSolidBrush(kRed));
  SelectObject(cv.dc(), GetStockObject(NULL_PEN));
  POINT pts[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {6, 6}, {10, 6}, {10, 10}, {6, 10}};
  int counts[] = {4, 4};
  ASSERT_TRUE(PolyPolygon(cv.dc(), pts, counts, 2));
  EXPECT_EQ(cv.count(kRed), 32);
  int bad_counts[] = {4, 1};
  EXPECT_FALSE(PolyPolygon(cv.dc(), pts, bad_counts, 2));
}

TEST_F(GdiRaster, HatchBrushesHonourTheBackgroundMode) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Canvas cv(16, 16, kRed);
    SetBkMode(cv.dc(), mode);
    SetBkColor(cv.dc(), kWhite);
    HBRUSH b = CreateHatchBrush(HS_CROSS, kBlack);
    RECT r{0, 0, 16, 16};
    FillRect(cv.dc(), &r, b);
    DeleteObject(b);
    int hatched = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // The hatch repeats every 8 pixels from the bitmap's origin. On 16x16 that makes two
        // columns and two rows of 16 pixels with 4 crossings counted once, 64 - 4 = 60.
        bool on = x % 8 == 0 || y % 8 == 0;
        hatched += on;
        COLORREF want = on ? kBlack : (mode == OPAQUE ? kWhite : kRed);
        ASSERT_EQ(cv.at(x, y), want) << x << "," << y << cv.dump(test_name());
      }
    EXPECT_EQ(hatched, 60);
  }
  for (int style : {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_DIAGCROSS}) {
    Canvas cv(8, 8);
    HBRUSH b = CreateHatchBrush(style, kBlack);
    RECT r{0, 0, 8, 8};
    FillRect(cv.dc(), &r, b);
    DeleteObject(b);
    // A single set of lines puts one pixel in each row or column of the 8x8 tile, or fills one of
    // them, which is 8 either way. The 16 for HS_DIAGCROSS means that its two diagonals share no
    // pixel.
    EXPECT_EQ(cv.count(kBlack), style == HS_DIAGCROSS ? 16 : 8) << style << "\n" << cv.map(kBlack);
  }
  EXPECT_EQ(CreateHatchBrush(17, kBlack), nullptr);
}

TEST_F(GdiRaster, PathFiguresFillTogetherSoHolesWork) {
  struct Case {
    int mode;
    bool reverse_inner;
    bool hole;
  } cases[] = {{ALTERNATE, false, true}, {WINDING, false, false}, {WINDING, true, true}};
  for (const Case& c : cases) {
    Canvas cv(24, 24);
    UseBrush br(cv.dc(), CreateSolidBrush(kRed));
    SelectObject(cv.dc(), GetStockObject(NULL_PEN));
    SetPolyFillMode(cv.dc(), c.mode);
    ASSERT_TRUE(BeginPath(cv.dc()));
    POINT outer[] = {{2, 2}, {22, 2}, {22, 22}, {2, 22}};
    POINT inner[] = {{8, 8}, {16, 8}, {16, 16}, {8, 16}};
    // Both squares are listed in the same direction, so under WINDING the inner one has winding
    // number 2 and is filled. Reversing it makes the sum 1 - 1 = 0, which opens a hole. ALTERNATE
    // ignores direction and needs no reversal.
    if (c.reverse_inner) std::reverse(std::begin(inner), std::end(inner));
    MoveToEx(cv.dc(), outer[0].x, outer[0].y, nullptr);
    // The figure starts at the current position set by MoveToEx, so only the remaining three
    // points are passed. CloseFigure then ends it, so that the Polygon that follows becomes a
    // separate figure of the same path.
    PolylineTo(cv.dc(), outer + 1, 3);
    CloseFigure(cv.dc());
    Polygon(cv.dc(), inner, 4);
    ASSERT_TRUE(EndPath(cv.dc()));
    EXPECT_EQ(cv.count(kRed), 0) << "nothing is drawn while the path is built";
    ASSERT_TRUE(FillPath(cv.dc()));
    EXPECT_EQ(cv.at(12, 12), c.hole ? kWhite : kRed) << cv.map(kRed);
    EXPECT_EQ(cv.at(4, 4), kRed);
    EXPECT_EQ(cv.count(kRed), c.hole ? 400 - 64 : 400);
    EXPECT_FALSE(FillPath(cv.dc())) << "the path is used up";
  }
  Canvas cv(8, 8);
  EXPECT_FALSE(StrokeAndFillPath(cv.dc()));
  EXPECT_FALSE(EndPath(cv.dc()));
}

TEST_F(GdiRaster, StrokeAndFillPathDrawsOutlineOverTheFill) {
  Canvas cv(12, 12);
  UseBrush br(cv.dc(), CreateSolidBrush(kRed));
  BeginPath(cv.dc());
  POINT pl[] = {{1, 1}, {10, 1}, {10, 10}, {1, 10}, {1, 1}};
  Polyline(cv.dc(), pl, 5);
  EndPath(cv.dc());
  ASSERT_TRUE(StrokeAndFillPath(cv.dc()));
  EXPECT_EQ(cv.count(kBlack), 36) << cv.map(kBlack);
  // The fill covers 9 * 9 = 81 pixels, and the stroke paints over its first row and column, 17 of
  // them, leaving 64. In the opposite order the fill would hide those 17 outline pixels.
  EXPECT_EQ(cv.count(kRed), 64) << cv.map(kRed);
}

TEST_F(GdiRaster, ClipRegionsCopyAndRemove) {
  Canvas cv(20, 20);
  POINT tri[] = {{0, 0}, {20, 0}, {0, 20}};
  HRGN rgn = CreatePolygonRgn(tri, 3, ALTERNATE);
  HRGN hole = CreateRectRgn(2, 2, 6, 6);
  // The destination is also the first source, so the result must not be written over the triangle
  // while it is still being read.
  ASSERT_EQ(CombineRgn(rgn, rgn, hole, RGN_DIFF), COMPLEXREGION);
  EXPECT_EQ(SelectClipRgn(cv.dc(), rgn), COMPLEXREGION);
  DeleteObject(rgn);  // the DC keeps its own copy
  DeleteObject(hole);
  HBRUSH b = CreateSolidBrush(kRed);
  RECT all{0, 0, 20, 20};
  FillRect(cv.dc(), &all, b);
  MoveToEx(cv.dc(), 0, 3, nullptr);
  LineTo(cv.dc(), 20, 3);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // A pixel counts by its centre: x + 0.5 + y + 0.5 < 20 gives x + y < 19. Where x + y is
      // exactly 19 the centre lies on the slanted right-hand edge, which is excluded.
      bool in = x + y < 19 && !(x >= 2 && x < 6 && y >= 2 && y < 6);
      COLORREF want = !in ? kWhite : y == 3 ? kBlack : kRed;
      ASSERT_EQ(cv.at(x, y), want) << x << "," << y << " " << cv.dump(test_name());
    }
  RECT box;
  EXPECT_EQ(GetClipBox(cv.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  // Row 18 still holds the pixel at x = 0, but row 19 holds none, so the exclusive bottom is 19
  // although the triangle's corner is at 20.
  EXPECT_EQ(box.bottom, 19);
  EXPECT_EQ(SelectClipRgn(cv.dc(), nullptr), SIMPLEREGION);
  FillRect(cv.dc(), &all, b);
  EXPECT_EQ(cv.count(kRed), 400);
  DeleteObject(b);
}

TEST_F(GdiRaster, RegionCalls) {
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15),
       d = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode;
    int result;
    POINT in, out;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {6, 6}, {2, 2}},    {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
      {RGN_XOR, COMPLEXREGION, {2, 2}, {6, 6}},   {RGN_DIFF, COMPLEXREGION, {2, 2}, {12, 12}},
      {RGN_COPY, SIMPLEREGION, {2, 2}, {12, 12}},
  };
  // The destination d is reused, and each call replaces what it held. The point (12,2) for RGN_OR
  // lies inside the common bounding box but in neither square, so a result that kept only the box
  // would fail.
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.result) << c.mode;
    EXPECT_TRUE(PtInRegion(d, c.in.x, c.in.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(d, c.out.x, c.out.y)) << c.mode;
  }
  RECT box;
  EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_FALSE(PtInRegion(a, 10, 5)) << "right edge excluded";
  HRGN inv = CreateRectRgn(10, 10, 0, 0);
  EXPECT_TRUE(PtInRegion(inv, 0, 0)) << "inverted corners are put in order";
  for (HRGN r : {a, b, d, inv}) DeleteObject(r);
  int counts[] = {3, 3};
  POINT pts[] = {{0, 0}, {10, 0}, {0, 10}, {20, 20}, {30, 20}, {20, 30}};
  HRGN pp = CreatePolyPolygonRgn(pts, counts, 2, ALTERNATE);
  EXPECT_TRUE(PtInRegion(pp, 2, 2));
  EXPECT_TRUE(PtInRegion(pp, 22, 22));
  EXPECT_FALSE(PtInRegion(pp, 15, 15));
  DeleteObject(pp);
  POINT huge[] = {{-1000000000, -1000000000}, {1000000000, -1000000000}, {0, 1000000000}};
  HRGN big = CreatePolygonRgn(huge, 3, WINDING);
  EXPECT_TRUE(PtInRegion(big, 0, 0));
  EXPECT_TRUE(PtInRegion(big, -30000, -30000));
  // The range ends at 131072, so row 200000 is outside it, although the triangle as given would
  // contain this point.
  EXPECT_FALSE(PtInRegion(big, 0, 200000)) << "regions end at +-2^17";
  Canvas cv(8, 8);
  SelectClipRgn(cv.dc(), big);
  DeleteObject(big);
  cv.clear(RGB(0, 0, 0));
  EXPECT_EQ(cv.count(RGB(0, 0, 0)), 64);
  EXPECT_EQ(CreatePolyPolygonRgn(nullptr, counts, 2, ALTERNATE), nullptr);
  EXPECT_EQ(CreatePolyPolygonRgn(pts, counts, 2, 7), nullptr);
}

// Polygon regions clamp their points to +-2^17 before they are built, as rectangles do:
// far-out points give the region of the clamped points (not the true shape cut at the
// range), and the work is bounded by the range, however far out they lie.
TEST_F(GdiRaster, PolygonRegionFromFarPointsIsTheRegionOfTheClampedPoints) {
  constexpr int L = 1 << 17;
  constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    // Clamping changes the slopes as well as the extent. The true ThinSliver is still almost 20
    // rows high at x = 131072, while the clamped one has narrowed to a point there.
    std::vector<POINT> far, clamped;
    int fill_mode;
  } cases[] = {
      {"ThinSliver", {{0, 0}, {hi, 10}, {0, 20}}, {{0, 0}, {L, 10}, {0, 20}}, ALTERNATE},
      {"BothEnds", {{lo, 0}, {hi, 5}, {3, 30}}, {{-L, 0}, {L, 5}, {3, 30}}, WINDING},
      {"WholeRange",
       {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}},
       {{-L, -L}, {L, -L}, {L, L}, {-L, L}},
       ALTERNATE},
      {"Bowtie",
       {{lo, -40}, {hi, 40}, {hi, -40}, {lo, 40}},
       {{-L, -40}, {L, 40}, {L, -40}, {-L, 40}},
       WINDING},
  };
  HRGN diff = CreateRectRgn(0, 0, 0, 0);
  for (const Case& c : cases) {
    HRGN far = CreatePolygonRgn(c.far.data(), static_cast<int>(c.far.size()), c.fill_mode);
    HRGN want = CreatePolygonRgn(c.clamped.data(), static_cast<int>(c.clamped.size()), c.fill_mode);
    ASSERT_NE(far, nullptr) << c.name;
    RECT box;
    // Two empty regions would also have an empty XOR, so the expected region must first be shown
    // to hold something.
    EXPECT_NE(GetRgnBox(want, &box), NULLREGION) << c.name;
    // XOR keeps the pixels that are in just one of the two regions, so an empty result means they
    // are equal over the whole range, with no need for sample points.
    EXPECT_EQ(CombineRgn(diff, far, want, RGN_XOR), NULLREGION) << c.name;
    DeleteObject(far);
    DeleteObject(want);
  }
  DeleteObject(diff);
}

TEST_F(GdiRaster, GradientFillHitsBothEndColoursExactly) {
  for (ULONG mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V}) {
    Canvas cv(12, 12);
    // Vertex channels have 16 bits and the bitmap keeps the upper 8, so 0xFF00 becomes 0xFF and
    // 0x1200 becomes 0x12. The second vertex at 11 is exclusive, yet the last painted pixel, 10,
    // must already have its full colour.
    TRIVERTEX v[2] = {{1, 1, 0xFF00, 0x0000, 0x1200, 0}, {11, 11, 0x0000, 0x8000, 0xFF00, 0}};
    GRADIENT_RECT gr{0, 1};
    ASSERT_TRUE(GradientFill(cv.dc(), v, 2, &gr, 1, mode));
    bool h = mode == GRADIENT_FILL_RECT_H;
    EXPECT_EQ(cv.at(1, 1), RGB(0xFF, 0, 0x12));
    EXPECT_EQ(cv.at(10, 10), RGB(0, 0x80, 0xFF)) << cv.dump(test_name());
    EXPECT_EQ(cv.at(h ? 10 : 1, h ? 1 : 10), RGB(0, 0x80, 0xFF));
    EXPECT_EQ(cv.at(11, 11), kWhite);
    EXPECT_EQ(cv.at(0, 0), kWhite);
    // Starting above the largest channel value lets the first pixel pass. From there red may stay
    // level or fall, but must not rise on its way from 255 to 0.
    int prev = 256;
    for (int i = 1; i < 11; ++i) {
      int r = GetRValue(cv.at(h ? i : 5, h ? 5 : i));
      EXPECT_LE(r, prev);
      prev = r;
    }
  }
  Canvas cv(4, 4);
  TRIVERTEX v[2] = {};
  // Index 5 points past the two vertices given, so the call must be refused before any vertex is
  // read through it.
  GRADIENT_RECT bad{0, 5};
  EXPECT_FALSE(GradientFill(cv.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
  EXPECT_FALSE(GradientFill(nullptr, v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

}  // namespace
