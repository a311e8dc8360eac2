// Metafiles recorded on a metafile DC: the calls are kept by value and the metafile plays
// like the same calls drawn directly.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/win/metafile.h"
#include "tests/support/gdi_support.h"
#include "tests/support/test_support.h"

namespace {

using darvo_test::Canvas;

constexpr int kW = 96, kH = 48;
// 96 x 48 pixels at 96 pixels per inch, in 0.01 mm.
constexpr RECT kFrame{0, 0, 2540, 1270};

// A scene of every recorded call kind, drawn on any DC. The source bitmap of the blit and
// the objects are deleted right after use: a metafile DC keeps them by value.
void scene(HDC dc) {
  const int saved = SaveDC(dc);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
  HBRUSH solid = CreateSolidBrush(RGB(0, 0, 200));
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 120, 0));
  SelectObject(dc, pen);
  SelectObject(dc, solid);
  Rectangle(dc, 4, 4, 30, 20);
  SaveDC(dc);
  SelectObject(dc, hatch);
  SetBkColor(dc, RGB(250, 250, 0));
  Ellipse(dc, 34, 4, 60, 24);
  RestoreDC(dc, -1);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  DeleteObject(hatch);
  Arc(dc, 62, 2, 94, 30, 94, 16, 62, 16);
  SetPolyFillMode(dc, WINDING);
  const POINT tris[] = {{4, 26}, {20, 26}, {12, 40}, {22, 26}, {38, 26}, {30, 40}};
  const int counts[] = {3, 3};
  PolyPolygon(dc, tris, counts, 2);
  const POINT line[] = {{40, 44}, {50, 30}, {60, 44}};
  Polyline(dc, line, 3);
  const POINT lines[] = {{2, 46}, {10, 42}, {12, 46}, {20, 42}};
  const DWORD line_counts[] = {2, 2};
  PolyPolyline(dc, lines, line_counts, 2);
  MoveToEx(dc, 62, 44, nullptr);
  const POINT to[] = {{70, 36}, {78, 44}};
  PolylineTo(dc, to, 2);
  SetPixel(dc, 1, 1, RGB(9, 99, 199));
  HBRUSH green = CreateSolidBrush(RGB(0, 180, 0));
  const RECT fill{80, 34, 92, 40};
  FillRect(dc, &fill, green);
  const RECT frame{80, 40, 94, 47};
  FrameRect(dc, &frame, green);
  DeleteObject(green);
  SelectObject(dc, solid);
  // A blit from a bitmap that changes afterwards.
  {
    Canvas src(8, 8, RGB(255, 0, 255));
    SetPixel(src.dc(), 2, 3, RGB(0, 0, 0));
    BitBlt(dc, 64, 34, 8, 8, src.dc(), 0, 0, SRCCOPY);
    StretchBlt(dc, 40, 26, 16, 4, src.dc(), 0, 2, 8, 2, SRCCOPY);
    src.clear(RGB(0, 0, 0));
  }
  // A 2 x 2 24-bit bottom-up DIB stretched to 8 x 8.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 2;
  bi.bmiHeader.biHeight = 2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  const std::uint8_t bits[] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  StretchDIBits(dc, 86, 2, 8, 8, 0, 0, 2, 2, bits, &bi, DIB_RGB_COLORS, SRCCOPY);
  // Clipped lines.
  HRGN clip = CreateRectRgn(10, 20, 30, 24), more = CreateRectRgn(40, 18, 50, 26);
  CombineRgn(clip, clip, more, RGN_OR);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  DeleteObject(more);
  MoveToEx(dc, 0, 22, nullptr);
  LineTo(dc, 96, 22);
  SelectClipRgn(dc, nullptr);
  // A filled path.
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  BeginPath(dc);
  MoveToEx(dc, 70, 26, nullptr);
  LineTo(dc, 80, 26);
  LineTo(dc, 75, 32);
  CloseFigure(dc);
  EndPath(dc);
  StrokeAndFillPath(dc);
  SetPixel(dc, 95, 47, RGB(1, 2, 3));
  // Text in a font deleted before the metafile closes.
  HFONT font = CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  HGDIOBJ old_font = SelectObject(dc, font);
  SetTextColor(dc, RGB(120, 0, 120));
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE);
  TextOutA(dc, 40, 20, "Mf", 2);
  SelectObject(dc, old_font);
  DeleteObject(font);
  RestoreDC(dc, saved);
  DeleteObject(solid);
}

// The scene's metafile.
HENHMETAFILE record(const RECT* frame, const char* file = nullptr) {
  HDC mdc = CreateEnhMetaFileA(nullptr, file, frame, nullptr);
  EXPECT_NE(mdc, nullptr);
  scene(mdc);
  return CloseEnhMetaFile(mdc);
}

class MetafileRecord : public darvo_test::Gdi_Balanced {};

