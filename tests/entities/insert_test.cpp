// Block references and arrays: composition, property codes and their undo, copies,
// binding by name, painting (device points, back colour, byclock colours), picking
// through the composed transform, explosion of nested inserts, blocks that show
// themselves, and arrays whose cells follow their data.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ym_block.h"
#include "core/ym_globals.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_arc.h"
#include "entities/ym_circle.h"
#include "entities/ym_ellipse.h"
#include "entities/ym_insert.h"
#include "entities/ym_line.h"
#include "entities/ym_minsert.h"
#include "platform/gx/gx_pt_list.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::Entity_Fixture;
using entity_test::rgb;
using entity_test::y_up_view;

constexpr double kPi = 3.14159265358979323846;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Compares x and y only, so a difference in z passes. `what` names the table row in the failure
// text. A NaN coordinate fails, since no comparison with NaN holds.
void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what,
               double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
}

struct Segment {
  POINT a, b;
};

// Every two-point polyline the calls drew.
std::vector<Segment> segments(const std::vector<ym_win::GdiRecord>& calls) {
  std::vector<Segment> out;
  // A call with n points gives n - 1 segments, so a polyline of three points counts as two, and a
  // call with fewer than two points adds nothing.
  for (const auto& c : entity_test::calls_named(calls, "Polyline"))
    for (size_t i = 1; i < c.points.size(); ++i) out.push_back({c.points[i - 1], c.points[i]});
  return out;
}

// The tolerance holds per axis, so (3,3) and (4,4) are near, although they lie more than one pixel
// apart along the diagonal. Rounding to device pixels can differ that much between two routes to
// the same point.
bool near(POINT p, POINT q) {
  return std::abs(p.x - q.x) <= 1 && std::abs(p.y - q.y) <= 1;
}

// Each segment of `a` matched by one of `b`, ends within one pixel (either direction).
::testing::AssertionResult same_segments(std::vector<Segment> a, std::vector<Segment> b) {
  // Equal counts, together with the erase below, make the matching one to one: once each segment
  // of `a` has used up a partner, nothing is left over in `b`.
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << a.size() << " segments against " << b.size();
  for (const Segment& s : a) {
    bool found = false;
    for (size_t i = 0; i < b.size() && !found; ++i) {
      if ((near(s.a, b[i].a) && near(s.b, b[i].b)) || (near(s.a, b[i].b) && near(s.b, b[i].a))) {
        // A matched partner is taken out, so a segment that occurs twice in `a` needs two partners
        // in `b`. Both vectors came in by value, which leaves the caller's lists as they were.
        b.erase(b.begin() + static_cast<long>(i));
        found = true;
      }
    }
    if (!found)
      return ::testing::AssertionFailure()
             << "no match for (" << s.a.x << "," << s.a.y << ")-(" << s.b.x << "," << s.b.y << ")";
  }
  return ::testing::AssertionSuccess();
}

// Fixture with builders for blocks and nested inserts. Blocks and members made with new go into
// the drawing's lists and no test deletes them; inserts made on the stack are kept out of those
// lists.
class Insert_Test : public Entity_Fixture {
 protected:
  // A block of the drawing's block list holding the given lines, built.
  YM_Block* make_block(const char* name, std::vector<std::pair<Gx_Pt, Gx_Pt>> lines,
                       Gx_Pt base = Gx_Pt()) {
    auto* b = new YM_Block(base, YM_String(name), YM_String("d"));
    for (const auto& l : lines) b->object_list().add_tail(new YM_Line(l.first, l.second));
    drawing().block_list().add_tail(b);
    // Built after the members are in, so the block's box covers them. A test that adds members
    // later has to build again, which the tests do through drawing().build_draw().
    b->build_draw();
    return b;
  }
  // An insert of `block` appended to another block's members.
  YM_Insert* add_insert(YM_Block* into, YM_Block* shown, Gx_Pt p, double angle, double sx,
                        double sy) {
    // The insert is appended unbuilt and its z scale is fixed at 1. Callers finish the whole
    // nesting first and then call drawing().build_draw() once.
    auto* i = new YM_Insert(p, angle, sx, sy, 1.0);
    i->block(shown);
    into->object_list().add_tail(i);
    return i;
  }
  // The lines that exploding `insert` gives, nested inserts exploded until none is left.
  std::vector<YM_Drawable*> explode_fully(YM_Insert& insert) {
    Gx_Void_List out;
    insert.explode(&drawing(), out);
    std::vector<YM_Drawable*> pending, lines;
    for (void* p : out) pending.push_back(static_cast<YM_Drawable*>(p));
    // A work list instead of recursion: an insert taken from the back is replaced by its own
    // clones until only other entities remain. The result is not in member order, which is why
    // segments are compared without regard to order.
    while (!pending.empty()) {
      YM_Drawable* e = pending.back();
      pending.pop_back();
      // Arrays pass this cast too, as the count of three inserts in
      // PaintsWhatItsFullExplosionPaints shows, so they are also exploded down to their lines.
      if (auto* nested = dynamic_cast<YM_Insert*>(e)) {
        Gx_Void_List more;
        nested->explode(&drawing(), more);
        for (void* p : more) pending.push_back(static_cast<YM_Drawable*>(p));
      } else {
        lines.push_back(e);
      }
    }
    return lines;
  }
  std::vector<Segment> drawn(std::vector<YM_Drawable*> entities, const Gx_Tran& view) {
    std::vector<Segment> out;
    for (YM_Drawable* e : entities) {
      // Every entity gets its own 200 by 200 device context, so the view passed in has to be the
      // one used for the picture it is compared with.
      auto s = segments(paint_on_dc(*e, view, 200, 200).calls);
      out.insert(out.end(), s.begin(), s.end());
    }
    return out;
  }
};

// ---- composition --------------------------------------------------------------------------

