// Properties shared by multi-segment lines, points, solids and regular polygons, checked
// for every kind against independent oracles:
//  - a rotation, a mirror and a uniform scale given to the entity (then build_draw, or
//    mode 1 without it) paint the old picture seen through the same transform, within
//    one pixel;
//  - a snapshot, a change of every field, undo and redo give every field back.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ym_property_codes.h"
#include "entities/ym_lines.h"
#include "entities/ym_point.h"
#include "entities/ym_polygon.h"
#include "entities/ym_solid.h"
#include "platform/gx/gx_pt_list.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::Entity_Fixture;

// Side of the square picture in pixels. The largest reach is the 1.3 scale about (32, 32): the
// vertex at x = 20 goes to 32 - 12 * 1.3 = 16.4 and the one at 44 to 47.6, so no shape is cut off
// at the border.
constexpr int kSide = 64;

// One row per entity type. The tests see the entity only as a YM_Geom, and the casts inside the
// three functions must match the type that make() returns, since static_cast does not check it.
struct Kind {
  const char* name;
  std::function<std::unique_ptr<YM_Geom>()> make;  // a new entity, not yet built
  std::function<void(YM_Geom&)> change;            // changes every field of its own
  // Flattens the entity's own state to numbers, so that two states can be compared with one vector
  // comparison.
  std::function<std::vector<double>(YM_Geom&)> fields;
};

void add_pt(std::vector<double>& out, const Gx_Pt& p) {
  out.insert(out.end(), {p.x, p.y, p.z});
}

// The count goes first, so sets of different length differ even where their leading points agree.
// Four points give 1 + 4 * 3 = 13 numbers.
std::vector<double> vertex_fields(const Gx_Pt_Set& s) {
  std::vector<double> out{static_cast<double>(s.count)};
  for (int i = 0; i < s.count; ++i) add_pt(out, s.points[i]);
  return out;
}

// The position in this list is the test parameter, so the range at the end of the file has to grow
// with it.
std::vector<Kind> kinds() {
  return {
      {"lines",
       [] {
         auto l = std::make_unique<YM_Lines>();
         const Gx_Pt v[] = {{20, 20}, {44, 24}, {40, 44}, {24, 40}};
         l->init(4, v);
         return l;
       },
       [](YM_Geom& g) {
         auto& l = static_cast<YM_Lines&>(g);
         const Gx_Pt v[] = {{1, 2, 3}, {4, 5, 6}};
         l.init(2, v);
         l.closed(true);
       },
       [](YM_Geom& g) {
         auto& l = static_cast<YM_Lines&>(g);
         std::vector<double> f = vertex_fields(l.pt_set());
         f.push_back(l.closed());
         return f;
       }},
      {"multi-segment lines that are never built",
       [] {
         auto l = std::make_unique<YM_Mlines>();
         const Gx_Pt v[] = {{20, 20}, {44, 30}, {30, 44}};
         l->init(3, v);
         return l;
       },
       [](YM_Geom& g) {
         // Changes the vertex count from 3 to 5 without passing any vertices, the other form of
         // init().
         static_cast<YM_Lines&>(g).init(5);
         static_cast<YM_Lines&>(g).closed(true);
       },
       [](YM_Geom& g) {
         auto& l = static_cast<YM_Lines&>(g);
         std::vector<double> f = vertex_fields(l.pt_set());
         f.push_back(l.closed());
         // Adds 1 for the derived type next to the fields that are read through the YM_Lines base.
         f.push_back(dynamic_cast<YM_Mlines*>(&g) != nullptr);
         return f;
       }},
      {"point",
       [] {
         auto p = std::make_unique<YM_Point>(Gx_Pt(40, 26));
         p->size(3);
         p->point_type(2);
         return p;
       },
       [](YM_Geom& g) {
         auto& p = static_cast<YM_Point&>(g);
         p.position(Gx_Pt(1, 2, 3));
         p.size(7);
         p.point_type(4);
       },
       [](YM_Geom& g) {
         auto& p = static_cast<YM_Point&>(g);
         std::vector<double> f;
         add_pt(f, p.position());
         f.push_back(p.size());
         f.push_back(p.point_type());
         return f;
       }},
      {"solid",
       [] {
         return std::make_unique<YM_Solid>(Gx_Pt(22, 22), Gx_Pt(42, 24), Gx_Pt(44, 40),
                                           Gx_Pt(26, 38));
       },
       [](YM_Geom& g) {
         const Gx_Pt c[] = {{1, 1}, {5, 1}, {3, 4}};
         // Drops from four corners to three, so undo has to bring back the count as well as the
         // coordinates.
         static_cast<YM_Solid&>(g).corners().init(3, c);
       },
       [](YM_Geom& g) { return vertex_fields(static_cast<YM_Solid&>(g).corners()); }},
      {"regular polygon",
       [] {
         auto p = std::make_unique<YM_Polygon>();
         p->set_point(ym_polygon_code::kCentre, Gx_Pt(33, 31));
         p->set_real(ym_polygon_code::kRadius, 12);
         p->set_int(ym_polygon_code::kCount, 6);
         return p;
       },
       [](YM_Geom& g) {
         auto& p = static_cast<YM_Polygon&>(g);
         // Rotates and shifts through translate() rather than a setter, as the polygon has a
         // transform of its own that fields() reads too.
         p.translate(rotate_transf(0.4) * translate_transf(3, 1), 0);
         p.set_int(ym_polygon_code::kCount, 9);
         p.set_real(ym_polygon_code::kRadius, 2);
         p.center(Gx_Pt(7, 8, 9));
       },
       [](YM_Geom& g) {
         auto& p = static_cast<YM_Polygon&>(g);
         std::vector<double> f{static_cast<double>(p.count()), p.radius()};
         add_pt(f, p.center());
         // The nine affine numbers and the translation are listed with the count, radius and
         // centre, 17 numbers in all, so a transform that undo leaves behind shows up even when
         // the centre is right.
         const Gx_Tran& t = p.own_transform();
         for (int r = 0; r < 3; ++r)
           for (int c = 0; c < 3; ++c) f.push_back(t.affine(r, c));
         add_pt(f, Gx_Pt(t.translation()));
         return f;
       }},
  };
}

