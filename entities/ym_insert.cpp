#include "entities/ym_insert.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ym_block.h"
#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_draw_node_p.h"
#include "entities/ym_insert_walk_p.h"
#include "entities/ym_minsert.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_qdc.h"
#include "platform/win/gdi_scope.h"

namespace ym_insert_detail {

namespace {

// The blocks being walked by the current draw, pick or explode, outermost first, and the
// colour each insert on the way hands to its byclock members.
struct Walk {
  const YM_Block* blocks[YM_Insert::kMaxNesting];
  long colors[YM_Insert::kMaxNesting];
  int depth = 0;
};
thread_local Walk g_walk;

}  // namespace

Walk_Guard::Walk_Guard(const YM_Block* block, long color) {
  Walk& w = g_walk;
  if (!block || w.depth >= YM_Insert::kMaxNesting) return;
  for (int i = 0; i < w.depth; ++i)
    if (w.blocks[i] == block) return;  // the block shows itself: cut here
  w.blocks[w.depth] = block;
  w.colors[w.depth] = color;
  ++w.depth;
  entered_ = true;
}

Walk_Guard::~Walk_Guard() {
  if (entered_) --g_walk.depth;
}

bool walking() {
  return g_walk.depth > 0;
}

long outer_color() {
  return g_walk.depth > 0 ? g_walk.colors[g_walk.depth - 1] : 0;
}

bool finite_tran(const Gx_Tran& t) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (!std::isfinite(t.affine(r, c))) return false;
  const Gx_Vec v = t.translation();
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool invertible_in_plane(const Gx_Tran& t) {
  if (!finite_tran(t)) return false;
  const double a = t.affine(0, 0), b = t.affine(0, 1), c = t.affine(1, 0), d = t.affine(1, 1);
  const double n0 = std::hypot(a, b), n1 = std::hypot(c, d);
  if (!(n0 > 0.0) || !(n1 > 0.0)) return false;
  // Relative to the row lengths, so that tiny but regular inserts stay pickable.
  return std::fabs(a * d - b * c) > 1e-12 * n0 * n1;
}

bool box_meets(const Gx_Rect& box, const Gx_Rect& visible) {
  const double x0 = std::min(box.lt.x, box.rb.x), x1 = std::max(box.lt.x, box.rb.x);
  const double y0 = std::min(box.lt.y, box.rb.y), y1 = std::max(box.lt.y, box.rb.y);
  // A box that is not finite is never culled: its member decides what to paint.
  if (!(x0 <= x1) || !(y0 <= y1)) return true;
  return x0 <= visible.rb.x && x1 >= visible.lt.x && y0 <= visible.lt.y && y1 >= visible.rb.y;
}

}  // namespace ym_insert_detail

using ym_insert_detail::finite_tran;
using ym_insert_detail::Walk_Guard;

namespace {

// Insert form of a composed transform: signed scales, angle and point such that the
// insert's composition gives `c` again. Answers false when none exists: the linear part
// shears (unequal scales over a turned insert), flattens a row to nothing or leaves the
// drawing plane. `negative_x` asks for a negative x scale (the form that keeps a
// mirrored member mirrored in X).
struct Insert_Form {
  Gx_Pt point;
  double angle = 0.0;
  double scale[3] = {1.0, 1.0, 1.0};
};

bool insert_form(const Gx_Tran& c, bool negative_x, Insert_Form& out) {
  if (!finite_tran(c)) return false;
  const double eps = 1e-9;
  const double a00 = c.affine(0, 0), a01 = c.affine(0, 1), a10 = c.affine(1, 0),
               a11 = c.affine(1, 1), a22 = c.affine(2, 2);
  const double n0 = std::hypot(a00, a01), n1 = std::hypot(a10, a11);
  if (!(n0 > 0.0) || !(n1 > 0.0) || !(a22 > 0.0)) return false;
  const double off_plane = std::fabs(c.affine(0, 2)) + std::fabs(c.affine(1, 2)) +
                           std::fabs(c.affine(2, 0)) + std::fabs(c.affine(2, 1));
  if (off_plane > eps * (n0 + n1 + a22)) return false;
  if (std::fabs(a00 * a10 + a01 * a11) > eps * n0 * n1) return false;  // a shear
  const double sx = negative_x ? -n0 : n0;
  const double angle = std::atan2(a01 / sx, a00 / sx);
  const double sy = -a10 * std::sin(angle) + a11 * std::cos(angle);
  const Gx_Vec t = c.translation();
  out.point = Gx_Pt(t.x, t.y, t.z);
  out.angle = angle;
  out.scale[0] = sx;
  out.scale[1] = sy;
  out.scale[2] = a22;
  return true;
}

bool is_insert(const YM_Object* o) {
  return o->object_id() == YM_Object::kIdInsert || o->object_id() == YM_Object::kIdMinsert;
}

// One explosion: clones appended to the drawing's active list and to out.
struct Explosion {
  YM_Drawing* drawing;
  Gx_Void_List& out;

