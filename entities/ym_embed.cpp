/*
 * Implements a container entity that works through its member list: picking, box building, key
 * points, transforms and int writes go to the ym_container helpers, which receive the container
 * and its own fields. Copying and painting walk the members here. Both hold busy_ through
 * Busy_Guard, so a container reached again through its own members backs out instead of recursing
 * without end. owns_clones_ ties copying to destruction: it is set just when copy_to makes the
 * container, and without it the destructor deletes no member.
 */
#include "entities/ym_embed.h"

#include "core/ym_property_codes.h"
#include "entities/ym_container_p.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"

using ym_container::Busy_Guard;

YM_Embed::~YM_Embed() {
  if (owns_clones_) {
    ym_container::Dying_Scope dying(this);
    ym_container::delete_owned(this, ym_container::distinct_members(members_, this), nullptr);
  }
  members_.remove_all();
}

bool YM_Embed::copy_to(YM_Object*& target) {
  if (target == this) return true;
  YM_Embed* t = nullptr;
  if (target) {
    t = dynamic_cast<YM_Embed*>(target);
    if (!t) return false;
  }
  Busy_Guard guard(busy_);
  if (!guard) return false;  // reached again through its own members: no clone
  if (!t) {
    t = new YM_Embed();
    target = t;
    t->owns_clones_ = true;
    for (void* p : members_) {
      auto* src = static_cast<YM_Drawable*>(p);
      if (!src) continue;
      YM_Object* clone = nullptr;
      // A member may fail after it has made an object, so the other branch deletes whatever clone
      // holds; deleting null does nothing.
      if (src->copy_to(clone) && clone) {
        t->members_.add(clone);
      } else {
        delete clone;
      }
    }
  } else {
    Gx_Void_Node* d = t->members_.head;
    // The shorter list ends the walk: with 3 members here and 2 in the target, the third is not
    // copied and the target keeps its 2.
    for (Gx_Void_Node* s = members_.head; s && d; s = s->next, d = d->next) {
      auto* src = static_cast<YM_Drawable*>(s->data);
      auto* dst = static_cast<YM_Drawable*>(d->data);
      // A target that lists itself is skipped at that index, else a member would be copied over
      // the container being filled.
      if (!src || !dst || dst == t) continue;
      YM_Object* into = dst;
      if (src->copy_to(into)) dst->build_draw();
    }
  }
  t->base_pt_ = base_pt_;
  t->back_color_ = back_color_;
  return YM_Drawable::copy_to(target);
}

Gx_Pt YM_Embed::get_point(int code) const {
  return ym_container::get_point(*this, code);
}

double YM_Embed::get_real(int code) const {
  return ym_container::get_real(*this, code);
}

long YM_Embed::get_int(int code) const {
  return ym_container::get_int(*this, code);
}

const char* YM_Embed::get_string(int code) {
  const char* out = nullptr;
  if (ym_container::get_string(*this, code, out)) return out;
  return YM_Drawable::get_string(code);
}

void YM_Embed::set_real(long code, double value) {
  if (code == ym_group_code::kIgnoredReal) return;
  YM_Drawable::set_real(code, value);
}

void YM_Embed::set_int(long code, long value) {
  ym_container::set_int(*this, members_, back_color_, busy_, code, value);
}

void YM_Embed::set_string(long code, const char* value) {
  if (!value || code == ym_group_code::kIgnoredString) return;
  YM_Drawable::set_string(code, value);
}

void YM_Embed::base_pt(const Gx_Pt& p) {
  // The snapshot comes before the write, so that it holds the old base point.
  bakup();
  base_pt_ = p;
}

char YM_Embed::pick(const Gx_Pt& cursor, Gx_Pt_List&, double, Gx_Pt& snapped, int&, int&) {
  return ym_container::pick(*this, cursor, snapped);
}

void YM_Embed::build_draw() {
  ym_container::build_draw(*this, members_);
}

void YM_Embed::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  ym_container::draw_key_point(*this, dc, view);
}

void YM_Embed::translate(const Gx_Tran& tran, short mode) {
  ym_container::translate(*this, members_, base_pt_, busy_, tran, mode);
}

void YM_Embed::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  Busy_Guard guard(busy_);
  if (!guard) return;
  for (void* p : members_) {
    auto* m = static_cast<YM_Drawable*>(p);
    if (!m || m == this) continue;
    ym_container::color_rule(*this, *m, qdc);
    m->draw(dc, qdc, view);
  }
}
