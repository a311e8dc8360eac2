// Mirror, rotate and scale of the composite and text-like kinds (groups, embedded groups,
// dimensions, multi-line texts, arc texts, path texts, tolerance frames): after a call
// the entity (or its mirror copy) paints what the old entity painted seen through the
// transform, within one pixel, for reflections, turns and uniform scales (negative ones
// too); a group's mirror copy carries mirrored members and is the one entity added; the
// undo table of these kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "api/ym_api.h"
#include "dimension/ym_dimension.h"
#include "entities/ym_arc.h"
#include "entities/ym_circle.h"
#include "entities/ym_embed.h"
#include "entities/ym_group.h"
#include "entities/ym_line.h"
#include "entities/ym_polyline.h"
#include "tests/api/list_fixture.h"
#include "tests/api/list_ops.h"
#include "text/ym_arc_text.h"
#include "text/ym_mtext.h"
#include "text/ym_tolerance.h"
#include "text/ym_trace_text.h"

namespace {

using api_list_test::Act;
using api_list_test::List_Font_Fixture;
using api_list_test::Op;
using api_list_test::unmatched_pixels;
// Checks list transforms on composite and text-like entities by painting. Each kind has a builder
// that puts one entity into the drawing, and cases() pairs the builders with the transforms that
// keep the kind's picture comparable. The parameterized test first paints the untouched entity
// through the transform, then runs the list call and compares the two bitmaps in both directions.
// Separate field tests cover what the pictures leave out: the direction of a mirrored multi-line
// text, group copies and members reachable twice.
constexpr double kPi = std::numbers::pi;
constexpr int kSide = 64;

// Both scale factors have the same size in each entry, if not the same sign, so a circle stays a
// circle and the old picture seen through the transform is a shape the entity can still hold.
const Op kConformalOps[] = {
    {"mirror_vertical", Act::kMirror, {32, 32}, kPi / 2, 0},
    {"mirror_slanted", Act::kMirror, {30, 34}, kPi / 6, 0},
    {"rotate_30", Act::kRotate, {32, 32}, kPi / 6, 0},
    {"rotate_quarter", Act::kRotate, {28, 30}, kPi / 2, 0},
    {"scale_up", Act::kScale, {32, 32}, 1.4, 1.4},
    {"scale_flip_x", Act::kScale, {32, 32}, -1.2, 1.2},
    {"scale_flip_y", Act::kScale, {32, 32}, 0.9, -0.9},
    {"scale_half_turn", Act::kScale, {32, 32}, -1, -1},
};

// Returns its argument with its own type, so a builder can colour an entity in the same expression
// that creates it.
template <class T>
T* colored(T* e) {
  e->general().color(0x0000FF);
  return e;
}

struct Kind {
  const char* name;
  std::function<YM_Drawable*(YM_Drawing&)> make;  // built, in the drawing
};

std::vector<Kind> kinds() {
  return {
      {"group",
       [](YM_Drawing& d) {
         auto* g = colored(new YM_Group());
         auto* l = colored(new YM_Line(Gx_Pt(20, 20), Gx_Pt(40, 28)));
         auto* a = colored(new YM_Arc(Gx_Pt(30, 34), 8, 0.3, 2.2));
         auto* v = new YM_Pline_Pos[3];
         v[0].point = {22, 40};
         v[0].bulge = 0.5;
         v[1].point = {34, 42};
         v[2].point = {38, 36};
         auto* p = colored(new YM_Polyline(false, 3, v));
         for (YM_Drawable* m : std::vector<YM_Drawable*>{l, a, p}) {
           m->build_draw();
           g->object_list().add(m);
         }
         g->base_pt(Gx_Pt(20, 20));
         g->build_draw();
         d.add_object(g);
         return g;
       }},
      {"embedded_group",
       [](YM_Drawing& d) {
         auto* g = colored(new YM_Embed());
         auto* l = colored(new YM_Line(Gx_Pt(20, 24), Gx_Pt(42, 30)));
         auto* c = colored(new YM_Arc(Gx_Pt(28, 36), 6, 1.0, 4.0));
         l->build_draw();
         c->build_draw();
         g->object_list().add(l);
         g->object_list().add(c);
         // An embedded group owns no member given to it: a block of the drawing keeps them.
         auto* keeper = new YM_Block(Gx_Pt(), YM_String("keeper"), YM_String("d"));
         keeper->object_list().add_tail(l);
         keeper->object_list().add_tail(c);
         d.block_list().add_tail(keeper);
         g->build_draw();
         d.add_object(g);
         return g;
       }},
      {"aligned_dimension",
       [](YM_Drawing& d) {
         auto* dim = colored(new YM_Dimension());
         dim->flag(static_cast<unsigned char>(1));
         dim->dim_pt2(Gx_Pt(20, 22));
         dim->dim_pt3(Gx_Pt(42, 30));
         dim->definition_pt(Gx_Pt(38, 38));
         dim->text_mid(Gx_Pt(70, 90));  // outside the picture: only lines and arrows
         dim->build_draw();
         d.add_object(dim);
         return dim;
       }},
      {"multi_line_text",
       [](YM_Drawing& d) {
         auto* mt = colored(new YM_Mtext(Gx_Pt(18, 40), "AB\\PgA"));
         mt->init_text_style(d, nullptr);
         mt->set_base_ht(8);
         mt->build_draw();
         d.add_object(mt);
         return mt;
       }},
      {"arc_text",
       [](YM_Drawing& d) {
         auto* at = colored(new YM_Arc_Text(Gx_Pt(30, 26), 0.4, 2.4, 12, "", "ABA"));
         at->height(6);
         at->build_draw();
         d.add_object(at);
         return at;
       }},
      {"path_text",
       [](YM_Drawing& d) {
         auto* t = colored(new YM_Trace_Text());
         t->str("ABg");
         const Gx_Pt path[] = {{16, 24}, {30, 30}, {46, 26}};
         t->pt_set(Gx_Pt_Set(3, path));
         t->att(1);
         t->space(7);
         t->height(7);
         t->build_draw();
         d.add_object(t);
         return t;
       }},
      {"tolerance_frame",
       [](YM_Drawing& d) {
         auto* f = colored(new YM_Tolerance(Gx_Pt(18, 40), "A%%vB"));
         f->set_height(4);
         f->build_draw();
         d.add_object(f);
         return f;
       }},
  };
}

struct Case {
  Kind kind;
  Op op;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.kind.name << " " << c.op.name;
}
// Seven kinds times eight transforms give 56 pairs, less the reflecting ones of the two kinds
// skipped below. Each Case holds copies of its Kind and Op, so nothing refers to the temporary
// vector that kinds() returns.
std::vector<Case> cases() {
  std::vector<Case> out;
  for (const Kind& k : kinds())
    for (const Op& o : kConformalOps) {
      // A path text lays its upright characters along the reflected path: only turns and
      // scales keep its picture.
      if (std::string(k.name) == "path_text" && o.reflects()) continue;
      // A multi-line text keeps reading forward (its layout does not mirror): see
      // MirroredMultiLineTextTurnsItsDirection.
      if (std::string(k.name) == "multi_line_text" && o.reflects()) continue;
      out.push_back({k, o});
    }
  return out;
}

class List_Transform_Kinds : public List_Font_Fixture,
                             public ::testing::WithParamInterface<Case> {};
class List_Transform_Kinds_Fields : public List_Font_Fixture {};

TEST_P(List_Transform_Kinds, PaintTheOldPictureThroughTheTransform) {
  const Case& c = GetParam();
  YM_Drawable* e = c.kind.make(drawing());
  // Painted before the call, since a rotation or scaling changes e itself and would leave no old
  // picture to compare with.
  const auto want = paint_on_dc(*e, api_list_test::tran_of(c.op), kSide, kSide);
  // Two blank pictures would match in both directions, so the comparison means something only if
  // enough was painted.
  ASSERT_GT(darvo_test::count_painted(want.pixels, 0xFFFFFF), 10);
  YM_Drawable* result = api_list_test::apply_op(c.op, e);
  ASSERT_NE(result, nullptr);
  const auto got = paint_on_dc(*result, entity_test::identity_view(), kSide, kSide);
  // This direction finds paint that should not be there; the one after it finds strokes that went
  // missing.
  EXPECT_EQ(unmatched_pixels(got.pixels, want.pixels), 0)
      << darvo_test::dump("got", got.pixels) << darvo_test::dump("want", want.pixels);
  EXPECT_EQ(unmatched_pixels(want.pixels, got.pixels), 0)
      << darvo_test::dump("got", got.pixels) << darvo_test::dump("want", want.pixels);
}

INSTANTIATE_TEST_SUITE_P(Kinds, List_Transform_Kinds, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs them unique, which the kind and transform joined by
                           // an underscore give.
                           return std::string(info.param.kind.name) + "_" + info.param.op.name;
                         });

