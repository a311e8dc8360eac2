/*
 * Forwards painting, box building and picking to its children from head to tail, so later children
 * paint over earlier ones while a pick goes to the earliest child that is hit.
 */
#include "entities/ym_draw_nodes.h"

#include <algorithm>

YM_Draw_Nodes::YM_Draw_Nodes(YM_Drawable* owner) {
  drawable(owner);
}

YM_Draw_Nodes::~YM_Draw_Nodes() {
  list_.kill_all();
}

void YM_Draw_Nodes::draw(Gx_Qdc& surface, const Gx_Tran& view) const {
  for (const YM_Draw_Node* n = list_.head(); n; n = n->next()) n->draw(surface, view);
}

void YM_Draw_Nodes::draw(HDC hdc, const Gx_Tran& view) const {
  for (const YM_Draw_Node* n = list_.head(); n; n = n->next()) n->draw(hdc, view);
}

void YM_Draw_Nodes::build_rect() {
  if (!list_.head()) return;
  bool any = false;
  Gx_Rect box;
  for (YM_Draw_Node* n = list_.head(); n; n = n->next()) {
    if (!n->rect()) n->build_rect();
    const Gx_Rect* c = n->rect();
    if (!c) continue;
    const double x0 = std::min(c->lt.x, c->rb.x), x1 = std::max(c->lt.x, c->rb.x);
    const double y0 = std::min(c->lt.y, c->rb.y), y1 = std::max(c->lt.y, c->rb.y);
    // The first box seeds the union, so the default box never adds a corner of its own. The left
    // top holds the smaller x and larger y: (0,5)-(4,1) joined with (3,9)-(6,2) gives (0,9)-(6,1).
    if (!any) {
      box.set_two_points(Gx_Pt(x0, y1, 0.0), Gx_Pt(x1, y0, 0.0));
      any = true;
    } else {
      box.lt.x = std::min(box.lt.x, x0);
      box.lt.y = std::max(box.lt.y, y1);
      box.rb.x = std::max(box.rb.x, x1);
      box.rb.y = std::min(box.rb.y, y0);
    }
  }
  if (any)
    set_rect_(box);
  else
    clear_rect_();
}

bool YM_Draw_Nodes::pick(const Gx_Pt& cursor, Gx_Pt& snapped, double tolerance) const {
  for (const YM_Draw_Node* n = list_.head(); n; n = n->next())
    if (n->pick(cursor, snapped, tolerance)) return true;
  return false;
}
