// Metafiles written by another program (libuemf) play like the same calls drawn directly.

#include <gtest/gtest.h>
#include <uemf.h>
#include <uemf_utf.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/win/metafile.h"
#include "tests/support/gdi_support.h"
#include "tests/support/metafile_support.h"
#include "tests/support/test_support.h"

namespace {

using darvo_test::Canvas;

// Appends what libuemf made (it takes the record).
void add(char* rec, EMFTRACK* et) {
  // A failed assertion returns from add() alone, so the caller goes on building the file although
  // the test is already marked as failed. The final 1 is what makes emf_append free the record.
  ASSERT_EQ(emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), et, 1), 0);
}

// The corners pass through unchanged. Shapes give right and bottom as the direct GDI calls do,
// while the bounds in a header name the last pixel inside, such as 63 and 47.
U_RECTL box(int l, int t, int r, int b) {
  return rectl_set(point32_set(l, t), point32_set(r, b));
}

// memcpy copes with offsets that are not aligned for a 32-bit read. An offset too near the end
// gives 0, which is not the type of any metafile record.
std::uint32_t u32at(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v = 0;
  if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
  return v;
}

// A 64 x 48 pixel picture: a red-framed blue rectangle, a hatched ellipse, a line and a
// 16-bit polygon, with objects made, selected and deleted.
std::vector<std::uint8_t> uemf_scene() {
  // libuemf writes to disk, so the scene goes through a scratch file and is read back as bytes.
  const std::string path = darvo_test::scratch_path("uemf_scene.emf");
  EMFTRACK* et = nullptr;
  EMFHANDLES* eht = nullptr;
  EXPECT_EQ(emf_start(path.c_str(), 4096, 4096, &et), 0);
  EXPECT_EQ(htable_create(16, 16, &eht), 0);
  // The empty result fails the size check in the test, which stops there; going on would hand null
  // pointers to the library.
  if (!et || !eht) return {};
  // 64 x 48 reference pixels of 0.1 mm: the frame in 0.01 mm is ten times that.
  add(U_EMRHEADER_set(box(0, 0, 63, 47), box(0, 0, 640, 480), nullptr, 0, nullptr,
                      sizel_set(640, 480), sizel_set(64, 48), 0),
      et);
  // The create calls store the new handles here and note them in eht; the select and delete calls
  // look them up there. The table therefore has to outlive the last record.
  std::uint32_t pen = 0, brush = 0, hatch = 0;
  add(createpen_set(&pen, eht, logpen_set(U_PS_SOLID, U_POINT{3, 0}, U_RGB(200, 0, 0))), et);
  add(createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, U_RGB(0, 0, 200), 0)), et);
  add(createbrushindirect_set(&hatch, eht,
                              logbrush_set(U_BS_HATCHED, U_RGB(0, 120, 0), U_HS_DIAGCROSS)),
      et);
  add(selectobject_set(pen, eht), et);
  add(selectobject_set(brush, eht), et);
  add(U_EMRRECTANGLE_set(box(4, 4, 30, 20)), et);
  add(selectobject_set(hatch, eht), et);
  add(U_EMRSETBKMODE_set(U_OPAQUE), et);
  add(U_EMRELLIPSE_set(box(34, 4, 60, 24)), et);
  add(U_EMRMOVETOEX_set(point32_set(2, 40)), et);
  add(U_EMRLINETO_set(point32_set(60, 30)), et);
  // The stock pen takes over first, because an object should not be deleted while it is selected.
  add(selectobject_set(U_BLACK_PEN, eht), et);
  add(deleteobject_set(&pen, eht), et);
  const U_POINT16 tri[] = {point16_set(50, 4), point16_set(62, 20), point16_set(56, 40)};
  add(U_EMRPOLYGON16_set(box(50, 4, 62, 40), 3, tri), et);
  add(U_EMREOF_set(0, nullptr, et), et);
  // This has to come before the file is read back: it completes the header and writes out the
  // records collected in memory. The two frees after it just release that memory.
  EXPECT_EQ(emf_finish(et, eht), 0);
  emf_free(&et);
  htable_free(&eht);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  return bytes;
}

