// CxImage on device contexts: drawing (own size, stretched, clipped, transparent, alpha)
// and the copy from a GDI bitmap.
#include <gtest/gtest.h>

#include <string>

#include "platform/image/ximage.h"
#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "tests/support/gdi_support.h"

namespace {

// Canvas pixels read as 0xRRGGBB. None of the test pictures contains white, so a pixel still equal
// to this value counts as not drawn.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The shared white canvas, watched: drawing must leave the DC's selection and the object
// counts as it found them.
struct Watched_Canvas : darvo_test::Canvas {
  // The base constructor has finished before watch() runs, so whatever it set up already exists
  // when the watching starts.
  Watched_Canvas(int w, int h) : Canvas(w, h) { watch(); }
};

// Sets picture pixel (x, y) with y counted from the top.
void put(CxImage& img, long x, long y_top, std::uint32_t rgb) {
  // RGBQUAD lists blue, green, red, so 0xFF0000 becomes {0, 0, 0xFF, 0}, which is red.
  RGBQUAD q{static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
  // CxImage counts rows from the bottom: in a picture 2 high, y_top 0 is stored in row 1. The
  // final false leaves alpha out of the write.
  img.SetPixelColor(x, static_cast<long>(img.GetHeight()) - 1 - y_top, q, false);
}

// A 2 x 2 picture: red, green / blue, yellow (top row first).
CxImage four_colours() {
  CxImage img;
  img.Create(2, 2, 24, CXIMAGE_FORMAT_BMP);
  put(img, 0, 0, 0xFF0000);
  put(img, 1, 0, 0x00FF00);
  put(img, 0, 1, 0x0000FF);
  put(img, 1, 1, 0xFFFF00);
  return img;
}

TEST(ImageDc, DrawsAtItsOwnSizeTopLeftAtThePoint) {
  CxImage img = four_colours();
  Watched_Canvas cv(6, 5);
  // A width and height of -1 ask for the picture's own size, so the 2 x 2 picture covers columns 2
  // to 3 and rows 1 to 2.
  ASSERT_TRUE(img.Draw(cv.dc(), 2, 1, -1, -1, nullptr, false));
  EXPECT_EQ(cv.pixel(2, 1), 0xFF0000u) << cv.dump("image_own_size");
  EXPECT_EQ(cv.pixel(3, 1), 0x00FF00u);
  EXPECT_EQ(cv.pixel(2, 2), 0x0000FFu);
  EXPECT_EQ(cv.pixel(3, 2), 0xFFFF00u);
  // One neighbour on the right, one below and one on the left must stay white, which catches a
  // picture drawn one pixel too wide, too tall or too far left.
  EXPECT_EQ(cv.pixel(4, 1), kWhite);
  EXPECT_EQ(cv.pixel(2, 3), kWhite);
  EXPECT_EQ(cv.pixel(1, 1), kWhite);
}

TEST(ImageDc, StretchesIntoTheRectangle) {
  CxImage img = four_colours();
  Watched_Canvas cv(4, 4);
  RECT r{0, 0, 4, 4};
  ASSERT_TRUE(img.Draw(cv.dc(), r));
  // Doubling turns each source pixel into a 2 x 2 block. The table is indexed [y][x] with the top
  // row first, like the canvas.
  const std::uint32_t want[4][4] = {{0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00},
                                    {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00},
                                    {0x0000FF, 0x0000FF, 0xFFFF00, 0xFFFF00},
                                    {0x0000FF, 0x0000FF, 0xFFFF00, 0xFFFF00}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      ASSERT_EQ(cv.pixel(x, y), want[y][x]) << x << "," << y << " " << cv.dump("image_stretch");
  // Smooth stretching keeps the corners and mixes in between.
  Watched_Canvas smooth(8, 8);
  RECT r8{0, 0, 8, 8};
  ASSERT_TRUE(img.Draw(smooth.dc(), r8, nullptr, true));
  EXPECT_EQ(smooth.pixel(0, 0), 0xFF0000u) << smooth.dump("image_smooth");
  EXPECT_EQ(smooth.pixel(7, 7), 0xFFFF00u);
  // At four times the size, plain pixel repetition would make column 3 pure red (3 / 4 = 0). Some
  // green beside the red therefore proves that the two were mixed.
  std::uint32_t mid = smooth.pixel(3, 0);
  EXPECT_GT((mid >> 8) & 0xFF, 0u);
  EXPECT_GT((mid >> 16) & 0xFF, 0u);
}

TEST(ImageDc, ClippedToTheDcAndToTheClipRectangle) {
  CxImage img = four_colours();
  Watched_Canvas cv(4, 4);
  // Half off the surface: only the bottom-right source pixel shows, at (0, 0).
  ASSERT_TRUE(img.Draw(cv.dc(), -1, -1, -1, -1, nullptr, false));
  // With the picture placed at (-1, -1), its pixel (1, 1) lands on (0, 0), and that one is yellow.
  EXPECT_EQ(cv.pixel(0, 0), 0xFFFF00u) << cv.dump("image_offsurface");
  EXPECT_EQ(cv.pixel(1, 0), kWhite);
  Watched_Canvas clipped(4, 4);
  // The right and bottom edges of a RECT are exclusive, so this clip admits just the pixels (2, 0)
  // and (3, 0).
  RECT clip{2, 0, 4, 1};
  RECT all{0, 0, 4, 4};
  ASSERT_TRUE(img.Draw(clipped.dc(), all, &clip));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      bool in = x >= 2 && y < 1;
      // Comparing the two truth values checks both directions at once: pixels inside the clip must
      // be drawn and pixels outside must not.
      EXPECT_EQ(clipped.pixel(x, y) == kWhite, !in)
          << x << "," << y << " " << clipped.dump("image_cliprect");
    }
  // And to a clip region of the DC.
  Watched_Canvas region(4, 4);
  // This region holds the single pixel (0, 3). SelectClipRgn works on a copy, so the region can be
  // deleted before the drawing starts.
  HRGN rgn = CreateRectRgn(0, 3, 1, 4);
  SelectClipRgn(region.dc(), rgn);
  DeleteObject(rgn);
  img.Draw(region.dc(), all);
  // Row 3 of the stretched picture comes from the lower source row and column 0 from its left
  // pixel, hence blue.
  EXPECT_EQ(region.pixel(0, 3), 0x0000FFu) << region.dump("image_cliprgn");
  EXPECT_EQ(region.pixel(1, 3), kWhite);
  EXPECT_EQ(region.pixel(0, 2), kWhite);
  // A null region removes the clip, so the DC is handed back to the watched canvas without it.
  SelectClipRgn(region.dc(), nullptr);
}

TEST(ImageDc, HugeStretchCostsOnlyTheVisiblePart) {
  CxImage img = four_colours();
  // The full target would be 2000000 x 2000000 pixels, far too many to build in memory, so the
  // draw has to work from the nine visible ones.
  Watched_Canvas cv(3, 3);
  // Scaled a million times: the surface sees only the top-left (red) source pixel.
  ASSERT_TRUE(img.Draw(cv.dc(), 0, 0, 2000000, 2000000, nullptr, true));
  // Each source pixel spans a million canvas pixels, so columns and rows 0 to 2 lie far from the
  // border with the next colour and stay exactly red even with smoothing on.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(cv.pixel(x, y), 0xFF0000u) << cv.dump("image_huge");
}

TEST(ImageDc, TransparentColourAndAlphaLetTheDestinationShow) {
  CxImage img = four_colours();
  img.SetTransColor(RGBQUAD{0, 0xFF, 0, 0});  // green
  // Setting the colour is not enough by itself: the index must also be zero or more for
  // transparency to be on.
  img.SetTransIndex(0);
  Watched_Canvas cv(2, 2);
  RECT r{0, 0, 2, 2};
  ASSERT_TRUE(img.Draw2(cv.dc(), r));
  EXPECT_EQ(cv.pixel(0, 0), 0xFF0000u) << cv.dump("image_transparent");
  EXPECT_EQ(cv.pixel(1, 0), kWhite) << "the transparent colour is not drawn";
  EXPECT_EQ(cv.pixel(1, 1), 0xFFFF00u);

  CxImage a = four_colours();
  ASSERT_TRUE(a.AlphaCreate());
  // The alpha plane has one byte per pixel with the bottom row first, so the top row of this
  // 2-wide picture starts at offset 1 * 2 = 2.
  a.AlphaGetPointer()[static_cast<std::size_t>(1) * 2 + 0] = 0;    // top-left: fully transparent
  a.AlphaGetPointer()[static_cast<std::size_t>(1) * 2 + 1] = 128;  // top-right: half
  Watched_Canvas ca(2, 2);
  ASSERT_TRUE(a.Draw(ca.dc(), r));
  EXPECT_EQ(ca.pixel(0, 0), kWhite) << ca.dump("image_alpha");
  std::uint32_t half = ca.pixel(1, 0);  // green over white
  EXPECT_EQ((half >> 8) & 0xFF, 0xFFu);
  // Green at alpha 128 over white leaves red at 255 * (255 - 128) / 255 = 127, and the margin of 2
  // allows for rounding. Green is 255 in both colours, so it must come out exact.
  EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 127, 2);
  // AlphaCreate starts the plane opaque, so a pixel whose alpha was not changed is drawn in full.
  EXPECT_EQ(ca.pixel(0, 1), 0x0000FFu);
}

TEST(ImageDc, FailsCleanly) {
  CxImage empty;
  Watched_Canvas cv(2, 2);
  RECT r{0, 0, 2, 2};
  EXPECT_FALSE(empty.Draw(cv.dc(), r));
  EXPECT_FALSE(empty.Draw2(cv.dc(), r));
  CxImage img = four_colours();
  EXPECT_FALSE(img.Draw(nullptr, r));
  // This is a non-null value that was never obtained as a DC, so a null check alone would not
  // refuse it.
  EXPECT_FALSE(img.Draw(reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x8880)), r));
  // A width of 0 is an error, unlike -1, which stands for the picture's own size.
  EXPECT_FALSE(img.Draw(cv.dc(), 0, 0, 0, 5));
  EXPECT_EQ(cv.pixel(0, 0), kWhite);
}

