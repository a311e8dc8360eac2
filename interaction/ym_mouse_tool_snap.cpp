// The snap search of YM_Mouse_Tool and its aids (see ym_mouse_tool.h).
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/ym_globals.h"
#include "core/ym_object.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_drawable.h"
#include "entities/ym_line.h"
#include "interaction/ym_mouse_tool.h"
#include "interaction/ym_operation.h"
#include "interaction/ym_relation.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/win/user.h"
#include "view/ym_draw_render.h"

namespace {

// The cursor lies in the box grown by tol on every side, bounds included.
bool in_reach(const Gx_Rect& box, const Gx_Pt& p, double tol) {
  // With g_y_dir set, lt.y is taken as the upper bound as stored, and only x is sorted. With it
  // clear, y is sorted too. For lt.y 10, rb.y 4 and tol 1, a y from 3 to 11 passes.
  const double x0 = std::min(box.lt.x, box.rb.x);
  const double x1 = std::max(box.lt.x, box.rb.x);
  double y0 = box.rb.y;
  double y1 = box.lt.y;
  if (!g_y_dir) {
    y0 = std::min(box.lt.y, box.rb.y);
    y1 = std::max(box.lt.y, box.rb.y);
  }
  return p.x >= x0 - tol && p.x <= x1 + tol && p.y >= y0 - tol && p.y <= y1 + tol;
}

bool key_down(int key) {
  // GetKeyState sets the high bit of its 16-bit result while the key is down, which makes the
  // value negative. The low bit is only the toggle state, so a test for non-zero would be wrong.
  return GetKeyState(key) < 0;
}

double gap(const Gx_Pt& a, const Gx_Pt& b) {
  return (a - b).length();
}

}  // namespace

double YM_Mouse_Tool::tolerance_() const {
  return ym_snap_tolerance(operation());
}

// Collects a candidate for each entity the cursor hits, then settles snap_point_ in stages: best
// candidate, clicked point, aids. Without a candidate or a clicked point in range, snap_point_
// keeps the value it came in with, and the aids work from that.
void YM_Mouse_Tool::create_relation() {
  hint_rubber_.reset();
  YM_Operation* op = operation();
  YM_Draw_Render* view = op ? op->cur_draw_render() : nullptr;
  if (!view) return;
  const double tol = tolerance_();
  const YM_System_Setting* active =
      g_active_operation ? g_active_operation->system_setting() : op->system_setting();
  const bool snap_locked = active->get_bool_val(ym_switch_key::kSnapLockedLayers) != 0;
  const bool image_needs_key = op->image_snap_needs_key();
  const bool key_held = key_down(VK_CONTROL) || key_down(VK_SHIFT);

  // The display-list entries the cursor may reach, in display-list order, from the view's
  // spatial index; the box test below decides as before.
  Gx_Rect reach;
  // lt takes the larger y: cursor (10, 20) with tol 2 gives lt (8, 22) and rb (12, 18).
  reach.lt = Gx_Pt(cursor_point_.x - tol, cursor_point_.y + tol, 0.0);
  reach.rb = Gx_Pt(cursor_point_.x + tol, cursor_point_.y - tol, 0.0);
  std::vector<YM_Drawable*> near;
  view->display_entities_near(reach, near);
  for (YM_Drawable* e : near) {
    if (!e) continue;
    try {
      // An entity whose box or visibility throws is skipped, so the remaining ones still get their
      // turn.
      if (!in_reach(std::as_const(*e).rect(), cursor_point_, tol)) continue;
      if (!e->general().visibility()) continue;
    } catch (...) {
      continue;
    }
    if (e->general().lock() && !snap_locked) continue;
    if (e->object_id() == YM_Object::kIdImage && image_needs_key && !key_held) continue;
    // A pick that writes no type (a group) leaves the weakest type: such a hit ranks last.
    Gx_Pt pt = cursor_point_;
    int type = kNoSnapType;
    int sub = 0;
    if (!e->pick(cursor_point_, clicked_, tol, pt, type, sub)) continue;
    auto* r = new YM_Relation(static_cast<unsigned short>(type), op->drawing());
    r->ent_list().add(e);
    r->ret_pos(Gx_Pt(pt.x, pt.y, 0.0));
    deal_with_relation(r);
    // Only entities that were really picked enter the queue, which later supplies the lines for
    // the extension and perpendicular aids.
    add_obj_to_queue_list(e);
  }
  // The snap point is the best candidate's, whatever order the entities came in.
  if (candidates_.head) snap_point_ = static_cast<YM_Relation*>(candidates_.head->data)->ret_pos();

  // A clicked point within tolerance overrides the entity candidate's position but leaves
  // candidates_ as it is. The first match in click order wins, not the nearest.
  for (Gx_Pt_Node* p = clicked_.head; p; p = p->next) {
    if (gap(p->pt, cursor_point_) <= tol) {
      snap_point_ = Gx_Pt(p->pt.x, p->pt.y, 0.0);
      break;
    }
  }

  hint_rubber_.draw_begin();
  const int old_style = hint_rubber_.set_style(2);
  const YM_System_Setting& s = op->settings();
  // The order matters: the first two aids fix y and x separately, and the next two project the
  // point already moved. With the last click at (10, 20), cursor (10.5, 19.8) and tolerance 1, the
  // first two together give (10, 20).
  if (s.get_snap_val(ym_snap_key::kHorizontalAid)) add_hor_relation();
  if (s.get_snap_val(ym_snap_key::kVerticalAid)) add_ver_relation();
  if (s.get_snap_val(ym_snap_key::kExtensionAid)) add_extline_relation();
  if (s.get_snap_val(ym_snap_key::kPerpendicularAid)) add_prepe_relation();
  hint_rubber_.set_style(old_style);
  hint_rubber_.draw_end();
}

