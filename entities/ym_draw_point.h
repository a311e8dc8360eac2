#pragma once
// YM_Draw_Point (kind 1): a position in drawing units with a colour. Made only by the
// host; it draws nothing, builds no rect and is never picked. Its position moves with
// translate_geometry.

#include "entities/ym_draw_node.h"

class YM_Draw_Point : public YM_Draw_Node {
 public:
  // At the origin, colour 0, no owner.
  YM_Draw_Point() = default;
  // At pos; colour through build_color; owner not owned (null allowed).
  YM_Draw_Point(const Gx_Pt& pos, long colour, YM_Drawable* owner);
  ~YM_Draw_Point() override;

  Draw_Node_ID draw_node_id() const override { return kDrawPoint; }

  const Gx_Pt& position() const { return position_; }
  void position(const Gx_Pt& p) { position_ = p; }

 private:
  Gx_Pt position_;
};
