// Creation of geometric entities through the host header: what each creator makes and
// where it lands, the line refusal, the routing into an open group and a block being
// defined, the writers, arc sampling, groups with their recorded member move, and bad
// input refused without a trace.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "api/ym_api.h"
#include "tests/api/api_fixture.h"

namespace {

using api_test::Api_Fixture;
using api_test::as;
using api_test::elements_of;

// A NaN fails each ordered comparison, so a plain test such as "radius <= 0" lets it through; the
// refusal cases pass kNaN to show that it is caught all the same.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Finite, so a check for infinity or NaN alone would accept it. The cases "circle huge centre" and
// "spline huge point" expect a refusal, which makes a limit on magnitude part of the creators'
// contract.
constexpr double kHuge = 1.0e300;

// Compares axis by axis, so the tolerance bounds each coordinate and not the distance between the
// points. The checks do not stop the test: a wrong point reports each axis that is off, under the
// same label.
void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what,
               double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

using Create_Entities_Test = Api_Fixture;

// ---- what each creator makes -------------------------------------------------------------

struct Made_Case {
  // Serves as the printed label and, with its other characters turned into underscores, as the
  // test's name. Two entries must therefore still differ after that change.
  const char* name;
  // Kept as a function because the table is built when the tests are registered, before a fixture
  // with its drawing and active operation exists. The test body calls it; 0 means refused.
  std::function<long()> create;
  // The kind the creator is expected to answer, which need not match the creator's name: the
  // "rectangle" entry expects kIdLines.
  YM_Object::YM_ID id;
  // Checks the new entity's data.
  std::function<void(YM_Drawable&)> check;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Made_Case. Without it a failure would print the struct as raw bytes.
void PrintTo(const Made_Case& c, std::ostream* os) {
  *os << c.name;
}

// Adds only the parameter interface, because Api_Fixture already brings the googletest base class;
// deriving from TestWithParam as well would bring in a second one.
class Creator_Makes : public Api_Fixture, public ::testing::WithParamInterface<Made_Case> {};

// Runs once for each entry of made_cases. The part that holds for all of them is checked here
// (handle, kind, place in both lists, layer); the entry's own check then reads the data.
TEST_P(Creator_Makes, BuiltEntityAtTheEndOfTheListAndOfTheTempList) {
  // The list is a global, so the test measures its growth and does not assume that it starts
  // empty.
  const long before = g_temp_list.get_count();
  const long h = GetParam().create();
  // Has to stop the test: a handle of 0 would become a null pointer that the lines below
  // dereference.
  ASSERT_NE(h, 0);
  auto* e = as<YM_Drawable>(h);
  EXPECT_EQ(e->object_id(), GetParam().id);
  EXPECT_EQ(drawing().open_obj_list().get_tail(), e);
  EXPECT_EQ(g_temp_list.get_count(), before + 1);
  EXPECT_EQ(g_temp_list.get_tail()->data, e);
  // Compares addresses: the entity must point to the fixture's own layer object, not to an equal
  // one.
  EXPECT_EQ(e->general().layer(), &layer()) << "attributes come from the operation";
  GetParam().check(*e);
}

// These arrays have static storage because the table's lambdas name them without capturing them
// and run long after made_cases has returned.
const double kCentre[3] = {1, 2, 0};
// The middle point lies well off the straight line between the ends, so a curve that ignores it or
// collapses is told apart from a good one.
const Gx_Pt kFit[3] = {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}};
const Gx_Pt kCtrl[4] = {{0, 0, 0}, {3, 6, 0}, {7, 6, 0}, {10, 0, 0}};
// A cubic with 4 control points needs 4 + 3 + 1 = 8 knots. Repeating each end value four times
// clamps the curve to its first and last control point.
const double kKnots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
const Gx_Pt kPlPts[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
// One value per vertex. Vertex 1 alone has widths, and they differ (1 and 2), while vertex 0 alone
// has a bulge, so swapped arrays or shifted indices show up in the check.
const double kSw[3] = {0, 1, 0}, kEw[3] = {0, 2, 0}, kBulge[3] = {0.5, 0, 0};
// Read in pairs these are (0,0), (4,0), (4,3), (0,3). The width and height differ, so x and y
// taken the wrong way round would show at index 2.
const double kXs[4] = {0, 4, 4, 0}, kYs[4] = {0, 0, 3, 3};

std::vector<Made_Case> made_cases() {
  return {
      {"point", [] { return api_ym_create_point(Gx_Pt(3, 4, 0), 3, 5.0); }, YM_Object::kIdPoint,
       [](YM_Drawable& e) {
         auto& p = static_cast<YM_Point&>(e);
         expect_pt(p.position(), Gx_Pt(3, 4, 0), "position");
         EXPECT_EQ(p.point_type(), 3);
         EXPECT_EQ(p.size(), 5.0);
         EXPECT_EQ(p.edge().count, 1) << "built";
       }},
      {"lines", [] { return api_ym_create_lines(kXs, kYs, 4); }, YM_Object::kIdLines,
       [](YM_Drawable& e) {
         auto& l = static_cast<YM_Lines&>(e);
         ASSERT_EQ(l.count(), 4);
         expect_pt(l.points()[2], Gx_Pt(4, 3, 0), "vertex 2");
         // The box has y pointing up, so its right bottom corner joins the largest x with the
         // smallest y: 4 from kXs and 0 from kYs.
         expect_pt(l.rect().rb, Gx_Pt(4, 0, 0), "built box");
       }},
      {"arc", [] { return api_ym_create_arc(kCentre, 2.0, 0.0, M_PI / 2); }, YM_Object::kIdArc,
       [](YM_Drawable& e) {
         auto& a = static_cast<YM_Arc&>(e);
         expect_pt(a.center(), Gx_Pt(1, 2, 0), "centre");
         EXPECT_EQ(a.radius(), 2.0);
         // The end follows from centre, radius and end angle: (1 + 2 cos 90°, 2 + 2 sin 90°) = (1,
         // 4).
         expect_pt(a.end(), Gx_Pt(1, 4, 0), "end point", 1e-9);
         EXPECT_GT(a.edge().count, 0) << "built";
       }},
      {"circle", [] { return api_ym_create_circle(5, 6, 1.5); }, YM_Object::kIdCircle,
       [](YM_Drawable& e) {
         auto& c = static_cast<YM_Circle&>(e);
         expect_pt(c.center(), Gx_Pt(5, 6, 0), "centre");
         EXPECT_EQ(c.radius(), 1.5);
         EXPECT_GT(c.edge().count, 0) << "built";
       }},
      {"spline through fit points",
       [] { return api_ym_create_bspline(kFit, 3, 1, 1, 0, 1, -1, 0); }, YM_Object::kIdBspline,
       [](YM_Drawable& e) {
         auto& s = static_cast<YM_Bspline&>(e);
         EXPECT_EQ(s.ctlpts().count, 0);
         ASSERT_EQ(s.fitpts().count, 3);
         // The tangent was passed as (1, 1, 0), whose length is √2, so the stored unit vector has
         // 1/√2 ≈ 0.7071 in x and in y.
         EXPECT_NEAR(s.starttangent().x, M_SQRT1_2, 1e-12) << "unit start tangent";
         EXPECT_NEAR(s.starttangent().y, M_SQRT1_2, 1e-12);
         // More points than the three fit points, so an edge that merely joins the fit points does
         // not pass.
         ASSERT_GT(s.edge().count, 3) << "built by the generator";
         // Takes the smallest distance from (5, 5) to a vertex of the sampled edge. The curve may
         // cross that point between two samples, which is why 0.1 is allowed below and not an
         // exact hit.
         double best = 1e9;  // the curve passes through the middle fit point
         for (int i = 0; i < s.edge().count; ++i)
           best = std::min(best, distance(s.edge().points[i], Gx_Pt(5, 5, 0)));
         EXPECT_LT(best, 0.1);
         // With y up, lt.y is the top of the box. The curve has to reach about y = 5 at the middle
         // fit point, so a top above 4 shows that the box was taken from the real curve.
         EXPECT_GT(s.rect().lt.y, 4.0) << "not collapsed at the origin";
       }},
      {"spline from control points",
       [] { return api_ym_create_bspline(3, kCtrl, 4, kKnots, 8, 1, 0, 0, 1, 0, 0); },
       YM_Object::kIdBspline,
       [](YM_Drawable& e) {
         auto& s = static_cast<YM_Bspline&>(e);
         EXPECT_EQ(s.degree(), 3);
         ASSERT_EQ(s.ctlpts().count, 4);
         ASSERT_EQ(s.knot_number(), 8u);
         // Index 4 is the first knot equal to 1, right after the four zeros, so a copy that starts
         // one place late would read 0 here.
         EXPECT_EQ(s.knot()[4], 1.0);
         EXPECT_GT(s.edge().count, 0) << "built";
       }},
      {"ellipse", [] { return api_ym_create_ellipse(Gx_Pt(1, 1, 0), 4, 2, 0.5); },
       YM_Object::kIdEllipse,
       [](YM_Drawable& e) {
         auto& el = static_cast<YM_Ellipse&>(e);
         EXPECT_EQ(el.major(), 4.0);
         EXPECT_EQ(el.minor(), 2.0);
         EXPECT_EQ(el.angle(), 0.5);
         EXPECT_GT(el.edge().count, 0) << "built";
       }},
      {"elliptical arc",
       [] {
         return api_ym_create_ellipse_arc(Gx_Pt(0, 0, 0), 4, 2, 0, 0, M_PI, Gx_Pt(4, 0, 0),
                                          Gx_Pt(-4, 0, 0));
       },
       YM_Object::kIdEllipseArc,
       [](YM_Drawable& e) {
         auto& a = static_cast<YM_Ellipse_Arc&>(e);
         // Exact equality is meant: the angle must be stored as given, not wrapped or recomputed.
         EXPECT_EQ(a.end_angle(), M_PI);
         expect_pt(a.get_end_pt(), Gx_Pt(-4, 0, 0), "stored end point");
         EXPECT_GT(a.edge().count, 0) << "built";
       }},
      {"rectangle", [] { return api_ym_create_rect(0, 0, 10, 5); }, YM_Object::kIdLines,
       [](YM_Drawable& e) {
         auto& l = static_cast<YM_Lines&>(e);
         // The order matters: from the first corner along x, then up, back, and down to the start
         // again, which gives five vertices for four corners.
         const Gx_Pt want[5] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}, {0, 0, 0}};
         ASSERT_EQ(l.count(), 5);
         for (int i = 0; i < 5; ++i) expect_pt(l.points()[i], want[i], "vertex");
         EXPECT_FALSE(l.closed()) << "the repeated first vertex closes it";
         expect_pt(l.rect().lt, Gx_Pt(0, 5, 0), "built box");
       }},
      {"polyline", [] { return api_ym_create_polyline(3, kPlPts, kSw, kEw, kBulge, 1); },
       YM_Object::kIdPolyline,
       [](YM_Drawable& e) {
         auto& p = static_cast<YM_Polyline&>(e);
         ASSERT_EQ(p.count(), 3u);
         EXPECT_TRUE(p.closed());
         EXPECT_EQ(p.pline_pos()[0].bulge, 0.5);
         EXPECT_EQ(p.pline_pos()[1].start_width, 1.0);
         EXPECT_EQ(p.pline_pos()[1].end_width, 2.0);
         expect_pt(p.pline_pos()[2].point, Gx_Pt(10, 10, 0), "vertex 2");
         EXPECT_GT(p.edge().count, 0) << "built";
       }},
      {"polyline closed by 2 is open",
       [] { return api_ym_create_polyline(3, kPlPts, kSw, kEw, kBulge, 2); },
       YM_Object::kIdPolyline,
       [](YM_Drawable& e) { EXPECT_FALSE(static_cast<YM_Polyline&>(e).closed()); }},
      {"solid of coordinates", [] { return api_ym_create_solid(kXs, kYs, 4); }, YM_Object::kIdSolid,
       [](YM_Drawable& e) {
         auto& s = static_cast<YM_Solid&>(e);
         ASSERT_EQ(s.corners().count, 4);
         expect_pt(s.corners().points[2], Gx_Pt(4, 3, 0), "corner 2");
         EXPECT_NE(s.draw_node(), nullptr) << "built";
       }},
      {"solid of a loop",
       [] {
         // The points and the loop live only until this lambda returns, while the check runs
         // afterwards. The solid must therefore hold its own copy of the corners.
         const Gx_Pt pts[3] = {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}};
         Gx_Loop loop(pts, 3);
         return api_ym_create_solid(&loop);
       },
       YM_Object::kIdSolid,
       [](YM_Drawable& e) {
         auto& s = static_cast<YM_Solid&>(e);
         ASSERT_EQ(s.corners().count, 3);
         expect_pt(s.corners().points[2], Gx_Pt(1, 2, 0), "corner 2");
       }},
      {"polygon", [] { return api_ym_create_polygon(Gx_Pt(5, 5, 0), 2.0, 7); },
       YM_Object::kIdPolygon,
       [](YM_Drawable& e) {
         auto& p = static_cast<YM_Polygon&>(e);
         EXPECT_EQ(p.count(), 7);
         EXPECT_EQ(p.radius(), 2.0);
         expect_pt(p.center(), Gx_Pt(5, 5, 0), "centre");
         // One point per side: the ring does not repeat its first point at the end, unlike the
         // rectangle's vertices.
         ASSERT_EQ(p.edge().count, 7) << "built";
         // The ring starts straight below the centre: (5, 5 - 2) = (5, 3).
         expect_pt(p.edge().points[0], Gx_Pt(5, 3, 0), "first ring point below the centre");
       }},
  };
}

