// Polylines: property codes, bulge arcs (their circle, direction and point counts), the
// centre line of open and closed chains, wide outlines (effective widths, mitres, bevels,
// winding fill), picks, transforms against the transformed picture, exact copies, undo
// of snapshots, appending and bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ym_property_codes.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_line.h"
#include "entities/ym_polyline.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/win/gdi.h"
#include "tests/entities/curve_support.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::Entity_Fixture;

constexpr double kPi = 3.14159265358979323846;

// Passing a tolerance of 0 asks for exact equality, which the bulge arc tests use for the points
// that must be the vertices themselves and not computed neighbours.
void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what,
               double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// One vertex in short form, in the order x, y, bulge, start width, end width. Fields left out are
// 0, so {4, 0} starts a straight thin segment, and {0, 0, 0.5, 1, 2} an arc of bulge 0.5 whose
// width goes from 1 to 2. The values describe the segment that leaves the vertex.
struct V {
  double x, y, bulge = 0, sw = 0, ew = 0;
};

// A polyline of those vertices (owned by the caller).
std::unique_ptr<YM_Polyline> make(std::initializer_list<V> vs, bool closed = false) {
  // The array goes to the constructor together with its length and is not freed here. The vertices
  // come out with z 0, so a test that needs a height sets it afterwards through pline_pos().
  auto* a = new YM_Pline_Pos[vs.size()];
  size_t i = 0;
  for (const V& v : vs) {
    a[i].point = Gx_Pt(v.x, v.y, 0);
    a[i].bulge = v.bulge;
    a[i].start_width = v.sw;
    a[i].end_width = v.ew;
    ++i;
  }
  return std::make_unique<YM_Polyline>(closed, vs.size(), a);
}

bool same_record(const YM_Pline_Pos& a, const YM_Pline_Pos& b) {
  // Fields are compared with == and no tolerance, since a copy or a restored snapshot has nothing
  // to round. A record holding a NaN never equals anything, itself included.
  return a.point.x == b.point.x && a.point.y == b.point.y && a.point.z == b.point.z &&
         a.bulge == b.bulge && a.start_width == b.start_width && a.end_width == b.end_width;
}

// Every field a polyline copy must carry, compared with EXPECTs.
void expect_same_polyline(const YM_Polyline& a, const YM_Polyline& b, const std::string& what) {
  EXPECT_EQ(a.count(), b.count()) << what;
  EXPECT_EQ(a.closed(), b.closed()) << what;
  EXPECT_EQ(a.fittype(), b.fittype()) << what;
  EXPECT_EQ(a.global_width(), b.global_width()) << what;
  EXPECT_EQ(a.general().color(), b.general().color()) << what;
  EXPECT_EQ(a.general().line_scale(), b.general().line_scale()) << what;
  EXPECT_EQ(a.general().width(), b.general().width()) << what;
  EXPECT_EQ(a.general().display_width(), b.general().display_width()) << what;
  // Without this return the loop would read past the end of the shorter vertex array.
  if (a.count() != b.count()) return;
  for (unsigned long i = 0; i < a.count(); ++i)
    EXPECT_TRUE(same_record(a.pline_pos()[i], b.pline_pos()[i])) << what << ", vertex " << i;
}

using Polyline_Test = Entity_Fixture;

// ---- property codes ---------------------------------------------------------------------

TEST_F(Polyline_Test, ReadsItsCodes) {
  auto pl = make({{0, 0}, {4, 0}, {4, 3}}, true);
  pl->global_width(0.5);
  pl->build_draw();
  expect_pt(pl->get_point(0), Gx_Pt(0, 0), "vertex 0");
  expect_pt(pl->get_point(2), Gx_Pt(4, 3), "vertex 2");
  // Three vertices have the indexes 0 to 2, so 3 is the first index out of range; reading it
  // yields the origin.
  expect_pt(pl->get_point(3), Gx_Pt(), "past the last vertex: the origin");
  expect_pt(pl->get_point(ym_polyline_code::kFirstVertex), Gx_Pt(0, 0), "first");
  expect_pt(pl->get_point(ym_polyline_code::kLastVertex), Gx_Pt(4, 3), "last");
  // The top left corner combines the smallest x with the largest y: 0 and 3.
  expect_pt(pl->get_point(ym_entity_code::kBoxLt), Gx_Pt(0, 3), "box from the base");
  EXPECT_DOUBLE_EQ(pl->get_real(ym_polyline_code::kLength), 12.0);  // 4 + 3 + 5, closed
  // A right triangle with legs 4 and 3: 4 * 3 / 2 = 6.
  EXPECT_DOUBLE_EQ(pl->get_real(ym_polyline_code::kArea), 6.0);
  EXPECT_EQ(pl->get_real(ym_polyline_code::kGlobalWidth), 0.5);
  EXPECT_EQ(pl->get_int(ym_polyline_code::kVertexCount), 3);
  EXPECT_EQ(pl->get_int(ym_entity_code::kColor), pl->general().color());

  // With no vertices, the first and last vertex codes have no record to read and must still
  // answer, with the origin.
  YM_Polyline empty;
  expect_pt(empty.get_point(ym_polyline_code::kFirstVertex), Gx_Pt(), "no vertex");
  expect_pt(empty.get_point(ym_polyline_code::kLastVertex), Gx_Pt(), "no vertex");
  EXPECT_EQ(empty.get_real(ym_polyline_code::kLength), 0.0);
  EXPECT_EQ(empty.get_int(ym_polyline_code::kVertexCount), 0);
}