  void place(YM_Drawable* clone) {
    clone->build_draw();
    drawing->get_active_object_list().add_tail(clone);
    out.add(clone);
  }

  // The members of block, shown through f (block space, before B, to drawing space),
  // with `color` for the byclock members.
  void block(YM_Block* block, const Gx_Tran& f, long color) {
    Walk_Guard guard(block, color);
    if (!guard) return;
    // Only the members there now: clones may join this very list (the block being
    // defined is the drawing's active list).
    std::vector<YM_Drawable*> members;
    members.reserve(static_cast<size_t>(block->object_list().count()));
    for (YM_Object* o = block->object_list().get_head(); o; o = o->next())
      if (o->is_drawable()) members.push_back(static_cast<YM_Drawable*>(o));
    const Gx_Tran m = block->tran() * f;
    for (YM_Drawable* member : members) {
      const long member_color = member->general().byclock() ? color : member->general().color();
      if (is_insert(member)) {
        nested(static_cast<YM_Insert*>(member), m, member_color);
        continue;
      }
      YM_Object* clone = nullptr;
      if (!member->copy_to(clone) || !clone) {
        delete clone;
        continue;
      }
      auto* e = static_cast<YM_Drawable*>(clone);
      if (member->general().byclock()) e->general().color(color);
      e->translate(m, 0);
      place(e);
    }
  }

  // A member insert (or array) of a block shown through m.
  void nested(YM_Insert* member, const Gx_Tran& m, long color) {
    const double* s = member->scale();
    Insert_Form form;
    const bool expressible = s[0] != 0.0 && s[1] != 0.0 &&
                             insert_form(member->compose(member->point()) * m, s[0] < 0.0, form);
    if (expressible) {
      YM_Object* clone = nullptr;
      if (!member->copy_to(clone) || !clone) {
        delete clone;
        return;
      }
      auto* c = static_cast<YM_Insert*>(clone);
      if (member->general().byclock()) c->general().color(color);
      c->point(form.point);
      c->angle(form.angle);
      c->scale(form.scale);
      if (auto* array = dynamic_cast<YM_Minsert*>(c)) {
        // The grid runs along the array's axes, which the composition scales by the ratio
        // of the new scale to the old.
        array->column_distance(array->column_distance() * form.scale[0] / s[0]);
        array->row_distance(array->row_distance() * form.scale[1] / s[1]);
      }
      place(c);
      return;
    }
    // No insert form: its own members come out instead, through its composition.
    YM_Block* inner = member->block();
    if (!inner) return;
    member->build_transf();
    if (!finite_tran(member->trans())) return;
    if (auto* array = dynamic_cast<YM_Minsert*>(member)) {
      for (unsigned long k = 0; k < array->cell_count(); ++k)
        block(inner, array->cell_tran(k) * m, color);
    } else {
      block(inner, member->trans() * m, color);
    }
  }
};

}  // namespace

// ---- construction and copies ---------------------------------------------------------------

std::unordered_set<const YM_Insert*>& YM_Insert::live_() {
  // Never destroyed: inserts that outlive static destruction still leave it safely.
  static auto* live = new std::unordered_set<const YM_Insert*>();
  return *live;
}

YM_Insert::YM_Insert() {
  live_().insert(this);
}

YM_Insert::YM_Insert(Gx_Pt point, double angle, double x_scale, double y_scale, double z_scale)
    : point_(point), angle_(angle), scale_{x_scale, y_scale, z_scale} {
  live_().insert(this);
}

YM_Insert::YM_Insert(const YM_Insert& other)
    : YM_Drawable(other),
      point_(other.point_),
      angle_(other.angle_),
      scale_{other.scale_[0], other.scale_[1], other.scale_[2]},
      block_(other.block_),
      trans_(other.trans_),
      display_flag_(other.display_flag_),
      explode_list_(other.explode_list_),
      back_color_(other.back_color_) {
  live_().insert(this);
}

YM_Insert::~YM_Insert() {
  live_().erase(this);
}

bool YM_Insert::copy_to(YM_Object*& target) {
  if (!target) target = new YM_Insert(point_, angle_, scale_[0], scale_[1], scale_[2]);
  auto* t = dynamic_cast<YM_Insert*>(target);
  if (!t) return false;
  t->block_ = block_;
  t->angle_ = angle_;
  t->scale(scale_);
  t->point_ = point_;
  t->back_color_ = back_color_;
  t->display_flag_ = display_flag_;
  return YM_Drawable::copy_to(target);
}

