// Single-line text: construction and ownership of the own style, the property codes,
// building (stroke fonts and TrueType), painting, picking, transforming, refitting to the
// corners, copies, undo of every writer and transform, the shared default style and
// api_ym_make_text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/ym_globals.h"
#include "core/ym_property_codes.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_draw_lines_sets.h"
#include "fonts/ym_font_library.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/host_fonts.h"
#include "tests/support/test_support.h"
#include "tests/text/text_fixture.h"
#include "text/ym_make_text.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"

namespace {

// Checks one single-line text object through its whole life: construction, style, building,
// painting, picking, transforming, copying and undo. Most tests start from make(), which gives a
// built text in the drawing, then change it and compare the style, the four corners, the box or
// the strokes with numbers worked out from the scratch glyphs. Writers change only the stored
// values, so a test that wants new strokes calls build_draw again. The undo and copy tests compare
// Text_Fields snapshots, and the painting tests compare the pixels with the box. Tests that need
// outside fonts or a special locale skip when these are absent.
constexpr double kPi = 3.14159265358979323846;
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kWqyMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Compares x and y only; a difference in z goes unnoticed.
void expect_pt(const Gx_Pt& a, const Gx_Pt& b, const std::string& what, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
}

// Every field that undo and copies must restore.
struct Text_Fields {
  Gx_Pt base;
  std::string text;
  // The six numbers in the order of the style's reals(). Places 2 and 3 are angles and are
  // compared differently in expect_eq.
  double reals[6];
  long font_style, ali_flag;
  // Compared by address: a restored or copied text must point at the same loaded font, not at an
  // equal one.
  const YM_Font_Library* font;
  long colour;