TEST_F(List_Transform_Kinds_Fields, MirroredMultiLineTextTurnsItsDirection) {
  auto* mt = new YM_Mtext(Gx_Pt(2, 1), "AB");
  mt->direction(Gx_Vec(3, 0, 0));  // not a unit vector
  mt->build_draw();
  drawing().add_object(mt);
  Gx_Void_List list = list_of({mt});
  Gx_Void_List copies;
  // In the x axis (a = pi): the direction angle 0 becomes pi - 0 ... reduced(2a - 0) - pi.
  ASSERT_TRUE(api_ym_mirror_entity_list(list, Gx_Pt(0, 0), Gx_Uvec(Gx_Vec(1, 0, 0)), copies));
  auto* m = static_cast<YM_Mtext*>(copies.get(0));
  EXPECT_NEAR(m->direction_angle(), kPi, 1e-12);
  EXPECT_TRUE(std::isfinite(m->direction().x));
  EXPECT_TRUE(m->backword());
  EXPECT_DOUBLE_EQ(m->text_pos().y, -1);
  // Scaling by (1, 2) doubles its height and widths.
  const double height = mt->base_ht();
  // The mirror call left mt itself untouched, so its position is still (2, 1) and the y factor 2
  // takes y to 2.
  ASSERT_TRUE(api_ym_scale_entity_list(list, Gx_Pt(0, 0), 1, 2));
  EXPECT_DOUBLE_EQ(mt->base_ht(), 2 * height);
  EXPECT_DOUBLE_EQ(mt->text_pos().y, 2);
}

