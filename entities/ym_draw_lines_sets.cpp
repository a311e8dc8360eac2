#include "entities/ym_draw_lines_sets.h"

#include "core/ym_line_type.h"
#include "entities/ym_draw_node_p.h"
#include "platform/gx/gx_qdc.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"

using namespace ym_draw_node_detail;

YM_Draw_Lines_Sets::YM_Draw_Lines_Sets(long colour, YM_Drawable* owner) {
  drawable(owner);
  color(colour);
}

YM_Draw_Lines_Sets::YM_Draw_Lines_Sets(const Gx_Pt* points, int count, long colour, double scale,
                                       const YM_Line_Type* type, YM_Drawable* owner) {
  drawable(owner);
  // render_line_type leaves the plain polyline when the pattern does not apply.
  if (type)
    type->render_line_type(points, count, scale, *this);
  else if (points && count > 0)
    init(points, count);
  color(colour);
}

YM_Draw_Lines_Sets::~YM_Draw_Lines_Sets() = default;

namespace {

// One polyline of the node in the display colour: a pixel for one point, a Polyline on
// hdc (with whatever pen is selected) for more. Empty polylines draw nothing.
void draw_polyline_on(HDC hdc, const Gx_Pt* pts, int n, const Gx_Tran& view, COLORREF c) {
  if (n == 1) {
    const POINT p = device_point(pts[0], view);
    SetPixel(hdc, p.x, p.y, c);
  } else if (n >= 2) {
    Polyline(hdc, device_points(pts, n, view), n);
  }
}

}  // namespace

void YM_Draw_Lines_Sets::draw(Gx_Qdc& surface, const Gx_Tran& view) const {
  HDC mem = surface.GetDC();
  if (!mem || get_count() == 0) return;
  const COLORREF c = display_color(color());
  const bool fill = is_fill();
  // The fill's brush and pen, made and selected only for a filled set.
  ym_win::ScopedBrush brush(mem, fill ? create_fill_brush(drawable(), c) : nullptr);
  ym_win::ScopedPen pen(mem, fill ? CreatePen(PS_SOLID, 0, c) : nullptr);
  if (fill) BeginPath(mem);
  bool colour_set = false;
  for (const Item it : *this) {
    if (it.count == 1) {
      const POINT p = device_point(it.pts[0], view);
      SetPixel(mem, p.x, p.y, c);
    } else if (fill && it.count > 2) {
      Polyline(mem, device_points(it.pts, it.count, view), it.count);
    } else if (it.count >= 2) {
      // The surface keeps its pens: one SetColor per node is enough.
      if (!colour_set) {
        surface.SetColor(c, false);
        colour_set = true;
      }
      surface.Polyline(device_points(it.pts, it.count, view), it.count);
    }
  }
  if (fill) {
    EndPath(mem);
    StrokeAndFillPath(mem);
    pen.reset();
    brush.reset();
    // Two-point polylines may have changed the surface colour while our pen sat in the
    // DC; let the surface put the pen of its current colour back in place.
    if (colour_set) surface.SetColor(surface.GetColor(), false);
  }
}

void YM_Draw_Lines_Sets::draw(HDC hdc, const Gx_Tran& view) const {
  if (!hdc || get_count() == 0) return;
  const COLORREF c = display_color(color());
  if (!is_fill()) {
    for (const Item it : *this) draw_polyline_on(hdc, it.pts, it.count, view, c);
    return;
  }
  {
    ym_win::ScopedBrush brush(hdc, create_fill_brush(drawable(), c));
    ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, static_cast<COLORREF>(color())));
    BeginPath(hdc);
    for (const Item it : *this) draw_polyline_on(hdc, it.pts, it.count, view, c);
    EndPath(hdc);
    StrokeAndFillPath(hdc);
  }
  // The outlines once more over the fill.
  ym_win::ScopedPen outline(hdc, CreatePen(PS_SOLID, 0, c));
  for (const Item it : *this) draw_polyline_on(hdc, it.pts, it.count, view, c);
}

void YM_Draw_Lines_Sets::build_rect() {
  Gx_Rect r;
  if (get_count() > 0 && Gx_Pt_Sets::build_rect(r))
    set_rect_(r);
  else
    clear_rect_();
}

bool YM_Draw_Lines_Sets::pick(const Gx_Pt& cursor, Gx_Pt& snapped, double tolerance) const {
  return snap(cursor, snapped, tolerance);
}
