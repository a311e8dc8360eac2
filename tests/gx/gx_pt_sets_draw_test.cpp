// Painting of point sets and loops through the software GDI: the DC's selected pen,
// device points truncated toward zero, GDI's polyline convention (last pixel left out).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gx/gxlib.h"
#include "platform/win/gdi.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kSize = 8;
constexpr COLORREF kRed = RGB(255, 0, 0);

// A memory DC on a tiny bitmap with a one-pixel red pen selected; everything released in
// the destructor.
class Canvas {
 public:
  Canvas() {
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateBitmap(kSize, kSize, 1, 32, nullptr);
    old_bmp_ = SelectObject(dc_, bmp_);
    pen_ = CreatePen(PS_SOLID, 1, kRed);
    old_pen_ = SelectObject(dc_, pen_);
  }
  ~Canvas() {
    SelectObject(dc_, old_pen_);
    DeleteObject(pen_);
    SelectObject(dc_, old_bmp_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  bool red(int x, int y) const { return GetPixel(dc_, x, y) == kRed; }
  int red_count() const {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) n += red(x, y) ? 1 : 0;
    return n;
  }
  std::string dump(const std::string& name) const {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const COLORREF c = GetPixel(dc_, x, y);
        px.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
      }
    return darvo_test::dump_pixels(name, kSize, kSize, px.data());
  }

 private:
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_bmp_;
  HPEN pen_;
  HGDIOBJ old_pen_;
};

TEST(GxPtSetsDraw, PolylineWithSelectedPenLeavesOutLastPixel) {
  Canvas c;
  ASSERT_NE(c.dc(), nullptr);
  // (1.9, 1.7) truncates to (1, 1); the set is moved by +1 in x through the transform.
  const Gx_Pt line[] = {{0.9, 1.7}, {4.2, 1.2}};
  const Gx_Pt dot[] = {{6, 6}};  // one point: not painted by this helper
  Gx_Pt_Sets s(line, 2);
  s.add(dot, 1);
  ASSERT_TRUE(s.draw(c.dc(), translate_transf(1, 0)));
  EXPECT_TRUE(c.red(1, 1) && c.red(4, 1)) << c.dump("gx_pt_sets_draw");
  EXPECT_FALSE(c.red(5, 1)) << c.dump("gx_pt_sets_draw");
  EXPECT_EQ(c.red_count(), 4) << c.dump("gx_pt_sets_draw");
  EXPECT_FALSE(s.draw(nullptr, Gx_Tran()));
}

TEST(GxPtSetsDraw, LoopOutlineIsClosed) {
  Canvas c;
  Gx_Loop l;
  l.add(Gx_Pt(1, 1));
  l.add(Gx_Pt(5, 1));
  l.add(Gx_Pt(5, 5));
  l.add(Gx_Pt(1, 5));
  ASSERT_TRUE(l.draw(c.dc(), Gx_Tran()));
  // The closing edge back to the first point is drawn: all four sides, 16 pixels.
  EXPECT_EQ(c.red_count(), 16) << c.dump("gx_loop_draw");
  EXPECT_TRUE(c.red(1, 3)) << c.dump("gx_loop_draw");
  EXPECT_FALSE(c.red(3, 3)) << c.dump("gx_loop_draw");
}

}  // namespace
