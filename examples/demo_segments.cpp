// Demo section: multi-segment lines, point markers, filled solids and regular polygons.
#include <cmath>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

template <class T>
T* add(YM_Drawing& drawing, T* e, long colour, long width = 0) {
  e->general().color(colour);
  e->general().display_width(width);
  e->build_draw();
  drawing.add_object(e);
  return e;
}

YM_Polygon* make_polygon(const Gx_Pt& centre, double radius, long ring_points) {
  auto* p = new YM_Polygon();
  p->set_point(ym_polygon_code::kCentre, centre);
  p->set_real(ym_polygon_code::kRadius, radius);
  p->set_int(ym_polygon_code::kCount, ring_points);
  return p;
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  const double x0 = cell.lt.x, top = cell.lt.y;

  // Top row: a zigzag chain, a closed ring and a wide spiral of segments.
  Gx_Pt zig[9];
  for (int i = 0; i < 9; ++i) zig[i] = Gx_Pt(x0 + 15 + 10 * i, top - 20 - (i % 2 ? 20 : 0));
  auto* zigzag = new YM_Lines();
  zigzag->init(9, zig);
  add(drawing, zigzag, RGB(255, 200, 0));

  const Gx_Pt ring[] = {{x0 + 120, top - 15},
                        {x0 + 170, top - 15},
                        {x0 + 180, top - 45},
                        {x0 + 130, top - 55},
                        {x0 + 120, top - 15}};
  auto* closed = new YM_Lines();
  closed->init(5, ring);
  closed->closed(true);
  add(drawing, closed, RGB(0, 220, 255), 2);

  Gx_Pt spiral[24];
  for (int i = 0; i < 24; ++i) {
    const double a = i * kPi / 5, r = 3 + 1.2 * i;
    spiral[i] = Gx_Pt(x0 + 245 + r * std::cos(a), top - 38 + r * std::sin(a));
  }
  auto* coil = new YM_Lines();
  coil->init(24, spiral);
  add(drawing, coil, RGB(255, 90, 200));

  // Middle row: point markers of every style, growing.
  for (int style = 0; style <= 5; ++style) {
    auto* p = new YM_Point(Gx_Pt(x0 + 25 + 45 * style, top - 85));
    p->point_type(static_cast<unsigned short>(style));
    p->size(3 + style);
    add(drawing, p, RGB(255, 255, 255));
  }

  // Bottom left: solids, a quadrilateral with its inward offset and a triangle given
  // with a repeated corner.
  auto* quad = new YM_Solid(Gx_Pt(x0 + 10, top - 190), Gx_Pt(x0 + 90, top - 185),
                            Gx_Pt(x0 + 80, top - 115), Gx_Pt(x0 + 20, top - 125));
  add(drawing, quad, RGB(0, 90, 200));
  YM_Object* copy = nullptr;
  quad->copy_to(copy);
  auto* inner = static_cast<YM_Solid*>(copy);
  inner->offset(12);
  add(drawing, inner, RGB(120, 200, 255));
  auto* tri = new YM_Solid(Gx_Pt(x0 + 100, top - 190), Gx_Pt(x0 + 140, top - 190),
                           Gx_Pt(x0 + 140, top - 190), Gx_Pt(x0 + 120, top - 120));
  add(drawing, tri, RGB(230, 60, 60));

  // Bottom right: regular polygons of 3, 4, 5 and 8 corners (the first corner below the
  // centre); then a square turned by 45 degrees and a pentagon mirrored upside down,
  // which keep their turn and mirror through the rebuild.
  const long rings[] = {4, 5, 6, 9};
  for (int i = 0; i < 4; ++i)
    add(drawing,
        make_polygon(Gx_Pt(x0 + 170 + 38 * (i % 2), top - 130 - 38 * (i / 2)), 16, rings[i]),
        RGB(120, 255, 120));
  auto* turned = make_polygon(Gx_Pt(x0 + 265, top - 130), 18, 5);
  const Gx_Pt c = turned->center();
  turned->translate(
      translate_transf(Gx_Pt() - c) * rotate_transf(kPi / 4) * translate_transf(c - Gx_Pt()), 0);
  add(drawing, turned, RGB(255, 160, 60), 2);
  auto* mirrored = make_polygon(Gx_Pt(x0 + 265, top - 170), 18, 6);
  const Gx_Pt m = mirrored->center();
  mirrored->translate(translate_transf(Gx_Pt() - m) * reflect_transf(Gx_Vec(0, 1, 0)) *
                          translate_transf(m - Gx_Pt()),
                      0);
  add(drawing, mirrored, RGB(255, 160, 60));
}

const bool registered =
    demo_register({"multi-segment lines, points, solids, regular polygons", 10, &build});

}  // namespace
