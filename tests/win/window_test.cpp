// Headless windows: geometry, window DCs, paints, timers, key state, message boxes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "platform/win/win_bridge_p.h"
#include "tests/support/gdi_support.h"
#include "tests/support/test_support.h"

namespace {

// Every test starts from a clean host and must leave the GDI objects as it found them.
class HostTest : public darvo_test::Host_Fixture {
 protected:
  // A test may leave windows and timers behind: the base class tears down first, and the counts
  // must be zero after that.
  void TearDown() override {
    Host_Fixture::TearDown();
    EXPECT_EQ(ym_win::live_window_count(), 0);
    EXPECT_EQ(ym_win::live_timer_count(), 0);
  }
};

// A non-null value that no window was given, for testing how calls treat an unknown handle.
HWND bogus_window() {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234560));
}

// ---- Geometry -------------------------------------------------------------------------

using WindowGeometry = HostTest;

TEST_F(WindowGeometry, ClientRectIsSizeAtOrigin) {
  HWND w = ym_win::create_window(40, 30, 100, 200);
  ASSERT_NE(w, nullptr);
  // Filled with -1 so that the zeros of the origin prove that the call wrote them.
  RECT r{-1, -1, -1, -1};
  ASSERT_TRUE(GetClientRect(w, &r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 30);
  EXPECT_TRUE(IsWindow(w));
  EXPECT_TRUE(ym_win::destroy_window(w));
  EXPECT_FALSE(IsWindow(w));
  // Destroying twice is reported as a failure and does no harm.
  EXPECT_FALSE(ym_win::destroy_window(w));
}

// The client point is the screen point minus the origin of the window: (110, 205) - (100, 200) =
// (10, 5). Mapping back must return the starting point, also for negative results and for a window
// placed at negative coordinates.
TEST_F(WindowGeometry, ScreenAndClientPointsMapThroughTheOrigin) {
  struct Case {
    POINT origin;
    POINT screen;
    POINT client;
  };
  const Case cases[] = {
      {{0, 0}, {5, 7}, {5, 7}},
      {{100, 200}, {110, 205}, {10, 5}},
      {{100, 200}, {50, 150}, {-50, -50}},  // left of and above the window
      {{-30, -40}, {0, 0}, {30, 40}},       // window partly off screen
  };
  for (const Case& c : cases) {
    HWND w = ym_win::create_window(10, 10, c.origin.x, c.origin.y);
    POINT p = c.screen;
    ASSERT_TRUE(ScreenToClient(w, &p));
    EXPECT_EQ(p.x, c.client.x);
    EXPECT_EQ(p.y, c.client.y);
    ASSERT_TRUE(ClientToScreen(w, &p));
    EXPECT_EQ(p.x, c.screen.x);
    EXPECT_EQ(p.y, c.screen.y);
    ym_win::destroy_window(w);
  }
}

TEST_F(WindowGeometry, MoveChangesOnlyTheOrigin) {
  HWND w = ym_win::create_window(10, 10, 0, 0);
  ASSERT_TRUE(ym_win::move_window(w, 50, 60));
  POINT p{55, 66};
  // 55 - 50 = 5 and 66 - 60 = 6, so the new origin is in use; the width read below is still 10.
  ScreenToClient(w, &p);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);
  RECT r;
  GetClientRect(w, &r);
  EXPECT_EQ(r.right, 10);
}

TEST_F(WindowGeometry, BadHandlesAndArgumentsFail) {
  HWND w = ym_win::create_window(10, 10);
  RECT r;
  POINT p{1, 1};
  // InvalidateRect and GetDC are tested outside this loop, with the bogus handle alone: for them a
  // null window has a meaning and does not fail.
  for (HWND h : {static_cast<HWND>(nullptr), bogus_window()}) {
    EXPECT_FALSE(GetClientRect(h, &r));
    EXPECT_FALSE(ScreenToClient(h, &p));
    EXPECT_FALSE(ClientToScreen(h, &p));
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(UpdateWindow(h));
    EXPECT_FALSE(ym_win::move_window(h, 1, 1));
    EXPECT_FALSE(ym_win::resize_window(h, 1, 1));
    EXPECT_EQ(ym_win::window_bitmap(h), nullptr);
  }
  EXPECT_FALSE(InvalidateRect(bogus_window(), nullptr, TRUE));
  EXPECT_EQ(GetDC(bogus_window()), nullptr);
  EXPECT_FALSE(GetClientRect(w, nullptr));
  EXPECT_FALSE(ScreenToClient(w, nullptr));
  EXPECT_EQ(ym_win::create_window(-1, 10), nullptr);
  EXPECT_EQ(ym_win::create_window(10, -1), nullptr);
  // Holds old values so that the check shows the failed read emptying it; a caller never sees the
  // pixels of an earlier window.
  std::vector<std::uint32_t> px{1, 2, 3};
  EXPECT_FALSE(ym_win::read_window_pixels(bogus_window(), px));
  EXPECT_TRUE(px.empty());
}

