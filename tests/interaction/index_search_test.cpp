// Snapping and rectangle selection find their entities through the view's spatial index;
// on random scenes (boxes inverted or not finite, hidden layers, locked entities, entities
// listed twice, repainted one by one or outside the drawing, moves between the searches)
// they ask exactly the entities, in exactly the order, that a walk of the display list or
// of the entity list asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "core/ym_globals.h"
#include "core/ym_layer.h"
#include "core/ym_setting_keys.h"
#include "interaction/ym_operation.h"
#include "interaction/ym_rect_select.h"
#include "interaction/ym_relation.h"
#include "platform/gx/gx_env.h"
#include "tests/interaction/session.h"

namespace tools_test {
namespace {

Gx_Rect box(double l, double t, double r, double b) {
  Gx_Rect x;
  x.set_two_points(Gx_Pt(l, t, 0), Gx_Pt(r, b, 0));
  return x;
}

// A pick probe that logs the order of the picks it is asked for.
class Logged_Probe : public Pick_Probe {
 public:
  Logged_Probe(const Gx_Rect& b, const Gx_Pt& at, std::vector<const void*>* log)
      : Pick_Probe(b, 14, at), log_(log) {}
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override {
    log_->push_back(this);
    return Pick_Probe::pick(cursor, picked, tolerance, snapped, snap_type, sub_type);
  }

