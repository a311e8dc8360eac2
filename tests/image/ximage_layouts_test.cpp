// Decoding file layouts other programs write: palette, grey, 16-bit and interlaced
// PNG; grey, multi-page and centimetre-resolution TIFF; progressive JPEG and JPEG
// density in dots per centimetre.
#include <cstdio>  // jpeglib.h needs FILE declared first

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image/ximage.h"
#include "tests/image/support_image.h"

using image_test::dump;
using image_test::temp_path;

namespace {

// Writes a PNG with libpng: rows are given top-down in the file's own sample layout.
bool write_png_file(const std::string& path, int w, int h, int depth, int ctype, bool interlace,
                    const std::vector<std::vector<BYTE>>& rows,
                    const std::vector<png_color>& palette = {},
                    const std::vector<BYTE>& trns = {}) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, ctype, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
  png_write_info(png, info);
  std::vector<png_bytep> ptrs;
  for (const auto& r : rows) ptrs.push_back(const_cast<BYTE*>(r.data()));
  png_write_image(png, ptrs.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

TEST(CxImageLayouts, PalettePngWithTransparencyExpandsToColourAndAlpha) {
  const std::string path = temp_path("palette.png");
  std::vector<png_color> pal = {{255, 0, 0}, {0, 0, 255}};
  // 4-bit indices, 3 x 2: top row 0 1 0, bottom row 1 1 0.
  ASSERT_TRUE(write_png_file(path, 3, 2, 4, PNG_COLOR_TYPE_PALETTE, false,
                             {{0x01, 0x00}, {0x11, 0x00}}, pal, {255, 0}));
  CxImage img(path.c_str(), CXIMAGE_FORMAT_PNG);
  ASSERT_TRUE(img.IsValid()) << img.GetLastError();
  ASSERT_TRUE(img.AlphaIsValid());
  EXPECT_EQ(img.GetPixelColor(0, 1).rgbRed, 255) << dump("palette_png", img);  // top-left: index 0
  EXPECT_EQ(img.GetPixelColor(0, 1).rgbReserved, 255);
  EXPECT_EQ(img.GetPixelColor(1, 1).rgbBlue, 255);
  EXPECT_EQ(img.GetPixelColor(1, 1).rgbReserved, 0);  // index 1 is clear
  EXPECT_EQ(img.GetPixelColor(0, 0).rgbBlue, 255);
  EXPECT_EQ(img.GetPixelColor(2, 0).rgbRed, 255);
}

TEST(CxImageLayouts, SixteenBitGreyAndInterlacedPngDecode) {
  const std::string grey = temp_path("grey16.png");
  // 2 x 1, 16-bit grey: 0x8000 and 0xFFFF.
  ASSERT_TRUE(
      write_png_file(grey, 2, 1, 16, PNG_COLOR_TYPE_GRAY, false, {{0x80, 0x00, 0xFF, 0xFF}}));
  CxImage g(grey.c_str(), CXIMAGE_FORMAT_PNG);
  ASSERT_TRUE(g.IsValid());
  EXPECT_EQ(g.GetPixelColor(0, 0).rgbRed, 0x80);
  EXPECT_EQ(g.GetPixelColor(0, 0).rgbBlue, 0x80);
  EXPECT_EQ(g.GetPixelColor(1, 0).rgbGreen, 0xFF);
  EXPECT_FALSE(g.AlphaIsValid());

  const std::string inter = temp_path("interlaced.png");
  const int w = 11, h = 9;
  std::vector<std::vector<BYTE>> rows(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rows[y].insert(rows[y].end(), {BYTE(x * 20), BYTE(y * 25), BYTE(7)});
  ASSERT_TRUE(write_png_file(inter, w, h, 8, PNG_COLOR_TYPE_RGB, true, rows));
  CxImage img(inter.c_str(), CXIMAGE_FORMAT_PNG);
  ASSERT_TRUE(img.IsValid()) << img.GetLastError();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      RGBQUAD c = img.GetPixelColor(x, h - 1 - y);
      ASSERT_EQ(c.rgbRed, x * 20) << x << "," << y << " " << dump("interlaced_png", img);
      ASSERT_EQ(c.rgbGreen, y * 25) << x << "," << y;
      ASSERT_EQ(c.rgbBlue, 7);
    }
}

// Writes a TIFF of `pages` grey 8-bit pages, page p of size (2 + p) x 2 with every
// sample equal to 40 * (p + 1), resolution 50 per centimetre.
bool write_grey_tiff(const std::string& path, int pages) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (!t) return false;
  for (int p = 0; p < pages; ++p) {
    const uint32_t w = 2 + p;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 50.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 50.0f);
    std::vector<BYTE> row(w, static_cast<BYTE>(40 * (p + 1)));
    for (uint32_t y = 0; y < 2; ++y) TIFFWriteScanline(t, row.data(), y, 0);
    TIFFWriteDirectory(t);
  }
  TIFFClose(t);
  return true;
}