// A destroyed window's handle value must not come back, or a caller still holding it would act on
// a stranger's window. Even rounds free their window at once and odd rounds keep it, so both
// reused and new memory is met.
TEST_F(WindowGeometry, DestroyedWindowHandleNeverNamesALaterWindow) {
  HWND dead = ym_win::create_window(4, 4);
  ASSERT_TRUE(ym_win::destroy_window(dead));
  std::vector<HWND> later;
  for (int i = 0; i < 200; ++i) {
    HWND w = ym_win::create_window(4, 4);
    EXPECT_NE(w, dead) << "round " << i;
    if (i % 2 == 0)
      ym_win::destroy_window(w);  // hands the freed record straight back to the allocator
    else
      later.push_back(w);
  }
  // The promise also covers a host reset: handles given out afterwards must still differ from the
  // dead one.
  ym_win::reset_host();
  for (int i = 0; i < 50; ++i) later.push_back(ym_win::create_window(4, 4));
  for (HWND w : later) EXPECT_NE(w, dead);
  RECT r;
  EXPECT_FALSE(IsWindow(dead));
  EXPECT_FALSE(GetClientRect(dead, &r));
  EXPECT_EQ(GetDC(dead), nullptr);
  EXPECT_EQ(ym_win::window_bitmap(dead), nullptr);
  EXPECT_FALSE(ym_win::destroy_window(dead));
  EXPECT_EQ(SetTimer(dead, 1, 10, nullptr), 0u);
}

TEST_F(WindowGeometry, TooLargeWindowIsRefused) {
  // 2^20 x 2^20 is 2^40 pixels, more than a 32-bit count can hold. The call must refuse the size
  // and leave no half-made window.
  EXPECT_EQ(ym_win::create_window(1 << 20, 1 << 20), nullptr);
  EXPECT_EQ(ym_win::live_window_count(), 0);
}

// ---- Window DCs ----------------------------------------------------------------------

using WindowDc = HostTest;

// Follows a drawing from GetDC to the pixels read back. The pixels start at zero, and neither
// creating nor reading a window marks it as drawn.
TEST_F(WindowDc, DrawingThroughGetDcReachesThePixels) {
  HWND w = ym_win::create_window(4, 3);
  std::vector<std::uint32_t> px;
  ASSERT_TRUE(ym_win::read_window_pixels(w, px));
  ASSERT_EQ(px.size(), 12u);
  for (std::uint32_t v : px) EXPECT_EQ(v, 0u);
  EXPECT_FALSE(ym_win::take_window_drawn(w));

  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(ym_win::detail::window_of_dc(dc), w);
  HBRUSH b = CreateSolidBrush(RGB(0x11, 0x22, 0x33));
  // Right and bottom are exclusive, so the fill covers x 1 and 2 in row 1.
  RECT r{1, 1, 3, 2};
  FillRect(dc, &r, b);
  DeleteObject(b);
  SetPixel(dc, 0, 2, RGB(0xFF, 0, 0));
  EXPECT_EQ(ReleaseDC(w, dc), 1);

  ASSERT_TRUE(ym_win::read_window_pixels(w, px));
  // Pixels read back as 0xRRGGBB, unlike a COLORREF, which has red in the low byte. Rows run from
  // the top, so the point (0, 2) is entry 2 * 4 + 0 = 8.
  const std::uint32_t k = 0x112233, red = 0xFF0000;
  const std::vector<std::uint32_t> want{0,   0, 0, 0,  //
                                        0,   k, k, 0,  //
                                        red, 0, 0, 0};
  EXPECT_EQ(px, want) << darvo_test::dump_pixels("window_getdc", 4, 3, px.data());
  EXPECT_TRUE(ym_win::take_window_drawn(w));
  // Taking the mark clears it, so a second call answers false until something is drawn again.
  EXPECT_FALSE(ym_win::take_window_drawn(w));
}

TEST_F(WindowDc, NestedGetDcSharesOneDcUntilTheLastRelease) {
  HWND w = ym_win::create_window(4, 4);
  // Taken after the window exists, so that its pixel bitmap is part of the baseline and the counts
  // below show the DCs alone.
  const ym_win::GdiCounts base = ym_win::gdi_counts();
  HDC a = GetDC(w);
  HDC b = GetDC(w);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ym_win::gdi_counts().dcs, base.dcs + 1);
  // The first release lowers the use count and the DC must survive it; the second one frees it,
  // and a third has nothing left to release.
  EXPECT_EQ(ReleaseDC(w, b), 1);
  EXPECT_EQ(GetObjectType(a), static_cast<DWORD>(OBJ_DC));  // still alive
  EXPECT_EQ(ReleaseDC(w, a), 1);
  EXPECT_EQ(ym_win::gdi_counts(), base);
  EXPECT_EQ(ReleaseDC(w, a), 0);  // already released
}

