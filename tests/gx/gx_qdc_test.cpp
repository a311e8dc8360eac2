// The drawing surface: memory DC lifecycle, colours, drawing calls and the copy to a window.
#include <gtest/gtest.h>

#include <string>

#include "platform/gx/gx_qdc.h"
#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/support/gdi_support.h"
#include "tests/support/test_support.h"

namespace {

// The helpers read back what the window shows, so a test sees a surface's drawing only after blit
// has copied it.
class Surface : public darvo_test::Host_Fixture {
 protected:
  static std::vector<std::uint32_t> window_pixels(HWND w) {
    std::vector<std::uint32_t> px;
    ym_win::read_window_pixels(w, px);
    return px;
  }
  static std::string dump(const char* name, HWND w) {
    RECT r;
    GetClientRect(w, &r);
    auto px = window_pixels(w);
    return darvo_test::dump_pixels(name, r.right, r.bottom, px.data());
  }
  // A window DC is taken for the copy and released at once, even if the copy fails, since the
  // expectation does not leave the function.
  static void blit(const Gx_Qdc& q, HWND w) {
    HDC dc = GetDC(w);
    EXPECT_TRUE(q.bitblt(dc));
    ReleaseDC(w, dc);
  }
};

TEST_F(Surface, DefaultSurfaceHasNoDcAndEveryCallIsHarmless) {
  Gx_Qdc q;
  EXPECT_EQ(q.GetDC(), nullptr);
  EXPECT_EQ(q.bk_color(), 0x000000u);
  EXPECT_EQ(q.GetColor(), 0xFFFFFFu);
  EXPECT_EQ(q.hwnd(), nullptr);
  RECT r = q.GetDrawRect();
  EXPECT_EQ(r.right - r.left, 0);
  q.SetColor(0x123456, true);
  q.SetLineStyleDashed(true);
  POINT pts[3] = {{0, 0}, {5, 5}, {0, 5}};
  EXPECT_FALSE(q.FillRect());
  EXPECT_FALSE(q.Polyline(pts, 3));
  EXPECT_FALSE(q.Polygon(pts, 3, 1, 0));
  // A valid target, so the refusal must come from the surface having nothing to copy. It is
  // deleted before the counts are compared.
  HDC mem = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(q.bitblt(mem));
  DeleteDC(mem);
  EXPECT_EQ(ym_win::gdi_counts(), before_);
}

// The complement applies only on an exact match with the background: 0x204060 becomes 0xFFFFFF -
// 0x204060 = 0xDFBF9F, while 0x000001 on black stays, hard to see as it is.
TEST_F(Surface, SetColorComplementsTheBackgroundOnlyWhenAsked) {
  struct Case {
    COLORREF bk;
    COLORREF color;
    bool flag;
    COLORREF want;
  };
  const Case cases[] = {
      {0x000000, 0x000000, true, 0xFFFFFF}, {0x000000, 0x000000, false, 0x000000},
      {0xFFFFFF, 0xFFFFFF, true, 0x000000}, {0x000000, 0x000001, true, 0x000001},
      {0x204060, 0x204060, true, 0xDFBF9F},
  };
  for (const Case& c : cases) {
    Gx_Qdc q;
    q.set_bk_color(c.bk);
    q.SetColor(c.color, c.flag);
    EXPECT_EQ(q.GetColor(), c.want) << std::hex << c.bk << " " << c.color;
  }
}

TEST_F(Surface, DrawAndCopyToTheSameClientCoordinates) {
  HWND w = ym_win::create_window(8, 6);
  {
    // The inner scope ends the surface before the window it refers to is destroyed.
    Gx_Qdc q;
    q.set_hwnd(w);
    q.set_bk_color(RGB(0, 0, 64));
    q.SetDrawRect(0, 0, 8, 6);
    ASSERT_TRUE(q.resize());
    ASSERT_NE(q.GetDC(), nullptr);
    blit(q, w);
    for (std::uint32_t p : window_pixels(w))
      ASSERT_EQ(p, 0x000040u) << "starts in the background colour";

    q.SetColor(RGB(255, 0, 0), true);
    // Right and bottom are exclusive, so (2, 2) is filled and (3, 3) keeps the background.
    RECT r{1, 1, 3, 3};
    EXPECT_TRUE(q.FillRect(r));
    q.SetColor(RGB(0, 255, 0), true);
    POINT line[2] = {{0, 5}, {7, 5}};
    EXPECT_TRUE(q.Polyline(line, 2));
    POINT tri[4] = {{4, 0}, {7, 0}, {7, 3}, {4, 0}};
    // Fill and outline both take the colour passed in, so (6, 0) and (7, 2), which lie on edges,
    // are blue and not the current green.
    EXPECT_TRUE(q.Polygon(tri, 4, 1, RGB(0, 0, 255)));
    EXPECT_EQ(q.GetColor(), static_cast<COLORREF>(RGB(0, 255, 0))) << "Polygon keeps the colour";
    blit(q, w);
    auto px = window_pixels(w);
    EXPECT_EQ(px[1 * 8 + 1], 0xFF0000u) << dump("qdc_draw", w);
    EXPECT_EQ(px[2 * 8 + 2], 0xFF0000u);
    EXPECT_EQ(px[3 * 8 + 3], 0x000040u);
    for (int x = 0; x < 7; ++x) EXPECT_EQ(px[5 * 8 + x], 0x00FF00u) << x;
    EXPECT_EQ(px[5 * 8 + 7], 0x000040u) << "the last pixel is left out";
    EXPECT_EQ(px[0 * 8 + 6], 0x0000FFu);
    EXPECT_EQ(px[2 * 8 + 7], 0x0000FFu);
  }
  ym_win::destroy_window(w);
}

TEST_F(Surface, RectangleWithANegativeOriginDrawsInClientCoordinates) {
  HWND w = ym_win::create_window(6, 5);
  Gx_Qdc q;
  q.set_hwnd(w);
  // The surface is 10 by 9 and client (0, 0) lies 4 pixels in from its top left. Without that
  // shift in both drawing and copying, the diagonal would miss x == y or the fill would not cover
  // the window.
  q.SetDrawRect(-4, -4, 6, 5);
  ASSERT_TRUE(q.resize());
  q.SetColor(RGB(1, 2, 3), false);
  EXPECT_TRUE(q.FillRect());
  q.SetColor(RGB(200, 0, 0), false);
  POINT diag[2] = {{-4, -4}, {6, 6}};  // passes through client (0, 0) .. (5, 5)
  EXPECT_TRUE(q.Polyline(diag, 2));
  blit(q, w);
  auto px = window_pixels(w);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      ASSERT_EQ(px[y * 6 + x], x == y ? 0xC80000u : 0x010203u)
          << x << "," << y << " " << dump("qdc_negative", w);
}

TEST_F(Surface, OffsetRectangleCopiesOnlyItself) {
  HWND w = ym_win::create_window(8, 8);
  HDC wdc = GetDC(w);
  // The window is painted white first, so any pixel the copy touches outside its rectangle would
  // show as black.
  HBRUSH white = CreateSolidBrush(0xFFFFFF);
  RECT all{0, 0, 8, 8};
  FillRect(wdc, &all, white);
  DeleteObject(white);
  ReleaseDC(w, wdc);
  Gx_Qdc q;
  q.set_hwnd(w);
  q.SetDrawRect(6, 5, 2, 3);  // inverted: normalised to (2, 3)-(6, 5)
  EXPECT_EQ(q.GetDrawRect().left, 2);
  EXPECT_EQ(q.GetDrawRect().bottom, 5);
  ASSERT_TRUE(q.resize());
  q.SetColor(0, false);
  RECT big{0, 0, 8, 8};
  q.FillRect(big);  // clipped to the device rectangle
  blit(q, w);
  auto px = window_pixels(w);
  int black = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
      EXPECT_EQ(px[y * 8 + x], inside ? 0u : 0xFFFFFFu)
          << x << "," << y << " " << dump("qdc_offset", w);
      black += inside;
    }
  // The rectangle is 4 by 2; the total confirms that the loop really met pixels inside it.
  EXPECT_EQ(black, 8);
}

