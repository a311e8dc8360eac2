#pragma once
// YM_Ray: a half-infinite line from start through end (drawing units); object_id 55,
// object_type 6. Kept in drawings for the host: it builds no display data (no point set,
// no box, no node; its box stays the default one unless the host sets it), paints
// nothing and is never picked. Property codes, parameters, key points, transformation:
// YM_Straight.

#include "entities/ym_straight.h"

class YM_Ray : public YM_Straight {
 public:
  YM_Ray() = default;
  YM_Ray(const Gx_Pt& start, const Gx_Pt& end) : YM_Straight(start, end) {}
  ~YM_Ray() override;

  YM_ID object_id() const override { return kIdRay; }
  // A null target receives a new YM_Ray (owned by the caller), so that copies, mirrors
  // and undo snapshots stay rays; an existing target is overwritten in place. True.
  bool copy_to(YM_Object*& target) override;
};