TEST_F(WindowDc, DcWithoutPixelsForNoWindowAndForAnEmptyWindow) {
  HWND empty = ym_win::create_window(0, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(ym_win::window_bitmap(empty), nullptr);
  // A window of no size is read successfully as zero pixels, so the old content must go.
  std::vector<std::uint32_t> px{7};
  EXPECT_TRUE(ym_win::read_window_pixels(empty, px));
  EXPECT_TRUE(px.empty());
  const ym_win::GdiCounts base = ym_win::gdi_counts();
  for (HWND h : {static_cast<HWND>(nullptr), empty}) {
    HDC dc = GetDC(h);
    ASSERT_NE(dc, nullptr);
    // A usable DC: memory DCs and bitmaps can be made from it.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 2, 2);
    EXPECT_NE(mem, nullptr);
    EXPECT_NE(bmp, nullptr);
    DeleteObject(bmp);
    DeleteDC(mem);
    // Naming the other of the two windows must fail and keep the DC out, so that the correct
    // release on the next line still succeeds.
    EXPECT_EQ(ReleaseDC(h == nullptr ? empty : nullptr, dc), 0) << "released for the wrong window";
    EXPECT_EQ(ReleaseDC(h, dc), 1);
  }
  EXPECT_EQ(ym_win::gdi_counts(), base);
}

TEST_F(WindowDc, ReleaseForTheWrongWindowOrAForeignDcFails) {
  HWND a = ym_win::create_window(2, 2), b = ym_win::create_window(2, 2);
  HDC dc = GetDC(a);
  EXPECT_EQ(ReleaseDC(b, dc), 0);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
  // This DC was made by the caller and not handed out by GetDC, so ReleaseDC has to refuse it;
  // DeleteDC ends it.
  HDC mem = CreateCompatibleDC(nullptr);
  EXPECT_EQ(ReleaseDC(a, mem), 0);
  EXPECT_EQ(ReleaseDC(a, nullptr), 0);
  DeleteDC(mem);
  EXPECT_EQ(ReleaseDC(a, dc), 1);
}

TEST_F(WindowDc, DestroyingAWindowFreesTheDcsStillOut) {
  // Taken before the windows are made: destroying them must give back their bitmap as well as both
  // DCs.
  const ym_win::GdiCounts base = ym_win::gdi_counts();
  HWND w = ym_win::create_window(3, 3);
  // A window without pixels has a DC too, which takes the same cleanup.
  HWND e = ym_win::create_window(0, 5);
  HDC dc = GetDC(w);
  HDC dc2 = GetDC(e);
  ASSERT_NE(dc, nullptr);
  ASSERT_NE(dc2, nullptr);
  ym_win::destroy_window(w);
  ym_win::destroy_window(e);
  EXPECT_EQ(ym_win::gdi_counts(), base);
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(ReleaseDC(w, dc), 0);
}

TEST_F(WindowDc, ResizeKeepsTheOverlapAndClearsTheRest) {
  HWND w = ym_win::create_window(3, 2);
  HDC dc = GetDC(w);
  // The colour tells where a pixel came from: red is 10x + 1 and green is y + 1, so (1, 1) reads
  // back as 0x0B0200.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(dc, x, y, RGB(10 * x + 1, y + 1, 0));
  // Refused while the DC is out: it draws into the old pixels.
  EXPECT_FALSE(ym_win::resize_window(w, 4, 4));
  ReleaseDC(w, dc);
  // Drops any paint already owed, so that the one checked below comes from the resize.
  ym_win::take_paints();

  // From 3 x 2 to 2 x 3: the first two columns of both old rows stay, the third column is lost and
  // the new third row is zero.
  ASSERT_TRUE(ym_win::resize_window(w, 2, 3));
  std::vector<std::uint32_t> px;
  ym_win::read_window_pixels(w, px);
  const std::vector<std::uint32_t> want{0x010100, 0x0B0100,  //
                                        0x010200, 0x0B0200,  //
                                        0,        0};
  EXPECT_EQ(px, want) << darvo_test::dump_pixels("window_resize", 2, 3, px.data());
  RECT r;
  GetClientRect(w, &r);
  EXPECT_EQ(r.right, 2);
  EXPECT_EQ(r.bottom, 3);
  // The whole new client area is owed a paint.
  ym_win::PendingPaint p;
  ASSERT_TRUE(ym_win::take_paint(w, &p));
  EXPECT_EQ(p.rect.right, 2);
  EXPECT_EQ(p.rect.bottom, 3);
  EXPECT_TRUE(p.erase);

  // Down to nothing and back: harmless, and the bitmap count balances in TearDown.
  ASSERT_TRUE(ym_win::resize_window(w, 0, 0));
  EXPECT_EQ(ym_win::window_bitmap(w), nullptr);
  // An area of no size cannot be owed a paint.
  EXPECT_FALSE(ym_win::take_paint(w, &p));
  ASSERT_TRUE(ym_win::resize_window(w, 1, 1));
  ym_win::read_window_pixels(w, px);
  // The new pixel is zero, not the old one at (0, 0): nothing is kept across a size of zero.
  EXPECT_EQ(px, std::vector<std::uint32_t>{0});
}

// The window owns its pixel bitmap: a host may select it into a memory DC but not delete
// it, and resizing or destroying the window takes it out of that DC (current and saved
// states) before freeing it. TearDown checks that no bitmap is left behind.
TEST_F(WindowDc, HostCannotDeleteTheWindowBitmap) {
  HWND w = ym_win::create_window(2, 2);
  HDC dc = GetDC(w);
  SetPixel(dc, 1, 1, RGB(9, 8, 7));
  ReleaseDC(w, dc);
  HBITMAP b = ym_win::window_bitmap(w);
  EXPECT_EQ(DeleteObject(b), FALSE);
  EXPECT_EQ(GetObjectType(b), static_cast<DWORD>(OBJ_BITMAP));
  std::vector<std::uint32_t> px;
  ASSERT_TRUE(ym_win::read_window_pixels(w, px));
  // The drawn point (1, 1) is the last of the four entries, and the refused delete has left it
  // untouched.
  EXPECT_EQ(px, (std::vector<std::uint32_t>{0, 0, 0, 0x090807}));
}

// One way for a window to give up its bitmap while a memory DC still holds it.
struct OwnerCase {
  const char* name;
  bool save_first;  // the bitmap also sits in a saved state of the DC
  // Destroys or resizes the window. The lambdas in the table capture nothing, so they convert to
  // this plain function pointer.
  bool (*end)(HWND);
};
// Lets GoogleTest print a case by name; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const OwnerCase& c, std::ostream* os) {
  *os << c.name;
}
const OwnerCase kOwnerCases[] = {
    {"Destroy", false, [](HWND w) { return ym_win::destroy_window(w); }},
    {"Resize", false, [](HWND w) { return ym_win::resize_window(w, 3, 3); }},
    {"DestroySaved", true, [](HWND w) { return ym_win::destroy_window(w); }},
    {"ResizeSaved", true, [](HWND w) { return ym_win::resize_window(w, 3, 3); }},
};
class WindowBitmapOwner : public HostTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(WindowBitmapOwner, SelectedBitmapIsReleasedAndFreed) {
  const OwnerCase& c = GetParam();
  HWND w = ym_win::create_window(2, 2);
  HBITMAP b = ym_win::window_bitmap(w);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, b);
  ASSERT_EQ(old, ym_win::default_dc_bitmap());
  HBITMAP other = CreateCompatibleBitmap(nullptr, 1, 1);
  if (c.save_first) {
    // Saving first and then selecting another bitmap leaves the window's bitmap in the saved state
    // alone, where a search of current selections would not find it.
    ASSERT_NE(SaveDC(mem), 0);
    SelectObject(mem, other);
  }
  // Counted after `other` exists, so the window's action is the one thing that can change the
  // number.
  const int bitmaps = ym_win::gdi_counts().bitmaps;
  ASSERT_TRUE(c.end(w));
  // A resized window has a new bitmap and a destroyed one has none. Resizing therefore frees one
  // and makes one, leaving the count as it was, while destroying lowers it by one.
  const bool resized = ym_win::window_bitmap(w) != nullptr;
  EXPECT_EQ(ym_win::gdi_counts().bitmaps, bitmaps - (resized ? 0 : 1))
      << "the old bitmap is freed, not orphaned";
  EXPECT_EQ(GetObjectType(b), 0u);
  if (c.save_first) {
    // The current selection was never the window's bitmap, so it must not be disturbed.
    EXPECT_EQ(GetCurrentObject(mem, OBJ_BITMAP), other);
    // Restoring brings back the state that held the freed bitmap; the default bitmap must have
    // taken its place there.
    ASSERT_TRUE(RestoreDC(mem, -1));
  }
  EXPECT_EQ(GetCurrentObject(mem, OBJ_BITMAP), ym_win::default_dc_bitmap());
  if (resized) {
    std::vector<std::uint32_t> px;
    ASSERT_TRUE(ym_win::read_window_pixels(w, px));
    // 3 x 3 pixels: the resized window works with its new bitmap.
    EXPECT_EQ(px.size(), 9u);
  }
  DeleteDC(mem);
  DeleteObject(other);
}