TEST_F(Polyline_Test, PointWritersSetXAndYOnlyAndRecordNothing) {
  auto pl = make({{0, 0}, {4, 0}, {4, 3}});
  // Set directly, as the point writers do not touch z. The write below passes z 9, and the 7 set
  // here must survive it.
  pl->pline_pos()[1].point.z = 7;
  recording(true);
  begin_command();
  pl->set_point(1, Gx_Pt(5, 6, 9));
  pl->set_point(ym_polyline_code::kFirstVertex, Gx_Pt(-1, -2));
  pl->set_point(ym_polyline_code::kLastVertex, Gx_Pt(8, 8));
  pl->set_point(3, Gx_Pt(100, 100));   // no such vertex
  pl->set_point(-4, Gx_Pt(100, 100));  // not a writable code
  // Recording is on and a command is open, so a writer that took a snapshot would be counted here.
  // Polygon's point writer does take one, so the two classes differ.
  EXPECT_EQ(steps_in_current_command(), 0);
  end_command();
  recording(false);
  expect_pt(pl->get_point(1), Gx_Pt(5, 6, 7), "z kept");
  expect_pt(pl->get_point(0), Gx_Pt(-1, -2), "first");
  expect_pt(pl->get_point(2), Gx_Pt(8, 8), "last");
  // The write to index 3 must neither change a vertex nor append one.
  EXPECT_EQ(pl->count(), 3u);
}

TEST_F(Polyline_Test, EveryRealWriteIsIgnored) {
  auto pl = make({{0, 0}, {4, 0}});
  pl->global_width(1.5);
  // The values are read before the writes, so the test depends on no particular default for the
  // line scale or the width.
  const double scale = pl->general().line_scale(), width = pl->general().width();
  for (long code : {-100L, -101L, -105L, -122L, -124L, 0L}) pl->set_real(code, 42.0);
  EXPECT_EQ(pl->global_width(), 1.5);
  EXPECT_EQ(pl->general().line_scale(), scale);
  EXPECT_EQ(pl->general().width(), width);
}

// ---- bulge arcs ---------------------------------------------------------------------------

TEST_F(Polyline_Test, HalfCircleOfBulgeOne) {
  // A bulge is the tangent of a quarter of the arc's angle, so 1 means a half circle. Over the
  // chord from (0, 0) to (2, 0) it has its centre at (1, 0), radius 1 and length pi.
  auto pl = make({{0, 0, 1}, {2, 0}});
  pl->build_draw();
  const Gx_Pt_Set& line = pl->edge();
  // 36 arc points (e = 1 + trunc(10 pi) = 32 -> 32 / 5 + 30), then the last vertex.
  ASSERT_EQ(line.count, 37);
  expect_pt(line[0], Gx_Pt(0, 0), "starts on the first vertex", 0);
  expect_pt(line[35], Gx_Pt(2, 0), "the run ends on the next vertex", 0);
  expect_pt(line[36], Gx_Pt(2, 0), "then the vertex itself", 0);
  double lowest = 0;
  for (int i = 0; i < line.count; ++i) {
    EXPECT_NEAR(distance(line[i], Gx_Pt(1, 0)), 1.0, 1e-12) << i;
    lowest = std::min(lowest, line[i].y);
  }
  // With 36 evenly spaced points the bottom falls between two samples, each about 2.6 degrees to
  // the side at y = -0.999, so the tolerance must be wider than rounding error alone would need.
  EXPECT_NEAR(lowest, -1.0, 0.01) << "a positive bulge from left to right passes below";
}

// The points of every arc lie on the bulge circle, centre on the chord's right-hand
// normal, radius |c| (1 + b^2) / (4 |b|), within 1e-9 relative.
TEST_F(Polyline_Test, ArcPointsLieOnTheBulgeCircle) {
  struct Case {
    Gx_Pt p, q;
    double b;
  } cases[] = {
      {Gx_Pt(0, 0), Gx_Pt(2, 0), 1.0},
      {Gx_Pt(0, 0), Gx_Pt(2, 0), -1.0},
      {Gx_Pt(1, 2), Gx_Pt(5, -3), 0.3},
      {Gx_Pt(1, 2), Gx_Pt(5, -3), -0.05},
      {Gx_Pt(-7, 4), Gx_Pt(-6, 9), 2.5},
      {Gx_Pt(0, 0), Gx_Pt(0, 1), 40.0},
      {Gx_Pt(1e5, 1e5), Gx_Pt(1e5 + 3, 1e5), 0.7},
      {Gx_Pt(0, 0), Gx_Pt(1000, 0), 1e-4},
      {Gx_Pt(0, 0), Gx_Pt(0.01, 0.02), -3.0},
  };
  for (const Case& c : cases) {
    auto pl = make({{c.p.x, c.p.y, c.b}, {c.q.x, c.q.y}});
    pl->build_draw();
    // The reference circle is worked out apart from the entity, in long double, which on platforms
    // where it is wider than double keeps its rounding well under the 1e-9 checked.
    const long double cx = c.q.x - c.p.x, cy = c.q.y - c.p.y;
    const long double chord = std::sqrt(cx * cx + cy * cy);
    const long double b = c.b;
    const long double r = chord * (1 + b * b) / (4 * std::fabs(b));
    // The centre is the chord's middle moved by k times the chord turned a quarter to the right.
    // For bulge 1, k is 0 and the centre is the middle itself. For bulge 0.3 from (1, 2) to (5,
    // -3), k is -0.758, the centre about (6.79, 2.53) and the radius about 5.82.
    const long double k = (b - 1 / b) / 4;
    const long double ox = c.p.x + cx / 2 + cy * k, oy = c.p.y + cy / 2 - cx * k;
    const Gx_Pt_Set& line = pl->edge();
    ASSERT_GE(line.count, 4) << c.b;
    double turn = 0;  // signed sum of the turns seen from the centre
    for (int i = 0; i < line.count; ++i) {
      const long double dx = line[i].x - ox, dy = line[i].y - oy;
      EXPECT_NEAR(static_cast<double>(std::sqrt(dx * dx + dy * dy) / r), 1.0, 1e-9)
          << "bulge " << c.b << " point " << i;
      if (i > 0) {
        const double a0 = std::atan2(static_cast<double>(line[i - 1].y - oy),
                                     static_cast<double>(line[i - 1].x - ox));
        const double a1 = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
        // The remainder brings the difference into the range from -pi to pi, so a step across the
        // jump of atan2 from pi to -pi counts as the small turn it is and not as almost a full
        // circle.
        turn += std::remainder(a1 - a0, 2 * kPi);
      }
    }
    // The signed sum checks direction as well as size: bulge 1 gives pi, -1 gives -pi, and 40
    // about 6.18, nearly a full circle. An arc drawn the wrong way round its circle would pass the
    // radius check but not this one.
    EXPECT_NEAR(turn, 4 * std::atan(c.b), 1e-6) << "sweep and direction of bulge " << c.b;
  }
}

