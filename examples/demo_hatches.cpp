// Demo section: hatches.
//
// Left: a square with a square hole hatched at 0 degrees and a circle-holed square at 45
// degrees. Middle: a solid hatch with a hole and a selected (dotted) hatch. Right: one
// gradient hatch of each kind (horizontal, curved, cylinder), each with a hole.

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

Gx_Loop* rect_loop(double x, double y, double w, double h) {
  const Gx_Pt pts[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  return new Gx_Loop(pts, 4);
}

Gx_Loop* circle_loop(const Gx_Pt& c, double r) {
  YM_Circle circle(c, r);
  circle.build_draw();
  const Gx_Pt_Set& ring = circle.edge();
  return new Gx_Loop(ring.get_points(), ring.get_count());
}

YM_Hatch* add(YM_Drawing& drawing, Gx_Loop* outer, Gx_Loop* hole, long color) {
  auto* h = new YM_Hatch();
  h->loop_add(outer);
  h->loop_add(hole);
  h->get_hatchtype()->name() = "ANSI31";
  h->general().color(color);
  drawing.add_object(h);
  return h;
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  const double left = cell.lt.x, bottom = cell.rb.y;

  // Hatch lines at 0 and 45 degrees, spacing 4.
  YM_Hatch* flat = add(drawing, rect_loop(left + 15, bottom + 110, 70, 70),
                       rect_loop(left + 35, bottom + 130, 30, 30), RGB(255, 220, 0));
  flat->get_hatchtype()->scale(4);
  flat->build_draw();
  YM_Hatch* diag = add(drawing, rect_loop(left + 15, bottom + 20, 70, 70),
                       circle_loop(Gx_Pt(left + 50, bottom + 55), 20), RGB(0, 220, 255));
  diag->get_hatchtype()->scale(4);
  diag->get_hatchtype()->angle(45);
  diag->build_draw();

  // A solid hatch with a hole, and a selected line hatch.
  YM_Hatch* solid = add(drawing, circle_loop(Gx_Pt(left + 145, bottom + 145), 35),
                        rect_loop(left + 132, bottom + 132, 26, 26), RGB(90, 200, 90));
  solid->set_solidfill(true);
  solid->build_draw();
  YM_Hatch* selected = add(drawing, rect_loop(left + 110, bottom + 20, 70, 70),
                           rect_loop(left + 130, bottom + 40, 30, 30), RGB(255, 255, 255));
  selected->get_hatchtype()->scale(3);
  selected->get_hatchtype()->angle(-30);
  selected->build_draw();
  selected->flag(2);

  // Gradients: horizontal, curved (vertical), cylinder; each with a hole.
  const char* names[] = {"LINEAR", "CURVED", "CYLINDER"};
  for (int i = 0; i < 3; ++i) {
    const double y = bottom + 130 - 58 * i;
    YM_Hatch* g = add(drawing, rect_loop(left + 200, y, 90, 50),
                      circle_loop(Gx_Pt(left + 245, y + 25), 12), RGB(255, 255, 255));
    g->is_gradient(true);
    g->gradient_color0(RGB(255, 60, 0));
    g->gradient_color1(RGB(0, 80, 255));
    g->gradient_name(names[i]);
    g->build_draw();
  }
}

const bool registered = demo_register({"hatches: lines, solid, gradients", 60, &build});

}  // namespace
