// A compiled font and its source give the same strokes: the test font (a unicode font of
// 6,721 glyphs and its source) and generated fonts of the three kinds whose shapes use
// every command. Writes a glyph sheet of the test font, compiled and source side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "fonts/ym_shp_library.h"
#include "fonts/ym_shx_library.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_pt_sets.h"
#include "platform/gx/gx_tran.h"
#include "tests/fonts/support_shape_fonts.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/gdi_support.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace shape_fonts;

namespace {

// Binary mode keeps CR LF pairs and control bytes as they are in the file, which the compiled
// format needs. A file that can't be opened gives an empty string rather than an error, so the
// tests check that the files exist first.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every code of the source compared with the compiled glyph of the same code; answers
// the number of codes compared.
int expect_agreement(const YM_Shx_Library& shx, YM_Shp_Library& shp) {
  // The walk follows the source's list, so a glyph found only in the compiled font goes unnoticed
  // here; the callers compare both glyph counts as well. Codes without a compiled glyph fail and
  // are left out of the result.
  int compared = 0;
  std::set<unsigned> seen;
  for (YM_Object* o = shp.char_list().get_head(); o; o = o->next()) {
    const YM_Font_Char* g = static_cast<YM_Font_Char*>(o);
    if (!seen.insert(g->index()).second) continue;  // a code's first definition counts
    // Lookup by code must answer this very record, since it is the first of its code in list
    // order.
    EXPECT_EQ(shp.font_char_set(g->index()), g);
    Strokes a;
    Gx_Pt end_a;
    // The failure is a non-fatal one because gtest's ASSERT macros need a void function, and the
    // walk goes on to report each missing code. The continue keeps unfilled strokes out of the
    // comparison.
    if (!shx_strokes(shx, g->index(), a, end_a)) {
      ADD_FAILURE() << "code " << std::hex << g->index() << " has no compiled glyph";
      continue;
    }
    // An empty text means agreement; otherwise the text becomes part of the failure message. The
    // end positions are compared too, so a wrong advance fails even when the strokes match.
    const std::string diff = compare(a, end_a, shp_strokes(*g), g->end_pos());
    EXPECT_EQ(diff, "") << "code 0x" << std::hex << g->index();
    ++compared;
  }
  return compared;
}

class Font_Files : public darvo_test::Engine_Fixture {};

}  // namespace

TEST_F(Font_Files, TestFontCompiledAndSourceAgreeOnEveryCode) {
  const std::string dir = darvo_test::testdata_dir();
  const fs::path shx_path = fs::path(dir) / "fonts" / "kst32b.shx";
  const fs::path shp_path = fs::path(dir) / "fonts" / "kst32b.shp";
  // An empty dir is tested first, since joining onto it would give paths relative to the working
  // directory.
  if (dir.empty() || !fs::exists(shx_path) || !fs::exists(shp_path))
    GTEST_SKIP() << "../shared/testdata/fonts/kst32b.shx and kst32b.shp are absent";
  const std::string shx_bytes = read_file(shx_path), shp_text = read_file(shp_path);
  YM_Shx_Library shx;
  ASSERT_TRUE(shx.load_shx_data(reinterpret_cast<const unsigned char*>(shx_bytes.data()),
                                shx_bytes.size()));
  EXPECT_EQ(shx.glyph_count(), 6721);
  EXPECT_EQ(shx.above(), 32);
  EXPECT_EQ(shx.below(), 0);
  EXPECT_EQ(shx.modes(), 2);
  EXPECT_EQ(shx.height(), 32.0);
  YM_Shp_Library shp;
  ASSERT_TRUE(shp.load_text(shp_text.data(), shp_text.size()));
  EXPECT_EQ(shp.above(), 32);
  EXPECT_EQ(shp.below(), 0);
  EXPECT_EQ(shp.modes(), 2);
  EXPECT_EQ(std::string(shp.desc().ascii()), "kst32b");
  EXPECT_EQ(shp.glyph_count(), 6721);
  // The same number as the glyph counts: no code is defined twice in this source, and each one has
  // a compiled glyph.
  EXPECT_EQ(expect_agreement(shx, shp), 6721);
  // The glyphs whose definitions are 256 bytes or longer, one of them with a name, and
  // the glyph after them draw.
  const unsigned long after = shx.char_list().find(0x9E1E)->next->code();
  // A length of 256 or more does not fit in one byte. A reader that took it wrongly would cut the
  // definition and start the next record in the wrong place, which is why the following glyph is
  // drawn too.
  for (unsigned long code : {0x9B31ul, 0x9E1Eul, after}) {
    Strokes st;
    Gx_Pt end;
    ASSERT_TRUE(shx_strokes(shx, code, st, end)) << std::hex << code;
    EXPECT_GE(st.size(), 10u) << std::hex << code;
    EXPECT_GT(end.x, 0.0) << std::hex << code;
  }
}

