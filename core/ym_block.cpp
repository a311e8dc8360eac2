/*
 * Builds, copies, measures and destroys blocks, and lists the inserts that show them. The base
 * point and its translation are set together, so the box that build_draw unites from the members
 * ends up relative to the base point. A flag decides whether a block deletes its members: copy
 * construction and assignment clear it, while copy_to into null fills a new block with clones it
 * owns. A borrowing copy must not use its member list once the owner is gone.
 */
#include "core/ym_block.h"

#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_layer.h"
#include "core/ym_services_p.h"
#include "platform/gx/gx_void_list.h"

namespace {

Gx_Tran base_tran(const Gx_Pt& base) {
  return translate_transf(-base.x, -base.y, -base.z);
}

}  // namespace

// ---- YM_Block --------------------------------------------------------------------------

YM_Block::YM_Block() : name_(g_default_block_name), desc_(g_default_block_desc) {}

YM_Block::YM_Block(Gx_Pt base, YM_String name, YM_String desc)
    : base_pos_(base), name_(name), desc_(desc), tran_(base_tran(base)) {
  if (name_.length() == 0) name_ = g_noname_block_name;
}

YM_Block::YM_Block(const YM_Block& other)
    : YM_Attribute(other),
      base_pos_(other.base_pos_),
      name_(other.name_),
      desc_(other.desc_),
      member_list_(other.member_list_),
      tran_(other.tran_),
      rect_(other.rect_),
      owns_members_(false) {}

YM_Block& YM_Block::operator=(const YM_Block& other) {
  if (this == &other) return *this;
  // Owned members go first, while the list still points at them; once it is overwritten below,
  // this block could no longer reach them. The self-check keeps a block from deleting the members
  // it is about to copy.
  if (owns_members_) member_list_.kill_all();
  YM_Attribute::operator=(other);
  base_pos_ = other.base_pos_;
  name_ = other.name_;
  desc_ = other.desc_;
  member_list_ = other.member_list_;
  tran_ = other.tran_;
  rect_ = other.rect_;
  owns_members_ = false;
  return *this;
}

YM_Block::~YM_Block() {
  if (owns_members_) member_list_.kill_all();
}

void YM_Block::base_pos(const Gx_Pt& p) {
  base_pos_ = p;
  tran_ = base_tran(p);
}

bool YM_Block::copy_to(YM_Object*& target) {
  if (target) {
    if (target == this || target->object_id() != kIdBlock) return true;
    YM_Block* t = static_cast<YM_Block*>(target);
    t->name_ = name_;
    t->desc_ = desc_;
    // Goes through the setter so that tran_ follows the new base point.
    t->base_pos(base_pos_);
    t->rect_ = rect_;
    return YM_Object::copy_to(target);
  }
  YM_Block* b = new YM_Block();
  b->name_ = name_;
  b->desc_ = desc_;
  b->base_pos(base_pos_);
  for (YM_Object* m = member_list_.get_head(); m; m = m->next()) {
    YM_Object* clone = nullptr;
    m->copy_to(clone);
    if (clone) b->member_list_.add_tail(clone);
  }
  target = b;
  return true;
}

void YM_Block::build_draw() {
  if (!member_list_.get_head()) return;
  // The first entity seeds both corners, so the default corner values never enter the union.
  bool first = true;
  Gx_Pt lt, rb;
  const YM_Entity_Services& entities = ym_entity_services();
  for (YM_Object* m = member_list_.get_head(); m; m = m->next()) {
    if (!m->is_drawable()) continue;  // only entities have boxes
    const YM_Layer* layer = entities.layer(m);
    const bool rebuild =
        layer ? (layer->visibility() && !layer->freeze()) : entities.status(m) != 0;
    if (rebuild) entities.build_draw(m);
    const Gx_Rect& r = entities.rect(m);
    if (first) {
      lt = r.lt;
      rb = r.rb;
      first = false;
      continue;
    }
    // Here y grows upwards: lt takes the smallest x and largest y, rb the opposite. Boxes
    // (0,5)-(4,0) and (-1,3)-(2,-2) unite to (-1,5)-(4,-2); base point (1,1) then moves that to
    // (-2,4)-(3,-3).
    if (r.lt.x < lt.x) lt.x = r.lt.x;
    if (r.lt.y > lt.y) lt.y = r.lt.y;
    if (r.rb.x > rb.x) rb.x = r.rb.x;
    if (r.rb.y < rb.y) rb.y = r.rb.y;
  }
  if (first) return;  // no entity among the members
  rect_.set_two_points(lt, rb);
  rect_.translate(tran_);
}

bool YM_Block::get_insert_list(YM_Drawing* drawing, Gx_Void_List& out) const {
  // Cleared before the null check, so a null drawing leaves no earlier results behind.
  out.remove_all();
  if (!drawing) return false;
  for (YM_Object* o = drawing->open_obj_list().get_head(); o; o = o->next()) {
    if (o->object_id() != kIdInsert) continue;
    if (ym_entity_services().insert_block(o) == this) out.add(o);
  }
  return !out.is_empty();
}

// ---- YM_Block_Name, YM_Block_Begin -----------------------------------------------------

YM_Block_Name::YM_Block_Name(YM_Drawing& drawing, const char* name)
    : name_(name), block_(drawing.find_block(name)) {}

YM_Block_Begin::YM_Block_Begin(Gx_Pt base, const char* name, YM_String desc)
    : base_pos_(base), name_(name), desc_(desc) {}
