// Multi-segment lines: vertex codes, writers and their steps, pick and snap types, copies
// into the same class, translation of the vertices, the start of a ring, adding and
// removing vertices, and painting.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ym_line_type.h"
#include "core/ym_property_codes.h"
#include "core/ym_sub_command.h"
#include "core/ym_undo_cmds.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_line.h"
#include "entities/ym_lines.h"
#include "entities/ym_point.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_qdc.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::Entity_Fixture;

constexpr double kPi = 3.14159265358979323846;

void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what,
               double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// A fatal assertion in a helper leaves the helper only, and the calling test goes on. That is
// enough here, since the loop must not read past the vertices when the counts differ.
void expect_vertices(const YM_Lines& l, const std::vector<Gx_Pt>& expected,
                     const std::string& what) {
  ASSERT_EQ(l.count(), static_cast<int>(expected.size())) << what;
  for (size_t i = 0; i < expected.size(); ++i)
    expect_pt(l.points()[i], expected[i], what + " vertex " + std::to_string(i));
}

// A chain of the given vertices.
template <class T = YM_Lines>
std::unique_ptr<T> chain(const std::vector<Gx_Pt>& v) {
  auto l = std::make_unique<T>();
  // Callers pass temporary vectors, so the chain needs its own copy of the vertices to outlive
  // this call. For an empty vector the count is 0 and data() may be null, which init has to
  // accept.
  l->init(static_cast<int>(v.size()), v.data());
  return l;
}

using Lines_Test = Entity_Fixture;

// ---- property codes ---------------------------------------------------------------------

TEST_F(Lines_Test, ReadsVertexAndMeasureCodes) {
  // Length is 3 + 4 = 7. The area is that of the triangle, 3 * 4 / 2 = 6, although the chain is
  // open, so it is measured as if closed. The angle is 0 and thus belongs to the first segment, as
  // the direction from first to last vertex would be atan2(4, 3). The box centre drops z.
  auto l = chain({{0, 0, 1}, {3, 0, 1}, {3, 4, 1}});
  l->build_draw();
  struct Case {
    int code;
    Gx_Pt expected;
  } points[] = {
      {0, {0, 0, 1}},
      {2, {3, 4, 1}},
      {3, {}},  // no such vertex
      {ym_lines_code::kFirst, {0, 0, 1}},
      {ym_lines_code::kLast, {3, 4, 1}},
      {ym_lines_code::kBoxCentre, {1.5, 2, 0}},
      {ym_lines_code::kBoxCentre2, {1.5, 2, 0}},
      {ym_entity_code::kBoxLt, {0, 4, 0}},
  };
  for (const Case& c : points)
    expect_pt(l->get_point(c.code), c.expected, "code " + std::to_string(c.code));
  EXPECT_DOUBLE_EQ(l->get_real(ym_lines_code::kLength), 7.0);
  EXPECT_DOUBLE_EQ(l->get_real(ym_lines_code::kArea), 6.0);
  EXPECT_DOUBLE_EQ(l->get_real(ym_lines_code::kAngle), 0.0);
  EXPECT_EQ(l->get_int(ym_lines_code::kCount), 3);
  expect_pt(l->start(), Gx_Pt(0, 0, 1), "start slot");
  expect_pt(l->end(), Gx_Pt(3, 4, 1), "end slot");

  // The first segment points straight down. The angle is given as 3*pi/2 and not -pi/2, the same
  // range as for a single segment.
  auto down = chain({{1, 1}, {1, -1}});
  EXPECT_NEAR(down->get_real(ym_lines_code::kAngle), 3 * kPi / 2, 1e-12);
}

// Zero and one vertex are the sizes at which a loop over segments has nothing to do and an index
// of count - 1 can become -1. Reads must answer 0 or the origin, and building or picking must get
// through without touching a vertex that does not exist. With one vertex the write to kLast does
// move it, to (9, 9), still far from the cursor.
TEST_F(Lines_Test, ShortChainsAnswerZeroAndTheOrigin) {
  for (int n : {0, 1}) {
    auto l = chain(std::vector<Gx_Pt>(static_cast<size_t>(n), Gx_Pt(2, 3)));
    const std::string what = std::to_string(n) + " vertices";
    EXPECT_EQ(l->get_real(ym_lines_code::kLength), 0.0) << what;
    EXPECT_EQ(l->get_real(ym_lines_code::kAngle), 0.0) << what;
    EXPECT_EQ(l->get_real(ym_lines_code::kArea), 0.0) << what;
    EXPECT_EQ(l->get_int(ym_lines_code::kCount), n) << what;
    l->set_point(ym_lines_code::kLast, Gx_Pt(9, 9));  // nothing to write on an empty chain
    if (n == 0) expect_pt(l->get_point(ym_lines_code::kLast), Gx_Pt(), what);
    l->build_draw();
    Gx_Pt_List picked;
    Gx_Pt snapped;
    int type = 0, sub = 0;
    EXPECT_EQ(l->pick(Gx_Pt(50, 50), picked, 1.0, snapped, type, sub), 0) << what;
  }
}