// e = 1 + trunc(10 * arc length): e <= 2 -> 100, 3..29 -> e, 30..99 -> e / 5 + 30,
// 100..199 -> 100, 200 and more -> 200.
TEST_F(Polyline_Test, ArcPointCountsFollowTheTable) {
  struct Case {
    int e;  // wanted 1 + trunc(10 * length)
    int points;
  } cases[] = {{1, 100}, {2, 100}, {3, 3},     {4, 4},     {29, 29},   {30, 36},   {31, 36},
               {35, 37}, {99, 49}, {100, 100}, {199, 100}, {200, 200}, {1000, 200}};
  for (const Case& c : cases) {
    // A half circle (bulge 1) of length (e - 0.5) / 10: chord = 2 * length / pi.
    const double length = (c.e - 0.5) / 10.0;
    const double chord = 2 * length / kPi;
    auto pl = make({{0, 0, 1}, {chord, 0}});
    pl->build_draw();
    // One more than the arc's points, because the last vertex is added after the run although the
    // run already ends on it.
    EXPECT_EQ(pl->edge().count, c.points + 1) << "e = " << c.e;
  }
  // Lengths of 0.15 and 0.25 (the two documented examples).
  for (auto [length, points] : {std::pair{0.15, 100}, std::pair{0.25, 3}}) {
    auto pl = make({{0, 0, 1}, {2 * length / kPi, 0}});
    pl->build_draw();
    EXPECT_EQ(pl->edge().count, points + 1) << length;
  }
  // Huge arcs: the count is taken in double and stays at 200 (no integer overflow).
  for (double chord : {3e8, 1e20, 1e300}) {
    auto pl = make({{0, 0, 1}, {chord, 0}});
    pl->build_draw();
    // At most 200 arc points and the last vertex. The lower bound of 2 also accepts a straight
    // segment for such lengths.
    EXPECT_LE(pl->edge().count, 201) << chord;
    EXPECT_GE(pl->edge().count, 2) << chord;
  }
}

TEST_F(Polyline_Test, DegenerateBulgesAreStraight) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Two points mean that the segment was drawn straight: the start vertex, then the last one. The
  // arc's height is half the chord times the bulge, 1e-7 for the second case. In the last case the
  // chord is 2e308, beyond the largest double of about 1.8e308, so it becomes infinite although
  // both ends are finite.
  struct Case {
    const char* what;
    V a, b;
    int count;
  } cases[] = {
      {"coincident vertices", {3, 3, 1}, {3, 3}, 2},
      {"arc height below resabs", {0, 0, 1e-7}, {2, 0}, 2},
      {"bulge below resabs", {0, 0, 5e-7}, {2, 0}, 2},
      {"NaN bulge", {0, 0, nan}, {2, 0}, 2},
      {"infinite bulge", {0, 0, inf}, {2, 0}, 2},
      {"chord past the double range", {-1e308, 0, 1}, {1e308, 0}, 2},
  };
  for (const Case& c : cases) {
    auto pl = make({c.a, c.b});
    pl->build_draw();
    ASSERT_EQ(pl->edge().count, c.count) << c.what;
    expect_pt(pl->edge()[0], Gx_Pt(c.a.x, c.a.y), c.what);
    expect_pt(pl->edge()[1], Gx_Pt(c.b.x, c.b.y), c.what);
  }
  // A huge finite bulge is an almost full circle of a huge radius: bounded, finite.
  for (double b : {1e300, -1e300}) {
    auto pl = make({{0, 0, b}, {1, 0}});
    pl->build_draw();
    EXPECT_EQ(pl->edge().count, 201) << b;
    // The radius is near 2.5e299 and fits a double, but the square of the bulge in (1 + b^2) / (4
    // |b|) does not. Finite points therefore need a calculation that never forms that square.
    for (int i = 0; i < pl->edge().count; ++i)
      ASSERT_TRUE(std::isfinite(pl->edge()[i].x) && std::isfinite(pl->edge()[i].y)) << b;
  }
}

// ---- the centre line ------------------------------------------------------------------------

TEST_F(Polyline_Test, LastVertexAlwaysEndsAnOpenCentreLine) {
  // A bulge on the last vertex of an open polyline has no segment to shape.
  auto straight_before = make({{0, 0}, {2, 0}, {4, 0, 1}});
  straight_before->build_draw();
  ASSERT_EQ(straight_before->edge().count, 3);
  expect_pt(straight_before->edge()[2], Gx_Pt(4, 0), "last vertex kept");

  auto arc_before = make({{0, 0}, {2, 0, 1}, {4, 0, -0.5}});
  arc_before->build_draw();
  const Gx_Pt_Set& line = arc_before->edge();
  expect_pt(line[line.count - 1], Gx_Pt(4, 0), "ends on the last vertex");
  // The first vertex for the straight segment, 36 points for a half circle over a chord of 2, and
  // the closing last vertex. The bulge of -0.5 on that vertex adds nothing.
  EXPECT_EQ(line.count, 1 + 36 + 1);
}