// Uses the case names as test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryEnd, WindowBitmapOwner, ::testing::ValuesIn(kOwnerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowDc, ResizeFromOrToAZeroSideKeepsNothing) {
  struct Case {
    int w0, h0, w1, h1;
  };
  // In each case the old or the new size has an area of zero, so there is no overlap to copy: the
  // result is w1 * h1 zeros, and an empty list when that product is 0.
  const Case cases[] = {{0, 5, 3, 3}, {5, 0, 3, 3}, {4, 4, 0, 2}, {4, 4, 2, 0}, {0, 3, 0, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w0 << "x" << c.h0 << " -> " << c.w1 << "x" << c.h1);
    HWND w = ym_win::create_window(c.w0, c.h0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(ym_win::resize_window(w, c.w1, c.h1));
    std::vector<std::uint32_t> px;
    ASSERT_TRUE(ym_win::read_window_pixels(w, px));
    EXPECT_EQ(px, std::vector<std::uint32_t>(static_cast<std::size_t>(c.w1) * c.h1, 0));
    EXPECT_TRUE(ym_win::destroy_window(w));
  }
}

// ---- Paints ---------------------------------------------------------------------------

using WindowPaint = HostTest;

TEST_F(WindowPaint, InvalidRectanglesGrowOnePendingPaint) {
  struct Case {
    const char* name;
    std::vector<RECT> rects;  // {-9,...} stands for a null rectangle (whole client)
    // Runs parallel to rects: entry i is the erase flag passed with rectangle i.
    std::vector<BOOL> erase;
    bool pending;
    RECT want;
    bool want_erase;
  };
  // The loop recognises this marker by its left edge alone, so no real rectangle in the table may
  // start at -9.
  const RECT kNull{-9, -9, -9, -9};
  // Rectangles are clipped to the 20 x 10 client area and then united: (2, 3, 5, 6) and (8, 1, 9,
  // 4) give (2, 1, 9, 6). One TRUE erase flag is enough to set the flag of the result, but a
  // rectangle that is empty or lies outside adds neither area nor its flag.
  const Case cases[] = {
      {"whole client", {kNull}, {TRUE}, true, {0, 0, 20, 10}, true},
      {"one rectangle", {{2, 3, 5, 6}}, {FALSE}, true, {2, 3, 5, 6}, false},
      {"union of two", {{2, 3, 5, 6}, {8, 1, 9, 4}}, {FALSE, TRUE}, true, {2, 1, 9, 6}, true},
      {"clipped to the client", {{-5, -5, 3, 30}}, {FALSE}, true, {0, 0, 3, 10}, false},
      {"outside only", {{30, 0, 40, 5}}, {TRUE}, false, {}, false},
      {"inverted is empty", {{5, 5, 2, 2}}, {TRUE}, false, {}, false},
      {"empty then real", {{4, 4, 4, 9}, {1, 1, 2, 2}}, {TRUE, FALSE}, true, {1, 1, 2, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = ym_win::create_window(20, 10);
    for (std::size_t i = 0; i < c.rects.size(); ++i) {
      const RECT& r = c.rects[i];
      // The call succeeds even when nothing of the rectangle is left after clipping.
      EXPECT_TRUE(InvalidateRect(w, r.left == -9 ? nullptr : &r, c.erase[i]));
    }
    ym_win::PendingPaint p;
    ASSERT_EQ(ym_win::take_paint(w, &p), c.pending);
    if (c.pending) {
      EXPECT_EQ(p.hwnd, w);
      EXPECT_EQ(p.rect.left, c.want.left);
      EXPECT_EQ(p.rect.top, c.want.top);
      EXPECT_EQ(p.rect.right, c.want.right);
      EXPECT_EQ(p.rect.bottom, c.want.bottom);
      EXPECT_EQ(p.erase, c.want_erase);
    }
    EXPECT_FALSE(ym_win::take_paint(w, &p)) << "taken paints are gone";
    ym_win::destroy_window(w);
  }
}

// A window's place in the queue is set by its first invalidation. The third call below widens c's
// entry and turns its erase flag on, and c still comes before a.
TEST_F(WindowPaint, TakePaintsInOrderOfFirstInvalidation) {
  HWND a = ym_win::create_window(5, 5), b = ym_win::create_window(5, 5),
       c = ym_win::create_window(5, 5);
  InvalidateRect(c, nullptr, FALSE);
  InvalidateRect(a, nullptr, FALSE);
  InvalidateRect(c, nullptr, TRUE);  // grows c's paint, keeps its place
  auto paints = ym_win::take_paints();
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_EQ(paints[0].hwnd, c);
  EXPECT_TRUE(paints[0].erase);
  EXPECT_EQ(paints[1].hwnd, a);
  EXPECT_TRUE(ym_win::take_paints().empty());
  // A null window invalidates every window.
  EXPECT_TRUE(InvalidateRect(nullptr, nullptr, FALSE));
  // The window b, not touched so far, is now included, which makes three.
  EXPECT_EQ(ym_win::take_paints().size(), 3u);
  (void)b;
}

TEST_F(WindowPaint, UpdateWindowDeliversToTheHandler) {
  HWND w = ym_win::create_window(8, 8);
  UpdateWindow(w);  // nothing pending, no handler: nothing happens
  std::vector<RECT> seen;
  // The handler holds references to locals of this test, so it must not be called after they are
  // gone; it is removed further down.
  ASSERT_TRUE(ym_win::set_paint_handler(w, [&](HWND h, const RECT& r, bool) {
    EXPECT_EQ(h, w);
    seen.push_back(r);
    // Painting from the handler works and leaves the paint taken.
    HDC dc = GetDC(h);
    SetPixel(dc, r.left, r.top, RGB(1, 2, 3));
    ReleaseDC(h, dc);
  }));
  EXPECT_TRUE(UpdateWindow(w));
  // The update succeeded without calling the handler, since a new window owes no paint.
  EXPECT_TRUE(seen.empty());
  RECT r{1, 2, 3, 4};
  InvalidateRect(w, &r, FALSE);
  EXPECT_TRUE(UpdateWindow(w));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].left, 1);
  EXPECT_EQ(seen[0].bottom, 4);
  // The handler's drawing neither queues a new paint nor leaves the delivered one behind;
  // otherwise an update would repeat forever.
  EXPECT_TRUE(ym_win::take_paints().empty());
  std::vector<std::uint32_t> px;
  ym_win::read_window_pixels(w, px);
  // The index is y * width + x, here 2 * 8 + 1 = 17, the top left corner of the invalid rectangle.
  EXPECT_EQ(px[2 * 8 + 1], 0x010203u);

  // Without a handler the paint stays pending.
  ym_win::set_paint_handler(w, nullptr);
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  // UpdateWindow had nobody to deliver to and must not lose the paint, so the host can still take
  // it.
  EXPECT_EQ(ym_win::take_paints().size(), 1u);
}