TEST_F(Insert_Test, ComposesScaleMirrorTurnAndMove) {
  const struct {
    const char* what;
    Gx_Pt point;
    double angle, sx, sy, sz;
    Gx_Pt in, out;
  } cases[] = {
      {"scale, turn, move", Gx_Pt(10, 0), kPi / 2, 2, 2, 0, Gx_Pt(1, 0), Gx_Pt(10, 2)},
      {"mirror in Y", Gx_Pt(), 0, -1, 1, 1, Gx_Pt(1, 2), Gx_Pt(-1, 2)},
      {"mirror before the turn", Gx_Pt(), kPi / 2, -1, 1, 1, Gx_Pt(1, 0), Gx_Pt(0, -1)},
      {"both mirrors: a half turn", Gx_Pt(), 0, -1, -1, 1, Gx_Pt(1, 2), Gx_Pt(-1, -2)},
      {"unequal scales", Gx_Pt(1, 1), 0, 3, -0.5, 1, Gx_Pt(1, 2), Gx_Pt(4, 0)},
  };
  for (const auto& c : cases) {
    // Points are multiplied from the left, so the steps apply as scale, turn, move. First row:
    // (1,0) doubles to (2,0), a quarter turn gives (0,2), the move gives (10,2). Third row: (1,0)
    // mirrors to (-1,0) and turns to (0,-1); turning first would end at (0,1).
    YM_Insert ins(c.point, c.angle, c.sx, c.sy, c.sz);
    ins.build_transf();
    expect_pt(c.in * ins.trans(), c.out, c.what);
  }
}

// The block's base point lands on the insert point. With base (5,5), scale 2 and point (10,10),
// the corner (7,6) becomes (2,1), then (4,2), then (14,12). In a box lt holds the larger y and rb
// the smaller.
TEST_F(Insert_Test, BuildTakesTheBlockBoxThroughTheTransform) {
  YM_Block* b = make_block("B", {{Gx_Pt(5, 5), Gx_Pt(7, 6)}}, Gx_Pt(5, 5));
  YM_Insert ins(Gx_Pt(10, 10), 0, 2, 2, 1);
  ins.build_draw();  // no block: nothing
  expect_pt(ins.rect().rb, Gx_Pt(), "unbound");
  ins.block(b);
  ins.build_draw();
  expect_pt(ins.rect().lt, Gx_Pt(10, 12), "lt");
  expect_pt(ins.rect().rb, Gx_Pt(14, 10), "rb");
}

TEST_F(Insert_Test, TranslateTurnsTheAngleAndMovesThePoint) {
  YM_Insert ins(Gx_Pt(1, 0), 0.25, 2, 3, 1);
  ins.build_transf();
  // A copy taken before the call, so that the comparison below can show that mode 0 changes angle
  // and point but not the composed transform.
  const Gx_Tran before = ins.trans();
  // A quarter turn about the origin takes the insert point (1,0) to (0,1) and is added to the
  // insert's own angle of 0.25.
  ins.translate(rotate_transf(kPi / 2), 0);
  EXPECT_NEAR(ins.angle(), 0.25 + kPi / 2, 1e-12);
  expect_pt(ins.point(), Gx_Pt(0, 1), "turned point");
  EXPECT_TRUE(ins.trans() == before) << "mode 0 leaves trans to the next build";
  ins.translate(reflect_transf(Gx_Vec(1, 0, 0)), 1);  // the scales stay: callers set them
  EXPECT_EQ(ins.scale()[0], 2);
  EXPECT_EQ(ins.scale()[1], 3);
  // Scale and turn leave the origin in place, so its image is the insert point whatever the angle
  // has become. The mirror changes the sign of x only, and (0,1) has x = 0, so the point stays
  // put.
  expect_pt(Gx_Pt() * ins.trans(), Gx_Pt(0, 1), "mode 1 composes anew");
}

TEST_F(Insert_Test, KeyPointNeedsADeviceContext) {
  YM_Insert ins(Gx_Pt(4, 4), 0, 1, 1, 1);
  Gx_Qdc qdc;
  ins.draw_key_point(nullptr, qdc, y_up_view(16));  // nothing, no crash
  HDC dc = ym_win::create_recording_dc(16, 16);
  ins.draw_key_point(dc, qdc, y_up_view(16));
  // Only the presence of some output is checked, not its shape. The calls are read while the
  // device context still exists, so DeleteDC comes last.
  EXPECT_FALSE(ym_win::recorded_calls(dc).empty());
  DeleteDC(dc);
}

// ---- property codes, copies and undo --------------------------------------------------------

TEST_F(Insert_Test, PropertyCodes) {
  YM_Block* b = make_block("Door", {{Gx_Pt(0, 0), Gx_Pt(1, 0)}});
  YM_Insert ins(Gx_Pt(1, 2), 0.5, 2, 3, 4);
  // An insert without a block has no name to give: the result is a null pointer, which callers
  // must test before using it as text.
  EXPECT_EQ(ins.get_string(ym_insert_code::kBlockName), nullptr);
  ins.block(b);
  EXPECT_STREQ(ins.get_string(ym_insert_code::kBlockName), "Door");
  expect_pt(ins.get_point(ym_insert_code::kPoint), Gx_Pt(1, 2), "point");
  EXPECT_EQ(ins.get_real(ym_insert_code::kAngle), 0.5);
  EXPECT_EQ(ins.get_real(ym_insert_code::kScaleX), 2);
  EXPECT_EQ(ins.get_real(ym_insert_code::kScaleY), 3);
  EXPECT_EQ(ins.get_real(ym_insert_code::kScaleZ), 4);
  EXPECT_FALSE(ins.display_flag());
  // Reading this code is also a write: the flag is false before, the read returns 1 and the flag
  // is true afterwards. To look at the flag without changing it, use display_flag().
  EXPECT_EQ(ins.get_int(ym_insert_code::kDisplayFlag), 1);
  EXPECT_TRUE(ins.display_flag());
  ins.set_int(ym_insert_code::kDisplayFlag, 0);
  EXPECT_FALSE(ins.display_flag());
  ins.set_point(ym_entity_code::kBoxLt, Gx_Pt(9, 9));  // other point codes are ignored
  expect_pt(ins.point(), Gx_Pt(1, 2), "ignored write");
}

