// Raster export: the fitting transform, format codes, files written and read back through
// the real codecs, the clipboard, the size cap and the failures that answer false.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "entities/ym_line.h"
#include "platform/gx/gx_pt_set.h"
#include "platform/image/ximage.h"
#include "platform/win/host_gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/support/test_support.h"
#include "tests/view/view_fixture.h"
#include "view/ym_export.h"

using view_test::Probe;
using view_test::rgb;

namespace {

// Arguments run left, top, right, bottom with y upwards, so the top is the larger y: box(0, 10,
// 20, 0) is 20 wide and 10 high.
Gx_Rect box(double l, double t, double r, double b) {
  Gx_Rect x;
  x.set_two_points(Gx_Pt(l, t, 0), Gx_Pt(r, b, 0));
  return x;
}

std::string out_path(const std::string& name) {
  return darvo_test::scratch_path(name, darvo_test::output_dir());
}

// The export scene: box (0, 10)-(20, 0) at 30 pixels high gives a 60 x 30 picture (3
// pixels per unit); a red line across its middle lands on picture row 15.
class Export : public view_test::View_Fixture {
 protected:
  static constexpr long kWhite = 0xFFFFFF;
  // Colours are COLORREF values, with red in the lowest byte; in the usual web order this number
  // would be blue.
  static constexpr long kRed = 0x0000FF;
  Gx_Rect scene_ = box(0, 10, 20, 0);

