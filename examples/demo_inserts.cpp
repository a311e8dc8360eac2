// Demo section: block references (plain, mirrored, turned and scaled, nested) and an array
// of a small house-shaped block.

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

YM_Block* house_block(YM_Drawing& drawing) {
  // Base point at the lower left corner; a door on the left tells a mirrored copy.
  auto* block = new YM_Block(Gx_Pt(), YM_String("demo house"), YM_String("house"));
  const Gx_Pt pts[][2] = {
      {{0, 0}, {20, 0}},  {{20, 0}, {20, 14}}, {{20, 14}, {10, 22}}, {{10, 22}, {0, 14}},
      {{0, 14}, {0, 0}},  {{3, 0}, {3, 9}},    {{3, 9}, {8, 9}},     {{8, 9}, {8, 0}},
      {{12, 7}, {17, 7}}, {{17, 7}, {17, 11}}, {{17, 11}, {12, 11}}, {{12, 11}, {12, 7}},
  };
  for (const auto& p : pts) {
    auto* line = new YM_Line(p[0], p[1]);
    line->general().color(RGB(255, 200, 0));
    line->general().byclock(&p != &pts[0]);  // the ground line keeps its own colour
    block->object_list().add_tail(line);
  }
  auto* round_window = new YM_Circle(Gx_Pt(10, 16), 2);
  round_window->general().byclock(true);
  block->object_list().add_tail(round_window);
  drawing.block_list().add_tail(block);
  block->build_draw();
  return block;
}

YM_Insert* place(YM_Drawing& drawing, YM_Insert* insert, YM_Block* block, long color) {
  insert->block(block);
  insert->general().color(color);
  insert->build_draw();
  drawing.add_object(insert);
  return insert;
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  YM_Block* house = house_block(drawing);
  const double x = cell.lt.x, y = cell.rb.y;
  place(drawing, new YM_Insert(Gx_Pt(x + 15, y + 120), 0, 1.5, 1.5, 1), house, RGB(255, 255, 255));
  place(drawing, new YM_Insert(Gx_Pt(x + 95, y + 120), 0, -1.5, 1.5, 1), house, RGB(0, 255, 255));
  place(drawing, new YM_Insert(Gx_Pt(x + 140, y + 110), 0.5, 2.2, 1.2, 1), house, RGB(255, 0, 255));

  // A street: a block of three turned and mirrored houses, shown twice, once mirrored.
  auto* street = new YM_Block(Gx_Pt(), YM_String("demo street"), YM_String("street"));
  const struct {
    Gx_Pt p;
    double angle, sx, sy;
  } houses[] = {{{0, 0}, 0, 1, 1}, {{45, 0}, 0, -1, 1}, {{50, 5}, 0.3, 0.8, 0.8}};
  for (const auto& h : houses) {
    auto* insert = new YM_Insert(h.p, h.angle, h.sx, h.sy, 1);
    insert->block(house);
    insert->general().byclock(true);  // takes the colour of the insert showing the street
    street->object_list().add_tail(insert);
  }
  drawing.block_list().add_tail(street);
  street->build_draw();
  place(drawing, new YM_Insert(Gx_Pt(x + 200, y + 130), 0, 1, 1, 1), street, RGB(0, 255, 0));
  place(drawing, new YM_Insert(Gx_Pt(x + 280, y + 60), 0, -1.2, 1.2, 1), street,
        RGB(255, 120, 120));

  // An array of 5 columns and 3 rows, slightly turned.
  place(drawing, new YM_Minsert(Gx_Pt(x + 15, y + 10), 0.08, 0.8, 0.8, 1, 5, 26, 3, 25), house,
        RGB(120, 160, 255));
}

const bool registered =
    demo_register({"inserts: plain, mirrored, scaled, nested; an array", 60, &build});

}  // namespace