// Has to mirror uemf_scene() step by step. There is no inner save in this scene, so the hatch
// brush stays selected and fills the triangle as well as the ellipse.
void scene_direct(HDC dc) {
  const int saved = SaveDC(dc);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
  HBRUSH solid = CreateSolidBrush(RGB(0, 0, 200));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0));
  SelectObject(dc, pen);
  SelectObject(dc, solid);
  Rectangle(dc, 4, 4, 30, 20);
  SelectObject(dc, hatch);
  SetBkMode(dc, OPAQUE);
  Ellipse(dc, 34, 4, 60, 24);
  MoveToEx(dc, 2, 40, nullptr);
  LineTo(dc, 60, 30);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  const POINT tri[] = {{50, 4}, {62, 20}, {56, 40}};
  Polygon(dc, tri, 3);
  RestoreDC(dc, saved);
  DeleteObject(pen);
  DeleteObject(solid);
  DeleteObject(hatch);
}

class MetafileUemf : public darvo_test::Gdi_Balanced {};

TEST_F(MetafileUemf, PlaysLikeTheSameCallsDrawnDirectly) {
  const std::vector<std::uint8_t> bytes = uemf_scene();
  // 88 bytes is the length of the shortest metafile header, so an empty scene stops the test here.
  ASSERT_GT(bytes.size(), 88u);
  HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  ASSERT_NE(emf, nullptr);
  Canvas direct(64, 48), played(64, 48);
  scene_direct(direct.dc());
  played.watch();
  const RECT r{0, 0, 64, 48};
  EXPECT_TRUE(PlayEnhMetaFile(played.dc(), emf, &r));
  EXPECT_GT(direct.inked(), 500);
  EXPECT_EQ(played.pixels(), direct.pixels()) << played.dump("played") << direct.dump("direct");
  EXPECT_TRUE(DeleteEnhMetaFile(emf));
}

// ---- mapping, transforms, bitmaps, text, curves, paths and clipping ----------------------

// A metafile of 96 x 48 reference pixels (10 per millimetre) built record by record.
class UemfFile {
 public:
  // The checks are EXPECT because an ASSERT returns from its function and does not compile in a
  // constructor.
  UemfFile() {
    path_ = darvo_test::scratch_path("uemf_more.emf");
    EXPECT_EQ(emf_start(path_.c_str(), 1 << 16, 1 << 16, &et_), 0);
    EXPECT_EQ(htable_create(32, 32, &eht_), 0);
    // The device is 960 pixels over 96 mm, or 10 a millimetre. The frame is in 0.01 mm, so 960 is
    // 9.6 mm and gives 96 pixels; 480 gives 48 in the same way.
    add(U_EMRHEADER_set(box(0, 0, 95, 47), box(0, 0, 960, 480), nullptr, 0, nullptr,
                        sizel_set(960, 480), sizel_set(96, 48), 0),
        et_);
  }
  // Frees the writer's memory but not the scratch file, which bytes() removes.
  ~UemfFile() {
    emf_free(&et_);
    htable_free(&eht_);
  }
  void operator<<(char* rec) { add(rec, et_); }
  EMFHANDLES* handles() { return eht_; }
  // To be called once and last: it adds the end record and finishes the file, so a record added
  // later would be absent from the bytes already returned.
  std::vector<std::uint8_t> bytes() {
    add(U_EMREOF_set(0, nullptr, et_), et_);
    EXPECT_EQ(emf_finish(et_, eht_), 0);
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path_);
    return b;
  }

 private:
  std::string path_;
  EMFTRACK* et_ = nullptr;
  EMFHANDLES* eht_ = nullptr;
};

