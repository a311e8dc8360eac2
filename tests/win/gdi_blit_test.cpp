// Block transfers: BitBlt clipping at both ends and overlap, StretchBlt, StretchDIBits
// and GetDIBits in both row orders, DIB sections.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/gdi_support.h"

using darvo_test::Canvas;
using darvo_test::Gdi_Balanced;
using darvo_test::test_name;

namespace {

// Checks block transfers pixel by pixel against pictures whose colours encode their own
// coordinates, so a copied pixel tells where it came from. paint_tags draws such a picture on a
// Canvas and make_dib lays the same picture out in raw memory; tag gives the expected colour for
// both. The BitBlt and StretchBlt tests move pixels between canvases, while the DIB tests also
// cross between memory and bitmap, where row order, padding and byte order matter. Refused calls
// are checked by their return values.
class GdiBlit : public Gdi_Balanced {};

// A distinct colour per pixel: R = x, G = y, B = tag.
COLORREF tag(int x, int y, int t = 0x40) {
  // RGB keeps the low byte of each argument, so colours stay distinct only for coordinates below
  // 256. tag(2, 3) is 0x400302; the default blue of 0x40 keeps a tag from matching the white or
  // black used as background.
  return RGB(x, y, t);
}

void paint_tags(Canvas& c, int t = 0x40) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) SetPixel(c.dc(), x, y, tag(x, y, t));
}

// The expected picture comes from a per-pixel rule, not from the clipped rectangle, so it does not
// repeat the arithmetic under test. A target pixel changes only if it lies in the destination
// rectangle and its source position lies in the 6x6 source.
TEST_F(GdiBlit, BitBltClipsAtBothEnds) {
  Canvas src(6, 6), dst(8, 8, RGB(255, 255, 255));
  paint_tags(src);
  struct Case {
    int x, y, w, h, sx, sy;
  } cases[] = {
      {1, 1, 4, 4, 1, 1},                              // inside
      {-3, -2, 8, 8, 0, 0},                            // destination off the top-left
      {5, 5, 10, 10, 0, 0},                            // destination off the bottom-right
      {0, 0, 8, 8, -2, -3},                            // source off the top-left
      {0, 0, 8, 8, 3, 4},                              // source off the bottom-right
      {0, 0, 2000000000, 2000000000, -1000000000, 0},  // huge extents
  };
  for (const Case& c : cases) {
    // Pixels outside the clipped copy must still be white, so nothing may be left over from the
    // previous case.
    dst.clear(RGB(255, 255, 255));
    ASSERT_TRUE(BitBlt(dst.dc(), c.x, c.y, c.w, c.h, src.dc(), c.sx, c.sy, SRCCOPY));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // With the destination at (-3, -2), target (0, 0) reads source (3, 2), and target column 3
        // would read source column 6, which does not exist and stays white. The 64-bit sums stay
        // exact for the huge extents, where sx is negative throughout and the whole canvas must
        // stay white.
        long long sx = (long long)x - c.x + c.sx, sy = (long long)y - c.y + c.sy;
        bool in = x >= c.x && y >= c.y && (long long)x < (long long)c.x + c.w &&
                  (long long)y < (long long)c.y + c.h && sx >= 0 && sy >= 0 && sx < 6 && sy < 6;
        COLORREF want = in ? tag(static_cast<int>(sx), static_cast<int>(sy)) : RGB(255, 255, 255);
        ASSERT_EQ(dst.at(x, y), want) << "case " << c.x << "," << c.y << " at " << x << "," << y
                                      << " " << dst.dump(test_name());
      }
  }
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, -4, 4, src.dc(), 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 0x00AA0029u)) << "unknown ROP";
  // SRCCOPY needs a source DC, whereas BLACKNESS in the next call reads no source and so works
  // with a null one.
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(dst.at(1, 1), RGB(0, 0, 0));
}

