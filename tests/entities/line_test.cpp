// Segments, rays and construction lines: property codes, writers, pick and snap types,
// parameters, copies into the same class, tessellation and painting (recording DC and
// pixels).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "core/ym_command.h"
#include "core/ym_line_type.h"
#include "core/ym_property_codes.h"
#include "core/ym_sub_command.h"
#include "core/ym_undo_cmds.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_line.h"
#include "entities/ym_ray.h"
#include "entities/ym_xline.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_qdc.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::Entity_Fixture;

constexpr double kPi = 3.14159265358979323846;

// The three coordinates are checked one by one with non-fatal expectations, so a single failure
// shows all the coordinates that are off, and `what` names the table row. The tolerance is
// absolute. A NaN coordinate fails even against NaN, so tests that may produce one have to compare
// in another way.
void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what,
               double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Owns entities made by a test (deleted through the virtual destructor).
template <class T>
using Owned = std::unique_ptr<T>;

using Line_Test = Entity_Fixture;

// ---- property codes ---------------------------------------------------------------------

TEST_F(Line_Test, ReadsPointCodes) {
  // The z of 3 tells the codes apart. The midpoint is (1+4)/2, (2+6)/2 and keeps z 3, while the
  // box centre has the same x and y with z 0. build_draw comes first because it fills the box that
  // the last three rows expect. The left-top corner takes the smallest x and the largest y, hence
  // (1, 6).
  YM_Line line(Gx_Pt(1, 2, 3), Gx_Pt(4, 6, 3));
  line.build_draw();
  struct Case {
    int code;
    Gx_Pt expected;
  } cases[] = {
      {ym_line_code::kVertexStart, Gx_Pt(1, 2, 3)},
      {ym_line_code::kVertexEnd, Gx_Pt(4, 6, 3)},
      {ym_line_code::kStart, Gx_Pt(1, 2, 3)},
      {ym_line_code::kEnd, Gx_Pt(4, 6, 3)},
      {ym_line_code::kMidpoint, Gx_Pt(2.5, 4, 3)},  // not the box centre of the base
      {2, Gx_Pt()},                                 // no such vertex: the origin
      {7, Gx_Pt()},
      {ym_entity_code::kBoxLt, Gx_Pt(1, 6, 0)},  // box corners from the base
      {ym_entity_code::kBoxRb, Gx_Pt(4, 2, 0)},
      {ym_entity_code::kBoxCentre, Gx_Pt(2.5, 4, 0)},
  };
  for (const Case& c : cases)
    expect_pt(line.get_point(c.code), c.expected, "code " + std::to_string(c.code));
}

TEST_F(Line_Test, ReadsRealAndIntCodes) {
  // The ends differ by (3, 4), so the length is 5 and the angle atan2(4, 3), about 0.927. The line
  // is never built here: both numbers come from the ends and need no display data.
  YM_Line line(Gx_Pt(1, 2), Gx_Pt(4, 6));
  EXPECT_DOUBLE_EQ(line.get_real(ym_line_code::kLength), 5.0);
  EXPECT_NEAR(line.get_real(ym_line_code::kAngle), std::atan2(4.0, 3.0), 1e-12);
  EXPECT_EQ(line.get_real(ym_line_code::kZeroReal), 0.0);
  EXPECT_EQ(line.get_int(ym_line_code::kPointCount), 2);
  // Codes of the base still answer.
  line.general().line_scale(2.5);
  EXPECT_EQ(line.get_real(ym_entity_code::kLineScale), 2.5);
  EXPECT_EQ(line.get_int(ym_entity_code::kColor), line.general().color());
}

// The range is half open: 0 is allowed and 2*pi is not. A plain atan2 would give -pi/2 for a line
// pointing down, where 3*pi/2 is expected. The start lies at (2, 3), so an angle taken from the
// end point alone would fail too.
TEST_F(Line_Test, AngleRunsFromZeroToTwoPi) {
  struct Case {
    Gx_Vec dir;
    double angle;
  } cases[] = {
      {Gx_Vec(1, 0), 0.0},          {Gx_Vec(0, 1), kPi / 2},       {Gx_Vec(-1, 0), kPi},
      {Gx_Vec(0, -1), 3 * kPi / 2}, {Gx_Vec(-1, -1), 5 * kPi / 4}, {Gx_Vec(1, -1), 7 * kPi / 4},
  };
  for (const Case& c : cases) {
    YM_Line line(Gx_Pt(2, 3), Gx_Pt(2, 3) + c.dir);
    const double a = line.get_real(ym_line_code::kAngle);
    EXPECT_NEAR(a, c.angle, 1e-12) << c.dir.x << "," << c.dir.y;
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 2 * kPi);
  }
}

// Both real codes keep the start and place the end anew. An angle write keeps the length:
// (1,1)-(4,1) has length 3, so pi/2 puts the end at (1, 4). In the second row the line already
// points up. Writing pi gives (-2, 1), while adding it to the old angle would give (1, -2). A
// length of -2 along (1, 0) leads from x 1 to x -1. A line without length has no direction to
// scale, so its end stays on the start.
TEST_F(Line_Test, RealWritersMoveTheEnd) {
  struct Case {
    const char* what;
    Gx_Pt s, e;
    long code;
    double value;
    Gx_Pt expected_end;
  } cases[] = {
      {"angle a quarter turn", Gx_Pt(1, 1), Gx_Pt(4, 1), ym_line_code::kAngle, kPi / 2,
       Gx_Pt(1, 4)},
      {"angle absolute, not added", Gx_Pt(1, 1), Gx_Pt(1, 4), ym_line_code::kAngle, kPi,
       Gx_Pt(-2, 1)},
      {"length unchanged", Gx_Pt(0, 0), Gx_Pt(3, 4), ym_line_code::kLength, 5.0, Gx_Pt(3, 4)},
      {"length doubled", Gx_Pt(0, 0), Gx_Pt(3, 4), ym_line_code::kLength, 10.0, Gx_Pt(6, 8)},
      {"negative length flips", Gx_Pt(1, 1), Gx_Pt(2, 1), ym_line_code::kLength, -2.0,
       Gx_Pt(-1, 1)},
      {"zero-length line keeps its end on start", Gx_Pt(2, 2), Gx_Pt(2, 2), ym_line_code::kLength,
       7.0, Gx_Pt(2, 2)},
  };
  for (const Case& c : cases) {
    YM_Line line(c.s, c.e);
    line.set_real(c.code, c.value);
    expect_pt(line.start(), c.s, c.what);
    // The end gets a small tolerance because the cosine of pi/2 is not exactly zero in double
    // arithmetic.
    expect_pt(line.end(), c.expected_end, c.what, 1e-12);
  }
}

