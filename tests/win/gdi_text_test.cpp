// Text output through the GDI (alignment, escapement, background box, colours) and the
// window device context onto a headless window.
#include <gtest/gtest.h>

#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/support/gdi_support.h"

using darvo_test::Canvas;
using darvo_test::Gdi_Balanced;
using darvo_test::test_name;

namespace {

// Text is drawn in one exact colour and judged by the bounding box of the pixels it leaves, so the
// checks hold for placement and not for glyph shapes. TextCanvas supplies the canvas, font and
// colours, box_of() measures one colour, and the tests compare boxes with each other or with the
// text extent. They skip if no font can be measured. The last test needs no font: it draws a line
// through a window's DC and reads the window's pixels back.
constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kBack = RGB(0, 0, 220);
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct Box {
  // Starts inside out, so the first matching pixel sets all four edges. Since x is never negative,
  // right stays -1 only if nothing matched; width() and height() mean something only when the box
  // is not empty.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < 0; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};
// Only exact matches count; a pixel blended from ink and background is outside the box.
Box box_of(const Canvas& cv, COLORREF c) {
  Box b;
  for (int y = 0; y < cv.height(); ++y)
    for (int x = 0; x < cv.width(); ++x)
      if (cv.at(x, y) == c) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// A canvas with a 20-pixel sans font selected, transparent black-on-white by default.
class TextCanvas {
 public:
  // Escapement is in tenths of a degree, so 900 is a quarter turn. It is passed as the orientation
  // too, which turns the glyphs along with the line. The negative height asks for a character
  // height of 20, not a cell height.
  explicit TextCanvas(int escapement = 0) : cv(120, 120) {
    font_ = CreateFontA(-20, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                        0, "DejaVu Sans");
    old_ = SelectObject(cv.dc(), font_);
    SetTextColor(cv.dc(), kInk);
    SetBkColor(cv.dc(), kBack);
    SetBkMode(cv.dc(), TRANSPARENT);
  }
  // The body runs before the member cv is destroyed, so the DC is still there to take its old font
  // back; only then is the font free to be deleted.
  ~TextCanvas() {
    SelectObject(cv.dc(), old_);
    DeleteObject(font_);
  }
  bool usable() {
    SIZE s{};
    return GetTextExtentPoint32A(cv.dc(), "Hg", 2, &s) && s.cx > 0;
  }
  Canvas cv;

 private:
  HFONT font_;
  HGDIOBJ old_;
};

class GdiText : public Gdi_Balanced {};

TEST_F(GdiText, AlignmentMovesTheReferencePoint) {
  TextCanvas t;
  if (!t.usable()) GTEST_SKIP() << "no font face can be loaded";
  HDC dc = t.cv.dc();
  SIZE ext{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "Hello", 5, &ext));
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc, &tm));
  // Each call clears the canvas and draws at the same point, so the difference between two boxes
  // is the shift caused by the alignment alone.
  auto ink_for = [&](UINT align) {
    t.cv.clear(kWhite);
    SetTextAlign(dc, align);
    TextOutA(dc, 60, 60, "Hello", 5);
    return box_of(t.cv, kInk);
  };
  Box left_top = ink_for(TA_LEFT | TA_TOP);
  ASSERT_FALSE(left_top.empty()) << t.cv.dump(test_name());
  EXPECT_GE(left_top.left, 60);
  EXPECT_LE(left_top.right, 60 + ext.cx);
  EXPECT_GE(left_top.top, 60);
  Box right = ink_for(TA_RIGHT | TA_TOP);
  EXPECT_NEAR(left_top.left - right.left, ext.cx, 1);
  EXPECT_LE(right.right, 60);
  Box center = ink_for(TA_CENTER | TA_TOP);
  // Dividing by 2.0 keeps the half pixel: an extent of 45 gives 22.5, and a shift of 22 or 23
  // passes.
  EXPECT_NEAR(left_top.left - center.left, ext.cx / 2.0, 1);
  Box base = ink_for(TA_LEFT | TA_BASELINE);
  EXPECT_LE(base.bottom, 60) << "letters without descenders sit on the baseline";
  EXPECT_NEAR(left_top.top - base.top, tm.tmAscent, 1);
  Box bottom = ink_for(TA_LEFT | TA_BOTTOM);
  // Measured from the baseline box: the text rises by the ascent from top to baseline, then by the
  // descent from baseline to bottom.
  EXPECT_NEAR(base.top - bottom.top, tm.tmDescent, 1);
  EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_LEFT | TA_BOTTOM));

  // TA_UPDATECP draws at the current position and moves it by the advance.
  t.cv.clear(kWhite);
  SetTextAlign(dc, TA_UPDATECP);
  MoveToEx(dc, 5, 5, nullptr);
  // The point 999, 999 lies off the 120-pixel canvas and must be ignored in this mode.
  TextOutA(dc, 999, 999, "Hello", 5);
  POINT cp;
  GetCurrentPositionEx(dc, &cp);
  EXPECT_NEAR(cp.x, 5 + ext.cx, 1);
  EXPECT_EQ(cp.y, 5);
  EXPECT_LT(box_of(t.cv, kInk).right, 5 + ext.cx + 1);
}