// The expected colours are the bitwise results per channel. For red, source 0x0F and destination
// 0x3C give 0x3F with OR, 0x0C with AND and 0x33 with XOR.
TEST_F(GdiBlit, BitBltRopsAndClipRegion) {
  Canvas src(4, 4, RGB(0x0F, 0xF0, 0x33)), dst(4, 4, RGB(0x3C, 0x3C, 0x3C));
  struct Case {
    DWORD rop;
    COLORREF want;
  } cases[] = {{SRCCOPY, RGB(0x0F, 0xF0, 0x33)},
               {SRCPAINT, RGB(0x3F, 0xFC, 0x3F)},
               {SRCAND, RGB(0x0C, 0x30, 0x30)},
               {SRCINVERT, RGB(0x33, 0xCC, 0x0F)},
               {WHITENESS, RGB(255, 255, 255)}};
  for (const Case& c : cases) {
    dst.clear(RGB(0x3C, 0x3C, 0x3C));
    // Right and bottom edges are exclusive, so the region covers the 2x2 pixels from (1, 1) to (2,
    // 2).
    HRGN r = CreateRectRgn(1, 1, 3, 3);
    SelectClipRgn(dst.dc(), r);
    // The DC clips with its own copy of the region, so the handle can go before the blit.
    DeleteObject(r);
    BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, c.rop);
    SelectClipRgn(dst.dc(), nullptr);
    EXPECT_EQ(dst.at(1, 1), c.want) << std::hex << c.rop;
    EXPECT_EQ(dst.at(0, 0), RGB(0x3C, 0x3C, 0x3C)) << "outside the clip region";
    // An exact count of four also catches spills at places other than (0, 0).
    EXPECT_EQ(dst.count(c.want), 4);
  }
}

TEST_F(GdiBlit, BitBltWithinOneBitmapOverlaps) {
  for (int dir : {1, -1}) {
    Canvas c(10, 10);
    paint_tags(c);
    // The target is (4, 6) for dir 1 and (0, 0) for dir -1, so the 5x4 source at (2, 3) is
    // overlapped from either side. For dir 1, copying rows top-down would overwrite source pixel
    // (4, 6) before it is read.
    BitBlt(c.dc(), 2 * dir + 2, 3 * dir + 3, 5, 4, c.dc(), 2, 3, SRCCOPY);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(c.at(x + 2 * dir + 2, y + 3 * dir + 3), tag(x + 2, y + 3))
            << dir << " " << x << "," << y;
  }
}