TEST_F(Surface, EmptyRectangleIsHarmless) {
  HWND w = ym_win::create_window(0, 0);
  // The third rectangle has a real size of 6 by 6 but lies wholly at negative coordinates, so
  // nothing of it can be seen in the client area.
  for (RECT r : {RECT{0, 0, 0, 0}, RECT{0, 0, 10, 0}, RECT{-8, -8, -2, -2}}) {
    Gx_Qdc q;
    q.set_hwnd(w);
    q.SetDrawRect(r);
    EXPECT_FALSE(q.resize());
    EXPECT_EQ(q.GetDC(), nullptr);
    EXPECT_FALSE(q.FillRect());
  }
  // A surface that had a DC gives it up when its rectangle becomes empty.
  Gx_Qdc q;
  q.SetDrawRect(0, 0, 4, 4);
  ASSERT_TRUE(q.resize());
  q.SetDrawRect(0, 0, 0, 0);
  EXPECT_FALSE(q.resize());
  EXPECT_EQ(q.GetDC(), nullptr);
}

TEST_F(Surface, ResizeKeepsPixelsAtTheSameSizeAndRemakesOtherwise) {
  Gx_Qdc q;
  q.SetDrawRect(0, 0, 4, 4);
  ASSERT_TRUE(q.resize());
  HDC first = q.GetDC();
  // A mark drawn straight on the DC: it survives a resize to the same size and is gone, back to
  // the black background, once the size changes.
  SetPixel(first, 1, 1, RGB(9, 9, 9));
  ASSERT_TRUE(q.resize());
  EXPECT_EQ(GetPixel(q.GetDC(), 1, 1), static_cast<COLORREF>(RGB(9, 9, 9)));
  q.SetDrawRect(0, 0, 6, 3);
  ASSERT_TRUE(q.resize());
  EXPECT_EQ(GetPixel(q.GetDC(), 1, 1), 0u);
  EXPECT_EQ(ym_win::dc_pixels(q.GetDC()).width, 6);
}