TEST_F(GdiText, BackgroundBoxColoursAndRop2) {
  TextCanvas t;
  if (!t.usable()) GTEST_SKIP() << "no font face can be loaded";
  HDC dc = t.cv.dc();
  SIZE ext{};
  GetTextExtentPoint32A(dc, "Hi", 2, &ext);
  TextOutA(dc, 10, 10, "Hi", 2);
  EXPECT_EQ(t.cv.count(kBack), 0) << "TRANSPARENT leaves the background alone";
  const std::vector<std::uint32_t> once = t.cv.pixels();
  // XOR of the ink with itself would give black, so an unchanged picture shows the mode was not
  // applied.
  SetROP2(dc, R2_XORPEN);
  TextOutA(dc, 10, 10, "Hi", 2);
  EXPECT_EQ(t.cv.pixels(), once) << "text ignores ROP2";
  // R2_XORPEN is still set, so the box is tested against it too: kBack XORed with white would be
  // RGB(255, 255, 35) and box_of() would find no kBack.
  SetBkMode(dc, OPAQUE);
  t.cv.clear(kWhite);
  TextOutA(dc, 10, 10, "Hi", 2);
  Box back = box_of(t.cv, kBack), ink = box_of(t.cv, kInk);
  ASSERT_FALSE(back.empty()) << t.cv.dump(test_name());
  EXPECT_NEAR(back.width(), ext.cx, 1);
  EXPECT_NEAR(back.height(), ext.cy, 1);
  EXPECT_GE(ink.left, back.left);
  EXPECT_LE(ink.bottom, back.bottom);
}

TEST_F(GdiText, EscapementTurnsTheLine) {
  TextCanvas t(900);
  if (!t.usable()) GTEST_SKIP() << "no font face can be loaded";
  SetTextAlign(t.cv.dc(), TA_BASELINE);
  // Starts near the bottom edge because the line runs upwards. Six letters make the height and one
  // letter height the width.
  TextOutA(t.cv.dc(), 60, 110, "HHHHHH", 6);
  Box ink = box_of(t.cv, kInk);
  ASSERT_FALSE(ink.empty());
  EXPECT_GT(ink.height(), 2 * ink.width())
      << "a line turned by 90 degrees runs upwards " << t.cv.dump(test_name());
  EXPECT_LE(ink.bottom, 110);
  EXPECT_LE(ink.right, 60) << "glyphs stand on the left of the upward baseline";
}

TEST_F(GdiText, WindowDcDrawsIntoTheWindowPixels) {
  HWND w = ym_win::create_window(8, 8);
  ASSERT_NE(w, nullptr);
  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
  // The answer is dropped, so the check after LineTo() does not rest on a mark left from before
  // the drawing.
  ym_win::take_window_drawn(w);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 0, 2, nullptr);
  // LineTo() leaves out its end point, so ending at 8 fills x = 0 to 7, the whole row.
  LineTo(dc, 8, 2);
  SelectObject(dc, old);
  DeleteObject(pen);
  EXPECT_TRUE(ym_win::take_window_drawn(w));
  std::vector<std::uint32_t> px;
  ASSERT_TRUE(ym_win::read_window_pixels(w, px));
  // Pixels are stored row by row, 8 to a row: row 2 is px[16] to px[23].
  for (int x = 0; x < 8; ++x) EXPECT_EQ(px[2 * 8 + x], 0xFFFFFFu) << x;
  EXPECT_EQ(px[0], 0u);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bm = CreateCompatibleBitmap(dc, 2, 2);
  EXPECT_EQ(SelectObject(dc, bm), nullptr) << "a window DC keeps its bitmap";
  EXPECT_EQ(SelectObject(mem, ym_win::window_bitmap(w)), nullptr) << "the bitmap is in use";
  EXPECT_FALSE(DeleteDC(dc)) << "window DCs are released, not deleted";
  DeleteObject(bm);
  DeleteDC(mem);
  // The refused DeleteDC() left the DC alive, so it is released here, before its window goes.
  ReleaseDC(w, dc);
  ym_win::destroy_window(w);
}

}  // namespace