class Generated_Fonts : public darvo_test::Engine_Fixture,
                        public ::testing::WithParamInterface<Kind> {};

TEST_P(Generated_Fonts, CompiledAndSourceAgreeOnEveryCode) {
  // Both files are written from one Font, so a mismatch comes from a writer or a loader and not
  // from differing shapes.
  const Font font = every_code_font(GetParam());
  const std::string bytes = write_shx(font), text = write_shp(font);
  YM_Shx_Library shx;
  ASSERT_TRUE(
      shx.load_shx_data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  YM_Shp_Library shp;
  ASSERT_TRUE(shp.load_text(text.data(), text.size()));
  // The code defined twice counts as two glyphs in both libraries, yet expect_agreement compares
  // it once, hence the 1 subtracted below.
  EXPECT_EQ(shx.glyph_count(), int(font.shapes.size()));
  EXPECT_EQ(shp.glyph_count(), int(font.shapes.size()));
  EXPECT_EQ(shx.above(), font.above);
  EXPECT_EQ(shx.below(), font.below);
  EXPECT_EQ(shp.above(), font.above);
  EXPECT_EQ(shp.below(), font.below);
  EXPECT_EQ(shp.is_bigfont(), GetParam() == Kind::kBig);
  EXPECT_EQ(expect_agreement(shx, shp), int(font.shapes.size()) - 1);  // one code twice
  // Every shape but the blank one draws something; a sheet of them, compiled above and
  // source below, goes to the test output folder.
  constexpr int kCell = 90;
  const int n = int(font.shapes.size());
  // One column for each shape and one row for each form: row 0 holds the compiled strokes, row 1
  // the source strokes.
  darvo_test::Canvas canvas(n * kCell, 2 * kCell);
  canvas.select_pen(PS_SOLID, 1, RGB(0, 0, 0));
  for (int i = 0; i < n; ++i) {
    const Shape& sh = font.shapes[i];
    Strokes st;
    Gx_Pt end;
    ASSERT_TRUE(shx_strokes(shx, sh.code, st, end));
    if (sh.name != "blank") EXPECT_FALSE(st.empty()) << sh.name;
    // Both lookups go by code, so the column of the repeated definition shows the first definition
    // again.
    const Strokes src = shp_strokes(*shp.font_char_set(static_cast<unsigned short>(sh.code)));
    for (int row = 0; row < 2; ++row) {
      for (const auto& line : row == 0 ? st : src) {
        std::vector<POINT> pts;
        // The glyph origin sits 30 pixels in from the left and bottom of its cell, at 2 pixels a
        // unit with y turned over. In column 1, row 0, the point (5, 10) lands at x = 90 + 30 + 10
        // = 130 and y = 90 - 30 - 20 = 40.
        for (const Gx_Pt& p : line)
          pts.push_back({LONG(i * kCell + 30 + 2 * p.x), LONG((row + 1) * kCell - 30 - 2 * p.y)});
        Polyline(canvas.dc(), pts.data(), int(pts.size()));
      }
    }
  }
  canvas.dump(std::string("generated_sheet_") + (GetParam() == Kind::kShapes ? "shapes"
                                                 : GetParam() == Kind::kBig  ? "big"
                                                                             : "unicode"));
}

// Each code is looked up at least once in both libraries, so a linear search would cost about
// 30,000 x 30,000 / 2 = 450 million steps in each.
TEST_F(Font_Files, ThirtyThousandGlyphBigFontAndItsSource) {
  const Font font = many_glyph_font(30000);
  const std::string bytes = write_shx(font), text = write_shp(font);
  YM_Shx_Library shx;
  ASSERT_TRUE(
      shx.load_shx_data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  YM_Shp_Library shp;
  ASSERT_TRUE(shp.load_text(text.data(), text.size()));
  EXPECT_EQ(shx.glyph_count(), 30000);
  EXPECT_EQ(shp.glyph_count(), 30000);
  EXPECT_EQ(expect_agreement(shx, shp), 30000);
}

// The last argument names the runs by kind; without it gtest would number them 0 to 2.
INSTANTIATE_TEST_SUITE_P(Kinds, Generated_Fonts,
                         ::testing::Values(Kind::kShapes, Kind::kBig, Kind::kUnicode),
                         [](const ::testing::TestParamInfo<Kind>& i) {
                           return i.param == Kind::kShapes ? std::string("Shapes")
                                  : i.param == Kind::kBig  ? std::string("Big")
                                                           : std::string("Unicode");
                         });

// A sheet of the test font, compiled glyphs on the left and source glyphs on the right,
// written to the test output folder to be looked at.
TEST_F(Font_Files, GlyphSheetOfCompiledAndSourceGlyphs) {
  const std::string dir = darvo_test::testdata_dir();
  const fs::path shx_path = fs::path(dir) / "fonts" / "kst32b.shx";
  const fs::path shp_path = fs::path(dir) / "fonts" / "kst32b.shp";
  if (dir.empty() || !fs::exists(shx_path) || !fs::exists(shp_path))
    GTEST_SKIP() << "../shared/testdata/fonts/kst32b.shx and kst32b.shp are absent";
  const std::string shx_bytes = read_file(shx_path), shp_text = read_file(shp_path);
  YM_Shx_Library shx;
  ASSERT_TRUE(shx.load_shx_data(reinterpret_cast<const unsigned char*>(shx_bytes.data()),
                                shx_bytes.size()));
  YM_Shp_Library shp;
  ASSERT_TRUE(shp.load_text(shp_text.data(), shp_text.size()));

  constexpr int kCols = 16, kRows = 8, kCell = 40, kGap = 20;
  constexpr double kHeight = 30.0;
  // Each panel is 16 x 40 = 640 pixels wide, so the canvas is 1,300 by 320 and the right panel
  // starts at x = 660.
  const int panel = kCols * kCell;
  darvo_test::Canvas canvas(2 * panel + kGap, kRows * kCell);
  canvas.select_pen(PS_SOLID, 1, RGB(0, 0, 0));
  // Font units y up to pixels y down.
  const Gx_Tran flip = scale_transf(1.0, -1.0, 1.0);
  // For 6,721 glyphs the step is 6,721 / 128 = 52, and the last cell takes glyph 127 x 52 = 6,604,
  // so the cells are all filled. The minimum of 1 keeps the walk moving in a font with fewer
  // glyphs than cells.
  const int step = std::max(1, shx.glyph_count() / (kCols * kRows));
  const Gx_Shx_Char* rec = shx.char_list().head();
  for (int i = 0; i < kCols * kRows && rec; ++i) {
    // The base line lies 6 pixels above the bottom of the cell. Cell 17 is column 1 of row 1: x =
    // 44, base = 74.
    const double x = (i % kCols) * kCell + 4, base = (i / kCols + 1) * kCell - 6;
    // The flip comes before the shift: a height of 10 over base 74 becomes -10, then pixel row 64.
    // The pen's y stays 0 because the base carries the row.
    const Gx_Tran view = flip * translate_transf(0, base, 0);
    Gx_Void_List out;
    Gx_Pt pen(x, 0);
    ASSERT_TRUE(shx.char_2_ptlist(rec->code(), out, pen, kHeight, 1.0, false));
    Gx_Pt_Sets sets;
    sets.init_by_ptlists(out);
    sets.draw(canvas.dc(), view);
    const bool blank = out.count == 0;  // a blank advances by the height instead
    // The list holds plain void pointers and does not free what they point to, so the polylines
    // are deleted here, after the drawing is done.
    for (void* p : out) delete static_cast<Gx_Pt_List*>(p);
    YM_Font_Char* g = shp.font_char_set(static_cast<unsigned short>(rec->code()));
    ASSERT_NE(g, nullptr);
    // The point runs must be packed into the position set before the glyph is drawn.
    g->conver_list_to_set();
    Gx_Pt shp_pen(x + panel + kGap, 0);
    // The scale is 30 / 32 = 0.9375, which brings the source glyph to the height asked of the
    // compiled one.
    g->draw(canvas.dc(), view, kHeight / shp.height(), 0.0, shp_pen);
    // With the 660-pixel offset taken off, both pens must have advanced alike. Blanks are left out
    // because the compiled pen moves by the full height of 30, whatever end the source glyph has.
    if (!blank) EXPECT_NEAR(shp_pen.x - (panel + kGap), pen.x, 1e-9) << std::hex << rec->code();
    // The test of rec stops the step at the end of the list, which ends the outer loop as well.
    for (int k = 0; k < step && rec; ++k) rec = rec->next;
  }
  const int left = canvas.count(RGB(0, 0, 0), 0, 0, panel, kRows * kCell);
  const int right = canvas.count(RGB(0, 0, 0), panel + kGap, 0, 2 * panel + kGap, kRows * kCell);
  // Two empty panels would agree with each other, so a least amount of ink is required before they
  // are compared.
  EXPECT_GT(left, 5000);
  // The panels may differ by 2 percent, as pixel rounding need not be the same on both sides:
  // 10,000 black pixels allow a difference of 200.
  EXPECT_NEAR(right, left, left / 50);
  const std::string path = canvas.dump("kst32b_glyph_sheet");
  EXPECT_FALSE(path.empty());
  std::printf("glyph sheet: %s\n", path.c_str());
}