// ---- property protocol -------------------------------------------------------------------

Gx_Pt YM_Insert::get_point(int code) const {
  if (code == ym_insert_code::kPoint) return point_;
  return YM_Drawable::get_point(code);
}

double YM_Insert::get_real(int code) const {
  switch (code) {
    case ym_insert_code::kAngle:
      return angle_;
    case ym_insert_code::kScaleX:
      return scale_[0];
    case ym_insert_code::kScaleY:
      return scale_[1];
    case ym_insert_code::kScaleZ:
      return scale_[2];
    default:
      return YM_Drawable::get_real(code);
  }
}

long YM_Insert::get_int(int code) const {
  if (code == ym_insert_code::kDisplayFlag) {
    display_flag_ = true;
    return 1;
  }
  return YM_Drawable::get_int(code);
}

const char* YM_Insert::get_string(int code) {
  if (code == ym_insert_code::kBlockName) return block_ ? block_->name().ascii() : nullptr;
  return YM_Drawable::get_string(code);
}

void YM_Insert::set_real(long code, double value) {
  // Every real write keeps its step, so undo puts the old value back.
  modify_real(static_cast<int>(code), value);
  switch (code) {
    case ym_insert_code::kAngle:
      angle_ = value;
      return;
    case ym_insert_code::kScaleX:
      scale_[0] = value;
      return;
    case ym_insert_code::kScaleY:
      scale_[1] = value;
      return;
    case ym_insert_code::kScaleZ:
      scale_[2] = value;
      return;
    default:
      YM_Drawable::set_real(code, value);
  }
}

void YM_Insert::set_int(long code, long value) {
  // The base writer takes the snapshot; it must see the insert before the change.
  YM_Drawable::set_int(code, value);
  if (code == ym_insert_code::kDisplayFlag) {
    display_flag_ = value == 1;
  } else if (code == ym_insert_code::kBackColor) {
    back_color_ = value;
  }
}

void YM_Insert::set_point(long code, const Gx_Pt& value) {
  if (code != ym_insert_code::kPoint) return;
  modify_point(static_cast<int>(code), value);
  point_ = value;
}

// ---- binding and composition -------------------------------------------------------------

void YM_Insert::block(YM_String name, YM_Drawing& drawing) {
  const char* text = name.ascii();
  if (!text || !*text) {
    block_ = nullptr;
    return;
  }
  block_ = drawing.find_block(text);
  if (block_) return;
  block_ = new YM_Block(Gx_Pt(), name, YM_String(g_new_block_desc));
  drawing.block_list().add_tail(block_);
}

Gx_Tran YM_Insert::compose(const Gx_Pt& at) const {
  const double sz = scale_[2] == 0.0 ? 1.0 : scale_[2];
  Gx_Tran t = scale_transf(std::fabs(scale_[0]), std::fabs(scale_[1]), std::fabs(sz));
  if (scale_[0] < 0.0) t *= reflect_transf(Gx_Vec(1, 0, 0));
  if (scale_[1] < 0.0) t *= reflect_transf(Gx_Vec(0, 1, 0));
  t *= rotate_transf(angle_, Gx_Vec(0, 0, 1));
  t *= translate_transf(at - Gx_Pt());
  return t;
}

void YM_Insert::build_transf() {
  trans_ = compose(point_);
}

bool YM_Insert::shows_block() const {
  if (!block_ || block_->object_list().count() == 0) return false;
  return !same_point(block_->rect().lt, block_->rect().rb);
}

void YM_Insert::build_draw() {
  if (!shows_block()) return;
  build_transf();
  if (!finite_tran(trans_)) return;
  Gx_Rect r = block_->rect();
  r.translate(trans_);
  rect() = r;
}

// ---- painting ----------------------------------------------------------------------------

void YM_Insert::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  if (!dc) return;
  api_ym_draw_point(dc, point_ * view, 0, 3, 0);
}

