// The hatch entity: properties, loop records, pictures of pattern, solid and gradient
// fills with a hole, pick, transforms, copies and undo, and loops from other entities.

#include "hatch/ym_hatch.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <memory>
#include <string>

#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_circle.h"
#include "entities/ym_solid.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_pt_sets.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/test_support.h"

namespace {

using entity_test::rgb;

// Lists the four corners counterclockwise from the lower left, without repeating the first one at
// the end. The loop is allocated here, and callers hand it straight to loop_add.
Gx_Loop* square(double x, double y, double s) {
  const Gx_Pt pts[] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
  return new Gx_Loop(pts, 4);
}

class Hatch_Test : public entity_test::Entity_Fixture {
 protected:
  // A hatch over a 12 x 12 square from (1, 1) with a 4 x 4 hole from (5, 5), owned by the
  // drawing.
  YM_Hatch* holed(const char* name = "ANSI31") {
    // The order matters: the hatch joins the drawing first, then gets its loops, name and colour,
    // and build_draw runs last so that the fill is laid from the finished settings. A test that
    // changes the pattern afterwards has to build again to see new lines.
    auto* h = new YM_Hatch();
    drawing().add_object(h);
    h->loop_add(square(1, 1, 12));
    h->loop_add(square(5, 5, 4));
    h->get_hatchtype()->name() = name;
    h->general().color(0x0000FF);
    h->build_draw();
    return h;
  }
};

TEST_F(Hatch_Test, PropertiesAndCounts) {
  YM_Hatch* h = holed();
  EXPECT_EQ(h->get_int(ym_hatch_code::kPatternType), 1000);
  // A line scale written to a hatch has no effect: it still reads 1.0 after the 9. The pattern
  // scale set below is a separate property and does take the value.
  h->set_real(ym_entity_code::kLineScale, 9);
  EXPECT_EQ(h->get_real(ym_entity_code::kLineScale), 1.0);
  h->set_real(ym_hatch_code::kPatternScale, 2);
  h->set_real(ym_hatch_code::kPatternAngle, 0.5);
  EXPECT_EQ(h->GetHtScale(), 2);
  EXPECT_EQ(h->get_real(ym_hatch_code::kPatternAngle), 0.5);
  // Area and length are those of the first loop alone, with the hole not subtracted: 12 x 12 = 144
  // and 4 x 12 = 48.
  EXPECT_EQ(h->get_real(ym_hatch_code::kFirstLoopArea), 144);
  EXPECT_EQ(h->get_real(ym_hatch_code::kFirstLoopLength), 48);
  // The first square encloses the hole, so it is the loop that holds the others, and it is also
  // the head of the list.
  EXPECT_EQ(h->get_max_loop(), h->loop_list().get_head());
  const Gx_Pt tri[] = {{0, 0}, {1, 0}, {0, 1}};
  h->loop_add(new Gx_Loop(tri, 3));
  // This count is of vertices over the loops, 4 + 4 + 3 = 11, while GetSLoopCount gives the number
  // of loops, 3.
  EXPECT_EQ(h->GetLoopCount(), 11);
  EXPECT_EQ(h->GetSLoopCount(), 3);
  // Still the centre of the big square, (1 + 13) / 2 = 7. The triangle added just above reaches x
  // = 0 and would give 6.5, so adding a loop without a new build has not moved the box here.
  EXPECT_EQ(h->get_point(ym_entity_code::kBoxCentre).x, 7);
  EXPECT_EQ(h->get_string(ym_hatch_code::kPatternNone), nullptr);
  // The semicolon separates two definition lines, and a text of this kind also renames the pattern
  // to user_define. An ordinary name written afterwards is ignored, while a special one such as
  // _solid is accepted.
  h->set_string(ym_hatch_code::kPatternDefinition, "45,0,0,0,3;135,0,0,0,3");
  EXPECT_STREQ(h->get_string(ym_hatch_code::kPatternName), "user_define");
  EXPECT_EQ(h->get_hatchtype()->string_list().get_count(), 2);
  h->set_string(ym_hatch_code::kPatternName, "other");
  EXPECT_STREQ(h->get_string(ym_hatch_code::kPatternName), "user_define");
  h->set_string(ym_hatch_code::kPatternName, "_solid");
  EXPECT_STREQ(h->get_string(ym_hatch_code::kPatternName), "_solid");
  // The triangle lies outside the square: no loop holds every other.
  EXPECT_EQ(h->get_max_loop(), nullptr);
}

TEST_F(Hatch_Test, LoopRecordsInTheCLocale) {
  // Stays alive for the whole test, so that number formatting which followed the locale would
  // write decimal commas and break the comparison below.
  darvo_test::Decimal_Comma_Numbers comma;
  YM_Hatch h;
  // A hatch without loops still answers an allocated empty string, not null. The caller owns the
  // buffer in both cases and must release it with delete[].
  char* empty = h.GetLoopData();
  EXPECT_STREQ(empty, "");
  delete[] empty;
  h.loop_add(square(0, 0, 1));
  // The points cover a negative value, a non-zero z and a seven-digit number.
  const Gx_Pt tri[] = {{-0.5, 2.25, 1}, {1e6, 0, 0}, {0, 1, 0}};
  h.loop_add(new Gx_Loop(tri, 3));
  char* text = h.GetLoopData();
  // The first vertex of a loop is written with PU and the later ones with PD, each as x, y, z with
  // three decimals and a trailing comma. The edge back to the first vertex is not written.
  EXPECT_STREQ(text,
               "PU0.000,0.000,0.000,PD1.000,0.000,0.000,PD1.000,1.000,0.000,PD0.000,1.000,0.000,"
               "PU-0.500,2.250,1.000,PD1000000.000,0.000,0.000,PD0.000,1.000,0.000,");
  delete[] text;
}

TEST_F(Hatch_Test, BuildDropsShortLoopsAndKeepsTheOldFill) {
  YM_Hatch* h = holed();
  const int lines = h->GetPtSets_List_My().get_count();
  // Lines lie one unit apart from y = 1 to y = 13, both edges included, so a height of 12 gives 13
  // lines. A line broken by the hole still counts once.
  EXPECT_EQ(lines, 13);
  YM_Hatch* one = new YM_Hatch();
  drawing().add_object(one);
  one->loop_add(square(0, 0, 2));
  one->get_hatchtype()->name() = "x";
  one->build_draw();
  ASSERT_EQ(one->GetPtSets_List_My().get_count(), 3);
  // Only a one-vertex loop left: it is dropped and the old fill stays.
  for (void* l : one->loop_list()) delete static_cast<Gx_Loop*>(l);
  // The list holds bare pointers, so the test deletes the loops before emptying it; emptying it
  // first would lose the addresses.
  one->loop_list().remove_all();
  const Gx_Pt p[] = {{1, 1}};
  one->loop_add(new Gx_Loop(p, 1));
  one->build_draw();
  EXPECT_TRUE(one->loop_list().is_empty());
  EXPECT_EQ(one->GetPtSets_List_My().get_count(), 3);
}

TEST_F(Hatch_Test, NamelessHatchPaintsAndBuildsNothing) {
  YM_Hatch* h = holed("");
  EXPECT_TRUE(h->GetPtSets_List_My().is_empty());
  const auto paint = paint_on_dc(*h, entity_test::y_up_view(16));
  EXPECT_EQ(entity_test::count_painted(paint.pixels, 0xFFFFFF), 0);
}

// Pixel (x, row) of a 16 x 16 y-up picture is inside the hatch's area (not in the hole).
bool in_area(int x, int row) {
  // Picture rows count downwards and drawing y upwards, so row 15 is y = 0 and row 2 is y = 13.
  const int y = 15 - row;
  const bool outer = x >= 1 && x <= 13 && y >= 1 && y <= 13;
  // The comparisons are strict, so pixels on the hole's edge count as area: x = 5 and x = 9 belong
  // to it, and 6 to 8 are the hole.
  const bool hole = x > 5 && x < 9 && y > 5 && y < 9;
  return outer && !hole;
}

TEST_F(Hatch_Test, PatternPicture) {
  YM_Hatch* h = holed();
  h->get_hatchtype()->scale(2);
  // Lays the fill again at the new spacing of 2, giving lines at y = 1, 3, 5 and so on up to 13.
  h->build_draw();
  const auto paint = paint_on_dc(*h, entity_test::y_up_view(16));
  EXPECT_TRUE(paint.balanced());
  for (int row = 0; row < 16; ++row) {
    const int y = 15 - row;
    for (int x = 0; x < 16; ++x) {
      // A drawn line leaves out its last pixel, hence x < 13 and a gap that ends before 9. At y =
      // 7 the spans 1 to 5 and 9 to 13 paint pixels 1 to 4 and 9 to 12.
      const bool line = y >= 1 && y <= 13 && (y - 1) % 2 == 0 && x >= 1 && x < 13 &&
                        !(y >= 5 && y <= 9 && x >= 5 && x < 9);
      EXPECT_EQ(paint.pixels.at(x, row), line ? rgb(0x0000FF) : 0xFFFFFFu) << x << "," << y;
    }
  }
  // Selected: dotted in the selection colour.
  h->flag(2);
  const auto sel = paint_on_dc(*h, entity_test::y_up_view(16));
  const auto sel_px = rgb(settings().get_long_val(ym_long_key::kSelectionColor));
  EXPECT_GT(entity_test::count_pixels(sel.pixels, sel_px), 10);
  // Solid lines would paint 72 pixels: four full lines of 12 and three lines of 8 beside the hole.
  // Fewer than 50 therefore means that the lines have gaps.
  EXPECT_LT(entity_test::count_pixels(sel.pixels, sel_px), 50);
}

TEST_F(Hatch_Test, SolidPictureKeepsTheHoleOpen) {
  YM_Hatch* h = holed();
  h->set_solidfill(true);
  const auto paint = paint_on_dc(*h, entity_test::y_up_view(16), 16, 16, 0x00FF00);
  EXPECT_TRUE(paint.balanced());
  for (int row = 0; row < 16; ++row)
    for (int x = 0; x < 16; ++x) {
      const int y = 15 - row;
      // Pixels on the edges of the square and of the hole meet neither condition and are not
      // checked, because a fill may round them either way. Pixel (5, 7) is one of these.
      const bool strictly_in =
          x > 1 && x < 13 && y > 1 && y < 13 && !(x >= 5 && x <= 9 && y >= 5 && y <= 9);
      const bool outside =
          !(x >= 1 && x <= 13 && y >= 1 && y <= 13) || (x > 5 && x < 9 && y > 5 && y < 9);
      if (strictly_in) {
        EXPECT_EQ(paint.pixels.at(x, row), rgb(0x0000FF)) << x << "," << y;
      }
      if (outside) {
        EXPECT_EQ(paint.pixels.at(x, row), 0xFFFFFFu) << x << "," << y;
      }
    }
}

struct Gradient_Case {
  const char* name;  // null: none set
  bool vertical;     // colours change along y, else along x
  int first;         // 0: the left (top) edge is colour 0, 1: colour 1
  bool cylinder;     // the middle holds the other colour
};
// Test names show the case, not its bytes.
void PrintTo(const Gradient_Case& c, std::ostream* os) {
  *os << (c.name ? c.name : "(none)");
}

// Takes holed() from Hatch_Test and adds the case parameter, so that each gradient name runs as
// its own test over the same area.
class Hatch_Gradient : public Hatch_Test, public ::testing::WithParamInterface<Gradient_Case> {};

TEST_P(Hatch_Gradient, FillsTheAreaByName) {
  const Gradient_Case& c = GetParam();
  YM_Hatch* h = holed();
  h->is_gradient(true);
  h->gradient_color0(0x0000FF);  // red
  h->gradient_color1(0xFF0000);  // blue
  h->gradient_name(c.name);
  const auto paint = paint_on_dc(*h, entity_test::y_up_view(16));
  EXPECT_TRUE(paint.balanced());
  // Nothing outside the area or in the hole.
  for (int row = 0; row < 16; ++row)
    for (int x = 0; x < 16; ++x)
      if (!in_area(x, row)) {
        EXPECT_EQ(paint.pixels.at(x, row), 0xFFFFFFu) << x << "," << row;
      }
  // Picture pixels keep red in bits 16 to 23, while the colours set above keep it in the low byte.
  // A high value means near colour 0, a low one near colour 1.
  auto red = [&](int x, int row) { return (paint.pixels.at(x, row) >> 16) & 0xFF; };
  // Two probes at the ends of the gradient and one in the middle.
  const int a = c.vertical ? red(2, 3) : red(2, 8);    // top / left
  const int b = c.vertical ? red(2, 13) : red(12, 8);  // bottom / right
  const int m = c.vertical ? red(2, 8) : red(7, 3);
  if (c.cylinder) {
    EXPECT_EQ(a > 128, c.first == 0);
    EXPECT_EQ(b > 128, c.first == 0);
    EXPECT_EQ(m > 128, c.first != 0);
  } else {
    EXPECT_EQ(a > b, c.first == 0) << a << " " << b;
  }
}

// Names are matched with their case: the lower-case cylinder is expected to run from colour 0 to
// colour 1 along x, like LINEAR, and so is a hatch with no name set.
INSTANTIATE_TEST_SUITE_P(Kinds, Hatch_Gradient,
                         ::testing::Values(Gradient_Case{"HEMISPHERICAL", true, 0, false},
                                           Gradient_Case{"CURVED", true, 0, false},
                                           Gradient_Case{"INVCURVED", true, 1, false},
                                           Gradient_Case{"CYLINDER", false, 0, true},
                                           Gradient_Case{"INVCYLINDER", false, 1, true},
                                           Gradient_Case{"cylinder", false, 0, false},
                                           Gradient_Case{"LINEAR", false, 0, false},
                                           Gradient_Case{nullptr, false, 0, false}));

TEST_F(Hatch_Test, PickInsideAHoleStillHits) {
  YM_Hatch* h = holed();
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  // The cast keeps 255 from comparing as -1 where the returned char is signed.
  EXPECT_EQ(static_cast<unsigned char>(h->pick(Gx_Pt(7, 7), picked, 0.1, snapped, type, sub)), 255);
  EXPECT_EQ(type, 80);
  EXPECT_EQ(snapped.x, 7);
  // Cleared so that the miss below can show that it leaves the type untouched.
  type = 0;
  EXPECT_EQ(h->pick(Gx_Pt(20, 20), picked, 0.1, snapped, type, sub), 0);
  EXPECT_EQ(type, 0);
}

TEST_F(Hatch_Test, TranslateMovesLoopsAndInModeOneTheFill) {
  YM_Hatch* h = holed();
  // Mode 1 shifts the loops, the laid fill and the box together, each from x = 1 to 11. Mode 0
  // below moves the loops on to 21 and leaves the fill at 11, so the two no longer match until the
  // fill is laid again.
  h->translate(translate_transf(10, 0), 1);
  EXPECT_EQ(static_cast<Gx_Loop*>(h->loop_list().get(0))->get(0).x, 11);
  EXPECT_EQ(static_cast<Gx_Pt_Sets*>(h->GetPtSets_List_My().get(0))->get_pts(0)[0].x, 11);
  EXPECT_EQ(h->rect().lt.x, 11);
  h->translate(translate_transf(10, 0), 0);
  EXPECT_EQ(static_cast<Gx_Loop*>(h->loop_list().get(0))->get(0).x, 21);
  EXPECT_EQ(static_cast<Gx_Pt_Sets*>(h->GetPtSets_List_My().get(0))->get_pts(0)[0].x, 11);
}

// Compares loops through their text, so differences below the three written decimals do not show.
// Definition lines are compared by number, not by content, and the laid fill is not compared.
void expect_same(YM_Hatch& a, YM_Hatch& b) {
  char* da = a.GetLoopData();
  char* db = b.GetLoopData();
  EXPECT_STREQ(da, db);
  delete[] da;
  delete[] db;
  EXPECT_EQ(a.solidfill(), b.solidfill());
  EXPECT_EQ(a.is_gradient(), b.is_gradient());
  EXPECT_EQ(a.gradient_color0(), b.gradient_color0());
  EXPECT_EQ(a.gradient_color1(), b.gradient_color1());
  EXPECT_EQ(a.gradient_angle(), b.gradient_angle());
  EXPECT_EQ(a.gradient_shift(), b.gradient_shift());
  EXPECT_STREQ(a.gradient_name() ? a.gradient_name() : "(null)",
               b.gradient_name() ? b.gradient_name() : "(null)");
  EXPECT_EQ(a.base_pos().x, b.base_pos().x);
  EXPECT_EQ(a.type(), b.type());
  EXPECT_EQ(a.scale(), b.scale());
  EXPECT_EQ(a.angle(), b.angle());
  YM_Hatch_Type& pa = *a.get_hatchtype();
  YM_Hatch_Type& pb = *b.get_hatchtype();
  EXPECT_EQ(pa.patterntype(), pb.patterntype());
  EXPECT_TRUE(pa.name() == pb.name());
  EXPECT_TRUE(pa.desc() == pb.desc());
  EXPECT_EQ(pa.scale(), pb.scale());
  EXPECT_EQ(pa.angle(), pb.angle());
  EXPECT_EQ(pa.string_list().get_count(), pb.string_list().get_count());
  EXPECT_EQ(a.general().color(), b.general().color());
}

// Gives the numeric fields differing values, so that a copy that skips or swaps one is noticed.
// The definition text comes last; it renames the pattern and leaves two lines, which the copy test
// counts.
void dress(YM_Hatch& h) {
  h.set_solidfill(true);
  h.is_gradient(true);
  h.gradient_color0(0x010203);
  h.gradient_color1(0x040506);
  h.gradient_angle(0.25);
  h.gradient_shift(0.5);
  h.gradient_name("CYLINDER");
  h.base_pos(Gx_Pt(3, 4));
  h.type(5);
  h.scale(6);
  h.angle(7);
  h.get_hatchtype()->patterntype(8);
  h.get_hatchtype()->desc("desc");
  h.get_hatchtype()->set_definition_text("0,0,0,0,1;90,0,0,0,1");
}

TEST_F(Hatch_Test, CopiesKeepEveryField) {
  YM_Hatch* h = holed();
  dress(*h);
  YM_Object* clone = nullptr;
  // With a null pointer copy_to makes a new hatch and hands it over; the drawing then takes it.
  // With an existing hatch it overwrites that one, and with an object of another kind it answers
  // false.
  ASSERT_TRUE(h->copy_to(clone));
  auto* c = static_cast<YM_Hatch*>(clone);
  drawing().add_object(c);
  expect_same(*h, *c);
  // Onto an existing hatch, again and again: nothing grows.
  YM_Object* target = c;
  ASSERT_TRUE(h->copy_to(target));
  expect_same(*h, *c);
  YM_Circle other(Gx_Pt(0, 0), 1);
  YM_Object* wrong = &other;
  EXPECT_FALSE(h->copy_to(wrong));
  // Copying onto itself must not clear the source before reading it, nor double it: two loops and
  // two definition lines remain.
  YM_Object* self = h;
  ASSERT_TRUE(h->copy_to(self));
  EXPECT_EQ(h->loop_list().get_count(), 2);
  EXPECT_EQ(h->get_hatchtype()->string_list().get_count(), 2);
}

TEST_F(Hatch_Test, ColourWriteUndoesEveryField) {
  YM_Hatch* h = holed();
  dress(*h);
  YM_Object* saved_obj = nullptr;
  h->copy_to(saved_obj);
  // This copy never joins the drawing, so the test has to free it itself.
  std::unique_ptr<YM_Hatch> saved(static_cast<YM_Hatch*>(saved_obj));
  recording(true);
  begin_command("colour");
  // This write has to come first within the command, because it records the state that undo brings
  // back. The later setters are covered by that one snapshot.
  h->set_int(ym_entity_code::kColor, 0x00FF00);  // the snapshot
  h->set_solidfill(false);
  h->is_gradient(false);
  h->gradient_name("CURVED");
  h->base_pos(Gx_Pt(9, 9));
  h->get_hatchtype()->set_definition_text("SOLID");
  h->translate(translate_transf(1, 1), 1);
  end_command();
  Gx_Void_List touched;
  undo(touched);
  expect_same(*h, *saved);
}

TEST_F(Hatch_Test, LoopsFromSolidsAndCircles) {
  auto* solid = new YM_Solid(Gx_Pt(1, 1), Gx_Pt(13, 1), Gx_Pt(13, 13), Gx_Pt(1, 13));
  drawing().add_object(solid);
  auto* circle = new YM_Circle(Gx_Pt(7, 7), 3);
  drawing().add_object(circle);
  circle->build_draw();
  auto* h = new YM_Hatch();
  drawing().add_object(h);
  h->loop_add(solid->create_loop());
  const Gx_Pt_Set& ring = circle->edge();
  // The circle arrives as a ring of points, a polygon close to the true curve, which is why the
  // crossings below are compared with a tolerance of 0.01.
  h->loop_add(new Gx_Loop(ring.get_points(), ring.get_count()));
  h->get_hatchtype()->name() = "x";
  h->general().color(0x0000FF);
  h->build_draw();
  ASSERT_EQ(h->GetPtSets_List_My().get_count(), 13);
  // The line through the circle's centre has four crossings: the square's and the circle's.
  const auto* mid = static_cast<Gx_Pt_Sets*>(h->GetPtSets_List_My().get(6));
  ASSERT_EQ(mid->get_pt_count(0), 4);
  EXPECT_NEAR(mid->get_pts(0)[1].x, 4, 0.01);
  EXPECT_NEAR(mid->get_pts(0)[2].x, 10, 0.01);
  h->set_solidfill(true);
  const auto paint = paint_on_dc(*h, entity_test::y_up_view(16));
  EXPECT_EQ(paint.pixels.at(7, 8), 0xFFFFFFu);      // the circle's hole
  EXPECT_EQ(paint.pixels.at(2, 8), rgb(0x0000FF));  // the solid's area
}

}  // namespace
