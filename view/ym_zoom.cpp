// YM_Draw_Render: zoom and pan. Each command changes only the zoom transform Z and then
// rebuilds the drawing-to-screen transform T with compute_transf, which reads the
// translation of Z as drawing units applied before its uniform scale.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ym_drawing.h"
#include "core/ym_object.h"
#include "core/ym_object_list.h"
#include "entities/ym_drawable.h"
#include "platform/gx/gx_env.h"
#include "view/ym_draw_render.h"

namespace {

bool finite(const Gx_Vec& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const Gx_Tran& t) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (!std::isfinite(t.affine(r, c))) return false;
  return finite(t.translation()) && std::isfinite(t.scale());
}

bool finite(const Gx_Rect& b) {
  return std::isfinite(b.lt.x) && std::isfinite(b.lt.y) && std::isfinite(b.rb.x) &&
         std::isfinite(b.rb.y);
}

}  // namespace

bool YM_Draw_Render::try_zoom_transf_(const Gx_Tran& z) {
  if (!finite(z)) return false;
  const Gx_Tran old_zoom = zoom_transf_;
  const Gx_Tran old_transf = transf_;
  zoom_transf_ = z;
  compute_transf();
  // An overflowing product leaves T (or the scale it carries) infinite or NaN: every
  // later paint and mouse point would be poisoned, so the change is taken back.
  if (!finite(transf_)) {
    zoom_transf_ = old_zoom;
    transf_ = old_transf;
    return false;
  }
  return true;
}

bool YM_Draw_Render::scale_view(double f) {
  const RECT& r = qdc_.GetDrawRect();
  const int x = r.left + (r.right - r.left) / 2;
  const int y = r.top + (r.bottom - r.top) / 2;
  return scale_view(f, x, y);
}

bool YM_Draw_Render::scale_view(double f, int x, int y) {
  // A NaN factor passes both limit comparisons; refuse it (and infinities) first.
  if (!std::isfinite(f)) return false;
  const Gx_Tran z0 = zoom_transf_;
  const double s = z0.scale() * f;
  if (!(s >= kScaleViewMin && s <= kScaleViewMax)) return false;

  const Gx_Tran t0 = transf_;
  const Gx_Pt p(x, y, 0.0);
  const Gx_Pt w0 = p * t0.inverse();
  // The zoom alone, to see where the point under p went.
  zoom_transf_ = z0 * scale_transf(f);
  compute_transf();
  const Gx_Pt w1 = p * transf_.inverse();
  zoom_transf_ = z0;
  transf_ = t0;
  // Then shift back by the drift, so that w0 stays under p.
  const Gx_Vec drift(w0.x - w1.x, w0.y - w1.y, w0.z - w1.z);
  if (!finite(drift)) return false;
  return try_zoom_transf_(z0 * scale_transf(f) * translate_transf(drift).inverse());
}

bool YM_Draw_Render::pan_view(const Gx_Pt& from, const Gx_Pt& to) {
  const Gx_Vec v(to.x - from.x, to.y - from.y, to.z - from.z);
  if (!finite(v)) return false;
  return try_zoom_transf_(zoom_transf_ * translate_transf(v));
}

bool YM_Draw_Render::pan_view(Gx_Vec v) {
  if (!finite(v)) return false;
  return try_zoom_transf_(zoom_transf_ * translate_transf(v) * scale_transf(1.0));
}

bool YM_Draw_Render::set_zoom_transf(Gx_Vec& v, double s) {
  if (!std::isfinite(s) || !finite(v)) return false;
  const double scale = zoom_transf_.scale() * s;
  if (!(scale >= kZoomMin && scale <= kZoomMax)) return false;
  return try_zoom_transf_(zoom_transf_ * translate_transf(v) * scale_transf(s));
}