TEST_F(Lines_Test, NullAndNegativeConstructorInput) {
  // A negative count is taken as 0 instead of reaching an allocation. A null array with a positive
  // count still makes that many vertices, all at the origin.
  YM_Lines none(-5);
  EXPECT_EQ(none.count(), 0);
  YM_Lines l;
  l.init(3, nullptr);  // three vertices at the origin
  expect_vertices(l, {{}, {}, {}}, "null array");
  YM_Mlines m(2);
  EXPECT_EQ(m.count(), 2);
}

// ---- writers and their steps --------------------------------------------------------------

TEST_F(Lines_Test, PointWritersRecordStepsThatUndoAndRedo) {
  // Six writes leave five steps. An index past the last vertex is dropped before recording, while
  // a negative code that nothing handles is still recorded. Undo must therefore run through steps
  // that changed nothing without moving a vertex.
  auto l = chain({{0, 0}, {10, 0}, {10, 10}});
  l->build_draw();
  begin_command("edit");
  l->set_point(1, Gx_Pt(5, 5));
  l->set_point(ym_lines_code::kFirst, Gx_Pt(-1, 0));
  l->set_point(ym_lines_code::kLast, Gx_Pt(10, 11));
  l->set_point(ym_lines_code::kBoxCentre, Gx_Pt(7, 7));  // ignored, recorded all the same
  l->set_point(3, Gx_Pt(7, 7));                          // no such vertex: no step
  l->set_point(-1000, Gx_Pt(7, 7));                      // unknown code: ignored, recorded
  end_command();
  EXPECT_EQ(steps_in_current_command(), 5);
  expect_vertices(*l, {{-1, 0}, {5, 5}, {10, 11}}, "written");
  Gx_Void_List touched;
  undo(touched);
  expect_vertices(*l, {{0, 0}, {10, 0}, {10, 10}}, "undone");
  // The written chain would have its corner at (-1, 11). Getting (0, 10) back shows that undo
  // rebuilds the box and does not stop at the vertices.
  expect_pt(l->rect().lt, Gx_Pt(0, 10), "undo rebuilds the box");
  recorder()->redo(touched);
  expect_vertices(*l, {{-1, 0}, {5, 5}, {10, 11}}, "redone");
}

// ---- pick -------------------------------------------------------------------------------

TEST_F(Lines_Test, PickSnapsToVerticesBeforeSegments) {
  // Vertices are all tried before the segments. The cursor (0.6, 0.05) is only 0.05 from the first
  // segment and about 0.6 from the vertex (0, 0), yet the vertex wins with type 22. A point on a
  // segment answers 60. The tolerance is strict, so exactly 1.0 misses. (5, 5) lies inside the box
  // but 5 away from both segments.
  struct Case {
    const char* what;
    Gx_Pt cursor;
    int hit, type;
    Gx_Pt snapped;
  } cases[] = {
      {"vertex", {10.3, 0.2}, 1, 22, {10, 0}},
      {"vertex even with a segment nearer", {0.6, 0.05}, 1, 22, {0, 0}},
      {"segment", {5, 0.5}, 1, 60, {5, 0}},
      {"second segment", {9.5, 6}, 1, 60, {10, 6}},
      {"at the tolerance from a segment", {5, 1.0}, 0, 0, {}},
      {"far", {5, 5}, 0, 0, {}},
  };
  auto l = chain({{0, 0}, {10, 0}, {10, 10}});
  for (const Case& c : cases) {
    Gx_Pt_List picked;
    Gx_Pt snapped(-99, -99);
    int type = -1, sub = -7;
    EXPECT_EQ(l->pick(c.cursor, picked, 1.0, snapped, type, sub), c.hit) << c.what;
    if (c.hit) {
      EXPECT_EQ(type, c.type) << c.what;
      expect_pt(snapped, c.snapped, c.what);
    } else {
      EXPECT_EQ(type, -1) << c.what;
      expect_pt(snapped, Gx_Pt(-99, -99), c.what);
    }
  }
}