// Vertex and other codes can be passed to the writer without effect, although some of them can be
// read. The same line serves all the rejected codes, so a stray write would also show in the later
// rounds. The two writes at the end prove that the line still accepts kStart and kEnd.
TEST_F(Line_Test, PointWritersChangeOnlyStartAndEnd) {
  YM_Line line(Gx_Pt(0, 0), Gx_Pt(10, 0));
  for (long code : {0L, 1L, 2L, 5L, -4L, -9L}) {
    line.set_point(code, Gx_Pt(7, 7));
    expect_pt(line.start(), Gx_Pt(0, 0), "code " + std::to_string(code));
    expect_pt(line.end(), Gx_Pt(10, 0), "code " + std::to_string(code));
  }
  line.set_point(ym_line_code::kStart, Gx_Pt(1, 2));
  line.set_point(ym_line_code::kEnd, Gx_Pt(3, 4));
  expect_pt(line.start(), Gx_Pt(1, 2), "start");
  expect_pt(line.end(), Gx_Pt(3, 4), "end");
}

// A writer changes the ends and leaves the built point set and box as they were, so a caller who
// changes a line must call build_draw before the display data agrees with it again.
TEST_F(Line_Test, WritersDoNotRebuild) {
  YM_Line line(Gx_Pt(0, 0), Gx_Pt(10, 0));
  line.build_draw();
  line.set_point(ym_line_code::kEnd, Gx_Pt(20, 5));
  expect_pt(line.edge()[1], Gx_Pt(10, 0), "point set");
  expect_pt(line.rect().rb, Gx_Pt(10, 0), "box");
}

// ---- undo recording -------------------------------------------------------------------------

// Steps of the command being recorded.
long steps(YM_Undo_Redo& r) {
  return r.cmd_list().tail() ? r.cmd_list().tail()->count() : 0;
}

// Four writes leave three steps. Whether a step is recorded does not depend on whether the write
// has an effect: kVertexStart and kMidpoint change nothing and are recorded, while vertex 2 does
// not exist and leaves no trace. The start must therefore stay at (0, 0) throughout, even while
// the ineffective steps are undone.
TEST_F(Line_Test, PointWritersRecordTheirStep) {
  YM_Line line(Gx_Pt(0, 0), Gx_Pt(10, 0));
  ASSERT_NE(recorder(), nullptr);
  YM_Undo_Redo& rec = *recorder();
  rec.rec_cmd_begin("edit");
  line.set_point(ym_line_code::kVertexStart, Gx_Pt(3, 3));  // ignored, recorded all the same
  line.set_point(ym_line_code::kMidpoint, Gx_Pt(3, 3));     // likewise
  line.set_point(2, Gx_Pt(3, 3));                           // no such vertex: nothing recorded
  line.set_point(ym_line_code::kEnd, Gx_Pt(5, 5));
  rec.rec_cmd_end();
  ASSERT_EQ(steps(rec), 3);
  const int codes[] = {ym_line_code::kVertexStart, ym_line_code::kMidpoint, ym_line_code::kEnd};
  int i = 0;
  // Steps hang in the order of the writes, first at the head. The check for exactly three steps
  // has to come before this walk, since it keeps codes[i] within its array.
  for (YM_Sub_Command* s = rec.cmd_list().tail()->head(); s; s = s->next(), ++i) {
    auto* p = dynamic_cast<YM_Point_Cmd*>(s);
    ASSERT_NE(p, nullptr) << "step " << i;
    EXPECT_EQ(p->code(), codes[i]);
  }
  expect_pt(line.end(), Gx_Pt(5, 5), "after the writes");
  Gx_Void_List touched;
  // The line was never built in this test, so its point set can hold (10, 0) afterwards only
  // because undo itself builds the line.
  rec.undo(touched);
  expect_pt(line.start(), Gx_Pt(0, 0), "undone start");
  expect_pt(line.end(), Gx_Pt(10, 0), "undone end");
  expect_pt(line.edge()[1], Gx_Pt(10, 0), "undo rebuilds");
  rec.redo(touched);
  expect_pt(line.end(), Gx_Pt(5, 5), "redone end");
}

// Two writes must give exactly two steps. If the base recorded kLineScale as well, the count would
// be 3 and one undo would replay the same change twice. The old value stored for the angle is 0
// because (1,1)-(4,1) is horizontal. The undone end is compared with a tolerance, the scale
// exactly.
TEST_F(Line_Test, RealWritersRecordEveryCode) {
  YM_Line line(Gx_Pt(1, 1), Gx_Pt(4, 1));
  YM_Undo_Redo& rec = *recorder();
  rec.rec_cmd_begin("edit");
  line.set_real(ym_line_code::kAngle, kPi / 2);
  line.set_real(ym_entity_code::kLineScale, 3.0);  // handed to the base, recorded here
  rec.rec_cmd_end();
  ASSERT_EQ(steps(rec), 2);
  auto* first = dynamic_cast<YM_Real_Cmd*>(rec.cmd_list().tail()->head());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->code(), ym_line_code::kAngle);
  EXPECT_DOUBLE_EQ(first->new_value(), kPi / 2);
  EXPECT_DOUBLE_EQ(first->old_value(), 0.0);
  EXPECT_EQ(line.general().line_scale(), 3.0);
  Gx_Void_List touched;
  rec.undo(touched);
  expect_pt(line.end(), Gx_Pt(4, 1), "undone angle", 1e-12);
  EXPECT_EQ(line.general().line_scale(), 1.0);
}

