#pragma once
// YM_Ellipse (object_id 27) and YM_Ellipse_Arc (object_id 28, derived from it): centre,
// major and minor radius (drawing units) and the rotation of the major axis (radians,
// counter-clockwise from +X); the arc adds a start and an end angle and two stored
// points. Both object_type 6.
//
// Axes: U = (cos rotation, sin rotation, 0) along the major axis, V = (-sin rotation,
// cos rotation, 0) along the minor axis. The parametric point at t is
// centre + major cos t U + minor sin t V.
//
// The arc's angles are polar angles measured from the major axis: the arc's point at
// angle q is where the ray from the centre in the direction q (turned by the rotation)
// meets the ellipse, c + r(q) (cos(q + rotation), sin(q + rotation)) with
// r(q) = a b / sqrt(b^2 cos^2 q + a^2 sin^2 q). The picture, the end points (-1, -2) and
// the transforms all use this one reading. The sweep runs counter-clockwise from the
// start angle and is reduced to [0, 2pi] as for the circular arc (YM_Arc): equal angles
// sweep 0 (one point), an end below the start runs through angle 0, angles more than a
// turn apart keep the remainder (a whole number of turns above the start is the full
// turn). The two stored points are the caller's: no reader or picture uses them.
//
// Virtual slots overridden (order of YM_Geom): YM_Ellipse: destructor, object_id,
// copy_to, get_point, get_real, set_real, set_point, pick, build_draw, draw_key_point,
// translate. YM_Ellipse_Arc: destructor, object_id, copy_to, get_point, get_real,
// build_draw.
//
// Property codes (ym_ellipse_code, ym_ellipse_arc_code; every other code goes to
// YM_Drawable; no writer records undo or rebuilds; other point writes are ignored):
//   both     -3    centre, read and write
//            -104  major radius, read and write
//            -103  minor radius, read and write
//            -102  rotation, read and write
//   ellipse  -101  area pi a b;  -100  pi (a + b), the perimeter estimate (read only)
//   arc      -1 / -2      the curve at the start / end angle (polar reading), z 0
//            -120 / -121  start / end angle, read only (written through the accessors);
//            -100 and -101 are the base's 0.0.
//
// Point counts: the ellipse 5 per unit of pi (a + b) truncated, 40 to 800, at parameters
// i 2pi / n, plus the first point again (n + 1 points). The arc one point every 2pi/199
// of polar angle from the start while below the end, then the end point: at most 200
// points (199 and the end for a full turn, a single point for a sweep of 0). Counts are
// worked out in double and clamped before they become integers; every point is computed
// from its index (no accumulated angle), so huge or non-finite data cannot loop or
// overrun. A rebuild reuses the point array when the count is unchanged. Radii that are
// not above 0 count as 0 in the picture (an arc of such an ellipse sits at its centre);
// non-finite angles sweep 0 at angle 0.
//
// pick (both): the centre (type 16), then the tessellation (type 54); 1 for a hit.
// draw_key_point (both): the centre as a square marker onto the device context (none
// without one).
// translate (both): the rotation follows the transformed major axis; a transform that
// reverses the plane's orientation maps the arc's angles (S, E) to (-E, -S) and exchanges
// the stored points; centre and stored points are transformed, radii scaled by the
// transform's scale factor; then YM_Geom::translate.

#include "entities/ym_geom.h"

class YM_Ellipse : public YM_Geom {
 public:
  YM_Ellipse() = default;
  YM_Ellipse(Gx_Pt centre, double major, double minor, double rotation)
      : centre_(centre), major_(major), minor_(minor), rotation_(rotation) {}
  // axis: the major-axis vector from the centre; major := |axis|, minor := major x ratio,
  // rotation := the direction of axis in [0, 2pi) (0 for a zero axis).
  YM_Ellipse(Gx_Pt centre, Gx_Pt axis, double ratio);
  ~YM_Ellipse() override;