TEST_F(Polyline_Test, ClosedChains) {
  // Three segments give four points, since the closing segment ends on a repeat of the first
  // vertex.
  auto triangle = make({{0, 0}, {4, 0}, {4, 3}}, true);
  triangle->build_draw();
  ASSERT_EQ(triangle->edge().count, 4);
  expect_pt(triangle->edge()[3], Gx_Pt(0, 0), "first vertex repeated at the end");

  // A bulge on the last vertex of a closed polyline shapes the closing segment.
  auto closing_arc = make({{0, 0}, {2, 0, 0}, {2, 2, 1}}, true);
  closing_arc->build_draw();
  const Gx_Pt_Set& line = closing_arc->edge();
  expect_pt(line[line.count - 1], Gx_Pt(0, 0), "the arc ends on the first vertex");
  // The closing chord from (2, 2) to (0, 0) is about 2.83 long and its half circle about 4.44,
  // which gives 39 points. Drawn straight, the whole chain would have just 4.
  EXPECT_GT(line.count, 10);

  auto single = make({{1, 1, 1}});
  single->build_draw();
  EXPECT_EQ(single->edge().count, 0) << "fewer than two vertices build nothing";
}

TEST_F(Polyline_Test, RebuildReusesThePointArray) {
  auto pl = make({{0, 0, 0.5}, {10, 0}, {10, 10}});
  pl->build_draw();
  const Gx_Pt* before = pl->edge().points;
  // Moving the last vertex changes the length of a straight segment, which has no effect on the
  // number of points, so the array must stay where it is.
  pl->set_point(2, Gx_Pt(12, 9));
  pl->build_draw();
  EXPECT_EQ(pl->edge().points, before);
  expect_pt(pl->edge()[pl->edge().count - 1], Gx_Pt(12, 9), "rebuilt in place");
}

TEST_F(Polyline_Test, PaintsItsCentreLine) {
  // A half circle of radius 6 below (8, 10) and a straight tail to (14, 2).
  auto pl = make({{2, 10, 1}, {14, 10}, {14, 2}});
  pl->general().color(0x00FF00);
  pl->build_draw();
  const auto view = entity_test::y_up_view(16);
  const auto surface = paint_on_surface(*pl, view);
  EXPECT_TRUE(surface.balanced());
  const std::uint32_t green = entity_test::rgb(0x00FF00);
  // The bottom of the arc, drawing (8, 4.006) between samples, is pixel (8, 10) (truncated
  // toward zero); (14, 6) on the tail is (14, 9).
  EXPECT_EQ(surface.pixels.at(8, 10), green) << entity_test::dump("pl_surface", surface.pixels);
  EXPECT_EQ(surface.pixels.at(14, 9), green) << entity_test::dump("pl_surface", surface.pixels);
  // Pixel (8, 8) is drawing (8, 7), between the chord at y 10 and the bottom of the arc at y 4; a
  // filled shape would paint it.
  EXPECT_NE(surface.pixels.at(8, 8), green) << "the inside stays empty";
  const auto dc = paint_on_dc(*pl, view);
  EXPECT_TRUE(dc.balanced());
  const auto lines = entity_test::calls_named(dc.calls, "Polyline");
  ASSERT_EQ(lines.size(), 1u) << "one polyline with the caller's pen";
  EXPECT_GT(lines[0].points.size(), 10u);
  // Black, not the entity's green: a thin centre line on a device context is drawn with the pen
  // the caller has selected, whereas the surface picture above uses the entity colour.
  EXPECT_EQ(dc.pixels.at(8, 10), 0x000000u) << entity_test::dump("pl_dc", dc.pixels);
}

// ---- wide outlines ---------------------------------------------------------------------------

// The filled node of a wide polyline (null when it has none).
const YM_Draw_Lines_Sets* wide_node(const YM_Polyline& pl) {
  // A dynamic_cast of a null pointer gives null, so the one null result covers three cases: no
  // node at all, a node of another class, and a node that is not filled.
  auto* node = dynamic_cast<const YM_Draw_Lines_Sets*>(pl.draw_node());
  return node && node->is_fill() ? node : nullptr;
}

