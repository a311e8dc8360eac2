#pragma once
// YM_Draw_Lines_Sets (kind 3): several polylines in one buffer (the Gx_Pt_Sets base,
// see its layout diagram), drawing units, with a fill flag. Built by the dashed line
// types of entities, wide polylines (filled), single-line texts and dimensions.
//
// Painting uses the display colour c (the node colour, complemented when it equals the
// background colour exactly). Unfilled: every polyline of 2 or more points is one
// polyline in c (into the surface through Gx_Qdc::SetColor(c, false) + Gx_Qdc::Polyline;
// onto a device context with the caller's pen); a one-point polyline is one pixel of c
// (SetPixel); empty polylines paint nothing. Filled: the polylines of more than two
// points form one path that is stroked (PS_SOLID, width 0) and filled with the fill
// brush:
//   owner without a layer and selected (status 2): CreateHatchBrush(HS_BDIAGONAL,
//   selection colour = settings long entry 3); otherwise a solid brush of c.
// Into the surface, two-point polylines go through Gx_Qdc::Polyline (in c) while the path
// is open; onto a device context the outlines are drawn once more over the fill with a
// width-0 pen of c. Brushes and pens live only for the call; the unfilled surface path
// creates no GDI object of its own.

#include "entities/ym_draw_node.h"
#include "platform/gx/gx_pt_sets.h"

class YM_Line_Type;

class YM_Draw_Lines_Sets : public YM_Draw_Node, public Gx_Pt_Sets {
 public:
  // No polylines, colour 0, no owner.
  YM_Draw_Lines_Sets() = default;
  // No polylines (the caller fills them afterwards); colour through build_color; owner
  // not owned (null allowed).
  YM_Draw_Lines_Sets(long colour, YM_Drawable* owner);
  // The polyline points[0..count-1] cut into dashes by type->render_line_type with the
  // pattern values times scale (a pattern that does not apply, or a null type, keeps the
  // plain polyline as one polyline); colour through build_color; owner not owned.
  YM_Draw_Lines_Sets(const Gx_Pt* points, int count, long colour, double scale,
                     const YM_Line_Type* type, YM_Drawable* owner);
  ~YM_Draw_Lines_Sets() override;

  Draw_Node_ID draw_node_id() const override { return kDrawLinesSets; }
  void draw(Gx_Qdc& surface, const Gx_Tran& view) const override;
  void draw(HDC hdc, const Gx_Tran& view) const override;
  // The box of all points of all polylines; no polylines (or no points): no rect.
  void build_rect() override;
  // Gx_Pt_Sets::snap: the nearest point of any polyline nearer than the tolerance.
  bool pick(const Gx_Pt& cursor, Gx_Pt& snapped, double tolerance) const override;
};
