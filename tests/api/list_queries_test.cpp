// Entity-list queries through the host API: handles, grips of a list's box, kind names,
// deletion, painting a list on a device context, segments.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api/ym_api.h"
#include "entities/ym_circle.h"
#include "entities/ym_group.h"
#include "entities/ym_line.h"
#include "entities/ym_polygon.h"
#include "platform/gx/gx_segment.h"
#include "tests/api/list_fixture.h"
#include "view/ym_draw_render.h"

namespace {

using api_list_test::List_Fixture;

// Entities are added to the fixture's drawing directly, the API is asked for a list or an action,
// and the outcome is compared by address, so that identity and order both count. Grips and kind
// names have parameterised suites of their own below; the rest runs on this class, which adds no
// state to its base.
class List_Queries : public List_Fixture {};

// Copies the pointers without following them, since some lists here hold values that are no valid
// address, such as -5.
std::vector<void*> elements(const Gx_Void_List& l) {
  std::vector<void*> out;
  for (void* p : l) out.push_back(p);
  return out;
}

// ---- handles --------------------------------------------------------------------------

TEST_F(List_Queries, HandlesWithoutObjectsGiveEmptyLists) {
  // The drawing is not empty, so an empty result comes from the handle and not from a lack of
  // entities.
  add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 1)));
  Gx_Void_List list;
  for (long h : {0L, -3L, -4L}) {
    // Never followed; it is there to show that the list is emptied even when the handle yields
    // nothing.
    list.add(reinterpret_cast<void*>(0x1234));  // emptied first
    api_ym_get_entity_list_by_obj_id(list, h, op());
    EXPECT_TRUE(list.is_empty()) << "handle " << h;
  }
}

TEST_F(List_Queries, OtherHandlesAreTakenAsAddresses) {
  Gx_Void_List list;
  // Negative values that stand for no list are passed on as they are. The list is not cleared
  // between the calls, so a single element also shows that each call replaces the contents.
  for (long h : {-5L, -10L}) {
    api_ym_get_entity_list_by_obj_id(list, h, op());
    EXPECT_EQ(elements(list), std::vector<void*>{reinterpret_cast<void*>(h)});
  }
  auto* line = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 1)));
  api_ym_get_entity_list_by_obj_id(list, reinterpret_cast<long>(line), op());
  EXPECT_EQ(elements(list), std::vector<void*>{line});
}

TEST_F(List_Queries, AllSkipsDisabledEntitiesAndKeepsOtherObjects) {
  auto* a = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 1)));
  auto* off = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(2, 2)));
  off->general().disable(true);
  auto* record = new YM_Layer(YM_String("in the entity list"));
  // A layer is no entity and has no part in the disabled check, so it comes back in its place
  // between the line and the circle.
  drawing().open_obj_list().add_tail(record);
  auto* c = add(new YM_Circle(Gx_Pt(0, 0), 1));
  Gx_Void_List list;
  api_ym_get_entity_list_by_obj_id(list, -1, op());
  EXPECT_EQ(elements(list), (std::vector<void*>{a, record, c}));
}

TEST_F(List_Queries, SelectionAndLayersInOrder) {
  auto* a = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 1)));
  auto* b = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(2, 2)));
  // Selected in the reverse of drawing order, so the expected b, a can only come from the
  // selection's own order.
  op().add_entity_to_selection(b, false);
  op().add_entity_to_selection(a, false);
  Gx_Void_List list;
  api_ym_get_entity_list_by_obj_id(list, -2, op());
  EXPECT_EQ(elements(list), (std::vector<void*>{b, a}));
  // Handle -11 lists the layer records, with the fixture's current layer ahead of the one added
  // here.
  YM_Layer* second = add_layer("second", true);
  api_ym_get_entity_list_by_obj_id(list, -11, op());
  EXPECT_EQ(elements(list), (std::vector<void*>{&layer(), second}));
}

TEST_F(List_Queries, DrawingHandlesWithoutDrawingGiveNothing) {
  // Both handles below read from the operation's drawing and must give an empty list without one.
  // The drawing is put back at the end, before the fixture's teardown uses the operation again.
  op().drawing(nullptr);
  Gx_Void_List list;
  api_ym_get_entity_list_by_obj_id(list, -1, op());
  EXPECT_TRUE(list.is_empty());
  api_ym_get_entity_list_by_obj_id(list, -11, op());
  EXPECT_TRUE(list.is_empty());
  op().drawing(&drawing());
}

// ---- grips ----------------------------------------------------------------------------