  YM_ID object_id() const override { return kIdEllipse; }
  // A null target receives a new YM_Ellipse; an existing target (a YM_Ellipse) is
  // overwritten in place: centre, radii, rotation, then YM_Geom::copy_to. True.
  bool copy_to(YM_Object*& target) override;
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  void set_real(long code, double value) override;
  void set_point(long code, const Gx_Pt& value) override;
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  void build_draw() override;
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  void translate(const Gx_Tran& tran, short mode) override;

  Gx_Pt center() const { return centre_; }
  void center(Gx_Pt c) { centre_ = c; }
  double major() const { return major_; }
  void major(double a) { major_ = a; }
  double minor() const { return minor_; }
  void minor(double b) { minor_ = b; }
  double angle() const { return rotation_; }
  void angle(double r) { rotation_ = r; }

  // The parametric point at t, z 0.
  Gx_Pt get_para_pos(double t) const;
  // major x U; minor x (cos(rotation + pi/2), sin(rotation + pi/2), 0).
  Gx_Vec get_major_vector() const;
  Gx_Vec get_minor_vector() const;

 protected:
  YM_Ellipse(const YM_Ellipse& other) = default;
  YM_Ellipse& operator=(const YM_Ellipse& other) = default;

  Gx_Pt centre_;
  double major_ = 0.0;
  double minor_ = 0.0;
  double rotation_ = 0.0;
};

class YM_Ellipse_Arc : public YM_Ellipse {
 public:
  // Start 0, end 2pi: the full turn; stored points at the origin.
  YM_Ellipse_Arc() = default;
  YM_Ellipse_Arc(Gx_Pt centre, double major, double minor, double rotation, double start_angle,
                 double end_angle, Gx_Pt start_point, Gx_Pt end_point);
  // The ellipse part as the ellipse's axis constructor; stored points at the origin.
  YM_Ellipse_Arc(Gx_Pt centre, Gx_Pt axis, double ratio, double start_angle, double end_angle);
  ~YM_Ellipse_Arc() override;

  YM_ID object_id() const override { return kIdEllipseArc; }
  // A null target receives a new YM_Ellipse_Arc; an existing target (a YM_Ellipse_Arc) is
  // overwritten in place: angles, stored points, then the ellipse's part. True.
  bool copy_to(YM_Object*& target) override;
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  void build_draw() override;

  double start_angle() const { return start_angle_; }
  void start_angle(double a) { start_angle_ = a; }
  double end_angle() const { return end_angle_; }
  void end_angle(double a) { end_angle_ = a; }
  void set_beg_pt(Gx_Pt p) { start_point_ = p; }
  void set_end_pt(Gx_Pt p) { end_point_ = p; }
  Gx_Pt get_beg_pt() const { return start_point_; }
  Gx_Pt get_end_pt() const { return end_point_; }

  // The counter-clockwise sweep in [0, 2pi] (see the file comment).
  double sweep() const;
  // The point of the curve at polar angle q (z of the centre).
  Gx_Pt polar_point(double q) const;

 protected:
  YM_Ellipse_Arc(const YM_Ellipse_Arc& other) = default;
  YM_Ellipse_Arc& operator=(const YM_Ellipse_Arc& other) = default;

 private:
  // The arc keeps the ellipse's translate slot; that body calls this for the arc's own
  // data (angles and stored points) before the ellipse's data change.
  friend class YM_Ellipse;
  void translate_arc(const Gx_Tran& tran);

  double start_angle_ = 0.0;
  double end_angle_ = 6.283185307179586;  // 2pi
  Gx_Pt start_point_;
  Gx_Pt end_point_;
};

// The ellipse with centre c whose major axis ends at m and which passes through p, for
// the caller alone (owned by the caller; neither built nor added to a drawing). Null when
// m lies within 1e-6 of c, when p does not project strictly inside the major axis, or
// when any input is not finite.
YM_Ellipse* api_ym_create_ellipse3pt(Gx_Pt c, Gx_Pt m, Gx_Pt p);
