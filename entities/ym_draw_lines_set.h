#pragma once
// YM_Draw_Lines_Set (kind 2): one polyline of owned points (the Gx_Pt_Set base), drawing
// units. Made only by the host.
//
// Painting: into the surface with Gx_Qdc::SetColor(colour, true) and one
// Gx_Qdc::Polyline; onto a device context with the caller's pen (MoveToEx/LineTo for two
// points, one Polyline otherwise). Fewer than two points paint nothing. Pick: per
// segment, an end within the tolerance wins over the foot of the perpendicular.

#include "entities/ym_draw_node.h"
#include "platform/gx/gx_pt_set.h"

class YM_Draw_Lines_Set : public YM_Draw_Node, public Gx_Pt_Set {
 public:
  // No points, colour 0, no owner.
  YM_Draw_Lines_Set() = default;
  // A copy of points[0..count-1] (null or count < 1: no points); colour through
  // build_color; owner not owned (null allowed).
  YM_Draw_Lines_Set(const Gx_Pt* points, int count, long colour, YM_Drawable* owner);
  ~YM_Draw_Lines_Set() override;

  Draw_Node_ID draw_node_id() const override { return kDrawLinesSet; }
  void draw(Gx_Qdc& surface, const Gx_Tran& view) const override;
  void draw(HDC hdc, const Gx_Tran& view) const override;
  // The box of all points; no points: no rect.
  void build_rect() override;
  // False for fewer than two points. Segments in order; a segment is tried when the
  // cursor lies in its box grown by tolerance (bounds included): an end nearer than the
  // tolerance (first end first) is the hit, else the foot of the perpendicular on the
  // segment's line when nearer than the tolerance. snapped := the hit.
  bool pick(const Gx_Pt& cursor, Gx_Pt& snapped, double tolerance) const override;
};