// ---- build and copies ----------------------------------------------------------------------

TEST_F(Lines_Test, BuildKeepsTheVerticesAndMakesBoxAndDashedNode) {
  auto l = chain({{4, 1}, {1, 5}, {6, 2}});
  // Unlike a single segment, a chain keeps no second array for display, so the address must
  // survive a build. A change to a vertex is a change to the point set as well.
  const Gx_Pt* vertices = l->points();
  l->build_draw();
  EXPECT_EQ(l->points(), vertices);  // the vertices are the point set
  expect_pt(l->rect().lt, Gx_Pt(1, 5), "lt");
  expect_pt(l->rect().rb, Gx_Pt(6, 1), "rb");
  EXPECT_EQ(l->draw_node(), nullptr);
  YM_Line_Type dashed;
  dashed.init_data("A,2,-2");
  l->general().line_type(&dashed);
  l->build_draw();
  ASSERT_NE(l->draw_node(), nullptr);
  EXPECT_EQ(l->draw_node()->draw_node_id(), YM_Draw_Node::kDrawLinesSets);
}

TEST_F(Lines_Test, MlinesAreNeverBuiltNorPicked) {
  // YM_Mlines answers with the same id as YM_Lines, so the id cannot tell the two apart and code
  // that cares has to ask for the class. The cursor is exactly on a vertex and still misses.
  // Measures such as the length keep working.
  auto m = chain<YM_Mlines>({{0, 0}, {10, 0}});
  m->build_draw();
  EXPECT_EQ(m->object_id(), YM_Object::kIdLines);
  expect_pt(m->rect().rb, Gx_Pt(), "no box");
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  EXPECT_EQ(m->pick(Gx_Pt(0, 0), picked, 1.0, snapped, type, sub), 0);
  EXPECT_DOUBLE_EQ(m->get_real(ym_lines_code::kLength), 10.0);
}

TEST_F(Lines_Test, CopiesAreExactCopiesOfTheSameClass) {
  // A multi-segment line that cannot be built or picked must not come back from a copy,
  // a snapshot or a mirror as one that paints and snaps.
  std::unique_ptr<YM_Lines> sources[] = {chain<YM_Lines>({{1, 2}, {3, 4}, {5, 0}}),
                                         chain<YM_Mlines>({{1, 2}, {3, 4}, {5, 0}})};
  for (auto& src : sources) {
    src->closed(true);
    src->general().color(0x123456);
    YM_Object* target = nullptr;
    ASSERT_TRUE(src->copy_to(target));
    std::unique_ptr<YM_Object> owned(target);
    // The class is asked for with dynamic_cast because both classes share one id. The copy is made
    // through a YM_Lines pointer, so the right class has to come from the source object.
    const bool mlines = dynamic_cast<YM_Mlines*>(src.get()) != nullptr;
    EXPECT_EQ(dynamic_cast<YM_Mlines*>(target) != nullptr, mlines);
    auto* copy = static_cast<YM_Lines*>(target);
    expect_vertices(*copy, {{1, 2}, {3, 4}, {5, 0}}, "clone");
    EXPECT_TRUE(copy->closed());
    EXPECT_EQ(copy->general().color(), 0x123456);
    EXPECT_NE(copy->points(), src->points());  // its own array
  }
  // An existing target takes the count too (longer and shorter).
  for (int n : {1, 7}) {
    auto src = chain({{1, 2}, {3, 4}, {5, 0}});
    auto existing = std::make_unique<YM_Lines>(n);
    YM_Object* target = existing.get();
    ASSERT_TRUE(src->copy_to(target));
    EXPECT_EQ(target, existing.get());
    expect_vertices(*existing, {{1, 2}, {3, 4}, {5, 0}}, "existing of " + std::to_string(n));
    expect_vertices(*src, {{1, 2}, {3, 4}, {5, 0}}, "source");
  }
  // A target of another kind is refused and left alone.
  auto src = chain({{1, 2}, {3, 4}});
  // The refusal has to come before anything is written: a point has no vertex array to fill, so
  // the call returns false and the position stays at (9, 9).
  YM_Point other(Gx_Pt(9, 9));
  YM_Object* target = &other;
  EXPECT_FALSE(src->copy_to(target));
  expect_pt(other.position(), Gx_Pt(9, 9), "other kind");
}

