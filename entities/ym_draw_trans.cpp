/*
 * Shows a borrowed child through an extra transform, combined with the view at each draw so that
 * the child's geometry stays untouched.
 */
#include "entities/ym_draw_trans.h"

#include <algorithm>

YM_Draw_Trans::YM_Draw_Trans(const Gx_Tran& tran, YM_Draw_Node* child, long colour,
                             YM_Drawable* owner)
    : child_(child), tran_(tran) {
  drawable(owner);
  color(colour);
}

YM_Draw_Trans::~YM_Draw_Trans() {
  child_ = nullptr;  // not owned
}

void YM_Draw_Trans::draw(Gx_Qdc& surface, const Gx_Tran& view) const {
  if (child_) child_->draw(surface, tran_ * view);
}

void YM_Draw_Trans::draw(HDC hdc, const Gx_Tran& view) const {
  if (child_) child_->draw(hdc, tran_ * view);
}

void YM_Draw_Trans::build_rect() {
  // The child's box must be built before this call; if the child moves later, this box stays as it
  // was until rebuilt.
  const Gx_Rect* c = child_ ? child_->rect() : nullptr;
  if (!c) {
    clear_rect_();
    return;
  }
  Gx_Rect r;
  r.set_two_points(Gx_Pt(std::min(c->lt.x, c->rb.x), std::max(c->lt.y, c->rb.y), 0.0),
                   Gx_Pt(std::max(c->lt.x, c->rb.x), std::min(c->lt.y, c->rb.y), 0.0));
  r.translate(tran_);
  set_rect_(r);
}