TEST_F(MetafileRecord, PlaysLikeTheSameCallsDrawnDirectly) {
  HENHMETAFILE emf = record(&kFrame);
  ASSERT_NE(emf, nullptr);
  Canvas direct(kW, kH), played(kW, kH);
  scene(direct.dc());
  played.watch();
  const RECT r{0, 0, kW, kH};
  EXPECT_TRUE(PlayEnhMetaFile(played.dc(), emf, &r));
  EXPECT_GT(direct.inked(), 1200);
  EXPECT_EQ(played.pixels(), direct.pixels()) << played.dump("played") << direct.dump("direct");
  RECT f{};
  EXPECT_TRUE(ym_win::metafile_frame(emf, &f));
  EXPECT_EQ(f.right, kFrame.right);
  EXPECT_EQ(f.bottom, kFrame.bottom);
  // The bytes are a metafile like any other.
  std::vector<std::uint8_t> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
  ASSERT_EQ(GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data()), bytes.size());
  HENHMETAFILE again = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  EXPECT_NE(again, nullptr);
  DeleteEnhMetaFile(again);
  EXPECT_TRUE(DeleteEnhMetaFile(emf));
  EXPECT_EQ(ym_win::live_metafiles(), 0u);
}

// Played on a DC whose objects and modes differ: the file starts from the defaults.
TEST_F(MetafileRecord, PlaysTheSameWhateverTheDcState) {
  HENHMETAFILE emf = record(&kFrame);
  ASSERT_NE(emf, nullptr);
  Canvas plain(kW, kH), odd(kW, kH);
  const RECT r{0, 0, kW, kH};
  PlayEnhMetaFile(plain.dc(), emf, &r);
  odd.select_pen(PS_SOLID, 5, RGB(0, 255, 0));
  HBRUSH b = CreateSolidBrush(RGB(1, 1, 1));
  HGDIOBJ old = SelectObject(odd.dc(), b);
  SetBkMode(odd.dc(), TRANSPARENT);
  SetROP2(odd.dc(), R2_NOT);
  PlayEnhMetaFile(odd.dc(), emf, &r);
  EXPECT_EQ(GetROP2(odd.dc()), R2_NOT);  // and the DC's state comes back
  SelectObject(odd.dc(), old);
  DeleteObject(b);
  EXPECT_EQ(odd.pixels(), plain.pixels());
  DeleteEnhMetaFile(emf);
}

// Without a frame the frame is the drawing's bounds at 96 pixels per inch; played into a
// rectangle of the bounds' size it lands where the calls drew.
TEST_F(MetafileRecord, FrameDefaultsToTheBounds) {
  HDC mdc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(mdc, nullptr);
  SelectObject(mdc, GetStockObject(BLACK_BRUSH));
  Rectangle(mdc, 48, 24, 96, 48);  // [48, 95] x [24, 47]
  HENHMETAFILE emf = CloseEnhMetaFile(mdc);
  ASSERT_NE(emf, nullptr);
  RECT f{};
  ASSERT_TRUE(ym_win::metafile_frame(emf, &f));
  EXPECT_EQ(f.left, 1270);
  EXPECT_EQ(f.top, 635);
  Canvas c(kW, kH);
  const RECT r{0, 0, 48, 24};
  EXPECT_TRUE(PlayEnhMetaFile(c.dc(), emf, &r));
  EXPECT_EQ(c.count(RGB(0, 0, 0)), 48 * 24);
  EXPECT_EQ(c.count(RGB(0, 0, 0), 0, 0, 48, 24), 48 * 24);
  DeleteEnhMetaFile(emf);
}

TEST_F(MetafileRecord, FileIsWrittenAtClose) {
  const std::string path = darvo_test::scratch_path("metafile_record.emf");
  HENHMETAFILE emf = record(&kFrame, path.c_str());
  ASSERT_NE(emf, nullptr);
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::uint8_t> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
  GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data());
  EXPECT_EQ(file, bytes);
  DeleteEnhMetaFile(emf);
  std::filesystem::remove(path);
  // A file that cannot be written: no metafile, and the DC is gone all the same.
  EXPECT_EQ(record(&kFrame, "/nonexistent-folder/x.emf"), nullptr);
  EXPECT_EQ(ym_win::live_metafiles(), 0u);
}

TEST_F(MetafileRecord, OnlyMetafileDcsClose) {
  Canvas c(4, 4);
  EXPECT_EQ(CloseEnhMetaFile(c.dc()), nullptr);
  EXPECT_EQ(CloseEnhMetaFile(nullptr), nullptr);
  HDC rec = ym_win::create_recording_dc();
  EXPECT_EQ(CloseEnhMetaFile(rec), nullptr);
  DeleteDC(rec);
  EXPECT_EQ(CreateEnhMetaFileA(reinterpret_cast<HDC>(8), nullptr, nullptr, nullptr), nullptr);
  // An empty recording is a valid, empty metafile; it plays nothing and answers FALSE for
  // its empty frame.
  HENHMETAFILE emf = CloseEnhMetaFile(CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr));
  ASSERT_NE(emf, nullptr);
  const RECT r{0, 0, 4, 4};
  EXPECT_FALSE(PlayEnhMetaFile(c.dc(), emf, &r));
  EXPECT_EQ(c.inked(), 0);
  DeleteEnhMetaFile(emf);
}

}  // namespace