// Writes that leave the old number unable to rebuild the end (no direction left, a
// reversed one, no length) and an angle whose replay would round: undo must give back
// the very end point, redo the one the write produced.
TEST_F(Line_Test, UndoOfLengthAndAngleRestoresTheEndExactly) {
  // Two rows show why the old number is not enough. Length 0 moves the end of (0,0)-(1,0) onto the
  // start, and writing the old length 1 back finds no direction and leaves it there. Length -2
  // moves the end to (-2, 0), and writing 1 back would give (-1, 0) instead of (1, 0). The step
  // therefore has to keep the end point itself besides the number.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    Gx_Pt s, e;
    int code;
    double value;
  } cases[] = {
      {"length 0", Gx_Pt(0, 0), Gx_Pt(1, 0), -100, 0.0},
      {"negative length", Gx_Pt(0, 0), Gx_Pt(1, 0), -100, -2.0},
      {"negative length, slanted", Gx_Pt(1, 2, 3), Gx_Pt(4, 6, 3), -100, -0.5},
      {"infinite length", Gx_Pt(0, 0), Gx_Pt(1, 0), -100, inf},
      {"NaN length", Gx_Pt(0, 0), Gx_Pt(1, 0), -100, nan},
      {"angle of a line off the axes", Gx_Pt(0.1, 0.2), Gx_Pt(3.3, 4.7), -102, 1.0},
      {"infinite angle", Gx_Pt(0, 0), Gx_Pt(1, 0), -102, inf},
  };
  YM_Undo_Redo& rec = *recorder();
  for (const auto& c : cases) {
    YM_Line line(c.s, c.e);
    rec.rec_cmd_begin("edit");
    line.set_real(c.code, c.value);
    rec.rec_cmd_end();
    // Taken before undo, because for infinite and NaN input the resulting end is whatever the
    // writer made of it. The test sets no value for it and asks only that redo gives the same one.
    const Gx_Pt written = line.end();
    auto* step = dynamic_cast<YM_Real_Cmd*>(rec.cmd_list().tail()->head());
    ASSERT_NE(step, nullptr) << c.what;
    EXPECT_EQ(step->code(), c.code) << c.what;
    Gx_Void_List touched;
    rec.undo(touched);
    // Exact equality on purpose, in place of expect_pt: an end recomputed from an angle could pass
    // a tolerance and still drift with repeated undo and redo.
    EXPECT_EQ(line.start(), c.s) << c.what;
    EXPECT_EQ(line.end(), c.e) << c.what << ": undone end " << line.end().x << ", " << line.end().y;
    EXPECT_EQ(line.edge()[1], c.e) << c.what << ": undo rebuilds";
    rec.redo(touched);
    const Gx_Pt redone = line.end();
    // The bytes are compared because NaN is not equal to itself, so a correctly restored NaN end
    // would fail an ordinary comparison. This also tells 0.0 from -0.0.
    EXPECT_TRUE(std::memcmp(&redone, &written, sizeof redone) == 0) << c.what << ": redone end";
  }
}

// A colour change is recorded as a snapshot of the object before the change, held as the step's
// left object. Its id shows which class the snapshot was made as. A snapshot made as a plain
// segment would lose what sets a ray or a construction line apart. The ray was changed first, so
// its step is the head and the xline's step comes next.
TEST_F(Line_Test, SnapshotOfARayIsARay) {
  YM_Ray ray(Gx_Pt(0, 0), Gx_Pt(1, 1));
  YM_Xline xline(Gx_Pt(0, 0), Gx_Pt(1, 1));
  YM_Undo_Redo& rec = *recorder();
  rec.rec_cmd_begin("colour");
  ray.set_int(ym_entity_code::kColor, 0x0000FF);
  xline.set_int(ym_entity_code::kColor, 0x0000FF);
  rec.rec_cmd_end();
  ASSERT_EQ(steps(rec), 2);
  YM_Sub_Command* s = rec.cmd_list().tail()->head();
  ASSERT_NE(s->left_object(), nullptr);
  EXPECT_EQ(s->left_object()->object_id(), YM_Object::kIdRay);
  ASSERT_NE(s->next()->left_object(), nullptr);
  EXPECT_EQ(s->next()->left_object()->object_id(), YM_Object::kIdXline);
  Gx_Void_List touched;
  rec.undo(touched);
  EXPECT_NE(ray.general().color(), 0x0000FF);
  EXPECT_EQ(ray.object_id(), YM_Object::kIdRay);
}

// ---- parameters -----------------------------------------------------------------------------

TEST_F(Line_Test, ParametersAreDistancesFromStart) {
  // The direction is (3, 4)/5. Parameter 10 gives (1+6, 1+8) = (7, 9), and -5 gives (-2, -3). The
  // two calls are not inverses behind the start: (-2, -3) has parameter 5, and parameter 5 leads
  // to (4, 5). Code that needs the side of the start must find it some other way.
  YM_Line line(Gx_Pt(1, 1), Gx_Pt(4, 5));
  EXPECT_DOUBLE_EQ(line.get_param(Gx_Pt(4, 5)), 5.0);
  EXPECT_DOUBLE_EQ(line.get_param(Gx_Pt(-2, -3)), 5.0);  // behind the start: still positive
  expect_pt(line.get_point_by_param(10.0), Gx_Pt(7, 9), "beyond the end");
  expect_pt(line.get_point_by_param(-5.0), Gx_Pt(-2, -3), "behind the start");
}

TEST_F(Line_Test, BuildByParamMakesAnUnbuiltSegment) {
  YM_Line line(Gx_Pt(0, 0), Gx_Pt(10, 0));
  // A null target asks build_by_param to allocate the segment, and the caller then owns it. The
  // result comes without display data, so its point set is empty until someone builds it.
  YM_Geom* target = nullptr;
  ASSERT_TRUE(line.build_by_param(target, 2.0, 4.0));
  Owned<YM_Geom> owned(target);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->object_id(), YM_Object::kIdLine);
  auto* piece = static_cast<YM_Line*>(target);
  expect_pt(piece->start(), Gx_Pt(2, 0), "start");
  expect_pt(piece->end(), Gx_Pt(4, 0), "end");
  EXPECT_EQ(piece->edge().count, 0);

  // An existing target is refilled in place.
  YM_Geom* same = target;
  // Refilling must reuse the object, because `owned` still holds this pointer and would otherwise
  // delete something else than the target. The parameters 8 and 1 are taken in the order given,
  // not sorted, so the piece runs backwards from (8, 0) to (1, 0).
  ASSERT_TRUE(line.build_by_param(target, 8.0, 1.0));
  EXPECT_EQ(target, same);
  expect_pt(piece->start(), Gx_Pt(8, 0), "refilled start");
  expect_pt(piece->end(), Gx_Pt(1, 0), "refilled end");
}

