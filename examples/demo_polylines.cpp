// Demo section: polylines (bulge arcs, closed chains, wide outlines with mitres, tapers
// and a self-crossing band) and splines (from control points with their polygon, and
// through fit points with end tangents).

#include <cmath>
#include <initializer_list>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

struct Vertex {
  double x, y, bulge = 0, start_width = 0, end_width = 0;
};

// A polyline of the vertices, offset by the cell's corner, built and added.
YM_Polyline* add_polyline(YM_Drawing& drawing, const Gx_Pt& at, std::initializer_list<Vertex> vs,
                          bool closed, long colour, double global_width = 0) {
  auto* v = new YM_Pline_Pos[vs.size()];
  unsigned long i = 0;
  for (const Vertex& x : vs) {
    v[i].point = Gx_Pt(at.x + x.x, at.y + x.y, 0);
    v[i].bulge = x.bulge;
    v[i].start_width = x.start_width;
    v[i].end_width = x.end_width;
    ++i;
  }
  auto* pl = new YM_Polyline(closed, vs.size(), v);
  pl->global_width(global_width);
  pl->general().color(colour);
  pl->build_draw();
  drawing.add_object(pl);
  return pl;
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  const Gx_Pt o(cell.lt.x, cell.rb.y);  // lower left corner of the cell

  // Top row: a chain of bulges both ways, a closed rounded slot, a wide zigzag with
  // mitred corners.
  add_polyline(drawing, o, {{10, 150, 1}, {40, 150, -1}, {70, 150, 0.4}, {100, 150}}, false,
               RGB(255, 255, 255));
  add_polyline(drawing, o, {{120, 135, 0}, {160, 135, 1}, {160, 165, 0}, {120, 165, 1}}, true,
               RGB(0, 255, 255));
  add_polyline(drawing, o, {{190, 135}, {215, 175}, {240, 135}, {265, 175}, {290, 140}}, false,
               RGB(255, 200, 0), 6);

  // Bottom row: a taper along straight and arc segments, a wide band crossing itself,
  // and the two spline kinds.
  add_polyline(drawing, o, {{10, 20, 0, 0, 12}, {50, 20, 0.6, 12, 2}, {90, 60, 0, 2, 0}, {60, 90}},
               false, RGB(255, 80, 80));
  add_polyline(drawing, o, {{100, 60}, {150, 60}, {150, 20}, {125, 20}, {125, 90}}, false,
               RGB(120, 255, 120), 8);

  auto* control = new YM_Bspline();
  const Gx_Pt ctl[] = {Gx_Pt(o.x + 170, o.y + 20), Gx_Pt(o.x + 185, o.y + 110),
                       Gx_Pt(o.x + 215, o.y + 10), Gx_Pt(o.x + 235, o.y + 100),
                       Gx_Pt(o.x + 290, o.y + 30)};
  control->ctlpts().init(5, ctl);
  control->general().color(RGB(255, 0, 255));
  control->build_draw();
  drawing.add_object(control);
  // Its control polygon, for comparison.
  add_polyline(drawing, o, {{170, 20}, {185, 110}, {215, 10}, {235, 100}, {290, 30}}, false,
               RGB(110, 60, 110));

  auto* fit = new YM_Bspline();
  const Gx_Pt fp[] = {Gx_Pt(o.x + 175, o.y + 120), Gx_Pt(o.x + 205, o.y + 95),
                      Gx_Pt(o.x + 240, o.y + 125), Gx_Pt(o.x + 285, o.y + 100)};
  fit->fitpts().init(4, fp);
  fit->starttangent(0, 1, 0);
  fit->endtangent(1, -1, 0);
  fit->general().color(RGB(80, 160, 255));
  fit->build_draw();
  drawing.add_object(fit);
}

const bool registered = demo_register({"polylines and splines", 30, &build});

}  // namespace