// Each write is undone: the back colour and the display flag through a snapshot taken
// before the write, the point, angle and scales through their own steps.
TEST_F(Insert_Test, UndoOfEveryWrite) {
  YM_Insert ins(Gx_Pt(1, 2), 0.5, 2, 3, 4);
  // All writes up to end_command() belong to one command, so the single undo() below has to take
  // back all seven of them.
  begin_command("edit");
  ins.set_int(ym_insert_code::kBackColor, 0x00FF00);
  ins.set_int(ym_insert_code::kDisplayFlag, 1);
  ins.set_point(ym_insert_code::kPoint, Gx_Pt(7, 7));
  ins.set_real(ym_insert_code::kAngle, 1.5);
  ins.set_real(ym_insert_code::kScaleX, -1);
  ins.set_real(ym_insert_code::kScaleY, 5);
  ins.set_real(ym_insert_code::kScaleZ, 6);
  end_command();
  // Checks that a write really took effect before the undo; otherwise the checks below could pass
  // on an insert that had never changed.
  EXPECT_EQ(ins.back_color(), 0x00FF00);
  Gx_Void_List touched;
  undo(touched);
  // -1 is the value a new insert starts with, and it stands for no back colour:
  // SelectedInsertFillsItsBackColour expects no fill for it.
  EXPECT_EQ(ins.back_color(), -1);
  EXPECT_FALSE(ins.display_flag());
  expect_pt(ins.point(), Gx_Pt(1, 2), "point");
  EXPECT_EQ(ins.angle(), 0.5);
  EXPECT_EQ(ins.scale()[0], 2);
  EXPECT_EQ(ins.scale()[1], 3);
  EXPECT_EQ(ins.scale()[2], 4);
}

TEST_F(Insert_Test, CopiesCarryEveryField) {
  YM_Block* b = make_block("B", {{Gx_Pt(0, 0), Gx_Pt(1, 0)}});
  YM_Insert ins(Gx_Pt(1, 2), 0.5, 2, 3, 4);
  ins.block(b);
  ins.back_color(0x123456);
  ins.display_flag(true);
  YM_Object* clone = nullptr;
  ASSERT_TRUE(ins.copy_to(clone));
  // copy_to() hands back a new object through its reference argument. The test owns it from here,
  // since the clone is put in no list.
  std::unique_ptr<YM_Object> owned(clone);
  auto* c = dynamic_cast<YM_Insert*>(clone);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->object_id(), YM_Object::kIdInsert);
  // The clone points at the same block as the source; the block itself is not copied, so a change
  // to its members shows through both inserts.
  EXPECT_EQ(c->block(), b);
  EXPECT_EQ(c->back_color(), 0x123456);
  EXPECT_TRUE(c->display_flag());
  expect_pt(c->point(), Gx_Pt(1, 2), "point");
  EXPECT_EQ(c->scale()[1], 3);

  // The last four arguments are columns, column distance, rows and row distance: 2 columns 10
  // apart and 3 rows 20 apart, hence 6 cells.
  YM_Minsert arr(Gx_Pt(), 0, 1, 1, 1, 2, 10, 3, 20);
  arr.block(b);
  YM_Object* ac = nullptr;
  ASSERT_TRUE(arr.copy_to(ac));
  std::unique_ptr<YM_Object> owned_array(ac);
  auto* a = dynamic_cast<YM_Minsert*>(ac);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->columns(), 2u);
  EXPECT_EQ(a->rows(), 3u);
  EXPECT_EQ(a->row_distance(), 20);
  ASSERT_EQ(a->cell_count(), 6u);
  EXPECT_NE(&a->cell_point(0), &arr.cell_point(0));  // cells are not shared
  // Cells are numbered along a row first, so index = row * columns + column. Cell 5 is 2 * 2 + 1,
  // that is row 2 and column 1, at (1 * 10, 2 * 20).
  expect_pt(a->cell_point(5), Gx_Pt(10, 40), "last cell");
}

TEST_F(Insert_Test, ArraysHaveUndoSnapshots) {
  YM_Block* b = make_block("B", {{Gx_Pt(0, 0), Gx_Pt(1, 0)}});
  YM_Minsert arr(Gx_Pt(), 0, 1, 1, 1, 2, 10, 1, 0);
  arr.block(b);
  // The colour a new array starts with is read rather than assumed, so the test does not depend on
  // what that default is.
  const long color = arr.general().color();
  begin_command("colour");
  arr.set_int(ym_entity_code::kColor, 0x0000FF);
  end_command();
  Gx_Void_List touched;
  undo(touched);
  EXPECT_EQ(arr.general().color(), color);
  // Going back to the snapshot must leave the grid whole as well as the colour: 2 columns by 1 row
  // are still there.
  EXPECT_EQ(arr.cell_count(), 2u);
}

// ---- binding by name --------------------------------------------------------------------

TEST_F(Insert_Test, BindsByNameOrMakesTheBlock) {
  YM_Block* door = make_block("Door", {{Gx_Pt(0, 0), Gx_Pt(1, 0)}});
  YM_Insert ins;
  // The lookup ignores case, so "DOOR" finds the block named "Door" and makes no second one.
  ins.block(YM_String("DOOR"), drawing());
  EXPECT_EQ(ins.block(), door);
  const long blocks = drawing().block_list().count();
  // No block has this name, so binding makes one, appends it to the drawing's block list and gives
  // it a stock description. Binding by name can therefore change the drawing.
  ins.block(YM_String("Window"), drawing());
  ASSERT_NE(ins.block(), nullptr);
  EXPECT_EQ(drawing().block_list().count(), blocks + 1);
  EXPECT_EQ(drawing().block_list().get_tail(), ins.block());
  EXPECT_STREQ(ins.block()->desc().ascii(), "Block desc");
  // The insert is bound to the new block when the loop starts, so the first pass shows that
  // binding is taken away. The cast gives both list elements the type const char*, without which
  // the list's type could not be deduced.
  for (const char* bad : {static_cast<const char*>(nullptr), ""}) {
    ins.block(YM_String(bad), drawing());
    EXPECT_EQ(ins.block(), nullptr);
  }
  EXPECT_EQ(drawing().block_list().count(), blocks + 1);
}

// ---- painting -----------------------------------------------------------------------------