// The attributes every entity shares, and a change of each.
std::vector<double> general_fields(YM_Geom& g) {
  // Five values come from the shared attribute block and two straight from the entity. A new
  // attribute belongs both here and in change_general(): the test only demands that the two
  // vectors differ somewhere, so it will not report one that was left unchanged.
  const YM_General& a = g.general();
  return {static_cast<double>(a.color()),
          a.line_scale(),
          a.width(),
          a.thickness(),
          static_cast<double>(a.display_width()),
          static_cast<double>(g.draw_direction),
          static_cast<double>(g.host_tags[0])};
}

void change_general(YM_Geom& g) {
  YM_General& a = g.general();
  a.color(0x345678);
  a.line_scale(2.5);
  a.width(0.75);
  a.thickness(4);
  a.display_width(3);
  g.draw_direction = 1;
  g.host_tags[0] = 42;
}

class Segment_Kinds : public Entity_Fixture, public ::testing::WithParamInterface<int> {
 protected:
  // Returns a copy because the list is a temporary that dies with this call. The name stays valid
  // after that, as it points to a string literal.
  Kind kind() const { return kinds()[static_cast<size_t>(GetParam())]; }
};

// GoogleTest does not accept spaces or hyphens in parameter names, so each such character becomes
// an underscore: "regular polygon" gives "regular_polygon".
std::string kind_name(const ::testing::TestParamInfo<int>& info) {
  std::string n = kinds()[static_cast<size_t>(info.param)].name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

// Painted pixels of a picture.
std::vector<POINT> painted(const ym_win::BitmapPixels& px, std::uint32_t background) {
  std::vector<POINT> out;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x)
      if (px.at(x, y) != background) out.push_back({x, y});
  return out;
}

// Pixels of a that have no painted pixel of b within one pixel.
int strays(const std::vector<POINT>& a, const ym_win::BitmapPixels& b, std::uint32_t background) {
  // Works in one direction only: a pixel missing from a is not noticed, and an empty a gives 0.
  // The caller therefore runs it both ways round.
  int n = 0;
  for (const POINT& p : a) {
    bool near = false;
    for (int dy = -1; dy <= 1 && !near; ++dy)
      for (int dx = -1; dx <= 1 && !near; ++dx) {
        const int x = p.x + dx, y = p.y + dy;
        // The bounds come first, because the neighbours of a border pixel can lie outside the
        // bitmap and at() must not be asked for them.
        near = x >= 0 && y >= 0 && x < b.width && y < b.height && b.at(x, y) != background;
      }
    n += !near;
  }
  return n;
}

TEST_P(Segment_Kinds, TransformsPaintTheTransformedPicture) {
  const Gx_Pt c(32, 32);
  // Products apply from left to right: the picture centre goes to the origin, the transform acts
  // there, and the centre goes back. Without this pair the shapes would turn about (0, 0) and
  // leave the picture.
  const Gx_Tran to = translate_transf(Gx_Pt() - c), back = translate_transf(c - Gx_Pt());
  struct Case {
    const char* what;
    Gx_Tran tran;
  } cases[] = {
      {"rotation", to * rotate_transf(0.6) * back},
      {"mirror", to * reflect_transf(Gx_Vec(1, 0.5, 0)) * back},
      {"uniform scale", to * scale_transf(1.3) * back},
  };
  const Gx_Tran view = entity_test::y_up_view(kSide);
  const std::uint32_t bg = background_pixel();
  for (const Case& tc : cases) {
    for (short mode : {0, 1}) {
      const std::string what =
          std::string(kind().name) + ", " + tc.what + ", mode " + std::to_string(mode);
      auto old = kind().make();
      old->build_draw();
      // The oracle: the entity itself is untouched, and the transform is put in front of the view
      // instead.
      const auto expected = paint_on_surface(*old, tc.tran * view, kSide, kSide);

      // A second, fresh entity, so that nothing from painting the first can carry over.
      auto moved = kind().make();
      moved->build_draw();
      moved->translate(tc.tran, mode);
      // Mode 1 moves the built data; any other mode leaves the rebuild to the caller.
      if (mode != 1) moved->build_draw();
      const auto actual = paint_on_surface(*moved, view, kSide, kSide);
      ASSERT_TRUE(actual.balanced()) << what;

      const auto a = painted(actual.pixels, bg), e = painted(expected.pixels, bg);
      // Two empty pictures would have no strays either way, so the oracle must have painted
      // something.
      ASSERT_GT(e.size(), 0u) << what;
      EXPECT_EQ(strays(a, expected.pixels, bg), 0)
          << what << " " << entity_test::dump("kinds_actual", actual.pixels) << " "
          << entity_test::dump("kinds_expected", expected.pixels);
      EXPECT_EQ(strays(e, actual.pixels, bg), 0)
          << what << " " << entity_test::dump("kinds_actual", actual.pixels) << " "
          << entity_test::dump("kinds_expected", expected.pixels);
    }
  }
}

