#pragma once
// YM_Draw_Solids (kind 5): a placeholder kind with an always empty Gx_Pt_Sets base. Made
// only by the host; it draws nothing, builds no rect and is never picked.

#include "entities/ym_draw_node.h"
#include "platform/gx/gx_pt_sets.h"

class YM_Line_Type;

class YM_Draw_Solids : public YM_Draw_Node, public Gx_Pt_Sets {
 public:
  YM_Draw_Solids() = default;
  // Keeps none of its arguments: an empty node like the default one.
  YM_Draw_Solids(const Gx_Pt* points, int count, long colour, double scale,
                 const YM_Line_Type* type, YM_Drawable* owner);
  ~YM_Draw_Solids() override;

  Draw_Node_ID draw_node_id() const override { return kDrawSolids; }
};