// The done-when of nesting: what an insert paints is what its full explosion paints,
// for nested inserts that mirror, turn and scale, with and without an insert form.
TEST_F(Insert_Test, PaintsWhatItsFullExplosionPaints) {
  YM_Block* leaf = make_block("leaf", {{Gx_Pt(0, 0), Gx_Pt(4, 0)}, {Gx_Pt(0, 0), Gx_Pt(1, 3)}});
  auto* mid = new YM_Block(Gx_Pt(1, 1), YM_String("mid"), YM_String("d"));
  drawing().block_list().add_tail(mid);
  mid->object_list().add_tail(new YM_Line(Gx_Pt(1, 1), Gx_Pt(3, 2)));
  add_insert(mid, leaf, Gx_Pt(2, 1), 0.6, -1.5, 1.5);               // mirrored, turned, scaled
  add_insert(mid, leaf, Gx_Pt(5, 4), -0.3, 1, -2);                  // mirrored in X, unequal
  auto* a = new YM_Minsert(Gx_Pt(0, 6), 0.2, 1, 1, 1, 2, 6, 2, 4);  // an array inside
  a->block(leaf);
  mid->object_list().add_tail(a);
  drawing().build_draw();
  const Gx_Tran view = y_up_view(200, 3.0, 60, -60);
  const struct {
    const char* what;
    double angle, sx, sy;
    int inserts;  // inserts among the clones of one explosion (those with an insert form)
  } cases[] = {
      {"uniform, mirrored", 0.4, -2, 2, 3},
      {"both mirrors", 1.1, -1, -1, 3},
      {"unequal scales over turned inserts", 0.25, 2, -1, 0},
  };
  for (const auto& c : cases) {
    YM_Insert top(Gx_Pt(10, 5), c.angle, c.sx, c.sy, 1);
    top.block(mid);
    top.build_draw();
    // Painting onto a device context skips no member for lying outside the surface, so the segment
    // count does not depend on how much of the picture fits into 200 by 200.
    const auto painted = segments(paint_on_dc(top, view, 200, 200).calls);
    // The leaf has 2 lines and is shown 6 times, by two inserts and the 2 by 2 array, and the
    // middle block adds 1 line of its own: 2 * 6 + 1 = 13.
    EXPECT_EQ(painted.size(), 2u * 6 + 1) << c.what;
    Gx_Void_List once;
    // Exploding leaves the insert in place, so `top` can be exploded here for the count and again
    // by explode_fully() below.
    top.explode(&drawing(), once);
    int inserts = 0;
    for (void* p : once) inserts += dynamic_cast<YM_Insert*>(static_cast<YM_Object*>(p)) ? 1 : 0;
    // With unequal outer scales a turned inner insert is sheared, which one angle and two scales
    // cannot express. At 45 degrees, scales (2,-1) turn the perpendicular axes into directions
    // whose dot product is -1.5, not 0. Those inserts and the array are then replaced by their
    // members, so no insert is among the clones.
    EXPECT_EQ(inserts, c.inserts) << c.what;
    EXPECT_TRUE(same_segments(painted, drawn(explode_fully(top), view))) << c.what;
  }
}

// Pixels of `a` that have no pixel of `b` within one pixel (Chebyshev distance).
int pixels_without_neighbour(const ym_win::BitmapPixels& a, const ym_win::BitmapPixels& b,
                             std::uint32_t background) {
  // The count goes one way only: an empty `a` gives 0 whatever `b` holds. Callers therefore
  // compare both ways round and check separately that something was painted.
  int missing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (a.at(x, y) == background) continue;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int u = x + dx, v = y + dy;
          // The bounds come first in the condition so that at() is not reached with a coordinate
          // outside `b`. A neighbour beyond the edge counts as absent.
          found = u >= 0 && v >= 0 && u < b.width && v < b.height && b.at(u, v) != background;
        }
      missing += found ? 0 : 1;
    }
  return missing;
}

// Curved members under nested mirrors and turns (uniform scales, so circles stay
// circles): the insert paints what its full explosion paints, within one pixel. The
// curves' own tessellation depends on their size, so pixels are compared, not vertices.
TEST_F(Insert_Test, CurvedMembersPaintLikeTheirExplosion) {
  auto* curves = new YM_Block(Gx_Pt(1, 1), YM_String("curves"), YM_String("d"));
  drawing().block_list().add_tail(curves);
  curves->object_list().add_tail(new YM_Circle(Gx_Pt(4, 4), 2));
  curves->object_list().add_tail(new YM_Arc(Gx_Pt(9, 4), 2.5, 0.3, 2.5));
  curves->object_list().add_tail(new YM_Ellipse(Gx_Pt(6, 9), 3, 1, 0.5));
  auto* mid = new YM_Block(Gx_Pt(), YM_String("mid"), YM_String("d"));
  drawing().block_list().add_tail(mid);
  add_insert(mid, curves, Gx_Pt(2, 1), 0.7, -1.5, 1.5);
  add_insert(mid, curves, Gx_Pt(20, 3), -0.4, 1, -1);
  drawing().build_draw();
  const Gx_Tran view = y_up_view(200, 3.0, 40, -40);
  const struct {
    const char* what;
    double angle, s;
  } cases[] = {{"mirrored twice", 0.3, -2}, {"turned", 1.0, 1.5}};
  for (const auto& c : cases) {
    // Both scales have the same size and only x takes the sign, so -2 gives (-2, 2): a mirror
    // without distortion, which keeps circles round.
    YM_Insert top(Gx_Pt(10, 5), c.angle, c.s, std::fabs(c.s), 1);
    top.block(mid);
    top.build_draw();
    const auto painted = paint_on_dc(top, view, 200, 200).pixels;
    HDC dc = ym_win::create_recording_dc(200, 200);
    Gx_Qdc qdc;
    // draw() takes the view as a non-const reference, so it gets a copy and the view of the
    // table's next row stays untouched.
    Gx_Tran v = view;
    // All clones go onto one device context, so that overlapping curves cover each other's pixels
    // as they do in the picture painted by the insert.
    for (YM_Drawable* e : explode_fully(top)) e->draw(dc, qdc, v);
    const auto exploded = ym_win::dc_pixels(dc);
    DeleteDC(dc);
    // Two blank pictures would pass both neighbour checks, so a minimum of painted pixels is asked
    // for first.
    EXPECT_GT(entity_test::count_painted(painted, 0xFFFFFF), 200) << c.what;
    EXPECT_EQ(pixels_without_neighbour(painted, exploded, 0xFFFFFF), 0) << c.what;
    EXPECT_EQ(pixels_without_neighbour(exploded, painted, 0xFFFFFF), 0) << c.what;
  }
}

