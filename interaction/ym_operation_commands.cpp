// YM_Operation: selection, rectangle selection, deletion and the view commands; and the
// exact test of crossing selection (ym_rect_select.h).
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/ym_block.h"
#include "core/ym_drawing.h"
#include "core/ym_layer.h"
#include "core/ym_object.h"
#include "core/ym_object_list.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_drawable.h"
#include "entities/ym_geom.h"
#include "entities/ym_group.h"
#include "entities/ym_insert.h"
#include "interaction/ym_mouse_tool.h"
#include "interaction/ym_operation.h"
#include "interaction/ym_rect_select.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_rect.h"
#include "platform/win/user.h"
#include "view/ym_draw_render.h"

// ---- exact test of crossing selection ------------------------------------------------------

bool ym_rect_select_exact_test(YM_Drawable& e, const Gx_Rect& box) {
  const int id = e.object_id();
  if (YM_Rect_Select_Test registered = ym_registered_rect_select_test(id))
    return registered(e, box);
  if (e.object_type() == YM_Object::kTypeGeom) {
    auto* geom = dynamic_cast<YM_Geom*>(&e);
    if (!geom) return false;
    const Gx_Pt_Set& pts = geom->edge();
    if (pts.get_count() < 1) return false;
    const Gx_Pt outline[5] = {box.lt, Gx_Pt(box.rb.x, box.lt.y, 0.0), box.rb,
                              Gx_Pt(box.lt.x, box.rb.y, 0.0), box.lt};
    // A single point has no segment: it reaches in when it lies inside.
    if (pts.get_count() == 1) return ym_rect_select_holds(box, pts[0]);
    return api_ym_lines_intersection(outline, 5, pts.get_points(), pts.get_count());
  }
  switch (id) {
    case YM_Object::kIdText:
      return ym_node_reaches_into(e.draw_node(), box);
    case YM_Object::kIdImage:
    case YM_Object::kIdGroup:
      return true;
    default:
      return false;
  }
}

// ---- selection ------------------------------------------------------------------------------

