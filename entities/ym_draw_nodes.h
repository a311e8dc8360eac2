#pragma once
// YM_Draw_Nodes (kind 8): a tree node that owns a list of child nodes. Built by
// dimensions (lines, arrowheads and text as children). Both draws paint the children in
// list order; the rect is the union of the children's rects; pick asks the children in
// order and the first hit decides. The destructor deletes the children first.

#include "entities/ym_draw_list.h"
#include "entities/ym_draw_node.h"

class YM_Draw_Nodes : public YM_Draw_Node {
 public:
  YM_Draw_Nodes() = default;
  // No children yet; colour as given (no colour rule applies: the children carry theirs);
  // owner not owned.
  explicit YM_Draw_Nodes(YM_Drawable* owner);
  // Deletes every child (kill_all).
  ~YM_Draw_Nodes() override;

  Draw_Node_ID draw_node_id() const override { return kDrawNodes; }
  void draw(Gx_Qdc& surface, const Gx_Tran& view) const override;
  void draw(HDC hdc, const Gx_Tran& view) const override;
  // Nothing without children (an existing rect stays). Otherwise each child without a
  // rect builds one first (an existing child rect is used as it is), and this rect is
  // the normalised union of the children's rects; children without a rect even then add
  // nothing, and when none has one this node has no rect.
  void build_rect() override;
  bool pick(const Gx_Pt& cursor, Gx_Pt& snapped, double tolerance) const override;

  // The owned children. Nodes added here become owned by this node.
  YM_Draw_List& node_list() { return list_; }
  const YM_Draw_List& node_list() const { return list_; }

 private:
  YM_Draw_List list_;
};
