// Selection of the operation: the two adders, window and crossing rectangle selection
// with their box rules and exact tests, the template question, and the boxes that select
// nothing.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/ym_layer.h"
#include "entities/ym_draw_lines_set.h"
#include "entities/ym_line.h"
#include "interaction/ym_rect_select.h"
#include "platform/gx/gx_env.h"
#include "platform/win/host_window.h"
#include "tests/view/view_fixture.h"

using view_test::Probe;

namespace {

Gx_Rect box(double l, double t, double r, double b) {
  Gx_Rect x;
  x.set_two_points(Gx_Pt(l, t, 0), Gx_Pt(r, b, 0));
  return x;
}

// A probe of any object id and object type.
class Kind_Probe : public Probe {
 public:
  Kind_Probe(const Gx_Rect& b, int id, YM_Type type) : Probe(b, id), type_(type) {}
  YM_Type object_type() const override { return type_; }

 private:
  YM_Type type_;
};

class Selection : public view_test::View_Fixture {
 protected:
  Probe* probe(const Gx_Rect& b, long template_mark = -1) {
    Probe* p = add(new Probe(b));
    p->host_tags[YM_Operation::kHostTagTemplateMark] = template_mark;
    return p;
  }
  Kind_Probe* kind(const Gx_Rect& b, int id, YM_Object::YM_Type type) {
    return add(new Kind_Probe(b, id, type));
  }
  YM_Drawable* line(double x1, double y1, double x2, double y2) {
    return add_line(Gx_Pt(x1, y1, 0), Gx_Pt(x2, y2, 0), 0xFFFFFF);
  }
  std::vector<void*> selected() {
    std::vector<void*> out;
    for (void* p : op().selection()) out.push_back(p);
    return out;
  }
};

// ---- the adders ---------------------------------------------------------------------------

TEST_F(Selection, AddersMarkSelectedRefuseLockedAndDifferInDuplicates) {
  YM_Drawable* a = probe(box(0, 1, 1, 0));
  const Gx_Pt pts[] = {{0, 0, 0}, {1, 1, 0}};
  a->set_draw_node(new YM_Draw_Lines_Set(pts, 2, 0xFF, a));
  op().is_modified(false);
  view().update_flag(false);

  EXPECT_TRUE(op().add_entity_to_selection(a, false));
  EXPECT_TRUE(op().add_entity_to_selection(a, false));
  EXPECT_EQ(op().selection().count, 1);
  EXPECT_EQ(a->status(), 2);
  EXPECT_EQ(a->draw_node()->flag(), 1) << "the node's flag is 1 after the status";
  EXPECT_TRUE(op().is_modified());
  EXPECT_FALSE(view().update_flag()) << "no redraw asked";

  EXPECT_TRUE(op().add_entity_to_selection_quickly(a, true));
  EXPECT_EQ(op().selection().count, 2) << "the quick adder does not look";
  EXPECT_TRUE(view().update_flag());

  YM_Drawable* locked = probe(box(0, 1, 1, 0));
  locked->general().lock(true);
  EXPECT_FALSE(op().add_entity_to_selection(locked, true));
  EXPECT_FALSE(op().add_entity_to_selection_quickly(locked, true));
  EXPECT_FALSE(op().add_entity_to_selection(nullptr, true));
  EXPECT_EQ(locked->status(), 1);

  // Excluded from rectangle selection, but the adders take it.
  YM_Drawable* excluded = probe(box(0, 1, 1, 0));
  excluded->host_tags[YM_Operation::kHostTagNoRectSelect] = 2;
  EXPECT_TRUE(op().add_entity_to_selection(excluded, false));

  EXPECT_TRUE(op().clear_selectlist());
  EXPECT_TRUE(op().selection().is_empty());
  EXPECT_EQ(a->status(), 1);
}

// ---- window or crossing ----------------------------------------------------------------------

TEST_F(Selection, DragDirectionOnScreenDecidesWindowOrCrossing) {
  Probe* inside = probe(box(1, 2, 2, 1));
  line(2, 5, 6, 5);  // from inside the box across its right edge
  struct Case {
    const char* name;
    bool x_dir, swap;
    Gx_Pt p1, p2;
    bool window;
  };
  const Case cases[] = {
      {"x right, left to right", true, false, {0, 0, 0}, {3, 10, 0}, true},
      {"x right, right to left", true, false, {3, 10, 0}, {0, 0, 0}, false},
      {"x mirrored, larger x first", false, false, {3, 0, 0}, {0, 10, 0}, true},
      {"x mirrored, smaller x first", false, false, {0, 10, 0}, {3, 0, 0}, false},
      {"swapped, smaller y first", true, true, {3, 0, 0}, {0, 10, 0}, true},
      {"swapped, larger y first", false, true, {0, 10, 0}, {3, 0, 0}, false},
  };
  for (const Case& c : cases) {
    g_x_dir = c.x_dir;
    g_x_y_jiaohuan = c.swap;
    op().is_modified(false);
    ASSERT_TRUE(op().rect_select(c.p1, c.p2)) << c.name;
    EXPECT_TRUE(op().is_modified()) << c.name;
    if (c.window) {
      EXPECT_EQ(selected(), std::vector<void*>{inside}) << c.name;
    } else {
      EXPECT_EQ(selected().size(), 2u) << c.name;
    }
  }
}

TEST_F(Selection, BoxRulesAndExactTestsOfCrossingSelection) {
  // R = (0, 0)-(5, 5), dragged right to left: crossing.
  const Gx_Pt from(5, 5, 0), to(0, 0, 0);
  YM_Drawable* crossing_line = line(4, 1, 9, 1);
  line(4, 8, 8, 4);  // its box overlaps R's corner, the line passes beside
  YM_Drawable* image_on_edge = kind(box(5, 3, 7, 2), YM_Object::kIdImage, YM_Object::kTypeImage);
  YM_Drawable* group = add(new view_test::Group_Probe(box(4, 9, 9, 4), 0xFF));
  kind(box(4, 9, 9, 4), YM_Object::kIdHost111, YM_Object::kTypeText);  // other kind: no
  YM_Drawable* equal = probe(box(0, 5, 5, 0));
  // A text whose display node holds a point inside R, one whose points lie outside, and
  // one without a node.
  YM_Drawable* text_in = kind(box(4, 9, 9, 4), YM_Object::kIdText, YM_Object::kTypeText);
  const Gx_Pt in_pts[] = {{8, 8, 0}, {4.5, 4.5, 0}};
  text_in->set_draw_node(new YM_Draw_Lines_Set(in_pts, 2, 0xFF, text_in));
  YM_Drawable* text_out = kind(box(4, 9, 9, 4), YM_Object::kIdText, YM_Object::kTypeText);
  const Gx_Pt out_pts[] = {{8, 8, 0}, {6, 6, 0}};
  text_out->set_draw_node(new YM_Draw_Lines_Set(out_pts, 2, 0xFF, text_out));
  kind(box(4, 9, 9, 4), YM_Object::kIdText, YM_Object::kTypeText);
  // Dimensions get their exact test from their own module; until it registers one they
  // are not taken, and a registered test decides (here: the box centre, a probe of the
  // text middle point).
  YM_Drawable* dimension = kind(box(4, 5.5, 5.5, 4), YM_Object::kIdDimension, YM_Object::kTypeText);

  ASSERT_TRUE(op().rect_select(from, to));
  EXPECT_EQ(selected(), (std::vector<void*>{crossing_line, image_on_edge, group, equal, text_in}));

  ym_set_rect_select_test(YM_Object::kIdDimension, [](YM_Drawable& e, const Gx_Rect& r) {
    return ym_rect_select_holds(r, e.rect().center());
  });
  ASSERT_TRUE(op().rect_select(from, to));
  ym_set_rect_select_test(YM_Object::kIdDimension, nullptr);
  EXPECT_EQ(selected().back(), dimension);

  // The same box as a window: only what lies inside, bounds included.
  ASSERT_TRUE(op().rect_select(to, from));
  EXPECT_EQ(selected(), std::vector<void*>{equal});
}

TEST_F(Selection, RectangleSelectionSkipsExcludedHiddenFrozenAndLocked) {
  const Gx_Rect b = box(1, 2, 2, 1);
  Probe* taken = probe(b);
  probe(b)->host_tags[YM_Operation::kHostTagNoRectSelect] = 1;
  probe(b)->host_tags[YM_Operation::kHostTagNoRectSelect] = 2;
  probe(b)->flag(0);
  probe(b)->general().lock(true);
  auto* frozen = new YM_Layer(YM_String("frozen"));
  frozen->visibility(true);
  frozen->freeze(true);
  drawing().layer_list().add_tail(frozen);
  probe(b)->general().layer(frozen);
  auto* off = new YM_Layer(YM_String("off"));
  drawing().layer_list().add_tail(off);
  probe(b)->general().layer(off);
  Probe* tagged_three = probe(b);
  tagged_three->host_tags[YM_Operation::kHostTagNoRectSelect] = 3;

  ASSERT_TRUE(op().rect_select(Gx_Pt(0, 0, 0), Gx_Pt(3, 3, 0)));
  EXPECT_EQ(selected(), (std::vector<void*>{taken, tagged_three}));
}

TEST_F(Selection, BoxesOfNoSizeInvertedOrNotFinite) {
  YM_Drawable* image = kind(box(0, 2, 2, 0), YM_Object::kIdImage, YM_Object::kTypeImage);
  YM_Drawable* dot = probe(box(1, 1, 1, 1));
  // A box of no size is a crossing selection at a point: the dot lies inside it (bounds
  // included), the image overlaps it.
  ASSERT_TRUE(op().rect_select(Gx_Pt(1, 1, 0), Gx_Pt(1, 1, 0)));
  EXPECT_EQ(selected(), (std::vector<void*>{image, dot}));
  ASSERT_TRUE(op().rect_select(Gx_Pt(1.5, 1.5, 0), Gx_Pt(1.5, 1.5, 0)));
  EXPECT_EQ(selected(), (std::vector<void*>{image}));
  // Inverted in y only: still a window from left to right.
  ASSERT_TRUE(op().rect_select(Gx_Pt(-1, 3, 0), Gx_Pt(3, -1, 0)));
  EXPECT_EQ(selected(), (std::vector<void*>{image, dot}));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const auto& [p1, p2] :
       {std::pair{Gx_Pt(nan, 0, 0), Gx_Pt(3, 3, 0)}, std::pair{Gx_Pt(0, 0, 0), Gx_Pt(3, nan, 0)},
        std::pair{Gx_Pt(-inf, -inf, 0), Gx_Pt(inf, inf, 0)}}) {
    EXPECT_FALSE(op().rect_select(p1, p2));
    EXPECT_TRUE(op().selection().is_empty());
  }
}

