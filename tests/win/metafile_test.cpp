// Enhanced metafiles read from memory and played: a file plays like the same calls drawn
// directly; broken files are refused whole or their broken records skipped, never read
// past their end.

#include "platform/win/metafile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "tests/support/gdi_support.h"
#include "tests/support/metafile_support.h"

namespace {

using darvo_test::Canvas;

using darvo_test::EmfWriter;

// Builds small enhanced metafiles in memory, loads them with SetEnhMetaFileBits and plays them
// into a Canvas whose pixels are then checked. The constants here are the type numbers that begin
// the records handed to EmfWriter. scene() and scene_direct() state one picture twice, as records
// and as GDI calls, so the two must be changed together. scene() also supplies the intact bytes
// that later tests damage. A metafile that loads has to be deleted by its test, and several tests
// end by checking that the count of live ones is 0.
enum : std::uint32_t {
  kPolygon = 3,
  kPolyline = 4,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kMoveToEx = 27,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrush = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kLineTo = 54,
  kPolygon16 = 86,
  kPolyline16 = 87,
};
// The top bit of an object index in a metafile marks a stock object, so kStock | BLACK_PEN is
// 0x80000007 and takes no slot in the file's table. The cast is there because record arguments are
// signed.
constexpr std::int32_t kStock = static_cast<std::int32_t>(0x80000000u);

// A scene of every played record kind.
std::vector<std::uint8_t> scene() {
  // The 4 is the size of the object table: slot 0 stands for the file itself, which leaves 1 to 3
  // for the pen and the two brushes.
  EmfWriter w(64, 48, 4);
  // The order matters. Brush 3 is selected between the save and the restore, so the restore puts
  // brush 2 back and 3 can then be deleted; pen 1 is deleted after BLACK_PEN has replaced it.
  // Brush 2 has no delete record, which leaves its release to playback. The 16-bit shapes pack a
  // point into one word with y in the high half: (4 << 16) | 50 is the point (50, 4).
  w.rec(kCreatePen, {1, PS_SOLID, 3, 0, static_cast<std::int32_t>(RGB(200, 0, 0))})
      .rec(kCreateBrush, {2, BS_SOLID, static_cast<std::int32_t>(RGB(0, 0, 200)), 0})
      .rec(kCreateBrush, {3, BS_HATCHED, static_cast<std::int32_t>(RGB(0, 120, 0)), HS_CROSS})
      .rec(kSelectObject, {1})
      .rec(kSelectObject, {2})
      .rec(kRectangle, {4, 4, 30, 20})
      .rec(kSaveDc, {})
      .rec(kSelectObject, {3})
      .rec(kSetBkMode, {OPAQUE})
      .rec(kSetBkColor, {static_cast<std::int32_t>(RGB(250, 250, 0))})
      .rec(kEllipse, {34, 4, 60, 24})
      .rec(kRestoreDc, {-1})
      .rec(kDeleteObject, {3})
      .rec(kMoveToEx, {2, 40})
      .rec(kLineTo, {60, 30})
      .rec(kSelectObject, {kStock | BLACK_PEN})
      .rec(kDeleteObject, {1})
      .rec(kPolyline, {0, 0, 0, 0, 3, 5, 44, 20, 30, 40, 46})
      .rec(kSetPolyFillMode, {WINDING})
      .rec(kPolygon16, {0, 0, 0, 0, 3, (4 << 16) | 50, (20 << 16) | 62, (40 << 16) | 56})
      .rec(kPolyline16, {0, 0, 0, 0, 2, (1 << 16) | 1, (47 << 16) | 63});
  return w.finish();
}

// The same calls drawn directly.
void scene_direct(HDC dc) {
  // Remembers the level to return to, so that the final restore deselects the pen and brushes
  // before they are deleted; GDI does not delete a pen or brush that is still selected into a DC.
  const int saved = SaveDC(dc);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
  HBRUSH solid = CreateSolidBrush(RGB(0, 0, 200));
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 120, 0));
  SelectObject(dc, pen);
  SelectObject(dc, solid);
  Rectangle(dc, 4, 4, 30, 20);
  SaveDC(dc);
  SelectObject(dc, hatch);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(250, 250, 0));
  Ellipse(dc, 34, 4, 60, 24);
  // -1 goes back one level: the solid brush and the earlier background mode and colour are current
  // again, so the triangle further down is filled solid and not hatched.
  RestoreDC(dc, -1);
  MoveToEx(dc, 2, 40, nullptr);
  LineTo(dc, 60, 30);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  const POINT line[] = {{5, 44}, {20, 30}, {40, 46}};
  Polyline(dc, line, 3);
  SetPolyFillMode(dc, WINDING);
  const POINT tri[] = {{50, 4}, {62, 20}, {56, 40}};
  Polygon(dc, tri, 3);
  const POINT diag[] = {{1, 1}, {63, 47}};
  Polyline(dc, diag, 2);
  RestoreDC(dc, saved);
  DeleteObject(pen);
  DeleteObject(solid);
  DeleteObject(hatch);
}