TEST_F(Insert_Test, SelectedInsertFillsItsBackColour) {
  YM_Block* b = make_block("B", {{Gx_Pt(0, 0), Gx_Pt(10, 10)}});
  // Maps device x to 31 - x, which takes column 0 of the 32 pixel wide surface to column 31 and
  // back. The filled rectangle's left and right edges change places, and the fill must still cover
  // the same area.
  const Gx_Tran mirrored_x = scale_transf(-1, 1, 1) * translate_transf(31, 0);
  const struct {
    const char* what;
    bool selected, switch_on, layer;
    long back;
    Gx_Tran view;
    int expected;  // filled pixels, the line excepted
  } cases[] = {
      {"filled", true, true, false, 0x00FF00, y_up_view(32, 2.0, 5, -5), 20 * 20},
      {"view mirrored in X", true, true, false, 0x00FF00, y_up_view(32, 2.0, 5, -5) * mirrored_x,
       20 * 20},
      {"not selected", false, true, false, 0x00FF00, y_up_view(32, 2.0, 5, -5), 0},
      {"switch off", true, false, false, 0x00FF00, y_up_view(32, 2.0, 5, -5), 0},
      {"on a layer", true, true, true, 0x00FF00, y_up_view(32, 2.0, 5, -5), 0},
      {"no back colour", true, true, false, -1, y_up_view(32, 2.0, 5, -5), 0},
  };
  for (const auto& c : cases) {
    YM_Insert ins(Gx_Pt(), 0, 1, 1, 1);
    ins.block(b);
    ins.build_draw();
    // The fill is made only for an insert with no layer; the row "on a layer" keeps the layer that
    // the insert was constructed with.
    if (!c.layer) ins.general().layer(nullptr);
    // Flag value 2 marks the insert as selected, 1 as not selected.
    ins.flag(static_cast<unsigned short>(c.selected ? 2 : 1));
    ins.back_color(c.back);
    // Set on every pass, because the setting outlives the insert: after the row "switch off" it
    // would otherwise stay off for the rows that follow.
    settings().set_bool_val(ym_switch_key::kInsertBackFill, c.switch_on ? 1 : 0);
    const auto px = paint_on_surface(ins, c.view, 32, 32);
    // The 10 by 10 block at 2 pixels per unit covers 20 * 20 = 400 pixels. The member is the
    // diagonal of that square and takes about one pixel per column out of the fill, which the
    // tolerance of 21 absorbs.
    EXPECT_NEAR(entity_test::count_pixels(px.pixels, rgb(0x00FF00)), c.expected, 21) << c.what;
    EXPECT_TRUE(px.balanced()) << c.what;
    // Drawn on a device context (feedback) the fill is never made.
    EXPECT_EQ(entity_test::count_pixels(paint_on_dc(ins, c.view, 32, 32).pixels, rgb(0x00FF00)), 0)
        << c.what;
  }
}

TEST_F(Insert_Test, ByclockMembersTakeTheInsertColour) {
  YM_Block* b = make_block("B", {{Gx_Pt(0, 2), Gx_Pt(20, 2)}, {Gx_Pt(0, 8), Gx_Pt(20, 8)}});
  auto* first = static_cast<YM_Line*>(b->object_list().get_head());
  auto* second = static_cast<YM_Line*>(first->next());
  first->general().byclock(true);
  // Setting a colour after byclock leaves the flag on: the member has a colour of its own, and the
  // insert's colour still wins over it.
  first->general().color(0xFF0000);
  second->general().color(0x0000FF);
  YM_Insert ins(Gx_Pt(), 0, 1, 1, 1);
  ins.block(b);
  ins.general().color(0x00FF00);
  ins.build_draw();
  const auto px = paint_on_surface(ins, y_up_view(32), 32, 32);
  // The view puts y = 0 on the bottom row, row 31, so the line at y = 2 is found on row 29 and the
  // one at y = 8 on row 23.
  EXPECT_EQ(px.pixels.at(5, 31 - 2), rgb(0x00FF00));
  EXPECT_EQ(px.pixels.at(5, 31 - 8), rgb(0x0000FF));
  EXPECT_EQ(entity_test::count_pixels(px.pixels, rgb(0xFF0000)), 0);

  // Exploded, the byclock member's clone takes the insert's colour too.
  Gx_Void_List out;
  ins.explode(&drawing(), out);
  ASSERT_EQ(out.count, 2);
  // Clones come in member order, so the head of the list is the clone of the byclock line.
  EXPECT_EQ(static_cast<YM_Drawable*>(out.head->data)->general().color(), 0x00FF00);
  EXPECT_EQ(static_cast<YM_Drawable*>(out.head->next->data)->general().color(), 0x0000FF);
}

// A byclock insert inside a block hands on the colour of the insert that shows the block.
TEST_F(Insert_Test, NestedByclockInsertsPassTheOuterColourOn) {
  YM_Block* leaf = make_block("leaf", {{Gx_Pt(0, 2), Gx_Pt(20, 2)}});
  static_cast<YM_Drawable*>(leaf->object_list().get_head())->general().byclock(true);
  auto* mid = new YM_Block(Gx_Pt(), YM_String("mid"), YM_String("d"));
  drawing().block_list().add_tail(mid);
  YM_Insert* inner = add_insert(mid, leaf, Gx_Pt(), 0, 1, 1);
  inner->general().color(0xFF0000);
  // This insert is not byclock, so its own colour reaches the leaf's byclock line. Moved up by 6,
  // that line lies at y = 8, clear of the line that `inner` shows at y = 2.
  YM_Insert* own = add_insert(mid, leaf, Gx_Pt(0, 6), 0, 1, 1);
  own->general().color(0x0000FF);
  inner->general().byclock(true);
  drawing().build_draw();
  YM_Insert top(Gx_Pt(), 0, 1, 1, 1);
  top.block(mid);
  top.general().color(0x00FF00);
  top.build_draw();
  const auto px = paint_on_surface(top, y_up_view(32), 32, 32);
  // The colour passes through two levels: `top` gives its colour to the byclock insert, and that
  // insert hands it to the byclock line in place of its own 0xFF0000.
  EXPECT_EQ(px.pixels.at(5, 31 - 2), rgb(0x00FF00));
  EXPECT_EQ(px.pixels.at(5, 31 - 8), rgb(0x0000FF));
}