TEST_F(Surface, DashedLinesLeaveGapsTransparent) {
  Gx_Qdc q;
  q.SetDrawRect(0, 0, 40, 1);
  ASSERT_TRUE(q.resize());
  q.SetLineStyleDashed(true);
  // Line white, background black. A new GDI DC has a white background colour, so gaps painted
  // opaque would look like the line and the black count would stay 0.
  q.SetColor(0xFFFFFF, false);
  POINT line[2] = {{0, 0}, {40, 0}};
  q.Polyline(line, 2);
  auto px = ym_win::dc_pixels(q.GetDC());
  int on = 0, bk = 0;
  for (std::uint32_t p : px.pixels) {
    on += p == 0xFFFFFF;
    bk += p == 0x000000;
  }
  EXPECT_GT(on, 0);
  EXPECT_GT(bk, 0) << "gaps";
  EXPECT_EQ(on + bk, 40) << "gaps keep the background, not the DC's background colour";
}

TEST_F(Surface, RestingPenFollowsTheColourAndSurvivesCallersPens) {
  Gx_Qdc q;
  q.SetDrawRect(0, 0, 6, 6);
  ASSERT_TRUE(q.resize());
  HDC dc = q.GetDC();
  q.SetColor(RGB(255, 0, 0), false);
  POINT a[2] = {{0, 0}, {6, 0}};
  ::Polyline(dc, a, 2);  // "the caller's pen" on the surface is the surface colour
  EXPECT_EQ(GetPixel(dc, 2, 0), static_cast<COLORREF>(RGB(255, 0, 0)));

  // A caller selects its own pen; the surface colour changes meanwhile; the caller puts
  // the previous pen back and deletes its own: both must succeed.
  HPEN mine = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  // The surface's own pen is now out of the DC, but the caller holds its handle. SetColor must not
  // make that handle invalid, or putting it back below would fail.
  HGDIOBJ previous = SelectObject(dc, mine);
  q.SetColor(RGB(0, 255, 0), false);
  POINT b[2] = {{0, 1}, {6, 1}};
  // The surface draws in its own colour even though a foreign pen is selected, and must select
  // that pen again afterwards.
  q.Polyline(b, 2);
  EXPECT_EQ(GetPixel(dc, 2, 1), static_cast<COLORREF>(RGB(0, 255, 0)));
  ::Polyline(dc, a + 0, 2);
  EXPECT_EQ(GetPixel(dc, 2, 0), static_cast<COLORREF>(RGB(0, 0, 255)))
      << "the caller's pen stays on top";
  // SelectObject returns the object it replaces, so this shows that the caller's pen was still the
  // selected one; after that it can be deleted.
  EXPECT_EQ(SelectObject(dc, previous), static_cast<HGDIOBJ>(mine));
  EXPECT_TRUE(DeleteObject(mine));
  // Changed after the pen is back in place, so the next direct line shows that the resting pen
  // follows the colour again.
  q.SetColor(RGB(0, 0, 0), false);
  POINT c[2] = {{0, 2}, {6, 2}};
  ::Polyline(dc, c, 2);
  EXPECT_EQ(GetPixel(dc, 2, 2), 0u);
  // Only the resting pen is left alive: one pen beyond the start.
  EXPECT_EQ(ym_win::gdi_counts().pens, before_.pens + 1);
}

TEST_F(Surface, CopiesTakeSettingsButNoHandles) {
  Gx_Qdc q;
  q.SetDrawRect(1, 2, 5, 6);
  q.set_bk_color(0x111111);
  q.SetColor(0x222222, false);
  q.drw_rect().set_rect(Gx_Pt(0, 0), Gx_Pt(10, 20));
  ASSERT_TRUE(q.resize());
  // Two surfaces owning one DC would both release it, so a copy starts without one and makes its
  // own on resize. Assignment follows the same rule.
  Gx_Qdc copy(q);
  EXPECT_EQ(copy.GetDC(), nullptr);
  EXPECT_EQ(copy.GetDrawRect().top, 2);
  EXPECT_EQ(copy.bk_color(), 0x111111u);
  EXPECT_EQ(copy.GetColor(), 0x222222u);
  // World y grows upward in this rectangle, so its top left corner takes the larger y, 20, unlike
  // the device rectangle above, whose top is the smaller value.
  EXPECT_EQ(copy.drw_rect().lt.y, 20.0);
  ASSERT_TRUE(copy.resize());
  EXPECT_NE(copy.GetDC(), q.GetDC());
  Gx_Qdc assigned;
  assigned = q;
  EXPECT_EQ(assigned.GetDC(), nullptr);
}

}  // namespace
