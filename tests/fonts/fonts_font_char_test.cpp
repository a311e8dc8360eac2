// Glyph records of shape-source fonts: packing runs, placing and painting a glyph, and
// the kinds of the font libraries.
#include <gtest/gtest.h>

#include "fonts/ym_font_char.h"
#include "fonts/ym_shp_library.h"
#include "fonts/ym_shx_library.h"
#include "fonts/ym_ttf_library.h"
#include "platform/gx/gx_tran.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/gdi_support.h"

namespace {

class Font_Char : public darvo_test::Engine_Fixture {};

// A glyph with runs of the given sizes, point i of a run at (i, run index).
void fill(YM_Font_Char& g, std::initializer_list<int> sizes) {
  // new_pos_list opens the run that the following add_pos calls extend, so it comes first for each
  // size.
  int r = 0;
  for (int n : sizes) {
    g.new_pos_list();
    for (int i = 0; i < n; ++i) g.add_pos(i, r);
    ++r;
  }
}

}  // namespace

TEST_F(Font_Char, PackingDropsSinglePointRuns) {
  YM_Font_Char lone(0x41);
  // Neither run has a second point to draw a line to, so both leave the list and the set stays
  // empty.
  fill(lone, {1, 1});
  lone.conver_list_to_set();
  EXPECT_EQ(lone.position_list().count, 0);
  EXPECT_EQ(lone.position_set().get_count(), 0);

  YM_Font_Char g(0x42);
  EXPECT_EQ(g.index(), 0x42);
  // The middle run is dropped, so run 1 of the set is run 2 of the list. Its points keep y = 2,
  // and the total is 3 + 2 = 5.
  fill(g, {3, 1, 2});
  g.conver_list_to_set();
  ASSERT_EQ(g.position_set().get_count(), 2);
  EXPECT_EQ(g.position_set().get_pt_count(0), 3);
  EXPECT_EQ(g.position_set().get_pt_count(1), 2);
  EXPECT_EQ(g.position_set().get_pts(1)[1], Gx_Pt(1, 2));
  g.conver_list_to_set();  // again: the same set
  EXPECT_EQ(g.position_set().get_count(), 2);
  EXPECT_EQ(g.position_set().total(), 5);
}

TEST_F(Font_Char, PlacingMovesByThePenAndAdvancesIt) {
  YM_Font_Char g(1);
  fill(g, {2});
  g.set_end_pos(4, 1);
  g.conver_list_to_set();
  Gx_Void_List out;
  Gx_Pt pen(10, 0);
  g.char_2_pts_sets(out, Gx_Tran(), pen);
  ASSERT_EQ(out.count, 1);
  // The caller owns the placed set and deletes it below.
  Gx_Pt_Sets* placed = static_cast<Gx_Pt_Sets*>(out.head->data);
  EXPECT_EQ(placed->get_pts(0)[0], Gx_Pt(10, 0));
  EXPECT_EQ(placed->get_pts(0)[1], Gx_Pt(11, 0));
  EXPECT_EQ(pen, Gx_Pt(14, 1));
  delete placed;
  // Without polylines the pen still advances.
  YM_Font_Char blank(2);
  blank.set_end_pos(3, 0);
  Gx_Void_List none;
  pen = Gx_Pt(1, 1);
  // The end (3, 0) is scaled by 2 and then added to the pen, which is not scaled itself: 1 + 6 =
  // 7.
  blank.char_2_pts_sets(none, scale_transf(2.0), pen);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(pen, Gx_Pt(7, 1));
}

TEST_F(Font_Char, DrawPaintsAtThePenAndAdvancesByTheScaledEnd) {
  darvo_test::Canvas canvas(40, 40);
  canvas.select_pen(PS_SOLID, 1, RGB(0, 0, 0));
  YM_Font_Char g(1);
  g.new_pos_list();
  g.add_pos(0, 0);
  g.add_pos(5, 0);
  g.set_end_pos(6, 0);
  g.conver_list_to_set();
  Gx_Pt pen(2, 10);
  // At scale 2 the line of 5 units covers x = 2 to 12 on row 10, and the end of 6 moves the pen to
  // 2 + 12 = 14. Row 20 would be black if the pen were scaled as well.
  g.draw(canvas.dc(), Gx_Tran(), 2.0, 0.0, pen);
  EXPECT_EQ(pen, Gx_Pt(14, 10));
  EXPECT_EQ(canvas.at(5, 10), RGB(0, 0, 0));
  EXPECT_EQ(canvas.at(5, 20), RGB(255, 255, 255));
}

TEST_F(Font_Char, LibraryKinds) {
  YM_TTF_Library ttf("a.ttf");
  YM_Shx_Library shx;
  YM_Shp_Library shp;
  EXPECT_TRUE(ttf.is_ttf_font());
  EXPECT_FALSE(shx.is_ttf_font());
  EXPECT_FALSE(shp.is_ttf_font());
  EXPECT_EQ(shx.font_type(), YM_Font_Library::kShxFont);
  EXPECT_EQ(shp.font_type(), YM_Font_Library::kShpFont);
  // A TrueType library has no stroke glyph records to hand out, and its height is one unit.
  EXPECT_EQ(ttf.font_char_set(0x41), nullptr);
  EXPECT_EQ(ttf.height(), 1.0);
  Gx_Void_List out;
  Gx_Pt pen(1, 2);
  // A source library with nothing loaded answers false and leaves the pen where it was.
  EXPECT_FALSE(shp.char_2_ptlist(0x41, out, pen, 1.0, 1.0, false));
  EXPECT_EQ(pen, Gx_Pt(1, 2));
  EXPECT_EQ(shp.object_id(), YM_Object::kIdFontLibrary);
  // Glyphs share the object id of the libraries, so the id alone can't tell one from the other.
  EXPECT_EQ(YM_Font_Char(1).object_id(), YM_Object::kIdFontLibrary);
}