struct Grip_Case {
  const char* name;
  // In drawing units, not pixels; the view's scale affects just how far the box is grown.
  Gx_Pt at;
  int code;
};
void PrintTo(const Grip_Case& c, std::ostream* os) {
  *os << c.name;
}

class List_Grips : public List_Fixture, public ::testing::WithParamInterface<Grip_Case> {};

// Box (0, 0) - (10, 6) of one line, view of 2 pixels per unit: grown by 2 units.
TEST_P(List_Grips, GrownBoxGripUnderThePoint) {
  // The growth is 4 pixels, here 4 / 2 = 2 units, which makes the box (-2, -2) - (12, 8) with its
  // centre still at (5, 3).
  view().drawing_to_screen() = scale_transf(2.0);
  auto* line = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(10, 6)));
  Gx_Void_List list = list_of({line});
  // The tolerance is 0.5 units. (-2.3, -2) is 0.3 from the left bottom corner and hits; (-2.5, 8)
  // is exactly 0.5 from the left top corner and does not.
  EXPECT_EQ(api_ym_get_entity_list_rect_relation(list, GetParam().at, 0.5), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Grips, List_Grips,
                         ::testing::Values(Grip_Case{"left_top", {-2, 8}, kYmGripLeftTop},
                                           Grip_Case{"right_bottom", {12, -2}, kYmGripRightBottom},
                                           Grip_Case{"left_bottom", {-2.3, -2}, kYmGripLeftBottom},
                                           Grip_Case{"right_top", {12, 8.3}, kYmGripRightTop},
                                           Grip_Case{"centre", {5, 3}, kYmGripCentre},
                                           Grip_Case{"left", {-2, 3}, kYmGripLeft},
                                           Grip_Case{"right", {12, 3}, kYmGripRight},
                                           Grip_Case{"top", {5, 8}, kYmGripTop},
                                           Grip_Case{"bottom", {5, -2}, kYmGripBottom},
                                           Grip_Case{"old_corner_not_a_grip", {0, 6}, kYmGripNone},
                                           Grip_Case{"distance_is_strict", {-2.5, 8}, kYmGripNone}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(List_Queries, CornersComeBeforeTheCentreOfATinyBox) {
  view().drawing_to_screen() = Gx_Tran();  // 1 pixel per unit: grown by 4
  auto* line = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(0.01, 0.01)));
  Gx_Void_List list = list_of({line});
  // The grown box is about 8 units wide, so all nine grips lie within the tolerance of 100. The
  // answer is then decided by the order of the checks, in which the left top corner comes first.
  EXPECT_EQ(api_ym_get_entity_list_rect_relation(list, Gx_Pt(0, 0), 100.0), kYmGripLeftTop);
}

TEST_F(List_Queries, GripGrowthComesFromTheActiveOperationsView) {
  // The recorder's operation is not the one the host works in (or none at all).
  view().drawing_to_screen() = scale_transf(0.5);  // 8 units of growth
  g_Undo_Redo_operation = nullptr;
  auto* line = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(10, 6)));
  Gx_Void_List list = list_of({line});
  // 4 pixels at 0.5 pixels per unit are 8 units: the left top corner goes from (0, 6) to (-8, 14).
  EXPECT_EQ(api_ym_get_entity_list_rect_relation(list, Gx_Pt(-8, 14), 0.1), kYmGripLeftTop);
  // Without any active operation the box is not grown.
  YM_Operation* active = g_active_operation;
  // Kept in a local and put back below, because the rest of the fixture still needs the active
  // operation.
  g_active_operation = nullptr;
  EXPECT_EQ(api_ym_get_entity_list_rect_relation(list, Gx_Pt(0, 6), 0.1), kYmGripLeftTop);
  g_active_operation = active;
}

TEST_F(List_Queries, GripsOfListsWithoutEntities) {
  Gx_Void_List list;
  // With such a tolerance any box at all would give a grip, so none means that no box was formed.
  EXPECT_EQ(api_ym_get_entity_list_rect_relation(list, Gx_Pt(0, 0), 1e9), kYmGripNone);
  // What handles -11 and -5 put into a list is no entity.
  list.add(&layer());
  // Neither this value nor the null after it may be followed; both have to be recognised as no
  // entity first.
  list.add(reinterpret_cast<void*>(-5L));
  list.add(nullptr);
  EXPECT_EQ(api_ym_get_entity_list_rect_relation(list, Gx_Pt(0, 0), 1e9), kYmGripNone);
}

// ---- kind names -----------------------------------------------------------------------

struct Name_Case {
  long kind;
  // The expected bytes are written as escapes, so the comparison does not depend on the encoding
  // of the source file.
  const char* gbk;
};
void PrintTo(const Name_Case& c, std::ostream* os) {
  *os << "kind " << c.kind;
}