// googletest allows only letters, digits and underscores in a parameter name and needs each to be
// unique, hence the rewriting: "elliptical arc" becomes "elliptical_arc".
INSTANTIATE_TEST_SUITE_P(Kinds, Creator_Makes, ::testing::ValuesIn(made_cases()),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // The cast to unsigned char in this loop is needed because isalnum is
                           // undefined for a negative value other than EOF, which a plain char can
                           // hold.
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// ---- creators answering a bool ---------------------------------------------------------

TEST_F(Create_Entities_Test, BoolCreatorsHandTheEntityBackBuiltOrNotAsDocumented) {
  // These forms hand the entity back through a reference and answer true or false. They differ in
  // whether the drawing data is ready on return, which the edge counts below tell: 1 for the
  // point, 2 for the line, 0 for the line made from arrays.
  const double xyz[3] = {1, 2, 3};
  YM_Point* point = nullptr;
  ASSERT_TRUE(api_ym_create_point(point, xyz));
  expect_pt(point->position(), Gx_Pt(1, 2, 3), "point");
  EXPECT_EQ(point->edge().count, 1) << "built";

  YM_Line* line = nullptr;
  ASSERT_TRUE(api_ym_create_line(line, Gx_Pt(0, 0, 0), Gx_Pt(3, 4, 0)));
  EXPECT_EQ(line->edge().count, 2) << "built";

  // The same array is passed for both ends. The Gx_Pt form refuses such a line, as the next test
  // shows, so the two overloads must not be merged without care.
  const double s[3] = {1, 1, 0};
  YM_Line* raw = nullptr;
  ASSERT_TRUE(api_ym_create_line(raw, s, s)) << "the array form takes equal ends";
  EXPECT_EQ(raw->edge().count, 0) << "not built";

  YM_Lines* lines = nullptr;
  ASSERT_TRUE(api_ym_create_lines(lines, 3));
  EXPECT_EQ(lines->count(), 3);

  YM_Polyline* pl = nullptr;
  ASSERT_TRUE(api_ym_create_polyline(pl, 2, true));
  EXPECT_EQ(pl->count(), 2u);
  EXPECT_TRUE(pl->closed());

  // Equality of the whole list shows three things at once: each creator appended its entity, in
  // call order, and none of them added anything else. That includes the line that was not built.
  EXPECT_EQ(api_test::objects_of(drawing().open_obj_list()),
            (std::vector<const YM_Object*>{point, line, raw, lines, pl}));
}

TEST_F(Create_Entities_Test, CoincidentLineEndsAreRefusedWithTheErrorText) {
  set_last_error_msg(nullptr);
  // An address that is never dereferenced. A null start value could not tell "left alone" from
  // "set to null".
  YM_Line* out = reinterpret_cast<YM_Line*>(0x1);
  // The ends differ by half of resabs, so the refusal comes from a tolerance and not from exact
  // equality.
  EXPECT_FALSE(api_ym_create_line(out, Gx_Pt(1, 1, 0), Gx_Pt(1 + resabs / 2, 1, 0)));
  EXPECT_EQ(out, reinterpret_cast<YM_Line*>(0x1)) << "the reference is left alone";
  // The text is spelled as byte escapes, so the comparison is byte for byte and does not depend on
  // the encoding this source is read in. A hexadecimal digit placed right after an escape would be
  // taken into it.
  EXPECT_STREQ(get_last_error_msg(),
               "\xB4\xB4\xBD\xA8YM_Line,\xC6\xF0\xB5\xE3\xD6\xD5\xB5\xE3\xCF\xE0\xB5\xC8!");
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
}

struct Corner_Case {
  // The corner count asked of the creator; the call itself always passes four corners.
  int n;
  int given;  // corners taken from the arguments
};

void PrintTo(const Corner_Case& c, std::ostream* os) {
  *os << "n " << c.n;
}

class Four_Corner_Solid : public Api_Fixture, public ::testing::WithParamInterface<Corner_Case> {};

// A solid of fewer than four corners takes only as many as it has (nothing is written
// past its array); more than four leave the rest at the origin.
TEST_P(Four_Corner_Solid, TakesMinOfNAndFourCorners) {
  // None of these corners is the origin and no two are equal, so a corner left unset or copied
  // from the wrong argument cannot pass as a right one.
  const double p[4][3] = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
  YM_Solid* s = nullptr;
  ASSERT_TRUE(api_ym_create_solid(s, p[0], p[1], p[2], p[3], GetParam().n));
  // Stops the test on a wrong count, because the loop below indexes the corner array up to n.
  ASSERT_EQ(s->corners().count, GetParam().n);
  for (int i = 0; i < GetParam().n; ++i)
    expect_pt(s->corners().points[i], i < GetParam().given ? Gx_Pt(p[i]) : Gx_Pt(),
              "corner " + std::to_string(i));
  EXPECT_EQ(s->draw_node(), nullptr) << "not built";
}

// Two counts below the four arguments, one equal to them and one above. For n = 6, corners 0 to 3
// come from the arguments while 4 and 5 are expected at the origin.
INSTANTIATE_TEST_SUITE_P(Counts, Four_Corner_Solid,
                         ::testing::Values(Corner_Case{1, 1}, Corner_Case{3, 3}, Corner_Case{4, 4},
                                           Corner_Case{6, 4}),
                         [](const auto& info) { return "n" + std::to_string(info.param.n); });

// ---- hatches -------------------------------------------------------------------------------

TEST_F(Create_Entities_Test, HatchesAreMagentaWithCopiesOfTheLoops) {
  // The current entity colour is set to something other than magenta, so the colour found below
  // can only have been chosen by the creator.
  settings().set_long_val(ym_long_key::kEntityColor, 0x00FF00);
  const Gx_Pt outer[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  Gx_Loop loop(outer, 4);
  // Any value other than 1 would do: it lets the two hatch forms be told apart, one leaving 1 in
  // its copy and the other carrying the 7 over.
  loop.flag = 7;
  Gx_Void_List loops;
  loops.add(&loop);

  auto* plain = as<YM_Hatch>(api_ym_create_hatch(loops, "ANSI31", 5.0, 45.0, 1));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->general().color(), 0xFF00FF);
  ASSERT_EQ(plain->loop_list().get_count(), 1);
  auto* copy = static_cast<Gx_Loop*>(plain->loop_list().get(0));
  EXPECT_NE(copy, &loop);
  EXPECT_EQ(copy->get_count(), 4);
  EXPECT_EQ(copy->flag, 1) << "the loops-only form leaves the flag at 1";

  Gx_Void_List lines;
  // A writable array because the list holds void pointers, to which a string literal does not
  // convert.
  char def[] = "45,0,0,0,3";
  lines.add(def);
  auto* defined = as<YM_Hatch>(api_ym_create_hatch(loops, lines, "MINE", 2.0, 30.0));
  ASSERT_NE(defined, nullptr);
  EXPECT_EQ(defined->general().color(), 0xFF00FF);
  EXPECT_EQ(static_cast<Gx_Loop*>(defined->loop_list().get(0))->flag, 7) << "flag copied";
  EXPECT_STREQ(defined->get_hatchtype()->name().ascii(), "MINE");
  EXPECT_EQ(defined->get_hatchtype()->scale(), 2.0);
  EXPECT_EQ(defined->get_hatchtype()->angle(), 30.0);
  EXPECT_GT(defined->get_hatchtype()->string_list().get_count(), 0);
}

// ---- routing ---------------------------------------------------------------------------------

TEST_F(Create_Entities_Test, AnOpenGroupTakesItsPendingCountThenTheListGetsTheRest) {
  // With a pending count of 2 the first two circles go into the group, and the second brings the
  // count to 0, which closes it. The third circle then takes the normal way to the drawing's list
  // and the temp list.
  auto* group = new YM_Group();
  drawing().open_obj_list().add_tail(group);
  group->pending_count(2);
  drawing().open_group = group;
  const long temp_before = g_temp_list.get_count();

  const long a = api_ym_create_circle(0, 0, 1);
  const long b = api_ym_create_circle(1, 0, 1);
  const long c = api_ym_create_circle(2, 0, 1);
  EXPECT_EQ(elements_of(group->object_list()),
            (std::vector<const void*>{as<void>(a), as<void>(b)}));
  EXPECT_EQ(drawing().open_group, nullptr) << "closed at 0";
  EXPECT_EQ(drawing().open_obj_list().get_tail(), as<YM_Object>(c));
  EXPECT_EQ(g_temp_list.get_count(), temp_before + 1) << "only the third";
}

TEST_F(Create_Entities_Test, ABlockBeingDefinedTakesNewEntitiesAndNotTheTempList) {
  // The block lives on the stack and the drawing only points to it for the one creator call. The
  // pointer has to be cleared before the block goes out of scope, or the drawing would be left
  // with a dangling one.
  YM_Block block(Gx_Pt(), YM_String("defining"), YM_String(""));
  drawing().temp_block(&block);
  const long temp_before = g_temp_list.get_count();
  const long h = api_ym_create_circle(0, 0, 1);
  drawing().temp_block(nullptr);
  EXPECT_EQ(block.object_list().get_tail(), as<YM_Object>(h));
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
  EXPECT_EQ(g_temp_list.get_count(), temp_before);
}

// ---- writers -----------------------------------------------------------------------------

TEST_F(Create_Entities_Test, PolylineVertexWriterChecksItsIndex) {
  YM_Polyline* pl = nullptr;
  ASSERT_TRUE(api_ym_create_polyline(pl, 3, false));
  // Set before the write, so that a writer replacing the whole vertex and not just its point would
  // be noticed.
  pl->pline_pos()[1].bulge = 0.25;
  EXPECT_TRUE(api_ym_set_pline_pos(pl, 1, 4, 5, 6));
  expect_pt(pl->pline_pos()[1].point, Gx_Pt(4, 5, 6), "written");
  EXPECT_EQ(pl->pline_pos()[1].bulge, 0.25) << "bulge unchanged";
  // Valid indices are 0 to 2, so 3 is the first one past the end and -1 the nearest below.
  for (int bad : {3, -1}) EXPECT_FALSE(api_ym_set_pline_pos(pl, bad, 1, 1, 1)) << bad;
  // The index is valid here, so the NaN coordinate alone must cause the refusal.
  EXPECT_FALSE(api_ym_set_pline_pos(pl, 0, kNaN, 1, 1));
  // This form accepts a count of 0, whereas the form taking arrays refuses it. The result has no
  // vertex, so even index 0 is out of range.
  YM_Polyline* empty = nullptr;
  ASSERT_TRUE(api_ym_create_polyline(empty, 0, false));
  EXPECT_FALSE(api_ym_set_pline_pos(empty, 0, 1, 1, 1));
  YM_Polyline* none = nullptr;
  EXPECT_FALSE(api_ym_set_pline_pos(none, 0, 1, 1, 1));
}

TEST_F(Create_Entities_Test, VertexWriterChangesOnlyMultiSegmentLines) {
  YM_Drawable* circle = as<YM_Drawable>(api_ym_create_circle(1, 1, 1));
  // The answer is true although nothing is written: for an entity that is not a multi-segment
  // line, true does not mean that a vertex moved.
  EXPECT_TRUE(api_ym_set_ptset_pos(circle, 0, 9, 9, 9));
  expect_pt(static_cast<YM_Circle*>(circle)->center(), Gx_Pt(1, 1, 0), "circle unchanged");

  YM_Drawable* lines = as<YM_Drawable>(api_ym_create_rect(0, 0, 1, 1));
  // A rectangle has five vertices, so 4 is the last valid index and 5 the first one refused.
  EXPECT_TRUE(api_ym_set_ptset_pos(lines, 4, 7, 8, 0));
  expect_pt(static_cast<YM_Lines*>(lines)->points()[4], Gx_Pt(7, 8, 0), "vertex 4");
  EXPECT_FALSE(api_ym_set_ptset_pos(lines, 5, 0, 0, 0));
  EXPECT_FALSE(api_ym_set_ptset_pos(lines, -1, 0, 0, 0));
  YM_Drawable* none = nullptr;
  EXPECT_FALSE(api_ym_set_ptset_pos(none, 0, 0, 0, 0));
}

TEST_F(Create_Entities_Test, DrawablePropsSetColourAndLayerByPosition) {
  YM_Layer* second = add_layer("second", true);
  YM_Drawable* circle = as<YM_Drawable>(api_ym_create_circle(1, 1, 1));
  // The layer is given by its position, counted from 0; position 1 is the one just added behind
  // the fixture's own.
  EXPECT_TRUE(api_set_drawable_prop(circle, 0x123456, 99, 1));
  EXPECT_EQ(circle->general().color(), 0x123456);
  EXPECT_EQ(circle->general().layer(), second);
  // A position past the end of the layer list is not an error: the call still answers true, and
  // the entity loses its layer and does not keep the old one.
  EXPECT_TRUE(api_set_drawable_prop(circle, 1, 0, 5));
  EXPECT_EQ(circle->general().layer(), nullptr) << "no layer at that position";
  YM_Drawable* none = nullptr;
  EXPECT_FALSE(api_set_drawable_prop(none, 1, 0, 0));
}

// ---- arc sampling --------------------------------------------------------------------------

TEST_F(Create_Entities_Test, BulgedSegmentsBecome49PointsOfTheirArc) {
  // A bulge is the tangent of a quarter of the arc's angle, so 1 and -1 are half circles. Between
  // (0,0) and (2,0) both have centre (1,0) and radius 1; the positive one runs counterclockwise
  // from a to b and so lies below the chord, the negative one above it.
  YM_Pline_Pos a, b;
  a.point = Gx_Pt(0, 0, 0);
  b.point = Gx_Pt(2, 0, 0);
  for (double bulge : {1.0, -1.0}) {
    a.bulge = bulge;
    Gx_Loop loop;
    convert_arc_2_lines(a, b, &loop);
    // The count includes a but not b, so a chain of segments can be appended to one loop without
    // doubling the vertices they share. Stopping on a wrong count also protects the indexed reads
    // below.
    ASSERT_EQ(loop.get_count(), 49) << bulge;
    expect_pt(loop.get(0), Gx_Pt(0, 0, 0), "starts at a", 1e-9);
    for (int i = 1; i < 49; ++i) {
      const Gx_Pt p = loop.get(i);
      EXPECT_NEAR(distance(p, Gx_Pt(1, 0, 0)), 1.0, 1e-9);
      // The small margin allows for rounding where the arc comes close to the chord's line at y =
      // 0.
      EXPECT_TRUE(bulge > 0 ? p.y < 1e-12 : p.y > -1e-12) << "half " << bulge << " point " << i;
    }
    EXPECT_GT(loop.get(48).x, 1.9) << "ends just before b";
  }
}

TEST_F(Create_Entities_Test, StraightSegmentsAppendTheirFirstVertexAlone) {
  // The bulge is left at its initial value, which the conversion treats as a straight segment.
  YM_Pline_Pos a, b;
  a.point = Gx_Pt(1, 2, 0);
  b.point = Gx_Pt(5, 2, 0);
  Gx_Loop loop;
  convert_arc_2_lines(a, b, &loop);
  ASSERT_EQ(loop.get_count(), 1);
  expect_pt(loop.get(0), a.point, "vertex a");
  // The bulge asks for an arc, but the ends coincide, so the call falls back to adding a alone.
  // The loop still holds the point from the first call, which makes the count 2.
  a.bulge = 1.0;
  b.point = a.point;  // no circle through coincident ends
  convert_arc_2_lines(a, b, &loop);
  EXPECT_EQ(loop.get_count(), 2);
  // Nothing to compare: the call passes by returning without a crash.
  convert_arc_2_lines(a, b, nullptr);
}

// ---- groups ----------------------------------------------------------------------------------

TEST_F(Create_Entities_Test, GroupTakesItsMembersOutOfTheListAndCentresItsBase) {
  // Stays outside the group, to show that only the listed members leave the drawing's list and
  // that the group is appended behind what remains.
  const long keep = api_ym_create_circle(50, 50, 1);
  const long a = api_ym_create_rect(0, 0, 4, 2);
  const long b = api_ym_create_circle(10, 10, 2);
  Gx_Void_List members;
  members.add(as<void>(a));
  members.add(as<void>(b));
  auto* g = as<YM_Group>(api_ym_create_group("ignored", members));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(elements_of(g->object_list()), elements_of(members));
  EXPECT_EQ(api_test::objects_of(drawing().open_obj_list()),
            (std::vector<const YM_Object*>{as<YM_Object>(keep), g}));
  // The rectangle covers (0,0)-(4,2) and the circle (8,8)-(12,12). Together they span
  // (0,0)-(12,12), whose middle is (6,6).
  expect_pt(g->base_pt(), Gx_Pt(6, 6, 0), "centre of the box (0,0)-(12,12)", 1e-2);
}

TEST_F(Create_Entities_Test, GroupRefusesMembersItCannotTakeAndChangesNothing) {
  const long a = api_ym_create_circle(0, 0, 1);
  YM_Block block(Gx_Pt(), YM_String("held"), YM_String(""));
  drawing().temp_block(&block);
  // Created while the block is set, so this circle lands in the block's list. It is a sound
  // entity, but not one the drawing's open list could give up.
  const long in_block = api_ym_create_circle(5, 0, 1);
  drawing().temp_block(nullptr);
  YM_Layer* record = add_layer("record", true);

  // Each case begins with the valid circle a. A creator that moved members while still checking
  // them would already have taken a out of the list when it met the bad one, and the state
  // comparison would show it.
  struct Bad {
    const char* what;
    std::vector<void*> members;
  } cases[] = {
      {"a duplicate", {as<void>(a), as<void>(a)}},
      {"a block's member", {as<void>(a), as<void>(in_block)}},
      {"a table record", {as<void>(a), record}},
      {"a null element", {as<void>(a), nullptr}},
  };
  for (const Bad& c : cases) {
    Gx_Void_List members;
    for (void* p : c.members) members.add(p);
    begin_command();
    const auto before = state();
    EXPECT_EQ(api_ym_create_group(nullptr, members), 0) << c.what;
    EXPECT_EQ(state(), before) << c.what;
    EXPECT_EQ(steps_in_current_command(), 0) << c.what;
    end_command();
  }
  Gx_Void_List empty;
  EXPECT_EQ(api_ym_create_group(nullptr, empty), 0);
}

TEST_F(Create_Entities_Test, GroupMoveIsOneRecordedStepThatUndoAndRedoReplay) {
  const long keep = api_ym_create_circle(50, 50, 1);
  const long a = api_ym_create_circle(0, 0, 1);
  const long b = api_ym_create_circle(4, 0, 1);
  Gx_Void_List members;
  members.add(as<void>(a));
  members.add(as<void>(b));
  // Taken after the three circles exist and before the command starts, so undo must bring back
  // exactly this list, with both members in their old places.
  const auto before = state();
  begin_command();
  auto* g = as<YM_Group>(api_ym_create_group(nullptr, members));
  end_command();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(steps_in_current_command(), 2) << "the creation and the member move, no snapshot";
  const auto after = state();

  undo_all();
  // The state holds addresses in list order, so this passes only if the very same objects return
  // to the same positions.
  EXPECT_EQ(state(), before);
  // The group is read after its creation was undone, so the history must keep the object alive for
  // the redo.
  EXPECT_TRUE(g->object_list().is_empty());
  redo_all();
  EXPECT_EQ(state(), after);
  EXPECT_EQ(elements_of(g->object_list()), elements_of(members)) << "the same members, no clones";
  (void)keep;
}

TEST_F(Create_Entities_Test, GroupDestroyedOutsideTheHistoryIsForgottenByItsMemberStep) {
  const long a = api_ym_create_circle(0, 0, 1);
  const long b = api_ym_create_circle(4, 0, 1);
  Gx_Void_List members;
  members.add(as<void>(a));
  members.add(as<void>(b));
  begin_command();
  auto* g = as<YM_Group>(api_ym_create_group(nullptr, members));
  end_command();
  ASSERT_NE(g, nullptr);
  // The host takes the members back into the list and deletes the group, unrecorded.
  for (void* m : g->object_list()) drawing().open_obj_list().add_tail(static_cast<YM_Object*>(m));
  // Until this line the members stand in two lists, the drawing's and the group's. Emptying the
  // group first leaves them to the drawing alone before the group goes.
  g->object_list().remove_all();
  // From here on g dangles and must not be read; the checks below look only at the drawing's list.
  g->lose(drawing().open_obj_list());
  const auto kept = entities();
  undo_all();  // the member step must not reach into the freed group
  EXPECT_EQ(entities(), kept);
  // Redo must skip the lost group as well: it may neither take the members out of the list again
  // nor bring the group back.
  redo_all();
  EXPECT_EQ(entities(), kept);
}

// ---- bad input -----------------------------------------------------------------------------

struct Bad_Case {
  const char* name;
  // Wrapping the call in a yes or no answer lets creators that return a handle and creators that
  // return a bool share one table.
  std::function<bool()> refused;  // calls the creator, true when it answered 0 / false
};

void PrintTo(const Bad_Case& c, std::ostream* os) {
  *os << c.name;
}

class Bad_Input : public Api_Fixture, public ::testing::WithParamInterface<Bad_Case> {};

// A refusal must leave nothing behind in three places: the drawing's lists, the global temp list
// and the command being recorded. A creator therefore has to check its input before it adds or
// records anything.
TEST_P(Bad_Input, IsRefusedWithoutATrace) {
  begin_command();
  const auto before = state();
  const long temp_before = g_temp_list.get_count();
  EXPECT_TRUE(GetParam().refused());
  EXPECT_EQ(state(), before);
  EXPECT_EQ(g_temp_list.get_count(), temp_before);
  EXPECT_EQ(steps_in_current_command(), 0) << "no history step";
  end_command();
}

std::vector<Bad_Case> bad_cases() {
  // Static, because the lambdas use these arrays without capturing them and run after this
  // function has returned.
  static const double ok3[3] = {0, 0, 0};
  static const double nan3[3] = {kNaN, 0, 0};
  // Only two elements long, so the case with a count past the cap relies on the count being
  // refused before either array is read.
  static const double xs[2] = {0, kInf}, ys[2] = {0, 0};
  // The bad point sits in the middle, so a creator that checks just the first and last point would
  // miss it.
  static const Gx_Pt pts[3] = {{0, 0, 0}, {kHuge, 0, 0}, {1, 1, 0}};
  // Sound points, used where another argument is meant to be the reason for the refusal.
  static const Gx_Pt good_pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  // The negative width belongs to vertex 1, not to the first one, so each width has to be checked.
  static const double zeros[3] = {0, 0, 0}, negative[3] = {0, -1, 0};
  return {
      {"point NaN", [] { return api_ym_create_point(Gx_Pt(kNaN, 0, 0), 1, 1) == 0; }},
      {"point null xyz",
       [] {
         YM_Point* p = nullptr;
         return !api_ym_create_point(p, nullptr);
       }},
      {"point NaN xyz",
       [] {
         YM_Point* p = nullptr;
         return !api_ym_create_point(p, nan3);
       }},
      {"line infinite end",
       [] {
         YM_Line* l = nullptr;
         return !api_ym_create_line(l, Gx_Pt(0, 0, 0), Gx_Pt(kInf, 0, 0));
       }},
      {"line null array",
       [] {
         YM_Line* l = nullptr;
         return !api_ym_create_line(l, ok3, nullptr);
       }},
      {"lines count 0", [] { return api_ym_create_lines(xs, ys, 0) == 0; }},
      {"lines count past the cap",
       [] { return api_ym_create_lines(xs, ys, kApiMaxCount + 1) == 0; }},
      {"lines infinite x", [] { return api_ym_create_lines(xs, ys, 2) == 0; }},
      {"lines null", [] { return api_ym_create_lines(nullptr, ys, 2) == 0; }},
      {"lines ref count 0",
       [] {
         YM_Lines* l = nullptr;
         return !api_ym_create_lines(l, 0);
       }},
      {"arc null centre", [] { return api_ym_create_arc(nullptr, 1, 0, 1) == 0; }},
      {"arc zero radius", [] { return api_ym_create_arc(ok3, 0, 0, 1) == 0; }},
      {"arc NaN angle", [] { return api_ym_create_arc(ok3, 1, kNaN, 1) == 0; }},
      {"circle negative radius", [] { return api_ym_create_circle(0, 0, -1) == 0; }},
      {"circle huge centre", [] { return api_ym_create_circle(kHuge, 0, 1) == 0; }},
      {"spline one point",
       [] { return api_ym_create_bspline(good_pts, 1, 0, 0, 0, 0, 0, 0) == 0; }},
      {"spline null", [] { return api_ym_create_bspline(nullptr, 3, 0, 0, 0, 0, 0, 0) == 0; }},
      {"spline huge point", [] { return api_ym_create_bspline(pts, 3, 0, 0, 0, 0, 0, 0) == 0; }},
      {"spline NaN tangent",
       [] { return api_ym_create_bspline(good_pts, 3, kNaN, 0, 0, 0, 0, 0) == 0; }},
      {"spline null knots",
       [] { return api_ym_create_bspline(3, good_pts, 3, nullptr, 4, 0, 0, 0, 0, 0, 0) == 0; }},
      {"spline negative knot count",
       [] { return api_ym_create_bspline(3, good_pts, 3, zeros, -1, 0, 0, 0, 0, 0, 0) == 0; }},
      {"ellipse zero minor", [] { return api_ym_create_ellipse(Gx_Pt(), 1, 0, 0) == 0; }},
      {"elliptical arc infinite end",
       [] { return api_ym_create_ellipse_arc(Gx_Pt(), 2, 1, 0, 0, kInf, Gx_Pt(), Gx_Pt()) == 0; }},
      {"rect NaN", [] { return api_ym_create_rect(0, 0, kNaN, 1) == 0; }},
      {"polyline null bulges",
       [] { return api_ym_create_polyline(3, good_pts, zeros, zeros, nullptr, 0) == 0; }},
      {"polyline negative width",
       [] { return api_ym_create_polyline(3, good_pts, negative, zeros, zeros, 0) == 0; }},
      {"polyline count 0",
       [] { return api_ym_create_polyline(0, good_pts, zeros, zeros, zeros, 0) == 0; }},
      {"polyline ref negative count",
       [] {
         YM_Polyline* p = nullptr;
         return !api_ym_create_polyline(p, -1, false);
       }},
      {"solid count 0", [] { return api_ym_create_solid(xs, ys, 0) == 0; }},
      {"solid null loop",
       [] { return api_ym_create_solid(static_cast<const Gx_Loop*>(nullptr)) == 0; }},
      {"solid empty loop",
       [] {
         Gx_Loop empty;
         return api_ym_create_solid(&empty) == 0;
       }},
      {"four-corner solid count 0",
       [] {
         YM_Solid* s = nullptr;
         return !api_ym_create_solid(s, ok3, ok3, ok3, ok3, 0);
       }},
      {"four-corner solid null corner",
       [] {
         YM_Solid* s = nullptr;
         // With n = 4 all corners are needed, so the null second one cannot be skipped.
         return !api_ym_create_solid(s, ok3, nullptr, ok3, ok3, 4);
       }},
      {"hatch empty",
       [] {
         Gx_Void_List none;
         return api_ym_create_hatch(none, "X", 1, 0, 0) == 0;
       }},
      {"hatch null loop",
       [] {
         Gx_Void_List loops;
         // The list itself is not empty; its single element is null, so the elements need a check
         // of their own.
         loops.add(nullptr);
         return api_ym_create_hatch(loops, "X", 1, 0, 0) == 0;
       }},
      {"hatch null name",
       [] {
         Gx_Loop loop(good_pts, 3);
         Gx_Void_List loops, lines;
         loops.add(&loop);
         return api_ym_create_hatch(loops, lines, nullptr, 1, 0) == 0;
       }},
      {"hatch null definition line",
       [] {
         Gx_Loop loop(good_pts, 3);
         Gx_Void_List loops, lines;
         loops.add(&loop);
         lines.add(nullptr);
         return api_ym_create_hatch(loops, lines, "X", 1, 0) == 0;
       }},
      {"hatch NaN scale",
       [] {
         Gx_Loop loop(good_pts, 3);
         Gx_Void_List loops, lines;
         loops.add(&loop);
         return api_ym_create_hatch(loops, lines, "X", kNaN, 0) == 0;
       }},
      {"polygon count 2", [] { return api_ym_create_polygon(Gx_Pt(), 1, 2) == 0; }},
      {"polygon count past the ring cap",
       [] { return api_ym_create_polygon(Gx_Pt(), 1, YM_Polygon::kMaxRingPoints + 1) == 0; }},
      {"polygon NaN radius", [] { return api_ym_create_polygon(Gx_Pt(), kNaN, 5) == 0; }},
  };
}

INSTANTIATE_TEST_SUITE_P(Creators, Bad_Input, ::testing::ValuesIn(bad_cases()),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST_F(Create_Entities_Test, WithoutAnActiveOperationNothingIsMade) {
  // The active operation is a global that the fixture goes on using, so it is saved here and put
  // back before any check runs.
  YM_Operation* saved = g_active_operation;
  g_active_operation = nullptr;
  YM_Line* line = nullptr;
  const double xyz[3] = {0, 0, 0};
  YM_Point* point = nullptr;
  YM_Drawable* none = nullptr;
  // The answers are gathered in one value and checked only after the operation is restored. The
  // chain stops at the first creator that is not refused, so a failure does not say which one it
  // was.
  const bool refused = api_ym_create_circle(0, 0, 1) == 0 &&
                       !api_ym_create_line(line, Gx_Pt(0, 0, 0), Gx_Pt(1, 0, 0)) &&
                       !api_ym_create_point(point, xyz) && api_ym_create_rect(0, 0, 1, 1) == 0 &&
                       !api_set_drawable_prop(none, 0, 0, 0);
  g_active_operation = saved;
  EXPECT_TRUE(refused);
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
}

}  // namespace
