// Demo section: a drawing built through the host's creation functions alone: points,
// lines, arcs, circles, ellipses, a spline, a rectangle, a bulged polyline with widths,
// solids, a hatch, a regular polygon, a group, a block defined between create and end
// and placed three times (mirrored, turned and scaled), a layer, and the text kinds.

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

// Colours the entity behind a handle.
void paint(long handle, long colour) {
  auto* e = reinterpret_cast<YM_Drawable*>(handle);
  if (e) api_set_drawable_prop(e, colour, 0, 0);
  if (e) e->build_draw();
}

void build(YM_Drawing&, const Gx_Rect& cell) {
  const double x = cell.lt.x, y = cell.rb.y;
  YM_Layer* layer = nullptr;
  api_ym_create_layer(layer, "api demo", RGB(255, 255, 0), 0, true, false, false);

  // Top row: curves.
  YM_Line* line = nullptr;
  api_ym_create_line(line, Gx_Pt(x + 10, y + 150), Gx_Pt(x + 60, y + 190));
  paint(reinterpret_cast<long>(line), RGB(255, 255, 255));
  const double arc_centre[3] = {x + 90, y + 165, 0};
  paint(api_ym_create_arc(arc_centre, 20, 0.0, 3.0), RGB(255, 128, 0));
  paint(api_ym_create_circle(x + 140, y + 165, 20), RGB(0, 255, 255));
  paint(api_ym_create_ellipse(Gx_Pt(x + 195, y + 165, 0), 28, 12, 0.5), RGB(255, 0, 255));
  paint(api_ym_create_ellipse_arc(Gx_Pt(x + 255, y + 165, 0), 28, 14, 0.0, 0.0, 4.0, Gx_Pt(),
                                  Gx_Pt()),
        RGB(128, 255, 128));
  const Gx_Pt fit[5] = {{x + 10, y + 110},
                        {x + 40, y + 135},
                        {x + 70, y + 105},
                        {x + 100, y + 135},
                        {x + 130, y + 110}};
  paint(api_ym_create_bspline(fit, 5, 0, 1, 0, 0, -1, 0), RGB(0, 200, 255));
  const double xs[4] = {x + 145, x + 165, x + 185, x + 205},
               ys[4] = {y + 105, y + 135, y + 105, y + 135};
  const long zigzag = api_ym_create_lines(xs, ys, 4);
  paint(zigzag, RGB(255, 255, 255));
  paint(
      api_ym_create_trace_text(zigzag, "PATH TEXT", 9, 6, 1, 1, 0, false, false, false, nullptr, 0),
      RGB(255, 160, 160));
  paint(api_ym_create_rect(x + 220, y + 105, x + 290, y + 135), RGB(255, 80, 80));
  for (int i = 0; i < 5; ++i)
    paint(api_ym_create_point(Gx_Pt(x + 225 + 15 * i, y + 145, 0), 3, 4), RGB(255, 255, 255));

  // Middle row: filled and composite kinds.
  const Gx_Pt pl[4] = {{x + 10, y + 60}, {x + 50, y + 60}, {x + 50, y + 90}, {x + 10, y + 90}};
  const double sw[4] = {0, 2, 0, 0}, ew[4] = {0, 6, 0, 0}, bulge[4] = {0.6, 0, -0.4, 0};
  paint(api_ym_create_polyline(4, pl, sw, ew, bulge, 1), RGB(0, 255, 0));
  const double sx[3] = {x + 70, x + 110, x + 90}, sy[3] = {y + 60, y + 60, y + 95};
  paint(api_ym_create_solid(sx, sy, 3), RGB(0, 90, 200));
  const Gx_Pt ring[4] = {
      {x + 125, y + 60}, {x + 175, y + 60}, {x + 175, y + 95}, {x + 125, y + 95}};
  Gx_Loop loop(ring, 4);
  Gx_Void_List loops, lines;
  loops.add(&loop);
  char definition[] = "45,0,0,0,4";
  lines.add(definition);
  api_ym_create_hatch(loops, lines, "demo lines", 4, 45);
  paint(api_ym_create_polygon(Gx_Pt(x + 210, y + 77, 0), 18, 7), RGB(255, 200, 0));
  Gx_Void_List members;
  members.add(reinterpret_cast<void*>(api_ym_create_circle(x + 255, y + 77, 10)));
  members.add(reinterpret_cast<void*>(api_ym_create_rect(x + 240, y + 62, x + 270, y + 92)));
  for (void* m : members) paint(reinterpret_cast<long>(m), RGB(200, 200, 255));
  api_ym_create_group("demo group", members);

  // Bottom row: a block defined through the API and two references to it.
  YM_Block* block = nullptr;
  const double base[3] = {0, 0, 0};
  if (api_ym_create_block(block, "api flag", base)) {
    YM_Line* pole = nullptr;
    api_ym_create_line(pole, Gx_Pt(0, 0), Gx_Pt(0, 40));
    const double fx[3] = {0, 25, 0}, fy[3] = {40, 32, 24};
    paint(api_ym_create_solid(fx, fy, 3), RGB(255, 0, 0));
    api_ym_end_block(block);
  }
  const double at[3] = {x + 40, y + 10, 0};
  YM_Insert* flag = nullptr;
  api_ym_create_insert(flag, at, 1, 1, 1, 0, "api flag");
  paint(api_ym_create_insert("api flag", Gx_Pt(x + 120, y + 10, 0), -1, 1, 1, 0, true),
        RGB(0, 255, 255));
  paint(api_ym_create_insert("api flag", Gx_Pt(x + 170, y + 10, 0), 1.2, 0.8, 1, 0.4, true),
        RGB(255, 0, 255));

  // Texts beside them, and an arc text over the circle.
  const double text_at[3] = {x + 200, y + 44, 0};
  YM_Text* text = nullptr;
  if (api_ym_create_text(text, "API text", nullptr, text_at, 9, 1, 0))
    paint(reinterpret_cast<long>(text), RGB(255, 255, 255));
  paint(api_ym_create_mtext("multi\\Pline", nullptr, Gx_Pt(x + 200, y + 36, 0), Gx_Pt(1, 0, 0), 0,
                            6, 1, 1, 1, 1),
        RGB(160, 255, 160));
  paint(api_ym_create_tolerance(Gx_Pt(x + 200, y + 4, 0), 0.0, "0.05%%vA", 4), RGB(120, 200, 255));
  auto* arc_text = reinterpret_cast<YM_Arc_Text*>(
      api_ym_create_arc_text("ARC TEXT", nullptr, x + 140, y + 165, 0, 24, 0.3, 2.8));
  if (arc_text) {
    arc_text->height(5);
    paint(reinterpret_cast<long>(arc_text), RGB(255, 200, 120));
  }
}

const bool registered = demo_register({"creation API", 90, &build});

}  // namespace
