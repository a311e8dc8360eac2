/*
 * Reduces a collection to one bounding box in a single walk. The entity and loop walks feed stored
 * boxes to a Box_Union that lives only for the call, and its result reaches the caller's rectangle
 * only if something was added. The point-list walk starts from bare points, so it keeps its own
 * running minimum and maximum instead.
 */
#include "entities/ym_list_rect.h"

#include <algorithm>

#include "core/ym_object.h"
#include "core/ym_object_list.h"
#include "entities/ym_drawable.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"

namespace {

// Accumulates boxes in normal form: the first box is taken as stored, every following
// one widens it with z 0.
class Box_Union {
 public:
  void add(const Gx_Rect& r) {
    if (!any_) {
      box_.set_two_points(r.lt, r.rb);
      any_ = true;
      return;
    }
    // Y grows upward here, so the top takes the larger y and the bottom the smaller: lt (0, 4), rb
    // (2, 1) joined with lt (1, 6), rb (5, 3) gives lt (0, 6), rb (5, 1).
    box_.set_two_points(Gx_Pt(std::min(box_.lt.x, r.lt.x), std::max(box_.lt.y, r.lt.y), 0.0),
                        Gx_Pt(std::max(box_.rb.x, r.rb.x), std::min(box_.rb.y, r.rb.y), 0.0));
  }
  bool result(Gx_Rect& rect) const {
    if (any_) rect = box_;
    return any_;
  }

 private:
  Gx_Rect box_;
  bool any_ = false;
};

bool entity_pointers_rect(Gx_Void_List& list, Gx_Rect& rect) {
  Box_Union u;
  for (Gx_Void_Node* n = list.head; n; n = n->next) {
    if (n->data) u.add(static_cast<const YM_Drawable*>(n->data)->rect());
  }
  return u.result(rect);
}

}  // namespace

bool api_ym_get_entity_list_rect(YM_Object_List& list, Gx_Rect& rect) {
  Box_Union u;
  for (YM_Object* o = list.get_head(); o; o = o->next()) {
    u.add(static_cast<const YM_Drawable*>(o)->rect());
  }
  return u.result(rect);
}

bool api_ym_get_entity_list_rect(std::vector<YM_Drawable*> list, Gx_Rect& rect) {
  Box_Union u;
  for (const YM_Drawable* d : list) {
    if (d) u.add(d->rect());
  }
  // The parameter is a copy, so the swap frees only that copy's storage; the caller's vector and
  // the entities stay as they were.
  std::vector<YM_Drawable*>().swap(list);
  return u.result(rect);
}

bool api_ym_get_entity_list_rect(Gx_Void_List& list, Gx_Rect& rect) {
  return entity_pointers_rect(list, rect);
}

bool api_ym_get_loop_list_rect(Gx_Void_List& loops, Gx_Rect& rect) {
  Box_Union u;
  for (Gx_Void_Node* n = loops.head; n; n = n->next) {
    Gx_Loop* loop = static_cast<Gx_Loop*>(n->data);
    if (!loop) continue;
    // A box that is already there is used as it stands; build_rect runs only when get_rect gives
    // none.
    if (!loop->get_rect() && !loop->build_rect()) continue;  // empty loop: nothing to add
    u.add(*loop->get_rect());
  }
  return u.result(rect);
}

bool api_ym_get_ptlist_list_rect(Gx_Void_List& lists, Gx_Rect& rect) {
  bool any = false;
  double min_x = 0.0, min_y = 0.0, max_x = 0.0, max_y = 0.0;
  for (Gx_Void_Node* n = lists.head; n; n = n->next) {
    const Gx_Pt_List* pl = static_cast<const Gx_Pt_List*>(n->data);
    if (!pl) continue;
    for (const Gx_Pt_Node* p = pl->head; p; p = p->next) {
      // The first point seeds all four limits, because starting from the zeros above would pull
      // the origin into the box.
      if (!any) {
        min_x = max_x = p->pt.x;
        min_y = max_y = p->pt.y;
        any = true;
        continue;
      }
      min_x = std::min(min_x, p->pt.x);
      max_x = std::max(max_x, p->pt.x);
      min_y = std::min(min_y, p->pt.y);
      max_y = std::max(max_y, p->pt.y);
    }
  }
  if (!any) return false;
  rect.set_rect(Gx_Pt(min_x, max_y, 0.0), Gx_Pt(max_x, min_y, 0.0));
  return true;
}