// Names need no drawing or window, so the plain GoogleTest base is enough.
class List_Kind_Names : public ::testing::TestWithParam<Name_Case> {};

TEST_P(List_Kind_Names, GbkNameWithItsZero) {
  char buffer[16];
  // Filled with a visible byte so that a missing zero or a write past it shows.
  std::memset(buffer, 'x', sizeof buffer);
  // Size 0 sets no limit; the caller then has to provide enough room. The longest name here takes
  // 8 bytes and its zero, well within 16.
  ASSERT_TRUE(api_ym_get_object_type_name(GetParam().kind, buffer, 0));
  EXPECT_STREQ(buffer, GetParam().gbk);
  // The byte after the terminating zero: for a name of 2 bytes the zero is at index 2 and index 3
  // must still be x.
  EXPECT_EQ(buffer[std::strlen(GetParam().gbk) + 1], 'x') << "written past the name";
}

INSTANTIATE_TEST_SUITE_P(
    Names, List_Kind_Names,
    ::testing::Values(Name_Case{3, "\xD4\xB2\xBB\xA1"},                   // 圆弧
                      Name_Case{4, "\xBB\xA1\xD0\xCE\xCE\xC4\xD7\xD6"},   // 弧形文字
                      Name_Case{10, "\xD1\xF9\xCC\xF5\xC7\xFA\xCF\xDF"},  // 样条曲线
                      Name_Case{18, "\xD4\xB2"},                          // 圆
                      Name_Case{22, "\xB3\xDF\xB4\xE7"},                  // 尺寸
                      Name_Case{27, "\xCD\xD6\xD4\xB2"},                  // 椭圆
                      Name_Case{28, "\xCD\xD6\xD4\xB2\xBB\xA1"},          // 椭圆弧
                      Name_Case{44, "\xC6\xCA\xC3\xE6\xCF\xDF"},          // 剖面线
                      Name_Case{45, "\xBF\xE9\xB2\xE5\xC8\xEB"},          // 块插入
                      Name_Case{47, "\xCD\xBC\xC6\xAC"},                  // 图片
                      Name_Case{50, "\xD6\xB1\xCF\xDF"},                  // 直线
                      Name_Case{51, "\xD5\xDB\xCF\xDF"},                  // 折线
                      Name_Case{71, "\xB6\xE0\xD2\xE5\xCF\xDF"},          // 多义线
                      Name_Case{79, "\xB7\xE2\xB1\xD5\xC7\xF8\xD3\xF2"},  // 封闭区域
                      Name_Case{88, "\xCE\xC4\xD7\xD6"},                  // 文字
                      Name_Case{93, "\xB9\xEC\xBC\xA3\xCE\xC4\xD7\xD6"},  // 轨迹文字
                      Name_Case{97, "\xB6\xE0\xD0\xD0\xCE\xC4\xD7\xD6"},  // 多行文字
                      Name_Case{98, "\xB5\xE3"},                          // 点
                      Name_Case{101, "\xC3\xE6"},                         // 面
                      Name_Case{103, "\xD7\xE9"},                         // 组
                      Name_Case{12, "\xCE\xB4\xD6\xAA"},                  // 未知
                      Name_Case{69, "\xCE\xB4\xD6\xAA"},                  // 未知
                      Name_Case{-1, "\xCE\xB4\xD6\xAA"}),                 // 未知
    [](const auto& info) {
      // Test names may hold letters, digits and underscores only, so a minus sign has to go: -1
      // becomes 1000 + 1 = 1001, which no other case uses.
      return "kind_" +
             std::to_string(info.param.kind < 0 ? 1000 - info.param.kind : info.param.kind);
    });

TEST(List_Kind_Name_Sizes, APositiveSizeIsHonoured) {
  char buffer[12];
  std::memset(buffer, 'x', sizeof buffer);
  // "样条曲线" takes 9 bytes with its zero.
  EXPECT_TRUE(api_ym_get_object_type_name(10, buffer, 9));
  EXPECT_EQ(std::strlen(buffer), 8u);
  std::memset(buffer, 'x', sizeof buffer);
  // One byte short, for the zero. The call fails and leaves an empty string, not a part of the
  // name that might end inside a two-byte character.
  EXPECT_FALSE(api_ym_get_object_type_name(10, buffer, 8));
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], 'x') << "a name that does not fit is not cut in half";
  std::memset(buffer, 'x', sizeof buffer);
  // Two bytes and the zero make 3, so the limit itself is still accepted.
  EXPECT_TRUE(api_ym_get_object_type_name(18, buffer, 3));  // "圆" fits exactly
  EXPECT_EQ(buffer[3], 'x');
  // A null buffer is refused even without a size limit, and a negative size is not taken as "no
  // limit".
  EXPECT_FALSE(api_ym_get_object_type_name(18, nullptr, 0));
  EXPECT_FALSE(api_ym_get_object_type_name(18, buffer, -1));
}