// Keeps the best relation at the head and leaves the rest unsorted. A lower type is stronger, so
// types 3, 1, 2 arriving in turn end up as 1, 3, 2. On a full tie the earlier one stays at the
// head.
void YM_Mouse_Tool::deal_with_relation(YM_Relation* r) {
  if (!r) return;
  if (candidates_.is_empty()) {
    candidates_.add(r);
    return;
  }
  auto* h = static_cast<YM_Relation*>(candidates_.head->data);
  const bool stronger = r->type() < h->type();
  const bool nearer =
      r->type() == h->type() && gap(r->ret_pos(), cursor_point_) < gap(h->ret_pos(), cursor_point_);
  if (stronger || nearer)
    candidates_.addHead(r);
  else
    candidates_.add(r);
}

// Ignores its argument and searches around cursor_point_, which must be set beforehand. If the
// search finds the same relation again, relations_ stays and the new candidates are dropped.
void YM_Mouse_Tool::process_snap(const Gx_Pt&) {
  create_relation();
  if (candidates_.is_empty()) {
    clear_relation_list(relations_);
    return;
  }
  if (is_same_relation()) {
    clear_relation_list(candidates_);
    return;
  }
  clear_relation_list(relations_);
  add_relation();
}

// An entity already queued keeps its place, so the oldest entry leaves first. With a limit of 3,
// adding D to A, B, C leaves B, C, D.
void YM_Mouse_Tool::add_obj_to_queue_list(YM_Drawable* e) {
  if (!e || queue_.contains(e)) return;
  queue_.add(e);
  while (queue_.get_count() > static_cast<int>(queue_limit_)) queue_.remove_head();
}

bool YM_Mouse_Tool::add_hor_relation() {
  if (clicked_.is_empty()) return false;
  const Gx_Pt last = clicked_.tail->pt;
  // The cursor decides whether the aid applies, but only the y of snap_point_ changes, so an x
  // found earlier survives.
  if (std::fabs(cursor_point_.y - last.y) <= tolerance_()) {
    snap_point_.y = last.y;
    return true;
  }
  return false;
}

bool YM_Mouse_Tool::add_ver_relation() {
  if (clicked_.is_empty()) return false;
  const Gx_Pt last = clicked_.tail->pt;
  if (std::fabs(cursor_point_.x - last.x) <= tolerance_()) snap_point_.x = last.x;
  // True here means only that a clicked point exists, not that x was moved.
  return true;
}

bool YM_Mouse_Tool::add_extline_relation() {
  const double tol = tolerance_();
  YM_Drawable* snapped = get_snap_entity();
  for (Gx_Void_Node* n = queue_.head; n; n = n->next) {
    auto* e = static_cast<YM_Drawable*>(n->data);
    if (!e || e == snapped || e->object_id() != YM_Object::kIdLine) continue;
    auto* line = static_cast<YM_Line*>(e);
    const Gx_Pt start = line->start();
    const Gx_Pt end = line->end();
    // The foot is taken on the endless line, so it may lie beyond either end. For a line from (0,
    // 0) to (10, 0), snap point (15, 0.5) and tolerance 1, the point becomes (15, 0) and the hint
    // runs to (10, 0).
    const Gx_Pt f = proj_pt_to_line(snap_point_, start, Gx_Uvec(start - end));
    if (gap(snap_point_, f) > tol) continue;
    // The next queued line is tested against this moved point, so queue order can affect the
    // result.
    snap_point_ = Gx_Pt(f.x, f.y, 0.0);
    hint_rubber_.draw_line(f, gap(start, f) < gap(end, f) ? start : end);
  }
  return true;
}

bool YM_Mouse_Tool::add_prepe_relation() {
  if (clicked_.is_empty()) return false;
  const double tol = tolerance_();
  const Gx_Pt last = clicked_.tail->pt;
  YM_Drawable* snapped = get_snap_entity();
  for (Gx_Void_Node* n = queue_.head; n; n = n->next) {
    auto* e = static_cast<YM_Drawable*>(n->data);
    if (!e || e == snapped || e->object_id() != YM_Object::kIdLine) continue;
    auto* line = static_cast<YM_Line*>(e);
    // g is the foot of the perpendicular from the last click. For a line from (0, 0) to (10, 0)
    // and a click at (4, 6), g is (4, 0), and a snap point of (4.3, 3) moves to (4, 3) with
    // tolerance 1.
    const Gx_Pt g = proj_pt_to_line(last, line->start(), line->end() - line->start());
    const Gx_Uvec w(g - last);
    // A line through the last clicked point has no perpendicular direction from it.
    if (w.length() == 0.0) continue;
    const Gx_Pt l = proj_pt_to_line(snap_point_, g, w);
    if (gap(snap_point_, l) > tol) continue;
    snap_point_ = Gx_Pt(l.x, l.y, 0.0);
    hint_rubber_.set_style(2);
    hint_rubber_.draw_point(g, 5, 2);
  }
  return true;
}

void YM_Mouse_Tool::highlight_relation() {
  // The aids draw into this same hint_rubber_, so their hints are reset too, even when there is no
  // relation to highlight.
  hint_rubber_.reset();
  YM_Relation* r = get_relation();
  if (!r || r->ent_list().is_empty()) return;
  hint_rubber_.draw_begin();
  hint_rubber_.highlight_entity_list(r->ent_list());
  hint_rubber_.draw_end();
}
