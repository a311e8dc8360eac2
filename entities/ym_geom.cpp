/*
 * Paints an entity from its display node when it has one, else from its tessellated points, and
 * gives neutral answers for the parameter interface. draw chooses its route by the device context
 * first and the display width second. ym_plain_edge mirrors the conditions of the thin surface
 * route, so the two must change together, or batched entities would look different from those
 * drawn one by one.
 */
#include "entities/ym_geom.h"

#include <cmath>
#include <typeinfo>

#include "core/ym_context.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_arc.h"
#include "entities/ym_bspline.h"
#include "entities/ym_circle.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_draw_ptset.h"
#include "entities/ym_ellipse.h"
#include "entities/ym_line.h"
#include "entities/ym_lines.h"
#include "platform/gx/gx_qdc.h"

YM_Geom::~YM_Geom() = default;

bool YM_Geom::copy_to(YM_Object*& target) {
  return YM_Drawable::copy_to(target);
}

void YM_Geom::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  YM_Draw_Node* node = draw_node();
  if (dc) {
    // Direct or feedback drawing with the caller's pen; no arrow.
    if (node)
      node->draw(dc, view);
    else
      draw_edge(point_set_, dc, view);
    return;
  }
  const bool arrow = draw_direction != 0;
  const long width = general().display_width();
  // Width 0 takes the thin route; width 1 already takes the pen route below.
  if (width < 1) {
    if (node)
      node->draw(qdc, view);
    else
      draw_edge(point_set_, qdc, view);
    if (arrow)
      ym_draw_direction_arrow(point_set_.points, point_set_.count, general().color(), qdc, view);
    return;
  }
  const YM_System_Setting* settings = ym_active_settings();
  const long background = settings ? settings->get_long_val(ym_long_key::kBackgroundColor) : 0;
  ym_draw_ptset_wide(point_set_.points, point_set_.count, node, general().color(), width,
                     background, arrow, qdc, view);
}

void YM_Geom::translate(const Gx_Tran& tran, short mode) {
  if (mode == 1) point_set_.translate(tran);
  YM_Drawable::translate(tran, mode);
}

double YM_Geom::get_param(const Gx_Pt&) const {
  return 0.0;
}

Gx_Pt YM_Geom::get_point_by_param(double) const {
  return Gx_Pt();
}

bool YM_Geom::get_ptlist_by_params(double, double, Gx_Pt_List&) const {
  return false;
}

bool YM_Geom::build_by_param(YM_Geom*&, double, double) const {
  // True comes back with the target untouched, so a caller has to look at the target to learn
  // whether anything was built.
  return true;
}

bool YM_Geom::SetClosed() {
  const int n = point_set_.count;
  // The count is tested first, which keeps an empty set from being indexed. Points (0,0), (5,0),
  // (0.005,0) leave a gap of 0.005 and count as closed; two coinciding points do not.
  closed_ = n > 2 && (point_set_.points[0] - point_set_.points[n - 1]).length() < 0.01;
  return closed_;
}

void YM_Geom::draw_edge(Gx_Pt_Set& points, HDC dc, Gx_Tran& view) {
  ym_draw_edge(points.points, points.count, dc, view);
}

void YM_Geom::draw_edge(Gx_Pt_Set& points, Gx_Qdc& qdc, Gx_Tran& view) {
  ym_draw_edge(points.points, points.count, qdc, view);
}

const Gx_Pt_Set* ym_plain_edge(YM_Drawable& e) {
  // The kinds that paint through YM_Geom::draw unchanged, by their exact class: an
  // object id alone does not prove it (a class derived from another kind may answer
  // that kind's id and paint its own way).
  const std::type_info& t = typeid(e);
  bool plain_kind = false;
  switch (e.object_id()) {
    case YM_Object::kIdLine:
      plain_kind = t == typeid(YM_Line);
      break;
    case YM_Object::kIdLines:
      plain_kind = t == typeid(YM_Lines) || t == typeid(YM_Mlines);
      break;
    case YM_Object::kIdCircle:
      plain_kind = t == typeid(YM_Circle);
      break;
    case YM_Object::kIdArc:
      plain_kind = t == typeid(YM_Arc);
      break;
    case YM_Object::kIdEllipse:
      plain_kind = t == typeid(YM_Ellipse);
      break;
    case YM_Object::kIdEllipseArc:
      plain_kind = t == typeid(YM_Ellipse_Arc);
      break;
    case YM_Object::kIdBspline:
      plain_kind = t == typeid(YM_Bspline);
      break;
    default:
      break;
  }
  if (!plain_kind) return nullptr;
  // The cast relies on the exact class check above, since e is known only as a YM_Drawable.
  auto& g = static_cast<YM_Geom&>(e);
  // A node, an arrow or a width of 1 or more each makes draw do something other than one thin
  // polyline.
  if (g.draw_node() || g.draw_direction != 0 || g.general().display_width() >= 1) return nullptr;
  // This points at the entity's own set, so it must not be kept beyond the entity's life.
  return &g.edge();
}