TEST_F(GdiBlit, StretchBltScalesAndMirrors) {
  Canvas src(2, 2), dst(4, 4);
  paint_tags(src);
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, y), tag(x / 2, y / 2));
  // A negative width runs leftwards from x = 3: target 3 takes source column 0, and target 0 takes
  // source column 1.
  ASSERT_TRUE(StretchBlt(dst.dc(), 3, 0, -4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(dst.at(3, 0), tag(0, 0)) << "mirrored";
  EXPECT_EQ(dst.at(0, 0), tag(1, 0));
}

// A 3x2 DIB in the given depth and row order: picture pixel (x, y) = tag(x, y).
std::vector<unsigned char> make_dib(int bpp, bool bottom_up, BITMAPINFO& info) {
  const int w = 3, h = 2;
  // Rows are padded to a multiple of four bytes: 9 bytes become 12 at 24 bits, and 12 stay 12 at
  // 32 bits.
  int row = ((w * bpp / 8 + 3) / 4) * 4;
  // The 0xEE filler remains in the padding and in the fourth byte of 32-bit pixels, so code that
  // takes those bytes for colour shows up.
  std::vector<unsigned char> bits(static_cast<std::size_t>(row) * h, 0xEE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // In a bottom-up DIB the top picture row is last in memory: y = 0 goes to memory row 1.
      int mem_row = bottom_up ? h - 1 - y : y;
      unsigned char* p = bits.data() + mem_row * row + x * bpp / 8;
      COLORREF c = tag(x, y);
      // DIB pixels are stored blue first, the reverse of the COLORREF byte order.
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  // A negative height marks the rows as top-down.
  info.bmiHeader.biHeight = bottom_up ? h : -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  info.bmiHeader.biCompression = BI_RGB;
  return bits;
}

TEST_F(GdiBlit, StretchDIBitsBothDepthsAndRowOrders) {
  for (int bpp : {24, 32})
    for (bool bottom_up : {true, false}) {
      BITMAPINFO info;
      std::vector<unsigned char> bits = make_dib(bpp, bottom_up, info);
      Canvas dst(8, 8);
      // The result is the number of scan lines, here 2, not a TRUE/FALSE value.
      EXPECT_EQ(StretchDIBits(dst.dc(), 1, 1, 3, 2, 0, 0, 3, 2, bits.data(), &info, DIB_RGB_COLORS,
                              SRCCOPY),
                2);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
          EXPECT_EQ(dst.at(x + 1, y + 1), tag(x, y))
              << bpp << (bottom_up ? " bottom-up " : " top-down ") << x << "," << y << " "
              << dst.dump(test_name());
      EXPECT_EQ(dst.at(0, 0), RGB(255, 255, 255));
      // Doubled in size.
      StretchDIBits(dst.dc(), 0, 0, 6, 4, 0, 0, 3, 2, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
      // At double size, target (5, 3) halves to source (2, 1), the last pixel of the picture.
      EXPECT_EQ(dst.at(5, 3), tag(2, 1));
      EXPECT_EQ(dst.at(1, 1), tag(0, 0));
      // Read back through GetDIBits in the same format.
      BITMAPINFO out_info = info;
      std::vector<unsigned char> out(bits.size(), 0);
      Canvas small(3, 2);
      StretchDIBits(small.dc(), 0, 0, 3, 2, 0, 0, 3, 2, bits.data(), &info, DIB_RGB_COLORS,
                    SRCCOPY);
      EXPECT_EQ(GetDIBits(small.dc(), small.bitmap(), 0, 2, out.data(), &out_info, DIB_RGB_COLORS),
                2);
      int row = ((3 * bpp / 8 + 3) / 4) * 4;
      for (int r = 0; r < 2; ++r) {
        // Only the pixel bytes are compared; at 24 bits the three padding bytes of each row are
        // left out, as bits holds filler there.
        for (int i = 0; i < 3 * bpp / 8; ++i) {
          if (bpp == 32 && i % 4 == 3) continue;  // reserved byte
          EXPECT_EQ(out[r * row + i], bits[r * row + i]) << "row " << r << " byte " << i;
        }
      }
    }
  BITMAPINFO info;
  std::vector<unsigned char> bits = make_dib(24, true, info);
  Canvas dst(4, 4);
  info.bmiHeader.biBitCount = 8;
  EXPECT_EQ(
      StretchDIBits(dst.dc(), 0, 0, 3, 2, 0, 0, 3, 2, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY),
      0);
  EXPECT_EQ(
      StretchDIBits(dst.dc(), 0, 0, 3, 2, 0, 0, 3, 2, nullptr, &info, DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST_F(GdiBlit, GetDIBitsSizeQueryAndDibSections) {
  Canvas c(5, 3);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With a null buffer the call fills in the header instead of copying pixels. The image size is 5
  // * 4 bytes * 3 rows = 60.
  EXPECT_EQ(GetDIBits(c.dc(), c.bitmap(), 0, 3, nullptr, &info, DIB_RGB_COLORS), 3);
  EXPECT_EQ(info.bmiHeader.biWidth, 5);
  EXPECT_EQ(info.bmiHeader.biHeight, 3);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 60u);

  for (bool bottom_up : {true, false}) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = bottom_up ? 3 : -3;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(c.dc(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    SetPixel(dc, 1, 0, RGB(0x11, 0x22, 0x33));  // top row of the picture
    auto* px = static_cast<std::uint32_t*>(bits);
    int mem_row = bottom_up ? 2 : 0;
    // The pixel is at index 2 * 4 + 1 = 9 bottom-up and at 1 top-down. Its value reads 0x112233
    // because a DIB keeps red in the high colour byte, unlike COLORREF.
    EXPECT_EQ(px[mem_row * 4 + 1], 0x112233u) << (bottom_up ? "bottom-up" : "top-down");
    EXPECT_EQ(ym_win::bitmap_pixels(dib).at(1, 0), 0x112233u);
    // The section is taken out of the DC first, since a selected bitmap cannot be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
  }
  BITMAPINFO bad{};
  bad.bmiHeader.biWidth = 4;
  bad.bmiHeader.biHeight = 4;
  bad.bmiHeader.biPlanes = 1;
  bad.bmiHeader.biBitCount = 7;
  // Starting from a non-null pointer proves that the failing call itself resets it to null.
  void* bits = &bad;
  EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
}

}  // namespace