  void add_middle_line(long color = kRed) { add_line(Gx_Pt(0, 5), Gx_Pt(20, 5), color); }
  // Only the height is given, and the width follows from the proportions of scene_: 30 * 20 / 10 =
  // 60. An empty file name sends the picture to the clipboard instead of a file.
  bool export_to(const std::string& file, long height = 30, long background = kWhite,
                 long dpi = 96) {
    return view().export_image(file.c_str(), scene_, 0, height, 0, background, dpi);
  }
};

// The limit is inclusive and applies to each channel separately, so a tolerance of 0 demands the
// exact colour. The byte channels are promoted to int before subtracting, so a negative difference
// reaches abs intact.
bool near_colour(const RGBQUAD& q, int r, int g, int b, int tol) {
  return std::abs(q.rgbRed - r) <= tol && std::abs(q.rgbGreen - g) <= tol &&
         std::abs(q.rgbBlue - b) <= tol;
}

// A lossy codec smears a one-pixel line; red still clearly dominates there.
bool reddish(const RGBQUAD& q) {
  // White and black both fail, since their channels are equal; a smeared (200, 120, 130) passes,
  // because 200 is at least 180 and 190.
  return q.rgbRed >= q.rgbGreen + 60 && q.rgbRed >= q.rgbBlue + 60;
}

// A 200 x 100 box into 600 x 300 scales by 3 both ways. The y axis flips: drawing y 100 lands on
// row 0, y 50 on 150 and y 0 on 300.
TEST(ExportFit, BoxIsCentredAndFittedWithYUp) {
  const Gx_Rect b = box(0, 100, 200, 0);
  const Gx_Tran e = ym_export_fit_transf(b, 600, 300);
  const Gx_Pt centre = Gx_Pt(100, 50, 0) * e, top_left = Gx_Pt(0, 100, 0) * e,
              bottom_right = Gx_Pt(200, 0, 0) * e;
  EXPECT_NEAR(centre.x, 300, 1e-9);
  EXPECT_NEAR(centre.y, 150, 1e-9);
  EXPECT_NEAR(top_left.x, 0, 1e-9);
  EXPECT_NEAR(top_left.y, 0, 1e-9);
  EXPECT_NEAR(bottom_right.x, 600, 1e-9);
  EXPECT_NEAR(bottom_right.y, 300, 1e-9);
}

// Letter case does not matter, and a name without an extension falls back to 3, the JPEG code. In
// "dir.png/file" the dot belongs to the folder, so that name falls back too.
TEST(ExportFormat, CodeFollowsTheExtension) {
  const struct {
    const char* file;
    unsigned long code;
  } cases[] = {
      {"a.png", 4},  {"a.jpeg", 3}, {"A.BMP", 1}, {"b.gif", 2}, {"c.tif", 6},
      {"c.TIFF", 6}, {"d.wmf", 10}, {"noext", 3}, {"e.jpg", 3}, {"dir.png/file", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(ym_export_format_code(c.file), c.code) << c.file;
}

struct File_Case {
  const char* name;
  unsigned long code;
  // Above 10 the line pixel is judged by reddish() instead of near_colour(); the background check
  // uses the tolerance directly in either case.
  int tolerance;  // colour tolerance of the read-back pixels (lossy formats)
};

TEST_F(Export, FilesAreWrittenInTheFormatOfTheirExtensionAndReadBack) {
  add_middle_line();
  const File_Case cases[] = {
      {"export_scene.png", CXIMAGE_FORMAT_PNG, 0},  {"export_scene.bmp", CXIMAGE_FORMAT_BMP, 0},
      {"export_scene.tif", CXIMAGE_FORMAT_TIF, 0},  {"export_scene.gif", CXIMAGE_FORMAT_GIF, 8},
      {"export_scene.jpg", CXIMAGE_FORMAT_JPG, 90}, {"export_scene.jpeg", CXIMAGE_FORMAT_JPG, 90},
  };
  for (const auto& c : cases) {
    const std::string path = out_path(c.name);
    // A file left by an earlier run would otherwise let the read-back succeed even if nothing was
    // written.
    std::remove(path.c_str());
    // 300 differs from the default of 96, so the PNG resolution check below shows that the
    // argument reaches the file.
    ASSERT_TRUE(export_to(path, 30, kWhite, 300)) << c.name;
    CxImage back;
    // Type 0 names no format, so the loader has to recognise the content and GetType() reports
    // what was really encoded, not what the extension claims.
    ASSERT_TRUE(back.Load(path.c_str(), 0)) << c.name;
    EXPECT_EQ(back.GetType(), c.code) << c.name;
    EXPECT_EQ(back.GetWidth(), 60u) << c.name;
    EXPECT_EQ(back.GetHeight(), 30u) << c.name;
    // Picture row 15 from the top is DIB row 14 from the bottom.
    const RGBQUAD line = back.GetPixelColor(30, 14);
    EXPECT_TRUE(c.tolerance > 10 ? reddish(line) : near_colour(line, 255, 0, 0, c.tolerance))
        << c.name << ": line pixel";
    // DIB row 25 is picture row 4, well clear of the line on row 15.
    EXPECT_TRUE(near_colour(back.GetPixelColor(30, 25), 255, 255, 255, c.tolerance))
        << c.name << ": background";
    if (c.code == CXIMAGE_FORMAT_PNG) EXPECT_EQ(back.GetXDPI(), 300) << "resolution";
  }
}

TEST_F(Export, EmptyFileNamePutsTheBitmapOnTheClipboard) {
  add_middle_line();
  ASSERT_TRUE(export_to(""));
  // The clipboard owns this bitmap, so the test only reads it and must not delete it.
  HBITMAP held = ym_win::clipboard_bitmap();
  ASSERT_NE(held, nullptr);
  const auto px = ym_win::bitmap_pixels(held);
  ASSERT_EQ(px.width, 60);
  ASSERT_EQ(px.height, 30);
  // Rows count from the top here, unlike in CxImage: drawing y 5 is (10 - 5) * 3 = row 15.
  EXPECT_EQ(px.at(30, 15), rgb(kRed)) << view_test::dump("ExportClipboard", px);
  EXPECT_EQ(px.at(30, 5), rgb(kWhite));
  // The export has to close the clipboard after use; while it stays open, other windows cannot
  // open it.
  EXPECT_FALSE(ym_win::clipboard_is_open());
}

TEST_F(Export, ClipboardThatRefusesAnswersFalseAndFreesTheBitmap) {
  add_middle_line();
  HWND other = ym_win::create_window(4, 4);
  ASSERT_TRUE(OpenClipboard(other));  // held open by another window
  // Counted after the other window exists, so any difference comes from the export alone.
  const ym_win::GdiCounts before = ym_win::gdi_counts();
  EXPECT_FALSE(export_to(""));
  EXPECT_EQ(ym_win::gdi_counts(), before) << "the bitmap the clipboard did not take is deleted";
  CloseClipboard();
  EXPECT_EQ(ym_win::clipboard_bitmap(), nullptr);
}

// The failures come at different points: a folder that does not exist, for both export forms, and
// a format whose code is known but which cannot be encoded. The GDI counts must balance after all
// of them.
TEST_F(Export, FailingSavesAnswerFalse) {
  add_middle_line();
  const ym_win::GdiCounts before = ym_win::gdi_counts();
  EXPECT_FALSE(export_to("/nonexistent-folder-of-darvo/x.png"));
  EXPECT_FALSE(export_to(out_path("export_scene.wmf"))) << "no WMF encoder";
  EXPECT_FALSE(
      view().export_image_old("/nonexistent-folder-of-darvo/x.bmp", scene_, 60, 30, 0, kWhite, 0));
  EXPECT_EQ(ym_win::gdi_counts(), before);
}

struct Refusal_Case {
  const char* name;
  Gx_Rect b;
  long height;
  bool message;  // the "too large" message box is shown
};

// Pictures that come out too small are refused silently, oversized ones with a message box. Widths
// follow from the box: "one pixel wide" gives 30 * 0.01 / 10 = 0.03, "too wide" gives 10 * 100 /
// 0.001 = 1,000,000, and "too many pixels" gives 20000 x 10000, or 200 million pixels.
TEST_F(Export, DegenerateAndOversizedPicturesAreRefused) {
  add_middle_line();
  const Refusal_Case cases[] = {
      {"flat box", box(0, 0.0005, 20, 0), 30, false},
      {"narrow box", box(0, 10, 0.0005, 0), 30, false},
      {"one pixel high", box(0, 10, 20, 0), 1, false},
      {"one pixel wide", box(0, 10, 0.01, 0), 30, false},
      {"too wide", box(0, 0.001, 100, 0), 10, true},
      {"too high", box(0, 10, 20, 0), YM_Draw_Render::kExportMaxSide + 1, true},
      {"too many pixels", box(0, 10, 20, 0), 10000, true},
  };
  for (const auto& c : cases) {
    // The log accumulates, so it is emptied for each case to make the count below belong to that
    // case.
    ym_win::reset_message_boxes();
    Gx_Rect b = c.b;
    EXPECT_FALSE(
        view().export_image(out_path("refused.png").c_str(), b, 0, c.height, 0, kWhite, 96))
        << c.name;
    ASSERT_EQ(ym_win::message_box_log().size(), c.message ? 1u : 0u) << c.name;
    if (c.message) {
      EXPECT_EQ(ym_win::message_box_log()[0].caption, "Veltra Error Message");
      // rfind with position 0 can match only at the start, so this is a prefix test; whatever text
      // follows the line break is left open.
      EXPECT_EQ(
          ym_win::message_box_log()[0].text.rfind("The image is too large,Out of memery! \r\n", 0),
          0u);
    }
  }
  ym_win::reset_message_boxes();
  EXPECT_FALSE(
      view().export_image_old(out_path("refused.png").c_str(), scene_, 20000, 20000, 0, kWhite, 0));
  EXPECT_EQ(ym_win::message_box_log().size(), 1u);
}

TEST_F(Export, NewFormCullsByTheBoxOldFormPaintsOnlyVisibleEntities) {
  // This probe lies inside scene_ but is hidden, while the other is visible but lies wholly
  // outside, so each separates one rule from the other.
  Probe* hidden_inside = add(new Probe(box(2, 8, 4, 6)));
  hidden_inside->flag(0);
  Probe* outside = add(new Probe(box(100, 110, 110, 100)));
  ASSERT_TRUE(export_to(""));
  EXPECT_EQ(hidden_inside->calls().size(), 1u) << "export_image paints whatever the status";
  EXPECT_TRUE(outside->calls().empty()) << "export_image culls by the box";
  EXPECT_TRUE(hidden_inside->calls()[0].on_dc);
  // Cleared so that the calls counted below come from the old form alone.
  Probe::log().clear();
  ASSERT_TRUE(view().export_image_old("", scene_, 60, 30, 0, kWhite, 0));
  EXPECT_TRUE(hidden_inside->calls().empty()) << "export_image_old paints visible entities only";
  EXPECT_EQ(outside->calls().size(), 1u) << "export_image_old does not cull";
}

TEST_F(Export, EntityInTheBackgroundColourIsInverted) {
  add_middle_line(kWhite);
  ASSERT_TRUE(export_to(""));
  const auto px = ym_win::bitmap_pixels(ym_win::clipboard_bitmap());
  ASSERT_EQ(px.width, 60);
  // White on white would vanish, so the line is painted in the inverse colour, black, which reads
  // as 0.
  EXPECT_EQ(px.at(30, 15), 0u) << view_test::dump("ExportInverted", px);
}

TEST_F(Export, OldFormFitsTheBoxIntoTheGivenSize) {
  add_middle_line();
  // The old form takes both width and height. 60 x 30 has the proportions of scene_, so the scale
  // is again 3 and the line lands on row 15.
  ASSERT_TRUE(view().export_image_old("", scene_, 60, 30, 0, kWhite, 0));
  const auto px = ym_win::bitmap_pixels(ym_win::clipboard_bitmap());
  ASSERT_EQ(px.width, 60);
  ASSERT_EQ(px.height, 30);
  EXPECT_EQ(px.at(30, 15), rgb(kRed)) << view_test::dump("ExportOld", px);
}

// ---- api_out_put_image ---------------------------------------------------------------------

TEST_F(Export, OutPutImageWritesJpegWhateverTheExtension) {
  add_middle_line();
  // The line by itself has no height; this box makes the extent 20 x 10 and so the picture 60 x
  // 30.
  add(new Probe(box(0, 10, 20, 0)));  // not a curve: left out, but its box counts
  const std::string path = out_path("out_put_image.png");
  std::remove(path.c_str());
  ASSERT_TRUE(api_out_put_image(path.c_str(), 0, 30, 0, 0, &drawing()));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[3] = {};
  ASSERT_EQ(std::fread(head, 1, 3, f), 3u);
  std::fclose(f);
  // FF D8 FF is how a JPEG stream starts. Reading the raw bytes proves the format without relying
  // on the image loader.
  EXPECT_EQ(head[0], 0xFF);
  EXPECT_EQ(head[1], 0xD8);
  EXPECT_EQ(head[2], 0xFF);
  CxImage back;
  ASSERT_TRUE(back.Load(path.c_str(), 0));
  EXPECT_EQ(back.GetType(), static_cast<DWORD>(CXIMAGE_FORMAT_JPG));
  EXPECT_EQ(back.GetWidth(), 60u);
  EXPECT_EQ(back.GetHeight(), 30u);
  EXPECT_TRUE(reddish(back.GetPixelColor(30, 14))) << "line pixel";
  EXPECT_TRUE(near_colour(back.GetPixelColor(30, 25), 0, 0, 0, 40)) << "no background is painted";
}

TEST_F(Export, OutPutImageFailuresAnswerFalse) {
  Gx_Void_List none;
  EXPECT_FALSE(api_out_put_image(out_path("none.jpg").c_str(), 0, 30, 0, 0, none));
  // The cast gives the null pointer a type, which selects the overload taking a drawing.
  EXPECT_FALSE(api_out_put_image(out_path("none.jpg").c_str(), 0, 30, 0, 0,
                                 static_cast<YM_Drawing*>(nullptr)));
  add_middle_line();
  EXPECT_FALSE(api_out_put_image("/nonexistent-folder-of-darvo/x.jpg", 0, 30, 0, 0, &drawing()));
  EXPECT_FALSE(api_out_put_image(out_path("big.jpg").c_str(), 0, 1000000, 0, 0, &drawing()));
}

// Each pair of neighbouring points gives one segment, so a single point gives none and three
// points give two.
TEST(ExportPtset, PolylineIsDrawnSegmentBySegment) {
  CxImage picture;
  ASSERT_NE(picture.Create(10, 10, 24, 0), nullptr);
  Gx_Pt one[] = {{1, 1, 0}};
  Gx_Pt_Set single(1, one);
  draw_ptset_to_image(&picture, single, Gx_Tran(), 0x0000FF, 1);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(picture.GetPixelColor(x, y).rgbRed, 0) << "one point draws nothing";

  Gx_Pt corner[] = {{1, 1, 0}, {8, 1, 0}, {8, 8, 0}};
  Gx_Pt_Set path(3, corner);
  draw_ptset_to_image(&picture, path, Gx_Tran(), 0x0000FF, 1);
  // Image y counts from the top row: top row 1 is DIB row 8.
  EXPECT_EQ(picture.GetPixelColor(4, 8).rgbRed, 255);
  // The second segment runs down column 8 from image row 1 to 8; DIB row 4 is image row 5, within
  // that span. Pixel (4, 4) lies off both segments and stays black.
  EXPECT_EQ(picture.GetPixelColor(8, 4).rgbRed, 255);
  EXPECT_EQ(picture.GetPixelColor(4, 4).rgbRed, 0);
  draw_ptset_to_image(nullptr, path, Gx_Tran(), 0x0000FF, 1);  // nothing, no crash
  // Converting a double that does not fit an integer type is undefined in C++, so such coordinates
  // must be limited before they become pixel positions. No pixel is checked; the call only has to
  // return.
  draw_line_to_image(&picture, Gx_Pt(-1e300, 0, 0), Gx_Pt(1e300, 1e300, 0), 0x00FF00,
                     1);  // clamped, no UB
}

}  // namespace