TEST_F(WindowPaint, DestroyedWindowDropsItsPaint) {
  HWND w = ym_win::create_window(5, 5);
  InvalidateRect(w, nullptr, TRUE);
  ym_win::destroy_window(w);
  EXPECT_TRUE(ym_win::take_paints().empty());
}

// ---- Timers ----------------------------------------------------------------------------

struct Tick {
  HWND hwnd;
  UINT message;
  UINT_PTR id;
  DWORD time;
};
// A timer callback is a plain function with no argument for the test's own data, so the ticks go
// into one shared list. SetUp clears it, because it outlives a single test.
std::vector<Tick>& ticks() {
  static std::vector<Tick> t;
  return t;
}
void CALLBACK record_tick(HWND h, UINT m, UINT_PTR id, DWORD time) {
  ticks().push_back({h, m, id, time});
}
// Records the tick first and then removes the timer that is running it.
void CALLBACK kill_self(HWND h, UINT m, UINT_PTR id, DWORD time) {
  record_tick(h, m, id, time);
  KillTimer(h, id);
}

class WindowTimer : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ticks().clear();
  }
};

// The clock is simulated: pump_timers advances it by the given milliseconds and returns how many
// ticks ran. 99 is too early, 1 more reaches 100, and 250 more reaches 350 and passes 200 and 300.
TEST_F(WindowTimer, CallbackFiresOncePerElapsedPeriod) {
  HWND w = ym_win::create_window(2, 2);
  // An address needs the full width of UINT_PTR, so this also shows that ids are not cut short.
  const UINT_PTR id = reinterpret_cast<UINT_PTR>(&ticks());  // an address as id, like images
  EXPECT_EQ(SetTimer(w, id, 100, record_tick), id);
  EXPECT_EQ(ym_win::pump_timers(99), 0);
  EXPECT_EQ(ym_win::pump_timers(1), 1);
  EXPECT_EQ(ym_win::pump_timers(250), 2);
  ASSERT_EQ(ticks().size(), 3u);
  EXPECT_EQ(ticks()[0].time, 100u);
  EXPECT_EQ(ticks()[1].time, 200u);
  // A callback gets the time at which it was due, not the time at which the pump ended, which is
  // 350.
  EXPECT_EQ(ticks()[2].time, 300u);
  for (const Tick& t : ticks()) {
    EXPECT_EQ(t.hwnd, w);
    EXPECT_EQ(t.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(t.id, id);
  }
  EXPECT_EQ(GetTickCount(), 350u);
  EXPECT_EQ(ym_win::current_time(), 350u);
  EXPECT_TRUE(KillTimer(w, id));
  EXPECT_FALSE(KillTimer(w, id));
  EXPECT_EQ(ym_win::pump_timers(1000), 0);
}

TEST_F(WindowTimer, SetTimerAgainRestartsWithTheNewInterval) {
  HWND w = ym_win::create_window(2, 2);
  SetTimer(w, 7, 100, record_tick);
  ym_win::pump_timers(60);
  // The new period counts from the moment of this call: 60 + 50 = 110, then 160. The pump ends at
  // exactly 160, and a tick due at the end still runs.
  SetTimer(w, 7, 50, record_tick);  // due at 110 now, not at 100
  // The same window and id name one timer, so the second call replaced the first.
  EXPECT_EQ(ym_win::live_timer_count(), 1);
  ym_win::pump_timers(100);
  ASSERT_EQ(ticks().size(), 2u);
  EXPECT_EQ(ticks()[0].time, 110u);
  EXPECT_EQ(ticks()[1].time, 160u);
}

TEST_F(WindowTimer, TicksRunInDueOrderAndTiesInSettingOrder) {
  HWND a = ym_win::create_window(2, 2), b = ym_win::create_window(2, 2);
  // All three timers are due at 60, and they then run as 1, 2, 3, the order in which they were
  // set. Neither the window nor the latest run changes that order.
  SetTimer(b, 1, 30, record_tick);
  SetTimer(a, 2, 20, record_tick);
  SetTimer(a, 3, 30, record_tick);
  ym_win::pump_timers(60);
  std::vector<std::pair<UINT_PTR, DWORD>> got;
  for (const Tick& t : ticks()) got.emplace_back(t.id, t.time);
  const std::vector<std::pair<UINT_PTR, DWORD>> want{{2, 20}, {1, 30}, {3, 30}, {2, 40},
                                                     {1, 60}, {2, 60}, {3, 60}};
  EXPECT_EQ(got, want);
}

TEST_F(WindowTimer, WithoutCallbackTheTickIsAMessage) {
  HWND w = ym_win::create_window(2, 2);
  SetTimer(w, 5, 40, nullptr);
  // 85 ms contain the ticks at 40 and 80. With no callback they wait in the message queue, and
  // wParam carries the timer id.
  ym_win::pump_timers(85);
  auto msgs = ym_win::take_messages();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].hwnd, w);
  EXPECT_EQ(msgs[0].message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msgs[0].wParam, 5u);
  EXPECT_EQ(msgs[0].time, 40u);
  EXPECT_EQ(msgs[1].time, 80u);
  EXPECT_TRUE(ym_win::take_messages().empty());
  // Destroying the window kills its timers and drops its queued messages.
  ym_win::pump_timers(40);
  ym_win::destroy_window(w);
  EXPECT_EQ(ym_win::live_timer_count(), 0);
  EXPECT_TRUE(ym_win::take_messages().empty());
}

