#pragma once
// YM_Xline: a construction line, infinite both ways, through start and end (drawing
// units); object_id 53, object_type 6. Kept in drawings for the host: it builds no display
// data (no point set, no box, no node), paints nothing and is never picked. Property
// codes, parameters, key points, transformation: YM_Straight.

#include "entities/ym_straight.h"

class YM_Xline : public YM_Straight {
 public:
  YM_Xline() = default;
  // Through two points; offered for symmetry with YM_Ray.
  YM_Xline(const Gx_Pt& start, const Gx_Pt& end) : YM_Straight(start, end) {}
  ~YM_Xline() override;

  YM_ID object_id() const override { return kIdXline; }
  // A null target receives a new YM_Xline (owned by the caller), so that copies, mirrors
  // and undo snapshots stay construction lines; an existing target is overwritten in
  // place. True.
  bool copy_to(YM_Object*& target) override;
};