class Metafile : public darvo_test::Gdi_Balanced {};

TEST_F(Metafile, PlaysLikeTheSameCallsDrawnDirectly) {
  const std::vector<std::uint8_t> bytes = scene();
  HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  ASSERT_NE(emf, nullptr);
  // Both canvases have the size of the frame, and so does the target rectangle. Playback therefore
  // scales by 1 and the pixels can be compared exactly.
  Canvas direct(64, 48), played(64, 48);
  scene_direct(direct.dc());
  played.watch();
  const RECT r{0, 0, 64, 48};
  EXPECT_TRUE(PlayEnhMetaFile(played.dc(), emf, &r));
  // Keeps two blank canvases from passing as equal. The rectangle covers 26 x 16 = 416 pixels, so
  // more than 500 needs other shapes to be drawn too.
  EXPECT_GT(direct.inked(), 500);
  EXPECT_EQ(played.pixels(), direct.pixels()) << played.dump("played") << direct.dump("direct");
  // The bytes come back as given.
  ASSERT_EQ(GetEnhMetaFileBits(emf, 0, nullptr), bytes.size());
  std::vector<std::uint8_t> back(bytes.size());
  // A buffer one byte short gives 0, not a partial copy. The null buffer above asks for the size
  // alone.
  EXPECT_EQ(GetEnhMetaFileBits(emf, static_cast<UINT>(back.size() - 1), back.data()), 0u);
  EXPECT_EQ(GetEnhMetaFileBits(emf, static_cast<UINT>(back.size()), back.data()), bytes.size());
  EXPECT_EQ(back, bytes);
  EXPECT_TRUE(DeleteEnhMetaFile(emf));
  // The handle is dead after the first delete, so deleting or playing it again has to fail.
  EXPECT_FALSE(DeleteEnhMetaFile(emf));
  EXPECT_FALSE(PlayEnhMetaFile(played.dc(), emf, &r));
  EXPECT_EQ(ym_win::live_metafiles(), 0u);
}

TEST_F(Metafile, FrameIsMappedOntoTheRectangle) {
  // A table of 1 is enough, since both objects selected below are stock ones.
  EmfWriter w(20, 10, 1);
  w.rec(kSelectObject, {kStock | BLACK_BRUSH}).rec(kSelectObject, {kStock | NULL_PEN});
  w.rec(kRectangle, {0, 0, 20, 10});  // NULL_PEN fills [left, right-1) x [top, bottom-1)
  const std::vector<std::uint8_t> bytes = w.finish();
  HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  ASSERT_NE(emf, nullptr);
  Canvas c(64, 48);
  const RECT r{10, 10, 50, 30};  // twice the frame's size
  EXPECT_TRUE(PlayEnhMetaFile(c.dc(), emf, &r));
  // The 20 x 10 frame doubles to 40 x 20. The column and row that NULL_PEN leaves out are one
  // pixel of the target and not one unit of the file, which would be two pixels: 39 * 19 and not
  // 38 * 18.
  EXPECT_EQ(c.count(RGB(0, 0, 0)), 39 * 19);
  // The same count inside the expected area as on the whole canvas shows that no black pixel lies
  // outside it.
  EXPECT_EQ(c.count(RGB(0, 0, 0), 10, 10, 49, 29), 39 * 19);
  const RECT empty{10, 10, 10, 30};
  EXPECT_TRUE(PlayEnhMetaFile(c.dc(), emf, &empty));  // nothing lands outside
  EXPECT_EQ(c.count(RGB(0, 0, 0)), 39 * 19);
  EXPECT_FALSE(PlayEnhMetaFile(c.dc(), emf, nullptr));
  EXPECT_FALSE(PlayEnhMetaFile(nullptr, emf, &r));
  DeleteEnhMetaFile(emf);
}