TEST_F(Polyline_Test, GlobalWidthMitresTheOuterCorners) {
  auto pl = make({{0, 0}, {10, 0}, {10, 10}});
  pl->global_width(2);
  pl->build_draw();
  const YM_Draw_Lines_Sets* node = wide_node(*pl);
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->get_count(), 2);
  ASSERT_EQ(node->get_pt_count(0), 5);
  ASSERT_EQ(node->get_pt_count(1), 5);
  // Each piece is a closed four-sided outline of five points: right side at the start, right side
  // at the end, left side at the end, left side at the start, and the first again. Here a runs (0,
  // -1), (11, -1), (9, 1), (0, 1), (0, -1), since a width of 2 puts the sides 1 from the centre
  // line.
  const Gx_Pt* a = node->get_pts(0);
  const Gx_Pt* b = node->get_pts(1);
  // Right-hand side of the first segment is y = -1, of the second x = 11: they meet at
  // (11, -1); the inner sides at (9, 1).
  expect_pt(a[1], Gx_Pt(11, -1), "outer mitre");
  expect_pt(b[0], Gx_Pt(11, -1), "shared outer mitre");
  expect_pt(b[4], Gx_Pt(11, -1), "closing corner too");
  expect_pt(a[2], Gx_Pt(9, 1), "inner mitre");
  expect_pt(b[3], Gx_Pt(9, 1), "shared inner mitre");
  // The box is the centre line's only.
  expect_pt(pl->rect().lt, Gx_Pt(0, 10), "box lt");
  expect_pt(pl->rect().rb, Gx_Pt(10, 0), "box rb");
  // The effective widths are not written back.
  EXPECT_EQ(pl->pline_pos()[0].start_width, 0.0);
  EXPECT_EQ(pl->pline_pos()[1].end_width, 0.0);
  // A rebuild after a change shows the new outline (the node's box included).
  const_cast<YM_Draw_Lines_Sets*>(node)->build_rect();
  pl->set_point(2, Gx_Pt(10, 20));
  pl->build_draw();
  // Fetch the node again after a build and do not use the earlier pointer, since build_draw may
  // replace or drop the node, as the width of 0 further down shows.
  node = wide_node(*pl);
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->get_count(), 2);
  expect_pt(node->get_pts(1)[2], Gx_Pt(9, 20), "moved end corner");
  if (!pl->draw_node()->rect()) pl->draw_node()->build_rect();  // no stale box either way
  ASSERT_NE(pl->draw_node()->rect(), nullptr);
  EXPECT_DOUBLE_EQ(pl->draw_node()->rect()->lt.y, 20.0);
  pl->global_width(0);
  pl->build_draw();
  EXPECT_EQ(wide_node(*pl), nullptr) << "a global width set back to 0 draws thin again";
  EXPECT_EQ(pl->draw_node(), nullptr);
}

TEST_F(Polyline_Test, WedgeAndTaperedArc) {
  // A start width of 0 and an end width of 4 put the corners 0 and then 2 from the centre line, so
  // both start corners fall on the first vertex and the piece is a triangle.
  auto wedge = make({{0, 0, 0, 0, 4}, {10, 0}});
  wedge->build_draw();
  const YM_Draw_Lines_Sets* node = wide_node(*wedge);
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->get_count(), 1);
  const Gx_Pt* q = node->get_pts(0);
  expect_pt(q[0], Gx_Pt(0, 0), "the tip");
  expect_pt(q[1], Gx_Pt(10, -2), "wide end");
  expect_pt(q[2], Gx_Pt(10, 2), "wide end");

  // Along an arc the width runs from the start width to the end width at its last point.
  auto arc = make({{0, 0, 1, 0, 2}, {10, 0}});
  arc->build_draw();
  node = wide_node(*arc);
  ASSERT_NE(node, nullptr);
  // A wide arc is a row of short pieces, so the width at the next vertex is found in the last one,
  // between its points 1 and 2, the two corners at its end.
  const int last = node->get_count() - 1;
  ASSERT_EQ(node->get_pt_count(last), 5);
  const Gx_Pt* end = node->get_pts(last);
  EXPECT_NEAR(distance(end[1], end[2]), 2.0, 1e-9) << "full end width at the next vertex";
}

TEST_F(Polyline_Test, SharpTurnsAreBevelledNotSpiked) {
  struct Case {
    const char* what;
    Gx_Pt turn;
  } cases[] = {
      {"almost a reversal", Gx_Pt(0, 0.01)},
      {"a reversal within resnor", Gx_Pt(0, 1e-11)},
      {"an exact reversal", Gx_Pt(0, 0)},
      {"a sharp 20 degree turn", Gx_Pt(10 - 10 * std::cos(0.35), 10 * std::sin(0.35))},
  };
  for (const Case& c : cases) {
    auto pl = make({{0, 0}, {10, 0}, {c.turn.x, c.turn.y}});
    pl->global_width(1);
    pl->build_draw();
    const YM_Draw_Lines_Sets* node = wide_node(*pl);
    ASSERT_NE(node, nullptr) << c.what;
    for (int i = 0; i < node->total(); ++i) {
      const Gx_Pt& p = node->all_pts()[i];
      // This keeps x between -2 and 12. For the 20 degree case a full mitre would reach 0.5 /
      // sin(0.175), about 2.87, from the corner at x = 10 and end near x = 12.8, so an unlimited
      // mitre fails here.
      EXPECT_LE(std::fabs(p.x - 5), 5 + 2.0) << c.what;
      EXPECT_LE(std::fabs(p.y), 2.0 + std::fabs(c.turn.y)) << c.what;
    }
    // Two segments make two pieces, so any count above 2 means an extra one was put in at the
    // corner.
    EXPECT_GT(node->get_count(), 2) << c.what << ": a bevel closes the outer side";
  }
  // A gentle turn is mitred: no bevel piece.
  auto gentle = make({{0, 0}, {10, 0}, {20, 3}});
  gentle->global_width(1);
  gentle->build_draw();
  ASSERT_NE(wide_node(*gentle), nullptr);
  // This path turns by about 17 degrees at (10, 0), so the mitre is hardly longer than half the
  // width, and the two segments remain the sole pieces.
  EXPECT_EQ(wide_node(*gentle)->get_count(), 2);
}

