/*
 * Paints, boxes and picks one filled polygon whose corners live in the point-set base. Both draws
 * first turn the corners into a closed ring of device points in the shared pixel buffer. The
 * surface then takes that ring in a single call, while a device context records it as a path.
 */
#include "entities/ym_draw_solid.h"

#include "entities/ym_draw_node_p.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_qdc.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"

using namespace ym_draw_node_detail;

YM_Draw_Solid::YM_Draw_Solid(const Gx_Pt* points, int count, long colour, YM_Drawable* owner) {
  if (points && count > 0) init(count, points);
  drawable(owner);
  color(colour);
}

YM_Draw_Solid::~YM_Draw_Solid() = default;

namespace {

// The corners through the view, closed by the first corner again (n + 1 points).
POINT* closed_device_points(const Gx_Pt* pts, int n, const Gx_Tran& view) {
  POINT* dev = device_points(pts, n, view, 1);
  // The extra slot requested above holds this point: three corners give four points. The callers'
  // check for three corners ensures that dev[0] exists.
  dev[n] = dev[0];
  return dev;
}

}  // namespace

void YM_Draw_Solid::draw(Gx_Qdc& surface, const Gx_Tran& view) const {
  // Two corners make no area; fewer are no polygon at all.
  if (count < 3) return;
  surface.Polygon(closed_device_points(points, count, view), count + 1, 1,
                  static_cast<COLORREF>(color()));
}

void YM_Draw_Solid::draw(HDC hdc, const Gx_Tran& view) const {
  if (!hdc || count < 3) return;
  const COLORREF c = display_color(color());
  const POINT* dev = closed_device_points(points, count, view);
  {
    ym_win::ScopedBrush brush(hdc, create_fill_brush(drawable(), c));
    ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, c));
    // Between BeginPath and EndPath the Polyline is only recorded. StrokeAndFillPath paints it
    // with the current pen and brush, so both are selected beforehand.
    BeginPath(hdc);
    Polyline(hdc, dev, count + 1);
    EndPath(hdc);
    StrokeAndFillPath(hdc);
  }
  // The outline once more over the fill.
  ym_win::ScopedPen outline(hdc, CreatePen(PS_SOLID, 0, c));
  Polyline(hdc, dev, count + 1);
}

void YM_Draw_Solid::build_rect() {
  Gx_Rect r;
  if (count > 0 && r.init_by_pts(points, count))
    set_rect_(r);
  else
    clear_rect_();
}

bool YM_Draw_Solid::pick(const Gx_Pt& cursor, Gx_Pt&, double) const {
  return is_pos_in_region(cursor, points, count);
}