// A piece cut from a ray has two real ends and so becomes a YM_Line. The defining points are 2
// apart, which shows that parameters are distances: 3 gives (0, 3), while a multiple of that gap
// would give (0, 6).
TEST_F(Line_Test, RayBuildsAPieceAsSegment) {
  YM_Ray ray(Gx_Pt(0, 0), Gx_Pt(0, 2));
  YM_Geom* target = nullptr;
  ASSERT_TRUE(ray.build_by_param(target, 1.0, 3.0));
  Owned<YM_Geom> owned(target);
  EXPECT_EQ(target->object_id(), YM_Object::kIdLine);
  expect_pt(static_cast<YM_Line*>(target)->end(), Gx_Pt(0, 3), "end");
}

// ---- pick -------------------------------------------------------------------------------------

struct Pick_Case {
  const char* what;
  Gx_Pt s, e;
  Gx_Pt cursor;
  double tol;
  int hit;  // 0 or 1
  int type;
  Gx_Pt snapped;
};

TEST_F(Line_Test, PickSnapsInOrder) {
  // The start is tried first, then the end, the midpoint and last the foot of the perpendicular.
  // On the short line the cursor at 0.3 is 0.2 from the midpoint and 0.3 from the start, yet the
  // start wins. Distance is strict, so exactly 1.0 misses, while the box grown by the tolerance
  // includes its border: x -1 hits and -1.0001 does not. The foot is not clamped to the segment,
  // hence the snap to (-1, 0).
  const Pick_Case cases[] = {
      {"start", Gx_Pt(0, 0), Gx_Pt(10, 0), Gx_Pt(0.5, 0.2), 1.0, 1, 13, Gx_Pt(0, 0)},
      {"end", Gx_Pt(0, 0), Gx_Pt(10, 0), Gx_Pt(9.6, -0.1), 1.0, 1, 14, Gx_Pt(10, 0)},
      {"end beyond the segment", Gx_Pt(0, 0), Gx_Pt(10, 0), Gx_Pt(10.9, 0), 1.0, 1, 14,
       Gx_Pt(10, 0)},
      {"midpoint", Gx_Pt(0, 0), Gx_Pt(10, 0), Gx_Pt(5.2, 0.5), 1.0, 1, 15, Gx_Pt(5, 0)},
      {"on the line", Gx_Pt(0, 0), Gx_Pt(10, 0), Gx_Pt(3, 0.5), 1.0, 1, 51, Gx_Pt(3, 0)},
      {"on a slanted line", Gx_Pt(0, 0), Gx_Pt(10, 10), Gx_Pt(3, 4), 1.0, 1, 51, Gx_Pt(3.5, 3.5)},
      {"start before midpoint on a short line", Gx_Pt(0, 0), Gx_Pt(1, 0), Gx_Pt(0.3, 0), 0.6, 1, 13,
       Gx_Pt(0, 0)},
      {"box bound included", Gx_Pt(0, 0), Gx_Pt(10, 0), Gx_Pt(-1, 0.5), 1.0, 1, 51, Gx_Pt(-1, 0)},
      // misses
      {"distance equal to the tolerance", Gx_Pt(0, 0), Gx_Pt(10, 0), Gx_Pt(3, 1.0), 1.0, 0, 0,
       Gx_Pt()},
      {"just outside the grown box", Gx_Pt(0, 0), Gx_Pt(10, 0), Gx_Pt(-1.0001, 0.5), 1.0, 0, 0,
       Gx_Pt()},
      {"on the extension beyond the end", Gx_Pt(0, 0), Gx_Pt(10, 0), Gx_Pt(11.5, 0), 1.0, 0, 0,
       Gx_Pt()},
      {"far from the line", Gx_Pt(0, 0), Gx_Pt(10, 10), Gx_Pt(8, 2), 1.0, 0, 0, Gx_Pt()},
  };
  for (const Pick_Case& c : cases) {
    YM_Line line(c.s, c.e);
    Gx_Pt_List picked;
    // Odd starting values make an unwanted write visible. A miss has to leave type and snapped
    // alone, since a caller may carry the result of an earlier entity in them. The sub type and
    // the picked list stay untouched even on a hit. The line is not built, so pick works from the
    // ends.
    Gx_Pt snapped(-99, -99);
    int type = -1, sub = -7;
    const char hit = line.pick(c.cursor, picked, c.tol, snapped, type, sub);
    EXPECT_EQ(hit, c.hit) << c.what;
    if (c.hit) {
      EXPECT_EQ(type, c.type) << c.what;
      expect_pt(snapped, c.snapped, c.what);
    } else {
      EXPECT_EQ(type, -1) << c.what << ": type written on a miss";
      expect_pt(snapped, Gx_Pt(-99, -99), c.what);
    }
    EXPECT_EQ(sub, -7) << c.what;
    EXPECT_EQ(picked.count, 0) << c.what;
  }
}

// ---- rays and construction lines ------------------------------------------------------------

TEST_F(Line_Test, RayAndXlineKeepNoDisplayDataAndAreNeverPicked) {
  Owned<YM_Straight> items[] = {Owned<YM_Straight>(new YM_Ray(Gx_Pt(0, 0), Gx_Pt(10, 0))),
                                Owned<YM_Straight>(new YM_Xline(Gx_Pt(0, 0), Gx_Pt(10, 0)))};
  for (auto& item : items) {
    item->general().line_type(nullptr);
    item->build_draw();
    const std::string what = "id " + std::to_string(item->object_id());
    EXPECT_EQ(item->edge().count, 0) << what;
    EXPECT_EQ(item->draw_node(), nullptr) << what;
    expect_pt(item->rect().lt, Gx_Pt(), what);
    expect_pt(item->rect().rb, Gx_Pt(), what);
    Gx_Pt_List picked;
    Gx_Pt snapped;
    int type = -1, sub = 0;
    EXPECT_EQ(item->pick(Gx_Pt(0, 0), picked, 1.0, snapped, type, sub), 0) << what;
    // The rest of the line's behaviour is shared.
    EXPECT_DOUBLE_EQ(item->get_real(ym_line_code::kLength), 10.0) << what;
    EXPECT_EQ(item->get_int(ym_line_code::kPointCount), 2) << what;
    EXPECT_EQ(item->object_type(), YM_Object::kTypeGeom) << what;
  }
}