  static Text_Fields of(const YM_Text& t) {
    Text_Fields f{};
    f.base = t.base_pos();
    // A text without characters may give a null pointer, which std::string must not be built from,
    // so it is stored as "".
    f.text = t.string().ascii() ? t.string().ascii() : "";
    for (int i = 0; i < 6; ++i) f.reals[i] = t.text_style().reals()[i];
    f.font_style = t.text_style().font_style();
    f.ali_flag = t.text_style().ali_flag();
    f.font = t.text_style().font_lib();
    f.colour = t.general().color();
    return f;
  }
  void expect_eq(const Text_Fields& o, const std::string& what) const {
    expect_pt(base, o.base, what + ": base", 1e-9);
    EXPECT_EQ(text, o.text) << what;
    for (int i = 0; i < 6; ++i) {
      // Angles are compared as directions (a turn and its inverse may add 2 pi).
      if (i == 2 || i == 3) {
        // std::remainder brings the difference to the range -pi to pi. For example 0.1 against 0.1
        // + 2 pi leaves 0, so both count as the same direction.
        EXPECT_NEAR(std::remainder(reals[i] - o.reals[i], 2 * kPi), 0, 1e-9)
            << what << " real " << i;
      } else {
        EXPECT_NEAR(reals[i], o.reals[i], 1e-9) << what << " real " << i;
      }
    }
    EXPECT_EQ(font_style, o.font_style) << what;
    EXPECT_EQ(ali_flag, o.ali_flag) << what;
    EXPECT_EQ(font, o.font) << what;
    EXPECT_EQ(colour, o.colour) << what;
  }
};

class Text_Test : public text_test::Text_Fixture {
 protected:
  // A text "AB" at base in the generated fonts, built.
  YM_Text* make(const Gx_Pt& base = Gx_Pt(10, 20, 0), const char* s = "AB") {
    // The drawing takes the text over, so tests do not delete what make() returns. The style is
    // set before the build because the strokes depend on its fonts and height.
    auto* t = new YM_Text(base, YM_String(s));
    YM_Text_Style st = style();
    t->init_text_style(&st);
    drawing().add_object(t);
    t->build_draw();
    return t;
  }
};

TEST_F(Text_Test, ConstructorsOwnTheirStyle) {
  recording(true);
  begin_command("make");
  // Taken inside the open command, so the difference below is what the constructor alone has
  // recorded.
  const long steps_before = steps_in_current_command();
  auto* t = new YM_Text(Gx_Pt(1, 2, 0), YM_String("abc"));
  // Only the text's own creation is recorded, not that of its style.
  EXPECT_EQ(steps_in_current_command(), steps_before + 1);
  end_command();
  recording(false);
  EXPECT_EQ(static_cast<int>(t->object_id()), 88);
  EXPECT_EQ(static_cast<int>(t->object_type()), 7);
  expect_pt(t->base_pos(), Gx_Pt(1, 2), "base");
  EXPECT_STREQ(t->string().ascii(), "abc");
  EXPECT_EQ(t->bound_pts(), nullptr);
  EXPECT_EQ(t->space_len(), 0);
  EXPECT_EQ(t->flag(), 0);
  // These are the values of a text that was given no style. Later tests count on the height of 10
  // to see that a style was left untouched.
  EXPECT_STREQ(t->text_style().name().ascii(), "*no name");
  EXPECT_EQ(t->text_style().height(), 10.0);
  drawing().add_object(t);

  YM_Text d;
  expect_pt(d.base_pos(), Gx_Pt(0, 0), "default base");
  EXPECT_EQ(d.string().length(), 0);
  const unsigned short w[1] = {0};
  // The wide strings have length 0 and a single zero as content, so only the base point and the
  // narrow text carry data.
  YM_Text seven(Gx_Pt(3, 4, 0), YM_String("x"), nullptr, 0, w, 0, w);
  expect_pt(seven.base_pos(), Gx_Pt(3, 4), "seven-argument base");
  EXPECT_STREQ(seven.string().ascii(), "x");
}

TEST_F(Text_Test, BuildsStrokesBoxAndCorners) {
  YM_Text* t = make();
  auto* node = dynamic_cast<YM_Draw_Lines_Sets*>(t->draw_node());
  ASSERT_NE(node, nullptr);
  // One stroke of 'A' and two of 'B'.
  EXPECT_EQ(node->get_count(), 3);
  EXPECT_EQ(node->color(), t->general().color());
  EXPECT_EQ(node->drawable(), t);
  const Gx_Rect& r = static_cast<const YM_Text*>(t)->rect();
  EXPECT_NEAR(r.lt.x, 10, 1e-9);
  // Two glyphs 4 wide with the column distance of 1 between them: 10 + 4 + 1 + 4 = 19. The y axis
  // points up, so the top of the box is 20 + 8 = 28 and lt.y is the larger value.
  EXPECT_NEAR(r.rb.x, 19, 1e-9);
  EXPECT_NEAR(r.lt.y, 28, 1e-9);
  EXPECT_NEAR(r.rb.y, 20, 1e-9);
  ASSERT_NE(t->bound_pts(), nullptr);
  expect_pt(t->bound_pts()[1], Gx_Pt(19, 20), "rb corner");
  // 12 is twice the pen move of 6 that each glyph makes, and so differs from the box width of 9.
  EXPECT_NEAR(t->space_len(), 12, 1e-9);

  // build_draw0 takes the same road for a stroke font.
  t->build_draw0();
  EXPECT_EQ(dynamic_cast<YM_Draw_Lines_Sets*>(t->draw_node())->get_count(), 3);

  // An empty text, or a style without a main font, drops the node and collapses the box.
  t->set_text(YM_String(""));
  t->build_draw();
  EXPECT_EQ(t->draw_node(), nullptr);
  const Gx_Rect& e = static_cast<const YM_Text*>(t)->rect();
  expect_pt(e.lt, Gx_Pt(10, 20), "degenerate lt");
  expect_pt(e.rb, Gx_Pt(10, 20), "degenerate rb");
  // Gives the text a node again, so that its loss below can only come from the missing font.
  t->set_text(YM_String("A"));
  t->build_draw();
  ASSERT_NE(t->draw_node(), nullptr);
  // The cast gives the null the type of a library pointer, so the call does not depend on how a
  // bare nullptr would be matched.
  t->text_style().font_lib(static_cast<YM_Font_Library*>(nullptr));
  t->build_draw();
  EXPECT_EQ(t->draw_node(), nullptr);
}

TEST_F(Text_Test, AFailingBuilderLeavesAnEmptyNodeAndStoresTheCorners) {
  // Unlike an empty text, which loses its node, a text whose codes are all absent from the font
  // keeps a node with no points in it.
  YM_Text* t = make(Gx_Pt(0, 0, 0), "zz");  // codes the font lacks
  auto* node = dynamic_cast<YM_Draw_Lines_Sets*>(t->draw_node());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->total(), 0);
  EXPECT_NE(t->bound_pts(), nullptr);
  // Values that are not finite build no strokes and keep the box finite.
  for (int which = 0; which < 4; ++which) {
    SCOPED_TRACE(which);
    // A fresh text for each round, so one bad value does not carry over to the next. It is built
    // with good values first and built again after the damage.
    YM_Text* bad = make(Gx_Pt(1, 1, 0), "AB");
    const double nan = std::nan("");
    if (which == 0) bad->text_style().height(nan);
    if (which == 1) bad->text_style().angle(INFINITY);
    if (which == 2) bad->text_style().width_scale(nan);
    if (which == 3) bad->text_style().oblique_angle(nan);
    bad->build_draw();
    auto* n = dynamic_cast<YM_Draw_Lines_Sets*>(bad->draw_node());
    ASSERT_NE(n, nullptr);
    for (int i = 0; i < n->total(); ++i) {
      ASSERT_TRUE(std::isfinite(n->all_pts()[i].x) && std::isfinite(n->all_pts()[i].y));
    }
    // A bad height, angle or width factor leaves no points at all. A bad oblique angle may leave
    // some, and those have passed the finite check above.
    if (which < 3) EXPECT_EQ(n->total(), 0);
    const Gx_Rect& r = static_cast<const YM_Text*>(bad)->rect();
    EXPECT_TRUE(std::isfinite(r.lt.x) && std::isfinite(r.rb.y));
  }
}

