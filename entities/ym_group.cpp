/*
 * Implements a container entity that can be painted member by member or filled as one path, and
 * that passes pattern properties on to a hatch among its members. Copying into an existing group
 * makes its list follow the source; members that lose their place are handed to retire_displaced
 * together with the target's retired_ list, and the destructor later treats both lists as one.
 * copy_to and draw hold busy_ through Busy_Guard, while set_int and translate hand it to the
 * shared helpers, because a group may be reached again through its own members.
 */
#include "entities/ym_group.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "core/ym_object_list.h"
#include "core/ym_property_codes.h"
#include "entities/ym_container_p.h"
#include "entities/ym_pattern_services_p.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"

using ym_container::Busy_Guard;

namespace {

YM_Drawable* as_entity(void* p) {
  return static_cast<YM_Drawable*>(p);
}

// A clone of member (null when its class makes none), not built.
YM_Drawable* clone_of(YM_Drawable* member) {
  YM_Object* clone = nullptr;
  // A member may fail after making an object; deleting it here leaves callers with either null or
  // a complete clone.
  if (!member->copy_to(clone) || !clone) {
    delete clone;
    return nullptr;
  }
  return static_cast<YM_Drawable*>(clone);
}

}  // namespace

YM_Group::YM_Group() {
  const YM_Pattern_Services& patterns = ym_pattern_services();
  // The services table may have no make entry, which is why copy_to and the destructor test
  // hatch_type_ before using it.
  if (patterns.make) hatch_type_ = patterns.make();
}

YM_Group::~YM_Group() {
  {
    // The inner block ends this scope before the lists are emptied and the pattern is destroyed.
    ym_container::Dying_Scope dying(this);
    // Joining the lists first lets one pass cover both; separate passes could hand the same entity
    // to delete_owned twice.
    members_.append(retired_);
    ym_container::delete_owned(this, ym_container::distinct_members(members_, this), nullptr);
  }
  members_.remove_all();
  retired_.remove_all();
  const YM_Pattern_Services& patterns = ym_pattern_services();
  if (hatch_type_ && patterns.destroy) patterns.destroy(hatch_type_);
  hatch_type_ = nullptr;
}

// ---- copies ------------------------------------------------------------------------------

void YM_Group::restore_members_into(YM_Group& target) {
  Gx_Void_List& dst = target.members_;
  std::vector<YM_Drawable*> displaced;
  // Equal counts let the target's entities stay where they are, so pointers to them remain good.
  // With 2 members in the target and 3 here, both old ones are displaced and up to 3 clones take
  // their place.
  if (dst.count == members_.count) {
    // In place: each member copies itself into the target's member at its index.
    Gx_Void_Node* d = dst.head;
    for (Gx_Void_Node* s = members_.head; s && d; s = s->next, d = d->next) {
      YM_Drawable* src = as_entity(s->data);
      YM_Drawable* old = as_entity(d->data);
      // A null slot in the source leaves the target's entry at that index as it is.
      if (!src) continue;
      // A target listed among its own members must not be copied into, as that would overwrite the
      // group being restored.
      if (old && old != &target) {
        YM_Object* into = old;
        // A refusal, such as a group's answer to a target of another class, falls through to
        // replacement by a clone.
        if (src->copy_to(into)) {
          old->build_draw();
          continue;
        }
      }
      YM_Drawable* clone = clone_of(src);
      if (!clone) continue;
      clone->build_draw();
      // Only noted here: retire_displaced runs at the end, when the target's new list is complete
      // and can be passed to it.
      if (old) displaced.push_back(old);
      d->data = clone;
    }
  } else {
    // The old members are collected before the list is emptied, since their pointers could not be
    // found afterwards.
    for (void* p : dst)
      if (p) displaced.push_back(as_entity(p));
    dst.remove_all();
    for (void* p : members_) {
      YM_Drawable* src = as_entity(p);
      if (!src) continue;
      if (YM_Drawable* clone = clone_of(src)) {
        clone->build_draw();
        dst.add(clone);
      }
    }
  }
  if (!displaced.empty()) ym_container::retire_displaced(&target, displaced, dst, target.retired_);
}

bool YM_Group::copy_to(YM_Object*& target) {
  if (target == this) return true;
  YM_Group* t = nullptr;
  if (target) {
    t = dynamic_cast<YM_Group*>(target);
    if (!t) return false;
  }
  Busy_Guard guard(busy_);
  if (!guard) return false;  // reached again through its own members: no clone
  if (!t) {
    t = new YM_Group();
    target = t;
    for (void* p : members_) {
      YM_Drawable* src = as_entity(p);
      if (!src) continue;
      // Unlike the clones placed by restore_members_into, these are not built here.
      if (YM_Drawable* clone = clone_of(src)) t->members_.add(clone);
    }
  } else {
    restore_members_into(*t);
  }
  t->fill_ = fill_;
  t->scale_ = scale_;
  t->angle_ = angle_;
  t->base_pt_ = base_pt_;
  t->back_color_ = back_color_;
  const YM_Pattern_Services& patterns = ym_pattern_services();
  // Only set_scale is tested, so a services table that provides it must provide scale, set_angle
  // and angle too.
  if (hatch_type_ && t->hatch_type_ && patterns.set_scale) {
    patterns.set_scale(t->hatch_type_, patterns.scale(hatch_type_));
    patterns.set_angle(t->hatch_type_, patterns.angle(hatch_type_));
  }
  return YM_Drawable::copy_to(target);
}

// ---- property protocol -------------------------------------------------------------------

