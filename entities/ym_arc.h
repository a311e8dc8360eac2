#pragma once
// YM_Arc: the circular arc; object_id 3, object_type 6. It keeps the circle's centre and
// radius and adds a start and an end angle (radians, counter-clockwise from +X) and the
// two end points, a cache that the angle constructor, build_draw, build_start_end_pos,
// translate and copy_to keep (the three-point constructor stores the points it is given).
//
// The arc runs counter-clockwise from the start angle through the sweep (sweep()):
//  - end - start when that lies in [0, 2pi]; equal angles are an arc of sweep 0 (its
//    length, area and picture are a single point at the start); a difference of exactly
//    2pi is the full circle;
//  - end - start + 2pi when the end lies below the start by at most a turn (the arc
//    runs through angle 0);
//  - angles farther apart: the sweep is reduced to the remainder modulo 2pi, so every
//    reader, the point count and the picture see the same arc of at most one turn.
//
// Virtual slots overridden (order of YM_Geom): destructor, object_id, copy_to, get_point,
// get_real, set_real, pick, build_draw, draw_key_point, translate (set_point and
// get_point_by_param are the circle's).
//
// Property codes (ym_arc_code; every other code goes to the circle, then YM_Drawable):
//   point -1 / -2  the cached start / end point (old values until build_draw runs)
//         -3       centre, read and write
//         -4       midpoint: the point of the arc at start angle + sweep / 2
//   real  -120 / -121  start / end angle, read and write
//         -103     radius, read and write
//         -102     sweep, read only
//         -101     area of the circular segment r^2 (t - sin t) / 2, t the sweep
//         -100     arc length t r
// No writer records an undo step or rebuilds.
//
// build_draw: the cached points from centre, radius and angles; n = 5 points per unit
// of arc length (truncated), 40 to 800, evenly spaced over the sweep from the start
// point to the end point (a full turn ends on its first point exactly); box; dashed node
// when the line type has a pattern. A rebuild reuses the point array when the count is
// unchanged. A radius that is not above 0 puts every point at the centre.
//
// pick: centre (type 16), start point (13), end point (14), each answering 0xFF, then
// the tessellation (type 52, answering 1); 0 for no hit.

#include "entities/ym_circle.h"

class YM_Arc : public YM_Circle {
 public:
  // Everything 0 and at the origin.
  YM_Arc() = default;
  // Points at centre + radius (cos, sin) of each angle, z from the centre.
  YM_Arc(Gx_Pt centre, double radius, double start_angle, double end_angle);
  // radius := |start - centre|; each angle that of its point seen from the centre, in
  // [0, 2pi) (0 for a point on the centre); both points stored as given.
  YM_Arc(Gx_Pt centre, Gx_Pt start, Gx_Pt end);
  ~YM_Arc() override;

  YM_ID object_id() const override { return kIdArc; }
  // A null target receives a new YM_Arc; an existing target (a YM_Arc) is overwritten in
  // place. Either way it receives both angles and both cached points exactly, then the
  // circle's part. True.
  bool copy_to(YM_Object*& target) override;
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  void set_real(long code, double value) override;

  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  void build_draw() override;
  // Start and end point as square markers (style 0, half size 3), then the centre as the
  // cross mark, onto dc; nothing without a device context.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // centre := centre x tran, radius := radius x the scale factor; the start angle becomes
  // the direction of the transformed start direction and the end angle start + sweep
  // (the sweep is kept, a full turn stays a full turn); a transform that reverses the
  // plane's orientation exchanges the ends, so the arc still runs counter-clockwise from
  // its new start. The cached points follow the new angles; then YM_Geom::translate.
  void translate(const Gx_Tran& tran, short mode) override;

  double start_angle() const { return start_angle_; }
  void start_angle(double a) { start_angle_ = a; }
  double end_angle() const { return end_angle_; }
  void end_angle(double a) { end_angle_ = a; }
  Gx_Pt start() const { return start_; }
  void start(const Gx_Pt& p) { start_ = p; }
  Gx_Pt end() const { return end_; }
  void end(const Gx_Pt& p) { end_ = p; }

  // The counter-clockwise sweep in [0, 2pi] (see above).
  double sweep() const;
  // Cached points := centre + radius (cos, sin) of the start angle and of start + sweep.
  void build_start_end_pos();
  // end angle - start angle, as stored (negative for an arc through angle 0).
  double get_arc_ang() const { return end_angle_ - start_angle_; }

 protected:
  YM_Arc(const YM_Arc& other) = default;
  YM_Arc& operator=(const YM_Arc& other) = default;

 private:
  // The point of the circle at angle a (a radius not above 0 gives the centre).
  Gx_Pt at_angle(double a) const;

  double start_angle_ = 0.0;
  double end_angle_ = 0.0;
  Gx_Pt start_;
  Gx_Pt end_;
};
