#pragma once
// YM_Draw_Solid (kind 4): the corners of one filled polygon (the Gx_Pt_Set base), drawing
// units; the closing edge is implied. Built by solids and dimension arrowheads.
//
// Painting: into the surface, Gx_Qdc::Polygon of the corners closed by the first again,
// filled and outlined in the node colour. Onto a device context: a path of the closed
// corners stroked with a width-0 PS_SOLID pen of the display colour c and filled with
// the fill brush (see YM_Draw_Lines_Sets), then the outline again with a new width-0 pen
// of c. Fewer than three corners paint nothing. Pick: the cursor inside or on the polygon;
// the tolerance is not used and snapped is left unchanged.

#include "entities/ym_draw_node.h"
#include "platform/gx/gx_pt_set.h"

class YM_Draw_Solid : public YM_Draw_Node, public Gx_Pt_Set {
 public:
  // No corners, colour 0, no owner.
  YM_Draw_Solid() = default;
  // A copy of points[0..count-1]; colour through build_color; owner not owned.
  YM_Draw_Solid(const Gx_Pt* points, int count, long colour, YM_Drawable* owner);
  ~YM_Draw_Solid() override;

  Draw_Node_ID draw_node_id() const override { return kDrawSolid; }
  void draw(Gx_Qdc& surface, const Gx_Tran& view) const override;
  void draw(HDC hdc, const Gx_Tran& view) const override;
  // The box of all corners; no corners: no rect.
  void build_rect() override;
  bool pick(const Gx_Pt& cursor, Gx_Pt& snapped, double tolerance) const override;
};
