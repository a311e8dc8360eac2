// GDI objects and device contexts: handle validation, selection, deletion rules, the
// live-object counters, bitmap limits, GetObjectA, saved states and the recording DC.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/gdi_support.h"

using darvo_test::Canvas;
using darvo_test::Gdi_Balanced;
using ym_win::gdi_counts;

namespace {

// Follows GDI handles from creation through selection to deletion and checks what each stage
// allows. Dead, foreign or mistyped handles must give the failure value of the call concerned, and
// an object selected into a DC, or held by a saved state, must refuse deletion until it is
// released. The live-object counters show that creation and deletion balance. StaleHandles repeats
// the dead-handle check for several object kinds while memory is being reused. The last test reads
// back the calls logged by a recording DC, with and without a bitmap behind it.
class GdiObjects : public Gdi_Balanced {};

// Runs a table of calls against four bad DC handles, then gives bad objects to a good DC. The dead
// handles keep their old values after deletion, which is what makes them usable as test input.
TEST_F(GdiObjects, BadHandlesAnswerTheFailureResult) {
  // A deleted pen, a deleted DC and a handle of the wrong kind, for every call kind.
  HPEN dead_pen = CreatePen(PS_SOLID, 1, 0);
  DeleteObject(dead_pen);
  HDC dead_dc = CreateCompatibleDC(nullptr);
  DeleteDC(dead_dc);
  HBRUSH brush = CreateSolidBrush(0);
  // The brush stays alive until the end of the test, so this handle is refused for its kind and
  // not for being dead.
  HDC wrong_dc = reinterpret_cast<HDC>(brush);
  int x = 0;
  // The address of a local variable stands for a pointer that GDI never handed out; it has to be
  // refused as well.
  HDC not_a_handle = reinterpret_cast<HDC>(&x);
  POINT pts[2] = {{0, 0}, {3, 3}};
  RECT r{0, 0, 2, 2};
  for (HDC bad : {static_cast<HDC>(nullptr), dead_dc, wrong_dc, not_a_handle}) {
    struct Case {
      const char* name;
      // Returns true when the call gives its own failure value, which varies: FALSE, null, zero,
      // CLR_INVALID, GDI_ERROR or ERROR. The lambdas capture bad by reference, and the table is
      // built anew for each handle.
      std::function<bool()> fails;
    } cases[] = {
        {"SelectObject", [&] { return SelectObject(bad, GetStockObject(BLACK_PEN)) == nullptr; }},
        {"DeleteDC", [&] { return DeleteDC(bad) == FALSE; }},
        {"SetROP2", [&] { return SetROP2(bad, R2_XORPEN) == 0; }},
        {"GetROP2", [&] { return GetROP2(bad) == 0; }},
        {"SetBkMode", [&] { return SetBkMode(bad, OPAQUE) == 0; }},
        {"SetTextColor", [&] { return SetTextColor(bad, 0) == CLR_INVALID; }},
        {"SetTextAlign", [&] { return SetTextAlign(bad, 0) == GDI_ERROR; }},
        {"MoveToEx", [&] { return MoveToEx(bad, 1, 1, nullptr) == FALSE; }},
        {"LineTo", [&] { return LineTo(bad, 1, 1) == FALSE; }},
        {"Polyline", [&] { return Polyline(bad, pts, 2) == FALSE; }},
        {"Polygon", [&] { return Polygon(bad, pts, 2) == FALSE; }},
        {"Rectangle", [&] { return Rectangle(bad, 0, 0, 3, 3) == FALSE; }},
        {"Ellipse", [&] { return Ellipse(bad, 0, 0, 3, 3) == FALSE; }},
        {"FillRect", [&] { return FillRect(bad, &r, brush) == FALSE; }},
        {"SetPixel", [&] { return SetPixel(bad, 0, 0, 0) == CLR_INVALID; }},
        {"GetPixel", [&] { return GetPixel(bad, 0, 0) == CLR_INVALID; }},
        {"BeginPath", [&] { return BeginPath(bad) == FALSE; }},
        {"StrokeAndFillPath", [&] { return StrokeAndFillPath(bad) == FALSE; }},
        {"SelectClipRgn", [&] { return SelectClipRgn(bad, nullptr) == ERROR; }},
        {"BitBlt", [&] { return BitBlt(bad, 0, 0, 1, 1, bad, 0, 0, SRCCOPY) == FALSE; }},
        {"StretchBlt",
         [&] { return StretchBlt(bad, 0, 0, 2, 2, bad, 0, 0, 1, 1, SRCCOPY) == FALSE; }},
        {"TextOutA", [&] { return TextOutA(bad, 0, 0, "a", 1) == FALSE; }},
        {"GetTextMetricsA",
         [&] {
           TEXTMETRICA tm;
           return GetTextMetricsA(bad, &tm) == FALSE;
         }},
        {"GetGlyphOutlineA",
         [&] {
           return GetGlyphOutlineA(bad, 'a', GGO_METRICS, nullptr, 0, nullptr, nullptr) ==
                  GDI_ERROR;
         }},
        {"CreateCompatibleDC",
         [&] { return bad == nullptr || CreateCompatibleDC(bad) == nullptr; }},
        {"CreateCompatibleBitmap",
         [&] { return bad == nullptr || CreateCompatibleBitmap(bad, 4, 4) == nullptr; }},
        {"SaveDC", [&] { return SaveDC(bad) == 0; }},
        {"GetCurrentObject", [&] { return GetCurrentObject(bad, OBJ_PEN) == nullptr; }},
    };
    // The two CreateCompatible rows pass null without making the call, because null is a valid
    // argument there and the object made would never be deleted.
    for (const Case& c : cases) EXPECT_TRUE(c.fails()) << c.name << " with handle " << bad;
  }
  // Bad objects given to a good DC.
  Canvas cv(4, 4);
  EXPECT_EQ(SelectObject(cv.dc(), dead_pen), nullptr);
  EXPECT_EQ(SelectObject(cv.dc(), cv.dc()), nullptr);
  // FillRect gets first a dead pen and then a stray pointer in place of a brush; both must be
  // refused before any drawing.
  EXPECT_EQ(FillRect(cv.dc(), &r, reinterpret_cast<HBRUSH>(dead_pen)), FALSE);
  EXPECT_EQ(FillRect(cv.dc(), &r, reinterpret_cast<HBRUSH>(&x)), FALSE);
  EXPECT_EQ(SelectClipRgn(cv.dc(), reinterpret_cast<HRGN>(brush)), ERROR);
  EXPECT_EQ(DeleteObject(dead_pen), FALSE);
  EXPECT_EQ(DeleteObject(nullptr), FALSE);
  EXPECT_EQ(DeleteObject(cv.dc()), FALSE) << "DCs are deleted with DeleteDC";
  EXPECT_EQ(GetObjectType(dead_pen), 0u);
  // A null buffer normally asks for the size needed, so 0 here means that the handle itself was
  // refused.
  EXPECT_EQ(GetObjectA(dead_pen, 0, nullptr), 0);
  EXPECT_EQ(Polyline(cv.dc(), nullptr, 3), FALSE);
  EXPECT_EQ(TextOutA(cv.dc(), 0, 0, nullptr, 3), FALSE);
  // Deleted last, because wrong_dc and the region check above need the brush to be alive.
  DeleteObject(brush);
}

// Repeated successful use comes first so that a handle lookup which remembered an earlier success
// would be caught once the object is gone.
TEST_F(GdiObjects, HandlesInUseUntilDeletedFailAfterwards) {
  // A DC and a pen drawn with over and over, then deleted: the very next calls with
  // them (and with a handle of the wrong kind just used) answer the failure result.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 4, 4);
  HGDIOBJ old_bmp = SelectObject(dc, bmp);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  POINT pts[2] = {{0, 0}, {3, 0}};
  for (int i = 0; i < 3; ++i) {
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_EQ(Polyline(dc, pts, 2), TRUE);
    // The pen must leave the DC in each round; if it stayed selected, the DeleteObject below would
    // be refused.
    SelectObject(dc, old);
  }
  EXPECT_EQ(Polyline(reinterpret_cast<HDC>(pen), pts, 2), FALSE) << "a pen is no DC";
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(dc)), nullptr) << "a DC is no object";
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(dc, pen), nullptr);
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_EQ(DeleteObject(pen), FALSE);
  // Putting the original bitmap back releases bmp, so that it can be deleted before the DC.
  SelectObject(dc, old_bmp);
  DeleteObject(bmp);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(Polyline(dc, pts, 2), FALSE);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_EQ(DeleteDC(dc), FALSE);
}