// ---- deletion -------------------------------------------------------------------------

TEST_F(List_Queries, DeleteEntityGoesThroughTheOperation) {
  auto* a = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 1)));
  auto* b = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(2, 2)));
  // Selected first, so that the deletion also has to take it out of the selection; otherwise the
  // selection would keep an entity the drawing no longer lists.
  op().add_entity_to_selection(a, false);
  EXPECT_TRUE(api_ym_delete_entity(a, op()));
  EXPECT_EQ(objects(drawing().open_obj_list()), std::vector<YM_Object*>{b});
  EXPECT_TRUE(op().selection().is_empty());
  EXPECT_FALSE(api_ym_delete_entity(nullptr, op()));
  // A handle query can put such a value into a list, so deletion has to refuse it without
  // following it.
  EXPECT_FALSE(api_ym_delete_entity(reinterpret_cast<YM_Object*>(-5L), op()));
  EXPECT_EQ(drawing().open_obj_list().count(), 1);
}

TEST_F(List_Queries, DeletedEntityComesBackOnUndo) {
  auto* a = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 1)));
  // Recording must be on and a command open before the deletion, or undo would have nothing to
  // bring back.
  recording(true);
  begin_command("delete");
  EXPECT_TRUE(api_ym_delete_entity(a, op()));
  end_command();
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
  Gx_Void_List touched;
  op().undo(touched);
  // The same address as before: the entity was kept by the history, not rebuilt.
  EXPECT_EQ(objects(drawing().open_obj_list()), std::vector<YM_Object*>{a});
}

// ---- painting on a device context -------------------------------------------------------

TEST_F(List_Queries, PaintingFitsTheBoxWithOneScale) {
  // A box of 10 x 10 into 104 x 54 pixels: scale min(100 / 10, 50 / 10) = 5.
  auto* line = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(10, 10)));
  Gx_Void_List list = list_of({line});
  HDC dc = ym_win::create_recording_dc(200, 200);
  // Counted after the context is made, so that the context's own objects do not enter the
  // comparison.
  const ym_win::GdiCounts before = ym_win::gdi_counts();
  const HGDIOBJ pen_before = ym_win::selected_objects(dc).pen;
  // The box is centred on (100, 60) and 2 pixels are kept free on each side, which leaves 100 x 50
  // of the 104 x 54. The smaller of the two scales is used for both axes, so the shape is not
  // stretched.
  ASSERT_TRUE(api_ym_draw_object_list_on_dc(dc, list, 100, 60, 104, 54));
  EXPECT_EQ(ym_win::gdi_counts(), before) << "the red pen is deleted";
  EXPECT_EQ(ym_win::selected_objects(dc).pen, pen_before) << "the old pen is back";
  const auto calls = ym_win::recorded_calls(dc);
  // Points are gathered from whichever line calls were used, so the test does not depend on how
  // the line is sent to the context.
  std::vector<POINT> drawn;
  for (const auto& c : calls)
    if (c.name == "Polyline" || c.name == "MoveToEx" || c.name == "LineTo")
      drawn.insert(drawn.end(), c.points.begin(), c.points.end());
  const ym_win::BitmapPixels px = ym_win::dc_pixels(dc);
  // The middle of the diagonal, (5, 5), falls on the given centre. The colour constant has red in
  // its low byte, as a COLORREF does.
  EXPECT_EQ(px.at(100, 60), darvo_test::rgb(0x0000FF)) << "painted with a red pen";
  EXPECT_EQ(darvo_test::count_pixels(px, darvo_test::rgb(0x0000FF)),
            darvo_test::count_painted(px, 0xFFFFFF));
  // Fatal, because front() and back() below need elements.
  ASSERT_GE(drawn.size(), 2u);
  // (0, 0) -> (100 - 25, 60 + 25) and (10, 10) -> (125, 35): y grows downward.
  EXPECT_EQ(drawn.front().x, 75);
  EXPECT_EQ(drawn.front().y, 85);
  EXPECT_EQ(drawn.back().x, 125);
  EXPECT_EQ(drawn.back().y, 35);
  DeleteDC(dc);
}