TEST(CxImageLayouts, MultiPageGreyTiffReadsEveryPage) {
  const std::string path = temp_path("pages.tif");
  ASSERT_TRUE(write_grey_tiff(path, 3));
  for (int p = 0; p < 3; ++p) {
    CxImage img;
    img.SetFrame(p);
    ASSERT_TRUE(img.Load(path.c_str(), CXIMAGE_FORMAT_TIF)) << p << " " << img.GetLastError();
    EXPECT_EQ(img.GetNumFrames(), 3);
    EXPECT_EQ(img.GetWidth(), static_cast<DWORD>(2 + p));
    RGBQUAD c = img.GetPixelColor(1, 1);
    EXPECT_EQ(c.rgbRed, 40 * (p + 1));
    EXPECT_EQ(c.rgbBlue, 40 * (p + 1));
    EXPECT_EQ(img.GetXDPI(), 127);  // 50 per cm
    EXPECT_EQ(img.GetYDPI(), 127);
  }
  CxImage beyond;
  beyond.SetFrame(3);
  EXPECT_FALSE(beyond.Load(path.c_str(), CXIMAGE_FORMAT_TIF));
}

TEST(CxImageLayouts, JpegDensityInDotsPerCentimetre) {
  CxImage src = image_test::make_pattern(8, 8);
  src.SetXDPI(300);
  src.SetYDPI(300);
  BYTE* buf = nullptr;
  long size = 0;
  ASSERT_TRUE(src.Encode(buf, size, CXIMAGE_FORMAT_JPG));
  std::vector<BYTE> b(buf, buf + size);
  std::free(buf);
  // SOI, APP0 "JFIF": units at 13, X density at 14, Y density at 16.
  ASSERT_EQ(b[6], 'J');
  EXPECT_EQ(b[13], 1);
  EXPECT_EQ((b[14] << 8) | b[15], 300);
  b[13] = 2;
  b[14] = 0, b[15] = 118;  // 118 per cm = 300 dpi
  b[16] = 0, b[17] = 40;   // 40 per cm = 102 dpi
  CxImage img(b.data(), static_cast<DWORD>(b.size()), CXIMAGE_FORMAT_JPG);
  ASSERT_TRUE(img.IsValid());
  EXPECT_EQ(img.GetXDPI(), 300);
  EXPECT_EQ(img.GetYDPI(), 102);
  b[13] = 0;  // aspect ratio only: no resolution
  CxImage none(b.data(), static_cast<DWORD>(b.size()), CXIMAGE_FORMAT_JPG);
  EXPECT_EQ(none.GetXDPI(), 0);
}

// A progressive 16 x 16 JPEG of a smooth gradient, written with libjpeg into memory.
std::vector<BYTE> progressive_jpeg() {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = 16;
  c.image_height = 16;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  BYTE row[48];
  while (c.next_scanline < 16) {
    for (int x = 0; x < 16; ++x)
      row[3 * x] = BYTE(x * 8), row[3 * x + 1] = BYTE(c.next_scanline * 8), row[3 * x + 2] = 128;
    JSAMPROW rp = row;
    jpeg_write_scanlines(&c, &rp, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<BYTE> out(buf, buf + size);
  std::free(buf);
  return out;
}

// The frame header (marker sof) patched to declare w x h.
std::vector<BYTE> with_jpeg_size(std::vector<BYTE> b, BYTE sof, unsigned w, unsigned h) {
  for (size_t i = 2; i + 9 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == sof) {
      b[i + 5] = static_cast<BYTE>(h >> 8), b[i + 6] = static_cast<BYTE>(h);
      b[i + 7] = static_cast<BYTE>(w >> 8), b[i + 8] = static_cast<BYTE>(w);
      break;
    }
  return b;
}

// A progressive file codes at least a bit for each 8x8 block: one declaring far more
// blocks than its data has bits is refused before libjpeg takes the coefficient memory.
TEST(CxImageLayouts, ProgressiveJpegLargerThanItsDataIsRefused) {
  std::vector<BYTE> b = with_jpeg_size(progressive_jpeg(), 0xC2, 4000, 4000);
  CxImage img(b.data(), static_cast<DWORD>(b.size()), CXIMAGE_FORMAT_JPG);
  EXPECT_FALSE(img.IsValid());
  EXPECT_STREQ(img.GetLastError(), "JPEG data too short for its size");
}

TEST(CxImageLayouts, ProgressiveJpegDecodesAndItsTruncationFails) {
  std::vector<BYTE> b = progressive_jpeg();
  CxImage img(b.data(), static_cast<DWORD>(b.size()), CXIMAGE_FORMAT_JPG);
  ASSERT_TRUE(img.IsValid()) << img.GetLastError();
  for (long y = 0; y < 16; y += 5)
    for (long x = 0; x < 16; x += 5) {
      RGBQUAD c = img.GetPixelColor(x, 15 - y);
      EXPECT_NEAR(c.rgbRed, x * 8, 12) << x << "," << y << " " << dump("progressive_jpg", img);
      EXPECT_NEAR(c.rgbGreen, y * 8, 12) << x << "," << y;
      EXPECT_NEAR(c.rgbBlue, 128, 12) << x << "," << y;
    }
  std::vector<BYTE> cut(b.begin(), b.begin() + static_cast<long>(b.size() * 3 / 4));
  CxImage bad(cut.data(), static_cast<DWORD>(cut.size()), CXIMAGE_FORMAT_JPG);
  EXPECT_EQ(bad.GetDIB(), nullptr);
}

}  // namespace