// A deleted object's handle stays dead while new objects of its kind are made, however
// the allocator reuses memory: each kind is deleted and then made many times over, and
// the old handle must name none of the new objects.
struct StaleCase {
  // Also becomes the suffix of the test name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Makes a new object on each call; the caller owns it and frees it with delete_any.
  std::function<HGDIOBJ()> make;
};
// GoogleTest finds this overload through the namespace of StaleCase and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const StaleCase& c, std::ostream* os) {
  *os << c.name;
}
const StaleCase kStaleCases[] = {
    {"Pen", [] { return HGDIOBJ(CreatePen(PS_SOLID, 1, RGB(1, 2, 3))); }},
    {"Brush", [] { return HGDIOBJ(CreateSolidBrush(RGB(4, 5, 6))); }},
    {"Font",
     [] {
       return HGDIOBJ(
           CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans"));
     }},
    {"Bitmap", [] { return HGDIOBJ(CreateCompatibleBitmap(nullptr, 2, 2)); }},
    {"Region", [] { return HGDIOBJ(CreateRectRgn(0, 0, 2, 2)); }},
    {"Dc", [] { return HGDIOBJ(CreateCompatibleDC(nullptr)); }},
};

// The fixture behaviour comes from Gdi_Balanced, and WithParamInterface adds GetParam on top of
// it.
class StaleHandles : public darvo_test::Gdi_Balanced,
                     public ::testing::WithParamInterface<StaleCase> {};

// Picks the deleting call by asking for the object's type, as DeleteObject refuses DCs. Only
// memory DCs are recognised; a recording DC reports OBJ_ENHMETADC and would take the wrong branch.
void delete_any(HGDIOBJ h) {
  if (GetObjectType(h) == OBJ_MEMDC)
    DeleteDC(static_cast<HDC>(h));
  else
    DeleteObject(h);
}

// Makes 200 objects of one kind after deleting the first. Even rounds delete the new object at
// once and odd rounds keep it, so both reused and fresh memory are tried, and 100 objects are
// still alive when the dead handle is tested again.
TEST_P(StaleHandles, NeverNameALaterObject) {
  const StaleCase& c = GetParam();
  HGDIOBJ dead = c.make();
  ASSERT_NE(dead, nullptr);
  // Must be read while the object is alive, since a dead handle reports type 0.
  const DWORD type = GetObjectType(dead);
  delete_any(dead);
  std::vector<HGDIOBJ> later;
  for (int i = 0; i < 200; ++i) {
    later.push_back(c.make());
    ASSERT_EQ(GetObjectType(later.back()), type);
    EXPECT_NE(later.back(), dead) << "round " << i;
    // Deleting and remaking in turn gives the allocator the freed memory straight back.
    if (i % 2 == 0) {
      delete_any(later.back());
      later.pop_back();
    }
  }
  EXPECT_EQ(GetObjectType(dead), 0u);
  EXPECT_EQ(GetObjectA(dead, 0, nullptr), 0);
  EXPECT_EQ(DeleteObject(dead), FALSE);
  // The dead handle goes to DC calls whatever its kind was, so a former pen is refused here just
  // like a former DC.
  EXPECT_EQ(DeleteDC(static_cast<HDC>(dead)), FALSE);
  Canvas cv(2, 2);
  EXPECT_EQ(SelectObject(cv.dc(), dead), nullptr);
  EXPECT_EQ(SetROP2(static_cast<HDC>(dead), R2_XORPEN), 0);
  POINT pts[2] = {{0, 0}, {1, 1}};
  EXPECT_EQ(Polyline(static_cast<HDC>(dead), pts, 2), FALSE);
  // Frees the 100 objects kept by the odd rounds.
  for (HGDIOBJ h : later) delete_any(h);
}

// The name function labels the runs by kind, such as
// EveryKind/StaleHandles.NeverNameALaterObject/Pen, instead of by index.
INSTANTIATE_TEST_SUITE_P(EveryKind, StaleHandles, ::testing::ValuesIn(kStaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes a snapshot before and after making one object of each counted kind. Differences are
// checked rather than absolute numbers, so objects that already exist do not matter.
TEST_F(GdiObjects, CountersFollowCreationAndDeletion) {
  ym_win::GdiCounts c0 = gdi_counts();
  HPEN p = CreatePen(PS_DASH, 1, 0);
  HBRUSH b = CreateHatchBrush(HS_CROSS, 0);
  HFONT f = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
  HRGN r = CreateRectRgn(0, 0, 1, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateCompatibleBitmap(dc, 3, 3);
  ym_win::GdiCounts c1 = gdi_counts();
  EXPECT_EQ(c1.pens, c0.pens + 1);
  EXPECT_EQ(c1.brushes, c0.brushes + 1);
  EXPECT_EQ(c1.fonts, c0.fonts + 1);
  EXPECT_EQ(c1.regions, c0.regions + 1);
  EXPECT_EQ(c1.bitmaps, c0.bitmaps + 1);
  EXPECT_EQ(c1.dcs, c0.dcs + 1);
  GetStockObject(BLACK_PEN);
  GetStockObject(DEFAULT_GUI_FONT);
  // Compares the whole snapshot, so a stock object counted under any kind would show.
  EXPECT_EQ(gdi_counts(), c1) << "stock objects are not counted";
  EXPECT_EQ(GetObjectType(p), static_cast<DWORD>(OBJ_PEN));
  EXPECT_EQ(GetObjectType(b), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(GetObjectType(f), static_cast<DWORD>(OBJ_FONT));
  EXPECT_EQ(GetObjectType(r), static_cast<DWORD>(OBJ_REGION));
  EXPECT_EQ(GetObjectType(bm), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  // The DC is left out of this list because it needs DeleteDC. None of these objects was selected,
  // so each deletion must succeed.
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(p), static_cast<HGDIOBJ>(b), static_cast<HGDIOBJ>(f),
                    static_cast<HGDIOBJ>(r), static_cast<HGDIOBJ>(bm)})
    EXPECT_TRUE(DeleteObject(o));
  EXPECT_TRUE(DeleteDC(dc));
  // Back to the first snapshot: each creation has been matched by one deletion.
  EXPECT_EQ(gdi_counts(), c0);
}

// Each SelectObject returns what it replaced, and that result is the way to restore the DC. The
// test walks a pen, a bitmap and a brush through selection, refused deletion and release.
TEST_F(GdiObjects, SelectObjectAnswersThePreviousObject) {
  HDC dc = CreateCompatibleDC(nullptr);
  ym_win::DcSelection s0 = ym_win::selected_objects(dc);
  EXPECT_EQ(s0.pen, GetStockObject(BLACK_PEN));
  EXPECT_EQ(s0.brush, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(s0.font, GetStockObject(SYSTEM_FONT));
  // A new memory DC starts with a shared 1x1 bitmap of one bit per pixel, so drawing needs a real
  // bitmap selected first.
  EXPECT_EQ(s0.bitmap, ym_win::default_dc_bitmap());
  BITMAP info{};
  ASSERT_EQ(GetObjectA(s0.bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmHeight, 1);
  EXPECT_EQ(info.bmBitsPixel, 1);

  HPEN p1 = CreatePen(PS_SOLID, 1, 0), p2 = CreatePen(PS_SOLID, 2, 0);
  EXPECT_EQ(SelectObject(dc, p1), s0.pen);
  EXPECT_EQ(SelectObject(dc, p2), p1);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), p2);
  EXPECT_FALSE(DeleteObject(p2)) << "a selected pen cannot be deleted";
  EXPECT_EQ(GetObjectType(p2), static_cast<DWORD>(OBJ_PEN)) << "and stays alive";
  // Reselecting the stock pen releases p2; the same deletion that was refused above now succeeds.
  EXPECT_EQ(SelectObject(dc, s0.pen), p2);
  EXPECT_TRUE(DeleteObject(p2));
  EXPECT_TRUE(DeleteObject(p1));

  HBITMAP bm = CreateCompatibleBitmap(dc, 2, 2);
  EXPECT_EQ(SelectObject(dc, bm), s0.bitmap);
  HDC other = CreateCompatibleDC(dc);
  EXPECT_EQ(SelectObject(other, bm), nullptr) << "one DC at a time";
  EXPECT_FALSE(DeleteObject(bm));
  // The default bitmap goes back into dc while other still holds it, so it is exempt from the rule
  // of one DC at a time. Once bm is released here, other can take it.
  EXPECT_EQ(SelectObject(dc, s0.bitmap), bm);
  EXPECT_EQ(SelectObject(other, bm), s0.bitmap);
  EXPECT_TRUE(DeleteDC(other));  // releases the bitmap, which stays alive
  EXPECT_TRUE(DeleteObject(bm));

  // Deleting a DC with objects selected releases them.
  HBRUSH br = CreateSolidBrush(RGB(1, 2, 3));
  // Deliberately left selected: deleting the DC must release the brush, or the DeleteObject after
  // it would fail.
  SelectObject(dc, br);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(br));
  // Deleting a stock object reports success but has no effect, as the type check that follows
  // confirms.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects: harmless";
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
}

// Each side must be from 1 to 32767, and the total size is limited too: 16384x8193 has valid sides
// but is refused at 134,234,112 pixels, while 4096x4096 with 16,777,216 is accepted.
TEST_F(GdiObjects, BitmapSizeLimits) {
  HDC dc = CreateCompatibleDC(nullptr);
  struct Case {
    int w, h;
    bool ok;
  } cases[] = {{1, 1, true},         {0, 5, false},        {5, 0, false},     {-3, 4, false},
               {32767, 1, true},     {32768, 1, false},    {1, 32768, false}, {4096, 4096, true},
               {16384, 8193, false}, {32767, 32767, false}};
  for (const Case& c : cases) {
    HBITMAP b = CreateCompatibleBitmap(dc, c.w, c.h);
    EXPECT_EQ(b != nullptr, c.ok) << c.w << "x" << c.h;
    if (b) {
      BITMAP info{};
      // Reading the bitmap back shows that an accepted size was kept as asked and not trimmed to
      // fit.
      GetObjectA(b, sizeof info, &info);
      EXPECT_EQ(info.bmWidth, c.w);
      EXPECT_EQ(info.bmBitsPixel, 32);
      DeleteObject(b);
    }
  }
  // The size is small and valid, so the refusal is down to the depth of eight bits per pixel.
  EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
  DeleteDC(dc);
}

TEST_F(GdiObjects, GetObjectReadsBackWhatWasMade) {
  HPEN p = CreatePen(PS_DOT, 0, RGB(1, 2, 3));
  LOGPEN lp{};
  // Size zero with a null buffer is a query and returns the bytes needed; the next call passes a
  // buffer of that size and gets the same number back.
  EXPECT_EQ(GetObjectA(p, 0, nullptr), static_cast<int>(sizeof lp));
  EXPECT_EQ(GetObjectA(p, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  // A buffer that is too small gives 0 rather than a partly filled structure.
  EXPECT_EQ(GetObjectA(p, 2, &lp), 0) << "buffer too small";
  HBRUSH h = CreateHatchBrush(HS_BDIAGONAL, RGB(9, 8, 7));
  LOGBRUSH lb{};
  GetObjectA(h, sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
  EXPECT_EQ(lb.lbHatch, static_cast<std::uintptr_t>(HS_BDIAGONAL));
  // Reuses lb, which still says BS_HATCHED, so the BS_NULL below can only come from this call.
  GetObjectA(GetStockObject(NULL_BRUSH), sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
  HFONT f = CreateFontA(-20, 0, 450, 0, FW_BOLD, 1, 0, 0, GB2312_CHARSET, 0, 0, 0, 0,
                        "A face name longer than thirty-one characters");
  LOGFONTA lf{};
  GetObjectA(f, sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_EQ(lf.lfEscapement, 450);
  EXPECT_EQ(lf.lfCharSet, GB2312_CHARSET);
  // lfFaceName has room for 32 characters including the terminator, so the name is cut after 31,
  // at the hyphen.
  EXPECT_EQ(std::string(lf.lfFaceName), "A face name longer than thirty-");
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(p), static_cast<HGDIOBJ>(h), static_cast<HGDIOBJ>(f)})
    DeleteObject(o);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

// The pen is selected before SaveDC, so the saved state holds it. Everything changed afterwards
// (drawing modes, pen and clip region) must be undone by a single RestoreDC.
TEST_F(GdiObjects, SaveDcRestoresStateAndSelections) {
  Canvas cv(4, 4);
  HPEN p = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(cv.dc(), p);
  int saved = SaveDC(cv.dc());
  // SaveDC returns the depth of the saved stack, so the first save gives 1, and 0 is left to mean
  // failure.
  EXPECT_EQ(saved, 1);
  SetROP2(cv.dc(), R2_XORPEN);
  SetBkMode(cv.dc(), TRANSPARENT);
  SelectObject(cv.dc(), GetStockObject(WHITE_PEN));
  // The current pen is now WHITE_PEN, yet p must survive because RestoreDC will select it again.
  EXPECT_FALSE(DeleteObject(p)) << "held by the saved state";
  HRGN r = CreateRectRgn(0, 0, 1, 1);
  SelectClipRgn(cv.dc(), r);
  DeleteObject(r);
  // -1 means the most recently saved state. Restoring also removes it from the stack, which is why
  // the second RestoreDC below fails.
  EXPECT_TRUE(RestoreDC(cv.dc(), -1));
  EXPECT_EQ(GetROP2(cv.dc()), R2_COPYPEN);
  EXPECT_EQ(GetBkMode(cv.dc()), OPAQUE);
  EXPECT_EQ(GetCurrentObject(cv.dc(), OBJ_PEN), p);
  RECT box;
  GetClipBox(cv.dc(), &box);
  // The right edge is the full canvas width of 4 again; with the 1x1 region still in force it
  // would be 1.
  EXPECT_EQ(box.right, 4);
  EXPECT_FALSE(RestoreDC(cv.dc(), -1)) << "nothing saved";
  SelectObject(cv.dc(), old);
  EXPECT_TRUE(DeleteObject(p));
}

TEST_F(GdiObjects, RecordingDcKeepsEveryCall) {
  // Without a size the DC has no bitmap behind it and only logs calls.
  HDC dc = ym_win::create_recording_dc();
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_ENHMETADC));
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(dc, pen);
  POINT one{5, 6};
  // A single point makes no line, but the call must be logged with its point all the same.
  Polyline(dc, &one, 1);
  MoveToEx(dc, 1, 2, nullptr);
  LineTo(dc, 3, 4);
  TextOutA(dc, 7, 8, "ab", 2);
  SelectObject(dc, old);
  DeleteObject(pen);
  // A copy of the log, so it stays usable after clear_recorded_calls empties the one in the DC.
  std::vector<ym_win::GdiRecord> rec = ym_win::recorded_calls(dc);
  // Stops the test if there is no Polyline record, so the search result below can be dereferenced.
  ASSERT_EQ(ym_win::count_calls(dc, "Polyline"), 1u);
  auto poly =
      std::find_if(rec.begin(), rec.end(), [](const auto& r) { return r.name == "Polyline"; });
  ASSERT_EQ(poly->points.size(), 1u);
  EXPECT_EQ(poly->points[0].x, 5);
  EXPECT_EQ(poly->points[0].y, 6);
  // Counts both selecting the pen and putting the old one back.
  EXPECT_EQ(ym_win::count_calls(dc, "SelectObject"), 2u);
  auto text =
      std::find_if(rec.begin(), rec.end(), [](const auto& r) { return r.name == "TextOutA"; });
  ASSERT_NE(text, rec.end());
  EXPECT_EQ(text->text, "ab");
  EXPECT_EQ(text->ints[0], 7);
  std::vector<std::string> names;
  for (const auto& r : rec) names.push_back(r.name);
  // Fixes the order as well as the content of the log. CreatePen, DeleteObject and GetObjectType
  // were also called but must leave no record.
  EXPECT_EQ(names, (std::vector<std::string>{"SelectObject", "Polyline", "MoveToEx", "LineTo",
                                             "TextOutA", "SelectObject"}));
  ym_win::clear_recorded_calls(dc);
  EXPECT_TRUE(ym_win::recorded_calls(dc).empty());
  EXPECT_EQ(ym_win::dc_pixels(dc).width, 0) << "no backing bitmap asked for";
  DeleteDC(dc);

  // With a backing bitmap it draws as well.
  HDC drawn = ym_win::create_recording_dc(8, 8);
  MoveToEx(drawn, 0, 0, nullptr);
  // LineTo leaves out its end point, so a line to x = 8 covers columns 0 to 7 and (7, 0) is its
  // last black pixel. Row 1 keeps the white background.
  LineTo(drawn, 8, 0);
  ym_win::BitmapPixels px = ym_win::dc_pixels(drawn);
  ASSERT_EQ(px.width, 8);
  EXPECT_EQ(px.at(7, 0), 0u);
  EXPECT_EQ(px.at(0, 1), 0xFFFFFFu);
  EXPECT_EQ(ym_win::count_calls(drawn, "LineTo"), 1u);
  DeleteDC(drawn);
}

}  // namespace