TEST_P(Segment_Kinds, SnapshotUndoAndRedoRestoreEveryField) {
  auto e = kind().make();
  e->build_draw();
  const std::vector<double> before = kind().fields(*e), general_before = general_fields(*e);
  begin_command("change everything");
  // The snapshot has to be taken inside the command and before the first change; taken later it
  // would hold the new values, and undo would have nothing to go back to.
  e->bakup();
  kind().change(*e);
  change_general(*e);
  end_command();
  const std::vector<double> after = kind().fields(*e), general_after = general_fields(*e);
  // If the change did nothing, the comparisons after undo and redo would hold without proving
  // anything.
  ASSERT_NE(after, before) << kind().name;
  ASSERT_NE(general_after, general_before);

  Gx_Void_List touched;
  undo(touched);
  EXPECT_EQ(kind().fields(*e), before) << kind().name << ": undone";
  EXPECT_EQ(general_fields(*e), general_before) << kind().name << ": undone attributes";
  // Redo must follow the undo directly, and is compared with the state read after the change, not
  // with the first one.
  recorder()->redo(touched);
  EXPECT_EQ(kind().fields(*e), after) << kind().name << ": redone";
  EXPECT_EQ(general_fields(*e), general_after) << kind().name << ": redone attributes";
}

// Coordinates that are not finite or huge, and degenerate transforms: building, painting,
// picking, reading every code and copying stay defined (the sanitizers watch) and leave
// no GDI object behind.
TEST_P(Segment_Kinds, BadCoordinatesStayDefined) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    Gx_Tran tran;
  } cases[] = {
      {"huge", scale_transf(1e300)},
      {"not a number", translate_transf(nan, 0)},
      {"infinite", translate_transf(inf, -inf)},
      {"collapsed", scale_transf(0.0)},
      {"flattened", scale_transf(1.0, 0.0)},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(kind().name) + ", " + c.what;
    auto e = kind().make();
    e->build_draw();
    // The transform is applied twice, once before a rebuild and once on the built data. With
    // "huge" a coordinate of 20 becomes 2e301 and then overflows to infinity, so both very large
    // and infinite values are met.
    e->translate(c.tran, 0);
    e->build_draw();
    e->translate(c.tran, 1);
    const Gx_Tran view = entity_test::y_up_view(16);
    EXPECT_TRUE(paint_on_surface(*e, view).balanced()) << what;
    EXPECT_TRUE(paint_on_dc(*e, view).balanced()) << what;
    Gx_Pt_List picked;
    Gx_Pt snapped;
    int type = 0, sub = 0;
    // The results of these calls are not compared, because no answer is prescribed for such input;
    // the calls only have to return cleanly.
    e->pick(Gx_Pt(1, 1), picked, 1.0, snapped, type, sub);
    e->pick(Gx_Pt(nan, 1), picked, nan, snapped, type, sub);
    // The same codes go to all kinds, whether or not a kind knows them, so unknown codes are
    // covered too.
    for (int code : {-1, -2, -3, -4, 0, 1, 100}) e->get_point(code);
    for (int code : {-100, -101, -102, -103, -125}) e->get_real(code);
    // A null target makes copy_to() create the object, which then belongs to the caller.
    YM_Object* copy = nullptr;
    ASSERT_TRUE(e->copy_to(copy)) << what;
    delete copy;
    if (auto* solid = dynamic_cast<YM_Solid*>(e.get())) {
      // The three offsets run one after another on the same solid, each starting from the corners
      // the one before left.
      solid->offset(1.0);
      solid->offset(nan);
      solid->offset(1e300);
    }
    if (auto* lines = dynamic_cast<YM_Lines*>(e.get())) {
      lines->add_or_remove_pt(Gx_Pt(nan, 0));
      lines->set_begin_pos(Gx_Pt(inf, 0));
    }
  }
}

// Range excludes its end, so this gives 0 to 4, the indices of the five kinds. A sixth kind runs
// only when the end becomes 6, and an end beyond the list would index past it.
INSTANTIATE_TEST_SUITE_P(All, Segment_Kinds, ::testing::Range(0, 5), kind_name);

}  // namespace
