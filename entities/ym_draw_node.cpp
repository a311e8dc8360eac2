/*
 * Carries the shared work of display nodes: turning drawing points into device points, adjusting
 * colours to the active background, keeping the owned box and moving stored geometry. Setting a
 * colour through color(long) may change the stored value at once, while display_color only
 * substitutes a value for one paint. Box building and moving are tied together: translate_geometry
 * rebuilds an existing box through the virtual build_rect after the points have moved.
 */
#include "entities/ym_draw_node.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ym_context.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_draw_lines_set.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_draw_list.h"
#include "entities/ym_draw_node_p.h"
#include "entities/ym_draw_nodes.h"
#include "entities/ym_draw_point.h"
#include "entities/ym_draw_solid.h"
#include "entities/ym_drawable.h"
#include "platform/win/gdi.h"

namespace ym_draw_node_detail {

LONG to_device(double v) {
  // NaN alone differs from itself; it must leave here because clamp would pass it on to an
  // undefined integer cast. The limit is 2^30 - 1, so even the difference of two clamped
  // coordinates fits a 32-bit LONG.
  if (!(v == v)) return 0;
  const double lim = 1073741823.0;
  return static_cast<LONG>(std::clamp(v, -lim, lim));
}

POINT* device_points(const Gx_Pt* pts, int n, const Gx_Tran& view, int extra) {
  // One buffer for every paint call: painting runs on the GUI thread only and no caller
  // holds the result across another call, so it is grown once and then reused.
  static std::vector<POINT> buffer;
  n = std::max(n, 0);
  const std::size_t need =
      static_cast<std::size_t>(n) + static_cast<std::size_t>(std::max(extra, 0));
  // Growth at least doubles: size 100 with a need of 120 becomes 200. The buffer never shrinks,
  // and growing invalidates earlier pointers.
  if (buffer.size() < need) buffer.resize(std::max(need, buffer.size() * 2));
  for (int i = 0; i < n; ++i) buffer[static_cast<std::size_t>(i)] = device_point(pts[i], view);
  return buffer.data();
}

long active_setting(int index, long fallback) {
  const YM_System_Setting* settings = ym_active_settings();
  return settings ? settings->get_long_val(index) : fallback;
}

bool has_background() {
  return ym_active_settings() != nullptr;
}

long background() {
  return ym_active_settings()->get_long_val(ym_long_key::kBackgroundColor);
}

COLORREF display_color(long c) {
  if (has_background() && c == background()) return static_cast<COLORREF>(~c & 0xFFFFFF);
  return static_cast<COLORREF>(c);
}

HBRUSH create_fill_brush(const YM_Drawable* owner, COLORREF c) {
  if (owner && owner->general().layer() == nullptr && owner->is_selected())
    return CreateHatchBrush(HS_BDIAGONAL, static_cast<COLORREF>(active_setting(
                                              ym_long_key::kSelectionColor, 0x0000FF)));
  return CreateSolidBrush(c);
}

}  // namespace ym_draw_node_detail

YM_Draw_Node::~YM_Draw_Node() {
  clear_rect_();
  prev_ = nullptr;
  next_ = nullptr;
  drawable_ = nullptr;
}

void YM_Draw_Node::draw(Gx_Qdc&, const Gx_Tran&) const {}
void YM_Draw_Node::draw(HDC, const Gx_Tran&) const {}
void YM_Draw_Node::build_rect() {}
bool YM_Draw_Node::pick(const Gx_Pt&, Gx_Pt&, double) const {
  return false;
}

void YM_Draw_Node::color(long c) {
  color_ = c;
  build_color();
}

void YM_Draw_Node::build_color() {
  using namespace ym_draw_node_detail;
  if (!has_background()) return;
  // Plain signed difference of the two COLORREF values, as stored.
  const long diff = color_ - background();
  // With background 0, colour 80 becomes 0xFFFFAF, while 100 is kept.
  if (diff > -100 && diff < 100) color_ = ~color_ & 0xFFFFFF;
}

double YM_Draw_Node::diagonal_len() const {
  return rect_ ? (rect_->lt - rect_->rb).length() : 0.0;
}

void YM_Draw_Node::set_rect_(const Gx_Rect& r) {
  if (rect_)
    *rect_ = r;
  else
    rect_ = new Gx_Rect(r);
}

void YM_Draw_Node::clear_rect_() {
  delete rect_;
  rect_ = nullptr;
}

bool YM_Draw_Node::translate_geometry(const Gx_Tran& tran) {
  bool moved = false;
  // Kinds are told apart by class, because two of them share id 6.
  if (auto* set = dynamic_cast<YM_Draw_Lines_Set*>(this)) {
    set->Gx_Pt_Set::translate(tran);
    moved = true;
  } else if (auto* sets = dynamic_cast<YM_Draw_Lines_Sets*>(this)) {
    sets->Gx_Pt_Sets::translate(tran);
    moved = true;
  } else if (auto* solid = dynamic_cast<YM_Draw_Solid*>(this)) {
    solid->Gx_Pt_Set::translate(tran);
    moved = true;
  } else if (auto* point = dynamic_cast<YM_Draw_Point*>(this)) {
    point->position(point->position() * tran);
    moved = true;
  } else if (auto* nodes = dynamic_cast<YM_Draw_Nodes*>(this)) {
    // The recursive call stands left of || so that it runs for each child even after one has
    // moved. Children refresh their existing boxes first, which the union built for this node
    // below relies on.
    for (YM_Draw_Node* n = nodes->node_list().head(); n; n = n->next())
      moved = n->translate_geometry(tran) || moved;
  }
  // A box built before the move would describe the old place.
  if (moved && rect_) build_rect();
  return moved;
}
