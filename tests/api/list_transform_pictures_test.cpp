// Pictures of mirrored, turned and scaled entities: for each kind and each transform, the
// entity that the list function produced paints (on a recording DC) what an entity of the
// same kind built directly from the transformed data paints, within one pixel. The
// transformed data are worked out here from the geometry (points moved, angles mapped,
// sizes by the factors), not through the engine's transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "api/ym_api.h"
#include "core/ym_property_codes.h"
#include "core/ym_system_resource.h"
#include "entities/ym_arc.h"
#include "entities/ym_circle.h"
#include "entities/ym_ellipse.h"
#include "entities/ym_insert.h"
#include "entities/ym_line.h"
#include "entities/ym_lines.h"
#include "entities/ym_point.h"
#include "entities/ym_polygon.h"
#include "entities/ym_polyline.h"
#include "entities/ym_solid.h"
#include "hatch/ym_hatch.h"
#include "platform/gx/gx_loop.h"
#include "tests/api/list_fixture.h"
#include "tests/api/list_ops.h"
#include "tests/text/text_fixture.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"

namespace {

using api_list_test::Act;
using api_list_test::List_Fixture;
using api_list_test::Op;
using api_list_test::unmatched_pixels;
// Compares what mirror, rotate and scale make of basic entities with entities built directly from
// transformed data. Each Kind supplies two builders: make() puts the entity into the drawing,
// expect() works out the same shape after an Op and hands it over on its own. The test runs the
// list call, picks the listed entity or its mirror copy as the result, and paints both sides with
// an identity view. Texts have no such second builder, so their test paints the old text through
// the transform before the call, as the wanted picture.
constexpr double kPi = std::numbers::pi;
constexpr int kSide = 64;

struct Kind {
  const char* name;
  std::function<YM_Drawable*(YM_Drawing&)> make;  // the entity (built, added)
  // Gets no drawing: the expected entity is owned by the caller and stays outside the drawing the
  // list call works on.
  std::function<std::unique_ptr<YM_Drawable>(const Op&)> expect;
};

// Some scales have factors of different size, so each expect() has to decide whether a size
// follows fx(), fy() or both. A circle has one radius and follows the x factor alone: under
// scale_uneven 8 becomes 8 * 1.25 = 10, and the y factor moves only the centre.
const Op kOps[] = {
    {"mirror_vertical", Act::kMirror, {32, 32}, kPi / 2, 0},
    {"mirror_slanted", Act::kMirror, {30, 34}, kPi / 6, 0},
    {"rotate_30", Act::kRotate, {32, 32}, kPi / 6, 0},
    {"rotate_quarter", Act::kRotate, {28, 30}, kPi / 2, 0},
    {"scale_up", Act::kScale, {32, 32}, 1.5, 1.5},
    {"scale_uneven", Act::kScale, {32, 32}, 1.25, 0.75},
    {"scale_flip_x", Act::kScale, {32, 32}, -1.2, 1},
    {"scale_flip_y", Act::kScale, {32, 32}, 1, -0.8},
    {"scale_half_turn", Act::kScale, {32, 32}, -1, -1},
};

// Builds the display before the entity joins the drawing. own() does the same for an expected
// entity but hands it to a unique_ptr instead, so it is deleted when the test ends.
template <class T>
T* built(YM_Drawing& d, T* e) {
  e->general().color(0x0000FF);  // solids and hatches fill in their own colour
  e->build_draw();
  d.add_object(e);
  return e;
}
template <class T>
std::unique_ptr<YM_Drawable> own(T* e) {
  e->general().color(0x0000FF);
  e->build_draw();
  return std::unique_ptr<YM_Drawable>(e);
}

std::vector<Kind> kinds() {
  // Captured by value below, because the lambdas outlive this function and a reference to the
  // local array would dangle.
  const Gx_Pt lines_v[] = {{20, 22}, {34, 20}, {40, 34}, {26, 40}};
  return {
      {"line", [](YM_Drawing& d) { return built(d, new YM_Line(Gx_Pt(20, 22), Gx_Pt(42, 34))); },
       [](const Op& op) {
         return own(new YM_Line(op.apply(Gx_Pt(20, 22)), op.apply(Gx_Pt(42, 34))));
       }},
      {"lines",
       [lines_v](YM_Drawing& d) {
         auto* l = new YM_Lines(0);
         l->init(4, lines_v);
         return built(d, l);
       },
       [lines_v](const Op& op) {
         Gx_Pt v[4];
         for (int i = 0; i < 4; ++i) v[i] = op.apply(lines_v[i]);
         auto* l = new YM_Lines(0);
         l->init(4, v);
         return own(l);
       }},
      {"point", [](YM_Drawing& d) { return built(d, new YM_Point(Gx_Pt(24, 38))); },
       [](const Op& op) { return own(new YM_Point(op.apply(Gx_Pt(24, 38)))); }},
      {"circle", [](YM_Drawing& d) { return built(d, new YM_Circle(Gx_Pt(30, 28), 8)); },
       [](const Op& op) { return own(new YM_Circle(op.apply(Gx_Pt(30, 28)), 8 * op.fx())); }},
      {"arc", [](YM_Drawing& d) { return built(d, new YM_Arc(Gx_Pt(30, 30), 10, 0.3, 2.0)); },
       [](const Op& op) {
         // A reflection reverses the sense of the sweep, so the new start comes from the old end.
         // For mirror_vertical an angle t becomes pi - t: 0.3 goes to 2.84 and 2.0 to 1.14, and
         // the arc runs from 1.14 to 2.84.
         const double s = op.reflects() ? op.map_angle(2.0) : op.map_angle(0.3);
         const double e = op.reflects() ? op.map_angle(0.3) : op.map_angle(2.0);
         return own(new YM_Arc(op.apply(Gx_Pt(30, 30)), 10 * op.fx(), s, e));
       }},
      {"ellipse", [](YM_Drawing& d) { return built(d, new YM_Ellipse(Gx_Pt(30, 30), 12, 6, 0.4)); },
       [](const Op& op) {
         // Scaling takes the radii along the scaled axis vectors, the rotation stays
         // (before the reflection of the signs).
         const double c = std::cos(0.4), s = std::sin(0.4);
         // The major axis vector is 12 * (c, s), and its length after scaling gives the new
         // radius; the minor axis is 6 * (-s, c). With factors 1.25 and 0.75 the radii become
         // about 14.25 and 5.07.
         const double a = 12 * std::hypot(op.fx() * c, op.fy() * s);
         const double b = 6 * std::hypot(op.fx() * s, op.fy() * c);
         return own(new YM_Ellipse(op.apply(Gx_Pt(30, 30)), a, b, op.map_angle(0.4)));
       }},
      {"elliptical_arc",
       [](YM_Drawing& d) {
         return built(d, new YM_Ellipse_Arc(Gx_Pt(30, 30), 12, 7, 0.0, 0.5, 3.0, Gx_Pt(), Gx_Pt()));
       },
       [](const Op& op) {
         // Polar angles from the major axis: a reflection maps (S, E) to (-E, -S).
         const double s = op.reflects() ? -3.0 : 0.5;
         // The sweep keeps its size: (0.5, 3.0) becomes (-3.0, -0.5), still 2.5 radians. As the
         // rotation is 0 the axes lie on x and y, so each radius takes one factor directly.
         const double e = op.reflects() ? -0.5 : 3.0;
         return own(new YM_Ellipse_Arc(op.apply(Gx_Pt(30, 30)), 12 * op.fx(), 7 * op.fy(),
                                       op.map_angle(0.0), s, e, Gx_Pt(), Gx_Pt()));
       }},
      {"polyline",
       [](YM_Drawing& d) {
         auto* v = new YM_Pline_Pos[3];
         v[0].point = {20, 24};
         v[0].bulge = 0.6;
         v[1].point = {36, 26};
         v[2].point = {40, 40};
         return built(d, new YM_Polyline(false, 3, v));
       },
       [](const Op& op) {
         auto* v = new YM_Pline_Pos[3];
         v[0].point = op.apply(Gx_Pt(20, 24));
         // The sign of a bulge tells on which side of the chord the arc lies; a reflection swaps
         // the sides, so the sign flips while the size stays 0.6.
         v[0].bulge = op.reflects() ? -0.6 : 0.6;
         v[1].point = op.apply(Gx_Pt(36, 26));
         v[2].point = op.apply(Gx_Pt(40, 40));
         return own(new YM_Polyline(false, 3, v));
       }},
      {"solid",
       [](YM_Drawing& d) {
         return built(d, new YM_Solid(Gx_Pt(22, 22), Gx_Pt(38, 24), Gx_Pt(36, 36), Gx_Pt(24, 34)));
       },
       [](const Op& op) {
         return own(new YM_Solid(op.apply(Gx_Pt(22, 22)), op.apply(Gx_Pt(38, 24)),
                                 op.apply(Gx_Pt(36, 36)), op.apply(Gx_Pt(24, 34))));
       }},
      {"polygon",
       [](YM_Drawing& d) {
         auto* p = new YM_Polygon();
         p->center(Gx_Pt(30, 30));
         p->set_real(ym_polygon_code::kRadius, 10);
         p->set_int(ym_polygon_code::kCount, 6);
         return built(d, p);
       },
       [](const Op& op) {
         // The pentagon's ring: first corner straight below the centre.
         Gx_Pt v[6];
         // A count of 6 stands for five sides here: the step is a fifth of a turn, from (30, 20)
         // at i = 0, and i = 5 lands on the first corner again to close the ring.
         for (int i = 0; i < 6; ++i) {
           const double t = -kPi / 2 + i * 2 * kPi / 5;
           v[i] = op.apply(Gx_Pt(30 + 10 * std::cos(t), 30 + 10 * std::sin(t)));
         }
         auto* l = new YM_Lines(0);
         l->init(6, v);
         return own(l);
       }},
      {"insert",
       [](YM_Drawing& d) {
         auto* b = new YM_Block(Gx_Pt(0, 0), YM_String("shape"), YM_String("d"));
         d.block_list().add_tail(b);
         auto* m = new YM_Line(Gx_Pt(0, 0), Gx_Pt(10, 6));
         m->build_draw();
         b->object_list().add_tail(m);
         b->build_draw();
         auto* ins = new YM_Insert(Gx_Pt(24, 26), 0.0, 1.5, 1.0, 1.0);
         ins->block(b);
         return built(d, ins);
       },
       [](const Op& op) {
         // The member runs from (0, 0) to (10, 6) in the block; the insert's factors 1.5 and 1
         // make that (15, 6), so the line to expect goes from (24, 26) to (39, 32) before the
         // transform.
         return own(new YM_Line(op.apply(Gx_Pt(24, 26)), op.apply(Gx_Pt(24 + 15, 26 + 6))));
       }},
      {"solid_hatch",
       [](YM_Drawing& d) {
         auto* h = new YM_Hatch();
         const Gx_Pt sq[] = {{24, 24}, {38, 24}, {38, 36}, {24, 36}};
         h->loop_add(new Gx_Loop(sq, 4));
         h->get_hatchtype()->name() = "SOLID";
         h->set_solidfill(true);
         return built(d, h);
       },
       [](const Op& op) {
         auto* h = new YM_Hatch();
         // The corners are mapped in their old order, so a reflection reverses the way round the
         // loop but not the area it encloses.
         const Gx_Pt sq[] = {op.apply(Gx_Pt(24, 24)), op.apply(Gx_Pt(38, 24)),
                             op.apply(Gx_Pt(38, 36)), op.apply(Gx_Pt(24, 36))};
         h->loop_add(new Gx_Loop(sq, 4));
         h->get_hatchtype()->name() = "SOLID";
         h->set_solidfill(true);
         return own(h);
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

// Twelve kinds times nine transforms: 108 cases, with none left out.
std::vector<Case> cases() {
  std::vector<Case> out;
  for (const Kind& k : kinds())
    for (const Op& o : kOps) out.push_back({k, o});
  return out;
}

class List_Transform_Pictures : public List_Fixture, public ::testing::WithParamInterface<Case> {};

TEST_P(List_Transform_Pictures, MatchTheEntityBuiltFromTheTransformedData) {
  const Case& c = GetParam();
  YM_Drawable* e = c.kind.make(drawing());
  Gx_Void_List list = list_of({e});
  Gx_Void_List copies;
  // Rotation and scaling work on the listed entity, so result starts as e; only a mirror leaves e
  // alone and delivers a new entity through copies.
  YM_Drawable* result = e;
  switch (c.op.act) {
    case Act::kMirror:
      ASSERT_TRUE(api_ym_mirror_entity_list(
          list, c.op.at, Gx_Uvec(Gx_Vec(std::cos(c.op.p1), std::sin(c.op.p1), 0)), copies));
      ASSERT_EQ(copies.get_count(), 1);
      result = static_cast<YM_Drawable*>(copies.get(0));
      EXPECT_NE(result, e);
      break;
    case Act::kRotate:
      ASSERT_TRUE(api_ym_rotate_entity_list(list, c.op.at, c.op.p1));
      break;
    case Act::kScale:
      ASSERT_TRUE(api_ym_scale_entity_list(list, c.op.at, c.op.p1, c.op.p2));
      break;
  }
  std::unique_ptr<YM_Drawable> expected = c.kind.expect(c.op);
  const auto got = paint_on_dc(*result, entity_test::identity_view(), kSide, kSide);
  const auto want = paint_on_dc(*expected, entity_test::identity_view(), kSide, kSide);
  // Guards against two empty pictures passing as equal.
  EXPECT_GT(darvo_test::count_painted(want.pixels, 0xFFFFFF), 0);
  EXPECT_EQ(unmatched_pixels(got.pixels, want.pixels), 0)
      << darvo_test::dump("got", got.pixels) << darvo_test::dump("want", want.pixels);
  EXPECT_EQ(unmatched_pixels(want.pixels, got.pixels), 0)
      << darvo_test::dump("got", got.pixels) << darvo_test::dump("want", want.pixels);
}

INSTANTIATE_TEST_SUITE_P(Kinds, List_Transform_Pictures, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                           return std::string(info.param.kind.name) + "_" + info.param.op.name;
                         });

}  // namespace

// ---- texts ----------------------------------------------------------------------------
// A text's picture after the call is the old picture seen through the transform (the
// strokes moved point by point), within one pixel. Fonts: the text suites' generated
// compiled fonts (tests/text/text_fixture.h).

namespace {

class List_Text_Pictures : public api_list_test::List_Font_Fixture,
                           public ::testing::WithParamInterface<Op> {};

TEST_P(List_Text_Pictures, MatchTheOldPictureThroughTheTransform) {
  const Op& op = GetParam();
  auto* text = new YM_Text(Gx_Pt(18, 26), YM_String("ABgA"));
  YM_Text_Style style("t", "txt.shx", "genbig.shx", 10, 1, 0.2, 0, 0, 0, 1, 1);
  text->init_text_style(&style);
  text->general().color(0x0000FF);
  add(text);
  ASSERT_NE(text->draw_node(), nullptr) << "the font gave no strokes";
  // Has to come before the switch: rotate and scale rewrite the text in place, and this picture is
  // the only record of how it looked.
  const auto want = paint_on_dc(*text, api_list_test::tran_of(op), kSide, kSide);
  Gx_Void_List list = list_of({text});
  Gx_Void_List copies;
  YM_Drawable* result = text;
  switch (op.act) {
    case Act::kMirror:
      ASSERT_TRUE(api_ym_mirror_entity_list(
          list, op.at, Gx_Uvec(Gx_Vec(std::cos(op.p1), std::sin(op.p1), 0)), copies));
      result = static_cast<YM_Drawable*>(copies.get(0));
      break;
    case Act::kRotate:
      ASSERT_TRUE(api_ym_rotate_entity_list(list, op.at, op.p1));
      break;
    case Act::kScale:
      ASSERT_TRUE(api_ym_scale_entity_list(list, op.at, op.p1, op.p2));
      break;
  }
  const auto got = paint_on_dc(*result, entity_test::identity_view(), kSide, kSide);
  EXPECT_GT(darvo_test::count_painted(want.pixels, 0xFFFFFF), 20);
  EXPECT_EQ(unmatched_pixels(got.pixels, want.pixels), 0)
      << darvo_test::dump("got", got.pixels) << darvo_test::dump("want", want.pixels);
  EXPECT_EQ(unmatched_pixels(want.pixels, got.pixels), 0)
      << darvo_test::dump("got", got.pixels) << darvo_test::dump("want", want.pixels);
}

// Texts run through all of kOps, uneven scales included, since the wanted picture comes from
// moving the old strokes and needs no transformed data worked out by hand.
INSTANTIATE_TEST_SUITE_P(Ops, List_Text_Pictures, ::testing::ValuesIn(kOps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
