// Scoped GDI state: objects selected for a scope come back out, owned objects are
// deleted, settings return to their old values, and failed calls undo nothing.
#include <gtest/gtest.h>

#include <utility>

#include "platform/win/gdi_scope.h"
#include "tests/support/gdi_support.h"

using darvo_test::Canvas;
using ym_win::gdi_counts;

namespace {

// The tests note a DC's selected objects, its settings or the live-object counts, open an inner
// block of scope guards, and compare again once the block has closed. Checks inside the block show
// a guard in force, and those after it show what the destructor undid. Guards on one DC are
// destroyed in reverse order of declaration, so they unwind like a stack.
class GdiScope : public darvo_test::Gdi_Balanced {};

// Compares handles, not contents: an equal-looking pen under another handle would count as a
// change.
bool same(const ym_win::DcSelection& a, const ym_win::DcSelection& b) {
  return a.pen == b.pen && a.brush == b.brush && a.font == b.font && a.bitmap == b.bitmap;
}

TEST_F(GdiScope, ScopedObjectsSelectThenRestoreThenDelete) {
  Canvas cv(4, 4);
  const ym_win::DcSelection before = ym_win::selected_objects(cv.dc());
  // Taken after the canvas exists, so the canvas's own objects are part of the baseline and cancel
  // out.
  const ym_win::GdiCounts c0 = gdi_counts();
  {
    ym_win::ScopedPen pen(cv.dc(), CreatePen(PS_SOLID, 0, RGB(1, 2, 3)));
    ym_win::ScopedBrush brush(cv.dc(), CreateSolidBrush(RGB(4, 5, 6)));
    ym_win::ScopedFont font(cv.dc(), CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                                 0, 0, 0, 0, "Sans"));
    ASSERT_TRUE(pen && brush && font);
    const ym_win::DcSelection in = ym_win::selected_objects(cv.dc());
    EXPECT_EQ(in.pen, pen.get());
    EXPECT_EQ(in.brush, brush.get());
    EXPECT_EQ(in.font, font.get());
    EXPECT_EQ(gdi_counts().pens, c0.pens + 1);
    {
      // A nested pen on top comes back out first, and the outer one is selected again.
      ym_win::ScopedPen inner(cv.dc(), CreatePen(PS_SOLID, 0, RGB(7, 8, 9)));
      EXPECT_EQ(GetCurrentObject(cv.dc(), OBJ_PEN), inner.get());
    }
    EXPECT_EQ(GetCurrentObject(cv.dc(), OBJ_PEN), pen.get());
    // Only the pen leaves here. The brush and font stay selected until the block ends, so just the
    // pen count can be back at c0.
    pen.reset();  // early: the previous pen is back and this one gone
    EXPECT_EQ(GetCurrentObject(cv.dc(), OBJ_PEN), before.pen);
    EXPECT_EQ(gdi_counts().pens, c0.pens);
  }
  EXPECT_TRUE(same(ym_win::selected_objects(cv.dc()), before));
  EXPECT_EQ(gdi_counts(), c0);
}

TEST_F(GdiScope, NullObjectsAndBadDcsChangeNothing) {
  Canvas cv(2, 2);
  const ym_win::DcSelection before = ym_win::selected_objects(cv.dc());
  {
    ym_win::ScopedPen none(cv.dc(), nullptr);  // a Create... that failed
    EXPECT_FALSE(none);
    EXPECT_TRUE(same(ym_win::selected_objects(cv.dc()), before));
  }
  EXPECT_TRUE(same(ym_win::selected_objects(cv.dc()), before));
  {
    // A DC that refuses the object: the pen is still deleted, nothing is restored.
    ym_win::ScopedPen pen(nullptr, CreatePen(PS_SOLID, 0, 0));
    ym_win::SelectedObject sel(nullptr, GetStockObject(BLACK_PEN));
    // Each guard answers its setter's failure value, which cannot be mistaken for an old setting:
    // ROP2 codes start at 1, and RGB() never exceeds 0x00FFFFFF while CLR_INVALID is 0xFFFFFFFF.
    EXPECT_EQ(sel.previous(), nullptr);
    ym_win::SavedRop2 rop(nullptr, R2_XORPEN);
    EXPECT_EQ(rop.previous(), 0);
    ym_win::SavedTextColor ink(nullptr, RGB(1, 1, 1));
    EXPECT_EQ(ink.previous(), CLR_INVALID);
  }
}

TEST_F(GdiScope, SettingsComeBackAtTheEndOfTheScope) {
  Canvas cv(2, 2);
  HDC dc = cv.dc();
  // Known old values, each different from what its guard sets below, so a missing restore shows.
  SetROP2(dc, R2_COPYPEN);
  SetBkMode(dc, OPAQUE);
  SetTextColor(dc, RGB(10, 20, 30));
  SetBkColor(dc, RGB(40, 50, 60));
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  {
    ym_win::SavedRop2 rop(dc, R2_NOTXORPEN);
    ym_win::SavedBkMode mode(dc, TRANSPARENT);
    ym_win::SavedTextColor ink(dc, RGB(1, 2, 3));
    ym_win::SavedBkColor paper(dc, RGB(4, 5, 6));
    ym_win::SavedTextAlign align(dc, TA_CENTER | TA_BASELINE);
    EXPECT_EQ(rop.previous(), R2_COPYPEN);
    EXPECT_EQ(GetROP2(dc), R2_NOTXORPEN);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
    EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_CENTER | TA_BASELINE));
    {
      // Saves R2_NOTXORPEN. If its destructor restored a second time, it would overwrite the
      // R2_MERGEPEN set after restore().
      ym_win::SavedRop2 again(dc, R2_XORPEN);
      again.restore();  // early, and only once
      EXPECT_EQ(GetROP2(dc), R2_NOTXORPEN);
      SetROP2(dc, R2_MERGEPEN);
    }
    EXPECT_EQ(GetROP2(dc), R2_MERGEPEN) << "a restored saver leaves later changes alone";
  }
  // The outer guard writes back its saved value even though the mode was R2_MERGEPEN by then, not
  // the one it had set.
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetTextColor(dc), RGB(10, 20, 30));
  EXPECT_EQ(GetBkColor(dc), RGB(40, 50, 60));
  EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_LEFT | TA_TOP));
}

TEST_F(GdiScope, OwnedObjectsMoveReleaseAndReset) {
  const ym_win::GdiCounts c0 = gdi_counts();
  HRGN kept = nullptr;
  {
    ym_win::GdiOwned<HRGN> a(CreateRectRgn(0, 0, 1, 1));
    ym_win::GdiOwned<HRGN> b(std::move(a));
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    // Still one region more than c0 after two moves: the handle changed owners and was neither
    // copied nor deleted.
    a = std::move(b);
    EXPECT_EQ(gdi_counts().regions, c0.regions + 1);
    // The new region is created before the old one goes, so two exist briefly.
    a.reset(CreateRectRgn(0, 0, 2, 2));  // the first region is deleted
    EXPECT_EQ(gdi_counts().regions, c0.regions + 1);
    kept = a.release();
  }
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_REGION)) << "released, not deleted";
  // After release() the caller owns the region, and without this call the count would stay one
  // above c0.
  DeleteObject(kept);
  EXPECT_EQ(gdi_counts(), c0);
}

}  // namespace
