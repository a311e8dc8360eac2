// The spatial index of the views: every query agrees with a walk of the list, in list
// order, through random additions, moves, deletions, undo and redo; frames without edits
// do not rebuild it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/ym_box_epoch.h"
#include "core/ym_object_list.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_void_list.h"
#include "tests/view/view_fixture.h"
#include "view/ym_box_index.h"

using view_test::Probe;

namespace {

Gx_Rect box(double l, double t, double r, double b) {
  Gx_Rect x;
  x.set_two_points(Gx_Pt(l, t, 0), Gx_Pt(r, b, 0));
  return x;
}

// What the paint loops did before the index: walk the list and test every box.
std::vector<YM_Drawable*> flat_scan(const YM_Object_List& list, const Gx_Rect& q, bool keep) {
  std::vector<YM_Drawable*> out;
  for (YM_Object* o = list.get_head(); o; o = o->next()) {
    if (!o->is_drawable()) continue;
    auto* e = static_cast<YM_Drawable*>(o);
    const int id = e->object_id();
    const bool uncullable =
        id == YM_Object::kIdHost100 || id == YM_Object::kIdHost70 || id == YM_Object::kIdHost101;
    if (ym_box_meets(static_cast<const YM_Drawable*>(e)->rect(), q) || (keep && uncullable))
      out.push_back(e);
  }
  return out;
}

class Box_Index : public view_test::View_Fixture {
 protected:
  YM_Object_List& list() { return drawing().get_active_object_list(); }
  // The i-th drawable of the list (counting from the head), or null.
  YM_Drawable* nth_entity(long i) {
    for (YM_Object* o = list().get_head(); o; o = o->next())
      if (o->is_drawable() && i-- == 0) return static_cast<YM_Drawable*>(o);
    return nullptr;
  }
  long entities() {
    long n = 0;
    for (YM_Object* o = list().get_head(); o; o = o->next()) n += o->is_drawable() ? 1 : 0;
    return n;
  }
};

TEST_F(Box_Index, RandomEditsUndoAndRedoAgreeWithAFlatScanInListOrder) {
  std::mt19937 rng(20261219);
  auto uni = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto random_line = [&] {
    const double x = uni(0, 1000), y = uni(0, 600), l = uni(0, 80), a = uni(0, 6.3);
    add_line(Gx_Pt(x, y, 0), Gx_Pt(x + l * std::cos(a), y + l * std::sin(a), 0), 0xFF0000);
  };
  for (int i = 0; i < 300; ++i) random_line();
  // Kinds painted whatever their boxes, a box of every size, a box that is not finite,
  // an unnormalised box and a point.
  add(new Probe(box(5000, 5001, 5001, 5000), YM_Object::kIdHost100));
  add(new Probe(box(-1e6, 1e6, 1e6, -1e6)));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto* odd = add(new Probe(box(0, 1, 1, 0)));
  odd->rect().lt.x = nan;
  auto* flipped = add(new Probe(box(0, 1, 1, 0)));
  flipped->rect().set_two_points(Gx_Pt(300, 100, 0), Gx_Pt(200, 200, 0));
  add(new Probe(box(1e300, 1e300, 1e300, 1e300)));
  add(new Probe(box(400, 300, 400, 300)));

  YM_Box_Index index;
  Gx_Void_List touched;
  for (int step = 0; step < 400; ++step) {
    const int action = static_cast<int>(uni(0, 5));
    const long n = entities();
    YM_Drawable* target =
        n ? nth_entity(static_cast<long>(uni(0, static_cast<double>(n)))) : nullptr;
    switch (action) {
      case 0:  // add
        op().rec_cmd_begin("add");
        random_line();
        op().rec_cmd_end();
        break;
      case 1:  // move
        if (!target) break;
        op().rec_cmd_begin("move");
        target->bakup();
        target->translate(translate_transf(uni(-300, 300), uni(-300, 300), 0), 1);
        op().rec_cmd_end();
        break;
      case 2:  // delete
        if (!target) break;
        op().rec_cmd_begin("delete");
        op().delete_object(target);
        op().rec_cmd_end();
        break;
      case 3:
        op().undo(touched);
        break;
      default:
        op().redo(touched);
        break;
    }
    g_y_dir = step % 3 == 0;
    for (int k = 0; k < 6; ++k) {
      Gx_Rect q;
      const double s = k == 0 ? 5000.0 : uni(0, 300);
      const double x = uni(-200, 1200), y = uni(-200, 800);
      q.set_two_points(Gx_Pt(x, y + s, 0), Gx_Pt(x + s, y, 0));
      if (k == 5) q.set_two_points(Gx_Pt(x + s, y, 0), Gx_Pt(x, y + s, 0));  // unnormalised
      for (bool keep : {true, false})
        ASSERT_EQ(index.query(list(), q, keep), flat_scan(list(), q, keep))
            << "step " << step << " action " << action << " query " << k << " keep " << keep;
    }
  }
}

TEST_F(Box_Index, QueriesWithoutEditsDoNotRebuildAndAFrameChangesNoBox) {
  for (int i = 0; i < 50; ++i) add_line(Gx_Pt(i, 0, 0), Gx_Pt(i + 3, 40, 0), 0x00FF00);
  YM_Box_Index index;
  const Gx_Rect q = box(0, 10, 10, 0);
  index.query(list(), q, true);
  const long built = index.rebuilds();
  index.query(list(), box(-5, 60, 60, -5), false);
  EXPECT_EQ(index.rebuilds(), built) << "nothing changed: no rebuild";

  // A full re-render and a partial repaint read boxes only.
  const auto epoch = ym_box_epoch();
  view().invalidate();
  paint();
  RECT r{0, 0, 30, 30};
  view().redraw_rect(r);
  EXPECT_EQ(ym_box_epoch(), epoch) << "painting must not mark boxes changed";

  // Any writable access to a box marks it changed, and the next query rebuilds.
  nth_entity(3)->rect().lt.x = 500;
  EXPECT_EQ(index.query(list(), box(499, 50, 501, -50), true),
            flat_scan(list(), box(499, 50, 501, -50), true));
  EXPECT_EQ(index.rebuilds(), built + 1);
}

TEST_F(Box_Index, AnEmptyListAnswersNothing) {
  YM_Box_Index index;
  EXPECT_TRUE(index.query(list(), box(0, 1, 1, 0), true).empty());
  const double inf = std::numeric_limits<double>::infinity();
  add_line(Gx_Pt(0, 0, 0), Gx_Pt(1, 1, 0), 0);
  EXPECT_EQ(index.query(list(), box(-inf, inf, inf, -inf), true).size(), 1u);
}

}  // namespace