TEST_F(List_Queries, PaintingRefusesWhatItCannotFit) {
  auto* line = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(10, 10)));
  // A circle of radius 0 has a box of no width or height, from which no scale can be worked out.
  auto* dot = add(new YM_Circle(Gx_Pt(3, 3), 0.0));
  Gx_Void_List list = list_of({line});
  Gx_Void_List empty;
  Gx_Void_List records = list_of({&layer()});
  Gx_Void_List no_extent = list_of({dot});
  HDC dc = ym_win::create_recording_dc(64, 64);
  EXPECT_FALSE(api_ym_draw_object_list_on_dc(nullptr, list, 10, 10, 20, 20));
  EXPECT_FALSE(api_ym_draw_object_list_on_dc(dc, empty, 10, 10, 20, 20));
  EXPECT_FALSE(api_ym_draw_object_list_on_dc(dc, records, 10, 10, 20, 20));
  EXPECT_FALSE(api_ym_draw_object_list_on_dc(dc, list, 10, 10, 0, 20));
  EXPECT_FALSE(api_ym_draw_object_list_on_dc(dc, list, 10, 10, 20, 0));
  // 4 pixels less 2 on each side leave a width of 0, although the height of 20 would do.
  EXPECT_FALSE(api_ym_draw_object_list_on_dc(dc, list, 10, 10, 4, 20)) << "no room inside";
  EXPECT_FALSE(api_ym_draw_object_list_on_dc(dc, no_extent, 10, 10, 20, 20));
  // The refusals come before any pen is made on this context, so there is nothing to put back or
  // delete.
  EXPECT_EQ(ym_win::count_calls(dc, "CreatePen"), 0u);
  DeleteDC(dc);
}

// ---- segments -------------------------------------------------------------------------

TEST_F(List_Queries, SegmentsFollowTheTessellation) {
  auto* line = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(3, 4)));
  Gx_Void_List segments;
  entity_2_segments(line, segments);
  // A line is tessellated into two points, which give one segment.
  ASSERT_EQ(segments.get_count(), 1);
  auto* s = static_cast<Gx_Segment*>(segments.get(0));
  // The segment refers back to the entity it came from, which lets a caller find the entity from a
  // segment.
  EXPECT_EQ(s->data, line);
  EXPECT_DOUBLE_EQ(s->end.x, 3.0);
  EXPECT_DOUBLE_EQ(s->end.y, 4.0);
  // The segments are allocated by the call and belong to the caller; the list is also emptied
  // here, so the next count starts from zero.
  free_segments(segments);

  auto* circle = add(new YM_Circle(Gx_Pt(0, 0), 5.0));
  entity_2_segments(circle, segments);
  // The count is one of points, and n points in a chain give n - 1 segments.
  EXPECT_EQ(segments.get_count(), circle->segment_set().count - 1);
  free_segments(segments);

  // No build_draw, so there is no tessellation to follow. It and the null entity add nothing, and
  // the list stays as the last freeing left it.
  YM_Line never_built(Gx_Pt(0, 0), Gx_Pt(1, 0));
  entity_2_segments(&never_built, segments);
  entity_2_segments(nullptr, segments);
  EXPECT_TRUE(segments.is_empty());
}

TEST_F(List_Queries, GroupSegmentsPointAtTheirMembers) {
  auto* a = new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 0));
  auto* b = new YM_Line(Gx_Pt(0, 1), Gx_Pt(1, 1));
  // Built by hand, since add() would also put the members into the drawing's entity list beside
  // their group.
  a->build_draw();
  b->build_draw();
  auto* group = new YM_Group();
  group->object_list().add(a);
  group->object_list().add(b);
  group->object_list().add(group);  // a group among its own members is not walked again
  drawing().add_object(group);
  auto* polygon = add(new YM_Polygon());
  // The layer between the two entities is skipped, so the polygon's segments follow directly on
  // those of the group.
  Gx_Void_List list = list_of({group, &layer(), polygon});
  Gx_Void_List segments;
  api_ym_geom_2_segments(list, segments);
  // One segment for each of the two member lines, then the polygon's points less one. Walking the
  // group inside itself would add to this or not end.
  ASSERT_EQ(segments.get_count(), 2 + polygon->segment_set().count - 1);
  // The data is the member line, not the group that was listed.
  EXPECT_EQ(static_cast<Gx_Segment*>(segments.get(0))->data, a);
  EXPECT_EQ(static_cast<Gx_Segment*>(segments.get(1))->data, b);
  EXPECT_EQ(static_cast<Gx_Segment*>(segments.get(2))->data, polygon);
  free_segments(segments);
  // Takes the group out of its own members again before the drawing is torn down.
  group->object_list().remove(group);
}

}  // namespace