TEST_F(Polyline_Test, WideOutlineFillsWhereItCrossesItself) {
  // Two pieces overlap around (8, 8): an alternate fill would leave that square empty.
  auto pl = make({{2, 8}, {14, 8}, {14, 2}, {8, 2}, {8, 14}});
  pl->global_width(3);
  pl->general().color(0x0000FF);
  pl->build_draw();
  const auto view = entity_test::y_up_view(16);
  const auto surface = paint_on_surface(*pl, view);
  EXPECT_TRUE(surface.balanced());
  // Drawing (8, 8) is pixel (8, 7).
  EXPECT_EQ(surface.pixels.at(8, 7), entity_test::rgb(0x0000FF))
      << entity_test::dump("wide_cross", surface.pixels);
  const auto dc = paint_on_dc(*pl, view);
  EXPECT_TRUE(dc.balanced());
  // A filled outline takes the entity colour on a device context too, unlike the thin line, which
  // keeps the caller's pen.
  EXPECT_EQ(dc.pixels.at(8, 7), entity_test::rgb(0x0000FF))
      << entity_test::dump("wide_cross_dc", dc.pixels);
  // The winding rule is put in place for the fill and the previous mode put back.
  const auto modes = entity_test::calls_named(dc.calls, "SetPolyFillMode");
  // Exactly two calls: a fill per piece with its own pair of calls would give more, and a missing
  // second call would leave the caller's fill mode changed. ALTERNATE is the mode a device context
  // starts with.
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[0].ints.at(0), WINDING);
  EXPECT_EQ(modes[1].ints.at(0), ALTERNATE);
}

// ---- pick and key points ----------------------------------------------------------------------

TEST_F(Polyline_Test, PicksVerticesThenEdges) {
  auto pl = make({{0, 0}, {10, 0, 1}, {20, 0}});
  pl->build_draw();
  // In the first case the cursor is about 0.36 from the vertex and 0.3 from the line of the first
  // edge, both within the tolerance of 0.5. The vertex must win because vertices are tried first,
  // not because it is nearer.
  struct Case {
    Gx_Pt cursor;
    char hit;
    int type;
    Gx_Pt snapped;
  } cases[] = {
      {Gx_Pt(10.2, 0.3), 1, 22, Gx_Pt(10, 0)},  // the vertex wins over the nearer edge
      {Gx_Pt(5, 0.3), 1, 57, Gx_Pt(5, 0)},      // straight edge
      {Gx_Pt(15, -5.3), 1, 57, Gx_Pt(15, -5)},  // bottom of the half circle
      {Gx_Pt(15, 0.3), 0, -1, Gx_Pt()},         // inside the half circle, far from it
  };
  for (const Case& c : cases) {
    Gx_Pt_List picked;
    Gx_Pt snapped(-9, -9);
    int type = -1, sub = -1;
    EXPECT_EQ(pl->pick(c.cursor, picked, 0.5, snapped, type, sub), c.hit);
    // On a miss the type must still be the -1 set above, so pick may write its outputs only once
    // it has found a hit.
    EXPECT_EQ(type, c.type);
    // The arc is picked on its straight pieces, which lie slightly inside the true circle, hence
    // the wide 0.05.
    if (c.hit) expect_pt(snapped, c.snapped, "snap", 0.05);
    // The list stays empty even on a hit; a polyline reports through the snapped point and the
    // type.
    EXPECT_EQ(picked.count, 0);
  }
}

TEST_F(Polyline_Test, KeyPointsOnlyOnADeviceContext) {
  // The vertices are 8 apart, so squares reaching 3 pixels to each side do not touch and their
  // pixel counts can simply be added.
  auto pl = make({{4, 4}, {12, 4}, {12, 12}});
  Gx_Qdc surface;
  pl->draw_key_point(nullptr, surface, Gx_Tran());  // nothing, no crash
  HDC dc = ym_win::create_recording_dc(20, 20);
  pl->draw_key_point(dc, surface, Gx_Tran());
  // Read the pixels before DeleteDC; afterwards the handle is no longer valid.
  const auto pixels = ym_win::dc_pixels(dc);
  DeleteDC(dc);
  // Three unfilled squares of side 7: 24 pixels each.
  EXPECT_EQ(entity_test::count_painted(pixels, 0xFFFFFF), 3 * 24);
}

// ---- transforms ---------------------------------------------------------------------------------

Gx_Tran about(const Gx_Pt& c, const Gx_Tran& t) {
  // Products apply from left to right: move c to the origin, apply t, move back. The point c
  // therefore stays where it is under a rotation, mirror or scale.
  return translate_transf(-c.x, -c.y) * t * translate_transf(c.x, c.y);
}

struct Tran_Case {
  const char* name;
  Gx_Tran tran;
};

std::vector<Tran_Case> tran_cases() {
  // The centre lies near the middle of the test polyline, so the turned, mirrored and scaled
  // shapes stay close to where they were and within the picture.
  const Gx_Pt c(10, 10);
  return {{"rotation", about(c, rotate_transf(0.7))},
          {"mirror", about(c, reflect_transf(Gx_Vec(1, 0.3, 0)))},
          {"scale", about(c, scale_transf(1.4))},
          {"mirror_rotation_scale",
           about(c, reflect_transf(Gx_Vec(0, 1, 0)) * rotate_transf(-0.4) * scale_transf(0.8))}};
}

// The old picture painted through the transform equals the picture of the transformed
// entity rebuilt (mode 0) and moved without rebuild (mode 1), within one pixel.
TEST_F(Polyline_Test, TransformedEntityShowsTheTransformedPicture) {
  const auto view = entity_test::y_up_view(48, 2.0, 4, -4);
  for (bool wide : {false, true}) {
    for (const Tran_Case& t : tran_cases()) {
      const std::string what = std::string(t.name) + (wide ? " wide" : " thin");
      auto pl = make({{4, 4, 0.6, 1, 2}, {14, 5}, {16, 14, -0.8, 0.5, 0}, {6, 15, 0.3}}, false);
      if (!wide)
        for (unsigned long i = 0; i < pl->count(); ++i)
          pl->pline_pos()[i].start_width = pl->pline_pos()[i].end_width = 0;
      pl->build_draw();
      // The picture is taken while the polyline is still unchanged. The transform stands left of
      // the view, so it acts on drawing coordinates before they become pixels.
      const auto old_picture = paint_on_surface(*pl, t.tran * view, 48, 48);

      // The copy has to be made before the original is transformed below, or the case's transform
      // would reach it twice.
      std::unique_ptr<YM_Polyline> moved(new YM_Polyline(*pl));
      moved->build_draw();
      // The copy was built before the move and is not built again, so what is painted is the
      // geometry that mode 1 itself has moved: the centre line and, for the wide case, the
      // outline.
      moved->translate(t.tran, 1);
      pl->translate(t.tran, 0);
      pl->build_draw();
      const auto rebuilt = paint_on_surface(*pl, view, 48, 48);
      const auto in_place = paint_on_surface(*moved, view, 48, 48);
      const std::uint32_t bg = background_pixel();
      EXPECT_TRUE(curve_test::pictures_match(old_picture.pixels, rebuilt.pixels, bg,
                                             "pl_" + std::string(what)))
          << what;
      EXPECT_TRUE(
          curve_test::pictures_match(old_picture.pixels, in_place.pixels, bg, "pl_mode1_" + what))
          << what << " mode 1";
    }
  }
}