// Plain numbers are used here, not the YM_Object constants, so giving one of those constants
// another value makes this test fail instead of passing along with it.
TEST_F(Line_Test, IdsOfTheThreeClasses) {
  EXPECT_EQ(YM_Line().object_id(), 50);
  EXPECT_EQ(YM_Xline().object_id(), 53);
  EXPECT_EQ(YM_Ray().object_id(), 55);
}

// ---- copies -----------------------------------------------------------------------------------

TEST_F(Line_Test, CopyIntoNullTargetKeepsTheClass) {
  // Copies, mirrors and undo snapshots go through copy_to: a ray must stay a ray and a
  // construction line a construction line.
  Owned<YM_Straight> items[] = {Owned<YM_Straight>(new YM_Line(Gx_Pt(1, 2), Gx_Pt(3, 4))),
                                Owned<YM_Straight>(new YM_Ray(Gx_Pt(1, 2), Gx_Pt(3, 4))),
                                Owned<YM_Straight>(new YM_Xline(Gx_Pt(1, 2), Gx_Pt(3, 4)))};
  // The copy is made through a YM_Straight pointer, so the class of the new object has to come
  // from the object itself. With a null target copy_to allocates, and the caller owns the result.
  // The colour and a host tag are checked because they are not part of the geometry and are easily
  // forgotten when a copy is written by hand.
  for (auto& item : items) {
    item->general().color(0x123456);
    item->host_tags[3] = 9;
    YM_Object* target = nullptr;
    ASSERT_TRUE(item->copy_to(target));
    Owned<YM_Object> owned(target);
    ASSERT_NE(target, nullptr);
    const std::string what = "id " + std::to_string(item->object_id());
    EXPECT_EQ(target->object_id(), item->object_id()) << what;
    auto* copy = static_cast<YM_Straight*>(target);
    expect_pt(copy->start(), Gx_Pt(1, 2), what);
    expect_pt(copy->end(), Gx_Pt(3, 4), what);
    EXPECT_EQ(copy->general().color(), 0x123456) << what;
    EXPECT_EQ(copy->host_tags[3], 9) << what;
  }
}

TEST_F(Line_Test, CopyOverwritesAnExistingTargetInPlace) {
  // The source is built and the target is not, so the target's box corner (1, 4), smallest x and
  // largest y, can only have come with the copy. Status belongs to the target and keeps its 2. The
  // pointer must not change either: `owned` takes it over afterwards and deletes it once.
  YM_Line source(Gx_Pt(1, 2), Gx_Pt(3, 4));
  source.build_draw();
  auto* existing = new YM_Line(Gx_Pt(9, 9), Gx_Pt(8, 8));
  existing->flag(2);  // status is not copied
  YM_Object* target = existing;
  ASSERT_TRUE(source.copy_to(target));
  Owned<YM_Object> owned(target);
  EXPECT_EQ(target, existing);
  expect_pt(existing->start(), Gx_Pt(1, 2), "start");
  expect_pt(existing->end(), Gx_Pt(3, 4), "end");
  expect_pt(existing->rect().lt, Gx_Pt(1, 4), "box copied");
  EXPECT_EQ(existing->status(), 2);
}

// ---- transformation -----------------------------------------------------------------------

TEST_F(Line_Test, TranslateMovesPointsAndBuiltData) {
  const Gx_Tran move = translate_transf(5, -1);
  {
    YM_Line line(Gx_Pt(0, 0), Gx_Pt(2, 2));
    line.build_draw();
    line.translate(move, 1);  // moved without a rebuild
    expect_pt(line.start(), Gx_Pt(5, -1), "mode 1 start");
    expect_pt(line.end(), Gx_Pt(7, 1), "mode 1 end");
    expect_pt(line.edge()[0], Gx_Pt(5, -1), "mode 1 point set");
    expect_pt(line.rect().lt, Gx_Pt(5, 1), "mode 1 box");
  }
  {
    YM_Line line(Gx_Pt(0, 0), Gx_Pt(2, 2));
    line.build_draw();
    line.translate(rotate_transf(kPi / 2), 0);  // the caller rebuilds
    expect_pt(line.end(), Gx_Pt(-2, 2), "mode 0 end", 1e-12);
    expect_pt(line.edge()[1], Gx_Pt(2, 2), "mode 0 leaves the point set");
  }
  {
    YM_Ray ray(Gx_Pt(1, 0), Gx_Pt(2, 0));
    ray.translate(move, 1);
    expect_pt(ray.start(), Gx_Pt(6, -1), "ray start");
  }
}

// ---- tessellation ------------------------------------------------------------------------

TEST_F(Line_Test, BuildDrawMakesTwoPointsAndBox) {
  // The start lies to the right of the end and below it. The point set keeps the order from start
  // to end, while the box sorts the coordinates and drops z, which gives (1, 5) and (4, 1).
  YM_Line line(Gx_Pt(4, 1, 2), Gx_Pt(1, 5, 2));
  line.build_draw();
  ASSERT_EQ(line.edge().count, 2);
  expect_pt(line.edge()[0], Gx_Pt(4, 1, 2), "first");
  expect_pt(line.edge()[1], Gx_Pt(1, 5, 2), "second");
  expect_pt(line.rect().lt, Gx_Pt(1, 5, 0), "lt");
  expect_pt(line.rect().rb, Gx_Pt(4, 1, 0), "rb");
  EXPECT_EQ(line.draw_node(), nullptr);

  // A rebuild after a change reuses the two-point array.
  const Gx_Pt* before = line.edge().points;
  line.set_point(ym_line_code::kStart, Gx_Pt(0, 0));
  line.build_draw();
  EXPECT_EQ(line.edge().points, before);
  expect_pt(line.edge()[0], Gx_Pt(0, 0), "rebuilt first");
  expect_pt(line.rect().lt, Gx_Pt(0, 5, 0), "rebuilt lt");
}