TEST_F(Text_Test, PropertyCodes) {
  YM_Text* t = make();
  struct Real_Case {
    int code;
    double value;
    // Reads the style directly, so a code that is written to and read from the same wrong field is
    // still noticed. kAngle and kAngle2 both lead to the one angle.
    double (YM_Text_Style::*read)() const;
  } reals[] = {
      {ym_text_code::kAngle, 0.5, &YM_Text_Style::angle},
      {ym_text_code::kAngle2, 0.25, &YM_Text_Style::angle},
      {ym_text_code::kHeight, 3.5, &YM_Text_Style::height},
      {ym_text_code::kWidthFactor, 0.75, &YM_Text_Style::width_scale},
      {ym_text_code::kOblique, 0.2, &YM_Text_Style::oblique_angle},
  };
  for (const Real_Case& c : reals) {
    SCOPED_TRACE(c.code);
    t->set_real(c.code, c.value);
    // Compared exactly, since the writers must store the number as given without converting it.
    EXPECT_EQ((t->text_style().*c.read)(), c.value);
    EXPECT_EQ(t->get_real(c.code), c.value);
  }
  // Codes of the base: line scale.
  t->set_real(ym_entity_code::kLineScale, 2.0);
  // The same set_real and get_real also serve the codes of the entity base.
  EXPECT_EQ(t->get_real(ym_entity_code::kLineScale), 2.0);

  t->set_point(ym_text_code::kBasePoint, Gx_Pt(1, 1, 0));
  expect_pt(t->get_point(ym_text_code::kBasePoint), Gx_Pt(1, 1), "base");
  t->set_point(-1, Gx_Pt(9, 9, 0));  // ignored
  expect_pt(t->base_pos(), Gx_Pt(1, 1), "other point codes change nothing");

  t->set_string(ym_text_code::kText, "BA");
  EXPECT_STREQ(t->get_string(ym_text_code::kText), "BA");
  EXPECT_STREQ(t->get_string(ym_text_code::kMainFont), "txt.shx");
  EXPECT_STREQ(t->get_string(ym_text_code::kBigFont), "genbig.shx");
  t->set_string(ym_text_code::kMainFont, "genbig.shx");
  EXPECT_STREQ(t->get_string(ym_text_code::kMainFont), "genbig.shx");
  t->set_string(ym_entity_code::kOwnString, "note");
  EXPECT_STREQ(t->get_string(ym_entity_code::kOwnString), "note");
  // Without a big font -307 gives the entity default (the own string).
  t->text_style().big_font_lib(static_cast<YM_Font_Library*>(nullptr));
  EXPECT_STREQ(t->get_string(ym_text_code::kBigFont), "note");

  // The writers do not rebuild: the node keeps its old strokes.
  const int before = dynamic_cast<YM_Draw_Lines_Sets*>(t->draw_node())->get_count();
  // The node still shows the strokes of the "AB" it was built from. After a writer the caller has
  // to run build_draw to see the change.
  t->set_string(ym_text_code::kText, "A");
  EXPECT_EQ(dynamic_cast<YM_Draw_Lines_Sets*>(t->draw_node())->get_count(), before);
}

TEST_F(Text_Test, CornerWriterMakesCornersFromTheBox) {
  auto* t = new YM_Text(Gx_Pt(0, 0, 0), YM_String("A"));
  drawing().add_object(t);
  // The text was never built and has no corners, so the corner writer first has to derive all four
  // from this box and then move the one asked for. The lower right one starts at (5, 2) and ends
  // at (7, 1).
  t->rect().set_rect(Gx_Pt(1, 2, 0), Gx_Pt(5, 6, 0));
  t->set_point(ym_text_code::kCornerRb, Gx_Pt(7, 1, 0));
  ASSERT_NE(t->bound_pts(), nullptr);
  expect_pt(t->bound_pts()[0], Gx_Pt(1, 2), "lb");
  expect_pt(t->bound_pts()[1], Gx_Pt(7, 1), "rb moved");
  expect_pt(t->bound_pts()[2], Gx_Pt(5, 6), "rt");
  expect_pt(t->bound_pts()[3], Gx_Pt(1, 6), "lt");
  t->delete_bound_pts();
  EXPECT_EQ(t->bound_pts(), nullptr);
}

TEST_F(Text_Test, PicksTheBasePointAndTheStrokes) {
  YM_Text* t = make();
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  // The point lies about 0.36 from the base point, inside the reach of 0.5. The snapped point must
  // then be the base itself, hence the tolerance of 0.
  EXPECT_EQ(t->pick(Gx_Pt(10.3, 20.2, 0), picked, 0.5, snapped, type, sub), 1);
  expect_pt(snapped, Gx_Pt(10, 20), "exactly the base point", 0);
  EXPECT_EQ(type, 64);
  type = 0;
  // Close to (14, 28), the upper right corner of 'A', and far from the base, so the hit comes from
  // a stroke. `type` was cleared before to show that the call writes it.
  EXPECT_EQ(t->pick(Gx_Pt(14.1, 28.1, 0), picked, 0.5, snapped, type, sub), 1);
  EXPECT_EQ(type, 64);
  EXPECT_EQ(t->pick(Gx_Pt(40, 40, 0), picked, 0.5, snapped, type, sub), 0);
  YM_Text bare(Gx_Pt(0, 0, 0), YM_String("A"));
  // The point is exactly on the base, yet without a node the text cannot be picked.
  EXPECT_EQ(bare.pick(Gx_Pt(0, 0, 0), picked, 1, snapped, type, sub), 0) << "no node, no hit";
}

TEST_F(Text_Test, TranslateTurnsScalesAndMoves) {
  YM_Text* t = make(Gx_Pt(0, 0, 0), "A");
  t->translate(translate_transf(3, 4), 1);
  EXPECT_EQ(t->text_style().angle(), 0) << "a pure move leaves the angle";
  expect_pt(t->base_pos(), Gx_Pt(3, 4), "moved base");
  // The corner of the 4 x 8 glyph at (4, 8) moved by (3, 4).
  expect_pt(t->bound_pts()[2], Gx_Pt(7, 12), "moved rt corner");
  const Gx_Rect moved = static_cast<const YM_Text*>(t)->rect();
  EXPECT_NEAR(moved.lt.x, 3, 1e-9);

  t->translate(rotate_transf(kPi / 2), 1);
  EXPECT_NEAR(t->text_style().angle(), kPi / 2, 1e-12);
  // A quarter turn about the origin takes (x, y) to (-y, x), so (3, 4) becomes (-4, 3).
  expect_pt(t->base_pos(), Gx_Pt(-4, 3), "turned base");
  // The moved node matches a rebuild.
  const Gx_Rect turned = static_cast<const YM_Text*>(t)->rect();
  // translate moves the finished strokes, while build_draw lays them out afresh from the changed
  // style. Both must give the same box, or the text would jump at its next build.
  t->build_draw();
  const Gx_Rect rebuilt = static_cast<const YM_Text*>(t)->rect();
  expect_pt(turned.lt, rebuilt.lt, "lt", 1e-9);
  expect_pt(turned.rb, rebuilt.rb, "rb", 1e-9);

  // A uniform scale goes into the height; the rebuilt line matches the scaled corners.
  t->translate(scale_transf(2), 0);
  EXPECT_NEAR(t->text_style().height(), 16, 1e-12);
  // Copied by value, because build_draw stores new corners.
  const Gx_Pt rt = t->bound_pts()[2];
  t->build_draw();
  expect_pt(t->bound_pts()[2], rt, "scaled corner rebuilt", 1e-9);
}