// The line from (1, 0) to (2, 0) is only a member of the group and not an entity of the drawing,
// so an extra step or entity would mean that the mirror had added the member copy on its own
// account.
TEST_F(List_Transform_Kinds_Fields, AGroupsMirrorCopyCarriesMirroredMembers) {
  auto* g = new YM_Group();
  auto* l = new YM_Line(Gx_Pt(1, 0), Gx_Pt(2, 0));
  l->build_draw();
  g->object_list().add(l);
  g->build_draw();
  drawing().add_object(g);
  const long count = drawing().open_obj_list().count();
  Gx_Void_List list = list_of({g});
  Gx_Void_List copies;
  recording(true);
  begin_command("mirror");
  ASSERT_TRUE(api_ym_mirror_entity_list(list, Gx_Pt(0, 0), Gx_Uvec(Gx_Vec(0, 1, 0)), copies));
  EXPECT_EQ(steps_in_current_command(), 1) << "the group copy's creation alone";
  end_command();
  ASSERT_EQ(copies.get_count(), 1);
  auto* copy = static_cast<YM_Group*>(copies.get(0));
  // Only the group copy joins the entity list; its mirrored line is reached through the copy's own
  // object_list().
  EXPECT_EQ(drawing().open_obj_list().count(), count + 1);
  ASSERT_EQ(copy->object_list().get_count(), 1);
  auto* member = static_cast<YM_Line*>(copy->object_list().get(0));
  EXPECT_NE(member, l);
  // get_point(-1) gives the line's first end: x = 1 reflected in the y axis is -1.
  EXPECT_DOUBLE_EQ(member->get_point(-1).x, -1);
  EXPECT_DOUBLE_EQ(l->get_point(-1).x, 1) << "the listed group's member stays";
  Gx_Void_List touched;
  // Undoing the single creation step is enough to remove the group copy with its member, and the
  // count returns to its old value.
  op().undo(touched);
  EXPECT_EQ(drawing().open_obj_list().count(), count);
}

// The line is reachable twice, through the group and directly from the list. One quarter turn
// takes its first end from (1, 0) to (0, 1); turning it once per route would end at (-1, 0).
TEST_F(List_Transform_Kinds_Fields, AMemberListedBesideItsGroupTurnsOnce) {
  auto* g = new YM_Group();
  auto* l = new YM_Line(Gx_Pt(1, 0), Gx_Pt(2, 0));
  l->build_draw();
  drawing().add_object(l);  // in the entity list and in the group
  g->object_list().add(l);
  g->build_draw();
  drawing().add_object(g);
  Gx_Void_List list = list_of({g, l});
  ASSERT_TRUE(api_ym_rotate_entity_list(list, Gx_Pt(0, 0), kPi / 2));
  EXPECT_NEAR(l->get_point(-1).x, 0, 1e-12);
  EXPECT_NEAR(l->get_point(-1).y, 1, 1e-12);
  // The line is held by both the group and the drawing's entity list; emptying the group leaves
  // the drawing as its one holder before tear-down.
  g->object_list().remove_all();
}

}  // namespace