TEST_F(Lines_Test, BuildByParamGivesASegmentAtTheOrigin) {
  // A chain has no parameters along its length: asked for the piece from 1 to 2, it hands back a
  // new segment with its end at the origin and still reports success. The caller owns it. A target
  // that is not a single segment, here the chain itself, is refused with false.
  auto l = chain({{1, 2}, {3, 4}});
  YM_Geom* target = nullptr;
  ASSERT_TRUE(l->build_by_param(target, 1.0, 2.0));
  std::unique_ptr<YM_Geom> owned(target);
  ASSERT_EQ(target->object_id(), YM_Object::kIdLine);
  expect_pt(static_cast<YM_Line*>(target)->end(), Gx_Pt(), "end");
  YM_Geom* wrong = l.get();
  EXPECT_FALSE(l->build_by_param(wrong, 1.0, 2.0));
}

// ---- translate -----------------------------------------------------------------------------

TEST_F(Lines_Test, TranslateMovesTheVerticesOnceInEitherMode) {
  // The vertices are also the built point set, so moving the ends and the set separately would
  // shift them twice, with (0, 0) ending at (10, 2). The box follows in both modes: its corner
  // goes from (0, 2) to (5, 3).
  for (short mode : {0, 1}) {
    auto l = chain({{0, 0}, {2, 0}, {2, 2}});
    l->build_draw();
    l->translate(translate_transf(5, 1), mode);
    const std::string what = "mode " + std::to_string(mode);
    expect_vertices(*l, {{5, 1}, {7, 1}, {7, 3}}, what);
    expect_pt(l->rect().lt, Gx_Pt(5, 3), what + " box");
  }
  // Mode 1 moves a dashed node with the vertices.
  YM_Line_Type dashed;
  dashed.init_data("A,2,-2");
  auto l = chain({{0, 0}, {20, 0}});
  l->general().line_type(&dashed);
  l->build_draw();
  l->translate(translate_transf(0, 5), 1);
  ASSERT_NE(l->draw_node(), nullptr);
  // The node's box is computed afresh from the moved dashes. The chain lay on y 0 and moved up by
  // 5, so 5 is expected. A node left behind would answer 0 and paint the dashes at the old place.
  l->draw_node()->build_rect();
  ASSERT_NE(l->draw_node()->rect(), nullptr);
  EXPECT_NEAR(l->draw_node()->rect()->rb.y, 5.0, 1e-9);
}

// ---- start of a ring -----------------------------------------------------------------------

