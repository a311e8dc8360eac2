// Demo section: circles, arcs, ellipses and elliptical arcs.
//
// Left: concentric circles in a colour ramp, a dashed circle and a wide one. Middle: a
// fan of arcs of growing sweep (one runs through angle 0). Right: ellipses turned in
// steps about one centre and a spiral of elliptical arcs whose sweeps grow, each turned
// with the rotation of its ellipse.

#include <cmath>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

template <class T>
T* add(YM_Drawing& drawing, T* e, long color, long width = 0, YM_Line_Type* type = nullptr) {
  e->general().color(color);
  e->general().display_width(width);
  e->general().line_type(type);
  e->build_draw();
  drawing.add_object(e);
  return e;
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  const double left = cell.lt.x, bottom = cell.rb.y;
  auto* dashed = new YM_Line_Type();
  dashed->name("CURVE_DASHED");
  dashed->init_data("A,6,-3");
  drawing.line_type_list().add_tail(dashed);

  // Concentric circles, a dashed one and a wide one.
  const Gx_Pt c1(left + 55, bottom + 110);
  for (int i = 0; i < 6; ++i)
    add(drawing, new YM_Circle(c1, 8 + 7 * i), RGB(255 - 40 * i, 60 + 30 * i, 80 + 35 * i));
  add(drawing, new YM_Circle(Gx_Pt(left + 30, bottom + 30), 18), RGB(255, 200, 0), 0, dashed);
  add(drawing, new YM_Circle(Gx_Pt(left + 80, bottom + 30), 18), RGB(0, 200, 255), 3);

  // A fan of arcs with growing sweeps; the last runs through angle 0.
  const Gx_Pt c2(left + 150, bottom + 100);
  for (int i = 0; i < 6; ++i) {
    const double start = 0.3 * i;
    add(drawing, new YM_Arc(c2, 12 + 8 * i, start, start + 0.8 + 0.9 * i),
        RGB(80 + 30 * i, 255 - 30 * i, 120));
  }
  add(drawing, new YM_Arc(c2, 70, 5.5, 0.8), RGB(255, 90, 90), 2);
  add(drawing, new YM_Arc(Gx_Pt(left + 150, bottom + 25), 16, 0, kPi), RGB(200, 200, 255), 0,
      dashed);

  // Ellipses turned about one centre, and elliptical arcs in a spiral.
  const Gx_Pt c3(left + 240, bottom + 130);
  for (int i = 0; i < 6; ++i)
    add(drawing, new YM_Ellipse(c3, 45, 14, i * kPi / 6), RGB(120 + 25 * i, 120, 255 - 25 * i));
  const Gx_Pt c4(left + 240, bottom + 45);
  for (int i = 0; i < 5; ++i) {
    auto* arc = new YM_Ellipse_Arc(c4, 14 + 7 * i, 8 + 4 * i, 0.4 * i, 0.0, 1.2 + 1.0 * i, Gx_Pt(),
                                   Gx_Pt());
    add(drawing, arc, RGB(255, 150 + 20 * i, 60 * i));
  }
}

const bool registered = demo_register({"circles, arcs, ellipses and elliptical arcs", 30, &build});

}  // namespace