TEST_F(Text_Test, RefitsTheStyleToTheCorners) {
  struct Case {
    const char* what;
    // In the order of bound_pts: lower left, lower right, upper right, upper left, as seen along
    // the text's own base line.
    Gx_Pt c[4];
    double height, width, angle, oblique;
  } cases[] = {
      {"upright box", {{0, 0}, {10, 0}, {10, 2.5}, {0, 2.5}}, 2.5, 1.0, 0, 0},
      {"turned a quarter", {{0, 0}, {0, 10}, {-2.5, 10}, {-2.5, 0}}, 2.5, 1.0, kPi / 2, 0},
      {"leaning forward 10 degrees",
       {{0, 0}, {10, 0}, {10 + 2.5 * std::tan(kPi / 18), 2.5}, {2.5 * std::tan(kPi / 18), 2.5}},
       2.5,
       1.0,
       0,
       kPi / 18},
      {"leaning back 10 degrees",
       {{0, 0}, {10, 0}, {10 - 2.5 * std::tan(kPi / 18), 2.5}, {-2.5 * std::tan(kPi / 18), 2.5}},
       2.5,
       1.0,
       0,
       2 * kPi - kPi / 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* t = new YM_Text(Gx_Pt(0, 0, 0), YM_String("ABAB"));
    drawing().add_object(t);
    // Height 8 differs from every expected 2.5, so the result must come from the corners.
    YM_Text_Style st = style();
    t->init_text_style(&st);
    t->bound_pts(c.c[0], c.c[1], c.c[2], c.c[3]);
    t->build_text_by_bound_pts();
    EXPECT_NEAR(t->text_style().height(), c.height, 1e-9);
    // The base line of 10 is four times the height of 2.5, one height for each character of
    // "ABAB", and goes with a width factor of 1.
    EXPECT_NEAR(t->text_style().width_scale(), c.width, 1e-9);
    EXPECT_NEAR(t->text_style().angle(), c.angle, 1e-9);
    // A lean to the back is expected as a positive angle: 10 degrees back is 2 pi - pi / 18, that
    // is 350 degrees and not -10.
    EXPECT_NEAR(t->text_style().oblique_angle(), c.oblique, 1e-9);
    EXPECT_NE(t->draw_node(), nullptr) << "rebuilt";
  }
  // No refit: no corners, coincident bottom corners, an empty text, a zero height.
  auto* t = new YM_Text(Gx_Pt(0, 0, 0), YM_String("AB"));
  drawing().add_object(t);
  t->build_text_by_bound_pts();
  // Coincident bottom corners give the base line no direction; the next set has a base line but no
  // height. Both calls must leave the style as it was.
  t->bound_pts(Gx_Pt(0, 0, 0), Gx_Pt(0, 0, 0), Gx_Pt(0, 1, 0), Gx_Pt(0, 1, 0));
  t->build_text_by_bound_pts();
  t->bound_pts(Gx_Pt(0, 0, 0), Gx_Pt(4, 0, 0), Gx_Pt(4, 0, 0), Gx_Pt(0, 0, 0));
  t->build_text_by_bound_pts();
  // Still the height from construction, since this text was given no other style.
  EXPECT_EQ(t->text_style().height(), 10.0);
  t->set_text(YM_String(""));
  // These corners would do for a refit, so it is the empty text alone that stops it.
  t->bound_pts(Gx_Pt(0, 0, 0), Gx_Pt(4, 0, 0), Gx_Pt(4, 1, 0), Gx_Pt(0, 1, 0));
  t->build_text_by_bound_pts();
  EXPECT_EQ(t->text_style().height(), 10.0);
  EXPECT_EQ(t->draw_node(), nullptr);
}

TEST_F(Text_Test, CopiesAreDeep) {
  YM_Text* t = make();
  t->general().color(0x00FF00);
  // A value other than the default, so that a copy that drops the alignment is noticed.
  t->text_style().ali_flag(2);
  // copy_to into a new text and into an existing one.
  YM_Object* clone = nullptr;
  // A null pointer makes copy_to create the object, and the caller owns it. A pointer to an
  // existing text gets that text refilled instead, and an object of another type is refused with
  // false.
  ASSERT_TRUE(t->copy_to(clone));
  auto* c = dynamic_cast<YM_Text*>(clone);
  ASSERT_NE(c, nullptr);
  Text_Fields::of(*c).expect_eq(Text_Fields::of(*t), "clone");
  EXPECT_NE(&c->text_style(), &t->text_style());
  ASSERT_NE(c->bound_pts(), nullptr) << "corners travel with the copy";
  EXPECT_NE(c->bound_pts(), t->bound_pts());
  expect_pt(c->bound_pts()[2], t->bound_pts()[2], "copied rt corner");
  // The strokes are not copied, so a copy needs build_draw before it can be drawn or picked.
  EXPECT_EQ(c->draw_node(), nullptr);
  YM_Object* existing = new YM_Text();
  ASSERT_TRUE(t->copy_to(existing));
  Text_Fields::of(*static_cast<YM_Text*>(existing)).expect_eq(Text_Fields::of(*t), "refilled");
  YM_Object* wrong = new YM_Text_Style();
  EXPECT_FALSE(t->copy_to(wrong));
  delete wrong;
  delete existing;
  delete clone;

  // The copy constructor and assignment give the copy a style and corners of its own.
  YM_Text copy(*t);
  EXPECT_NE(&copy.text_style(), &t->text_style());
  ASSERT_NE(copy.bound_pts(), nullptr);
  EXPECT_NE(copy.bound_pts(), t->bound_pts());
  EXPECT_EQ(copy.draw_node(), nullptr);
  Text_Fields::of(copy).expect_eq(Text_Fields::of(*t), "copy constructed");
  YM_Text assigned;
  assigned = *t;
  EXPECT_NE(&assigned.text_style(), &t->text_style());
  Text_Fields::of(assigned).expect_eq(Text_Fields::of(*t), "assigned");
  // Writing to the copy would show up in the original if the two shared one style.
  copy.text_style().height(99);
  EXPECT_NE(t->text_style().height(), 99);
}

TEST_F(Text_Test, UndoRestoresEveryWriterAndTransform) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(YM_Text&);
  } cases[] = {
      {"base point", [](YM_Text& t) { t.set_point(ym_text_code::kBasePoint, Gx_Pt(5, 5, 0)); }},
      {"corner", [](YM_Text& t) { t.set_point(ym_text_code::kCornerRb, Gx_Pt(50, 5, 0)); }},
      {"angle", [](YM_Text& t) { t.set_real(ym_text_code::kAngle, 1.0); }},
      {"angle 2", [](YM_Text& t) { t.set_real(ym_text_code::kAngle2, 1.5); }},
      {"height", [](YM_Text& t) { t.set_real(ym_text_code::kHeight, 3.0); }},
      {"width factor", [](YM_Text& t) { t.set_real(ym_text_code::kWidthFactor, 0.5); }},
      {"oblique", [](YM_Text& t) { t.set_real(ym_text_code::kOblique, 0.3); }},
      {"text", [](YM_Text& t) { t.set_string(ym_text_code::kText, "BBB"); }},
      {"main font", [](YM_Text& t) { t.set_string(ym_text_code::kMainFont, "genbig.shx"); }},
      {"colour", [](YM_Text& t) { t.set_int(ym_entity_code::kColor, 0x0000FF); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new text, so no change builds on the one before.
    YM_Text* t = make();
    const Text_Fields before = Text_Fields::of(*t);
    Gx_Pt corners[4];
    // The points themselves are copied, as the change may overwrite or replace the array.
    std::copy(t->bound_pts(), t->bound_pts() + 4, corners);
    // Nothing later in this test switches recording off again, so the transform loop below runs
    // with it on.
    recording(true);
    begin_command(c.what);
    c.change(*t);
    end_command();
    Gx_Void_List touched;
    undo(touched);
    // Undo must name the text among the objects it touched, which is how a caller learns what to
    // rebuild.
    ASSERT_TRUE(touched.contains(t));
    Text_Fields::of(*t).expect_eq(before, "undone");
    ASSERT_NE(t->bound_pts(), nullptr);
    // The corners are not part of Text_Fields, so the "corner" case is covered by this loop alone.
    for (int i = 0; i < 4; ++i) expect_pt(t->bound_pts()[i], corners[i], "corner undone");
  }

  // Transforms recorded by their caller: turn, scale and mirror, undone and redone.
  const Gx_Tran trans[] = {rotate_transf(kPi / 3), scale_transf(2.5),
                           reflect_transf(Gx_Vec(1, 0.3, 0)) * translate_transf(2, 1)};
  for (const Gx_Tran& tr : trans) {
    YM_Text* t = make();
    const Text_Fields before = Text_Fields::of(*t);
    Gx_Void_List objects;
    objects.add(t);
    begin_command("transform");
    // The inverse goes in first, for undo, and the transform second, for redo. With scale 2.5 the
    // height goes from 8 to 20 and must come back to 8.
    ASSERT_TRUE(recorder()->rec_tran(objects, tr.inverse(), tr, 0));
    t->translate(tr, 0);
    t->build_draw();
    end_command();
    const Text_Fields after = Text_Fields::of(*t);
    Gx_Void_List touched;
    undo(touched);
    // Turning by pi / 3 and back may leave the angle a full turn away, which expect_eq accepts.
    Text_Fields::of(*t).expect_eq(before, "transform undone");
    recorder()->redo(touched);
    Text_Fields::of(*t).expect_eq(after, "transform redone");
  }
}

TEST_F(Text_Test, TheSharedDefaultStyleIsRenewedInPlace) {
  auto* t = new YM_Text(Gx_Pt(0, 0, 0), YM_String("A"));
  drawing().add_object(t);
  // The answer is false, yet the text has received the default style, as its height of 8 shows
  // further down.
  EXPECT_FALSE(t->init_text_style(drawing(), "whatever"));
  YM_Text_Style* shared = g_text_style;
  ASSERT_NE(shared, nullptr);
  EXPECT_STREQ(shared->name().ascii(), "DEFAULT_STYLE");
  EXPECT_EQ(shared->height(), 8.0);
  ASSERT_NE(shared->font_lib(), nullptr);
  EXPECT_STREQ(shared->font_lib()->file_name(), "txt.shx");
  EXPECT_STREQ(shared->big_font_lib()->file_name(), "genbig.shx");
  EXPECT_EQ(t->text_style().height(), 8.0);
  // The text holds a copy, so later changes to the shared style do not reach it.
  EXPECT_NE(&t->text_style(), shared);
  // A holder of the shared style keeps a valid object: renewal refills the same one.
  shared->height(42);
  YM_Text other(Gx_Pt(0, 0, 0), YM_String("B"));
  other.init_text_style(drawing(), nullptr);
  EXPECT_EQ(g_text_style, shared);
  // The renewal has overwritten the 42 in the same object, so pointers to it stay good.
  EXPECT_EQ(shared->height(), 8.0);
  // A style the host put there is left alone and no longer pointed at.
  YM_Text_Style host_style("host");
  g_text_style = &host_style;
  other.init_text_style(drawing(), nullptr);
  // The shared object is found again although the global pointed elsewhere, so it is remembered
  // apart from g_text_style. This also keeps the global from pointing at host_style once that
  // local is gone.
  EXPECT_EQ(g_text_style, shared);
  EXPECT_STREQ(host_style.name().ascii(), "host");
}

TEST_F(Text_Test, MakeTextIsForTheCallerAlone) {
  YM_Text* t = nullptr;
  const long entities = drawing().object_list().count();
  ASSERT_TRUE(
      api_ym_make_text(t, const_cast<char*>("AB"), Gx_Pt(1, 2, 0), nullptr, 2.5, drawing()));
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->string().ascii(), "AB");
  expect_pt(t->base_pos(), Gx_Pt(1, 2), "position");
  // The height passed in replaces the 8 of the default style.
  EXPECT_EQ(t->text_style().height(), 2.5);
  EXPECT_STREQ(t->text_style().name().ascii(), "DEFAULT_STYLE");
  EXPECT_EQ(t->draw_node(), nullptr) << "not built";
  EXPECT_EQ(drawing().object_list().count(), entities) << "not added";
  // An existing text is left as it is.
  YM_Text* same = t;
  // A non-null pointer makes the call answer true without using its other arguments.
  ASSERT_TRUE(api_ym_make_text(t, const_cast<char*>("XY"), Gx_Pt(9, 9, 0), "s", 7, drawing()));
  EXPECT_EQ(t, same);
  EXPECT_STREQ(t->string().ascii(), "AB");
  // The text was not added to the drawing, so the caller has to delete it.
  delete t;
  // A null text is an empty one.
  YM_Text* empty = nullptr;
  ASSERT_TRUE(api_ym_make_text(empty, nullptr, Gx_Pt(0, 0, 0), nullptr, 1, drawing()));
  EXPECT_EQ(empty->string().length(), 0);
  delete empty;
}