// Files refused whole.
TEST_F(Metafile, BrokenFilesAreRefused) {
  const std::vector<std::uint8_t> good = scene();
  // A case overwrites one 32-bit field at byte offset "at". The header keeps its type at 0, its
  // size at 4, the signature at 40 and the file size at 48; 88 + 4 is the size of the first record
  // after the 88-byte header. 1 << 20 and 1 << 30 are multiples of 4, so a length check has to
  // catch them and not the alignment check. A record of size 0 would keep a reader on the same
  // spot for ever.
  struct Case {
    const char* what;
    std::size_t at;
    std::int32_t value;
  } cases[] = {
      {"not a header first", 0, 2},
      {"no signature", 40, 0x12345678},
      {"header larger than the file", 4, 1 << 20},
      {"header size not a multiple of 4", 4, 90},
      {"size field disagrees", 48, 1000},
      {"record past the end", 88 + 4, 1 << 30},
      {"record of size 0", 88 + 4, 0},
      {"record size not a multiple of 4", 88 + 4, 30},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> b = good;
    EmfWriter::set(b, c.at, c.value);
    EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(b.size()), b.data()), nullptr) << c.what;
  }
  // No end-of-file record.
  std::vector<std::uint8_t> cut(good.begin(), good.end() - 20);
  // Brings the size field in line with the shortened data, so that a size mismatch is not what
  // gets the file refused.
  EmfWriter::set(cut, 48, static_cast<std::int32_t>(cut.size()));
  EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(cut.size()), cut.data()), nullptr);
  EXPECT_EQ(SetEnhMetaFileBits(0, nullptr), nullptr);
  EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(good.size()), nullptr), nullptr);
  EXPECT_EQ(ym_win::live_metafiles(), 0u);
}

// Records whose counts or indexes lie are skipped; the rest still plays.
TEST_F(Metafile, LyingRecordsAreSkipped) {
  EmfWriter w(64, 48, 2);
  // The blue pen in slot 1 is the probe: if the second pen for that slot replaced it, the line in
  // row 20 would be black and the blue count 0. The huge polyline count tests the arithmetic as
  // well: 28 + 8 * 0x7FFFFFFF wraps to 20 in 32 bits, which would seem to fit the 36-byte record.
  w.rec(kCreatePen, {7, PS_SOLID, 1, 0, 0})     // index past the table
      .rec(kCreatePen, {0, PS_SOLID, 1, 0, 0})  // index 0 is the file itself
      .rec(kSelectObject, {9})                  // never made
      .rec(kDeleteObject, {1 << 30})
      .rec(kPolyline, {0, 0, 0, 0, 0x7FFFFFFF, 1, 1})  // huge count
      .rec(kPolygon16, {0, 0, 0, 0, 3, 0})             // 3 points in room for 2
      .rec(kRectangle, {1, 2})                         // too short
      .rec(kCreatePen, {1, PS_SOLID, 1, 0, static_cast<std::int32_t>(RGB(0, 0, 255))})
      .rec(kCreatePen, {1, PS_SOLID, 1, 0, 0})  // slot taken: refused, nothing leaks
      .rec(kSelectObject, {1})
      .rec(kMoveToEx, {0, 20})
      .rec(kLineTo, {10, 20})
      .rec(kMoveToEx, {0x7FFFFFFF, 40})  // far outside: clamped, no overflow
      .rec(kLineTo, {-0x7FFFFFFF, 41})
      .rec(kRestoreDc, {-1})  // more restores than saves never reach the caller's state
      .rec(kRestoreDc, {1})
      .rec(999, {1, 2, 3});
  const std::vector<std::uint8_t> bytes = w.finish();
  HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  ASSERT_NE(emf, nullptr);
  Canvas c(64, 48);
  c.watch();
  // SaveDC returns the level it saved, which makes this a marker. If a restore record popped it,
  // the SaveDC after playing would return depth_before again and not depth_before + 1.
  const int depth_before = SaveDC(c.dc());
  const RECT r{0, 0, 64, 48};
  EXPECT_TRUE(PlayEnhMetaFile(c.dc(), emf, &r));
  // A line leaves out its end point, so (0, 20) to (10, 20) paints x 0 to 9, which is 10 pixels.
  // The far line stays near rows 40 and 41 and adds nothing here.
  EXPECT_EQ(c.count(RGB(0, 0, 255), 0, 20, 64, 21), 10);
  EXPECT_EQ(SaveDC(c.dc()), depth_before + 1);  // the caller's levels are all there
  RestoreDC(c.dc(), depth_before);
  DeleteEnhMetaFile(emf);
}

// Every truncation and every single-byte change: either refused, or played without
// reading outside the file and without leaving objects behind.
TEST_F(Metafile, MutationsNeverCrashOrLeak) {
  const std::vector<std::uint8_t> good = scene();
  Canvas c(64, 48);
  c.watch();
  const RECT r{0, 0, 64, 48};
  // The result of playing is ignored because a changed file may play or fail. What must hold is
  // that a handle that was given out can still be deleted.
  auto attempt = [&](const std::vector<std::uint8_t>& b) {
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(b.size()), b.data());
    if (!emf) return;
    PlayEnhMetaFile(c.dc(), emf, &r);
    EXPECT_TRUE(DeleteEnhMetaFile(emf));
  };
  darvo_test::for_each_mutation(good, 1, {0x01, 0x80, 0xFF}, attempt);
  EXPECT_EQ(ym_win::live_metafiles(), 0u);
}

