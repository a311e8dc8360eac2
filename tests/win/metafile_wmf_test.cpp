// Windows metafiles (written by libuemf) become enhanced metafiles that play like the
// same calls drawn directly; broken files are refused or their broken records skipped.

#include <gtest/gtest.h>
#include <uwmf.h>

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

// Packs the four edges into the two 16-bit corner points that the rectangle records take, so a
// coordinate must fit in 16 bits.
U_RECT16 box(int l, int t, int r, int b) {
  return U_RECT16_set(point16_set(l, t), point16_set(r, b));
}

// Builds a Windows metafile of 96 x 48 logical units at 96 per inch (one pixel each when
// played into 96 x 48 pixels); `placeable` writes the placeable header.
class WmfFile {
 public:
  // The order matters: the track and the handle table come first, then the header, then the window
  // origin and extent that give later coordinates their meaning. 1.0 x 0.5 inches at 96 units per
  // inch is the same 96 x 48 that the extent record states, so both kinds of file describe one
  // picture size.
  explicit WmfFile(bool placeable = true) {
    path_ = darvo_test::scratch_path("wmf_test.wmf");
    EXPECT_EQ(wmf_start(path_.c_str(), 1 << 16, 1 << 16, &wt_), 0);
    EXPECT_EQ(wmf_htable_create(32, 32, &wht_), 0);
    U_PAIRF* size = U_PAIRF_set(1.0f, 0.5f);  // inches
    wmf_header_append(
        reinterpret_cast<U_METARECORD*>(U_WMRHEADER_set(placeable ? size : nullptr, 96)), wt_, 1);
    std::free(size);
    *this << U_WMRSETWINDOWORG_set(point16_set(0, 0));
    *this << U_WMRSETWINDOWEXT_set(point16_set(96, 48));
  }
  ~WmfFile() {
    wmf_free(&wt_);
    wmf_htable_free(&wht_);
  }
  // Takes ownership of the record: the last argument of wmf_append has libuemf free it once it is
  // copied into the file. ASSERT_EQ needs a void function, so the operator returns nothing and
  // records cannot be chained in one statement.
  void operator<<(char* rec) {
    ASSERT_EQ(wmf_append(reinterpret_cast<U_METARECORD*>(rec), wt_, 1), 0);
  }
  WMFHANDLES* handles() { return wht_; }
  // Ends the file, so it must be the last call on the object. The end record has to be appended
  // before wmf_finish, which writes the file to disk, and only then can the bytes be read back and
  // the scratch file removed.
  std::vector<std::uint8_t> bytes() {
    *this << U_WMREOF_set();
    EXPECT_EQ(wmf_finish(wt_), 0);
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path_);
    return b;
  }

 private:
  std::string path_;
  WMFTRACK* wt_ = nullptr;
  WMFHANDLES* wht_ = nullptr;
};

// Records the picture that wmf_direct draws by hand. The two are compared pixel by pixel, so a
// change to a coordinate, colour or order of calls here needs the same change there.
std::vector<std::uint8_t> wmf_scene(bool placeable = true) {
  WmfFile f(placeable);
  // These receive indexes into the file's handle table, not GDI handles; the select and delete
  // records refer to objects by them.
  std::uint32_t pen = 0, brush = 0, hatch = 0;
  f << wcreatepenindirect_set(&pen, f.handles(), U_PEN_set(U_PS_SOLID, 3, U_RGB(200, 0, 0)));
  f << wcreatebrushindirect_set(&brush, f.handles(),
                                U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 0, 200), 0));
  f << wcreatebrushindirect_set(&hatch, f.handles(),
                                U_WLOGBRUSH_set(U_BS_HATCHED, U_RGB(0, 120, 0), U_HS_CROSS));
  f << wselectobject_set(pen, f.handles());
  f << wselectobject_set(brush, f.handles());
  f << U_WMRRECTANGLE_set(box(4, 4, 30, 20));
  f << wselectobject_set(hatch, f.handles());
  f << U_WMRSETBKMODE_set(U_OPAQUE);
  f << U_WMRSETBKCOLOR_set(U_RGB(250, 250, 0));
  f << U_WMRELLIPSE_set(box(34, 4, 60, 24));
  f << U_WMRMOVETO_set(point16_set(2, 40));
  f << U_WMRLINETO_set(point16_set(60, 30));
  f << wdeleteobject_set(&pen, f.handles());  // the selected pen goes: the stock one draws on
  const U_POINT16 tri[] = {point16_set(50, 4), point16_set(62, 20), point16_set(56, 40)};
  f << U_WMRPOLYGON_set(3, tri);
  const U_POINT16 line[] = {point16_set(64, 40), point16_set(80, 30), point16_set(94, 46)};
  f << U_WMRPOLYLINE_set(3, line);
  f << U_WMRSETPIXEL_set(U_RGB(9, 99, 199), point16_set(90, 2));
  f << U_WMRSAVEDC_set();
  // The clip leaves x 70 to 79 of the line drawn next from x 64 to 96. It sits between a save and
  // a restore because the bitmap below spans x 66 to 82 and would otherwise lose both its sides.
  f << U_WMRINTERSECTCLIPRECT_set(box(70, 0, 80, 48));
  f << U_WMRMOVETO_set(point16_set(64, 10));
  f << U_WMRLINETO_set(point16_set(96, 10));
  f << U_WMRRESTOREDC_set(-1);
  // A 4 x 2 24-bit DIB stretched to 16 x 8.
  std::vector<char> px(24);
  // The product is cut to its low byte, so i = 7 gives 259 and is stored as 3. A row is 4 pixels
  // of 3 bytes, 12 bytes, which is already a multiple of four and needs no padding.
  for (int i = 0; i < 24; ++i) px[i] = static_cast<char>(i * 37);
  PU_BITMAPINFO bi =
      bitmapinfo_set(bitmapinfoheader_set(4, 2, 1, 24, U_BI_RGB, 24, 0, 0, 0, 0), nullptr);
  f << U_WMRSTRETCHDIB_set(point16_set(66, 20), point16_set(16, 8), point16_set(0, 0),
                           point16_set(4, 2), U_DIB_RGB_COLORS, U_SRCCOPY, bi, 24, px.data());
  std::free(bi);
  f << wdeleteobject_set(&brush, f.handles());
  f << wdeleteobject_set(&hatch, f.handles());
  return f.bytes();
}