void YM_Insert::draw_members(HDC dc, Gx_Qdc& qdc, Gx_Tran& view, bool set_colors) {
  // A byclock insert drawn as a member of another hands that insert's colour on.
  const long color = general().byclock() && ym_insert_detail::walking()
                         ? ym_insert_detail::outer_color()
                         : general().color();
  Walk_Guard guard(block_, color);
  if (!guard) return;
  // Into the surface, members wholly outside its device rectangle are skipped: the
  // rectangle (grown by a margin for wide pens and markers) is taken into block space
  // once per shown transform and compared with the members' own boxes.
  RECT device{0, 0, 0, 0};
  const bool cull = !dc && qdc.GetDC() && qdc.GetDrawRect().right > qdc.GetDrawRect().left &&
                    qdc.GetDrawRect().bottom > qdc.GetDrawRect().top;
  if (cull) device = qdc.GetDrawRect();
  const Gx_Tran b = block_->tran();
  const int shown = shown_count();
  for (int k = 0; k < shown; ++k) {
    Gx_Tran m = b * shown_tran(k) * view;
    Gx_Rect visible;
    const bool cull_here = cull && ym_insert_detail::invertible_in_plane(m);
    if (cull_here) {
      constexpr double kMargin = 16.0;  // pixels
      const Gx_Tran inv = m.inverse();
      const double l = device.left - kMargin, r = device.right + kMargin;
      const double t = device.top - kMargin, bt = device.bottom + kMargin;
      const Gx_Pt corners[4] = {Gx_Pt(l, t) * inv, Gx_Pt(r, t) * inv, Gx_Pt(r, bt) * inv,
                                Gx_Pt(l, bt) * inv};
      visible.init_by_pts(corners, 4);
    }
    for (YM_Object* o = block_->object_list().get_head(); o; o = o->next()) {
      if (!o->is_drawable()) continue;
      auto* member = static_cast<YM_Drawable*>(o);
      if (cull_here && !ym_insert_detail::box_meets(member->rect(), visible)) continue;
      if (!dc && set_colors) {
        if (member->general().byclock()) {
          if (YM_Draw_Node* node = member->draw_node()) node->color(color);
          qdc.SetColor(static_cast<COLORREF>(color), true);
        } else {
          qdc.SetColor(static_cast<COLORREF>(member->general().color()), true);
        }
      }
      member->draw(dc, qdc, m);
    }
  }
}

void YM_Insert::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  if (!shows_block() || !finite_tran(trans_)) return;
  if (!dc && back_color_ != -1 && !general().layer() && status() == 2 && qdc.GetDC()) {
    const YM_System_Setting* settings = ym_active_settings();
    if (settings && settings->get_bool_val(ym_switch_key::kInsertBackFill)) {
      using ym_draw_node_detail::to_device;
      const Gx_Pt a = rect().lt * view;
      const Gx_Pt c = rect().rb * view;
      // Ordered corners: a mirroring or turning view swaps them.
      const RECT box{to_device(std::min(a.x, c.x)), to_device(std::min(a.y, c.y)),
                     to_device(std::max(a.x, c.x)), to_device(std::max(a.y, c.y))};
      ym_win::GdiOwned<HBRUSH> brush(CreateSolidBrush(static_cast<COLORREF>(back_color_)));
      if (brush) FillRect(qdc.GetDC(), &box, brush.get());
    }
  }
  draw_members(dc, qdc, view, true);
}

// ---- picking, moving, explosion --------------------------------------------------------------

char YM_Insert::pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
                     int& snap_type, int& sub_type) {
  if (!block_) return 0;
  Walk_Guard guard(block_, general().color());
  if (!guard) return 0;
  const Gx_Tran b = block_->tran();
  const int shown = shown_count();
  for (int k = 0; k < shown; ++k) {
    const Gx_Tran f = b * shown_tran(k);
    // A flattened transform has no inverse: nothing of it can be hit.
    if (!ym_insert_detail::invertible_in_plane(f)) continue;
    const Gx_Tran inv = f.inverse();
    const Gx_Pt c = cursor * inv;
    const double t = tolerance * inv.scale();
    for (YM_Object* o = block_->object_list().get_head(); o; o = o->next()) {
      if (!o->is_drawable()) continue;
      if (static_cast<YM_Drawable*>(o)->pick(c, picked, t, snapped, snap_type, sub_type)) {
        snapped = snapped * f;
        return 1;
      }
    }
  }
  return 0;
}

void YM_Insert::translate(const Gx_Tran& tran, short mode) {
  if (tran.is_rotate()) {
    const Gx_Affine a = tran.affine();
    angle_ +=
        angle_between(Gx_Vec(1, 0, 0), normalise(Gx_Vec(a[0][0], a[0][1], 0.0)), Gx_Vec(0, 0, 1));
  }
  point_ *= tran;
  YM_Drawable::translate(tran, mode);
  if (mode == 1) build_transf();
}

void YM_Insert::explode(YM_Drawing* drawing, Gx_Void_List& out) {
  if (!drawing || !block_ || block_->object_list().count() == 0) return;
  build_transf();
  if (!finite_tran(trans_)) return;
  Explosion explosion{drawing, out};
  const int shown = shown_count();
  for (int k = 0; k < shown; ++k) explosion.block(block_, shown_tran(k), general().color());
}
