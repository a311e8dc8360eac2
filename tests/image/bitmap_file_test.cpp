// Saving a GDI bitmap as an image file: the bytes of a picture made from the bitmap and
// saved, whatever the bitmap's size against the bands it is read in, and clean failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/image/bitmap_file.h"
#include "platform/image/ximage.h"
#include "platform/win/gdi.h"
#include "tests/image/support_image.h"
#include "tests/support/gdi_support.h"

namespace {

using Bitmap_File = darvo_test::Gdi_Balanced;

// A w x h bitmap whose every pixel differs from its neighbours in each row and column.
HBITMAP pattern_bitmap(int w, int h) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(dc, bmp);
  // One step right adds 7 to red and one step down adds 1, modulo 256, so swapped axes, shifted
  // rows or a repeated row change the picture.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      SetPixel(dc, x, y, RGB((x * 7 + y) & 0xFF, (y * 5 + 3 * x) & 0xFF, (x ^ y) & 0xFF));
  // The bitmap has to leave the DC before it is returned, because GDI will not delete a bitmap
  // that is still selected. The caller owns it and must call DeleteObject.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bmp;
}

bool exists(const std::string& path) {
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

TEST_F(Bitmap_File, WritesTheBytesOfAPictureMadeFromTheBitmap) {
  // Heights 63, 64 and 65 lie on both sides of 64, and 129 is one past twice that. The resolutions
  // 0 and -5 go to both ways of saving, so the direct save must treat them just as the picture
  // does.
  const struct {
    int w, h;
    DWORD format;
    long dpi;
  } cases[] = {
      {1, 1, CXIMAGE_FORMAT_PNG, 0},      {3, 2, CXIMAGE_FORMAT_PNG, 96},
      {17, 63, CXIMAGE_FORMAT_PNG, 300},  {17, 64, CXIMAGE_FORMAT_PNG, 0},
      {18, 65, CXIMAGE_FORMAT_PNG, -5},   {33, 129, CXIMAGE_FORMAT_PNG, 72},
      {250, 200, CXIMAGE_FORMAT_PNG, 96}, {17, 65, CXIMAGE_FORMAT_BMP, 96},
      {17, 65, CXIMAGE_FORMAT_JPG, 0},    {17, 65, CXIMAGE_FORMAT_TIF, 150},
  };
  const std::string expected_path = image_test::temp_path("bitmap_file_expected");
  const std::string actual_path = image_test::temp_path("bitmap_file_actual");
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " format " +
                             std::to_string(c.format) + " dpi " + std::to_string(c.dpi);
    HBITMAP bmp = pattern_bitmap(c.w, c.h);
    {
      CxImage picture(0);
      ASSERT_TRUE(picture.CreateFromHBITMAP(bmp)) << what;
      picture.SetXDPI(c.dpi);
      picture.SetYDPI(c.dpi);
      ASSERT_TRUE(picture.Save(expected_path.c_str(), c.format)) << what;
    }
    // A failed save is only recorded here, so the loop still reaches DeleteObject and the bitmap
    // is not leaked.
    EXPECT_TRUE(ym_save_bitmap_file(bmp, actual_path.c_str(), c.format, c.dpi, c.dpi)) << what;
    DeleteObject(bmp);
    const std::vector<BYTE> expected = image_test::read_file(expected_path);
    // Without this, a reference file that could not be read would match an equally empty result.
    ASSERT_FALSE(expected.empty()) << what;
    // The comparison sits inside EXPECT_TRUE so that a mismatch prints the case and not every byte
    // of two files.
    EXPECT_TRUE(image_test::read_file(actual_path) == expected) << what;
  }
  std::remove(expected_path.c_str());
  std::remove(actual_path.c_str());
}

TEST_F(Bitmap_File, FailuresAnswerFalseAndLeaveNoFile) {
  const std::string path = image_test::temp_path("bitmap_file_refused.png");
  HBITMAP bmp = pattern_bitmap(4, 3);
  HBRUSH brush = CreateSolidBrush(0);
  for (DWORD format :
       {static_cast<DWORD>(CXIMAGE_FORMAT_PNG), static_cast<DWORD>(CXIMAGE_FORMAT_BMP)}) {
    EXPECT_FALSE(ym_save_bitmap_file(nullptr, path.c_str(), format, 96, 96)) << format;
    // A brush is a live GDI handle of the wrong kind, so a check for null alone would let it
    // through.
    EXPECT_FALSE(ym_save_bitmap_file(reinterpret_cast<HBITMAP>(brush), path.c_str(), format, 0, 0))
        << format;
    // The bitmap is good in this call and the next, so only the path can make them fail.
    EXPECT_FALSE(ym_save_bitmap_file(bmp, nullptr, format, 0, 0)) << format;
    EXPECT_FALSE(ym_save_bitmap_file(bmp, "/nonexistent-folder-of-darvo/x.png", format, 0, 0))
        << format;
    // Looked at after the failed calls of each format, so a file opened before the bitmap was
    // checked would show up here.
    EXPECT_FALSE(exists(path)) << format;
  }
  EXPECT_FALSE(ym_save_bitmap_file(bmp, path.c_str(), 99, 0, 0)) << "no encoder";
  EXPECT_FALSE(exists(path));
  // A bitmap wider than a picture may be.
  HDC dc = CreateCompatibleDC(nullptr);
  // The limit is tested only where GDI can make a bitmap of kMaxSide + 1 pixels; otherwise the
  // step is passed over.
  if (HBITMAP wide = CreateCompatibleBitmap(dc, static_cast<int>(CxImage::kMaxSide) + 1, 1)) {
    EXPECT_FALSE(ym_save_bitmap_file(wide, path.c_str(), CXIMAGE_FORMAT_PNG, 0, 0));
    EXPECT_FALSE(exists(path));
    DeleteObject(wide);
  }
  DeleteDC(dc);
  DeleteObject(brush);
  DeleteObject(bmp);
}

}  // namespace