// The reference picture for wmf_scene, drawn straight into a DC whose pixels equal the file's
// logical units.
void wmf_direct(HDC dc) {
  // Restoring this state at the end takes the pen and brush out of the DC; they must be out before
  // DeleteObject, which does not free a selected object.
  const int saved = SaveDC(dc);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
  HBRUSH solid = CreateSolidBrush(RGB(0, 0, 200));
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 120, 0));
  SelectObject(dc, pen);
  SelectObject(dc, solid);
  Rectangle(dc, 4, 4, 30, 20);
  SelectObject(dc, hatch);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(250, 250, 0));
  Ellipse(dc, 34, 4, 60, 24);
  MoveToEx(dc, 2, 40, nullptr);
  LineTo(dc, 60, 30);
  // Matches the record that deletes the selected pen: from here on the outlines are black and one
  // pixel wide.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  const POINT tri[] = {{50, 4}, {62, 20}, {56, 40}};
  Polygon(dc, tri, 3);
  const POINT line[] = {{64, 40}, {80, 30}, {94, 46}};
  Polyline(dc, line, 3);
  SetPixel(dc, 90, 2, RGB(9, 99, 199));
  HRGN clip = CreateRectRgn(70, 0, 80, 48);
  SelectClipRgn(dc, clip);
  // SelectClipRgn works on a copy of the region, so the handle can go at once.
  DeleteObject(clip);
  MoveToEx(dc, 64, 10, nullptr);
  LineTo(dc, 96, 10);
  // Plays the part of the restore record, lifting the clip before the bitmap is drawn.
  SelectClipRgn(dc, nullptr);
  std::vector<std::uint8_t> px(24);
  for (int i = 0; i < 24; ++i) px[i] = static_cast<std::uint8_t>(i * 37);
  // Zeroing leaves the compression field at BI_RGB, the format that the scene's DIB uses.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 4;
  bi.bmiHeader.biHeight = 2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  StretchDIBits(dc, 66, 20, 16, 8, 0, 0, 4, 2, px.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
  RestoreDC(dc, saved);
  DeleteObject(pen);
  DeleteObject(solid);
  DeleteObject(hatch);
}

class MetafileWmf : public darvo_test::Gdi_Balanced {};

// Converts the scene with and without the placeable header and compares its playback with
// wmf_direct. No picture information is passed, so the size has to come from the file itself.
TEST_F(MetafileWmf, PlaysLikeTheSameCallsDrawnDirectly) {
  for (bool placeable : {true, false}) {
    SCOPED_TRACE(placeable ? "placeable" : "standard header only");
    const std::vector<std::uint8_t> bytes = wmf_scene(placeable);
    ASSERT_GT(bytes.size(), 40u);
    HENHMETAFILE emf =
        SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, nullptr);
    ASSERT_NE(emf, nullptr);
    RECT frame{};
    ASSERT_TRUE(ym_win::metafile_frame(emf, &frame));
    // The frame is in hundredths of a millimetre: 96 / 96 inch is 25.4 mm, or 2540, and 48 / 96
    // inch is 1270.
    EXPECT_EQ(frame.right, 2540);  // 96 units at 96 per inch
    EXPECT_EQ(frame.bottom, 1270);
    Canvas direct(96, 48), played(96, 48);
    wmf_direct(direct.dc());
    played.watch();
    const RECT r{0, 0, 96, 48};
    EXPECT_TRUE(PlayEnhMetaFile(played.dc(), emf, &r));
    // Without this floor two blank canvases would compare equal and the test would pass with
    // nothing drawn.
    EXPECT_GT(direct.inked(), 800);
    EXPECT_EQ(played.pixels(), direct.pixels()) << played.dump("played") << direct.dump("direct");
    DeleteEnhMetaFile(emf);
  }
}