// A member that counts its draw calls, with a fixed box.
class Counting_Member : public YM_Drawable {
 public:
  // The box is set by hand, because the decision to skip a member is made from its box.
  Counting_Member(Gx_Pt a, Gx_Pt b) { rect().set_rect(a, b); }
  YM_ID object_id() const override { return kIdPoint; }
  YM_Type object_type() const override { return kTypeGeom; }
  // Counts and paints nothing, so a test can tell a member that was skipped from one that was
  // called but left no visible pixels.
  void draw(HDC, Gx_Qdc&, Gx_Tran&) override { ++draws; }
  int draws = 0;
};

TEST_F(Insert_Test, MembersOutsideTheSurfaceAreNotDrawn) {
  auto* b = new YM_Block(Gx_Pt(), YM_String("B"), YM_String("d"));
  drawing().block_list().add_tail(b);
  auto* near_member = new Counting_Member(Gx_Pt(0, 0), Gx_Pt(2, 2));
  auto* far_member = new Counting_Member(Gx_Pt(500, 0), Gx_Pt(502, 2));
  b->object_list().add_tail(near_member);
  b->object_list().add_tail(far_member);
  b->build_draw();
  // Turned a half turn and moved: the far member comes back into view.
  const struct {
    double angle;
    Gx_Pt at;
    int near_draws, far_draws;
  } cases[] = {{0, Gx_Pt(5, 5), 1, 0}, {kPi, Gx_Pt(510, 5), 0, 1}};
  // Unturned at (5,5), the near box covers 5 to 7 and the far one starts at x = 505, off the 32
  // pixel surface. After a half turn and a move to (510,5), the near box lies at x 508 to 510,
  // while the far one comes to x 8 to 10 and y 3 to 5.
  for (const auto& c : cases) {
    // The members live in the block across both rows, so their counts start again for each.
    near_member->draws = far_member->draws = 0;
    YM_Insert ins(c.at, c.angle, 1, 1, 1);
    ins.block(b);
    ins.build_draw();
    paint_on_surface(ins, y_up_view(32), 32, 32);
    EXPECT_EQ(near_member->draws, c.near_draws) << c.angle;
    EXPECT_EQ(far_member->draws, c.far_draws) << c.angle;
    paint_on_dc(ins, y_up_view(32), 32, 32);  // onto a device context nothing is skipped
    EXPECT_EQ(near_member->draws, c.near_draws + 1) << c.angle;
    EXPECT_EQ(far_member->draws, c.far_draws + 1) << c.angle;
  }
}

// ---- picking --------------------------------------------------------------------------------

TEST_F(Insert_Test, PicksThroughTheBlockAndInsertTransforms) {
  // Less the base point, the member runs from (0,0) to (4,0) in front of the insert's own
  // transform; at scale 2 its end lies at (8,0).
  YM_Block* b = make_block("B", {{Gx_Pt(5, 5), Gx_Pt(9, 5)}}, Gx_Pt(5, 5));
  const struct {
    const char* what;
    double sx;
    Gx_Pt cursor;
    char hit;
    Gx_Pt snapped;
  } cases[] = {
      {"end of the member", 1, Gx_Pt(4.3, 0.2), 1, Gx_Pt(4, 0)},
      {"scaled: tolerance halves in block space", 2, Gx_Pt(8, 1.5), 1, Gx_Pt(8, 0)},
      {"scaled: beyond the tolerance", 2, Gx_Pt(8, 2.5), 0, Gx_Pt()},
      {"flattened: never hit", 0, Gx_Pt(0, 0), 0, Gx_Pt()},
  };
  for (const auto& c : cases) {
    // The row with sx = 0 keeps sy at 1, so only x is flattened. That is enough to leave the
    // transform without an inverse, and the cursor cannot be taken back into block space.
    YM_Insert ins(Gx_Pt(), 0, c.sx, c.sx == 0 ? 1 : c.sx, 1);
    ins.block(b);
    ins.build_draw();
    Gx_Pt_List picked;
    Gx_Pt snapped;
    int type = 0, sub = 0;
    // The cursor goes into block space and the tolerance shrinks with it: at scale 2 the tolerance
    // 2.0 becomes 1.0. A cursor 1.5 above the end is 0.75 away there and hits; 2.5 above is 1.25
    // away and misses.
    EXPECT_EQ(ins.pick(c.cursor, picked, 2.0, snapped, type, sub), c.hit) << c.what;
    if (c.hit) expect_pt(snapped, c.snapped, c.what);
  }
}

// ---- explosion -----------------------------------------------------------------------------

TEST_F(Insert_Test, ExplodeAppendsBuiltClonesAndKeepsTheInsert) {
  YM_Block* b = make_block(
      "B", {{Gx_Pt(0, 0), Gx_Pt(1, 0)}, {Gx_Pt(0, 0), Gx_Pt(0, 1)}, {Gx_Pt(1, 1), Gx_Pt(2, 2)}});
  auto* ins = new YM_Insert(Gx_Pt(10, 0), kPi / 2, 2, 2, 1);
  ins->block(b);
  drawing().open_obj_list().add_tail(ins);
  Gx_Void_List out;
  ins->explode(&drawing(), out);
  ASSERT_EQ(out.count, 3);
  // The insert and its three clones: explosion appends to the drawing's open list and leaves
  // removing the insert to the caller, which is why the insert is still at the head.
  EXPECT_EQ(drawing().open_obj_list().count(), 4);
  EXPECT_EQ(drawing().open_obj_list().get_head(), ins);
  auto* first = static_cast<YM_Line*>(out.head->data);
  // The first line's end (1,0) doubles to (2,0), turns to (0,2) and moves to (10,2).
  expect_pt(first->end(), Gx_Pt(10, 2), "moved");
  // edge() holds points that are worked out by a build, so this shows that clones arrive ready to
  // draw without a build_draw() by the caller.
  expect_pt(first->edge()[1], Gx_Pt(10, 2), "built");
}