bool YM_Draw_Render::zoom_window(const Gx_Pt& p1, const Gx_Pt& p2, bool shift_by_origin) {
  if (!std::isfinite(p1.x) || !std::isfinite(p1.y) || !std::isfinite(p2.x) || !std::isfinite(p2.y))
    return false;
  const double k0 = transf_.scale();
  const double dxs = std::fabs(p1.x - p2.x) * k0;
  const double dys = std::fabs(p1.y - p2.y) * k0;
  const Gx_Pt g0 = p1 * transf_;
  if (dxs == 0 || dys == 0 || !std::isfinite(dxs) || !std::isfinite(dys)) return false;
  const RECT& r = qdc_.GetDrawRect();
  const double width = static_cast<double>(r.right) - r.left;
  const double height = static_cast<double>(r.bottom) - r.top;
  const double w = width - kZoomWindowMargin;
  const double h = height - kZoomWindowMargin;
  // A window of the margin's size or smaller has no room: a negative factor would
  // otherwise mirror the view.
  if (w <= 0 || h <= 0) return false;
  // With the axes swapped the drawing's x runs down the screen and its y across: the box's
  // width must fit the height and its height the width, or the fitted box overflows.
  const double k = g_x_y_jiaohuan ? std::min(w / dys, h / dxs) : std::min(w / dxs, h / dys);

  // The scale step may be refused by its limits; the box is placed in any case.
  Gx_Vec none;
  bool changed = set_zoom_transf(none, k);
  const Gx_Tran t1 = transf_;
  const Gx_Tran t1_inverse = t1.inverse();
  Gx_Pt target, from;
  if (shift_by_origin) {
    target = g0;
    from = Gx_Pt() * t1;
  } else {
    // The screen box of the two corners, ordered: under a mirrored x or an upward y the
    // first corner is not the left or the lower one.
    const Gx_Pt a = p1 * t1, b = p2 * t1;
    const double left = std::min(a.x, b.x);
    const double e = std::fabs(a.y - b.y);
    POINT origin = ori_pt_;
    if (origin.x == 0 && origin.y == 0)
      origin = g_y_dir ? POINT{kRulerMargin, static_cast<LONG>(height)}
                       : POINT{kRulerMargin, kRulerMargin};
    if (g_y_dir) {
      from = Gx_Pt(left, std::max(a.y, b.y), 0.0);  // the lower edge on screen
      target = Gx_Pt(origin.x, (origin.y + e) / 2, 0.0);
    } else {
      from = Gx_Pt(left, std::min(a.y, b.y), 0.0);  // the upper edge on screen
      target = Gx_Pt(origin.x, origin.y + (h - e) / 2, 0.0);
    }
  }
  Gx_Vec shift(target.x - from.x, target.y - from.y, 0.0);
  shift = shift * t1_inverse;
  changed = set_zoom_transf(shift, 1.0) || changed;
  return changed;
}

bool YM_Draw_Render::zoom_all() {
  YM_Object_List* list = active_list_();
  if (!list) return false;
  bool any = false;
  Gx_Rect all;
  for (YM_Object* o = list->get_head(); o; o = o->next()) {
    if (!o->is_drawable()) continue;
    auto* e = static_cast<YM_Drawable*>(o);
    if (!ym_view_entity_visible(*e, true)) continue;
    const Gx_Rect& b = std::as_const(*e).rect();
    if (e->object_id() == YM_Object::kIdInsert && b.is_degenerate()) continue;
    if (!finite(b)) continue;
    if (!any) {
      all = b;
      any = true;
      continue;
    }
    all.lt.x = std::min(all.lt.x, b.lt.x);
    all.lt.y = std::max(all.lt.y, b.lt.y);
    all.rb.x = std::max(all.rb.x, b.rb.x);
    all.rb.y = std::min(all.rb.y, b.rb.y);
  }
  if (!any) return false;
  coor_lines_.delet_mouse_res();
  const bool changed = zoom_window(all.lt, all.rb, false);
  invalidate();
  return changed;
}
