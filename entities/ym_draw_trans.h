#pragma once
// YM_Draw_Trans (kind 6): shows a child node (not owned) through its own transform. Made
// only by the host. Both draws paint the child with (own transform) * view, the own
// transform applied first; nothing without a child. Never picked.

#include "entities/ym_draw_node.h"

class YM_Draw_Trans : public YM_Draw_Node {
 public:
  // Identity, no child, colour 0, no owner.
  YM_Draw_Trans() = default;
  // child is not owned and must outlive this node (null allowed: draws nothing); colour
  // through build_color; owner not owned.
  YM_Draw_Trans(const Gx_Tran& tran, YM_Draw_Node* child, long colour, YM_Drawable* owner);
  ~YM_Draw_Trans() override;

  Draw_Node_ID draw_node_id() const override { return kDrawTrans; }
  void draw(Gx_Qdc& surface, const Gx_Tran& view) const override;
  void draw(HDC hdc, const Gx_Tran& view) const override;
  // Only when the child already has a rect (it is not built here): the child's rect,
  // normalised with z 0, transformed by the own transform. Otherwise no rect.
  void build_rect() override;

  const Gx_Tran& tran() const { return tran_; }
  void tran(const Gx_Tran& t) { tran_ = t; }
  YM_Draw_Node* child() const { return child_; }
  void child(YM_Draw_Node* c) { child_ = c; }

 private:
  YM_Draw_Node* child_ = nullptr;  // not owned
  Gx_Tran tran_;
};