TEST_F(Insert_Test, ExplosionIsUndoneAsOneCommand) {
  YM_Block* leaf = make_block("leaf", {{Gx_Pt(0, 0), Gx_Pt(1, 0)}, {Gx_Pt(0, 0), Gx_Pt(0, 1)}});
  auto* mid = new YM_Block(Gx_Pt(), YM_String("mid"), YM_String("d"));
  drawing().block_list().add_tail(mid);
  add_insert(mid, leaf, Gx_Pt(5, 0), 0.5, -1, 1);
  mid->object_list().add_tail(new YM_Minsert(Gx_Pt(0, 5), 0, 1, 1, 1, 2, 3, 1, 0));
  static_cast<YM_Minsert*>(mid->object_list().get_tail())->block(leaf);
  drawing().build_draw();
  auto* top = new YM_Insert(Gx_Pt(), 0, 2, 2, 1);
  top->block(mid);
  drawing().open_obj_list().add_tail(top);
  begin_command("explode");
  Gx_Void_List out;
  top->explode(&drawing(), out);
  end_command();
  // One level only: the scales (2,2) are equal, so the nested insert and the array each come out
  // as one clone rather than as their lines.
  ASSERT_EQ(out.count, 2);
  EXPECT_EQ(drawing().open_obj_list().count(), 3);
  Gx_Void_List touched;
  undo(touched);
  // One undo removes both clones, and the exploded insert remains as the sole entry.
  EXPECT_EQ(drawing().open_obj_list().count(), 1);
  EXPECT_EQ(drawing().open_obj_list().get_head(), top);
}

TEST_F(Insert_Test, BlockCopiesKeepTheirArrays) {
  YM_Block* leaf = make_block("leaf", {{Gx_Pt(0, 0), Gx_Pt(1, 0)}});
  auto* holder = new YM_Block(Gx_Pt(), YM_String("holder"), YM_String("d"));
  drawing().block_list().add_tail(holder);
  auto* arr = new YM_Minsert(Gx_Pt(), 0, 1, 1, 1, 3, 2, 2, 2);
  arr->block(leaf);
  holder->object_list().add_tail(arr);
  YM_Object* copy = nullptr;
  ASSERT_TRUE(holder->copy_to(copy));
  std::unique_ptr<YM_Object> owned(copy);
  auto* members = &static_cast<YM_Block*>(copy)->object_list();
  ASSERT_EQ(members->count(), 1);
  // The clone must still be an array. If the block copied its members as plain inserts, the cast
  // would give null and the other cells would be lost.
  auto* cloned = dynamic_cast<YM_Minsert*>(members->get_head());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->cell_count(), 6u);
  // Copying the holder does not copy the blocks its members show; the cloned array refers to the
  // same leaf.
  EXPECT_EQ(cloned->block(), leaf);
}

// ---- blocks that show themselves -------------------------------------------------------------

TEST_F(Insert_Test, ABlockThatShowsItselfIsWalkedOnce) {
  YM_Block* a = make_block("A", {{Gx_Pt(0, 0), Gx_Pt(10, 0)}});
  YM_Insert* self = add_insert(a, a, Gx_Pt(0, 5), 0, 1, 1);
  drawing().build_draw();
  drawing().temp_block(a);  // A is being edited: its member list is the active list
  YM_Insert top(Gx_Pt(), 0, 1, 1, 1);
  top.block(a);
  top.build_draw();
  // Drawn: A's line, and nothing of the self insert inside A.
  EXPECT_EQ(segments(paint_on_dc(top, y_up_view(64), 64, 64).calls).size(), 1u);
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  // Each further walk through the self insert would raise A's line by 5, so the eighth would put
  // one at y = 40, right under the cursor. No hit means that the recursion is cut off.
  EXPECT_EQ(top.pick(Gx_Pt(0, 40), picked, 1.0, snapped, type, sub), 0);
  // Exploding the self insert while A collects new members walks only A's two members.
  Gx_Void_List out;
  // With A as the active list, the clones are appended to the very list being walked. The walk
  // must stop at the members that were there at the start, or it would go on to meet its own
  // clones: 2 members give 2 clones, and the list grows to 4.
  self->explode(&drawing(), out);
  EXPECT_EQ(out.count, 2);
  EXPECT_EQ(a->object_list().count(), 4);
  drawing().temp_block(nullptr);
}

TEST_F(Insert_Test, NestingDeeperThanTheCapDrawsTheLevelsWithin) {
  YM_Block* inner = make_block("L0", {{Gx_Pt(0, 0), Gx_Pt(1, 0)}});
  // Each block shows the one before it, and the single line sits in the innermost, L0. The chain
  // is 8 blocks longer than the cap, so the line lies past the depth that is walked.
  for (int i = 1; i <= YM_Insert::kMaxNesting + 8; ++i) {
    auto* b = new YM_Block(Gx_Pt(), YM_String(("L" + std::to_string(i)).c_str()), YM_String("d"));
    drawing().block_list().add_tail(b);
    add_insert(b, inner, Gx_Pt(), 0, 1, 1);
    inner = b;
  }
  drawing().build_draw();
  YM_Insert top(Gx_Pt(), 0, 1, 1, 1);
  top.block(inner);
  top.build_draw();
  // The levels within the cap hold nothing but inserts, so the picture is empty. The drawing's
  // build has to come to an end on such a chain as well.
  EXPECT_TRUE(segments(paint_on_dc(top, y_up_view(16), 16, 16).calls).empty());
}

TEST_F(Insert_Test, DrawingBuildsShownBlocksFirst) {
  // "outer" comes first in the block list and shows "inner", which comes later.
  auto* outer = new YM_Block(Gx_Pt(), YM_String("outer"), YM_String("d"));
  drawing().block_list().add_tail(outer);
  YM_Block* inner = make_block("inner", {{Gx_Pt(0, 0), Gx_Pt(3, 2)}});
  add_insert(outer, inner, Gx_Pt(10, 10), 0, 1, 1);
  inner->object_list().add_tail(new YM_Line(Gx_Pt(0, 0), Gx_Pt(5, 4)));  // grows inner
  drawing().build_draw();
  // The added line makes inner's box reach (5,4), so outer's reaches (15,14). Built in list order,
  // outer would have used inner's earlier box up to (3,2) and ended at (13,12).
  expect_pt(outer->rect().lt, Gx_Pt(10, 14), "outer lt");
  expect_pt(outer->rect().rb, Gx_Pt(15, 10), "outer rb");
}