TEST(ImageDc, CreateFromHBitmapKeepsRowsAndColours) {
  // Taken before the first GDI object is made, so the later comparison also covers what
  // CreateFromHBITMAP itself might leave behind.
  const ym_win::GdiCounts before = ym_win::gdi_counts();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 3, 2);
  HGDIOBJ old = SelectObject(dc, bmp);
  SetPixel(dc, 0, 0, RGB(10, 20, 30));
  SetPixel(dc, 2, 0, RGB(200, 100, 50));
  SetPixel(dc, 1, 1, RGB(1, 2, 3));
  CxImage img(CXIMAGE_FORMAT_PNG);
  img.SetXDPI(96);
  ASSERT_TRUE(img.CreateFromHBITMAP(bmp));  // still selected, as raster export has it
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a DC.
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  EXPECT_EQ(ym_win::gdi_counts(), before);
  ASSERT_EQ(img.GetWidth(), 3u);
  ASSERT_EQ(img.GetHeight(), 2u);
  EXPECT_FALSE(img.AlphaIsValid());
  // Type and resolution were set before the copy, which replaces the pixels but must keep both.
  EXPECT_EQ(img.GetType(), static_cast<DWORD>(CXIMAGE_FORMAT_PNG));
  EXPECT_EQ(img.GetXDPI(), 96);
  RGBQUAD top_left = img.GetPixelColor(0, 1);  // y from the bottom: the bitmap's top row
  EXPECT_EQ(top_left.rgbRed, 10);
  EXPECT_EQ(top_left.rgbGreen, 20);
  EXPECT_EQ(top_left.rgbBlue, 30);
  RGBQUAD top_right = img.GetPixelColor(2, 1);
  EXPECT_EQ(top_right.rgbRed, 200);
  EXPECT_EQ(top_right.rgbBlue, 50);
  RGBQUAD bottom_mid = img.GetPixelColor(1, 0);
  EXPECT_EQ(bottom_mid.rgbRed, 1);
  EXPECT_EQ(bottom_mid.rgbBlue, 3);

  CxImage bad;
  EXPECT_FALSE(bad.CreateFromHBITMAP(nullptr));
  // A brush is a live GDI handle of the wrong kind, so the refusal has to come from checking the
  // object's type and not just its existence.
  HBRUSH brush = CreateSolidBrush(0);
  EXPECT_FALSE(bad.CreateFromHBITMAP(reinterpret_cast<HBITMAP>(brush)));
  DeleteObject(brush);
  EXPECT_FALSE(bad.IsValid());
}

}  // namespace
