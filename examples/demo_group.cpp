// Demo section: groups.
//
// Left: a filled group, three concentric circles drawn as one path and filled even-odd in
// the group's colour (a ring, a hole, a dot in the hole).
// Middle: a plain group whose members keep their own colours (a line, a circle and a
// hatch). Right: an embedded group of three lines, selected.

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

template <class E>
E* built(E* e, long color) {
  e->general().color(color);
  e->build_draw();
  return e;
}

Gx_Loop* rect_loop(double x, double y, double w, double h) {
  const Gx_Pt pts[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  return new Gx_Loop(pts, 4);
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  const double left = cell.lt.x, bottom = cell.rb.y;

  // A filled group: one path of every member, filled even-odd in the group's colour.
  auto* filled = new YM_Group();
  filled->object_list().add(built(new YM_Circle(Gx_Pt(left + 60, bottom + 100), 50), 0xFFFFFF));
  filled->object_list().add(built(new YM_Circle(Gx_Pt(left + 60, bottom + 100), 22), 0xFFFFFF));
  filled->object_list().add(built(new YM_Circle(Gx_Pt(left + 60, bottom + 100), 10), 0xFFFFFF));
  filled->general().color(RGB(255, 140, 0));
  filled->FillDisplay(true);
  filled->build_draw();
  drawing.add_object(filled);

  // A plain group: members in their own colours, a hatch among them.
  auto* plain = new YM_Group();
  plain->object_list().add(
      built(new YM_Line(Gx_Pt(left + 120, bottom + 30), Gx_Pt(left + 190, bottom + 170)),
            RGB(255, 80, 80)));
  plain->object_list().add(
      built(new YM_Circle(Gx_Pt(left + 155, bottom + 130), 25), RGB(80, 255, 80)));
  auto* h = new YM_Hatch();
  h->loop_add(rect_loop(left + 125, bottom + 30, 60, 50));
  h->get_hatchtype()->name() = "ANSI31";
  h->get_hatchtype()->scale(4);
  plain->object_list().add(built(h, RGB(80, 160, 255)));
  plain->build_draw();
  drawing.add_object(plain);

  // An embedded group, selected: its members take its status.
  auto* embed = new YM_Embed();
  for (int i = 0; i < 3; ++i) {
    const double x = left + 215 + 25 * i;
    auto* l =
        built(new YM_Line(Gx_Pt(x, bottom + 40), Gx_Pt(x + 20, bottom + 160)), RGB(200, 200, 255));
    drawing.add_object(l);  // the drawing owns them; the embedded group only points
    embed->object_list().add(l);
  }
  embed->build_draw();
  drawing.add_object(embed);
  embed->flag(2);
}

const bool registered = demo_register({"groups: filled, plain with a hatch, embedded", 65, &build});

}  // namespace