// A 4 x 2 picture: 8-bit with a palette for the file, 24-bit for the direct calls.
constexpr std::uint32_t kPalette[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x804020};
// The rows run in opposite directions, so a picture played upside down would differ from the
// direct one.
constexpr std::uint8_t kIndexes[2][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};  // bottom row first

std::vector<std::uint8_t> dib24() {
  std::vector<std::uint8_t> b;
  for (const auto& row : kIndexes) {
    for (std::uint8_t i : row) {
      const std::uint32_t c = kPalette[i];
      // Taking the low byte first gives blue, green, red, the order of a 24-bit DIB: 0xFF0000
      // becomes 00 00 FF.
      b.insert(b.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                         static_cast<std::uint8_t>(c >> 16)});
    }
  }
  return b;  // rows of 12 bytes: already 4-aligned
}

// The empty braces leave biCompression at 0, which is BI_RGB. The positive height means that the
// bottom row comes first, as in kIndexes.
BITMAPINFO info24() {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 4;
  bi.bmiHeader.biHeight = 2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  return bi;
}

// The caller owns the result and releases it with std::free. It holds a 40-byte header and four
// 4-byte colours, 56 bytes in all; the image size of 8 is two rows of 4 one-byte pixels, which
// need no padding.
PU_BITMAPINFO bmi8() {
  U_RGBQUAD colors[4];
  for (int i = 0; i < 4; ++i)
    colors[i] = rgbquad_set(static_cast<std::uint8_t>(kPalette[i] >> 16),
                            static_cast<std::uint8_t>(kPalette[i] >> 8),
                            static_cast<std::uint8_t>(kPalette[i]), 0);
  return bitmapinfo_set(bitmapinfoheader_set(4, 2, 1, 8, U_BI_RGB, 8, 0, 0, 4, 0), colors);
}

const U_XFORM kIdentity{1, 0, 0, 1, 0, 0};

