#pragma once
// YM_Straight: the layout and the operations shared by the three straight entities, the
// segment YM_Line, the ray YM_Ray and the construction line YM_Xline. It holds the two
// defining points (drawing units) and answers the property codes, the parameter
// interface, the key points, transformation and the field part of copy_to for all three;
// the concrete classes add their id, the clone of their own class and (YM_Line only) the
// tessellation and the pick. It adds no virtual slot: the entity slots keep their order.
//
// Property codes (every other code goes to YM_Drawable):
//   point  0, 1   read start, end (vertex index); write ignored, a point step recorded
//          >= 2   read the origin; write ignored and nothing recorded (no such vertex)
//          -1/-2  start / end, read and write (point step)
//          -4     midpoint, read; write ignored (point step)
//   real   -100   length; write: end := start + unit(end - start) * value
//          -102   angle of end - start in [0, 2pi) radians; write: end turned about start
//                 to that angle, length kept
//          -114   0.0
//   int    -204   2 (point count)
// set_real and set_point record their typed step (code, new value) first, for every code
// they receive (vertex indexes beyond 1 excepted), also for codes that they then hand to
// the base or ignore. Writers never rebuild: the caller calls build_draw. The length and
// angle steps also keep the end point they replaced and put it back on undo, so undo
// restores the line exactly even after a length of 0, a negative or a non-finite one.
//
// A zero-length line: the length writer leaves end on start and the angle reader answers
// 0 (the unit vector of a zero vector is zero).
//
// Storage: the two points are one array, which YM_Line's build_draw lends to its
// tessellation (a two-point set that equals [start, end] keeps no copy of its own). The
// tessellation still behaves as a separate copy made by the last build: before an end
// changes (property writers, plain writers, copy_to and build_by_param into this entity,
// translate in a mode other than 1) the set takes its own copy of the points, so it keeps
// showing its last build until the next one; translate in mode 1 moves the shared points
// once for both. A set rebuilt or grown by anyone else simply lets go of the lent points;
// a write through the set's points while it shares them writes the ends themselves (the
// engine writes a segment's ends only through the members above).

#include "entities/ym_geom.h"

class YM_Straight : public YM_Geom {
 public:
  ~YM_Straight() override;

  // Copies of the defining points.
  Gx_Pt start() const { return ends_[0]; }
  Gx_Pt end() const { return ends_[1]; }
  // Plain writers for builders: no undo step, no rebuild.
  void start(const Gx_Pt& p) {
    ends_changing_();
    ends_[0] = p;
  }
  void end(const Gx_Pt& p) {
    ends_changing_();
    ends_[1] = p;
  }

  // Field part of the copy: an existing target (a YM_Line, YM_Ray or YM_Xline) receives
  // start and end, then YM_Geom::copy_to. A null target answers false; the concrete
  // classes create their clone before calling this.
  bool copy_to(YM_Object*& target) override;

  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  void set_real(long code, double value) override;
  void set_point(long code, const Gx_Pt& value) override;

  // Start and end, each times view, as filled plus markers (half size 2) on the
  // surface's memory DC; nothing without one. The device-context argument is not used.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // start and end times tran, then YM_Geom::translate (tran, mode).
  void translate(const Gx_Tran& tran, short mode) override;

  // |start - p|, whatever the side of start p lies on.
  double get_param(const Gx_Pt& p) const override;
  // start + t * unit(end - start).
  Gx_Pt get_point_by_param(double t) const override;
  // target's start := get_point_by_param (t1), its end := get_point_by_param (t2); a null
  // target receives a new YM_Line (owned by the caller). The target must be null or one
  // of the three straight entities. The target is not built. Answers true.
  bool build_by_param(YM_Geom*& target, double t1, double t2) const override;

 protected:
  YM_Straight() = default;
  YM_Straight(const Gx_Pt& s, const Gx_Pt& e) : ends_{s, e} {}
  // Copies (the implicit copy constructor and assignment) are member by member: the
  // copy's point set is an array of its own (Gx_Pt_Set copies are deep), so it never
  // refers to the ends of the entity it was copied from.

  // True while the point set uses the ends' storage.
  bool ends_lent_() const { return edge().borrowed() && edge().points == ends_; }
  // Lends the ends to the point set, which becomes [start, end] (its own array, if any,
  // freed).
  void lend_ends_() { edge().borrow(ends_, 2); }
  // Called before an end changes: a point set that uses the ends' storage takes its own
  // copy of them first.
  void ends_changing_() {
    if (ends_lent_()) edge().init(2, ends_);
  }

  Gx_Pt ends_[2];  // start, end
};
