// The spatial index of the views: every query agrees with a walk of the list, in list
// order, through random additions, moves, deletions, undo and redo; frames without edits
// do not rebuild it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "core/ym_box_epoch.h"
#include "core/ym_layer.h"
#include "core/ym_object_list.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_void_list.h"
#include "tests/view/view_fixture.h"
#include "view/ym_box_index.h"

using view_test::Probe;

// Allocations of this test program can be made to fail: the n-th operator new from now
// throws std::bad_alloc (0: none fails).
namespace {
long g_fail_in = 0;
void fail_allocation_in(long n) {
  g_fail_in = n;
}
}  // namespace

void* operator new(std::size_t n) {
  if (g_fail_in > 0 && --g_fail_in == 0) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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

// True when the entity box b must be among the candidates of the query box q: a coordinate
// of b that is not finite, or b and q meeting with each taken between its smaller and
// larger corner coordinates on each axis, touching included.
bool must_offer(const Gx_Rect& b, const Gx_Rect& q) {
  for (double v : {b.lt.x, b.lt.y, b.rb.x, b.rb.y})
    if (!std::isfinite(v)) return true;
  auto meets = [](double a0, double a1, double b0, double b1) {
    return std::max(std::min(a0, a1), std::min(b0, b1)) <=
           std::min(std::max(a0, a1), std::max(b0, b1));
  };
  return meets(b.lt.x, b.rb.x, q.lt.x, q.rb.x) && meets(b.lt.y, b.rb.y, q.lt.y, q.rb.y);
}

// `answer` is `walk` with entries left out (order and repeats kept), and it leaves out no
// entry that must be offered for q.
::testing::AssertionResult offers(const std::vector<YM_Drawable*>& answer,
                                  const std::vector<YM_Drawable*>& walk, const Gx_Rect& q) {
  std::size_t k = 0;
  for (YM_Drawable* e : walk) {
    if (k < answer.size() && answer[k] == e) {
      ++k;
      continue;
    }
    if (must_offer(static_cast<const YM_Drawable*>(e)->rect(), q))
      return ::testing::AssertionFailure() << "entry at answer position " << k << " left out";
  }
  if (k != answer.size())
    return ::testing::AssertionFailure() << "answer entry " << k << " not in walk order";
  return ::testing::AssertionSuccess();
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

// The scenes of the randomized test: lines up to 80 long with a box a thousand times the
// scene's size (most queries then reach most boxes), or lines from 0.001 to 500 long over
// the scene alone (the grids of many sizes answer).
class Box_Index_Random : public Box_Index, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Scenes, Box_Index_Random, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FarBox" : "SpreadSizes"; });

TEST_P(Box_Index_Random, RandomEditsUndoAndRedoAgreeWithAFlatScanInListOrder) {
  const bool far_box = GetParam();
  std::mt19937 rng(20261219);
  auto uni = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto random_line = [&] {
    const double x = uni(0, 1000), y = uni(0, 600), a = uni(0, 6.3);
    const double l = far_box ? uni(0, 80) : std::pow(10.0, uni(-3, 2.7));
    add_line(Gx_Pt(x, y, 0), Gx_Pt(x + l * std::cos(a), y + l * std::sin(a), 0), 0xFF0000);
  };
  for (int i = 0; i < 300; ++i) random_line();
  // Kinds painted whatever their boxes, a box of every size, a box that is not finite,
  // an unnormalised box and a point.
  add(new Probe(box(5000, 5001, 5001, 5000), YM_Object::kIdHost100));
  if (far_box) add(new Probe(box(-1e6, 1e6, 1e6, -1e6)));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto* odd = add(new Probe(box(0, 1, 1, 0)));
  odd->rect().lt.x = nan;
  auto* flipped = add(new Probe(box(0, 1, 1, 0)));
  flipped->rect().set_two_points(Gx_Pt(300, 100, 0), Gx_Pt(200, 200, 0));
  add(new Probe(box(1e300, 1e300, 1e300, 1e300)));
  add(new Probe(box(400, 300, 400, 300)));
  // Corners in the wrong order, written directly: inside most query boxes, yet the
  // culling test does not take the first, nor the second while g_y_dir is set.
  auto* raw_x = add(new Probe(box(0, 1, 1, 0)));
  raw_x->rect().lt.x = 450;
  raw_x->rect().rb.x = 440;
  auto* raw_y = add(new Probe(box(440, 301, 450, 300)));
  std::swap(raw_y->rect().lt.y, raw_y->rect().rb.y);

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
    for (int k = 0; k < 8; ++k) {
      Gx_Rect q;
      const double s = k == 0 ? 5000.0 : k < 6 ? uni(0, 300) : 0.0;
      const double x = uni(-200, 1200), y = uni(-200, 800);
      q.set_two_points(Gx_Pt(x, y + s, 0), Gx_Pt(x + s, y, 0));
      if (k == 5) q.set_two_points(Gx_Pt(x + s, y, 0), Gx_Pt(x, y + s, 0));  // unnormalised
      if (k == 6) q.lt.x = -std::numeric_limits<double>::infinity();  // boxes that are not finite
      if (k == 7) q.rb.y = std::numeric_limits<double>::quiet_NaN();
      for (bool keep : {true, false})
        ASSERT_EQ(index.query(list(), q, keep), flat_scan(list(), q, keep))
            << "step " << step << " action " << action << " query " << k << " keep " << keep;
      std::vector<YM_Drawable*> all;
      for (YM_Object* o = list().get_head(); o; o = o->next())
        if (o->is_drawable()) all.push_back(static_cast<YM_Drawable*>(o));
      ASSERT_EQ(index.entities(list()), all);
      ASSERT_TRUE(offers(index.candidates(list(), q), all, q)) << "step " << step << " query " << k;
    }
  }
}

// The display-list search of snapping: random scenes with odd boxes, hidden layers, locked
// and selected entities (one listed twice in the selection), entities repainted one by one
// that are not in the drawing, and moves between the searches; every answer is the display
// list with entries left out, and leaves out none the cursor's box may reach.
TEST_F(Box_Index, DisplayListSearchOffersEveryEntryThatMayMeetInDisplayOrder) {
  std::mt19937 rng(7);
  auto uni = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  auto* hidden = new YM_Layer(YM_String("hidden"));  // starts invisible
  drawing().layer_list().add_tail(hidden);
  std::vector<std::unique_ptr<Probe>> outside;  // repainted, never in the drawing
  std::vector<Probe*> probes;
  for (int i = 0; i < 400; ++i) {
    const double x = uni(-10, 70), y = uni(-10, 70), w = uni(0, 12), h = uni(0, 12);
    Probe* p = add(new Probe(box(x, y + h, x + w, y)));
    const int odd = static_cast<int>(uni(0, 20));
    if (odd == 0) p->rect().set_two_points(Gx_Pt(x + w, y, 0), Gx_Pt(x, y + h, 0));  // inverted
    if (odd == 1) p->rect().rb.y = nan;
    if (odd == 2) p->rect().lt.x = -inf;
    if (odd == 3) p->general().layer(hidden);
    if (odd == 4) p->general().lock(true);
    if (odd == 5) select(p);
    if (odd == 6) {
      select(p);
      op().selection().add(p);  // listed twice: the overlay paints it twice
    }
    probes.push_back(p);
  }
  for (int round = 0; round < 8; ++round) {
    g_y_dir = round % 2 == 1;
    view().invalidate();
    paint();
    for (int k = 0; k < 3; ++k) {
      outside.push_back(std::make_unique<Probe>(box(uni(0, 60), 40, uni(0, 60) + 40, 0)));
      view().redraw_object(outside.back().get());
      view().redraw_object(probes[static_cast<std::size_t>(uni(0, 399))]);
    }
    for (int q = 0; q < 40; ++q) {
      if (q % 10 == 9) {  // a move between searches
        Probe* p = probes[static_cast<std::size_t>(uni(0, 399))];
        p->rect().lt.x += uni(-30, 30);
      }
      const double x = uni(-20, 80), y = uni(-20, 80), t = q == 0 ? 1000.0 : uni(0, 6);
      Gx_Rect reach;
      reach.lt = Gx_Pt(x - t, y + t, 0);
      reach.rb = Gx_Pt(x + t, y - t, 0);
      std::vector<YM_Drawable*> walk, near;
      for (void* p : view().display_list()) walk.push_back(static_cast<YM_Drawable*>(p));
      view().display_entities_near(reach, near);
      ASSERT_TRUE(offers(near, walk, reach)) << "round " << round << " search " << q;
    }
  }
  // A list emptied behind the view's back is seen.
  view().display_list().remove_all();
  std::vector<YM_Drawable*> near;
  view().display_entities_near(box(-inf, inf, inf, -inf), near);
  EXPECT_TRUE(near.empty());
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

// An answer that cannot grow (a failed allocation part way through collecting it) leaves
// nothing of itself for the next query.
TEST_F(Box_Index, AQueryThatFailsToAllocateLeavesTheNextAnswerExact) {
  for (int i = 0; i < 300; ++i) add_line(Gx_Pt(i * 10, 0, 0), Gx_Pt(i * 10 + 5, 5, 0), 0);
  YM_Box_Index index;
  const Gx_Rect one = box(2995, 10, 2996, -5), wide = box(0, 10, 1500, -5);
  ASSERT_EQ(index.query(list(), one, false).size(), 1u);  // built, with room for one answer
  EXPECT_THROW(
      {
        fail_allocation_in(2);
        index.query(list(), wide, false);
      },
      std::bad_alloc);
  fail_allocation_in(0);
  for (const Gx_Rect& q : {one, box(1495, 10, 1496, -5)})
    EXPECT_EQ(index.query(list(), q, false), flat_scan(list(), q, false));
  EXPECT_EQ(index.query(list(), wide, true), flat_scan(list(), wide, true));
}

TEST_F(Box_Index, AnEmptyListAnswersNothing) {
  YM_Box_Index index;
  EXPECT_TRUE(index.query(list(), box(0, 1, 1, 0), true).empty());
  const double inf = std::numeric_limits<double>::infinity();
  add_line(Gx_Pt(0, 0, 0), Gx_Pt(1, 1, 0), 0);
  EXPECT_EQ(index.query(list(), box(-inf, inf, inf, -inf), true).size(), 1u);
}

// Boxes whose sides lie exactly on a query box's sides, one double step and one float step
// either side of them: the answers agree with a walk in both readings of y, for query
// sides that are floats and sides that are not, through the grids' cells (a scene spread
// far beyond the query) and through a test of every filed box (the boxes near the query
// alone).
class Box_Index_Edges : public Box_Index, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Paths, Box_Index_Edges, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Cells" : "AllBoxes"; });

TEST_P(Box_Index_Edges, BoxesAtAndOneStepAroundTheQuerySidesAgreeWithAFlatScan) {
  const double inf = std::numeric_limits<double>::infinity();
  // The values at and next to v: its double neighbours, the floats nearest it and theirs.
  auto around = [&](double v) {
    const float f = static_cast<float>(v);
    return std::vector<double>{v,
                               std::nextafter(v, -inf),
                               std::nextafter(v, inf),
                               f,
                               std::nextafter(f, -std::numeric_limits<float>::infinity()),
                               std::nextafter(f, std::numeric_limits<float>::infinity())};
  };
  struct Query {
    double l, t, r, b;
  };
  const Query queries[] = {
      {100.0, 180.0, 250.0, 50.0},                     // sides that are floats
      {100.1, 180.3, 250.7, 50.9},                     // sides between floats
      {-3.3e-5, 7e-6, 1.25e-5, -4.1e-6},               // small sides, near zero
      {1e7 + 0.1, 3e7 + 0.7, 1.5e7 + 0.3, 2e7 + 0.9},  // float steps of 1 and 2
  };
  std::mt19937 rng(5);
  for (const Query& qv : queries) {
    list().kill_all();
    if (GetParam())  // far-off lines, so that the query tests few of the boxes
      for (int i = 0; i < 2000; ++i) {
        const double x = std::uniform_real_distribution<double>(-1e8, 1e8)(rng);
        add_line(Gx_Pt(x, 1e8, 0), Gx_Pt(x + 1e5, 1e8 + 1e5, 0), 0);
      }
    const double mid_x = (qv.l + qv.r) / 2, mid_y = (qv.t + qv.b) / 2;
    const double w = qv.r - qv.l, h = qv.t - qv.b;
    for (double x : around(qv.r))  // left side on or near the query's right side
      for (double len : {0.0, w}) add(new Probe(box(x, mid_y, x + len, mid_y)));
    for (double x : around(qv.l))  // right side on or near the query's left side
      for (double len : {0.0, w}) add(new Probe(box(x - len, mid_y, x, mid_y)));
    for (double y : around(qv.t))  // bottom on or near the query's top
      for (double len : {0.0, h}) add(new Probe(box(mid_x, y + len, mid_x, y)));
    for (double y : around(qv.b))  // top on or near the query's bottom
      for (double len : {0.0, h}) add(new Probe(box(mid_x, y, mid_x, y - len)));
    for (double x : around(qv.r))  // corners touching the query's upper right corner
      for (double y : around(qv.t)) add(new Probe(box(x, y + w, x + w, y)));
    YM_Box_Index index;
    for (bool y_up : {false, true}) {
      g_y_dir = y_up;
      Gx_Rect q = box(qv.l, qv.t, qv.r, qv.b);
      for (int form = 0; form < 2; ++form) {
        if (form == 1) q.set_two_points(q.rb, q.lt);  // the same box, corners swapped
        for (bool keep : {true, false})
          ASSERT_EQ(index.query(list(), q, keep), flat_scan(list(), q, keep))
              << "query " << qv.l << " y up " << y_up << " form " << form << " keep " << keep;
        ASSERT_TRUE(offers(index.candidates(list(), q), index.entities(list()), q));
      }
    }
  }
}

}  // namespace