TEST_F(Polyline_Test, MirrorNegatesBulgesScaleScalesWidths) {
  auto pl = make({{0, 0, 0.5, 1, 2}, {4, 0, -0.25}});
  pl->global_width(0.5);
  pl->translate(reflect_transf(Gx_Vec(0, 1, 0)), 0);
  // A mirror reverses the sense of rotation, and the sign of a bulge says on which side of its
  // chord the arc lies. Without the change of sign the arcs would flip to the wrong side of the
  // mirrored chords.
  EXPECT_EQ(pl->pline_pos()[0].bulge, -0.5);
  EXPECT_EQ(pl->pline_pos()[1].bulge, 0.25);
  pl->translate(scale_transf(3), 0);
  EXPECT_EQ(pl->pline_pos()[0].start_width, 3.0);
  EXPECT_EQ(pl->pline_pos()[0].end_width, 6.0);
  // The global width is a length like the vertex widths, so it grows by the same factor: 0.5 * 3 =
  // 1.5.
  EXPECT_EQ(pl->global_width(), 1.5);
  EXPECT_EQ(pl->pline_pos()[0].bulge, -0.5) << "a scale keeps the bulges";
  // Two mirrors make a rotation: the bulges are back.
  pl->translate(reflect_transf(Gx_Vec(1, 0, 0)) * reflect_transf(Gx_Vec(0, 1, 0)), 0);
  EXPECT_EQ(pl->pline_pos()[0].bulge, -0.5);
}

// ---- copies and undo ----------------------------------------------------------------------------

