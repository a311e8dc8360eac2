#pragma once
// YM_Line: the straight segment from start to end (drawing units); object_id 50,
// object_type 6. The most common entity.
//
// build_draw tessellates it into the two-point set [start, end], sets its box and builds
// a dashed display node when its line type has a pattern; painting is YM_Geom::draw.
// pick snaps to start (13), end (14), midpoint (15) or the foot on the line (51).
// Property codes and the parameter interface: YM_Straight.
//
// Every constructor records a creation while recording is on and takes its attributes
// from the active operation (one must exist).

#include "entities/ym_straight.h"

class YM_Line : public YM_Straight {
 public:
  // Both points at the origin.
  YM_Line() = default;
  YM_Line(const Gx_Pt& start, const Gx_Pt& end) : YM_Straight(start, end) {}
  // Each an array of three doubles x, y, z (a null array gives the origin).
  YM_Line(const double* start, const double* end) : YM_Straight(Gx_Pt(start), Gx_Pt(end)) {}
  ~YM_Line() override;

  YM_ID object_id() const override { return kIdLine; }
  // A null target receives a new YM_Line made from start and end (owned by the caller);
  // an existing target is overwritten in place. Answers true.
  bool copy_to(YM_Object*& target) override;

  // Hit tests, in this order, each with |cursor - point| strictly below tolerance: start
  // (type 13), end (14), midpoint (15, through get_point (-4)); then, only when the cursor
  // lies in the box of the segment grown by tolerance on every side (bounds included),
  // the foot of the perpendicular on the line (51). Answers 1 for a hit (snapped and
  // snap_type set), 0 otherwise. picked and sub_type are not used.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  // Point set := [start, end]; box := the box of the two points; a dashed display node
  // when the line type has a non-zero pattern length, else none. The point set uses the
  // line's own two points as its storage (see YM_Straight).
  void build_draw() override;
};