// ---- arrays -------------------------------------------------------------------------------

TEST_F(Insert_Test, ArrayCellsAndBox) {
  YM_Block* b = make_block("B", {{Gx_Pt(0, 0), Gx_Pt(1, 1)}});
  YM_Minsert arr(Gx_Pt(), 0, 1, 1, 1, 2, 10, 3, 20);
  arr.block(b);
  arr.build_draw();
  ASSERT_EQ(arr.cell_count(), 6u);
  // Cell 4 is 2 * 2 + 0, the first column of row 2. The last cell starts at (10,40) and the block
  // adds one unit each way, which gives the box corner (11,41).
  expect_pt(arr.cell_point(4), Gx_Pt(0, 40), "cell 4");
  expect_pt(arr.rect().lt, Gx_Pt(0, 41), "lt");
  expect_pt(arr.rect().rb, Gx_Pt(11, 0), "rb");
  EXPECT_EQ(segments(paint_on_dc(arr, y_up_view(64), 64, 64).calls).size(), 6u);

  YM_Minsert turned(Gx_Pt(), kPi / 2, 1, 1, 1, 2, 10, 1, 0);
  // The spacing turns with the array: the column offset (10,0) becomes (0,10). Cells are there
  // right after construction, without a build.
  expect_pt(turned.cell_point(1), Gx_Pt(0, 10), "column 1 of a turned array");
}

TEST_F(Insert_Test, ArrayCellsFollowTheirData) {
  YM_Block* b = make_block("B", {{Gx_Pt(0, 0), Gx_Pt(2, 0)}});
  YM_Minsert arr(Gx_Pt(), 0, 1, 1, 1, 2, 10, 1, 0);
  arr.block(b);
  arr.build_draw();
  arr.set_real(ym_insert_code::kAngle, kPi / 2);
  arr.set_real(ym_insert_code::kScaleX, -1);  // the cells mirror like an insert
  arr.build_draw();
  // The x scale of -1 mirrors the contents of a cell but not the spacing, or this cell would lie
  // at (0,-10).
  expect_pt(arr.cell_point(1), Gx_Pt(0, 10), "turned cell");
  // The member's end (2,0) mirrors to (-2,0), turns to (0,-2) and moves with the cell to (0,8).
  expect_pt(Gx_Pt(2, 0) * arr.cell_tran(1), Gx_Pt(0, 8), "mirrored member end");
  arr.translate(translate_transf(5, 0), 1);
  // Mode 1 brings the cells up to date within translate(), so no build is needed before they are
  // read or picked.
  expect_pt(arr.cell_point(1), Gx_Pt(5, 10), "moved cell");
  // Each cell is picked, not only the first.
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  // In cell 1 the line now runs from (5,10) to (5,8), 0.2 from the cursor at its end; the line of
  // cell 0 ends at y = 0, far outside the tolerance of 0.5.
  EXPECT_EQ(arr.pick(Gx_Pt(5, 8.2), picked, 0.5, snapped, type, sub), 1);
  expect_pt(snapped, Gx_Pt(5, 8), "snapped in cell 1");
  // Exploded, every cell gives its clones.
  Gx_Void_List out;
  arr.explode(&drawing(), out);
  EXPECT_EQ(out.count, 2);
}

TEST_F(Insert_Test, BadArraysAndInsertsDrawNothing) {
  YM_Block* b = make_block("B", {{Gx_Pt(0, 0), Gx_Pt(2, 0)}});
  const struct {
    const char* what;
    unsigned long columns, rows;
    double cd, angle, sx;
  } arrays[] = {
      {"past the cap", YM_Minsert::kMaxCells, 2, 1, 0, 1},
      {"a product past the range", ULONG_MAX, 3, 1, 0, 1},
      {"no rows", 5, 0, 1, 0, 1},
      {"NaN distance", 2, 2, kNan, 0, 1},
      {"distance past the range", 3, 1, 1e308, 0, 1},
      {"NaN angle", 2, 2, 1, kNan, 1},
      {"infinite scale", 2, 2, 1, 0, std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : arrays) {
    // The row distance is 1 throughout. In the row with distance 1e308 the third column would
    // start at 2e308, more than a double can hold, so finite arguments alone do not make a usable
    // grid.
    YM_Minsert arr(Gx_Pt(), c.angle, c.sx, 1, 1, c.columns, c.cd, c.rows, 1);
    arr.block(b);
    arr.build_draw();
    // An array that breaks a limit gets no cells at all; it is not cut down to the cap. Painting,
    // picking and exploding then have nothing to walk.
    EXPECT_EQ(arr.cell_count(), 0u) << c.what;
    expect_pt(arr.rect().rb, Gx_Pt(), c.what);
    EXPECT_TRUE(paint_on_dc(arr, y_up_view(16), 16, 16).calls.empty()) << c.what;
    Gx_Pt_List picked;
    Gx_Pt snapped;
    int type = 0, sub = 0;
    EXPECT_EQ(arr.pick(Gx_Pt(), picked, 1.0, snapped, type, sub), 0) << c.what;
    Gx_Void_List out;
    arr.explode(&drawing(), out);
    EXPECT_EQ(out.count, 0) << c.what;
  }
  // 1e308 * 10 overflows to infinity. A plain insert has no cell count to fall to zero, so the
  // painting and picking of an insert at a point that is not finite are checked on their own.
  for (const Gx_Pt p : {Gx_Pt(kNan, 0), Gx_Pt(1e308 * 10, 0)}) {
    YM_Insert ins(p, 0, 1, 1, 1);
    ins.block(b);
    ins.build_draw();
    EXPECT_TRUE(paint_on_dc(ins, y_up_view(16), 16, 16).calls.empty());
    Gx_Pt_List picked;
    Gx_Pt snapped;
    int type = 0, sub = 0;
    EXPECT_EQ(ins.pick(Gx_Pt(), picked, 1.0, snapped, type, sub), 0);
  }
}

}  // namespace