// The built point set keeps the points of the last build whatever writes the ends in
// between, and the rebuild shows the new ends.
TEST_F(Line_Test, PointSetKeepsItsLastBuildUntilTheNextOne) {
  // Each row changes the same built line (1,0)-(4,0) in another way and names the ends expected
  // afterwards. Lambdas without captures convert to the plain function pointer. Length 1 leaves
  // the start at (1, 0) and brings the end to (2, 0). Parameters 1 and 3 along y 2 give (1, 2) and
  // (3, 2).
  const struct {
    const char* what;
    void (*write)(YM_Line&);
    Gx_Pt start, end;
  } cases[] = {
      {"plain start writer", [](YM_Line& l) { l.start(Gx_Pt(7, 7)); }, Gx_Pt(7, 7), Gx_Pt(4, 0)},
      {"plain end writer", [](YM_Line& l) { l.end(Gx_Pt(7, 7)); }, Gx_Pt(1, 0), Gx_Pt(7, 7)},
      {"start property", [](YM_Line& l) { l.set_point(ym_line_code::kStart, Gx_Pt(0, 3)); },
       Gx_Pt(0, 3), Gx_Pt(4, 0)},
      {"length property", [](YM_Line& l) { l.set_real(ym_line_code::kLength, 1.0); }, Gx_Pt(1, 0),
       Gx_Pt(2, 0)},
      {"copy into it",
       [](YM_Line& l) {
         // This source was never built. Copying it must not empty the point set of the target,
         // which still shows the last build until the next one.
         YM_Line other(Gx_Pt(5, 5), Gx_Pt(6, 6));
         YM_Object* target = &l;
         other.copy_to(target);
       },
       Gx_Pt(5, 5), Gx_Pt(6, 6)},
      {"piece built into it",
       [](YM_Line& l) {
         YM_Line other(Gx_Pt(0, 2), Gx_Pt(10, 2));
         YM_Geom* target = &l;
         other.build_by_param(target, 1.0, 3.0);
       },
       Gx_Pt(1, 2), Gx_Pt(3, 2)},
      {"translate, mode 0", [](YM_Line& l) { l.translate(translate_transf(0, 1), 0); }, Gx_Pt(1, 1),
       Gx_Pt(4, 1)},
  };
  for (const auto& c : cases) {
    YM_Line line(Gx_Pt(1, 0), Gx_Pt(4, 0));
    line.build_draw();
    c.write(line);
    // The count is asserted before the two points are read, as an emptied set would make the reads
    // go out of range. First the old points and the new ends have to exist side by side, then
    // build_draw brings them together.
    ASSERT_EQ(line.edge().count, 2) << c.what;
    expect_pt(line.edge()[0], Gx_Pt(1, 0), std::string(c.what) + ": built start kept");
    expect_pt(line.edge()[1], Gx_Pt(4, 0), std::string(c.what) + ": built end kept");
    expect_pt(line.start(), c.start, std::string(c.what) + ": start");
    expect_pt(line.end(), c.end, std::string(c.what) + ": end");
    line.build_draw();
    expect_pt(line.edge()[0], c.start, std::string(c.what) + ": rebuilt start");
    expect_pt(line.edge()[1], c.end, std::string(c.what) + ": rebuilt end");
  }
}