// The picture information sets the frame of a file without a placeable header.
TEST_F(MetafileWmf, PictureInformationSetsTheFrame) {
  const std::vector<std::uint8_t> bytes = wmf_scene(false);
  // 5080 x 2540 is twice the size that the window extent alone gives in the test above, so the
  // frame shows which source was used.
  const METAFILEPICT pict{8, 5080, 2540, nullptr};
  HENHMETAFILE emf =
      SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, &pict);
  ASSERT_NE(emf, nullptr);
  RECT frame{};
  ASSERT_TRUE(ym_win::metafile_frame(emf, &frame));
  EXPECT_EQ(frame.right, 5080);
  EXPECT_EQ(frame.bottom, 2540);
  // Played into twice the size, the first rectangle doubles.
  Canvas c(192, 96);
  const RECT r{0, 0, 192, 96};
  EXPECT_TRUE(PlayEnhMetaFile(c.dc(), emf, &r));
  // Pixel (30, 20) is logical (15, 10), inside the blue rectangle from (4, 4) to (30, 20). Pixel
  // (70, 50) is logical (35, 25), outside it.
  EXPECT_EQ(c.at(30, 20), RGB(0, 0, 200));
  EXPECT_NE(c.at(70, 50), RGB(0, 0, 200));
  DeleteEnhMetaFile(emf);
}

TEST_F(MetafileWmf, BrokenFilesAreRefused) {
  const std::vector<std::uint8_t> good = wmf_scene();
  // The standard header follows the 22-byte placeable one.
  struct Case {
    const char* what;
    // Byte offset from the start of the placeable file. The 18-byte standard header begins at 22,
    // so the first record begins at 22 + 18 = 40.
    std::size_t at;
    std::uint16_t value;
  } cases[] = {
      {"placeable box of no width", 10, 0},
      {"no units per inch", 14, 0},
      {"unknown file type", 22, 7},
      {"header size not 9 words", 24, 8},
      {"unknown version", 26, 0x200},
      {"first record larger than the file", 22 + 18, 0xFFFF},
      {"first record of size 0", 22 + 18, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> b = good;
    std::memcpy(b.data() + c.at, &c.value, 2);
    // A record's size is a 32-bit count of 16-bit words. Clearing the upper half makes the size
    // exactly 0xFFFF words or 0, whatever the good file held there.
    if (c.at == 22 + 18) std::memset(b.data() + c.at + 2, 0, 2);
    EXPECT_EQ(SetWinMetaFileBits(static_cast<UINT>(b.size()), b.data(), nullptr, nullptr), nullptr)
        << c.what;
  }
  // No end-of-file record.
  const std::vector<std::uint8_t> cut(good.begin(), good.end() - 6);
  EXPECT_EQ(SetWinMetaFileBits(static_cast<UINT>(cut.size()), cut.data(), nullptr, nullptr),
            nullptr);
  EXPECT_EQ(SetWinMetaFileBits(0, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(SetWinMetaFileBits(10, good.data(), nullptr, nullptr), nullptr);
  // A file whose size cannot be told: no placeable header, no window extent.
  {
    WmfFile f(false);
    f << U_WMRRECTANGLE_set(box(4, 4, 30, 20));
    std::vector<std::uint8_t> b = f.bytes();
    // Turn the window extent record into an unknown one.
    for (std::size_t at = 18; at + 6 <= b.size();) {
      std::uint32_t words;
      std::memcpy(&words, b.data() + at, 4);
      std::uint16_t fn;
      std::memcpy(&fn, b.data() + at + 4, 2);
      // Changes the low byte of the little-endian function number, turning 0x020C into 0x0277
      // while the record keeps its length.
      if (fn == 0x020C) b[at + 4] = 0x77;
      // A record is at least three words; stopping here also keeps a size of 0 from looping
      // forever.
      if (words < 3) break;
      at += 2 * words;
    }
    EXPECT_EQ(SetWinMetaFileBits(static_cast<UINT>(b.size()), b.data(), nullptr, nullptr), nullptr);
  }
  EXPECT_EQ(ym_win::live_metafiles(), 0u);
}

// Every truncation and single-byte change: refused, or converted and played without
// reading outside the file and without leaving objects behind.
TEST_F(MetafileWmf, MutationsNeverCrashOrLeak) {
  const std::vector<std::uint8_t> good = wmf_scene();
  Canvas c(96, 48);
  c.watch();
  const RECT r{0, 0, 96, 48};
  // A refusal is an accepted outcome, and so is a playback that reports failure. What must hold is
  // that a metafile which was created can also be deleted.
  auto attempt = [&](const std::vector<std::uint8_t>& b) {
    HENHMETAFILE emf = SetWinMetaFileBits(static_cast<UINT>(b.size()), b.data(), nullptr, nullptr);
    if (!emf) return;
    PlayEnhMetaFile(c.dc(), emf, &r);
    EXPECT_TRUE(DeleteEnhMetaFile(emf));
  };
  darvo_test::for_each_mutation(good, 2, {0x01, 0x80, 0xFF}, attempt);
  EXPECT_EQ(ym_win::live_metafiles(), 0u);
}

}  // namespace
