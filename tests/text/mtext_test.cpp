// Multi-line text: pieces and their places from the layout's cases (one line, line breaks,
// wrapping, alignment, line spacing, direction), the stored string left alone by builds,
// colours and fonts of pieces, painting, copies that keep the pattern exact, transforms
// with turn and scale, and undo of every writer and transform.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ym_color_map.h"
#include "core/ym_property_codes.h"
#include "entities/ym_draw_lines_sets.h"
#include "fonts/ym_font_library.h"
#include "hatch/ym_hatch_type.h"
#include "interaction/ym_rect_select.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/host_fonts.h"
#include "tests/text/text_fixture.h"
#include "text/ym_mtext.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"

namespace code = ym_mtext_code;

namespace {

// Own style of an initialised multi-line text: height 8, width factor 1, column distance 1.
// The fixture's Latin glyphs are 4 of 8 units wide; a blank of a compiled font advances one
// height times the width factor.
constexpr double kColumn = 1.0;
// Tests that set no base height expect pieces of this height, so a first base line lies at 20 -
// 2.5 = 17.5.
constexpr double kH = 2.5;
// Placed width of a piece of n letters at height h.
double letters(int n, double h = kH) {
  // Every letter carries the column distance after it, the last one too, and that distance does
  // not grow with the height. Three letters at 2.5 take 3 * (1.25 + 1) = 6.75, which is where the
  // next piece starts.
  return n * (4.0 / 8.0 * h + kColumn);
}
// Placed width of one blank at height h.
double blank(double h = kH) {
  // A blank is a full height wide, not half like a letter: 2.5 + 1 = 3.5.
  return h + kColumn;
}
// The gap line spacing style 1 adds below every line of height H.
double style_one_gap(double H, double base = kH) {
  // The gap comes on top of the next line's own height. With both heights 2.5 it is 0.835 + 0.813
  // = 1.648, so base lines are 4.148 apart.
  return H * 0.334 + base * 0.3252;
}

// Holds copies of a piece's text and place, so a list of these stays usable after the next build
// changes the pieces.
struct Piece_At {
  std::string text;
  double x;
  double y;
};

class Mtext_Test : public text_test::Text_Fixture {
 protected:
  // A multi-line text at (10, 20) with the shared default style copied in.
  YM_Mtext* make(const char* text) {
    // The constructor wants a char*, hence the cast. A null text is passed through as well, for
    // the case of a text without a string.
    auto* m = new YM_Mtext(Gx_Pt(10, 20), const_cast<char*>(text));
    // The style has to be there before the first build, since the expected widths rest on its
    // column distance and fonts. The tests do not delete the object once it is added to the
    // drawing.
    m->init_text_style(drawing(), nullptr);
    drawing().add_object(m);
    return m;
  }
  static std::vector<Piece_At> pieces(YM_Mtext& m) {
    std::vector<Piece_At> out;
    // The list holds untyped pointers. The casts here and in piece() rely on every entry being a
    // YM_Text.
    for (void* p : m.text_list()) {
      auto* t = static_cast<YM_Text*>(p);
      out.push_back({t->string().ascii(), t->base_pos().x, t->base_pos().y});
    }
    return out;
  }
  static YM_Text* piece(YM_Mtext& m, int i) { return static_cast<YM_Text*>(m.text_list().get(i)); }
  static void expect_at(YM_Mtext& m, int i, const char* text, double x, double y) {
    // A fatal check leaves only this helper, so the calling test runs on after a missing piece.
    // Only the upper bound is checked; callers pass indexes from 0.
    ASSERT_LT(i, m.text_list().get_count());
    YM_Text* t = piece(m, i);
    EXPECT_STREQ(t->string().ascii(), text) << "piece " << i;
    EXPECT_NEAR(t->base_pos().x, x, 1e-9) << "piece " << i << " '" << text << "'";
    EXPECT_NEAR(t->base_pos().y, y, 1e-9) << "piece " << i << " '" << text << "'";
  }
};

TEST_F(Mtext_Test, OneLineOfWordsAndABreak) {
  YM_Mtext* m = make("AgB BAg");
  m->build_draw();
  ASSERT_EQ(m->text_list().get_count(), 3);
  expect_at(*m, 0, "AgB", 10, 20 - kH);
  expect_at(*m, 1, " ", 10 + letters(3), 20 - kH);
  expect_at(*m, 2, "BAg", 10 + letters(3) + blank(), 20 - kH);
  EXPECT_STREQ(m->gettext(), "AgB BAg");

  m->string("A\\PB");
  m->build_draw();
  ASSERT_EQ(m->text_list().get_count(), 3);
  expect_at(*m, 0, "A", 10, 20 - kH);
  // The break keeps a place in the list as a piece holding "\n", so the text after it has index 2,
  // not 1.
  EXPECT_STREQ(piece(*m, 1)->string().ascii(), "\n");
  // The second line returns to x 10 and drops by gap plus height: 17.5 - 1.648 - 2.5 = 13.352.
  expect_at(*m, 2, "B", 10, 20 - kH - style_one_gap(kH) - kH);
}

TEST_F(Mtext_Test, TwoByteCharactersArePiecesOfTheirOwn) {
  // Two double-byte characters with no blank between them still give two pieces, unlike Latin
  // letters, which stay together as a word.
  YM_Mtext* m = make("\xB0\xA1\xD6\xD0");
  m->build_draw();
  ASSERT_EQ(m->text_list().get_count(), 2);
  // A big-font box is one height wide.
  expect_at(*m, 0, "\xB0\xA1", 10, 20 - kH);
  // The second character starts at 10 + 2.5 + 1 = 13.5.
  expect_at(*m, 1, "\xD6\xD0", 10 + kH + kColumn, 20 - kH);
  EXPECT_NE(piece(*m, 0)->draw_node(), nullptr);
}

TEST_F(Mtext_Test, HeightsColoursAndFontsOfPieces) {
  // The font file must exist before the build that meets \Fother. It needs only the glyph 'A', the
  // one letter drawn with it, and the code names it without its suffix.
  write("other.shx", shape_fonts::write_shx([] {
          shape_fonts::Font f;
          f.shapes.push_back(
              {'A', "", {{0x10, shape_fonts::Field::kCmd}, {0, shape_fonts::Field::kCmd}}});
          return f;
        }()));
  YM_Mtext* m = make("{\\H5;BgA}AB A\\H2x;B\\C1;gA\\Fother;A");
  m->build_draw();
  EXPECT_STREQ(m->string(), "{\\H5;BgA}AB A\\H2x;B\\C1;gA\\Fother;A")
      << "the build parses a copy; the stored string stays";
  std::vector<std::string> texts;
  for (const auto& p : pieces(*m)) texts.push_back(p.text);
  // A piece ends at a blank and also wherever a code or brace changes the style, so "A", "B" and
  // "gA" are separate though no blank divides them.
  EXPECT_EQ(texts, (std::vector<std::string>{"BgA", "AB", " ", "A", "B", "gA", "A"}));
  EXPECT_DOUBLE_EQ(piece(*m, 0)->text_style().height(), kH);
  EXPECT_DOUBLE_EQ(piece(*m, 1)->text_style().height(), kH);
  // The x suffix makes the number a factor on the current height: 2 * 2.5 = 5.
  EXPECT_DOUBLE_EQ(piece(*m, 4)->text_style().height(), 2 * kH);
  // Colour index 1 is red, and the colour value keeps red in its low byte, hence 0x0000FF.
  EXPECT_EQ(piece(*m, 5)->general().color(), 0x0000FF);
  ASSERT_NE(piece(*m, 6)->text_style().font_lib(), nullptr);
  EXPECT_STREQ(piece(*m, 6)->text_style().font_lib()->file_name(), "other.shx");

  // A second build gives the same pieces.
  m->build_draw();
  // The count stays 7 because a build replaces the earlier pieces instead of adding to them.
  EXPECT_EQ(m->text_list().get_count(), 7);
}

// A piece in a TrueType face is stroked from the face's outlines and takes the room its
// outlines take; the piece after it starts there.
TEST_F(Mtext_Test, TrueTypePiecesAreStrokedFromOutlines) {
  const char* const dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << "DejaVu Sans is absent";
  // The table ties the face name used in the string to a font file, so it is set before the build
  // looks the face up.
  ym_win::set_font_tables({{"DejaVu Sans (TrueType)", dejavu}}, {});
  YM_Mtext* m = make("\\fDejaVu Sans|b0;Ag}A");
  m->build_draw();
  ASSERT_EQ(m->text_list().get_count(), 2);
  YM_Text* ttf = piece(*m, 0);
  ASSERT_NE(ttf->text_style().font_lib(), nullptr);
  EXPECT_TRUE(ttf->text_style().font_lib()->is_ttf_font());
  auto* node = dynamic_cast<YM_Draw_Lines_Sets*>(ttf->draw_node());
  ASSERT_NE(node, nullptr);
  EXPECT_GE(node->get_count(), 3) << "A has two contours, g at least one";
  // The cast to const picks the const overload of rect(). Its top is the larger y, since y runs
  // upward here.
  const Gx_Rect& r = static_cast<const YM_Text*>(ttf)->rect();
  EXPECT_GT(r.lt.y, 20 - kH + 1.5) << "upright: capitals rise above the base line";
  EXPECT_LT(r.rb.y, 20 - kH) << "the tail of g hangs below it";
  // The face's piece style has the column distance 1 of the style the piece is made from.
  expect_at(*m, 1, "A", 10 + (r.rb.x - r.lt.x) + 1.0, 20 - kH);
}

TEST_F(Mtext_Test, WrappingAndLinesByThemselves) {
  YM_Mtext* m = make("AB ABBAg BA");
  // The limit of 10 holds "AB" and its blank (4.5 + 3.5 = 8) but not "ABBAg" (5 * 2.25 = 11.25).
  m->set_width(10);
  m->set_boxwid(1);
  m->build_draw();
  // "ABBAg" is wider than the limit: a line by itself; "AB" and the blank fill line one.
  ASSERT_EQ(m->text_list().get_count(), 5);
  const double y1 = 20 - kH;
  const double y2 = y1 - style_one_gap(kH) - kH;
  const double y3 = y2 - style_one_gap(kH) - kH;
  expect_at(*m, 0, "AB", 10, y1);
  expect_at(*m, 1, " ", 10 + letters(2), y1);
  expect_at(*m, 2, "ABBAg", 10, y2);
  // The blank after the long word moves to line three and keeps its width there, so "BA" starts at
  // 10 + 3.5 = 13.5.
  expect_at(*m, 3, " ", 10, y3);
  expect_at(*m, 4, "BA", 10 + blank(), y3);
}

struct Attach_Case {
  int attach;
  double dx;  // times the line width
  double dy;  // times the box height
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// Attach_Case; failures then show the number instead of raw bytes.
void PrintTo(const Attach_Case& c, std::ostream* os) {
  *os << "attach " << c.attach;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Mtext_Attach : public Mtext_Test, public ::testing::WithParamInterface<Attach_Case> {};

TEST_P(Mtext_Attach, LinesStartByTheAttachmentPoint) {
  YM_Mtext* m = make("AgB");
  m->set_attachpt(static_cast<char>(GetParam().attach));
  // A box height different from the line height shows that the vertical shift is taken from the
  // box.
  m->set_boxht(6);
  m->build_draw();
  // For attachment 5 the piece starts at x 10 - 0.5 * 6.75 = 6.625 and y 20 + 0.5 * 6 - 2.5 =
  // 20.5.
  expect_at(*m, 0, "AgB", 10 + GetParam().dx * letters(3), 20 + GetParam().dy * 6 - kH);
}

INSTANTIATE_TEST_SUITE_P(
    Points, Mtext_Attach,
    ::testing::Values(Attach_Case{1, 0, 0}, Attach_Case{2, -0.5, 0}, Attach_Case{3, -1, 0},
                      Attach_Case{4, 0, 0.5}, Attach_Case{5, -0.5, 0.5}, Attach_Case{6, -1, 0.5},
                      Attach_Case{7, 0, 1}, Attach_Case{8, -0.5, 1}, Attach_Case{9, -1, 1}),
    [](const auto& info) { return "Point" + std::to_string(info.param.attach); });

TEST_F(Mtext_Test, LineSpacingStyles) {
  YM_Mtext* m = make("A\\PB");
  m->set_linespacing_style(2);
  m->build_draw();
  expect_at(*m, 0, "A", 10, 20 - kH);
  // In this style 4.167 is the whole step between the base lines; the line height is not added to
  // it as in style 1.
  expect_at(*m, 2, "B", 10, 20 - kH - 4.167);

  // Another style, factor 2: the second line also moves by the basis (1.4 x the previous
  // line's height when it is not taller) x 0.867.
  m->set_linespacing_style(3);
  m->set_linespacing_factor(2);
  m->build_draw();
  // The step is 1.4 * 2.5 * 0.867 + 2.5 = 5.5345, which puts "B" at y 11.9655.
  expect_at(*m, 2, "B", 10, 20 - kH - (1.4 * kH * 0.867 + kH));

  // A negative box height takes the first piece's height.
  m->set_boxht(-1);
  m->build_draw();
  // The build writes the height it settled on back into the text, so the getter no longer returns
  // -1.
  EXPECT_DOUBLE_EQ(m->box_height(), kH);
}

TEST_F(Mtext_Test, DirectionTurnsAboutTheInsertionPoint) {
  YM_Mtext* m = make("AgB");
  // A zero direction is the angle 0 (no turn), and reads as 0.
  m->build_draw();
  expect_at(*m, 0, "AgB", 10, 20 - kH);
  EXPECT_DOUBLE_EQ(m->get_real(code::kDirection), 0.0);

  // A vector that is not of unit length is taken by its direction.
  m->direction(Gx_Vec(0, 2, 0));
  m->build_draw();
  EXPECT_DOUBLE_EQ(m->get_real(code::kDirection), M_PI / 2);
  // Unturned, the piece sits at (0, -2.5) from the insertion point; a quarter turn makes that
  // (2.5, 0), hence (12.5, 20).
  expect_at(*m, 0, "AgB", 10 + kH, 20);
  EXPECT_NEAR(piece(*m, 0)->text_style().angle(), M_PI / 2, 1e-12);
  const Gx_Rect& box = m->rect();
  // Taking the smaller x keeps the check independent of which corner holds the left side after the
  // turn.
  EXPECT_NEAR(std::min(box.lt.x, box.rb.x), 10, 1e-9) << "strokes reach up from x 12.5 to 10";
}

TEST_F(Mtext_Test, DirectionAngleRoundTrips) {
  YM_Mtext m;
  // The angles cover the full circle from 0 to below two pi, so 4.0 must come back as 4.0 and not
  // as a negative angle.
  for (double a : {0.0, 0.3, M_PI / 2, 2.0, M_PI, 4.0, 3 * M_PI / 2, 6.0}) {
    m.set_real(code::kDirection, a);
    EXPECT_NEAR(m.get_real(code::kDirection), a, 1e-12) << a;
  }
  // A direction with a component that is not a number reads as angle 0 and does not pass the NaN
  // on.
  m.direction(Gx_Vec(NAN, 1, 0));
  EXPECT_DOUBLE_EQ(m.get_real(code::kDirection), 0.0);
}

TEST_F(Mtext_Test, BoxCoversThePiecesButNotBlanksOrBreaks) {
  YM_Mtext* m = make("AB \\PA");
  m->build_draw();
  const Gx_Rect& box = m->rect();
  const double y2 = 20 - kH - style_one_gap(kH) - kH;
  EXPECT_NEAR(box.lt.x, 10, 1e-9);
  // The column distance after the last letter lies outside the box: 10 + 4.5 - 1 = 13.5.
  EXPECT_NEAR(box.rb.x, 10 + letters(2) - kColumn, 1e-9) << "the blank after AB does not count";
  EXPECT_NEAR(box.lt.y, 20, 1e-9);
  EXPECT_NEAR(box.rb.y, y2, 1e-9);
}

TEST_F(Mtext_Test, PaintsEveryPieceInItsColour) {
  YM_Mtext* m = make("A\\C1;B");
  m->general().color(0x00FF00);
  // At height 8 the strokes are large enough to leave pixels: A spans x 1 to 5 and B 6 to 10, on
  // the base line y 4.
  m->set_base_ht(8);
  m->set_text_pos(Gx_Pt(1, 12));
  m->build_draw();
  const auto paint = paint_on_surface(*m, entity_test::y_up_view(16), 16, 16);
  EXPECT_TRUE(paint.balanced());
  EXPECT_GT(entity_test::count_pixels(paint.pixels, entity_test::rgb(0x00FF00)), 0)
      << entity_test::dump("mtext_colours", paint.pixels);
  EXPECT_GT(entity_test::count_pixels(paint.pixels, entity_test::rgb(0x0000FF)), 0)
      << entity_test::dump("mtext_colours", paint.pixels);

  // Onto a device context (export, direct drawing) the first piece takes the caller's
  // pen, the coloured one its own colour.
  const auto on_dc = paint_on_dc(*m, entity_test::y_up_view(16), 16, 16, 0x000000);
  EXPECT_TRUE(on_dc.balanced());
  EXPECT_GT(entity_test::count_pixels(on_dc.pixels, entity_test::rgb(0x000000)), 0)
      << entity_test::dump("mtext_colours_dc", on_dc.pixels);
  EXPECT_GT(entity_test::count_pixels(on_dc.pixels, entity_test::rgb(0x0000FF)), 0)
      << entity_test::dump("mtext_colours_dc", on_dc.pixels);
}

TEST_F(Mtext_Test, NothingWithoutAString) {
  YM_Mtext* m = make(nullptr);
  m->build_draw();
  EXPECT_EQ(m->text_list().get_count(), 0);
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  EXPECT_FALSE(m->pick(Gx_Pt(10, 20), picked, 100.0, snapped, type, sub, nullptr));
  // An absent string reads back as null, not as an empty string, so callers must test for it.
  EXPECT_EQ(m->get_string(code::kString), nullptr);
}

TEST_F(Mtext_Test, OutOfRangeValuesBuildNoPieces) {
  YM_Mtext* m = make("A\\PB");
  m->build_draw();
  // Copied by value, because the builds below may change the text's own box.
  const Gx_Rect box = m->rect();
  // Each value finite, the line spacing out of range.
  m->set_base_ht(1e200);
  m->set_linespacing_style(3);
  // The product 1e200 * 1e300 is beyond the range of a double, although each factor alone is
  // finite.
  m->set_linespacing_factor(1e300);
  m->build_draw();
  // The pieces of the earlier good build are dropped as well; a build that fails does not leave
  // the old ones.
  EXPECT_EQ(m->text_list().get_count(), 0);
  // The plain text is still produced, with "\n" in place of the \P code.
  EXPECT_STREQ(m->gettext(), "A\nB");
  EXPECT_DOUBLE_EQ(m->rect().lt.x, box.lt.x) << "the box stays";
  // Height and factor go back to usable values, so that the NaN position alone is what stops the
  // next build.
  m->set_base_ht(kH);
  m->set_linespacing_factor(1);
  m->set_text_pos(Gx_Pt(NAN, 0));
  m->build_draw();
  EXPECT_EQ(m->text_list().get_count(), 0);
}

TEST_F(Mtext_Test, PicksThroughItsPiecesOnly) {
  YM_Mtext* m = make("AgB");
  m->build_draw();
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  // The overload without the last pointer argument gives no hit even on a stroke's start point;
  // the one with it searches the pieces.
  EXPECT_EQ(m->pick(Gx_Pt(10, 17.5), picked, 0.1, snapped, type, sub), 0) << "slot 13 never hits";
  EXPECT_TRUE(m->pick(Gx_Pt(10, 17.5), picked, 0.1, snapped, type, sub, nullptr));
  EXPECT_EQ(type, 64);
  EXPECT_FALSE(m->pick(Gx_Pt(100, 100), picked, 0.1, snapped, type, sub, nullptr));
}

TEST_F(Mtext_Test, CrossingSelectionByThePiecesStrokePoints) {
  YM_Mtext* m = make("AgB \\PA");
  m->build_draw();
  // The arguments are left, top, right, bottom with y upward, so the top value is the larger one.
  auto box = [](double l, double t, double r, double b) {
    Gx_Rect x;
    x.lt = Gx_Pt(l, t);
    x.rb = Gx_Pt(r, b);
    return x;
  };
  // The first A's stroke has a corner at (10, 20).
  EXPECT_TRUE(ym_rect_select_exact_test(*m, box(9, 21, 10.5, 19.5)));
  EXPECT_FALSE(ym_rect_select_exact_test(*m, box(30, 19, 31, 18))) << "beyond the line";
  EXPECT_FALSE(ym_rect_select_exact_test(*m, box(9, 30, 11, 25))) << "above the text";
}

TEST_F(Mtext_Test, CopiesKeepTheValuesAndExactlyThePatternLines) {
  YM_Mtext* m = make("A\\PB");
  // A semicolon separates pattern lines, so this definition has two.
  m->set_string(code::kPatternDefinition, "0,0,0,0,1;45,0,0,0,1");
  m->set_width(7);
  m->set_linespacing_style(2);
  m->direction(Gx_Vec(0, 1, 0));
  YM_Object* copy = nullptr;
  ASSERT_TRUE(m->copy_to(copy));
  auto* c = static_cast<YM_Mtext*>(copy);
  // The second call must fill the object made by the first, as c is used from here on; appending
  // the pattern lines would give four.
  ASSERT_TRUE(m->copy_to(copy)) << "into the existing copy again";
  EXPECT_EQ(c->htype()->string_list().get_count(), 2) << "the lines are the source's, not doubled";
  EXPECT_STREQ(c->string(), "A\\PB");
  EXPECT_DOUBLE_EQ(c->width(), 7);
  EXPECT_EQ(c->linespacing_style(), 2);
  EXPECT_DOUBLE_EQ(c->direction_angle(), M_PI / 2);
  EXPECT_EQ(c->text_list().get_count(), 0) << "pieces are not copied";
  // The copy starts without pieces and needs a build of its own before it can show them.
  c->build_draw();
  EXPECT_EQ(c->text_list().get_count(), 3);
  YM_Object* other = new YM_Text();
  EXPECT_FALSE(m->copy_to(other)) << "another kind is not a target";
  // A refused target stays with the caller, and so does a finished copy, which is why the test
  // deletes both.
  delete other;
  delete c;
}

TEST_F(Mtext_Test, TranslateTurnsAndScales) {
  YM_Mtext* m = make("A\\H2;B");
  m->set_width(10);
  // Scaling takes (10, 20) to (20, 40) and the quarter turn takes that to (-40, 20). Heights and
  // the wrapping width double, while the direction only turns.
  m->translate(rotate_transf(M_PI / 2) * scale_transf(2.0), 0);
  EXPECT_NEAR(m->text_pos().x, -40, 1e-9);
  EXPECT_NEAR(m->text_pos().y, 20, 1e-9);
  EXPECT_NEAR(m->direction_angle(), M_PI / 2, 1e-12);
  EXPECT_DOUBLE_EQ(m->base_ht(), 2 * kH);
  EXPECT_DOUBLE_EQ(m->width(), 20);
  m->build_draw();
  EXPECT_DOUBLE_EQ(piece(*m, 0)->text_style().height(), 2 * kH);
  EXPECT_DOUBLE_EQ(piece(*m, 1)->text_style().height(), 4.0) << "a code height scales too";

  // Mode 1 moves the pieces and the box with the insertion point.
  const Gx_Pt before = piece(*m, 0)->base_pos();
  const Gx_Rect box = m->rect();
  m->translate(translate_transf(5, 1), 1);
  // No build runs between the move and this check, so the shift must have been applied to the
  // existing pieces themselves.
  EXPECT_NEAR(piece(*m, 0)->base_pos().x, before.x + 5, 1e-9);
  EXPECT_NEAR(m->rect().lt.x, box.lt.x + 5, 1e-9);
  EXPECT_NEAR(m->rect().rb.y, box.rb.y + 1, 1e-9);
}

TEST_F(Mtext_Test, PropertyCodes) {
  YM_Mtext* m = make("x");
  m->set_real(code::kBaseHeight, 4);
  m->set_real(code::kWidth, 12);
  m->set_real(code::kLineSpacingFactor, 1.5);
  m->set_real(code::kStyleAngle, 0.25);
  m->set_real(code::kWidthScale, 0.8);
  m->set_real(code::kOblique, 0.1);
  m->set_int(code::kLineSpacingStyle, 2);
  m->set_point(code::kPosition, Gx_Pt(3, 4));
  EXPECT_DOUBLE_EQ(m->get_real(code::kBaseHeight), 4);
  EXPECT_DOUBLE_EQ(m->get_real(code::kWidth), 12);
  EXPECT_DOUBLE_EQ(m->get_real(code::kLineSpacingFactor), 1.5);
  EXPECT_DOUBLE_EQ(m->get_real(code::kStyleAngle), 0.25);
  EXPECT_DOUBLE_EQ(m->get_real(code::kWidthScale), 0.8);
  EXPECT_DOUBLE_EQ(m->get_real(code::kOblique), 0.1);
  EXPECT_EQ(m->get_int(code::kLineSpacingStyle), 2);
  EXPECT_DOUBLE_EQ(m->get_point(code::kPosition).x, 3);
  EXPECT_STREQ(m->get_string(code::kFont), "txt.shx");
  EXPECT_STREQ(m->get_string(code::kBigFont), "genbig.shx");

  m->set_string(code::kPatternName, "veltra_loop");
  EXPECT_STREQ(m->htype()->name().ascii(), "veltra_loop");
  m->set_string(code::kPatternName, "ANSI31");
  EXPECT_STREQ(m->htype()->name().ascii(), "veltra_loop") << "other names are ignored";
  // A definition that is just "solid" selects that pattern by name. Text that is not taken as a
  // name, like the upper-case one below, is stored as a line of a "user_define" pattern.
  m->set_string(code::kPatternDefinition, "solid");
  EXPECT_STREQ(m->htype()->name().ascii(), "solid");
  m->set_string(code::kPatternDefinition, "VELTRA_LOOP");
  EXPECT_STREQ(m->htype()->name().ascii(), "user_define");
  EXPECT_EQ(m->htype()->string_list().get_count(), 1);
  m->set_real(code::kPatternScale, 3);
  EXPECT_DOUBLE_EQ(m->htype()->scale(), 3);

  // The string is a\Pb\\P. The first \P becomes a line break, while the P after the doubled
  // backslash is ordinary text and stays.
  m->string("a\\Pb\\\\P");
  m->convert_mtext_string();
  // Unlike a build, this call rewrites the stored string, and it uses "\r\n" where the pieces use
  // "\n".
  EXPECT_STREQ(m->string(), "a\r\nb\\\\P");
}

// Every writer and transform, undone, gives the text back as it was.
std::string state_of(YM_Mtext& m) {
  // Undo is checked only on what is written here, so a new undoable property needs its own entry.
  // Numbers print with the stream's default six significant digits.
  std::ostringstream s;
  // The style pointer is used without a test, so the text must have been given a style first, as
  // make() does.
  const YM_Text_Style& st = *m.text_style();
  s << m.text_pos().x << ',' << m.text_pos().y << ' ' << m.base_ht() << ' ' << m.width() << ' '
    << m.linespacing_style() << ' ' << m.linespacing_factor() << ' ' << m.direction_angle() << ' '
    << m.code_height_scale() << ' ' << st.height() << ' ' << st.width_scale() << ' ' << st.angle()
    << ' ' << st.oblique_angle() << ' ' << (st.font_lib() ? st.font_lib()->file_name() : "-") << ' '
    << (st.big_font_lib() ? st.big_font_lib()->file_name() : "-") << ' '
    << (m.string() ? m.string() : "(null)") << ' ' << m.htype()->name().ascii() << ' '
    << m.htype()->string_list().get_count() << ' ' << m.htype()->scale() << ' '
    << m.general().color();
  return s.str();
}

// The name becomes part of the test name, so it may hold only letters, digits and underscores,
// without repeats. Change is a plain function pointer, so its lambdas cannot capture anything.
struct Undo_Case {
  const char* name;
  void (*change)(YM_Mtext&);
};

void PrintTo(const Undo_Case& c, std::ostream* os) {
  *os << c.name;
}

// Each change has to differ from the starting state, or the test's own check for a difference
// fails. So the two fonts are swapped, and the new pattern definition has two lines against the
// one set at the start.
const Undo_Case kUndo[] = {
    {"Position", [](YM_Mtext& m) { m.set_point(code::kPosition, Gx_Pt(1, 2)); }},
    {"LineSpacingFactor", [](YM_Mtext& m) { m.set_real(code::kLineSpacingFactor, 3); }},
    {"Oblique", [](YM_Mtext& m) { m.set_real(code::kOblique, 0.2); }},
    {"WidthScale", [](YM_Mtext& m) { m.set_real(code::kWidthScale, 0.5); }},
    {"BaseHeight", [](YM_Mtext& m) { m.set_real(code::kBaseHeight, 9); }},
    {"StyleAngle", [](YM_Mtext& m) { m.set_real(code::kStyleAngle, 1); }},
    {"Width", [](YM_Mtext& m) { m.set_real(code::kWidth, 30); }},
    {"Direction", [](YM_Mtext& m) { m.set_real(code::kDirection, 2); }},
    {"PatternScale", [](YM_Mtext& m) { m.set_real(code::kPatternScale, 4); }},
    {"LineSpacingStyle", [](YM_Mtext& m) { m.set_int(code::kLineSpacingStyle, 2); }},
    {"Colour", [](YM_Mtext& m) { m.set_int(ym_entity_code::kColor, 0xFF); }},
    {"String", [](YM_Mtext& m) { m.set_string(code::kString, "other"); }},
    {"Font", [](YM_Mtext& m) { m.set_string(code::kFont, "genbig.shx"); }},
    {"BigFont", [](YM_Mtext& m) { m.set_string(code::kBigFont, "txt.shx"); }},
    {"PatternName", [](YM_Mtext& m) { m.set_string(code::kPatternName, "SOLID"); }},
    {"PatternDefinition",
     [](YM_Mtext& m) { m.set_string(code::kPatternDefinition, "0,0,0,0,1;1"); }},
    {"TurnAndScale", [](YM_Mtext& m) { m.translate(rotate_transf(1.0) * scale_transf(3.0), 0); }},
    {"MoveWithPieces", [](YM_Mtext& m) { m.translate(translate_transf(4, 5), 1); }},
};

class Mtext_Undo : public Mtext_Test, public ::testing::WithParamInterface<Undo_Case> {};

TEST_P(Mtext_Undo, RestoresTheText) {
  YM_Mtext* m = make("A\\H3;B\\PA");
  // Pattern and first build come before begin_command(), so they belong to the starting state and
  // are not undone with the change.
  m->set_string(code::kPatternDefinition, "0,0,0,0,1");
  m->build_draw();
  const std::string before = state_of(*m);
  begin_command();
  GetParam().change(*m);
  EXPECT_NE(state_of(*m), before);
  m->build_draw();
  EXPECT_GT(steps_in_current_command(), 0) << "the change left a step";
  // The count is taken after one build and compared after another, so a build that recorded steps
  // of its own would raise it.
  const long steps = steps_in_current_command();
  m->build_draw();
  EXPECT_EQ(steps_in_current_command(), steps) << "a build records nothing (pieces included)";
  Gx_Void_List touched;
  undo(touched);
  EXPECT_EQ(state_of(*m), before);
  m->build_draw();
  // The restored string gives "A", "B", the break and "A" again.
  EXPECT_EQ(m->text_list().get_count(), 4);
}

// The case name is used as the test suffix, so a failure names the writer whose undo went wrong.
INSTANTIATE_TEST_SUITE_P(Writers, Mtext_Undo, ::testing::ValuesIn(kUndo),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
