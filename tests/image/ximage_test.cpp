// CxImage in memory: creation, DIB layout, pixel access, lines, alpha, transparency,
// copies and turning.
#include "platform/image/ximage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "tests/image/support_image.h"

using image_test::dump;
using image_test::make_pattern;
using image_test::pattern;

namespace {

// Compares the colour only. rgbReserved is ignored, so alpha has to be checked separately wherever
// it matters.
bool same(RGBQUAD a, RGBQUAD b) {
  return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

const RGBQUAD kBlack{0, 0, 0, 0};
// RGBQUAD order is blue, green, red, reserved, so the third value is the red one. This equals
// RGB(255, 0, 0) as passed to DrawLine.
const RGBQUAD kRed{0, 0, 255, 0};

TEST(CxImageEmpty, AnswersNothingAndRefusesWork) {
  CxImage img(CXIMAGE_FORMAT_PNG);
  EXPECT_EQ(img.GetDIB(), nullptr);
  EXPECT_EQ(img.GetWidth(), 0u);
  EXPECT_EQ(img.GetHeight(), 0u);
  EXPECT_EQ(img.GetBpp(), 0);
  EXPECT_EQ(img.GetSize(), 0u);
  EXPECT_EQ(img.GetBits(0), nullptr);
  EXPECT_EQ(img.GetType(), static_cast<DWORD>(CXIMAGE_FORMAT_PNG));
  EXPECT_TRUE(same(img.GetPixelColor(0, 0), kBlack));
  // With no pixels to write to, both drawing calls must return quietly, and the last check of this
  // test shows that they did not create a picture.
  img.SetPixelColor(0, 0, kRed);
  img.DrawLine(0, 10, 0, 10, RGB(255, 0, 0));
  EXPECT_FALSE(img.AlphaCreate());
  EXPECT_FALSE(img.RotateLeft());
  EXPECT_FALSE(img.Rotate2(30));
  EXPECT_FALSE(
      img.Save(image_test::temp_path("empty_never_written.png").c_str(), CXIMAGE_FORMAT_PNG));
  EXPECT_EQ(img.GetDIB(), nullptr);
}

TEST(CxImageCreate, MakesBlackBottomUpDib) {
  CxImage img;
  BYTE* bits = img.Create(5, 3, 24, CXIMAGE_FORMAT_JPG);
  ASSERT_NE(bits, nullptr);
  const auto* h = static_cast<const BITMAPINFOHEADER*>(img.GetDIB());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->biSize, sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(h->biWidth, 5);
  EXPECT_EQ(h->biHeight, 3);  // bottom-up
  EXPECT_EQ(h->biBitCount, 24);
  EXPECT_EQ(h->biCompression, static_cast<DWORD>(BI_RGB));
  // Rows are padded to a multiple of four bytes: 5 pixels * 3 bytes = 15, rounded up to 16. Three
  // such rows give the 48 bytes of biSizeImage.
  EXPECT_EQ(img.GetEffWidth(), 16u);  // 15 bytes padded to 16
  EXPECT_EQ(h->biSizeImage, 48u);
  EXPECT_EQ(img.GetSize(), 40u + 48u);
  // A 24-bit picture has no palette, so the pixels follow the 40-byte header directly. Row 2 then
  // starts 2 * 16 = 32 bytes further on, and row 3 does not exist.
  EXPECT_EQ(bits, static_cast<BYTE*>(img.GetDIB()) + 40);
  EXPECT_EQ(img.GetBits(2), bits + 32);
  EXPECT_EQ(img.GetBits(3), nullptr);
  EXPECT_EQ(img.GetType(), static_cast<DWORD>(CXIMAGE_FORMAT_JPG));
  for (long y = 0; y < 3; ++y)
    for (long x = 0; x < 5; ++x) EXPECT_TRUE(same(img.GetPixelColor(x, y), kBlack));
}

TEST(CxImageCreate, RefusesSizesOutsideTheLimits) {
  // Either side may be 1 to 65535. 20000 x 20000 passes that test but needs 20000 * 60000 = 1.2
  // billion bytes, so the total size is limited as well.
  struct Case {
    DWORD w, h;
  } cases[] = {{0, 10}, {10, 0}, {65536, 1}, {1, 65536}, {20000, 20000}, {0xffffffffu, 2}};
  for (const Case& c : cases) {
    CxImage img;
    // A valid picture is made first to show that a refused Create also drops the old one instead
    // of leaving it in place.
    img.Create(4, 4);
    EXPECT_EQ(img.Create(c.w, c.h), nullptr) << c.w << "x" << c.h;
    EXPECT_EQ(img.GetDIB(), nullptr) << c.w << "x" << c.h;
  }
  CxImage edge;
  EXPECT_NE(edge.Create(65535, 1), nullptr);
}

TEST(CxImagePixels, RowsCountFromTheBottomAndColoursAreBgr) {
  CxImage img;
  ASSERT_NE(img.Create(3, 2), nullptr);
  img.SetPixelColor(1, 0, RGB(10, 20, 30));  // COLORREF: red lowest
  const BYTE* bottom = img.GetBits(0);
  // Pixel 1 starts at byte 3 of its row, because each pixel takes three bytes.
  EXPECT_EQ(bottom[3], 30);  // blue
  EXPECT_EQ(bottom[4], 20);
  EXPECT_EQ(bottom[5], 10);  // red
  RGBQUAD c = img.GetPixelColor(1, 0);
  EXPECT_EQ(c.rgbRed, 10);
  EXPECT_EQ(c.rgbGreen, 20);
  EXPECT_EQ(c.rgbBlue, 30);
  EXPECT_EQ(c.rgbReserved, 0);
  // Out of range: reads answer black, writes do nothing.
  img.SetPixelColor(5, 5, RGB(255, 255, 255));
  img.SetPixelColor(-1, 0, RGB(255, 255, 255));
  // The first pair fixes the element type for the rest of the list. The LONG_MAX and LONG_MIN
  // entry would expose a range check that overflows while computing an offset.
  for (auto [x, y] : {std::pair{-1L, 0L}, {3L, 0L}, {0L, 2L}, {0L, -1L}, {LONG_MAX, LONG_MIN}})
    EXPECT_TRUE(same(img.GetPixelColor(x, y), kBlack)) << x << "," << y;
  // A 24-bit pixel has no palette entry to name, so the index is 0 whatever its colour.
  EXPECT_EQ(img.GetPixelIndex(1, 0), 0);
}

TEST(CxImageDrawLine, RowZeroIsTheTopAndEndsAreIncluded) {
  CxImage img;
  ASSERT_NE(img.Create(5, 4), nullptr);
  // Both x values come before both y values, unlike the usual point-by-point order. Swapping the
  // middle two arguments still compiles but draws another line.
  img.DrawLine(0, 4, 0, 0, RGB(255, 0, 0));  // x0, x1, y0, y1: top row
  img.DrawLine(2, 2, 1, 3, RGB(0, 255, 0));  // vertical below it
  for (long x = 0; x < 5; ++x)
    EXPECT_TRUE(same(img.GetPixelColor(x, 3), kRed)) << dump("drawline_top", img);
  // DrawLine counts y from the top and GetPixelColor from the bottom. In a picture 4 high, line
  // rows 1 to 3 are therefore pixel rows 2 to 0.
  for (long y = 0; y < 3; ++y)
    EXPECT_EQ(img.GetPixelColor(2, y).rgbGreen, 255) << dump("drawline_top", img);
  EXPECT_TRUE(same(img.GetPixelColor(0, 0), kBlack));
}

TEST(CxImageDrawLine, IsClippedToThePicture) {
  struct Case {
    int x0, x1, y0, y1;
    // The number of white pixels that must remain inside the 5 x 5 picture after clipping.
    int expected_lit;
  } cases[] = {
      {-10, 20, -10, 20, 5},                // diagonal through the whole 5x5 picture
      {-100, -1, 0, 4, 0},                  // wholly left of it
      {0, 4, 7, 9, 0},                      // wholly below it
      {INT_MIN / 2, INT_MAX / 2, 2, 2, 5},  // far ends, middle row
      {3, 3, 3, 3, 1},                      // one point
  };
  for (const Case& c : cases) {
    CxImage img;
    ASSERT_NE(img.Create(5, 5), nullptr);
    // The case with far ends spans INT_MAX / 2 - INT_MIN / 2 = 2147483647 columns, the largest
    // int. Walking it point by point would be very slow, and a slightly wider span would overflow
    // int.
    img.DrawLine(c.x0, c.x1, c.y0, c.y1, RGB(255, 255, 255));
    int lit = 0;
    for (long y = 0; y < 5; ++y)
      for (long x = 0; x < 5; ++x) lit += img.GetPixelColor(x, y).rgbRed == 255;
    EXPECT_EQ(lit, c.expected_lit)
        << c.x0 << " " << c.x1 << " " << c.y0 << " " << c.y1 << " " << dump("drawline_clip", img);
  }
  // The count alone would accept five pixels in the wrong places, so the diagonal is drawn again
  // and checked by position. Point (i, i) from the top is row 4 - i from the bottom.
  CxImage diag;
  ASSERT_NE(diag.Create(5, 5), nullptr);
  diag.DrawLine(-10, 20, -10, 20, RGB(255, 255, 255));
  for (long i = 0; i < 5; ++i)
    EXPECT_EQ(diag.GetPixelColor(i, 4 - i).rgbRed, 255) << dump("drawline_diag", diag);
}

TEST(CxImageAlpha, PlaneIsCreatedOpaqueAndSetAsAWhole) {
  CxImage img = make_pattern(3, 2);
  EXPECT_FALSE(img.AlphaIsValid());
  // A picture without an alpha plane answers 255 for its pixels, so callers can treat it as opaque
  // without asking first.
  EXPECT_EQ(img.AlphaGet(1, 1), 255);
  ASSERT_TRUE(img.AlphaCreate());
  EXPECT_TRUE(img.AlphaIsValid());
  EXPECT_EQ(img.GetPixelColor(2, 1, true).rgbReserved, 255);
  img.AlphaSet(100);
  EXPECT_EQ(img.GetPixelColor(2, 1, true).rgbReserved, 100);
  // Without the alpha flag the reserved byte reads 0, even though the plane holds 100 here.
  EXPECT_EQ(img.GetPixelColor(2, 1, false).rgbReserved, 0);
  EXPECT_TRUE(same(img.GetPixelColor(2, 1), pattern(2, 1)));  // colour untouched
  RGBQUAD c = pattern(0, 0);
  c.rgbReserved = 7;
  // With the last argument true, rgbReserved is written to the alpha plane along with the colour.
  img.SetPixelColor(0, 0, c, true);
  EXPECT_EQ(img.AlphaGet(0, 0), 7);
  EXPECT_EQ(img.AlphaGetPointer()[0], 7);  // bottom-left is the first byte

  CxImage other = make_pattern(2, 2);
  other.AlphaSet(0);  // creates the plane when absent
  EXPECT_TRUE(other.AlphaIsValid());
  EXPECT_EQ(other.AlphaGet(1, 1), 0);
}

TEST(CxImageTransparency, IndexSwitchesTheColourOn) {
  CxImage img = make_pattern(2, 2);
  EXPECT_FALSE(img.IsTransparent());
  EXPECT_EQ(img.GetTransIndex(), -1);
  // The index is 0 here, and since IsTransparent tests for a non-negative index, that is enough to
  // switch transparency on.
  img.SetTransIndex(img.GetPixelIndex(0, 0));
  img.SetTransColor(img.GetPixelColor(0, 0, true));
  EXPECT_TRUE(img.IsTransparent());
  EXPECT_TRUE(same(img.GetTransColor(), pattern(0, 0)));
  // A negative value other than -1 must switch transparency off too, so callers should test the
  // sign and not compare with -1.
  img.SetTransIndex(-5);
  EXPECT_FALSE(img.IsTransparent());
}

TEST(CxImageCopy, FlagsChooseWhatIsCopied) {
  CxImage src = make_pattern(4, 3);
  src.AlphaSet(80);
  src.SetXDPI(150);
  src.SetYDPI(75);
  src.SetTransIndex(0);

  // The first flag governs the pixels and the last one the alpha plane, as the two partial copies
  // below show.
  CxImage all(src, true, true, true);
  EXPECT_EQ(image_test::max_diff(all, src), 0);
  EXPECT_TRUE(all.AlphaIsValid());
  EXPECT_EQ(all.AlphaGet(3, 2), 80);
  EXPECT_EQ(all.GetXDPI(), 150);
  EXPECT_EQ(all.GetYDPI(), 75);
  EXPECT_TRUE(all.IsTransparent());
  EXPECT_NE(all.GetDIB(), src.GetDIB());
  // Writing to the copy and then reading the source shows that the two do not share pixel memory.
  all.SetPixelColor(0, 0, RGB(1, 2, 3));  // a deep copy
  EXPECT_TRUE(same(src.GetPixelColor(0, 0), pattern(0, 0)));

  // Without the pixel flag the copy still gets a picture of the same size, but a black one.
  CxImage no_pixels(src, false, true, true);
  EXPECT_EQ(no_pixels.GetWidth(), 4u);
  EXPECT_EQ(no_pixels.GetHeight(), 3u);
  EXPECT_TRUE(same(no_pixels.GetPixelColor(3, 2), kBlack));

  CxImage no_alpha(src, true, true, false);
  EXPECT_FALSE(no_alpha.AlphaIsValid());
  EXPECT_EQ(image_test::max_diff(no_alpha, src), 0);

  CxImage assigned;
  assigned = src;
  EXPECT_EQ(image_test::max_diff(assigned, src), 0);
  // The braces matter: with round brackets this would declare a function instead of a variable.
  CxImage empty_copy{CxImage()};
  EXPECT_EQ(empty_copy.GetDIB(), nullptr);
}

// (x, y) of the source, y up, after a counter-clockwise quarter turn of a w x h picture.
std::pair<long, long> left_of(long x, long y, long h) {
  // For a picture 2 high, the top-left pixel (0, 1) goes to (2 - 1 - 1, 0) = (0, 0), the
  // bottom-left corner.
  return {h - 1 - y, x};
}

TEST(CxImageRotate, QuarterTurnsAreExact) {
  const long w = 3, h = 2;
  CxImage src = make_pattern(w, h);
  // The two resolutions differ on purpose. A quarter turn swaps the axes, so the horizontal and
  // vertical values must change places along with width and height.
  src.SetXDPI(300);
  src.SetYDPI(100);
  CxImage left(src);
  ASSERT_TRUE(left.RotateLeft());
  ASSERT_EQ(left.GetWidth(), static_cast<DWORD>(h));
  ASSERT_EQ(left.GetHeight(), static_cast<DWORD>(w));
  EXPECT_EQ(left.GetXDPI(), 100);
  EXPECT_EQ(left.GetYDPI(), 300);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      auto [nx, ny] = left_of(x, y, h);
      EXPECT_TRUE(same(left.GetPixelColor(nx, ny), pattern(x, y)))
          << x << "," << y << " " << dump("rotate_left", left);
    }
  // The top-left corner goes to the bottom-left: counter-clockwise as seen.
  EXPECT_TRUE(same(left.GetPixelColor(0, 0), pattern(0, h - 1)));

  // Turning right must undo turning left exactly, because quarter turns only move pixels and never
  // blend them.
  CxImage back(left);
  ASSERT_TRUE(back.RotateRight());
  EXPECT_EQ(image_test::max_diff(back, src), 0) << dump("rotate_back", back);

  CxImage four(src);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(four.RotateLeft());
  EXPECT_EQ(image_test::max_diff(four, src), 0);

  // A right turn is checked against three left turns, so the two directions are tied together
  // independently of the expected positions above.
  CxImage right(src);
  ASSERT_TRUE(right.RotateRight());
  CxImage three_left(src);
  for (int i = 0; i < 3; ++i) three_left.RotateLeft();
  EXPECT_EQ(image_test::max_diff(right, three_left), 0);
}

TEST(CxImageRotate, RightAnglesThroughRotate2MatchQuarterTurns) {
  CxImage src = make_pattern(4, 3);
  src.AlphaSet(200);
  // Angles are counter-clockwise degrees, reduced to a full turn: -90 equals 270, so three left
  // turns, and 450 equals 90, so one.
  struct Case {
    float deg;
    int lefts;
  } cases[] = {{90, 1}, {180, 2}, {270, 3}, {-90, 3}, {450, 1}, {0, 0}, {360, 0}};
  for (const Case& c : cases) {
    CxImage a(src), b(src);
    ASSERT_TRUE(a.Rotate2(c.deg, nullptr, CxImage::IM_BILINEAR, CxImage::OM_BACKGROUND, nullptr,
                          true, false));
    for (int i = 0; i < c.lefts; ++i) b.RotateLeft();
    EXPECT_EQ(image_test::max_diff(a, b), 0) << c.deg << " " << dump("rotate2_right_angle", a);
    EXPECT_TRUE(a.AlphaIsValid());
  }
}

TEST(CxImageRotate, AnyAngleTurnsCounterClockwiseIntoTheBoundingBox) {
  // A 9x9 black picture with one red pixel two to the right of the centre.
  CxImage img;
  ASSERT_NE(img.Create(9, 9), nullptr);
  // The centre of a 9 x 9 picture is (4, 4), so this pixel lies two to the right. A quarter turn
  // counter-clockwise puts it two above, at (4, 6), as y counts upwards.
  img.SetPixelColor(6, 4, RGB(255, 0, 0));
  CxImage turned(img);
  // Switching the right-angle shortcut off sends 90 degrees through the general rotation, where
  // the result is still known exactly.
  ASSERT_TRUE(turned.Rotate2(90, nullptr, CxImage::IM_NEAREST_NEIGHBOUR, CxImage::OM_BACKGROUND,
                             nullptr,
                             /*optimizeRightAngles=*/false, false));
  ASSERT_EQ(turned.GetWidth(), 9u);
  ASSERT_EQ(turned.GetHeight(), 9u);
  EXPECT_EQ(turned.GetPixelColor(4, 6).rgbRed, 255)
      << dump("rotate2_direction", turned);  // now above

  CxImage box = make_pattern(10, 10);
  RGBQUAD white{255, 255, 255, 0};
  // The transparent colour fills the area the turned picture does not cover. No index is set, so
  // it serves purely as a background colour here.
  box.SetTransColor(white);
  // Rotate2 without a destination changes the picture in place, so the unturned one is saved first
  // for the keep-size case below.
  CxImage src(box);
  ASSERT_TRUE(box.Rotate2(45));
  // The box of a turned 10 x 10 square is 10 * 1.414 = 14.14 wide, rounded up so that no edge
  // pixel is lost.
  EXPECT_EQ(box.GetWidth(), 15u);  // ceil(10 * sqrt 2)
  EXPECT_EQ(box.GetHeight(), 15u);
  EXPECT_TRUE(same(box.GetPixelColor(0, 0), white))
      << dump("rotate2_45", box);  // corner: background
  EXPECT_TRUE(same(box.GetPixelColor(14, 14), white));
  EXPECT_FALSE(same(box.GetPixelColor(7, 7), white));
  // A source without an alpha plane must not gain one; its uncovered corners take the background
  // colour instead.
  EXPECT_FALSE(box.AlphaIsValid());

  CxImage keep(src);
  ASSERT_TRUE(
      keep.Rotate2(30, nullptr, CxImage::IM_BILINEAR, CxImage::OM_BACKGROUND, nullptr, true, true));
  // The last argument keeps the original size, so the result is not enlarged to the bounding box.
  EXPECT_EQ(keep.GetWidth(), 10u);
  EXPECT_EQ(keep.GetHeight(), 10u);
}

TEST(CxImageRotate, UniformPicturesStayUniformInsideAndBackgroundIsTransparent) {
  CxImage img;
  ASSERT_NE(img.Create(20, 12), nullptr);
  // Each line spans the full width of one row, so the twelve together fill the picture with a
  // single colour.
  for (long y = 0; y < 12; ++y) img.DrawLine(0, 19, y, y, RGB(50, 100, 150));
  img.AlphaCreate();
  for (float deg : {30.0f, -17.0f, 123.0f}) {
    CxImage t(img);
    ASSERT_TRUE(t.Rotate2(deg));
    const double r = deg * 3.14159265358979 / 180;
    // The box width is |20 cos| + |12 sin|, rounded up: at 30 degrees 17.32 + 6 = 23.32 gives 24.
    // Subtracting 1e-6 stops a tiny floating-point excess over a whole number from adding a
    // column.
    const long ew = static_cast<long>(
        std::ceil(std::fabs(20 * std::cos(r)) + std::fabs(12 * std::sin(r)) - 1e-6));
    EXPECT_EQ(static_cast<long>(t.GetWidth()), ew) << deg;
    RGBQUAD mid = t.GetPixelColor(t.GetWidth() / 2, t.GetHeight() / 2, true);
    // The centre is blended from equal samples, so the result must be exact. A deviation would
    // mean that the weights do not add up to one or that background leaked in.
    EXPECT_EQ(mid.rgbRed, 50) << deg << " " << dump("rotate2_uniform", t);
    EXPECT_EQ(mid.rgbBlue, 150) << deg;
    EXPECT_EQ(mid.rgbReserved, 255) << deg;
    EXPECT_EQ(t.GetPixelColor(0, 0, true).rgbReserved, 0) << deg;  // uncovered corner
  }
  // Rotate (nearest) into a destination leaves the source alone.
  CxImage dst;
  // The result goes into dst, so img must keep its width of 20, while the turned box needs 16.77 +
  // 6.54 = 23.31, more than 20.
  ASSERT_TRUE(img.Rotate(33, &dst));
  EXPECT_EQ(img.GetWidth(), 20u);
  EXPECT_GT(dst.GetWidth(), 20u);
  RGBQUAD c = dst.GetPixelColor(dst.GetWidth() / 2, dst.GetHeight() / 2);
  EXPECT_EQ(c.rgbGreen, 100);
  // NaN gives no usable box size, and it fails ordinary range comparisons, so it has to be refused
  // explicitly.
  EXPECT_FALSE(img.Rotate2(NAN));
}

}  // namespace