TEST_F(WindowTimer, CallbackMayKillItself) {
  HWND w = ym_win::create_window(2, 2);
  SetTimer(w, 1, 10, kill_self);
  // At 10 ms, a pump of 100 ms would run ten ticks. The timer removes itself in the first, so the
  // pump must cope with its list changing while it works and must not run that timer again.
  EXPECT_EQ(ym_win::pump_timers(100), 1);
  EXPECT_EQ(ym_win::live_timer_count(), 0);
}

TEST_F(WindowTimer, TimersWithoutAWindowGetFreshIdsAndTheIntervalIsClamped) {
  UINT_PTR a = SetTimer(nullptr, 0, 0, record_tick);  // 0 ms runs at the minimum interval
  UINT_PTR b = SetTimer(nullptr, 0, 25, record_tick);
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(SetTimer(nullptr, a, 15, record_tick), a) << "an existing id is replaced";
  EXPECT_EQ(ym_win::live_timer_count(), 2);
  ym_win::pump_timers(30);
  std::vector<std::pair<UINT_PTR, DWORD>> got;
  for (const Tick& t : ticks()) got.emplace_back(t.id, t.time);
  // The timer a was set again to 15 ms before any time passed, so it runs at 15 and 30, with b at
  // 25 in between.
  const std::vector<std::pair<UINT_PTR, DWORD>> want{{a, 15}, {b, 25}, {a, 30}};
  EXPECT_EQ(got, want);
  EXPECT_TRUE(KillTimer(nullptr, a));
  EXPECT_TRUE(KillTimer(nullptr, b));
  // A window handle that names nothing is refused with 0 and is not treated as a timer without a
  // window.
  EXPECT_EQ(SetTimer(bogus_window(), 1, 10, record_tick), 0u);
}

