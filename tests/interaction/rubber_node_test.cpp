// Rubber node kinds: what each constructor derives, how each paints (the colour rule of
// XOR and plain painting, every kind its own inverse under XOR, the text restoring what it
// covered), entity lists, and far-away or degenerate input.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "core/ym_setting_keys.h"
#include "entities/ym_draw_lines_set.h"
#include "interaction/ym_rubber_node.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_tran.h"
#include "tests/interaction/session.h"
#include "tests/support/gdi_support.h"

namespace tools_test {
namespace {

using darvo_test::Canvas;

// This and the rubber colour differ in each channel, so a pixel test can tell an untouched pixel
// from a painted one.
constexpr COLORREF kBackground = RGB(16, 32, 48);
constexpr COLORREF kRubber = RGB(250, 200, 0);

// The rubber settings are fixed here because nodes read their pen values when they are
// constructed. A solid pen one unit wide leaves no gaps or blended colours to allow for in the
// pixel checks.
class Rubber_Node_Test : public Session_Fixture {
 protected:
  void SetUp() override {
    Session_Fixture::SetUp();
    op().settings().set_long_val(ym_long_key::kBackgroundColor, kBackground);
    op().settings().set_long_val(ym_long_key::kRubberColor, kRubber);
    op().settings().set_short_val(ym_short_key::kRubberPenStyle, PS_SOLID);
    op().settings().set_short_val(ym_short_key::kRubberPenWidth, 1);
  }
};

TEST_F(Rubber_Node_Test, ConstructorsDeriveTheirGeometry) {
  Gx_Pt_List three;
  three.add(Gx_Pt(0, 0, 0));
  three.add(Gx_Pt(4, 0, 0));
  three.add(Gx_Pt(4, 4, 0));
  // Three list points, then the cursor, then the first point again make 5. The open form leaves
  // out the last step and has 4, and an empty list gives no points at all, even with the closing
  // flag set and a cursor passed.
  YM_Rubber_Lines closed(three, true, Gx_Pt(1, 5, 0));
  ASSERT_EQ(closed.count(), 5);
  EXPECT_EQ(closed.points()[3], Gx_Pt(1, 5, 0));
  EXPECT_EQ(closed.points()[4], Gx_Pt(0, 0, 0)) << "closed back to the first point";
  YM_Rubber_Lines open(three, false, Gx_Pt(1, 5, 0));
  EXPECT_EQ(open.count(), 4);
  Gx_Pt_List none;
  EXPECT_EQ(YM_Rubber_Lines(none, true, Gx_Pt()).count(), 0);
  EXPECT_EQ(YM_Rubber_Lines(new Gx_Pt[2], -1).count(), 0) << "a negative count has no points";

  // A radius taken from a second point is cut to a whole number, 7.9 to 7, and capped at 2^30,
  // while a NaN distance becomes 0. A radius passed as a number is kept as given, so 7.9 stays
  // 7.9.
  EXPECT_EQ(YM_Rubber_Circle(Gx_Pt(0, 0, 0), Gx_Pt(7.9, 0, 0)).radius(), 7.0);
  EXPECT_EQ(YM_Rubber_Circle(Gx_Pt(0, 0, 0), Gx_Pt(1e300, 0, 0)).radius(), double(1 << 30));
  EXPECT_EQ(YM_Rubber_Circle(Gx_Pt(0, 0, 0), Gx_Pt(NAN, 0, 0)).radius(), 0.0);
  EXPECT_EQ(YM_Rubber_Circle(Gx_Pt(0, 0, 0), 7.9).radius(), 7.9);

  // The second point fixes the radius and the third gives only a direction: (0, 6) is scaled from
  // length 6 to the radius 3, so the arc ends at (0, 3).
  YM_Rubber_Arc arc(Gx_Pt(0, 0, 0), Gx_Pt(3, 0, 0), Gx_Pt(0, 6, 0));
  EXPECT_DOUBLE_EQ(arc.radius(), 3.0);
  EXPECT_NEAR(arc.end().x, 0.0, 1e-12);
  EXPECT_NEAR(arc.end().y, 3.0, 1e-12) << "on the circle through the start, toward the third";
  // With the third point on the centre there is no direction to scale, so the end must not come
  // from a division by a zero length.
  YM_Rubber_Arc on_centre(Gx_Pt(1, 1, 0), Gx_Pt(3, 1, 0), Gx_Pt(1, 1, 0));
  EXPECT_EQ(on_centre.end(), Gx_Pt(3, 1, 0)) << "no direction: the end stays on the start";

  YM_Rubber_Ellipse flat(Gx_Pt(0, 0, 0), Gx_Pt(4, 0, 0), Gx_Pt(2, 0, 0));
  EXPECT_DOUBLE_EQ(flat.major(), 4.0);
  EXPECT_EQ(flat.minor(), 0.0) << "a point on the major axis gives no minor radius";
  // The major axis runs from the centre to (0, 4), which gives the rotation of a quarter turn. The
  // third point lies 1 away from that axis, and this is the minor radius.
  YM_Rubber_Ellipse turned(Gx_Pt(0, 0, 0), Gx_Pt(0, 4, 0), Gx_Pt(-1, 0, 0));
  EXPECT_NEAR(turned.rotation(), M_PI / 2, 1e-12);
  EXPECT_NEAR(turned.minor(), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(turned.end_angle(), 2 * M_PI);
  // An axis of 1e-7 counts as having no length. Both radii then drop to 0, although the third
  // point is a full unit away.
  YM_Rubber_Ellipse tiny(Gx_Pt(0, 0, 0), Gx_Pt(1e-7, 0, 0), Gx_Pt(0, 1, 0));
  EXPECT_EQ(tiny.major(), 0.0);
  EXPECT_EQ(tiny.minor(), 0.0);

  std::string long_text(300, 'x');
  YM_Rubber_Text text(1, 2, long_text.c_str(), 12);
  EXPECT_EQ(std::string(text.text()), std::string(255, 'x')) << "255 bytes and the terminator";
  // A null string is accepted and reads back as empty text.
  EXPECT_EQ(std::string(YM_Rubber_Text(0, 0, nullptr, 5).text()), "");

  // The constructor takes the marker style before the other number, whereas draw_point of the
  // rubber takes it last.
  YM_Rubber_Point point(Gx_Pt(1, 1, 0), 2, 5);
  EXPECT_EQ(point.marker_style(), 2);
  EXPECT_EQ(point.pen_style(), PS_SOLID);
  EXPECT_EQ(point.colour(), static_cast<long>(kRubber)) << "pen values read at construction";
}

TEST_F(Rubber_Node_Test, SplineMovesACoincidentCursorAndCopiesOwnTheirPoints) {
  Gx_Pt_List pts;
  pts.add(Gx_Pt(0, 0, 0));
  pts.add(Gx_Pt(10, 10, 0));
  const Gx_Tran t;
  // The cursor is only 0.05 from the last list point, so the two count as coincident and the node
  // moves the cursor before it builds the curve. The resulting points hold whole coordinates.
  YM_Rubber_Spline spline(pts, Gx_Pt(10.05, 10, 0), t);
  ASSERT_GT(spline.count(), 2);
  EXPECT_EQ(spline.points()[spline.count() - 1].x, 10) << "10.25 truncated toward zero";
  YM_Rubber_Spline copy(spline);
  ASSERT_EQ(copy.count(), spline.count());
  EXPECT_NE(copy.points(), spline.points()) << "a copy has its own array";
  Gx_Pt_List none;
  EXPECT_EQ(YM_Rubber_Spline(none, Gx_Pt(), t).count(), 0);

  YM_Rubber_Lines lines(pts, false, Gx_Pt(3, 3, 0));
  YM_Rubber_Lines lines_copy(none, false, Gx_Pt());
  // Assignment over a node without points has to take the count as well as the array: two list
  // points and the cursor make 3.
  lines_copy = lines;
  ASSERT_EQ(lines_copy.count(), 3);
  EXPECT_NE(lines_copy.points(), lines.points());
}

// One node of each painting kind, in a 40 x 40 canvas under the identity transform.
struct Kind_Case {
  // The name also steers the test: a leading "NaN" or "huge" waives the demand that something is
  // painted.
  const char* name;
  // A factory and not a finished node, because the table is filled during static initialisation,
  // before SetUp has written the pen settings that a constructor reads.
  std::function<std::unique_ptr<YM_Rubber_Node>()> make;
};
// Test names show the case, not its bytes.
void PrintTo(const Kind_Case& c, std::ostream* os) {
  *os << c.name;
}

// The list is filled on the first call only; the emptiness check keeps later calls from adding the
// two points again. The "lines" and "spline" cases share it, so a node must not change it.
Gx_Pt_List& corner_points() {
  static Gx_Pt_List list;
  if (list.is_empty()) {
    list.add(Gx_Pt(5, 5, 0));
    list.add(Gx_Pt(30, 8, 0));
  }
  return list;
}

// The ordinary shapes fit inside the 40 x 40 canvas. The far line must show pixels too: halfway
// between its ends it passes y = 7, well within the canvas.
const Kind_Case kKinds[] = {
    {"point", [] { return std::make_unique<YM_Rubber_Point>(Gx_Pt(20, 20, 0), 0, 0); }},
    {"line", [] { return std::make_unique<YM_Rubber_Line>(Gx_Pt(3, 4, 0), Gx_Pt(33, 27, 0)); }},
    {"lines",
     [] { return std::make_unique<YM_Rubber_Lines>(corner_points(), true, Gx_Pt(12, 34, 0)); }},
    {"rect", [] { return std::make_unique<YM_Rubber_Rect>(Gx_Pt(4, 4, 0), Gx_Pt(30, 22, 0)); }},
    {"arc",
     [] {
       // The radius is 12, so the third point only sets the direction and the arc ends at (20, 8).
       return std::make_unique<YM_Rubber_Arc>(Gx_Pt(20, 20, 0), Gx_Pt(32, 20, 0), Gx_Pt(20, 5, 0));
     }},
    {"circle", [] { return std::make_unique<YM_Rubber_Circle>(Gx_Pt(20, 20, 0), 11.0); }},
    {"ellipse",
     [] { return std::make_unique<YM_Rubber_Ellipse>(Gx_Pt(20, 20, 0), 15.0, 6.0, 0.3, 0, 1); }},
    {"spline",
     [] {
       return std::make_unique<YM_Rubber_Spline>(corner_points(), Gx_Pt(12, 34, 0), Gx_Tran());
     }},
    {"far line",
     [] { return std::make_unique<YM_Rubber_Line>(Gx_Pt(-1e300, 5, 0), Gx_Pt(1e300, 9, 0)); }},
    {"NaN line", [] { return std::make_unique<YM_Rubber_Line>(Gx_Pt(NAN, 5, 0), Gx_Pt(9, 9, 0)); }},
    {"huge circle", [] { return std::make_unique<YM_Rubber_Circle>(Gx_Pt(20, 20, 0), 1e300); }},
    {"NaN arc",
     [] {
       return std::make_unique<YM_Rubber_Arc>(Gx_Pt(NAN, 20, 0), Gx_Pt(32, 20, 0),
                                              Gx_Pt(20, NAN, 0));
     }},
    {"huge ellipse",
     [] { return std::make_unique<YM_Rubber_Ellipse>(Gx_Pt(20, 20, 0), 1e300, 1e299, 0, 0, 1); }},
};

class Rubber_Kind_Test : public Rubber_Node_Test,
                         public ::testing::WithParamInterface<Kind_Case> {};

// Under R2_NOTXORPEN a background pixel shows exactly the node's colour, and a second
// paint restores every pixel; painted plainly, the node shows its colour.
TEST_P(Rubber_Kind_Test, ShowsItsColourAndIsItsOwnInverse) {
  const Kind_Case& k = GetParam();
  auto node = k.make();
  Canvas canvas(40, 40, kBackground);
  canvas.watch();
  const auto before = canvas.pixels();
  // This mode stores NOT(pen XOR pixel), so the pen has to be mixed from both colours. For red,
  // background 0x10 and rubber 0xFA need pen 0x15: the first paint gives 0xFA, and a second gives
  // 0x10 again.
  SetROP2(canvas.dc(), R2_NOTXORPEN);
  node->draw(canvas.dc(), Gx_Tran());
  // Far-away and non-finite shapes may leave the canvas untouched; they must not fail.
  const std::string name = k.name;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // "far line" has neither prefix and must paint.
  const bool degenerate = name.rfind("NaN", 0) == 0 || name.rfind("huge", 0) == 0;
  int painted = 0;
  for (std::uint32_t px : canvas.pixels())
    if (px != rgb(kBackground)) {
      ++painted;
      EXPECT_EQ(px, rgb(kRubber)) << k.name;
    }
  if (!degenerate) EXPECT_GT(painted, 0) << k.name << canvas.dump(k.name);
  // The raster mode and the transform are those of the draw; a change in either would hit other
  // pixels or mix them differently.
  node->erase(canvas.dc(), Gx_Tran());
  EXPECT_EQ(canvas.pixels(), before) << k.name << " left a ghost " << canvas.dump(k.name);

  SetROP2(canvas.dc(), R2_COPYPEN);
  {
    // With R2_COPYPEN the pen colour lands unchanged, so the node must now use the rubber colour
    // itself and not the mixed one. The inner block limits the scope object to this one draw.
    YM_Rubber_Paint plain;
    plain.xor_rule = false;
    plain.background = kBackground;
    YM_Rubber_Paint_Scope scope(plain);
    node->draw(canvas.dc(), Gx_Tran());
  }
  for (std::uint32_t px : canvas.pixels())
    if (px != rgb(kBackground)) EXPECT_EQ(px, rgb(kRubber)) << k.name << " painted plainly";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Rubber_Kind_Test, ::testing::ValuesIn(kKinds),
                         [](const auto& info) {
                           // Google Test accepts only letters, digits and underscores in these
                           // names, so "far line" becomes "far_line". The names must also stay
                           // unique within the table.
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

TEST_F(Rubber_Node_Test, EmptyNodesCreateNoPen) {
  Canvas canvas(Canvas::kRecording, 16, 16);
  YM_Rubber_Lines().draw(canvas.dc(), Gx_Tran());
  YM_Rubber_Spline().draw(canvas.dc(), Gx_Tran());
  YM_Rubber_Coor(Gx_Pt(1, 1, 0)).draw(canvas.dc(), Gx_Tran());
  YM_Rubber_Entity_List().draw(canvas.dc(), Gx_Tran());
  YM_Rubber_Drawnode().draw(canvas.dc(), Gx_Tran());
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(canvas.calls().empty()) << canvas.calls().front().name;
}

TEST_F(Rubber_Node_Test, TextErasesByPuttingBackWhatItCovered) {
  Canvas canvas(80, 40, kBackground);
  canvas.watch();
  // A background that is not one colour: the erase must give back each pixel.
  for (int x = 0; x < 80; x += 3) {
    // The stripes run from x = 0 to 78, which keeps red at 234 or less and blue at 122 or more,
    // inside the byte range.
    darvo_test::UsePen pen(canvas.dc(), PS_SOLID, 1, RGB(x * 3, 100, 200 - x));
    MoveToEx(canvas.dc(), x, 0, nullptr);
    LineTo(canvas.dc(), x, 40);
  }
  const auto before = canvas.pixels();
  SetROP2(canvas.dc(), R2_NOTXORPEN);
  YM_Rubber_Text text(4, 30, "Snap 12", 16);
  text.draw(canvas.dc(), Gx_Tran());
  // The text shows in plain red although the raster mode is R2_NOTXORPEN. Painting it twice would
  // therefore not remove it, which is why the node has to save the pixels beneath.
  EXPECT_GT(canvas.count(0x0000FF), 0) << "red text " << canvas.dump("text");
  EXPECT_NE(canvas.pixels(), before);
  text.erase(canvas.dc(), Gx_Tran());
  EXPECT_EQ(canvas.pixels(), before) << canvas.dump("text_erased");
  text.erase(canvas.dc(), Gx_Tran());  // nothing saved any more: nothing happens
  EXPECT_EQ(canvas.pixels(), before);
}

TEST_F(Rubber_Node_Test, EntityListsPaintGroupsAsMembersAndHighlightWithKeyPoints) {
  view_test::Probe::log().clear();
  auto* group = new view_test::Group_Probe(Gx_Rect(Gx_Pt(0, 10, 0), Gx_Pt(10, 0, 0)), 0x00FF00);
  auto* member = new view_test::Probe(Gx_Rect(Gx_Pt(0, 10, 0), Gx_Pt(10, 0, 0)));
  group->object_list().add(member);
  auto* single = new view_test::Probe(Gx_Rect(Gx_Pt(0, 10, 0), Gx_Pt(10, 0, 0)));
  Gx_Void_List list;
  list.add(group);
  list.add(single);
  Canvas canvas(32, 32, kBackground);
  const Gx_Tran node_tran = translate_transf(3, 4, 0);
  const Gx_Tran view_tran = translate_transf(10, 1, 0);
  // The group's origin moves by (3, 4) and then by (10, 1), which gives the (13, 5) expected
  // below. The caller's list is emptied before the draw to show that the node does not depend on
  // it.
  YM_Rubber_Entity_List plain(list, node_tran, false);
  list.remove_all();
  EXPECT_EQ(plain.entities().get_count(), 2) << "the node keeps its own list";
  plain.draw(canvas.dc(), view_tran);
  EXPECT_TRUE(group->calls().empty()) << "a group is painted as its members";
  ASSERT_EQ(member->calls().size(), 1u);
  EXPECT_EQ(member->calls()[0].origin_on_screen, Gx_Pt(13, 5, 0)) << "node transform, then T";
  EXPECT_TRUE(member->calls()[0].on_dc);
  EXPECT_TRUE(plain.refers_to(member)) << "a group's member is painted by the node";
  EXPECT_TRUE(plain.refers_to(single));

  // The log is shared by the probes, so without this the calls made by the first node would be
  // counted with the two expected here.
  view_test::Probe::log().clear();
  Gx_Void_List one;
  one.add(single);
  YM_Rubber_Entity_List lit(one, node_tran, true);
  lit.draw(canvas.dc(), view_tran);
  const auto calls = single->calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].key_points);
  EXPECT_TRUE(calls[1].key_points);
  EXPECT_EQ(calls[0].origin_on_screen, Gx_Pt(10, 1, 0)) << "highlighting uses T only";
  // The test owns the entities and the nodes merely list them. Both nodes are still in scope, so
  // neither may be drawn after this point.
  delete single;
  delete group;  // deletes its member
}

TEST_F(Rubber_Node_Test, DisplayNodeIsPaintedThroughItsTransformThenT) {
  const Gx_Pt ends[2] = {Gx_Pt(0, 0, 0), Gx_Pt(10, 0, 0)};
  YM_Draw_Lines_Set node(ends, 2, 0x00FF00, nullptr);
  Canvas canvas(40, 40, kBackground);
  canvas.watch();
  // The display node is a local object that the rubber node only points to, so it must outlive the
  // rubber node; declaring it first ensures that.
  YM_Rubber_Drawnode rubber_node(&node, translate_transf(5, 7, 0));
  SetROP2(canvas.dc(), R2_NOTXORPEN);
  rubber_node.draw(canvas.dc(), translate_transf(1, 1, 0));
  // The shifts (5, 7) and (1, 1) move the line to y = 8 from x = 6 to 16. GDI leaves out a line's
  // end point, so x = 15 is the last pixel to test. The rubber colour replaces the green the node
  // was made with.
  EXPECT_EQ(canvas.pixel(6, 8), rgb(kRubber)) << canvas.dump("drawnode");
  EXPECT_EQ(canvas.pixel(15, 8), rgb(kRubber));
  EXPECT_EQ(canvas.pixel(6, 9), rgb(kBackground));
}

}  // namespace
}  // namespace tools_test