TEST_F(Lines_Test, SetBeginPosTurnsOnlyRings) {
  // A ring is a chain whose last vertex repeats the first. Turning it drops the repeat, rotates
  // the rest and repeats the new start, so A B C A turned to C becomes C A B C and the count stays
  // the same. An open chain is left alone, because rotating it would join its two ends and change
  // its shape. A position without a vertex changes nothing.
  struct Case {
    const char* what;
    std::vector<Gx_Pt> before;
    Gx_Pt at;
    std::vector<Gx_Pt> after;
  } cases[] = {
      {"ring", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {1, 1}, {{1, 1}, {0, 0}, {1, 0}, {1, 1}}},
      {"ring at its second vertex",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
       {1, 0},
       {{1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}}},
      {"ring at its start",
       {{0, 0}, {1, 0}, {1, 1}, {0, 0}},
       {0, 0},
       {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
      {"open chain", {{0, 0}, {1, 0}, {1, 1}}, {1, 0}, {{0, 0}, {1, 0}, {1, 1}}},
      {"no vertex there",
       {{0, 0}, {1, 0}, {1, 1}, {0, 0}},
       {5, 5},
       {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
  };
  for (const Case& c : cases) {
    auto l = chain(c.before);
    l->set_begin_pos(c.at);
    expect_vertices(*l, c.after, c.what);
  }
}

// ---- adding and removing vertices ----------------------------------------------------------

TEST_F(Lines_Test, AddOrRemovePtTogglesVertices) {
  // A position on a vertex removes it, and one close to a segment inserts it as given, (5, 0.05),
  // without moving it onto the segment. At (0.01, 0) neither happens. In the x row the point lies
  // past the end of the first segment, so the search goes on to the second. Two vertices are the
  // minimum and stay. Removing the start of a ring closes it again on the next vertex, so five
  // become four.
  const std::vector<Gx_Pt> l3 = {{0, 0}, {10, 0}, {10, 10}};
  struct Case {
    const char* what;
    std::vector<Gx_Pt> before;
    Gx_Pt at;
    std::vector<Gx_Pt> after;
  } cases[] = {
      {"near the first segment", l3, {5, 0.05}, {{0, 0}, {5, 0.05}, {10, 0}, {10, 10}}},
      {"on the second segment", l3, {10, 5.05}, {{0, 0}, {10, 0}, {10, 5.05}, {10, 10}}},
      {"too close to a vertex", l3, {0.01, 0}, l3},
      {"beyond the end of a segment in x goes on",
       {{0, 0}, {10, 0}, {10.08, -5}},
       {10.05, 0},
       {{0, 0}, {10, 0}, {10.05, 0}, {10.08, -5}}},
      {"far from every segment", l3, {5, 5}, l3},
      {"a vertex is removed", l3, {10, 0}, {{0, 0}, {10, 10}}},
      {"two vertices stay", {{0, 0}, {10, 0}}, {10, 0}, {{0, 0}, {10, 0}}},
      {"the start of a ring goes with its repeat",
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
       {0, 0},
       {{10, 0}, {10, 10}, {0, 10}, {10, 0}}},
      {"the end of an open chain", l3, {10, 10}, {{0, 0}, {10, 0}}},
  };
  for (const Case& c : cases) {
    auto l = chain(c.before);
    begin_command("toggle");
    l->add_or_remove_pt(c.at);
    end_command();
    expect_vertices(*l, c.after, c.what);
    // The snapshot is taken before it is known whether anything will change, so calls without
    // effect also leave one step. Undo has to restore the number of vertices as well as their
    // positions.
    EXPECT_EQ(steps_in_current_command(), 1) << c.what << ": a snapshot in every case";
    Gx_Void_List touched;
    undo(touched);
    expect_vertices(*l, c.before, std::string(c.what) + " undone");
  }
}

// ---- painting ------------------------------------------------------------------------------

TEST_F(Lines_Test, PaintsItsSegments) {
  // The whole chain goes out as one Polyline with three points, not one call per segment. Each leg
  // covers 8 pixels: x 1 to 8 on the first, y 1 to 8 on the second, and the final point (9, 9) is
  // left out, which makes 16. The surface gives the same number.
  auto l = chain({{1, 1}, {9, 1}, {9, 9}});
  l->build_draw();
  const auto on_dc = paint_on_dc(*l, entity_test::identity_view());
  ASSERT_TRUE(on_dc.balanced());
  const auto polylines = entity_test::calls_named(on_dc.calls, "Polyline");
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(polylines[0].points.size(), 3u);
  EXPECT_EQ(entity_test::count_pixels(on_dc.pixels, 0x000000), 16)
      << entity_test::dump("lines_dc", on_dc.pixels);

  const auto on_surface = paint_on_surface(*l, entity_test::identity_view());
  ASSERT_TRUE(on_surface.balanced());
  const std::uint32_t ink = entity_test::rgb(l->general().color());
  EXPECT_EQ(on_surface.pixels.at(5, 1), ink)
      << entity_test::dump("lines_surface", on_surface.pixels);
  EXPECT_EQ(on_surface.pixels.at(9, 5), ink)
      << entity_test::dump("lines_surface", on_surface.pixels);
  EXPECT_EQ(entity_test::count_painted(on_surface.pixels, background_pixel()), 16)
      << entity_test::dump("lines_surface", on_surface.pixels);
}

TEST_F(Lines_Test, KeyPointsMarkEveryVertex) {
  // The chain is never built, so the marks are placed from the vertices alone. Each plus has 9
  // pixels, and the vertices are 9 or more apart, so the marks do not overlap and three of them
  // make 27.
  auto l = chain({{3, 3}, {12, 3}, {12, 12}});
  Gx_Qdc qdc;
  qdc.set_hwnd(window());
  qdc.SetDrawRect(0, 0, 16, 16);
  ASSERT_TRUE(qdc.resize());
  qdc.SetColor(0x00FF00, false);
  l->draw_key_point(nullptr, qdc, entity_test::identity_view());
  const auto px = ym_win::dc_pixels(qdc.GetDC());
  const std::uint32_t green = entity_test::rgb(0x00FF00);
  EXPECT_EQ(entity_test::count_pixels(px, green), 27) << entity_test::dump("lines_keys", px);
  EXPECT_EQ(px.at(12, 12), green);
}

}  // namespace