namespace {

void mark_selected(YM_Drawable* e) {
  e->flag(2);
  if (YM_Draw_Node* node = e->draw_node()) node->flag(1);
}

bool is_entity(const YM_Object* o) {
  const int t = o->object_type();
  return t >= YM_Object::kTypeGeom && t <= YM_Object::kTypeGroup;
}

// The template mark of an entity reduced to its three meanings: -1 template data, the
// mark itself (above 0) for other data, 0 neutral.
long template_kind(const YM_Object& o) {
  const long mark = o.host_tags[YM_Operation::kHostTagTemplateMark];
  return mark == -1 || mark > 0 ? mark : 0;
}

bool finite_xy(const Gx_Pt& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

bool YM_Operation::add_entity_to_selection(YM_Drawable* e, bool redraw) {
  if (!e || e->general().lock()) return false;
  is_modified_ = true;
  // Only a selected entity (status 2) can be listed already: the others are appended
  // without a search, so selecting N entities one by one stays linear.
  if (e->status() != 2 || !selection_.contains(e)) selection_.add(e);
  mark_selected(e);
  if (redraw) invalidate();
  return true;
}

bool YM_Operation::add_entity_to_selection_quickly(YM_Drawable* e, bool redraw) {
  if (!e || e->general().lock()) return false;
  is_modified_ = true;
  selection_.add(e);
  mark_selected(e);
  if (redraw) invalidate();
  return true;
}

bool YM_Operation::rect_select(const Gx_Pt& p1, const Gx_Pt& p2, bool) {
  is_modified_ = true;
  clear_selectlist();
  if (!drawing_ || !finite_xy(p1) || !finite_xy(p2)) return false;

  // Window or crossing, from the drag direction as it shows on screen.
  bool window;
  if (g_x_y_jiaohuan)
    window = p1.y < p2.y;
  else if (g_x_dir)
    window = p1.x < p2.x;
  else
    window = p1.x > p2.x;
  Gx_Rect box;
  box.set_rect(p1, p2);

  long first = 0;  // the kind of the last entity taken
  int filter = 0;  // -1: template data only, 1: other data only
  YM_Object_List& list = drawing_->get_active_object_list();
  // Only entities whose boxes meet the selection box can be taken: the current view's
  // spatial index names them, in list order (a copy: the question below may let the host
  // paint, which queries the index again). Without a view, every entity is looked at.
  std::vector<YM_Drawable*> near;
  if (YM_Draw_Render* view = cur_draw_render()) {
    near = view->entities_near(list, box);
  } else {
    for (YM_Object* o = list.get_head(); o; o = o->next())
      if (o->is_drawable()) near.push_back(static_cast<YM_Drawable*>(o));
  }
  for (YM_Drawable* e : near) {
    const long excluded = e->host_tags[kHostTagNoRectSelect];
    if (excluded == 1 || excluded == 2) continue;
    const long kind = template_kind(*e);
    if (filter == -1 && kind > 0) continue;
    if (filter == 1 && kind == -1) continue;
    if (const YM_Layer* layer = e->general().layer()) {
      if (layer->freeze() || !layer->visibility()) continue;
    } else if (e->status() == 0) {
      continue;
    }
    if (e->general().lock()) continue;

    const Gx_Rect& b = std::as_const(*e).rect();
    const double bx0 = b.lt.x, bx1 = b.rb.x;
    const double by0 = g_y_dir ? b.rb.y : std::min(b.lt.y, b.rb.y);
    const double by1 = g_y_dir ? b.lt.y : std::max(b.lt.y, b.rb.y);
    const bool inside = bx0 >= box.lt.x && bx1 <= box.rb.x && by0 >= box.rb.y && by1 <= box.lt.y;
    if (window && !inside) continue;
    if (!inside) {
      const bool overlapping = std::max(bx0, box.lt.x) <= std::min(bx1, box.rb.x) &&
                               std::max(by0, box.rb.y) <= std::min(by1, box.lt.y);
      if (!overlapping) continue;
      // The exact test before the question: an entity that will not be taken must not
      // make the host choose (and clear what was taken) for nothing.
      if (!ym_rect_select_exact_test(*e, box)) continue;
    }

    if (first != 0 && ((first == -1 && kind > 0) || (first != -1 && kind == -1))) {
      const int answer = MessageBoxA(window_, kTemplateQuestion, nullptr, MB_YESNOCANCEL);
      if (answer == IDCANCEL) {
        clear_selectlist();
        return false;
      }
      const bool template_first = first == -1;
      if (answer == IDYES) {
        filter = -1;
        if (template_first) continue;
        clear_selectlist();
      } else if (answer == IDNO) {
        filter = 1;
        if (!template_first) continue;
        clear_selectlist();
      }
    }
    add_entity_to_selection_quickly(e, false);
    first = kind;
  }
  return true;
}

// ---- deletion ---------------------------------------------------------------------------------

namespace {

// One object resolved for deletion: the list it leaves.
struct Doomed {
  YM_Object* object;
  YM_Object_List* holder;
};

// A deletion resolved in full before anything is deleted.
struct Deletion {
  std::vector<Doomed> entities;  // entities and inserts, deleted first
  std::vector<Doomed> blocks;    // deleted last: a block frees its members
  std::unordered_set<const YM_Object*> seen;
  // Every entity that leaves the drawing or goes with an object that does (group and
  // block members): the hub's lists must forget them.
  std::unordered_set<const void*> leaving;
};

// Members of groups (and groups inside them) leave with their group.
void note_members(const YM_Object* o, std::unordered_set<const void*>& out, int depth = 0) {
  auto* group = dynamic_cast<const YM_Group*>(o);
  if (!group || depth > 64) return;
  for (void* m : group->object_list()) {
    if (!m) continue;
    out.insert(m);
    note_members(static_cast<const YM_Object*>(m), out, depth + 1);
  }
}

// The list of the drawing that holds o: the active list and the entity list answer at
// once for their own members; anything else is asked of the drawing.
YM_Object_List* holder_of(YM_Drawing& d, const YM_Object* o) {
  YM_Object_List& active = d.get_active_object_list();
  if (active.tracks(o)) return &active;
  if (d.open_obj_list().tracks(o)) return &d.open_obj_list();
  return d.find_holder(o);
}

// True when an insert or array showing `block` is found in the chain of members `m`
// (groups looked into).
bool group_shows(const YM_Group& g, const YM_Block* block, int depth);

bool shows(const YM_Object* o, const YM_Block* block, int depth) {
  if (auto* insert = dynamic_cast<const YM_Insert*>(o)) return insert->block() == block;
  if (auto* group = dynamic_cast<const YM_Group*>(o)) return group_shows(*group, block, depth + 1);
  return false;
}

bool group_shows(const YM_Group& g, const YM_Block* block, int depth) {
  if (depth > 64) return false;
  for (void* m : g.object_list())
    if (m && shows(static_cast<const YM_Object*>(m), block, depth)) return true;
  return false;
}

bool list_shows(const YM_Object_List& list, const YM_Block* block) {
  for (const YM_Object* o = list.get_head(); o; o = o->next())
    if (shows(o, block, 0)) return true;
  return false;
}

bool resolve_entity(YM_Drawing& d, YM_Object* o, Deletion& out) {
  if (!out.seen.insert(o).second) return true;  // listed again: deleted once
  YM_Object_List* holder = holder_of(d, o);
  if (!holder) return false;
  out.entities.push_back({o, holder});
  out.leaving.insert(o);
  note_members(o, out.leaving);
  return true;
}

bool resolve_block(YM_Drawing& d, YM_Block* block, Deletion& out) {
  if (out.seen.count(block)) return true;
  if (d.temp_block() == block) return false;
  YM_Object_List& blocks = d.block_list();
  if (!blocks.holds(block)) return false;
  // Inserts and arrays that this deletion cannot take with the block: inside groups of
  // the entity list, inside other blocks (the one being defined included), in the hidden
  // list. The block stays while one of them shows it.
  YM_Object_List& entities = d.open_obj_list();
  for (const YM_Object* o = entities.get_head(); o; o = o->next()) {
    auto* group = dynamic_cast<const YM_Group*>(o);
    if (group && group_shows(*group, block, 0)) return false;
  }
  for (const YM_Object* b = blocks.get_head(); b; b = b->next()) {
    if (b == block || b->object_id() != YM_Object::kIdBlock) continue;
    if (list_shows(static_cast<const YM_Block*>(b)->object_list(), block)) return false;
  }
  if (YM_Block* defined = d.temp_block())
    if (list_shows(defined->object_list(), block)) return false;
  if (list_shows(d.hide_list(), block)) return false;

  out.seen.insert(block);
  for (YM_Object* o = entities.get_head(); o; o = o->next()) {
    auto* insert = dynamic_cast<YM_Insert*>(o);
    if (insert && insert->block() == block) resolve_entity(d, o, out);
  }
  for (YM_Object* m = block->object_list().get_head(); m; m = m->next()) {
    out.leaving.insert(m);
    note_members(m, out.leaving);
  }
  out.blocks.push_back({block, &blocks});
  return true;
}

bool resolve(YM_Drawing& d, YM_Object* o, Deletion& out) {
  if (is_entity(o) && o->is_drawable()) return resolve_entity(d, o, out);
  if (o->object_id() == YM_Object::kIdLayer) {
    if (out.seen.count(o)) return true;
    out.seen.insert(o);
    Gx_Void_List members;
    static_cast<YM_Layer*>(o)->get_ent_list(members, &d);
    for (void* m : members) resolve_entity(d, static_cast<YM_Object*>(m), out);
    return true;
  }
  if (o->object_id() == YM_Object::kIdBlock)
    return resolve_block(d, static_cast<YM_Block*>(o), out);
  return true;
}

void forget_in(Gx_Void_List& list, const std::unordered_set<const void*>& gone) {
  for (Gx_Void_Node* n = list.head; n;) {
    Gx_Void_Node* next = n->next;
    if (gone.count(n->data)) list.remove_node(n);
    n = next;
  }
}

// Carries out a resolved deletion: the hub's lists forget the leaving entities first, so
// that nothing points at an entity that is freed; then entities, then blocks, leave.
void carry_out(const Deletion& plan, YM_Drawing& drawing, Gx_Void_List& selection,
               YM_Draw_Render_List& views) {
  if (plan.leaving.empty() && plan.blocks.empty()) return;
  forget_in(selection, plan.leaving);
  for (YM_Draw_Render* v = views.head(); v; v = v->next()) v->forget_entities(plan.leaving);
  for (const Doomed& d : plan.entities) {
    auto* e = static_cast<YM_Drawable*>(d.object);
    // New entities must not join a group that has left the drawing (or been freed).
    if (drawing.open_group == d.object) drawing.open_group = nullptr;
    e->flag(0);
    e->general().visibility(false);
    e->owner(nullptr);
    d.object->lose(*d.holder);
  }
  for (const Doomed& d : plan.blocks) d.object->lose(*d.holder);
}

}  // namespace

void YM_Operation::forget_entities(const std::unordered_set<const void*>& gone) {
  if (gone.empty()) return;
  forget_in(selection_, gone);
  for (YM_Draw_Render* v = views_.head(); v; v = v->next()) v->forget_entities(gone);
  forget_tools_references_(gone);
}

bool YM_Operation::delete_selection() {
  is_modified_ = true;
  Gx_Void_List doomed(selection_);
  clear_selectlist();
  delete_object_list(doomed);
  return true;
}

bool YM_Operation::delete_object(YM_Object* o, bool) {
  is_modified_ = true;
  if (!o || !drawing_) return false;
  Deletion plan;
  if (!resolve(*drawing_, o, plan)) return false;
  forget_tools_references_(plan.leaving);
  carry_out(plan, *drawing_, selection_, views_);
  return true;
}

bool YM_Operation::delete_object_list(Gx_Void_List& objects, bool) {
  if (objects.is_empty()) return false;
  is_modified_ = true;
  if (!drawing_) return true;
  // Every element is resolved while all of them are still alive.
  Deletion plan;
  for (void* p : objects)
    if (p) resolve(*drawing_, static_cast<YM_Object*>(p), plan);
  forget_tools_references_(plan.leaving);
  carry_out(plan, *drawing_, selection_, views_);
  return true;
}

void YM_Operation::forget_tools_references_(const std::unordered_set<const void*>& leaving) {
  for (Gx_Void_List* list : {&tools_, &doomed_tools_})
    for (Gx_Void_Node* n = list->head; n; n = n->next)
      for (const void* e : leaving)
        static_cast<YM_Mouse_Tool*>(n->data)->forget_entity(static_cast<const YM_Drawable*>(e));
}

void YM_Operation::forget_departed_() {
  if (!drawing_) return;
  YM_Object_List& active = drawing_->get_active_object_list();
  YM_Object_List& entities = drawing_->open_obj_list();
  auto tracked = [&](const void* p) {
    auto* o = static_cast<const YM_Object*>(p);
    return active.tracks(o) || entities.tracks(o);
  };
  bool all_tracked = true;
  for (void* p : selection_) all_tracked = all_tracked && tracked(p);
  for (YM_Draw_Render* v = views_.head(); v && all_tracked; v = v->next())
    for (void* p : v->display_list()) all_tracked = all_tracked && tracked(p);
  if (all_tracked) return;

  // Some entry is not recognised at once: collect what the drawing's lists hold, once
  // (linear in the drawing, no search per entry).
  std::unordered_set<const void*> held;
  auto take = [&held](const YM_Object_List& list) {
    for (const YM_Object* o = list.get_head(); o; o = o->next()) held.insert(o);
  };
  take(entities);
  take(drawing_->hide_list());
  if (YM_Block* defined = drawing_->temp_block()) take(defined->object_list());
  for (const YM_Object* b = drawing_->block_list().get_head(); b; b = b->next())
    if (b->object_id() == YM_Object::kIdBlock) take(static_cast<const YM_Block*>(b)->object_list());

  auto keep_held = [&](Gx_Void_List& list) {
    for (Gx_Void_Node* n = list.head; n;) {
      Gx_Void_Node* next = n->next;
      if (!tracked(n->data) && !held.count(n->data)) list.remove_node(n);
      n = next;
    }
  };
  keep_held(selection_);
  for (YM_Draw_Render* v = views_.head(); v; v = v->next()) keep_held(v->display_list());
  // The tools dropped their references to entities before the replay
  // (drop_entity_references_), so nothing of theirs can name a departed entity.
}

// ---- view commands -------------------------------------------------------------------------

void YM_Operation::pan_view(const Gx_Pt& from, const Gx_Pt& to) {
  YM_Draw_Render* v = views_.cur();
  if (v && v->pan_view(from, to)) invalidate();
}

void YM_Operation::scale_view(double factor) {
  is_modified_ = true;
  YM_Draw_Render* v = views_.cur();
  if (v && v->scale_view(factor)) invalidate();
}

void YM_Operation::scale_view(double factor, int x, int y) {
  is_modified_ = true;
  YM_Draw_Render* v = views_.cur();
  if (v && v->scale_view(factor, x, y)) invalidate();
}

void YM_Operation::zoom_window(const Gx_Pt& p1, const Gx_Pt& p2, bool shift_by_origin) {
  is_modified_ = true;
  YM_Draw_Render* v = views_.cur();
  if (v && v->zoom_window(p1, p2, shift_by_origin)) invalidate();
}

void YM_Operation::zoom_all() {
  is_modified_ = true;
  if (YM_Draw_Render* v = views_.cur()) v->zoom_all();
}
