// Demo section: the entity-list functions of the host API (beside the creation demo of
// demo_api.cpp). The left column holds one of a few kinds (a polyline with an arc
// segment, an arc with a circle and an elliptical arc, a block reference, a hatch beside
// a small picture); the second column is their mirror image (api_ym_mirror_entity_list
// in a vertical line), the third the same kinds turned by 30 degrees row by row
// (api_ym_rotate_entity_list), the fourth scaled by -0.8 along x and 1.1 along y
// (api_ym_scale_entity_list: the negative factor reflects). Every shape is asymmetric,
// so a reflection shows.

#include <vector>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

template <class T>
T* place(YM_Drawing& drawing, T* e, long color) {
  e->general().color(color);
  e->build_draw();
  drawing.add_object(e);
  return e;
}

// A flag on a pole: the block every block reference of the section shows.
YM_Block* flag_block(YM_Drawing& drawing) {
  if (YM_Block* b = drawing.find_block("demo api flag")) return b;
  auto* block = new YM_Block(Gx_Pt(), YM_String("demo api flag"), YM_String("flag"));
  const Gx_Pt pts[][2] = {{{0, 0}, {0, 30}}, {{0, 30}, {18, 24}}, {{18, 24}, {0, 18}}};
  for (const auto& p : pts) {
    auto* line = new YM_Line(p[0], p[1]);
    line->general().byclock(true);
    line->build_draw();
    block->object_list().add_tail(line);
  }
  drawing.block_list().add_tail(block);
  block->build_draw();
  return block;
}

// A picture of 16 x 8 pixels: red on the left, a blue bar at the top right.
CxImage* picture() {
  auto* img = new CxImage();
  img->Create(16, 8, 24);
  for (long y = 0; y < 8; ++y)
    for (long x = 0; x < 16; ++x)
      img->SetPixelColor(
          x, y, x < 6 ? RGB(230, 40, 40) : (y >= 5 ? RGB(40, 80, 230) : RGB(250, 250, 250)));
  return img;
}

// One row each, bottom to top, with its left end at x; each row's entities in a list.
std::vector<std::vector<YM_Drawable*>> make_kinds(YM_Drawing& drawing, double x, double y) {
  std::vector<std::vector<YM_Drawable*>> rows;
  // Hatch and picture.
  auto* hatch = new YM_Hatch();
  const Gx_Pt tri[] = {{x, y + 10}, {x + 30, y + 10}, {x + 8, y + 38}};
  hatch->loop_add(new Gx_Loop(tri, 3));
  hatch->get_hatchtype()->name() = "SOLID";
  hatch->set_solidfill(true);
  auto* image = new YM_Image();
  image->image(picture());
  image->width(24);
  image->height(12);
  image->center(Gx_Pt(x + 48, y + 20));
  rows.push_back(
      {place(drawing, hatch, RGB(0, 200, 120)), place(drawing, image, RGB(200, 200, 200))});
  // Block reference.
  auto* insert = new YM_Insert(Gx_Pt(x + 10, y + 48), 0, 1, 1, 1);
  insert->block(flag_block(drawing));
  rows.push_back({place(drawing, insert, RGB(255, 200, 0))});
  // Curves.
  rows.push_back(
      {place(drawing, new YM_Arc(Gx_Pt(x + 14, y + 100), 12, 0.2, 2.4), RGB(255, 120, 120)),
       place(drawing, new YM_Circle(Gx_Pt(x + 24, y + 108), 4), RGB(255, 120, 120)),
       place(drawing,
             new YM_Ellipse_Arc(Gx_Pt(x + 44, y + 100), 14, 6, 0.3, 0.0, 4.0, Gx_Pt(), Gx_Pt()),
             RGB(120, 160, 255))});
  // Polyline with one arc segment.
  auto* v = new YM_Pline_Pos[4];
  v[0].point = {x, y + 130};
  v[1].point = {x + 30, y + 130};
  v[1].bulge = 0.8;
  v[2].point = {x + 30, y + 160};
  v[3].point = {x + 12, y + 170};
  rows.push_back({place(drawing, new YM_Polyline(false, 4, v), RGB(0, 255, 255))});
  return rows;
}

Gx_Void_List list_of(const std::vector<YM_Drawable*>& row) {
  Gx_Void_List out;
  for (YM_Drawable* e : row) out.add(e);
  return out;
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  const double x = cell.lt.x, y = cell.rb.y;
  // Originals, and their mirror images in the vertical line at x + 72.
  Gx_Void_List all;
  for (const auto& row : make_kinds(drawing, x + 6, y + 10))
    for (YM_Drawable* e : row) all.add(e);
  Gx_Void_List mirrored;
  api_ym_mirror_entity_list(all, Gx_Pt(x + 72, 0), Gx_Uvec(Gx_Vec(0, 1, 0)), mirrored);
  // Turned, row by row about the middle of each row.
  const double row_mid[] = {24, 60, 104, 150};
  int r = 0;
  for (const auto& row : make_kinds(drawing, x + 150, y + 10)) {
    Gx_Void_List l = list_of(row);
    api_ym_rotate_entity_list(l, Gx_Pt(x + 180, y + 10 + row_mid[r++]), kPi / 6);
  }
  // Scaled by (-0.8, 1.3) about the middle of each row.
  r = 0;
  for (const auto& row : make_kinds(drawing, x + 218, y + 14)) {
    Gx_Void_List l = list_of(row);
    api_ym_scale_entity_list(l, Gx_Pt(x + 254, y + 14 + row_mid[r++] * 0.9), -0.8, 1.1);
  }
}

const bool registered = demo_register(
    {"host API: originals, mirrored, turned by 30 degrees, scaled by (-0.8, 1.1)", 90, &build});

}  // namespace