// A point set grown past two points by someone else stays whole and is moved once with
// the ends; a rebuild makes it the two ends again. Copies and assignments of a built
// line never refer to the original's points (the sanitizer sees a use after free).
TEST_F(Line_Test, PointSetGrownCopiedAndMovedStaysSound) {
  YM_Line line(Gx_Pt(0, 0), Gx_Pt(2, 0));
  line.build_draw();
  const Gx_Pt five[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
  // Five points replace the built two, and the ends keep their own values. Were the ends the same
  // storage as the first points, a mode 1 move by 10 could shift them twice and put the start at x
  // 20. The rebuild takes (2, 0) moved once, so the second point is (12, 0).
  line.edge().init(5, five);
  expect_pt(line.end(), Gx_Pt(2, 0), "the ends keep their values");
  line.translate(translate_transf(10, 0), 1);
  ASSERT_EQ(line.edge().count, 5);
  for (int i = 0; i < 5; ++i)
    expect_pt(line.edge()[i], five[i] + Gx_Vec(10, 0, 0), "grown set moved once");
  expect_pt(line.start(), Gx_Pt(10, 0), "start moved once");
  line.build_draw();
  ASSERT_EQ(line.edge().count, 2);
  expect_pt(line.edge()[1], Gx_Pt(12, 0), "rebuilt from the ends");

  auto original = std::make_unique<YM_Line>(Gx_Pt(1, 1), Gx_Pt(3, 3));
  original->build_draw();
  YM_Line copy(*original);
  YM_Line assigned;
  // The assigned line is built beforehand so that it already owns a point set which the assignment
  // has to replace. The original is destroyed before either copy is read, so a shared array would
  // be read after it was freed.
  assigned.build_draw();
  assigned = *original;
  original.reset();
  for (YM_Line* l : {&copy, &assigned}) {
    ASSERT_EQ(l->edge().count, 2);
    expect_pt(l->edge()[1], Gx_Pt(3, 3), "copied point set");
    // (1,1)-(3,3) moved by 1 becomes (2,1)-(4,3), in the ends and in the point set alike. Writing
    // the end then leaves (4, 3) in the set until the rebuild, as for a line that was never
    // copied.
    l->translate(translate_transf(1, 0), 1);
    expect_pt(l->edge()[0], Gx_Pt(2, 1), "copy's set moved once");
    expect_pt(l->start(), Gx_Pt(2, 1), "copy's start moved once");
    l->set_point(ym_line_code::kEnd, Gx_Pt(0, 0));
    expect_pt(l->edge()[1], Gx_Pt(4, 3), "copy's set keeps its build");
    l->build_draw();
    expect_pt(l->edge()[1], Gx_Pt(0, 0), "copy rebuilt");
  }
}

// Undo and redo of a colour (a snapshot step), a point and a length step bring the built
// points back with the ends.
TEST_F(Line_Test, UndoAndRedoRestoreTheBuiltPoints) {
  // Three kinds of step are mixed in one command: a snapshot for the colour, a point step and a
  // real step. Undo has to run them backwards and leave the point set in line with the ends, with
  // no build_draw from the caller after either undo or redo.
  YM_Undo_Redo& rec = *recorder();
  YM_Line line(Gx_Pt(0, 0), Gx_Pt(10, 0));
  line.build_draw();
  rec.rec_cmd_begin("edit");
  line.set_int(ym_entity_code::kColor, 0x00FF00);
  line.set_point(ym_line_code::kStart, Gx_Pt(0, 4));
  line.set_real(ym_line_code::kLength, 5.0);
  rec.rec_cmd_end();
  line.build_draw();
  expect_pt(line.edge()[0], Gx_Pt(0, 4), "edited start");
  Gx_Void_List touched;
  rec.undo(touched);
  expect_pt(line.start(), Gx_Pt(0, 0), "undone start");
  expect_pt(line.edge()[0], Gx_Pt(0, 0), "undo rebuilds the start");
  expect_pt(line.edge()[1], Gx_Pt(10, 0), "undo rebuilds the end");
  rec.redo(touched);
  expect_pt(line.start(), Gx_Pt(0, 4), "redone start");
  expect_pt(line.edge()[0], Gx_Pt(0, 4), "redo rebuilds the start");
  // The end is compared with the line's own value because it has no round coordinates: 5 along the
  // direction from (0, 4) to (10, 0) is about (4.64, 2.14). The distance check below makes sure
  // that this end is the edited one.
  expect_pt(line.edge()[1], line.end(), "redo rebuilds the end");
  EXPECT_NEAR(distance(line.edge()[0], line.edge()[1]), 5.0, 1e-12);
  EXPECT_EQ(line.general().color(), 0x00FF00);
}

TEST_F(Line_Test, DashedLineTypeBuildsANode) {
  // The line types are declared before the line that is given their addresses, so they are
  // destroyed after it.
  YM_Line_Type dashed;
  dashed.init_data("A,2,-2");
  YM_Line_Type solid;  // pattern length of the empty definition
  solid.init_data("");
  YM_Line line(Gx_Pt(0, 0), Gx_Pt(20, 0));
  line.general().line_type(&dashed);
  line.build_draw();
  ASSERT_NE(line.draw_node(), nullptr);
  EXPECT_EQ(line.draw_node()->draw_node_id(), YM_Draw_Node::kDrawLinesSets);

  // After the line type is swapped, the rebuild has to drop the node of the earlier build, or the
  // old dashes would go on being painted.
  line.general().line_type(&solid);
  line.build_draw();
  EXPECT_EQ(line.draw_node(), nullptr);
}

// ---- painting ------------------------------------------------------------------------------

TEST_F(Line_Test, PaintsOneRowIntoTheSurface) {
  YM_Line line(Gx_Pt(2, 3), Gx_Pt(12, 3));
  line.build_draw();
  const Gx_Tran view = entity_test::y_up_view(16);  // drawing y 3 is pixel row 12
  const auto paint = paint_on_surface(line, view);
  ASSERT_TRUE(paint.balanced()) << ym_win::to_string(paint.after);
  const std::uint32_t bg = background_pixel();
  const std::uint32_t ink = entity_test::rgb(line.general().color());
  ASSERT_NE(ink, bg);
  // Ink on row 12 is counted first, then everything painted. Equal numbers mean that nothing was
  // painted off the row. From x 2 to 12 there are 11 pixels, or 10 if the last one is left out, so
  // at least 10 are asked for. The check that ink differs from the background comes earlier, as
  // the counts would mean nothing otherwise.
  int on_row = 0;
  for (int x = 0; x < 16; ++x) on_row += paint.pixels.at(x, 12) == ink;
  const int painted = entity_test::count_painted(paint.pixels, bg);
  EXPECT_EQ(painted, on_row) << entity_test::dump("line_surface_row", paint.pixels);
  EXPECT_GE(on_row, 10) << entity_test::dump("line_surface_row", paint.pixels);
  EXPECT_EQ(paint.pixels.at(2, 12), ink) << entity_test::dump("line_surface_row", paint.pixels);
}

// On a plain device context the line goes out as one Polyline call with the caller's pen. The view
// is the identity, so the recorded points equal the ends. GDI leaves out the last point of a
// polyline: x runs from 1 to 8, which makes 8 black pixels.
TEST_F(Line_Test, PaintsOnADeviceContextWithTheCallersPen) {
  YM_Line line(Gx_Pt(1, 1), Gx_Pt(9, 5));
  line.build_draw();
  const auto paint = paint_on_dc(line, entity_test::identity_view());
  ASSERT_TRUE(paint.balanced());
  const auto polylines = entity_test::calls_named(paint.calls, "Polyline");
  ASSERT_EQ(polylines.size(), 1u);
  ASSERT_EQ(polylines[0].points.size(), 2u);
  EXPECT_EQ(polylines[0].points[0].x, 1);
  EXPECT_EQ(polylines[0].points[0].y, 1);
  EXPECT_EQ(polylines[0].points[1].x, 9);
  EXPECT_EQ(polylines[0].points[1].y, 5);
  // No pen of its own on this path.
  EXPECT_TRUE(entity_test::calls_named(paint.calls, "SelectObject").empty());
  EXPECT_EQ(entity_test::count_pixels(paint.pixels, 0x000000), 8)
      << entity_test::dump("line_dc", paint.pixels);
}

// Both lines share their ends and differ in display width alone. The bound is more than twice the
// thin count instead of exactly three times, which leaves room for how the ends of a wide line are
// drawn.
TEST_F(Line_Test, WideDisplayWidthPaintsAThickerLine) {
  YM_Line thin(Gx_Pt(2, 8), Gx_Pt(13, 8));
  YM_Line wide(Gx_Pt(2, 8), Gx_Pt(13, 8));
  wide.general().display_width(3);
  thin.build_draw();
  wide.build_draw();
  const Gx_Tran view = entity_test::y_up_view(16);
  const auto a = paint_on_surface(thin, view);
  const auto b = paint_on_surface(wide, view);
  ASSERT_TRUE(b.balanced()) << ym_win::to_string(b.after);
  const std::uint32_t bg = background_pixel();
  EXPECT_GT(entity_test::count_painted(b.pixels, bg), 2 * entity_test::count_painted(a.pixels, bg))
      << entity_test::dump("line_wide", b.pixels);
}

// The two bounds work together: more than 0 pixels shows that the dashed line did not vanish, and
// fewer than the plain line with the same ends shows that there are gaps. The exact number would
// depend on where the dashes fall on the pixel grid.
TEST_F(Line_Test, DashedLinePaintsGaps) {
  YM_Line_Type dashed;
  dashed.init_data("A,2,-2");
  YM_Line plain(Gx_Pt(0, 4), Gx_Pt(16, 4));
  YM_Line line(Gx_Pt(0, 4), Gx_Pt(16, 4));
  line.general().line_type(&dashed);
  plain.build_draw();
  line.build_draw();
  const Gx_Tran view = entity_test::y_up_view(16);
  const auto p = paint_on_surface(plain, view);
  const auto d = paint_on_surface(line, view);
  ASSERT_TRUE(d.balanced());
  const std::uint32_t bg = background_pixel();
  const int full = entity_test::count_painted(p.pixels, bg);
  const int dashes = entity_test::count_painted(d.pixels, bg);
  EXPECT_GT(dashes, 0) << entity_test::dump("line_dashed", d.pixels);
  EXPECT_LT(dashes, full) << entity_test::dump("line_dashed", d.pixels);
}

TEST_F(Line_Test, DirectionArrowOnALine) {
  const Gx_Tran view = entity_test::y_up_view(16);
  const std::uint32_t bg = background_pixel();
  // The two lines are equal except for draw_direction, so extra pixels can only come from the
  // arrow.
  YM_Line plain(Gx_Pt(1, 8), Gx_Pt(15, 8));
  YM_Line arrowed(Gx_Pt(1, 8), Gx_Pt(15, 8));
  arrowed.draw_direction = 1;
  plain.build_draw();
  arrowed.build_draw();
  const auto a = paint_on_surface(plain, view);
  const auto b = paint_on_surface(arrowed, view);
  ASSERT_TRUE(b.balanced());
  // The head's barbs leave the line's row.
  EXPECT_GT(entity_test::count_painted(b.pixels, bg), entity_test::count_painted(a.pixels, bg))
      << entity_test::dump("line_arrow", b.pixels);

  // A zero-length line has two coincident points and no third: no arrow, no read past
  // the two points.
  YM_Line dot(Gx_Pt(5, 5), Gx_Pt(5, 5));
  dot.draw_direction = 1;
  dot.build_draw();
  const auto d = paint_on_surface(dot, view);
  EXPECT_TRUE(d.balanced());
  EXPECT_LE(entity_test::count_painted(d.pixels, bg), 2)
      << entity_test::dump("line_arrow_dot", d.pixels);
}

TEST_F(Line_Test, RayAndXlinePaintNothing) {
  YM_Ray ray(Gx_Pt(0, 0), Gx_Pt(10, 10));
  YM_Xline xline(Gx_Pt(0, 0), Gx_Pt(10, 10));
  const Gx_Tran view = entity_test::y_up_view(16);
  // The casts give the braced list a single element type, without which it would not compile. The
  // diagonal from (0, 0) to (10, 10) lies inside the 16 by 16 view, so an ordinary segment would
  // leave pixels here, and on the device context a Polyline call.
  for (YM_Straight* s : {static_cast<YM_Straight*>(&ray), static_cast<YM_Straight*>(&xline)}) {
    s->build_draw();
    const auto on_surface = paint_on_surface(*s, view);
    EXPECT_EQ(entity_test::count_painted(on_surface.pixels, background_pixel()), 0)
        << entity_test::dump("xline_surface", on_surface.pixels);
    const auto on_dc = paint_on_dc(*s, view);
    EXPECT_TRUE(entity_test::calls_named(on_dc.calls, "Polyline").empty());
  }
}

TEST_F(Line_Test, KeyPointsAreMarkedOnTheSurface) {
  YM_Line line(Gx_Pt(4, 4), Gx_Pt(11, 11));
  line.build_draw();
  // Counted before the first Gx_Qdc exists and compared after both have gone. The inner blocks are
  // needed for this: a surface still alive at the comparison would be counted as a leak.
  const ym_win::GdiCounts start = ym_win::gdi_counts();
  {
    Gx_Qdc qdc;
    qdc.set_hwnd(window());
    qdc.SetDrawRect(0, 0, 16, 16);
    // The window and the rectangle are set before resize, and drawing needs the surface to be
    // there, so a failure has to end the test at this point.
    ASSERT_TRUE(qdc.resize());
    qdc.SetColor(0x00FF00, false);
    line.draw_key_point(nullptr, qdc, entity_test::identity_view());
    const auto px = ym_win::dc_pixels(qdc.GetDC());
    const std::uint32_t green = entity_test::rgb(0x00FF00);
    // A plus of half size 2 at each end: the centre and its four arms.
    for (const Gx_Pt& c : {Gx_Pt(4, 4), Gx_Pt(11, 11)}) {
      const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
      EXPECT_EQ(px.at(x, y), green) << entity_test::dump("line_key_points", px);
      EXPECT_EQ(px.at(x + 2, y), green) << entity_test::dump("line_key_points", px);
      EXPECT_EQ(px.at(x, y - 2), green) << entity_test::dump("line_key_points", px);
    }
    // A plus of half size 2 has 5 + 5 - 1 = 9 pixels, as its arms share the centre, and two of
    // them make 18. The arms reach 6 from the first end and start at 9 for the second, so the
    // marks neither overlap nor leave the 16 by 16 area.
    EXPECT_EQ(entity_test::count_pixels(px, green), 18) << entity_test::dump("line_key_points", px);
  }
  {
    Gx_Qdc no_surface;  // nothing to draw on: nothing happens
    line.draw_key_point(nullptr, no_surface, entity_test::identity_view());
  }
  EXPECT_EQ(ym_win::gdi_counts(), start);
}

// The array constructor reads three doubles for each end, z included, so shorter arrays must not
// be passed. A default line has its end at the origin.
TEST_F(Line_Test, ConstructsFromDoubleArrays) {
  const double s[3] = {1, 2, 3};
  const double e[3] = {4, 5, 6};
  YM_Line line(s, e);
  expect_pt(line.start(), Gx_Pt(1, 2, 3), "start");
  expect_pt(line.end(), Gx_Pt(4, 5, 6), "end");
  YM_Line origin;
  expect_pt(origin.end(), Gx_Pt(), "default");
}

}  // namespace