// ---- the template question --------------------------------------------------------------------

TEST_F(Selection, TemplateQuestionIsAskedOnceAndItsAnswerFilters) {
  struct Case {
    const char* name;
    std::vector<long> marks;  // template marks in list order; all inside the box
    int answer;
    bool result;
    std::vector<int> taken;  // indexes into marks
    int questions;
  };
  const Case cases[] = {
      {"template first, Yes keeps template", {-1, -1, 5}, IDYES, true, {0, 1}, 1},
      {"template first, No keeps other", {-1, -1, 5}, IDNO, true, {2}, 1},
      {"template first, Cancel", {-1, -1, 5}, IDCANCEL, false, {}, 1},
      {"other first, Yes keeps template", {5, -1, 7}, IDYES, true, {1}, 1},
      {"other first, No keeps other", {5, -1, 7}, IDNO, true, {0, 2}, 1},
      {"other answers go on", {-1, 5, -1}, IDOK, true, {0, 1, 2}, 2},
      {"a neutral entity forgets the first kind", {-1, 0, 5}, IDNO, true, {0, 1, 2}, 0},
      {"other data alone", {3, 4}, IDNO, true, {0, 1}, 0},
  };
  for (const Case& c : cases) {
    op().clear_selectlist();
    op().drawing()->open_obj_list().kill_all();
    ym_win::reset_message_boxes();
    ym_win::set_message_box_answer(c.answer);
    std::vector<Probe*> probes;
    for (long m : c.marks) probes.push_back(probe(box(1, 2, 2, 1), m));
    EXPECT_EQ(op().rect_select(Gx_Pt(0, 0, 0), Gx_Pt(3, 3, 0)), c.result) << c.name;
    std::vector<void*> expected;
    for (int i : c.taken) expected.push_back(probes[i]);
    EXPECT_EQ(selected(), expected) << c.name;
    const auto& log = ym_win::message_box_log();
    ASSERT_EQ(static_cast<int>(log.size()), c.questions) << c.name;
    for (const auto& box_shown : log) {
      EXPECT_EQ(box_shown.text, "\xD1\xA1\xD4\xF1\xC4\xA3\xB0\xE5\xCA\xFD\xBE\xDD?") << c.name;
      EXPECT_EQ(box_shown.type, static_cast<UINT>(MB_YESNOCANCEL)) << c.name;
      EXPECT_EQ(box_shown.owner, window()) << c.name;
    }
  }
}

TEST_F(Selection, CrossingAsksOnlyAboutEntitiesItTakes) {
  // A template line crossing the box, then a line of other data whose box overlaps the
  // box while the line passes beside it: not taken, so nothing is asked.
  YM_Drawable* taken = line(4, 1, 9, 1);
  YM_Drawable* beside = line(4, 8, 8, 4);
  beside->host_tags[YM_Operation::kHostTagTemplateMark] = 5;
  ym_win::set_message_box_answer(IDNO);
  ASSERT_TRUE(op().rect_select(Gx_Pt(5, 5, 0), Gx_Pt(0, 0, 0)));
  EXPECT_TRUE(ym_win::message_box_log().empty());
  EXPECT_EQ(selected(), std::vector<void*>{taken});
}

}  // namespace