// mapped_direct() draws the same picture in plain pixels, so a change to a record here needs its
// counterpart there.
std::vector<std::uint8_t> mapped_scene() {
  UemfFile f;
  // Logical (100 .. 300) x (100 .. 200) onto the 96 x 48 pixels: 0.48 pixels a unit.
  f << U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC);
  f << U_EMRSETWINDOWORGEX_set(point32_set(100, 100));
  f << U_EMRSETWINDOWEXTEX_set(sizel_set(200, 100));
  f << U_EMRSETVIEWPORTEXTEX_set(sizel_set(96, 48));
  f << selectobject_set(U_BLACK_BRUSH, f.handles());
  // (110 - 100) * 0.48 = 4.8 rounds to 5, and (150 - 100) * 0.48 is 24. Both axes have the same
  // factor, as 96 / 200 equals 48 / 100.
  f << U_EMRRECTANGLE_set(box(110, 110, 150, 150));  // (5, 5) - (24, 24)
  f << U_EMRSAVEDC_set();
  // If the restore did not bring back the origin (100, 100), the line at y = 190 would land at 190
  // * 0.48 = 91, below the picture.
  f << U_EMRSETWINDOWORGEX_set(point32_set(0, 0));  // undone by the restore
  f << U_EMRRESTOREDC_set(-1);
  f << U_EMRMOVETOEX_set(point32_set(100, 190));  // (0, 43)
  f << U_EMRLINETO_set(point32_set(300, 190));    // (96, 43)
  // Back to pixels, then a world transform of scales and an offset.
  f << U_EMRSETMAPMODE_set(U_MM_TEXT);
  // MM_TEXT sets one pixel a unit but leaves the window origin alone, so the (100, 100) from above
  // has to be cleared separately.
  f << U_EMRSETWINDOWORGEX_set(point32_set(0, 0));
  // x becomes 2x + 10 and y becomes 2y: the ellipse's 14 and 24 turn into 38 and 58, its 1 and 11
  // into 2 and 22.
  f << U_EMRSETWORLDTRANSFORM_set(U_XFORM{2, 0, 0, 2, 10, 0});
  f << selectobject_set(U_WHITE_BRUSH, f.handles());
  f << U_EMRELLIPSE_set(box(14, 1, 24, 11));  // (38, 2) - (58, 22)
  // Without this reset the bitmaps and lines below would be doubled and shifted too.
  f << U_EMRMODIFYWORLDTRANSFORM_set(kIdentity, U_MWT_IDENTITY);
  // A palette DIB stretched four times; a 24-bit one blitted.
  PU_BITMAPINFO bi = bmi8();
  char px8[8];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) px8[r * 4 + c] = static_cast<char>(kIndexes[r][c]);
  f << U_EMRSTRETCHDIBITS_set(box(72, 2, 87, 9), point32_set(72, 2), point32_set(16, 8),
                              point32_set(0, 0), point32_set(4, 2), U_DIB_RGB_COLORS, U_SRCCOPY, bi,
                              8, px8);
  std::free(bi);
  std::vector<std::uint8_t> px24 = dib24();
  PU_BITMAPINFO bi24 =
      bitmapinfo_set(bitmapinfoheader_set(4, 2, 1, 24, U_BI_RGB, 24, 0, 0, 0, 0), nullptr);
  f << U_EMRBITBLT_set(box(60, 30, 63, 31), point32_set(60, 30), point32_set(4, 2),
                       point32_set(0, 0), kIdentity, U_RGB(0, 0, 0), U_DIB_RGB_COLORS, U_SRCCOPY,
                       bi24, 24, reinterpret_cast<char*>(px24.data()));
  // Start scan 0 with 2 scans covers the full height, so this paints the whole picture at its own
  // size.
  f << U_EMRSETDIBITSTODEVICE_set(box(66, 30, 69, 31), point32_set(66, 30), point32_set(0, 0),
                                  point32_set(4, 2), U_DIB_RGB_COLORS, 0, 2, bi24, 24,
                                  reinterpret_cast<char*>(px24.data()));
  std::free(bi24);
  // A straight Bezier, a filled path, a clipped line.
  const U_POINT16 bez[] = {point16_set(4, 30), point16_set(14, 30), point16_set(24, 30),
                           point16_set(34, 30)};
  f << U_EMRPOLYBEZIER16_set(box(4, 30, 34, 30), 4, bez);
  // The white brush of the ellipse is still selected, and the filled path would not show on the
  // white canvas.
  f << selectobject_set(U_BLACK_BRUSH, f.handles());
  // Between begin and end the moves and lines are collected and not drawn; the fill then uses the
  // brush alone, with no outline.
  f << U_EMRBEGINPATH_set();
  f << U_EMRMOVETOEX_set(point32_set(4, 34));
  f << U_EMRLINETO_set(point32_set(20, 34));
  f << U_EMRLINETO_set(point32_set(12, 40));
  f << U_EMRCLOSEFIGURE_set();
  f << U_EMRENDPATH_set();
  f << U_EMRFILLPATH_set(box(4, 34, 20, 40));
  f << U_EMRSAVEDC_set();
  // Of the line from x 0 to 96 the clip leaves 30 to 49. The restore lifts the clip again, which
  // the pixel at (95, 0) needs in order to appear.
  f << U_EMRINTERSECTCLIPRECT_set(box(30, 0, 50, 48));
  f << U_EMRMOVETOEX_set(point32_set(0, 46));
  f << U_EMRLINETO_set(point32_set(96, 46));
  f << U_EMRRESTOREDC_set(-1);
  f << U_EMRSETPIXELV_set(point32_set(95, 0), U_RGB(1, 2, 3));
  // Text in a font of the file.
  std::uint16_t* face = U_Utf8ToUtf16le("DejaVu Sans", 0, nullptr);
  // A negative height asks for a character height of 14, and 700 is bold; CreateFontA gets the
  // same values in mapped_direct(). The name is copied into lf, so face can be freed right after.
  U_LOGFONT lf = logfont_set(-14, 0, 0, 0, 700, 0, 0, 0, U_ANSI_CHARSET, 0, 0, 0, 0, face);
  std::free(face);
  std::uint32_t font = 0;
  f << extcreatefontindirectw_set(&font, f.handles(), reinterpret_cast<char*>(&lf), nullptr);
  f << selectobject_set(font, f.handles());
  f << U_EMRSETTEXTCOLOR_set(U_RGB(120, 0, 120));
  f << U_EMRSETBKMODE_set(U_TRANSPARENT);
  std::uint16_t* text = U_Utf8ToUtf16le("Mf", 0, nullptr);
  // TextOutA in mapped_direct() is given no advances, so the pictures match if these 9-pixel steps
  // place the letters where the font's own widths do, or if they have no effect.
  std::uint32_t dx[2] = {9, 9};
  // Two characters of two bytes. With options of 0 the empty rectangle neither clips nor fills.
  char* et = emrtext_set(point32_set(60, 12), 2, 2, text, 0, box(0, 0, -1, -1), dx);
  std::free(text);
  f << U_EMREXTTEXTOUTW_set(box(60, 12, 80, 30), U_GM_COMPATIBLE, 1, 1,
                            reinterpret_cast<PU_EMRTEXT>(et));
  std::free(et);
  // Deselects the file's font so that the next record can delete it.
  f << selectobject_set(U_SYSTEM_FONT, f.handles());
  f << deleteobject_set(&font, f.handles());
  return f.bytes();
}