TEST_F(Polyline_Test, CopiesAreExactIntoAnyTarget) {
  auto source = make({{0, 0, 0.5, 1, 2}, {4, 0, 0, 3, 0}, {4, 4}}, true);
  source->fittype(5);
  source->global_width(0.25);
  source->general().color(0x00FF00);
  // A separate copy of the source, kept to show at the end that copying into three targets changed
  // nothing in it.
  const YM_Polyline before(*source);

  YM_Object* clone = nullptr;
  ASSERT_TRUE(source->copy_to(clone));
  std::unique_ptr<YM_Object> owned(clone);
  auto* copy = dynamic_cast<YM_Polyline*>(clone);
  ASSERT_NE(copy, nullptr);
  expect_same_polyline(*copy, *source, "clone");

  // The source has three vertices, so a target with one must gain room and a target with five must
  // not keep its last two.
  std::vector<std::unique_ptr<YM_Polyline>> targets;
  targets.push_back(make({{9, 9}}));                                  // smaller
  targets.push_back(make({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));  // larger
  for (auto& target : targets) {
    // A value that differs from the source's 5, so that a copy leaving this field out would be
    // noticed.
    target->fittype(1);
    YM_Object* t = target.get();
    ASSERT_TRUE(source->copy_to(t));
    EXPECT_EQ(t, target.get()) << "overwritten in place";
    expect_same_polyline(*target, *source, "existing target");
  }
  expect_same_polyline(*source, before, "the source never changes");

  YM_Line other;
  YM_Object* wrong = &other;
  EXPECT_FALSE(source->copy_to(wrong)) << "a target of another class is refused";
}

TEST_F(Polyline_Test, SnapshotUndoAndRedoRestoreEveryField) {
  auto pl = make({{0, 0, 0.5, 1, 2}, {4, 0}, {4, 4}});
  pl->fittype(2);
  pl->global_width(0.5);
  const YM_Polyline before(*pl);
  recording(true);
  begin_command("change everything");
  // This write must come first. The changes below go straight into the records and fields, so undo
  // depends on the snapshot taken here while the old values are still in place.
  pl->set_int(ym_entity_code::kColor, 0x123456);  // takes the snapshot
  for (unsigned long i = 0; i < pl->count(); ++i) {
    YM_Pline_Pos& v = pl->pline_pos()[i];
    v.point = Gx_Pt(v.point.x + 1, v.point.y - 2, 3);
    v.bulge += 0.25;
    v.start_width += 1;
    v.end_width += 2;
  }
  // The append makes four vertices of three, so undo has to restore the length of the array along
  // with its contents, and redo has to bring the fourth back.
  pl->get_new_pline_pos().point = Gx_Pt(7, 7);
  pl->closed(true);
  pl->fittype(9);
  pl->global_width(2);
  pl->general().line_scale(3);
  end_command();
  const YM_Polyline after(*pl);
  Gx_Void_List touched;
  undo(touched);
  expect_same_polyline(*pl, before, "undone");
  recorder()->redo(touched);
  expect_same_polyline(*pl, after, "redone");
  recording(false);
}

TEST_F(Polyline_Test, RecordedTransformUndoesAndRedoes) {
  auto pl = make({{0, 0, 0.5, 1, 2}, {4, 0, -0.25}, {4, 4}});
  pl->global_width(0.5);
  pl->build_draw();
  const YM_Polyline before(*pl);
  const Gx_Tran t = about(Gx_Pt(2, 2), reflect_transf(Gx_Vec(1, 1, 0)) * scale_transf(2.5));
  recording(true);
  begin_command("mirror and scale");
  Gx_Void_List objects;
  objects.add(pl.get());
  pl->translate(t, 1);
  // What is recorded is the pair of transforms and not a snapshot: undo applies the inverse and
  // redo applies t again. The call follows the translate above, which has already made the change.
  ASSERT_TRUE(recorder()->rec_tran(objects, t.inverse(), t, 0));
  end_command();
  const YM_Polyline after(*pl);
  Gx_Void_List touched;
  undo(touched);
  for (unsigned long i = 0; i < pl->count(); ++i) {
    const YM_Pline_Pos &a = pl->pline_pos()[i], &b = before.pline_pos()[i];
    expect_pt(a.point, b.point, "undone point", 1e-12);
    // Bulges are compared exactly, as a mirror just changes their sign and doing so twice loses
    // nothing. Widths are multiplied by 2.5 and later by its inverse, which can round, so they get
    // a tolerance.
    EXPECT_EQ(a.bulge, b.bulge);
    EXPECT_NEAR(a.start_width, b.start_width, 1e-12);
    EXPECT_NEAR(a.end_width, b.end_width, 1e-12);
  }
  EXPECT_NEAR(pl->global_width(), 0.5, 1e-12);
  recorder()->redo(touched);
  for (unsigned long i = 0; i < pl->count(); ++i) {
    const YM_Pline_Pos &a = pl->pline_pos()[i], &b = after.pline_pos()[i];
    expect_pt(a.point, b.point, "redone point", 1e-12);
    EXPECT_EQ(a.bulge, b.bulge);
    EXPECT_NEAR(a.start_width, b.start_width, 1e-12);
  }
  recording(false);
}

// ---- making and appending
// -------------------------------------------------------------------------

TEST_F(Polyline_Test, AppendingGrowsOneZeroedRecordAtATime) {
  YM_Polyline pl;
  // The reference is read before the next append, and the loop takes a new one each time, so
  // nothing here relies on a record keeping its address while the array grows.
  YM_Pline_Pos& first = pl.get_new_pline_pos();
  EXPECT_EQ(pl.count(), 1u);
  EXPECT_TRUE(same_record(first, YM_Pline_Pos()));
  for (int i = 0; i < 100000; ++i) pl.get_new_pline_pos().point = Gx_Pt(i, i % 7);
  ASSERT_EQ(pl.count(), 100001u);
  // The first append sits at index 0, so the loop's value i is at index i + 1: the last is 99999
  // at index 100000, with y = 99999 % 7 = 4.
  expect_pt(pl.pline_pos()[100000].point, Gx_Pt(99999, 99999 % 7), "last appended");
  expect_pt(pl.pline_pos()[1].point, Gx_Pt(0, 0), "earlier records kept");
  pl.build_draw();
  // One point per vertex. The vertices at indexes 0 and 1 are both at the origin, and both are
  // kept.
  EXPECT_EQ(pl.edge().count, 100001);
}

TEST_F(Polyline_Test, CreateForTheCallerAlone) {
  // The result goes straight into a unique_ptr because the caller owns it; the empty open object
  // list checked below shows that the drawing holds no pointer to it.
  std::unique_ptr<YM_Polyline> pl(api_ym_create_polyline(3));
  ASSERT_NE(pl, nullptr);
  EXPECT_EQ(pl->count(), 3u);
  EXPECT_FALSE(pl->closed());
  EXPECT_EQ(pl->fittype(), 0);
  EXPECT_EQ(pl->global_width(), 0.0);
  for (unsigned long i = 0; i < 3; ++i)
    EXPECT_TRUE(same_record(pl->pline_pos()[i], YM_Pline_Pos()));
  EXPECT_EQ(pl->edge().count, 0) << "not built";
  EXPECT_EQ(drawing().open_obj_list().get_head(), nullptr) << "not added";
  // Zero is a valid size and gives an object with no vertex array, unlike a negative size, which
  // gives no object at all.
  std::unique_ptr<YM_Polyline> none(api_ym_create_polyline(0));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->pline_pos(), nullptr);
  EXPECT_EQ(api_ym_create_polyline(-1), nullptr);
  EXPECT_EQ(api_ym_create_polyline(std::numeric_limits<int>::max()), nullptr)
      << "no unbounded allocation";
}

TEST_F(Polyline_Test, BadInputBuildsBoundedFiniteData) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  YM_Polyline null_array(true, 5, nullptr);
  // A count that comes without an array is dropped to 0, which keeps the build below from reading
  // five records through a null pointer.
  EXPECT_EQ(null_array.count(), 0u);
  null_array.build_draw();
  auto pl = make({{nan, 0, 1, nan, inf}, {1e300, -1e300, -1e300}, {inf, 2, 0.5, -3, 1}, {1, 1}});
  pl->global_width(nan);
  pl->build_draw();
  // A generous ceiling: each of the four vertices could at most add the 200 points of the largest
  // arc and itself.
  EXPECT_LE(pl->edge().count, 4 * 201);
  const auto picture = paint_on_surface(*pl, entity_test::y_up_view(16));
  EXPECT_TRUE(picture.balanced());
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  // The result is ignored on purpose. With NaN and infinite vertices no particular hit is
  // expected, just that the call returns.
  pl->pick(Gx_Pt(1, 1), picked, 0.5, snapped, type, sub);
}

}  // namespace