TEST_F(WindowTimer, KilledTimerIdIsNeverHandedOutAgain) {
  UINT_PTR dead = SetTimer(nullptr, 0, 10, record_tick);
  ASSERT_NE(dead, 0u);
  ASSERT_TRUE(KillTimer(nullptr, dead));
  ym_win::reset_host();  // not even after the host starts over
  std::vector<UINT_PTR> ids;
  for (int i = 0; i < 50; ++i) {
    // An id of 0 is passed with no window, which asks the host to choose one.
    ids.push_back(SetTimer(nullptr, 0, 10, record_tick));
    EXPECT_NE(ids.back(), dead);
  }
  EXPECT_FALSE(KillTimer(nullptr, dead));
  // A dead id passed in is not revived: the call makes a timer under a new id, so code that still
  // holds the old one cannot kill it.
  EXPECT_NE(SetTimer(nullptr, dead, 10, record_tick), dead) << "a dead id gets a fresh one";
  ym_win::reset_host();
}

// ---- Keys ------------------------------------------------------------------------------

using KeyState = HostTest;

TEST_F(KeyState, HighBitWhileDownToggleBitPerPress) {
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  ym_win::set_key_down(VK_SHIFT, true);
  // The result is a signed 16-bit value whose top bit means "down", so a held key reads as
  // negative.
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 1, 1);
  EXPECT_EQ(GetKeyState(VK_CONTROL), 0) << "other keys are independent";
  ym_win::set_key_down(VK_SHIFT, true);  // still held: no new press
  // A second "down" without an "up" between them is like key repeat and leaves the toggle bit
  // alone.
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 1, 1);
  ym_win::set_key_down(VK_SHIFT, false);
  EXPECT_EQ(GetKeyState(VK_SHIFT), 1) << "up, toggled";
  ym_win::set_key_down(VK_SHIFT, true);
  // This is the second real press, so the toggle bit goes back to 0.
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 1, 0);
  ym_win::reset_keys();
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  // Key codes outside the table are ignored when set and read as 0, on both sides of the range.
  ym_win::set_key_down(300, true);
  ym_win::set_key_down(-1, true);
  EXPECT_EQ(GetKeyState(300), 0);
  EXPECT_EQ(GetKeyState(-1), 0);
}