// Uses pixel positions worked out by hand and sets no mapping, so the player's arithmetic is
// checked against fixed numbers and not against another mapping.
void mapped_direct(HDC dc) {
  const int saved = SaveDC(dc);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 5, 5, 24, 24);
  MoveToEx(dc, 0, 43, nullptr);
  LineTo(dc, 96, 43);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Ellipse(dc, 38, 2, 58, 22);
  const std::vector<std::uint8_t> px = dib24();
  const BITMAPINFO bi = info24();
  StretchDIBits(dc, 72, 2, 16, 8, 0, 0, 4, 2, px.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
  // The file's bit blit and its device copy both keep the picture's size, so a stretch from 4 x 2
  // to 4 x 2 stands for each of them.
  StretchDIBits(dc, 60, 30, 4, 2, 0, 0, 4, 2, px.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
  StretchDIBits(dc, 66, 30, 4, 2, 0, 0, 4, 2, px.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
  MoveToEx(dc, 4, 30, nullptr);
  LineTo(dc, 34, 30);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  BeginPath(dc);
  MoveToEx(dc, 4, 34, nullptr);
  LineTo(dc, 20, 34);
  LineTo(dc, 12, 40);
  CloseFigure(dc);
  EndPath(dc);
  FillPath(dc);
  HRGN clip = CreateRectRgn(30, 0, 50, 48);
  // SelectClipRgn works on a copy, so the region can be deleted at once. The null region further
  // down lifts the clip, as the restore does in the file.
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  MoveToEx(dc, 0, 46, nullptr);
  LineTo(dc, 96, 46);
  SelectClipRgn(dc, nullptr);
  SetPixel(dc, 95, 0, RGB(1, 2, 3));
  HFONT font = CreateFontA(-14, 0, 0, 0, 700, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  SelectObject(dc, font);
  SetTextColor(dc, RGB(120, 0, 120));
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 60, 12, "Mf", 2);
  // Goes first so that the font is no longer selected when it is deleted.
  RestoreDC(dc, saved);
  DeleteObject(font);
}

TEST_F(MetafileUemf, MappingBitmapsTextAndPathsPlayLikeDirectCalls) {
  const std::vector<std::uint8_t> bytes = mapped_scene();
  HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  ASSERT_NE(emf, nullptr);
  Canvas direct(96, 48), played(96, 48);
  mapped_direct(direct.dc());
  played.watch();
  const RECT r{0, 0, 96, 48};
  EXPECT_TRUE(PlayEnhMetaFile(played.dc(), emf, &r));
  EXPECT_GT(direct.inked(), 700);
  EXPECT_EQ(played.pixels(), direct.pixels()) << played.dump("played") << direct.dump("direct");
  // Played under a clip of the DC's own, nothing lands outside it.
  Canvas clipped(96, 48);
  // The file sets a clip of its own from x 30 to 50 and later restores. The first has to be cut
  // down to this region and the second has to return to it; otherwise the long line or the pixel
  // at (95, 0) would mark the right half.
  HRGN own = CreateRectRgn(0, 0, 48, 48);
  SelectClipRgn(clipped.dc(), own);
  DeleteObject(own);
  EXPECT_TRUE(PlayEnhMetaFile(clipped.dc(), emf, &r));
  EXPECT_EQ(clipped.count(RGB(255, 255, 255), 48, 0, 96, 48), 48 * 48);
  // The black rectangle alone fills 19 x 19 = 361 pixels of the left half, so this shows that the
  // clip did not suppress the picture.
  EXPECT_GT(clipped.inked(), 300);
  DeleteEnhMetaFile(emf);
}

// Chords and pies (drawn as polygons), metric map modes (y up) and a turning world
// transform (not applied): checked by where they paint.
TEST_F(MetafileUemf, PiesChordsAndMetricModes) {
  UemfFile f;
  f << selectobject_set(U_BLACK_BRUSH, f.handles());
  f << selectobject_set(U_NULL_PEN, f.handles());
  // The upper-right quarter of a circle about (24, 24), radius 20.
  f << U_EMRPIE_set(box(4, 4, 44, 44), point32_set(44, 24), point32_set(24, 4));
  // The lower half of a circle about (72, 24) closed by its chord.
  f << U_EMRCHORD_set(box(52, 4, 92, 44), point32_set(52, 24), point32_set(92, 24));
  // 0.1 mm units (one reference pixel each), y up from the top-left corner.
  f << U_EMRSETMAPMODE_set(U_MM_LOMETRIC);
  f << U_EMRSETWORLDTRANSFORM_set(U_XFORM{0, 1, -1, 0, 0, 0});  // turns: ignored
  // With y up, -44 is pixel row 44. The box is 3 x 3, and with the null pen the fill leaves out
  // the right column and the bottom row, so 2 x 2 pixels remain. A turn that was applied would
  // carry them out of this corner.
  f << U_EMRRECTANGLE_set(box(1, -44, 4, -47));                 // fills (1, 44) - (2, 45)
  const std::vector<std::uint8_t> bytes = f.bytes();
  HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  ASSERT_NE(emf, nullptr);
  Canvas c(96, 48);
  const RECT r{0, 0, 96, 48};
  EXPECT_TRUE(PlayEnhMetaFile(c.dc(), emf, &r));
  const COLORREF black = RGB(0, 0, 0);
  // (34, 14) is 10 right of the centre and 10 above it, about 14 away and so within the radius of
  // 20. The next three points are its mirror images in the other quarters.
  EXPECT_EQ(c.at(34, 14), black);  // inside the quarter
  EXPECT_NE(c.at(14, 14), black);  // the other quarters stay empty
  EXPECT_NE(c.at(14, 34), black);
  EXPECT_NE(c.at(34, 34), black);
  EXPECT_EQ(c.at(72, 34), black);  // below the chord
  EXPECT_NE(c.at(72, 14), black);  // above it
  EXPECT_EQ(c.count(black, 0, 44, 8, 48), 2 * 2);
  DeleteEnhMetaFile(emf);
}

// Bitmap records whose DIB header lies about its size, colours or offsets draw nothing;
// the records around them still play.
TEST_F(MetafileUemf, LyingDibHeadersDrawNothing) {
  // The DIB header starts at byte 80 of the record: width at +4, height at +8, bit depth at +14,
  // compression at +16, colour count at +32. Offset 52 holds the size of the header block, 56 and
  // 60 the offset and size of the bits. A width of 400 needs 2 * 400 = 800 bytes where 8 exist; a
  // height of -300, meaning top row first, needs 300 * 4 = 1200. INT_MIN has no positive
  // counterpart in 32 bits, so negating it would overflow.
  struct Case {
    const char* what;
    std::size_t at;  // offset in the bitmap record
    std::int32_t value;
  } cases[] = {
      {"width larger than the bits", 80 + 4, 400},
      {"height larger than the bits", 80 + 8, -300},
      {"huge width", 80 + 4, 0x7FFFFFFF},
      {"height of INT_MIN", 80 + 8, static_cast<std::int32_t>(0x80000000u)},
      {"bits offset past the record", 56, 1 << 20},
      {"bits size past the record", 60, 1 << 20},
      {"header size past its block", 80, 4000},
      {"header too short", 52, 12},
      {"unknown bit depth", 80 + 14, 7},
      {"compressed", 80 + 16, 1},
      {"more colours than the block", 80 + 32, 200},
  };
  for (const Case& k : cases) {
    UemfFile f;
    PU_BITMAPINFO bi = bmi8();
    char px8[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    f << U_EMRSTRETCHDIBITS_set(box(0, 0, 15, 7), point32_set(0, 0), point32_set(16, 8),
                                point32_set(0, 0), point32_set(4, 2), U_DIB_RGB_COLORS, U_SRCCOPY,
                                bi, 8, px8);
    std::free(bi);
    // This pixel shows that playback goes on after the bitmap record: the canvas must end with
    // exactly one inked pixel, neither none nor more.
    f << U_EMRSETPIXELV_set(point32_set(50, 20), U_RGB(0, 0, 0));
    std::vector<std::uint8_t> bytes = f.bytes();
    // The bitmap record follows the 108-byte header libuemf writes.
    const std::size_t rec = u32at(bytes, 4);
    // Makes sure that the bytes changed below belong to the StretchDIBits record, which is type
    // 81.
    ASSERT_EQ(u32at(bytes, rec), 81u);
    // The bit depth is a 16-bit field with the compression right behind it, so a 4-byte write
    // would run into that field.
    if (k.at == 80 + 14) {
      const std::uint16_t v = static_cast<std::uint16_t>(k.value);
      std::memcpy(bytes.data() + rec + k.at, &v, 2);
    } else {
      std::memcpy(bytes.data() + rec + k.at, &k.value, 4);
    }
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr) << k.what;
    Canvas c(96, 48);
    c.watch();
    const RECT r{0, 0, 96, 48};
    EXPECT_TRUE(PlayEnhMetaFile(c.dc(), emf, &r));
    EXPECT_EQ(c.inked(), 1) << k.what << c.dump("lying");
    EXPECT_EQ(c.at(50, 20), RGB(0, 0, 0)) << k.what;
    DeleteEnhMetaFile(emf);
  }
}

// Every truncation and single-byte change of the mapped scene: refused, or played without
// reading outside the file and without leaving objects behind.
TEST_F(MetafileUemf, MutationsOfEveryRecordKindNeverCrashOrLeak) {
  // No pixels are compared here, since a changed byte may rightly change the picture.
  const std::vector<std::uint8_t> good = mapped_scene();
  Canvas c(96, 48);
  c.watch();
  const RECT r{0, 0, 96, 48};
  auto attempt = [&](const std::vector<std::uint8_t>& b) {
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(b.size()), b.data());
    // A refused file gives no handle, so there is nothing to delete; the live count after the loop
    // would show one that was kept.
    if (!emf) return;
    PlayEnhMetaFile(c.dc(), emf, &r);
    EXPECT_TRUE(DeleteEnhMetaFile(emf));
  };
  darvo_test::for_each_mutation(good, 4, {0x80, 0xFF}, attempt);
  EXPECT_EQ(ym_win::live_metafiles(), 0u);
}

}  // namespace