YM_Drawable* YM_Group::find_hatch(const Gx_Void_List& list) {
  // Depth first over nested groups; each group is looked into once, so a group among its
  // own members ends the walk.
  std::vector<Gx_Void_Node*> stack;
  std::unordered_set<const void*> entered;
  Gx_Void_Node* n = list.head;
  // The stack holds the node at which to resume after a nested group. For the list line, group
  // (arc, hatch A), hatch B, the walk stores the node of hatch B, enters the group and answers
  // hatch A.
  for (;;) {
    if (!n) {
      if (stack.empty()) return nullptr;
      n = stack.back();
      stack.pop_back();
      continue;
    }
    YM_Drawable* e = as_entity(n->data);
    Gx_Void_Node* next = n->next;
    if (e) {
      if (e->object_id() == kIdHatch) return e;
      if (e->object_id() == kIdGroup && entered.insert(e).second) {
        const auto* g = static_cast<const YM_Group*>(e);
        // next is null when the group ends its list; popping it later leads to the next pop or,
        // with an empty stack, to the null answer.
        stack.push_back(next);
        n = g->members_.head;
        continue;
      }
    }
    n = next;
  }
}

Gx_Pt YM_Group::get_point(int code) const {
  return ym_container::get_point(*this, code);
}

double YM_Group::get_real(int code) const {
  if (code == ym_group_code::kPatternScale) {
    const YM_Drawable* h = find_hatch();
    // Without a hatch the scale reads 0.0 and the base is not asked, whereas the pattern name in
    // get_string falls back to the base.
    return h ? h->get_real(code) : 0.0;
  }
  return ym_container::get_real(*this, code);
}

long YM_Group::get_int(int code) const {
  return ym_container::get_int(*this, code);
}

const char* YM_Group::get_string(int code) {
  const char* out = nullptr;
  if (ym_container::get_string(*this, code, out)) return out;
  if (code == ym_group_code::kPatternName) {
    if (YM_Drawable* h = find_hatch()) return h->get_string(code);
  }
  return YM_Drawable::get_string(code);
}

void YM_Group::set_real(long code, double value) {
  if (code == ym_group_code::kIgnoredReal) return;
  if (code == ym_group_code::kPatternScale) {
    if (YM_Drawable* h = find_hatch()) h->set_real(code, value);
    // Without a hatch the write is dropped; the base does not see this code.
    return;
  }
  YM_Drawable::set_real(code, value);
}

void YM_Group::set_int(long code, long value) {
  ym_container::set_int(*this, members_, back_color_, busy_, code, value);
}

void YM_Group::set_string(long code, const char* value) {
  if (!value || code == ym_group_code::kIgnoredString) return;
  if (code == ym_group_code::kPatternName || code == ym_group_code::kPatternDefinition) {
    if (YM_Drawable* h = find_hatch()) h->set_string(code, value);
    return;
  }
  YM_Drawable::set_string(code, value);
}

void YM_Group::base_pt(const Gx_Pt& p) {
  bakup();
  base_pt_ = p;
}

// ---- geometry and painting ---------------------------------------------------------------

char YM_Group::pick(const Gx_Pt& cursor, Gx_Pt_List&, double, Gx_Pt& snapped, int&, int&) {
  return ym_container::pick(*this, cursor, snapped);
}

void YM_Group::build_draw() {
  ym_container::build_draw(*this, members_);
}

void YM_Group::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  ym_container::draw_key_point(*this, dc, view);
}

void YM_Group::translate(const Gx_Tran& tran, short mode) {
  ym_container::translate(*this, members_, base_pt_, busy_, tran, mode);
}

void YM_Group::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  Busy_Guard guard(busy_);
  if (!guard) return;  // reached again through its own members
  if (!fill_) {
    for (void* p : members_) {
      YM_Drawable* m = as_entity(p);
      if (!m || m == this) continue;
      ym_container::color_rule(*this, *m, qdc);
      // While rubbering, a hatch is shown by its box alone and its own draw is skipped. The
      // corners are taken through the view, and the surface's DC stands in when no dc was given.
      if (m->object_id() == kIdHatch && g_is_rubbering) {
        const Gx_Rect& r = std::as_const(*m).rect();
        api_ym_draw_rect(dc ? dc : qdc.GetDC(), r.lt * view, r.rb * view, 0.0, 0, 0xC0C0C0);
        continue;
      }
      m->draw(dc, qdc, view);
    }
    return;
  }
  // One path of every member, stroked with the current pen and filled with the group's
  // colour. Into the surface (no dc given) the path is made on its memory DC and each
  // member takes its colour by the colour rule; onto a given dc with the caller's pen.
  const bool into_surface = !dc;
  HDC target = into_surface ? qdc.GetDC() : dc;
  if (!target) return;
  long color = general().color();
  if (color == 0xFFFFFF) color = 0;  // white would vanish on white paper: filled black
  // The brush must live until StrokeAndFillPath, which fills with the brush current in the DC.
  ym_win::ScopedBrush brush(target, CreateSolidBrush(static_cast<COLORREF>(color)));
  BeginPath(target);
  for (void* p : members_) {
    YM_Drawable* m = as_entity(p);
    if (!m || m == this) continue;
    if (into_surface) ym_container::color_rule(*this, *m, qdc);
    // Members get target, not dc: with a null dc an entity such as YM_Geom would paint into the
    // surface and add nothing to the path.
    m->draw(target, qdc, view);
  }
  // The path must be ended before it can be painted. StrokeAndFillPath then closes open figures
  // with a straight edge, so an unclosed outline is filled as well.
  EndPath(target);
  StrokeAndFillPath(target);
}
