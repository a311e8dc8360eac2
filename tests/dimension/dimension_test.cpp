// Dimension entity: the six kinds (measurements, nodes, placement of lines, arrowheads
// and texts), the measurement text (decimals, locale, values that are not finite),
// pictures with their key pixels, picks and grips, translation, copies, undo, the block
// form, crossing selection and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/ym_block.h"
#include "core/ym_property_codes.h"
#include "dimension/ym_dimension.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_draw_nodes.h"
#include "entities/ym_draw_solid.h"
#include "entities/ym_insert.h"
#include "entities/ym_line.h"
#include "entities/ym_make.h"
#include "interaction/ym_operation.h"
#include "interaction/ym_rect_select.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"
#include "tests/dimension/dim_fixture.h"
#include "tests/support/test_support.h"

namespace {

using dim_test::Dim_Fixture;
using dim_test::kPi;
using dim_test::node_box;
using entity_test::rgb;
using entity_test::y_up_view;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// These equal the style's default colour slots 0, 1 and 2. As the three differ, a pixel's colour
// tells which part painted it.
constexpr long kExtColor = 0x00FFFF, kTextColor = 0xFFFF00, kLineColor = 0xFF00FF;

// Only x and y are compared; a difference in z passes unnoticed.
void expect_near_pt(const Gx_Pt& a, const Gx_Pt& b, const std::string& what, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
}

Gx_Pt centre_of(const Gx_Rect& r) {
  return Gx_Pt((r.lt.x + r.rb.x) / 2, (r.lt.y + r.rb.y) / 2, 0);
}

// Polyline i of a node.
std::vector<Gx_Pt> polyline(const YM_Draw_Lines_Sets* n, int i) {
  // A missing node or polyline gives an empty vector, so the size check that follows fails with a
  // message instead of reading through null.
  if (!n || i >= n->get_count()) return {};
  const Gx_Pt* p = n->get_pts(i);
  return std::vector<Gx_Pt>(p, p + n->get_pt_count(i));
}

int child_count(YM_Dimension& d) {
  auto* root = dynamic_cast<YM_Draw_Nodes*>(d.draw_node());
  int n = 0;
  // A dimension that built nothing, or that shows a block, may have no root node at all; it counts
  // as zero children.
  if (root)
    for (YM_Draw_Node* c = root->node_list().head(); c; c = c->next()) ++n;
  return n;
}

class Dimension_Test : public Dim_Fixture {
 protected:
  // Kind 0 or 1 from the two measured points, the definition point and the text middle.
  YM_Dimension* linear(int kind, Gx_Pt p2, Gx_Pt p3, Gx_Pt def, Gx_Pt mid) {
    // The drawing owns the dimension returned by this helper and the ones below, so tests do not
    // delete it. The points are set first, because build_draw computes the nodes from them.
    YM_Dimension* d = add(kind);
    d->dim_pt2(p2);
    d->dim_pt3(p3);
    d->definition_pt(def);
    d->text_mid(mid);
    d->build_draw();
    return d;
  }
  // The first line runs through p2 and p3, the second through def and p4. The arc point chooses
  // both the sector to measure and the radius of the arc.
  YM_Dimension* two_lines(Gx_Pt p2, Gx_Pt p3, Gx_Pt def, Gx_Pt p4, Gx_Pt arc) {
    YM_Dimension* d = add(2);
    d->dim_pt2(p2);
    d->dim_pt3(p3);
    d->definition_pt(def);
    d->dim_pt4(p4);
    d->arcdef_pt(arc);
    d->build_draw();
    return d;
  }
  // Here the arc point is passed as the definition point, not as arcdef_pt as for kind 2, and the
  // vertex goes into dim_pt4.
  YM_Dimension* three_points(Gx_Pt vertex, Gx_Pt leg1, Gx_Pt leg2, Gx_Pt arc) {
    YM_Dimension* d = add(5);
    d->dim_pt4(vertex);
    d->dim_pt2(leg1);
    d->dim_pt3(leg2);
    d->definition_pt(arc);
    d->build_draw();
    return d;
  }
  // For kind 4 def is the centre and p4 a point on the circle; for kind 3 they are the two ends of
  // the diameter. The position of mid decides between the inside and the outside layout.
  YM_Dimension* circular(int kind, Gx_Pt def, Gx_Pt p4, Gx_Pt mid) {
    YM_Dimension* d = add(kind);
    d->definition_pt(def);
    d->dim_pt4(p4);
    d->text_mid(mid);
    d->build_draw();
    return d;
  }
  // The characters are copied into the returned string before the local buffer goes out of scope.
  std::string text_of(const YM_Dimension& d) {
    char buf[YM_Dimension::kTextBufferSize];
    return d.get_dim_dec_string(buf);
  }
};

// ---- kinds 0 and 1 ---------------------------------------------------------------------------

TEST_F(Dimension_Test, LinearIsVerticalUnlessTheDefinitionPointSharesAnX) {
  // The definition point's x of 5 matches neither 0 nor 10, so the line stands upright at x = 5
  // and measures the y difference, 3 - 0 = 3. In the second case its x of 0 equals that of the
  // first point, so the line lies at y = 7 and measures 10 - 0 = 10.
  YM_Dimension* v = linear(0, Gx_Pt(0, 0, 0), Gx_Pt(10, 3, 0), Gx_Pt(5, 7, 0), Gx_Pt(5, 1.5, 0));
  EXPECT_DOUBLE_EQ(v->measurement(), 3.0);
  auto line = polyline(v->dim_line_node1(), 0);
  ASSERT_EQ(line.size(), 2u);
  expect_near_pt(line[0], Gx_Pt(5, 0, 0), "A");
  expect_near_pt(line[1], Gx_Pt(5, 3, 0), "B");
  YM_Dimension* h = linear(0, Gx_Pt(0, 0, 0), Gx_Pt(10, 3, 0), Gx_Pt(0, 7, 0), Gx_Pt(5, 7, 0));
  EXPECT_DOUBLE_EQ(h->measurement(), 10.0);
  line = polyline(h->dim_line_node1(), 0);
  ASSERT_EQ(line.size(), 2u);
  expect_near_pt(line[0], Gx_Pt(0, 7, 0), "A");
  expect_near_pt(line[1], Gx_Pt(10, 7, 0), "B");
  // Two extension lines, the dimension line, two arrowheads and the text.
  EXPECT_EQ(child_count(*h), 6);
  // The measurement is always recomputed.
  h->measurement(99.0);
  h->build_draw();
  EXPECT_DOUBLE_EQ(h->measurement(), 10.0);
}

TEST_F(Dimension_Test, ExtensionLinesStartAfterTheGapAndRunPastTheLine) {
  YM_Dimension* h = linear(0, Gx_Pt(0, 0, 0), Gx_Pt(10, 3, 0), Gx_Pt(0, 7, 0), Gx_Pt(5, 7, 0));
  const YM_Dim_Style& s = h->dim_style();
  ASSERT_NE(h->ext_line_node1(), nullptr);
  EXPECT_EQ(h->ext_line_node1()->color(), kExtColor);
  // The first polyline holds just the measured point and the second the visible line, so the gap
  // between them is not drawn.
  EXPECT_EQ(polyline(h->ext_line_node1(), 0).size(), 1u) << "the measured point alone";
  auto e1 = polyline(h->ext_line_node1(), 1);
  ASSERT_EQ(e1.size(), 2u);
  expect_near_pt(e1[0], Gx_Pt(0, s.real_val()[6], 0), "gap");
  // The line is at y = 7 and the overshoot, real slot 5, is 2.0, so the extension line ends at y =
  // 9.
  expect_near_pt(e1[1], Gx_Pt(0, 7 + s.real_val()[5], 0), "past the line");
  auto e2 = polyline(h->ext_line_node2(), 1);
  ASSERT_EQ(e2.size(), 2u);
  expect_near_pt(e2[1], Gx_Pt(10, 9, 0), "second, past the line");
  // Arrowheads: tips on the line ends, length real_val[1], base 2/3 of it wide.
  ASSERT_NE(h->arrow_node1(), nullptr);
  const YM_Draw_Solid& a1 = *h->arrow_node1();
  ASSERT_EQ(a1.count, 3);
  expect_near_pt(a1.points[0], Gx_Pt(10, 7, 0), "tip at B");
  // The arrow is 3 long, from its tip at x = 10 to its base at x = 7, so its box is centred at
  // 8.5. The base is 2/3 of 3, which gives the height of 2 checked next.
  expect_near_pt(centre_of(node_box(h->arrow_node1())), Gx_Pt(8.5, 7, 0), "pointing back");
  EXPECT_NEAR(node_box(h->arrow_node1()).lt.y - node_box(h->arrow_node1()).rb.y, 2.0, 1e-9);
  EXPECT_EQ(a1.color(), kLineColor);
  expect_near_pt(h->arrow_node2()->points[0], Gx_Pt(0, 7, 0), "tip at A");
}

TEST_F(Dimension_Test, AlignedKeepsAPresetMeasurementUntilItIsZero) {
  YM_Dimension* a = linear(1, Gx_Pt(0, 0, 0), Gx_Pt(3, 4, 0), Gx_Pt(-1, 5, 0), Gx_Pt(1, 3, 0));
  EXPECT_DOUBLE_EQ(a->measurement(), 5.0);
  // The new distance is 10, since 6 and 8 are the sides of a right triangle. The stored 5 still
  // wins because zero is the value that asks for a new measurement, so code that moves points of
  // this kind must reset it first.
  a->dim_pt3(Gx_Pt(6, 8, 0));
  a->build_draw();
  EXPECT_DOUBLE_EQ(a->measurement(), 5.0) << "a non-zero measurement is kept";
  a->measurement(0.0);
  a->build_draw();
  EXPECT_DOUBLE_EQ(a->measurement(), 10.0);
  // J = D + (p2 - p3): the line from J to D.
  auto line = polyline(a->dim_line_node1(), 0);
  ASSERT_EQ(line.size(), 2u);
  // With D = (-1, 5), p2 = (0, 0) and p3 = (6, 8), J is (-1 - 6, 5 - 8) = (-7, -3).
  expect_near_pt(line[0], Gx_Pt(-7, -3, 0), "J");
  expect_near_pt(line[1], Gx_Pt(-1, 5, 0), "D");
}

// The text is centred real_val[7] off the line on its left; a direction that would read
// upside down is turned by pi and the text goes to the other side.
TEST_F(Dimension_Test, TextSitsOnTheReadableSideOfItsDirection) {
  // The two limits behave differently: a direction of exactly pi/2 is kept, while exactly 3pi/2 is
  // turned. The steps of 1e-3 beyond each limit check that the change happens right there.
  const struct {
    const char* what;
    double angle;
    bool flipped;
  } cases[] = {{"0", 0.0, false},
               {"pi/2 exactly", kPi / 2, false},
               {"just above pi/2", kPi / 2 + 1e-3, true},
               {"pi", kPi, true},
               {"3pi/2 exactly", 3 * kPi / 2, true},
               {"just above 3pi/2", 3 * kPi / 2 + 1e-3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Gx_Pt mid(20, 20, 0);
    const Gx_Vec d(std::cos(c.angle), std::sin(c.angle), 0);
    YM_Dimension* dim = add(1);
    YM_Draw_Nodes nodes;
    // The text builder is called directly with a mid point and a direction, so the dimension needs
    // no points and no build_draw.
    YM_Draw_Lines_Sets* t = dim->create_dim_text_drawnode("12", mid, d, nodes);
    ASSERT_NE(t, nullptr);
    ASSERT_GT(t->total(), 0);
    EXPECT_EQ(t->color(), kTextColor);
    const Gx_Vec left(-d.y, d.x, 0);
    // At angle 0 the left side is (0, 1) and the text centre (20, 22). At pi the left side is (0,
    // -1) and the factor -2 gives (20, 22) again, so both texts sit above the line.
    const Gx_Pt expected = mid + left * (c.flipped ? -2.0 : 2.0);
    expect_near_pt(centre_of(node_box(t)), expected, "text centre", 1e-6);
    // The builder leaves the angle it used in the dimension's own text style, where it must be
    // normalised to one turn and lie in the readable half.
    const double a = dim->dim_style().text_style().angle();
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 2 * kPi);
    EXPECT_TRUE(a <= kPi / 2 + 1e-12 || a > 3 * kPi / 2) << a;
  }
}

// ---- kind 2 ----------------------------------------------------------------------------------

TEST_F(Dimension_Test, TwoLinesMeasureTheSectorOfTheArcPoint) {
  // Line 1 along +X through the origin, line 2 along +Y: four right-angle sectors.
  const Gx_Pt p2(10, 0, 0), p3(2, 0, 0), def(0, 2, 0), p4(0, 10, 0);
  // Near points have radius 0.5, which is closer to the crossing than either segment begins; far
  // ones have radius 10. A point exactly on a direction belongs to the sector that starts there,
  // so (0, 5) gives a start of pi/2 and not 0.
  const struct {
    const char* what;
    Gx_Pt arc;
    double start;  // expected start angle of the arc
  } cases[] = {
      {"first sector, near", Gx_Pt(0.3, 0.4, 0), 0.0},
      {"first sector, far", Gx_Pt(6, 8, 0), 0.0},
      {"second sector, far", Gx_Pt(-6, 8, 0), kPi / 2},
      {"third sector, near", Gx_Pt(-0.3, -0.4, 0), kPi},
      {"fourth sector, far", Gx_Pt(6, -8, 0), 3 * kPi / 2},
      {"on a line direction", Gx_Pt(0, 5, 0), kPi / 2},
      {"on the last direction", Gx_Pt(0, -5, 0), 3 * kPi / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    YM_Dimension* d = two_lines(p2, p3, def, p4, c.arc);
    EXPECT_NEAR(d->measurement(), 90.0, 1e-9);
    // The crossing is computed from the two lines; neither segment reaches it, as both begin 2
    // away from the origin.
    expect_near_pt(d->angular_center(), Gx_Pt(0, 0, 0), "K");
    auto arc = polyline(d->dim_line_node1(), 0);
    // One point for every 3 degrees: 90 / 3 = 30.
    ASSERT_EQ(arc.size(), 30u);
    const double r = std::hypot(c.arc.x, c.arc.y);
    expect_near_pt(arc.front(), Gx_Pt(r * std::cos(c.start), r * std::sin(c.start), 0),
                   "arc start");
    const double m = c.start + kPi / 4;
    // For this kind build_draw itself places the text middle, halfway along the arc at its radius,
    // so the helper passes none.
    expect_near_pt(d->text_mid(), Gx_Pt(r * std::cos(m), r * std::sin(m), 0), "text middle");
    ASSERT_NE(d->arrow_node1(), nullptr);
    expect_near_pt(d->arrow_node1()->points[0], arc.front(), "arrow at the start");
  }
  // 20 degrees still get 18 arc points.
  const double a = 20 * kPi / 180;
  // At one point for every 3 degrees this arc would get only 6, so the lower limit of 18 applies.
  // The arc point (5, 0.5) lies at about 5.7 degrees, inside the narrow sector.
  YM_Dimension* narrow = two_lines(p2, p3, Gx_Pt(std::cos(a), std::sin(a), 0),
                                   Gx_Pt(8 * std::cos(a), 8 * std::sin(a), 0), Gx_Pt(5, 0.5, 0));
  EXPECT_NEAR(narrow->measurement(), 20.0, 1e-9);
  EXPECT_EQ(polyline(narrow->dim_line_node1(), 0).size(), 18u);
}

TEST_F(Dimension_Test, TwoLinesBuildExtensionLinesOnlyForArcEndsOffTheirSegments) {
  // The arc (radius 5) ends on both segments: no extension lines.
  YM_Dimension* on =
      two_lines(Gx_Pt(10, 0, 0), Gx_Pt(2, 0, 0), Gx_Pt(0, 2, 0), Gx_Pt(0, 10, 0), Gx_Pt(3, 4, 0));
  // The arc ends at (5, 0) and (0, 5), and both segments run from 2 to 10. An unneeded extension
  // line is a null node, so readers of these members must expect null.
  EXPECT_EQ(on->ext_line_node1(), nullptr);
  EXPECT_EQ(on->ext_line_node2(), nullptr);
  // Radius 20: both ends lie beyond the segments' far ends.
  YM_Dimension* off =
      two_lines(Gx_Pt(10, 0, 0), Gx_Pt(2, 0, 0), Gx_Pt(0, 2, 0), Gx_Pt(0, 10, 0), Gx_Pt(12, 16, 0));
  // The arc point (12, 16) has radius 20, so the arc ends at (20, 0) and (0, 20), while the
  // segments stop at 10. Each extension line starts at the segment end closer to the arc.
  ASSERT_NE(off->ext_line_node1(), nullptr);
  ASSERT_NE(off->ext_line_node2(), nullptr);
  expect_near_pt(polyline(off->ext_line_node1(), 0)[0], Gx_Pt(10, 0, 0), "from the nearer end");
  expect_near_pt(polyline(off->ext_line_node2(), 0)[0], Gx_Pt(0, 10, 0), "from the nearer end");
}

TEST_F(Dimension_Test, ParallelLinesBuildNothing) {
  // The first line lies on y = 0 and the second starts at (0, 5). In the third case the second
  // line rises 0.1 over 1e12, a slope of 1e-13, which must count as parallel although the crossing
  // could still be computed. In the last case p4 equals the line's start, so it has no direction.
  const struct {
    const char* what;
    Gx_Pt p4;
  } cases[] = {{"exactly parallel", Gx_Pt(10, 5, 0)},
               {"antiparallel", Gx_Pt(-10, 5, 0)},
               {"parallel within resnor", Gx_Pt(1e12, 5 + 1e-1, 0)},
               {"second line of zero length", Gx_Pt(0, 5, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    YM_Dimension* d =
        two_lines(Gx_Pt(10, 0, 0), Gx_Pt(0, 0, 0), Gx_Pt(0, 5, 0), c.p4, Gx_Pt(3, 3, 0));
    EXPECT_EQ(child_count(*d), 0);
    EXPECT_EQ(d->dim_line_node1(), nullptr);
    Gx_Pt_List picked;
    Gx_Pt snapped;
    int type = 0, sub = 0;
    // Even a reach of 100 around the arc point finds nothing, so pick has to cope with a dimension
    // that has no nodes.
    EXPECT_EQ(d->pick(Gx_Pt(3, 3, 0), picked, 100.0, snapped, type, sub), 0);
  }
}

// ---- kind 5 ----------------------------------------------------------------------------------

TEST_F(Dimension_Test, ThreePointsTakeTheSideOfTheArcPoint) {
  const Gx_Pt v(0, 0, 0), leg1(10, 0, 0), leg2(0, 10, 0);
  // The arc point lies at about 53 degrees with radius 1, between the legs at 0 and 90. The text
  // middle goes to 45 degrees on the same radius, which is sqrt(0.5) in x and y.
  YM_Dimension* inner = three_points(v, leg1, leg2, Gx_Pt(0.6, 0.8, 0));
  EXPECT_NEAR(inner->measurement(), 90.0, 1e-9);
  expect_near_pt(inner->text_mid(), Gx_Pt(std::sqrt(0.5), std::sqrt(0.5), 0), "near, inside");
  YM_Dimension* far = three_points(v, leg1, leg2, Gx_Pt(6, 8, 0));
  EXPECT_NEAR(far->measurement(), 90.0, 1e-9);
  EXPECT_NEAR(std::hypot(far->text_mid().x, far->text_mid().y), 10.0, 1e-9);
  // This arc point is not between the legs, so the rest of the circle is measured: 360 - 90 = 270.
  // The arc has radius 5 and runs from 90 to 360 degrees, which puts its middle at 225 degrees.
  YM_Dimension* outer = three_points(v, leg1, leg2, Gx_Pt(-3, -4, 0));
  EXPECT_NEAR(outer->measurement(), 270.0, 1e-9);
  expect_near_pt(outer->text_mid(), Gx_Pt(-5 * std::sqrt(0.5), -5 * std::sqrt(0.5), 0), "outside");
  // The arc ends are 5 from the vertex and the legs 10 long, yet an extension line is built; kind
  // 2 would leave it out here.
  ASSERT_NE(outer->ext_line_node1(), nullptr);
  // 270 / 3 = 90 points.
  EXPECT_EQ(polyline(outer->dim_line_node1(), 0).size(), 90u);
}

TEST_F(Dimension_Test, ThreePointArcsKeepTwoPointsBelowSixDegrees) {
  const struct {
    double degrees;
    size_t points;
  } cases[] = {{10.0, 3}, {5.0, 2}, {1.0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    const double a = c.degrees * kPi / 180;
    YM_Dimension* d =
        three_points(Gx_Pt(0, 0, 0), Gx_Pt(10, 0, 0), Gx_Pt(10 * std::cos(a), 10 * std::sin(a), 0),
                     Gx_Pt(5 * std::cos(a / 2), 5 * std::sin(a / 2), 0));
    EXPECT_NEAR(d->measurement(), c.degrees, 1e-9);
    auto arc = polyline(d->dim_line_node1(), 0);
    ASSERT_EQ(arc.size(), c.points);
    // Even with two points the arc must begin and end exactly on the legs, at radius 5.
    expect_near_pt(arc.front(), Gx_Pt(5, 0, 0), "from the first leg");
    expect_near_pt(arc.back(), Gx_Pt(5 * std::cos(a), 5 * std::sin(a), 0), "to the second");
  }
}

// ---- kinds 3 and 4 ---------------------------------------------------------------------------

TEST_F(Dimension_Test, DiameterAndRadiusPlaceTheirNodesInsideAndOutside) {
  // Circle centre (0, 0), radius 10 (kind 4) / diameter from (-10, 0) to (10, 0) (kind 3).
  YM_Dimension* r_out = circular(4, Gx_Pt(0, 0, 0), Gx_Pt(10, 0, 0), Gx_Pt(30, 0, 0));
  EXPECT_DOUBLE_EQ(r_out->measurement(), 10.0);
  // The string holds the number alone. The leading R is added when the text node is built, so the
  // node has one glyph more than this string.
  EXPECT_EQ(text_of(*r_out), "10.0000");
  auto line = polyline(r_out->dim_line_node1(), 0);
  ASSERT_EQ(line.size(), 2u);
  expect_near_pt(line[1], Gx_Pt(30, 0, 0), "centre to the text");
  ASSERT_NE(r_out->arrow_node1(), nullptr);
  // A radius has a single arrowhead, at the circle; the second node stays null.
  EXPECT_EQ(r_out->arrow_node2(), nullptr);
  // Outside to the right: the centred text moves back by its width ("R10.0000": 8
  // glyphs), 2 above the line.
  const double w = 8 * 3 * dim_test::kGlyphWidth + 7 * 1.0;
  expect_near_pt(centre_of(node_box(r_out->text_node())), Gx_Pt(30 - w, 2, 0), "text", 1e-6);

  // The text point is 4 from the centre and the radius is 10, so the line runs only from the text
  // point to the circle.
  YM_Dimension* r_in = circular(4, Gx_Pt(0, 0, 0), Gx_Pt(10, 0, 0), Gx_Pt(4, 0, 0));
  line = polyline(r_in->dim_line_node1(), 0);
  ASSERT_EQ(line.size(), 2u);
  expect_near_pt(line[0], Gx_Pt(4, 0, 0), "text point to the circle");
  expect_near_pt(line[1], Gx_Pt(10, 0, 0), "");

  YM_Dimension* d_out = circular(3, Gx_Pt(-10, 0, 0), Gx_Pt(10, 0, 0), Gx_Pt(-35, 0, 0));
  EXPECT_DOUBLE_EQ(d_out->measurement(), 20.0);
  ASSERT_NE(d_out->dim_line_node2(), nullptr);
  auto tail = polyline(d_out->dim_line_node2(), 0);
  // The tail continues outwards from the end at -10 by 2 * 3, which gives x = -16.
  expect_near_pt(tail[1], Gx_Pt(-16, 0, 0), "tail of twice the arrow length");
  ASSERT_NE(d_out->arrow_node2(), nullptr);
  YM_Dimension* d_in = circular(3, Gx_Pt(-10, 0, 0), Gx_Pt(10, 0, 0), Gx_Pt(2, 0, 0));
  // With the text inside, just one arrowhead is built for the diameter too.
  EXPECT_EQ(d_in->arrow_node2(), nullptr);
  // Both diameter texts begin with the same sign: as many strokes inside as outside.
  ASSERT_NE(d_in->text_node(), nullptr);
  EXPECT_EQ(d_in->text_node()->total(), d_out->text_node()->total());
  EXPECT_EQ(d_in->text_node()->get_count(), 8) << "the sign and 20.0000, one rectangle each";

  // A text exactly on the circle: the measurement, no nodes.
  YM_Dimension* on = circular(3, Gx_Pt(-10, 0, 0), Gx_Pt(10, 0, 0), Gx_Pt(-10, 20, 0));
  EXPECT_DOUBLE_EQ(on->measurement(), 20.0);
  EXPECT_EQ(child_count(*on), 0);
}

TEST_F(Dimension_Test, WithoutAFontTextsAreEmptyAndPlacementStaysFinite) {
  // The font must go before the dimension is made, because the style looks for its font when it is
  // constructed.
  remove_fonts();
  YM_Dimension* d = circular(3, Gx_Pt(-10, 0, 0), Gx_Pt(10, 0, 0), Gx_Pt(30, 0, 0));
  EXPECT_EQ(d->dim_style().text_style().font_lib(), nullptr);
  ASSERT_NE(d->text_node(), nullptr);
  EXPECT_EQ(d->text_node()->total(), 0);
  ASSERT_NE(d->arrow_node1(), nullptr);
  EXPECT_TRUE(std::isfinite(d->rect().lt.x) && std::isfinite(d->rect().rb.y));
  // The left edge is the end of the tail, -10 - 2 * 3, so the empty text adds nothing to the box
  // on this side.
  EXPECT_NEAR(d->rect().lt.x, -16.0, 1e-9);
}

// ---- measurement text ------------------------------------------------------------------------

TEST_F(Dimension_Test, MeasurementTextUsesClampedDecimalsAndAPointInEveryLocale) {
  // The dimension is not built: the text is formatted straight from the stored measurement, so the
  // value can be set directly.
  YM_Dimension* d = add(4);
  d->measurement(12.5);
  EXPECT_EQ(text_of(*d), "12.5000");
  // Property code 34 sets the style's number of decimals.
  d->set_int(34, 2);
  EXPECT_EQ(text_of(*d), "12.50");
  d->set_int(34, 0);
  // 12.5 is exactly halfway between 12 and 13; the expected result is the even neighbour.
  EXPECT_EQ(text_of(*d), "12");
  d->set_int(34, 65535);
  const std::string many = text_of(*d);
  // The three extra characters are "12." in front of the decimals, which stop at kMaxDecimals
  // instead of 65535.
  EXPECT_EQ(many.size(), 3u + YM_Dimension::kMaxDecimals);
  // This value needs a sign and 309 digits before the point, and gets the largest number of
  // decimals as well. The length must stay below the buffer size, which leaves room for the
  // terminating zero.
  d->measurement(-1e308);
  d->set_int(34, 65535);
  EXPECT_LT(text_of(*d).size(), static_cast<size_t>(YM_Dimension::kTextBufferSize));
  for (double bad : {kNaN, kInf, -kInf}) {
    d->measurement(bad);
    // NaN and both infinities give the same fixed text, whatever the decimals are.
    EXPECT_EQ(text_of(*d), YM_Dimension::kNonFiniteText);
  }
  darvo_test::Decimal_Comma_Numbers comma;
  // Skipping leaves the test here, after the checks above, which hold in any locale.
  if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale on this system";
  d->set_int(34, 4);
  d->measurement(12.5);
  const std::string shown = text_of(*d);
  // It is built while the comma locale is active, so the node text is covered as well as the
  // string.
  YM_Dimension* built = circular(4, Gx_Pt(0, 0, 0), Gx_Pt(12.5, 0, 0), Gx_Pt(30, 0, 0));
  // The usual locale returns before the checks, which then work on results already taken.
  comma.restore();
  EXPECT_EQ(shown, "12.5000");
  EXPECT_EQ(built->text_node()->get_count(), 8) << "R12.5000: the point has a glyph, a comma none";
}

// ---- pictures --------------------------------------------------------------------------------

TEST_F(Dimension_Test, PicturesShowEachPartInItsColour) {
  // Horizontal kind 0 at scale 2: p2 (10, 10), p3 (50, 10), line at y = 30.
  YM_Dimension* h =
      linear(0, Gx_Pt(10, 10, 0), Gx_Pt(50, 10, 0), Gx_Pt(50, 30, 0), Gx_Pt(30, 30, 0));
  // At scale 2 the surface shows 64 by 48 units, enough for this dimension, which reaches x = 50
  // and y = 33.5.
  const int W = 128, H = 96;
  const Gx_Tran view = y_up_view(H, 2.0);
  // Takes a point in drawing units through the same view as the picture and cuts it down to whole
  // pixels, so the checks can be written in drawing units.
  auto px = [&](const entity_test::Surface_Paint& p, double x, double y) {
    const Gx_Pt d = Gx_Pt(x, y, 0) * view;
    return p.pixels.at(static_cast<int>(d.x), static_cast<int>(d.y));
  };
  entity_test::Surface_Paint p = paint_on_surface(*h, view, W, H);
  const std::string pic = entity_test::dump("dim_kind0", p.pixels);
  EXPECT_EQ(px(p, 20, 30), rgb(kLineColor)) << pic;      // the line between the tips
  // Halfway along the arrow of length 3 the half width is 0.5, so 0.4 above the line is still
  // inside it. The next check does the same below the line at the other arrow.
  EXPECT_EQ(px(p, 48.5, 30.4), rgb(kLineColor)) << pic;  // inside the arrowhead
  EXPECT_EQ(px(p, 11.5, 29.6), rgb(kLineColor)) << pic;  // inside the other one
  EXPECT_EQ(px(p, 10, 20), rgb(kExtColor)) << pic;       // extension line
  EXPECT_EQ(px(p, 10, 31.4), rgb(kExtColor)) << pic;     // 2 units past the line
  // The extension line ends at 30 + 2 = 32, so 33 is background.
  EXPECT_EQ(px(p, 10, 33), background_pixel()) << pic;   // and no further
  EXPECT_EQ(px(p, 50, 20), rgb(kExtColor)) << pic;
  const Gx_Rect text = node_box(h->text_node());
  expect_near_pt(centre_of(text), Gx_Pt(30, 32, 0), "text centred 2 above the line", 1e-6);
  // A step of 0.1 inwards from the corner of the text box still falls on the stroke of the first
  // glyph's rectangle.
  EXPECT_EQ(px(p, text.lt.x + 0.1, text.lt.y - 0.1), rgb(kTextColor)) << pic;
  EXPECT_TRUE(p.balanced());
  EXPECT_EQ(h->rect().rb.x, 50.0);

  // Vertical kind 0, the aligned kind at 30 degrees, both angle kinds, diameter and
  // radius: every part in its colour, nothing in the entity's own colour.
  const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
  // In the aligned case the definition point is the second point moved 5 units at right angles to
  // the 30 degree direction, so the line runs parallel to the measured one.
  std::vector<YM_Dimension*> others = {
      linear(0, Gx_Pt(10, 10, 0), Gx_Pt(30, 40, 0), Gx_Pt(50, 20, 0), Gx_Pt(50, 25, 0)),
      linear(1, Gx_Pt(10, 10, 0), Gx_Pt(10 + 30 * c30, 10 + 30 * s30, 0),
             Gx_Pt(10 + 30 * c30 - 5 * s30, 10 + 30 * s30 + 5 * c30, 0), Gx_Pt(25, 25, 0)),
      two_lines(Gx_Pt(50, 10, 0), Gx_Pt(10, 10, 0), Gx_Pt(10, 10, 0), Gx_Pt(30, 40, 0),
                Gx_Pt(30, 25, 0)),
      three_points(Gx_Pt(10, 10, 0), Gx_Pt(50, 10, 0), Gx_Pt(10, 40, 0), Gx_Pt(30, 30, 0)),
      circular(3, Gx_Pt(15, 20, 0), Gx_Pt(45, 20, 0), Gx_Pt(60, 30, 0)),
      circular(4, Gx_Pt(30, 20, 0), Gx_Pt(45, 20, 0), Gx_Pt(35, 22, 0)),
  };
  for (YM_Dimension* d : others) {
    SCOPED_TRACE(d->kind());
    // The entity's own colour is none of the three style colours, so a part that ignored the style
    // would show up in the count that must be 0.
    d->general().color(0x00FF00);
    entity_test::Surface_Paint q = paint_on_surface(*d, view, W, H);
    const std::string name = "dim_kind" + std::to_string(d->kind());
    EXPECT_GT(entity_test::count_pixels(q.pixels, rgb(kLineColor)), 20)
        << entity_test::dump(name, q.pixels);
    EXPECT_GT(entity_test::count_pixels(q.pixels, rgb(kTextColor)), 10)
        << entity_test::dump(name, q.pixels);
    EXPECT_EQ(entity_test::count_pixels(q.pixels, rgb(0x00FF00)), 0);
    // Kind 2 is exempt because its arc of radius 25 ends on both segments, which are 40 and about
    // 36 long, so it needs no extension lines. The two circular kinds are exempt as well.
    if (d->kind() != 3 && d->kind() != 4 && d->kind() != 2)
      EXPECT_GT(entity_test::count_pixels(q.pixels, rgb(kExtColor)), 10)
          << entity_test::dump(name, q.pixels);
  }
}

// ---- picks and grips ---------------------------------------------------------------------------

TEST_F(Dimension_Test, PicksTellTextFromLines) {
  YM_Dimension* h = linear(0, Gx_Pt(0, 0, 0), Gx_Pt(40, 0, 0), Gx_Pt(40, 20, 0), Gx_Pt(20, 20, 0));
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  const Gx_Rect text = node_box(h->text_node());
  // The corner of the text box is hit, but the snapped point is the text middle of the dimension,
  // not the hit point and not the centre of the box.
  ASSERT_EQ(h->pick(text.lt, picked, 0.5, snapped, type, sub), 1);
  EXPECT_EQ(type, 82);
  expect_near_pt(snapped, Gx_Pt(20, 20, 0), "text_mid");
  // The extension line ends at y = 20 + 2 = 22, and the snap goes to that end. Lines report 63
  // where the text reports 82.
  ASSERT_EQ(h->pick(Gx_Pt(0.1, 22, 0), picked, 0.5, snapped, type, sub), 1);
  EXPECT_EQ(type, 63);
  expect_near_pt(snapped, Gx_Pt(0, 22, 0), "end of the extension line");
  ASSERT_EQ(h->pick(Gx_Pt(40.2, 20.1, 0), picked, 0.5, snapped, type, sub), 1);
  EXPECT_EQ(type, 63);
  EXPECT_EQ(h->pick(Gx_Pt(20, -10, 0), picked, 0.5, snapped, type, sub), 0);
}

TEST_F(Dimension_Test, GripsMarkTheTextAndTheMeasuredPoints) {
  YM_Dimension* h = linear(0, Gx_Pt(4, 4, 0), Gx_Pt(40, 4, 0), Gx_Pt(40, 20, 0), Gx_Pt(22, 20, 0));
  darvo_test::Canvas canvas(48, 32, RGB(255, 255, 255));
  canvas.select_pen(PS_SOLID, 1, RGB(0, 0, 0));
  Gx_Qdc qdc;
  // The default transform changes nothing, so entity coordinates are pixel coordinates here.
  h->draw_key_point(canvas.dc(), qdc, Gx_Tran());
  // Square outlines of half size 3 around (22, 20), (40, 4) and (4, 4).
  for (const Gx_Pt& p : {Gx_Pt(22, 20, 0), Gx_Pt(40, 4, 0), Gx_Pt(4, 4, 0)}) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    EXPECT_EQ(canvas.at(x - 3, y - 3), RGB(0, 0, 0)) << canvas.dump("dim_grips");
    EXPECT_EQ(canvas.at(x + 3, y + 3), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(x, y), RGB(255, 255, 255)) << "not filled";
  }
  // An outline of half size 3 covers 7 by 7 pixels, of which 4 * 6 = 24 lie on the border. The
  // exact total also shows that no other grip is drawn.
  EXPECT_EQ(canvas.count(RGB(0, 0, 0)), 3 * 24);
  // Kind 2: the text and the starts of its two extension lines.
  YM_Dimension* a =
      two_lines(Gx_Pt(10, 0, 0), Gx_Pt(2, 0, 0), Gx_Pt(0, 2, 0), Gx_Pt(0, 10, 0), Gx_Pt(12, 16, 0));
  darvo_test::Canvas c2(64, 64, RGB(255, 255, 255));
  c2.select_pen(PS_SOLID, 1, RGB(0, 0, 0));
  // The shift by 20 keeps all squares on the canvas: they are centred at (30, 20), (20, 30) and
  // about (34, 34). They do not overlap, so the counts simply add up.
  a->draw_key_point(c2.dc(), qdc, translate_transf(20, 20));
  EXPECT_EQ(c2.count(RGB(0, 0, 0)), 3 * 24) << c2.dump("dim_grips2");
}

// ---- translation and copies --------------------------------------------------------------------

TEST_F(Dimension_Test, TranslateMovesPointsAndWithModeOneTheDisplay) {
  YM_Dimension* d =
      two_lines(Gx_Pt(10, 0, 0), Gx_Pt(2, 0, 0), Gx_Pt(0, 2, 0), Gx_Pt(0, 10, 0), Gx_Pt(12, 16, 0));
  // The values before the move are kept as copies, since the call changes the dimension in place.
  const Gx_Rect before = d->rect();
  const Gx_Pt tip = d->arrow_node1()->points[0];
  const Gx_Pt text_centre = centre_of(node_box(d->text_node()));
  d->translate(translate_transf(5, -3, 0), 1);
  expect_near_pt(d->dim_pt2(), Gx_Pt(15, -3, 0), "point");
  // The computed crossing moves together with the given points, without a rebuild.
  expect_near_pt(d->angular_center(), Gx_Pt(5, -3, 0), "intersection");
  expect_near_pt(d->arrow_node1()->points[0], tip + Gx_Vec(5, -3, 0), "arrow corner");
  expect_near_pt(centre_of(node_box(d->text_node())), text_centre + Gx_Vec(5, -3, 0), "text");
  EXPECT_NEAR(d->rect().lt.x, before.lt.x + 5, 1e-9);
  // Mode 0: points and box only; the rebuild then agrees with mode 1.
  const Gx_Pt moved_tip = d->arrow_node1()->points[0];
  // After mode 0 the nodes are out of date until build_draw runs, so a caller that wants the
  // display to follow must rebuild or use mode 1.
  d->translate(translate_transf(1, 1, 0), 0);
  expect_near_pt(d->arrow_node1()->points[0], moved_tip, "nodes stay");
  d->build_draw();
  expect_near_pt(d->arrow_node1()->points[0], moved_tip + Gx_Vec(1, 1, 0), "after the rebuild");
}

TEST_F(Dimension_Test, CopyToCarriesEveryFieldTheStyleAndTheInsert) {
  YM_Block* block = new YM_Block(Gx_Pt(), "dimblock", "");
  drawing().block_list().add_tail(block);
  // The drawing takes the block and the block takes the line, so the test deletes neither.
  block->object_list().add_tail(new YM_Line(Gx_Pt(0, 0, 0), Gx_Pt(4, 0, 0)));
  block->build_draw();
  YM_Dimension* src = linear(1, Gx_Pt(0, 0, 0), Gx_Pt(3, 4, 0), Gx_Pt(-1, 5, 0), Gx_Pt(1, 3, 0));
  src->dim_text("note");
  src->dimstyle_name() = "ISO";
  src->leader_len(1);
  src->dim_angle(2);
  src->hor_dir(3);
  src->oblique_angle(4);
  src->text_angle(5);
  src->block_angle(6);
  src->arcdef_pt(Gx_Pt(7, 7, 0));
  src->insert_pt(Gx_Pt(2, 2, 0));
  src->dim_style().int_val()[4] = 1;
  src->dim_style().color()[2] = 0x112233;
  src->dim_style().text_style().height(9.0);
  // This looks up the block by its name in the drawing and makes the insert; the name itself is
  // kept in pseundo_blk.
  src->block_name("dimblock", drawing());
  ASSERT_NE(src->insert(), nullptr);
  // The angle is set on the insert alone, so it survives in the copy only if the insert itself is
  // copied and not made anew from the block name.
  src->insert()->angle(0.5);

  YM_Object* target = nullptr;
  ASSERT_TRUE(src->copy_to(target));
  auto* t = dynamic_cast<YM_Dimension*>(target);
  ASSERT_NE(t, nullptr);
  // The new copy has no owner yet; adding it to the drawing's list gives it one.
  drawing().open_obj_list().add_tail(t);
  EXPECT_STREQ(t->dim_text().ascii(), "note");
  EXPECT_STREQ(t->dimstyle_name().ascii(), "ISO");
  EXPECT_STREQ(t->pseundo_blk().ascii(), "dimblock");
  // The flag holds the kind: 1 here, and 0 after the copy from the kind 0 dimension below.
  EXPECT_EQ(t->flag(), 1);
  EXPECT_EQ(t->measurement(), 5.0);
  EXPECT_EQ(t->block_angle(), 6.0);
  expect_near_pt(t->arcdef_pt(), Gx_Pt(7, 7, 0), "arcdef");
  EXPECT_EQ(t->dim_style().int_val()[4], 1);
  EXPECT_EQ(t->dim_style().color()[2], 0x112233);
  EXPECT_EQ(t->dim_style().text_style().height(), 9.0);
  ASSERT_NE(t->insert(), nullptr);
  EXPECT_NE(t->insert(), src->insert()) << "a copy of its own";
  EXPECT_EQ(t->insert()->angle(), 0.5) << "the turned insert is kept";
  // The insert is duplicated, but both inserts show the same block.
  EXPECT_EQ(t->insert()->block(), block);
  // Into an existing dimension without an insert source: the target's insert goes.
  YM_Dimension* plain = add(0);
  YM_Object* back = t;
  ASSERT_TRUE(plain->copy_to(back));
  EXPECT_EQ(t->insert(), nullptr);
  // The height goes from 9 back to 3, so copying a dimension replaces the text style as well,
  // unlike copy_to between two styles.
  EXPECT_EQ(t->dim_style().text_style().height(), 3.0);
  EXPECT_EQ(t->flag(), 0);
  YM_Line line;
  YM_Object* other = &line;
  // A target of another class is refused with false.
  EXPECT_FALSE(src->copy_to(other));
}

// ---- undo ------------------------------------------------------------------------------------

// Every field a snapshot must bring back.
struct Dim_State {
  // The numbers are compared exactly, which works because undo must put back stored values and not
  // compute them again.
  std::vector<double> values;
  std::string strings;
  // The block is kept instead of the insert, so an undo that makes a new insert for the same block
  // still compares equal.
  const void* block = nullptr;
  double insert_angle = 0;
  bool operator==(const Dim_State&) const = default;
};

Dim_State state_of(YM_Dimension& d) {
  Dim_State s;
  for (const Gx_Pt& p : {d.definition_pt(), d.text_mid(), d.insert_pt(), d.dim_pt2(), d.dim_pt3(),
                         d.dim_pt4(), d.arcdef_pt()}) {
    s.values.push_back(p.x);
    s.values.push_back(p.y);
  }
  for (double v :
       {d.leader_len(), d.dim_angle(), d.hor_dir(), d.oblique_angle(), d.text_angle(),
        d.block_angle(), d.measurement(), double(d.flag()), double(d.dim_style().int_val()[4]),
        d.dim_style().real_val()[1], double(d.general().color()), d.general().line_scale()})
    s.values.push_back(v);
  // The text may be null when nothing was set, and a std::string must not be made from null. Null
  // and empty count as the same here, and the bar keeps the two names apart.
  s.strings = std::string(d.dim_text().ascii() ? d.dim_text().ascii() : "") + "|" +
              (d.pseundo_blk().ascii() ? d.pseundo_blk().ascii() : "");
  s.block = d.insert() ? static_cast<const void*>(d.insert()->block()) : nullptr;
  s.insert_angle = d.insert() ? d.insert()->angle() : 0;
  return s;
}

TEST_F(Dimension_Test, UndoRestoresEveryFieldAfterEachChange) {
  YM_Block* block = new YM_Block(Gx_Pt(), "undo_block", "");
  drawing().block_list().add_tail(block);
  block->object_list().add_tail(new YM_Line(Gx_Pt(0, 0, 0), Gx_Pt(4, 0, 0)));
  block->build_draw();
  // A new setter that records an undo step should get a line here, and its field must appear in
  // state_of, or the check that the change changes something fails.
  const struct {
    const char* what;
    std::function<void(YM_Dimension&)> change;
  } cases[] = {
      {"definition_pt", [](YM_Dimension& d) { d.definition_pt(Gx_Pt(9, 9, 0)); }},
      {"text_mid", [](YM_Dimension& d) { d.text_mid(Gx_Pt(9, 9, 0)); }},
      {"insert_pt", [](YM_Dimension& d) { d.insert_pt(Gx_Pt(9, 9, 0)); }},
      {"dim_pt2", [](YM_Dimension& d) { d.dim_pt2(Gx_Pt(9, 9, 0)); }},
      {"dim_pt3", [](YM_Dimension& d) { d.dim_pt3(Gx_Pt(9, 9, 0)); }},
      {"dim_pt4", [](YM_Dimension& d) { d.dim_pt4(Gx_Pt(9, 9, 0)); }},
      {"arcdef_pt", [](YM_Dimension& d) { d.arcdef_pt(Gx_Pt(9, 9, 0)); }},
      {"leader_len", [](YM_Dimension& d) { d.leader_len(9); }},
      {"dim_angle", [](YM_Dimension& d) { d.dim_angle(9); }},
      {"hor_dir", [](YM_Dimension& d) { d.hor_dir(9); }},
      {"oblique_angle", [](YM_Dimension& d) { d.oblique_angle(9); }},
      {"text_angle", [](YM_Dimension& d) { d.text_angle(9); }},
      {"block_angle", [](YM_Dimension& d) { d.block_angle(9); }},
      {"measurement", [](YM_Dimension& d) { d.measurement(9); }},
      {"flag", [](YM_Dimension& d) { d.flag(3); }},
      {"dim_text", [](YM_Dimension& d) { d.dim_text("changed"); }},
      {"pseundo_blk", [](YM_Dimension& d) { d.pseundo_blk("changed"); }},
      {"set_real", [](YM_Dimension& d) { d.set_real(ym_entity_code::kLineScale, 4.0); }},
      {"translate mode 0",
       [](YM_Dimension& d) { d.translate(rotate_transf(0.3) * translate_transf(4, 5), 0); }},
      {"translate mode 1", [](YM_Dimension& d) { d.translate(translate_transf(4, 5), 1); }},
      {"block_name", [this](YM_Dimension& d) { d.block_name("undo_block", drawing()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh dimension, so a change that was not undone cannot spoil the next one.
    YM_Dimension* d = linear(1, Gx_Pt(0, 0, 0), Gx_Pt(3, 4, 0), Gx_Pt(-1, 5, 0), Gx_Pt(1, 3, 0));
    d->dim_text("text");
    d->dim_style().int_val()[4] = 2;
    const Dim_State before = state_of(*d);
    recording(true);
    // Everything changed between begin_command and end_command is taken back by a single undo.
    begin_command();
    c.change(*d);
    end_command();
    // Without this check a setter that did nothing would pass the comparison after the undo.
    EXPECT_FALSE(state_of(*d) == before) << "the change changes something";
    Gx_Void_List touched;
    undo(touched);
    EXPECT_TRUE(state_of(*d) == before);
  }
}

// ---- block form ------------------------------------------------------------------------------

TEST_F(Dimension_Test, BlockFormShowsPicksAndMovesThroughItsInsert) {
  YM_Block* block = new YM_Block(Gx_Pt(), "shown", "");
  drawing().block_list().add_tail(block);
  block->object_list().add_tail(new YM_Line(Gx_Pt(0, 0, 0), Gx_Pt(20, 0, 0)));
  block->build_draw();
  YM_Dimension* d = add(0);
  // A null name and an unknown one both leave the dimension without an insert, but an unknown name
  // is still stored.
  d->block_name(nullptr, drawing());
  EXPECT_EQ(d->insert(), nullptr);
  d->block_name("no such block", drawing());
  EXPECT_EQ(d->insert(), nullptr);
  EXPECT_STREQ(d->pseundo_blk().ascii(), "no such block");
  recording(true);
  begin_command();
  // The block is called "shown", so the lookup ignores case.
  d->block_name("SHOWN", drawing());
  EXPECT_EQ(steps_in_current_command(), 1) << "the dimension's snapshot, not the insert";
  end_command();
  recording(false);
  ASSERT_NE(d->insert(), nullptr);
  d->insert_pt(Gx_Pt(10, 10, 0));
  d->general().color(0x0000FF);
  // The insertion point and the colour were set on the dimension after the insert was made;
  // build_draw hands them on to the insert. In this form the dimension has no node of its own,
  // hence the null below.
  d->build_draw();
  EXPECT_EQ(d->draw_node(), nullptr);
  EXPECT_NEAR(d->rect().lt.x, 10, 1e-9);
  // The block's line runs from 0 to 20 and is placed at x = 10, so the box ends at 30.
  EXPECT_NEAR(d->rect().rb.x, 30, 1e-9);
  EXPECT_EQ(d->insert()->general().color(), 0x0000FF);
  const Gx_Tran view = y_up_view(48, 1.0);
  entity_test::Surface_Paint p = paint_on_surface(*d, view, 48, 48);
  // White and the dimension's colour are added together, so the test does not depend on which of
  // them the line takes. The line is 20 units long at scale 1, so more than 15 pixels are
  // expected.
  EXPECT_GT(entity_test::count_pixels(p.pixels, rgb(0xFFFFFF)) +
                entity_test::count_pixels(p.pixels, rgb(0x0000FF)),
            15)
      << entity_test::dump("dim_block", p.pixels);
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  EXPECT_EQ(d->pick(Gx_Pt(15, 10.1, 0), picked, 0.5, snapped, type, sub), 1);
  // A moved list (mode 1) takes the insert along: picture and picks follow.
  Gx_Void_List list;
  list.add(d);
  d->translate(translate_transf(5, 5, 0), 1);
  EXPECT_NEAR(d->insert()->point().x, 15, 1e-9);
  EXPECT_NEAR(d->rect().lt.x, 15, 1e-9);
  // The line is now at y = 15, so the old spot is 4.9 away and beyond the reach of 0.5.
  EXPECT_EQ(d->pick(Gx_Pt(15, 10.1, 0), picked, 0.5, snapped, type, sub), 0);
  EXPECT_EQ(d->pick(Gx_Pt(20, 15.1, 0), picked, 0.5, snapped, type, sub), 1);
  // The list translation moves it the same way.
  ASSERT_TRUE(api_ym_translate_list(list, translate_transf(-5, 0, 0)));
  // 15 - 5 = 10, while y stays at 15, which is why the last pick uses 15.1.
  EXPECT_NEAR(d->insert()->point().x, 10, 1e-9);
  EXPECT_NEAR(d->rect().lt.x, 10, 1e-9);
  EXPECT_EQ(d->pick(Gx_Pt(15, 15.1, 0), picked, 0.5, snapped, type, sub), 1);
}

// ---- selection -------------------------------------------------------------------------------

TEST_F(Dimension_Test, CrossingSelectionTakesADimensionByItsTextMiddle) {
  YM_Dimension* d = linear(0, Gx_Pt(0, 0, 0), Gx_Pt(40, 0, 0), Gx_Pt(40, 20, 0), Gx_Pt(20, 20, 0));
  // With y pointing up, the left top corner has the larger y. The box holds the text middle (20,
  // 20) but neither end of the line.
  const Gx_Rect around_text(Gx_Pt(15, 25, 0), Gx_Pt(25, 15, 0));
  EXPECT_TRUE(ym_rect_select_exact_test(*d, around_text));
  // From x = 30 to 45 the box covers part of the line, an arrowhead and an extension line. A
  // dimension is still not taken, because only its text middle counts.
  const Gx_Rect beside(Gx_Pt(30, 25, 0), Gx_Pt(45, 15, 0));
  EXPECT_FALSE(ym_rect_select_exact_test(*d, beside)) << "lines inside, text middle outside";
  // Through the operation: a crossing drag (right to left) over the text middle only.
  op().current_layer(&layer());
  // The first corner is on the right and the second on the left, which makes the drag a crossing
  // one.
  ASSERT_TRUE(op().rect_select(Gx_Pt(25, 15, 0), Gx_Pt(15, 25, 0)));
  ASSERT_EQ(op().selection().count, 1);
  EXPECT_EQ(op().selection().get_head()->data, d);
  // A new drag replaces the selection, so the dimension taken before is gone and the count is 0.
  op().rect_select(Gx_Pt(45, 15, 0), Gx_Pt(30, 25, 0));
  EXPECT_EQ(op().selection().count, 0);
}

// ---- bad input -------------------------------------------------------------------------------

TEST_F(Dimension_Test, BadPointsBuildNothingOrFiniteNodes) {
  // Besides NaN and infinities there are finite points so large that their squares overflow a
  // double. The last entry, the origin, is a good number but can coincide with another point and
  // give a length of zero.
  const Gx_Pt bad_points[] = {Gx_Pt(kNaN, 0, 0),          Gx_Pt(0, kInf, 0),
                              Gx_Pt(-kInf, 1, 0),         Gx_Pt(1e300, -1e300, 0),
                              Gx_Pt(1.7e308, 1.7e308, 0), Gx_Pt()};
  for (int kind = 0; kind < 8; ++kind) {
    for (const Gx_Pt& bad : bad_points) {
      for (int which = 0; which < 6; ++which) {
        SCOPED_TRACE(std::to_string(kind) + " point " + std::to_string(which));
        YM_Dimension* d = add(kind);
        // Every round starts from good points and spoils one, so a failure names the kind and the
        // point responsible.
        d->dim_pt2(Gx_Pt(0, 0, 0));
        d->dim_pt3(Gx_Pt(10, 3, 0));
        d->definition_pt(Gx_Pt(5, 7, 0));
        d->dim_pt4(Gx_Pt(2, 9, 0));
        d->arcdef_pt(Gx_Pt(4, 4, 0));
        d->text_mid(Gx_Pt(3, 1, 0));
        switch (which) {
          case 0:
            d->dim_pt2(bad);
            break;
          case 1:
            d->dim_pt3(bad);
            break;
          case 2:
            d->definition_pt(bad);
            break;
          case 3:
            d->dim_pt4(bad);
            break;
          case 4:
            d->arcdef_pt(bad);
            break;
          default:
            d->text_mid(bad);
            break;
        }
        d->build_draw();
        const Gx_Rect& r = d->rect();
        // The box must be finite even when nothing was built, because a single NaN or infinity
        // would spread to whatever is computed from it.
        ASSERT_TRUE(std::isfinite(r.lt.x) && std::isfinite(r.lt.y) && std::isfinite(r.rb.x) &&
                    std::isfinite(r.rb.y));
        // Kinds 6 and 7 have no construction and give no nodes whatever their points are.
        if (kind >= 6) EXPECT_EQ(child_count(*d), 0);
        // The dimension leaves the drawing's list before it is deleted; otherwise the drawing
        // would delete it a second time. The loops make 8 * 6 * 6 = 288 of them.
        drawing().open_obj_list().remove(d);
        delete d;
      }
    }
  }
  // Arrow length and text height 0 or negative are taken as they are: still finite.
  YM_Dimension* d = add(0);
  d->dim_style().real_val()[1] = -3;
  d->dim_style().text_style().height(0);
  // The first point stays at the origin and shares x = 0 with the definition point, so this is a
  // horizontal line of length 10 at y = 5.
  d->dim_pt3(Gx_Pt(10, 0, 0));
  d->definition_pt(Gx_Pt(0, 5, 0));
  d->build_draw();
  EXPECT_TRUE(std::isfinite(d->rect().lt.x));
}

TEST_F(Dimension_Test, PropertyCodes) {
  YM_Dimension* d = add(4);
  d->measurement(7.5);
  // Code -129 reads the measurement, while the five codes in the next line read 0.
  EXPECT_EQ(d->get_real(-129), 7.5);
  for (int code : {-102, -111, -112, -113, -115}) EXPECT_EQ(d->get_real(code), 0.0);
  d->set_real(-102, 3.0);
  d->set_point(-1, Gx_Pt(5, 5, 0));
  d->set_string(-301, "x");
  // Setting a point by code -1 changes nothing, so the definition point is still the origin. The
  // line scale below shows that the general entity codes do work.
  EXPECT_EQ(d->definition_pt(), Gx_Pt());
  d->set_real(ym_entity_code::kLineScale, 2.5);
  EXPECT_EQ(d->get_real(ym_entity_code::kLineScale), 2.5);
  EXPECT_EQ(static_cast<int>(d->object_id()), 22);
  EXPECT_EQ(static_cast<int>(d->object_type()), 7);
}

}  // namespace