// ---- painting ---------------------------------------------------------------------------------

// The ink box of the pixels that differ from the background.
struct Ink {
  // The start values are turned round, so the first inked pixel sets all four sides. With count 0
  // the sides mean nothing, and count must be looked at first.
  int minx = 1 << 30, maxx = -1, miny = 1 << 30, maxy = -1, count = 0;
};
Ink ink_of(const ym_win::BitmapPixels& px, std::uint32_t background) {
  Ink k;
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      if (px.at(x, y) == background) continue;
      k.minx = std::min(k.minx, x);
      k.maxx = std::max(k.maxx, x);
      k.miny = std::min(k.miny, y);
      k.maxy = std::max(k.maxy, y);
      ++k.count;
    }
  }
  return k;
}

// The ink of a painted text lies inside its box (one pixel of rounding), and touches
// every side of it.
void expect_ink_fills_box(const Ink& ink, const Gx_Rect& r, int height, double scale,
                          const std::string& what) {
  // This ASSERT leaves only the helper; the calling test goes on.
  ASSERT_GT(ink.count, 0) << what;
  const double left = r.lt.x * scale, right = r.rb.x * scale;
  // Pixel rows count downwards while the drawing's y goes up. With height 64 and scale 1, y = 30
  // falls on row 33 and y = 38 on row 25.
  const double top = height - 1 - r.lt.y * scale, bottom = height - 1 - r.rb.y * scale;
  EXPECT_NEAR(ink.minx, left, 1.5) << what;
  EXPECT_NEAR(ink.maxx, right, 1.5) << what;
  EXPECT_NEAR(ink.miny, top, 1.5) << what;
  EXPECT_NEAR(ink.maxy, bottom, 1.5) << what;
}