// ---- Message boxes -------------------------------------------------------------------------

using MessageBoxes = HostTest;

TEST_F(MessageBoxes, DefaultAnswerIsTheDefaultButtonOfTheBox) {
  struct Case {
    UINT type;
    int answer;
  };
  // The answer follows the button order of the box: MB_YESNOCANCEL with MB_DEFBUTTON2 picks the
  // second button, No. Without such a flag it is the first button, and the icon bits make no
  // difference.
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
      {MB_YESNO | MB_ICONWARNING, IDYES},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageBoxA(nullptr, "t", "c", c.type), c.answer) << c.type;
  // Every call is logged, including those answered by default.
  EXPECT_EQ(ym_win::message_box_log().size(), std::size(cases));
}

TEST_F(MessageBoxes, SetAnswerHandlerAndLog) {
  HWND w = ym_win::create_window(1, 1);
  ym_win::set_message_box_answer(IDNO);
  // The answer set above wins over the default, which would be Yes. The missing caption is logged
  // as "Error" further down.
  EXPECT_EQ(MessageBoxA(w, "\xD1\xA1\xD4\xF1?", nullptr, MB_YESNOCANCEL), IDNO);  // "选择?" in GBK
  int calls = 0;
  // Once set, the handler decides the answer in place of the fixed one. It receives an empty
  // string for the null text, so it can use the pointer without a check.
  ym_win::set_message_box_handler(
      [&](HWND owner, const char* text, const char* caption, UINT type) {
        ++calls;
        EXPECT_EQ(owner, nullptr);
        EXPECT_STREQ(text, "");
        EXPECT_STREQ(caption, "Veltra Error Message");
        EXPECT_EQ(type, 0u);
        return IDCANCEL;
      });
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, "Veltra Error Message", 0), IDCANCEL);
  EXPECT_EQ(calls, 1);

  // A reference to the live log, not a copy, so the entries have to be checked before the reset
  // below empties it.
  const auto& log = ym_win::message_box_log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].owner, w);
  EXPECT_EQ(log[0].text, "\xD1\xA1\xD4\xF1?");
  EXPECT_EQ(log[0].caption, "Error");
  EXPECT_EQ(log[0].type, static_cast<UINT>(MB_YESNOCANCEL));
  EXPECT_EQ(log[0].answer, IDNO);
  EXPECT_EQ(log[1].text, "");
  EXPECT_EQ(log[1].answer, IDCANCEL);

  ym_win::reset_message_boxes();
  EXPECT_TRUE(ym_win::message_box_log().empty());
  // Yes is the first button again, so the reset has dropped the fixed answer of No as well as the
  // handler.
  EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_YESNO), IDYES);
  EXPECT_EQ(calls, 1) << "reset restores the default handler";
}

}  // namespace