 private:
  std::vector<const void*>* log_;
};

class Snap_Tool : public YM_Mouse_Tool {
 public:
  explicit Snap_Tool(YM_Operation* op) : YM_Mouse_Tool(4, YM_String("snap"), op) { snap_start(); }
  void at(const Gx_Pt& p) {
    set_cursor(p);
    process_snap(p);
  }
};

// What the snap search asked before the index: every display-list entry, in order, whose
// box grown by the tolerance holds the cursor, that is visible and not locked (unless the
// switch lets locked entities snap).
std::vector<const void*> walk_picks(YM_Draw_Render& view, const Gx_Pt& c, double tol,
                                    bool snap_locked) {
  std::vector<const void*> out;
  for (void* p : view.display_list()) {
    auto* e = static_cast<YM_Drawable*>(p);
    if (!e) continue;
    const Gx_Rect& b = static_cast<const YM_Drawable*>(e)->rect();
    const double x0 = std::min(b.lt.x, b.rb.x), x1 = std::max(b.lt.x, b.rb.x);
    const double y0 = g_y_dir ? b.rb.y : std::min(b.lt.y, b.rb.y);
    const double y1 = g_y_dir ? b.lt.y : std::max(b.lt.y, b.rb.y);
    if (!(c.x >= x0 - tol && c.x <= x1 + tol && c.y >= y0 - tol && c.y <= y1 + tol)) continue;
    if (!e->general().visibility()) continue;
    if (e->general().lock() && !snap_locked) continue;
    out.push_back(e);
  }
  return out;
}

// What rect_select took before the index (scenes without template marks): a walk of the
// active list with the layer, lock and exclusion rules and the window or crossing test.
std::vector<const void*> walk_select(YM_Drawing& d, const Gx_Pt& p1, const Gx_Pt& p2) {
  const bool window = g_x_dir ? p1.x < p2.x : p1.x > p2.x;
  Gx_Rect q;
  q.set_rect(p1, p2);
  std::vector<const void*> out;
  for (YM_Object* o = d.get_active_object_list().get_head(); o; o = o->next()) {
    if (!o->is_drawable()) continue;
    auto* e = static_cast<YM_Drawable*>(o);
    const long excluded = e->host_tags[YM_Operation::kHostTagNoRectSelect];
    if (excluded == 1 || excluded == 2) continue;
    if (const YM_Layer* layer = e->general().layer()) {
      if (layer->freeze() || !layer->visibility()) continue;
    } else if (e->status() == 0) {
      continue;
    }
    if (e->general().lock()) continue;
    const Gx_Rect& b = static_cast<const YM_Drawable*>(e)->rect();
    const double by0 = g_y_dir ? b.rb.y : std::min(b.lt.y, b.rb.y);
    const double by1 = g_y_dir ? b.lt.y : std::max(b.lt.y, b.rb.y);
    const bool inside = b.lt.x >= q.lt.x && b.rb.x <= q.rb.x && by0 >= q.rb.y && by1 <= q.lt.y;
    if (window && !inside) continue;
    if (!inside) {
      const bool overlapping = std::max(b.lt.x, q.lt.x) <= std::min(b.rb.x, q.rb.x) &&
                               std::max(by0, q.rb.y) <= std::min(by1, q.lt.y);
      if (!overlapping || !ym_rect_select_exact_test(*e, q)) continue;
    }
    out.push_back(e);
  }
  return out;
}

class Index_Search : public Session_Fixture {
 protected:
  std::mt19937 rng{20261219};
  // Entities repainted one by one that are never in the drawing; they outlive the
  // operation, whose views and tools still list them at its end.
  std::vector<std::unique_ptr<Pick_Probe>> outside;
  double uni(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
  // A box of odd kind now and then: inverted, not finite, or a point.
  void oddify(YM_Drawable* e, int odd) {
    Gx_Rect& r = e->rect();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    if (odd == 0) std::swap(r.lt.x, r.rb.x);
    if (odd == 1) std::swap(r.lt.y, r.rb.y);
    if (odd == 2) r.rb.y = nan;
    if (odd == 3) r.lt.x = -inf;
    if (odd == 4) r.rb = r.lt;
  }
};

TEST_F(Index_Search, SnapAsksTheEntitiesOfADisplayListWalkInItsOrder) {
  std::vector<const void*> log;
  auto* hidden = new YM_Layer(YM_String("hidden"));  // starts invisible
  drawing().layer_list().add_tail(hidden);
  std::vector<Logged_Probe*> probes;
  auto make = [&](bool in_drawing) {
    const double x = uni(-30, 80), y = uni(-80, 30), w = uni(0, 15), h = uni(0, 15);
    auto* p =
        new Logged_Probe(box(x, y + h, x + w, y), Gx_Pt(x + uni(0, w), y + uni(0, h), 0), &log);
    const int odd = static_cast<int>(uni(0, 16));
    oddify(p, odd);
    if (odd == 5) p->general().layer(hidden);
    if (odd == 6 || odd == 7) p->general().lock(true);
    if (in_drawing) {
      add(p);
      probes.push_back(p);
    } else {
      outside.emplace_back(p);
    }
    return p;
  };
  for (int i = 0; i < 300; ++i) make(true);
  auto* tool = new Snap_Tool(&op());
  op().settings().set_long_val(ym_long_key::kSnapAperture, 6);
  for (int round = 0; round < 6; ++round) {
    g_y_dir = round % 2 == 0;
    op().settings().set_bool_val(ym_switch_key::kSnapLockedLayers, round % 3 == 0);
    const bool snap_locked = round % 3 == 0;
    repaint();
    for (int k = 0; k < 4; ++k) {
      view().redraw_object(make(false));
      view().redraw_object(probes[static_cast<std::size_t>(uni(0, 299))]);
      show(probes[static_cast<std::size_t>(uni(0, 299))]);  // listed a second time
    }
    for (int q = 0; q < 60; ++q) {
      if (q % 15 == 14) probes[static_cast<std::size_t>(uni(0, 299))]->rect().lt.y += uni(-20, 20);
      const Gx_Pt c(uni(-40, 90), uni(-90, 40), 0);
      const double tol = ym_snap_tolerance(&op());
      const std::vector<const void*> expected = walk_picks(view(), c, tol, snap_locked);
      log.clear();
      tool->at(c);
      ASSERT_EQ(log, expected) << "round " << round << " search " << q;
    }
  }
}

TEST_F(Index_Search, RectSelectTakesTheEntitiesOfAListWalkInItsOrder) {
  auto* hidden = new YM_Layer(YM_String("hidden"));  // starts invisible
  drawing().layer_list().add_tail(hidden);
  std::vector<YM_Drawable*> all;
  for (int i = 0; i < 300; ++i) {
    const double x = uni(-30, 80), y = uni(-80, 30), w = uni(0, 15), h = uni(0, 15);
    YM_Drawable* e = i % 2 ? add_line(Gx_Pt(x, y, 0), Gx_Pt(x + w, y + h, 0), 0x00FF00)
                           : add(new view_test::Probe(box(x, y + h, x + w, y)));
    const int odd = static_cast<int>(uni(0, 20));
    oddify(e, odd);
    if (odd == 5) e->general().layer(hidden);
    if (odd == 6) e->general().lock(true);
    if (odd == 7) e->host_tags[YM_Operation::kHostTagNoRectSelect] = 1;
    if (odd == 8) e->flag(0);
    all.push_back(e);
  }
  for (int q = 0; q < 120; ++q) {
    g_y_dir = q % 2 == 0;
    g_x_dir = q % 5 != 0;
    if (q % 20 == 19) all[static_cast<std::size_t>(uni(0, 299))]->rect().rb.x += uni(-20, 20);
    if (q % 30 == 0) repaint();  // the view's index is also the one painting uses
    const double s = q == 0 ? 1000.0 : uni(0, 40);
    const Gx_Pt p1(uni(-40, 90), uni(-90, 40), 0);
    const Gx_Pt p2(p1.x + (q % 3 ? s : -s), p1.y + (q % 4 ? s : -s), 0);
    const std::vector<const void*> expected = walk_select(drawing(), p1, p2);
    ASSERT_TRUE(op().rect_select(p1, p2));
    std::vector<const void*> taken;
    for (void* p : op().selection()) taken.push_back(p);
    ASSERT_EQ(taken, expected) << "selection " << q;
    op().clear_selectlist();
  }
}

}  // namespace
}  // namespace tools_test