// Records of the mapping, clipping, text, curve and bitmap kinds whose counts, offsets or
// values lie: each is skipped (or, for a transform, leaves the mapping as it was), and a
// line drawn after it lands where it would without it.
TEST_F(Metafile, LyingRecordsOfEveryKindAreSkipped) {
  // Arguments are raw 32-bit words, so floats appear as their bits: 0x7FC00000 is a NaN,
  // 0x3F800000 is 1.0, 0xBF800000 is -1.0 and 0x40000000 is 2.0.
  constexpr std::int32_t kNan = 0x7FC00000, kHuge = 0x7FFFFFFF;
  // Some cases are cut so that one rule decides. The five Bezier points fit their record exactly,
  // but a Bezier chain needs 3n + 1 points. Offset 76 is where the fixed part of a text record
  // ends, so in that case just the count is wrong. The bit blit has 8 + 23 * 4 = 100 bytes, so its
  // bitmap header at offset 100 would begin right at the record's end.
  struct Case {
    const char* what;
    std::uint32_t type;
    std::vector<std::int32_t> args;
  } cases[] = {
      {"clip region of a huge count", 75, {48, 5, 32, 1, kHuge, 16, 0, 0, 64, 48, 0, 0, 64, 48}},
      {"clip region larger than its record", 75, {4000, 5, 32, 1, 1, 16, 0, 0, 64, 48}},
      {"clip region of an unknown mode", 75, {0, 9}},
      {"poly-polygon of a huge count", 8, {0, 0, 0, 0, kHuge, 3, 3, 1, 1, 2, 2, 3, 1}},
      {"poly-polygon whose counts do not add up", 8, {0, 0, 0, 0, 2, 3, 3, 0, 1, 1, 2, 2, 3, 1}},
      {"poly-polyline16 past its record", 90, {0, 0, 0, 0, 1, 1000, 1000}},
      {"Bezier of 3n + 2 points", 85, {0, 0, 0, 0, 5, 0, 0, 0, 0, 0}},
      {"text of a huge count", 84, {0, 0, 0, 0, 1, 0, 0, 5, 5, kHuge, 76, 0, 0, 0, 0, 0, 0, 0x41}},
      {"text past its record", 83, {0, 0, 0, 0, 1, 0, 0, 5, 5, 8, 4000, 0, 0, 0, 0, 0, 0, 0x41}},
      {"font record too short", 82, {1, -12, 0, 0}},
      {"world transform of NaN", 35, {kNan, 0, 0, kNan, 0, 0}},
      {"world transform that turns",
       35,
       {0, 0x3F800000, static_cast<std::int32_t>(0xBF800000), 0, 0, 0}},
      {"world transform of an unknown mode", 36, {0x40000000, 0, 0, 0x40000000, 0, 0, 77}},
      {"window extent of 0", 9, {0, 0}},
      {"map mode out of range", 17, {99}},
      {"scale by 0", 32, {1, 0, 1, 1}},
      {"restore past the file's saves", 34, {-1000}},
      {"stretch record too short", 81, {0, 0, 0, 0}},
      {"bit blit from a source too short", 76, {0,       0, 1, 1,          0,  0,   4,          4,
                                                SRCCOPY, 0, 0, 0x3F800000, 0,  0,   0x3F800000, 0,
                                                0,       0, 0, 100,        40, 140, 16}},
  };
  for (const Case& c : cases) {
    EmfWriter w(64, 48, 2);
    // The pen is made before the lying record but selected after it, so that a restore in between
    // cannot undo the selection.
    w.rec(kCreatePen, {1, PS_SOLID, 1, 0, static_cast<std::int32_t>(RGB(0, 0, 255))});
    w.rec_words(c.type, c.args);
    w.rec(kSelectObject, {1}).rec(kMoveToEx, {0, 20}).rec(kLineTo, {10, 20});
    const std::vector<std::uint8_t> bytes = w.finish();
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr) << c.what;
    Canvas canvas(64, 48);
    canvas.watch();
    const RECT r{0, 0, 64, 48};
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), emf, &r)) << c.what;
    EXPECT_EQ(canvas.count(RGB(0, 0, 255), 0, 20, 64, 21), 10) << c.what << canvas.dump("lying");
    // Counting the whole canvas as well shows that no part of the line went elsewhere; with the
    // factor 2 transform applied, for one, it would lie in row 40.
    EXPECT_EQ(canvas.count(RGB(0, 0, 255)), 10) << c.what;
    DeleteEnhMetaFile(emf);
  }
}

}  // namespace