TEST_F(Text_Test, PaintedInkMatchesTheBoxUnderEveryLayout) {
  struct Case {
    const char* what;
    double angle, oblique;
    // `ali` goes to ali_flag and `bits` to font_style.
    long ali, bits;
  } cases[] = {
      {"plain", 0, 0, 0, 0},
      {"turned", 0.6, 0, 0, 0},
      {"centred", 0, 0, 2, 0},
      {"oblique", 0, 0.3, 0, 0},
      {"mirrored", 0, 0, 0, 0x80},
      {"upside down", 0, 0, 0x2000, 0x40},
      {"turned and aligned", 2.0, 0.2, 0x20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The base is near the middle of the 64 x 64 surface, so there is room for the line on either
    // side when it is turned, centred or mirrored. The last two bytes are the code 0xB0A1 of the
    // big font, so both fonts take part.
    YM_Text* t = make(Gx_Pt(30, 30, 0), "AgB\xB0\xA1");
    t->text_style().angle(c.angle);
    t->text_style().oblique_angle(c.oblique);
    t->text_style().ali_flag(c.ali);
    t->text_style().font_style(c.bits);
    t->general().color(0xFFFFFF);
    // The style writers leave the node alone, so the new layout needs this build.
    t->build_draw();
    const auto paint = paint_on_surface(*t, entity_test::y_up_view(64, 1.0), 64, 64);
    ASSERT_TRUE(paint.balanced());
    const Ink ink = ink_of(paint.pixels, background_pixel());
    expect_ink_fills_box(ink, static_cast<const YM_Text*>(t)->rect(), 64, 1.0, c.what);
    // Every stroke point lies inside the corners' quadrilateral (the laid-out line).
    ASSERT_NE(t->bound_pts(), nullptr);
    const Gx_Pt* q = t->bound_pts();
    const auto* node = dynamic_cast<const YM_Draw_Lines_Sets*>(t->draw_node());
    ASSERT_NE(node, nullptr);
    double turn = 0;  // orientation of the corner ring (mirrors reverse it)
    for (int i = 0; i < 4; ++i) {
      const Gx_Pt& a = q[i];
      const Gx_Pt& b = q[(i + 1) % 4];
      // Adds up twice the signed area of the ring. The corners (0, 0), (4, 0), (4, 8), (0, 8) give
      // 64, which is positive for a counter-clockwise ring; a mirrored ring gives a negative sum.
      turn += a.x * b.y - b.x * a.y;
    }
    for (int k = 0; k < node->total(); ++k) {
      const Gx_Pt& p = node->all_pts()[k];
      for (int i = 0; i < 4; ++i) {
        const Gx_Pt& a = q[i];
        const Gx_Pt& b = q[(i + 1) % 4];
        // The cross product is positive when the point is left of the edge from a to b. For a
        // clockwise ring the sign is turned, so inside is never negative; the small tolerance
        // admits points on the edge itself.
        const double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        ASSERT_GE(turn > 0 ? side : -side, -1e-9) << "point " << k << " outside edge " << i;
      }
    }
    // HasFailure covers the whole test so far, so after one failing case the later ones are dumped
    // as well.
    if (::testing::Test::HasFailure())
      ADD_FAILURE() << darvo_test::dump_pixels(std::string("text_") + c.what, 64, 64,
                                               paint.pixels.pixels.data());
  }
}

TEST_F(Text_Test, WideDisplayWidthPaintsWithItsOwnPen) {
  YM_Text* t = make(Gx_Pt(4, 4, 0), "A");
  t->general().color(0xFFFFFF);
  const auto thin = paint_on_surface(*t, entity_test::y_up_view(16), 16, 16);
  t->general().display_width(3);
  // No build in between: the display width takes effect when painting, on the same strokes.
  const auto wide = paint_on_surface(*t, entity_test::y_up_view(16), 16, 16);
  EXPECT_TRUE(thin.balanced());
  EXPECT_TRUE(wide.balanced()) << "the wide pen is deleted again";
  const int thin_ink = ink_of(thin.pixels, background_pixel()).count;
  const int wide_ink = ink_of(wide.pixels, background_pixel()).count;
  EXPECT_GT(wide_ink, 2 * thin_ink);
  // On a device context the key-point mark is drawn; into the surface nothing.
  const auto dc = paint_on_dc(*t, entity_test::y_up_view(16), 16, 16);
  EXPECT_TRUE(dc.balanced());
}

TEST_F(Text_Test, MirrorsAndTurnsSetTheBaseLineDirection) {
  struct Case {
    const char* what;
    Gx_Tran tran;
    // The vector given to reflect_transf is the normal of the mirror line. With (1, 0) the base
    // line direction (1, 0) turns to (-1, 0), angle pi; with (1, -1) x and y change places, which
    // gives pi / 2.
    double angle;  // from a text at angle 0
  } cases[] = {
      {"quarter turn", rotate_transf(kPi / 2), kPi / 2},
      {"mirror in the y axis", reflect_transf(Gx_Vec(1, 0, 0)), kPi},
      {"mirror in the x axis", reflect_transf(Gx_Vec(0, 1, 0)), 0},
      {"mirror in the diagonal", reflect_transf(Gx_Vec(1, -1, 0)), kPi / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YM_Text* t = make(Gx_Pt(0, 0, 0), "A");
    t->translate(c.tran, 0);
    EXPECT_NEAR(t->text_style().angle(), c.angle, 1e-12);
    // The mirror is not noted in the style bits; only the angle records it.
    EXPECT_EQ(t->text_style().font_style(), 0);
  }
}

// The outside Latin font through a single-line text.
TEST_F(Text_Test, Kst32bLatinStrokes) {
  const std::string dir = darvo_test::testdata_dir();
  // The font has to be in the scratch folder before the style below asks for it by name.
  if (dir.empty() || !copy_font(std::filesystem::path(dir) / "fonts/kst32b.shx"))
    GTEST_SKIP() << "../shared/testdata/fonts/kst32b.shx is absent";
  auto* t = new YM_Text(Gx_Pt(2, 2, 0), YM_String("Hi%%d%%p"));
  drawing().add_object(t);
  YM_Text_Style st("k", "kst32b.shx", "genbig.shx", 10, 1, 0, 0, 0, 0, 1, 1);
  // Makes sure that the named font itself was loaded and no other took its place, as the stroke
  // counts below depend on it.
  ASSERT_STREQ(st.font_lib()->file_name(), "kst32b.shx");
  t->init_text_style(&st);
  t->build_draw();
  auto* node = dynamic_cast<YM_Draw_Lines_Sets*>(t->draw_node());
  ASSERT_NE(node, nullptr);
  // Each of the four characters (H, i, degree, plus-minus) draws; the glyph strokes
  // through the library alone give the same count.
  int expected = 0;
  Gx_Pt pen;
  for (unsigned long code : {0x48UL, 0x69UL, 176UL, 177UL}) {
    Gx_Void_List lists;
    // Each call fills `lists` with point lists that now belong to the caller, so they are deleted
    // once counted.
    ASSERT_TRUE(st.font_lib()->char_2_ptlist(code, lists, pen, 10, 1, false)) << code;
    expected += lists.get_count();
    for (void* p : lists) delete static_cast<Gx_Pt_List*>(p);
  }
  EXPECT_EQ(node->get_count(), expected);
  const Gx_Rect& r = static_cast<const YM_Text*>(t)->rect();
  EXPECT_NEAR(r.lt.x, 2, 1e-9);
  // The top must be higher than half of the text height of 10 above the base line at 2.
  EXPECT_GT(r.lt.y, 2 + 5);
  const auto paint = paint_on_surface(*t, entity_test::y_up_view(64, 1.0), 64, 64);
  expect_ink_fills_box(ink_of(paint.pixels, background_pixel()), r, 64, 1.0, "kst32b");
}

// TrueType lines come out upright after building: the builder's downward outlines are
// reflected back in the base line (and in the vertical line while the view mirrors X).
TEST_F(Text_Test, TrueTypeTextIsUprightAfterBuilding) {
  if (!std::filesystem::exists(kDejaVuSans) || !std::filesystem::exists(kWqyMicroHei))
    GTEST_SKIP() << "DejaVu Sans or WenQuanYi Micro Hei is absent";
  // Set before the style is made, so that both file names can be matched with a face.
  ym_win::set_font_tables(
      {{"DejaVu Sans (TrueType)", kDejaVuSans}, {"WenQuanYi Micro Hei (TrueType)", kWqyMicroHei}},
      {});
  // Two one-byte letters for the main font, then two characters of two bytes each for the big
  // font.
  auto* t = new YM_Text(Gx_Pt(4, 20, 0), YM_String("Ag\xD6\xD0\xB9\xFA"));
  drawing().add_object(t);
  YM_Text_Style st("t", "DejaVuSans.ttf", "wqy-microhei.ttc", 20, 1, 0, 0, 0, 0, 1, 0);
  t->init_text_style(&st);
  t->build_draw();
  auto* node = dynamic_cast<YM_Draw_Lines_Sets*>(t->draw_node());
  ASSERT_NE(node, nullptr);
  EXPECT_GT(node->get_count(), 6);
  EXPECT_EQ(t->bound_pts(), nullptr) << "the TrueType road stores no corners";
  const Gx_Rect r = static_cast<const YM_Text*>(t)->rect();
  EXPECT_GT(r.lt.y, 20 + 12) << "capitals rise above the base line";
  EXPECT_LT(r.rb.y, 20 - 2) << "the tail of g hangs below it";
  EXPECT_NEAR(r.lt.x, 4, 1e-9);
  // The surface is twice as wide as high, to hold four characters of height 20.
  const auto paint = paint_on_surface(*t, entity_test::y_up_view(64, 1.0), 128, 64);
  expect_ink_fills_box(ink_of(paint.pixels, background_pixel()), r, 64, 1.0, "truetype");

  // build_draw0 on a TrueType style strokes nothing but still stores the corners.
  t->build_draw0();
  auto* empty = dynamic_cast<YM_Draw_Lines_Sets*>(t->draw_node());
  ASSERT_NE(empty, nullptr);
  // The node is there but holds no points, unlike the one build_draw made above.
  EXPECT_EQ(empty->total(), 0);
  EXPECT_NE(t->bound_pts(), nullptr);

  // With the view mirroring X the line is reflected about the base point's vertical.
  g_x_dir = false;
  t->build_draw();
  const Gx_Rect m = static_cast<const YM_Text*>(t)->rect();
  // Reflection about x = 4 takes a box from 4 to R into one from 8 - R to 4, so the former left
  // side is now the right one. The heights do not change.
  EXPECT_NEAR(m.rb.x, 4, 1e-9);
  EXPECT_NEAR(m.lt.y, r.lt.y, 1e-9);
  // The flag is global and would affect later tests. Only EXPECT checks stand between, so a
  // failing one does not skip this line.
  g_x_dir = true;
}

// Numbers written and read under a decimal-comma locale change nothing.
TEST_F(Text_Test, DecimalCommaLocaleChangesNothing) {
  // The base has fractions and the text a \U+ code, so numbers and the escape both pass through
  // the build. U+554A is the character with the code 0xB0A1, which the big font has.
  YM_Text* t = make(Gx_Pt(0.5, 0.25, 0), "AB\\U+554A");
  const Gx_Rect before = static_cast<const YM_Text*>(t)->rect();
  // Holds the decimal-comma locale while it is in scope, so only the second build runs under it.
  darvo_test::Decimal_Comma_Numbers comma;
  if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale";
  t->build_draw();
  const Gx_Rect after = static_cast<const YM_Text*>(t)->rect();
  expect_pt(after.lt, before.lt, "lt");
  expect_pt(after.rb, before.rb, "rb");
}

}  // namespace
