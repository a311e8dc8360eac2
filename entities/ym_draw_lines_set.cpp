/*
 * Draws, bounds and picks a single polyline whose points live in the inherited point set. Both
 * draw overloads map the points through the view first, whereas build_rect and pick work on the
 * untransformed points, so cursor and tolerance must be in the same units as those.
 */
#include "entities/ym_draw_lines_set.h"

#include <algorithm>

#include "entities/ym_draw_node_p.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_qdc.h"
#include "platform/win/gdi.h"

using namespace ym_draw_node_detail;

YM_Draw_Lines_Set::YM_Draw_Lines_Set(const Gx_Pt* points, int count, long colour,
                                     YM_Drawable* owner) {
  if (points && count > 0) init(count, points);
  drawable(owner);
  color(colour);
}

YM_Draw_Lines_Set::~YM_Draw_Lines_Set() = default;

void YM_Draw_Lines_Set::draw(Gx_Qdc& surface, const Gx_Tran& view) const {
  // Set before the count test, so even a node that paints nothing changes the surface colour.
  surface.SetColor(static_cast<COLORREF>(color()), true);
  if (count < 2) return;
  surface.Polyline(device_points(points, count, view), count);
}

void YM_Draw_Lines_Set::draw(HDC hdc, const Gx_Tran& view) const {
  if (!hdc || count < 2) return;
  if (count == 2) {
    const POINT a = device_point(points[0], view), b = device_point(points[1], view);
    MoveToEx(hdc, a.x, a.y, nullptr);
    LineTo(hdc, b.x, b.y);
    return;
  }
  Polyline(hdc, device_points(points, count, view), count);
}

void YM_Draw_Lines_Set::build_rect() {
  Gx_Rect r;
  if (count > 0 && r.init_by_pts(points, count))
    set_rect_(r);
  else
    clear_rect_();
}

bool YM_Draw_Lines_Set::pick(const Gx_Pt& cursor, Gx_Pt& snapped, double tolerance) const {
  if (count < 2) return false;
  for (int i = 0; i + 1 < count; ++i) {
    const Gx_Pt& a = points[i];
    const Gx_Pt& b = points[i + 1];
    // Besides saving work, this rejection bounds the foot test below, which measures against the
    // endless line through a and b.
    if (cursor.x < std::min(a.x, b.x) - tolerance || cursor.x > std::max(a.x, b.x) + tolerance ||
        cursor.y < std::min(a.y, b.y) - tolerance || cursor.y > std::max(a.y, b.y) + tolerance)
      continue;
    if (distance(cursor, a) < tolerance) {
      snapped = a;
      return true;
    }
    if (distance(cursor, b) < tolerance) {
      snapped = b;
      return true;
    }
    // With a (0, 0), b (10, 0), tolerance 1 and cursor (4, 0.5), both ends are too far, but the
    // foot (4, 0) is 0.5 away and is hit.
    const Gx_Pt foot = proj_pt_to_line(cursor, a, normalise(a - b));
    if (distance(cursor, foot) < tolerance) {
      snapped = foot;
      return true;
    }
  }
  return false;
}
