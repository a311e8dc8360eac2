#pragma once
// YM_Circle: the full circle of a drawing: centre and radius (drawing units); object_id
// 18, object_type 6. YM_Arc derives from it.
//
// Virtual slots overridden (order of YM_Geom): destructor, object_id, copy_to, get_point,
// get_real, set_real, set_point, pick, build_draw, draw_key_point, translate,
// get_point_by_param.
//
// Property codes (ym_circle_code; every other code goes to YM_Drawable):
//   point -3     centre, read and write
//   real  -103   radius, read and write
//         -101   area pi r^2, read only
//         -100   circumference 2 pi r, read only
// No writer records an undo step and no writer rebuilds: the caller calls build_draw.
// Point writes with any other code are ignored.
//
// build_draw: n = 5 points per unit of circumference (2 pi r x 5 truncated), at least 40
// and at most 800. The first point is the bottom of the circle, centre + r (0, -1); point
// i is it turned counter-clockwise about the centre by i x 2pi / (n - 1), and the last
// point is the first again exactly. The box is the box of the points; a dashed display
// node is made when the line type has a pattern. A rebuild reuses the point array when
// the count is unchanged.
// A radius that is not above 0 (NaN included) is no circle: its 40 points sit at the
// centre. An infinite radius gives 800 points off any finite box (painting clamps them).
//
// pick: the centre when nearer than the tolerance (type 16), else the circle when the
// cursor's distance from it is below the tolerance (type 53, snapped to the nearest
// point of the circle); answers 1 for a hit, 0 otherwise.
//
// Every constructor records a creation while recording is on and takes its attributes
// from the active operation (one must exist).

#include "entities/ym_geom.h"

class YM_Circle : public YM_Geom {
 public:
  // Centre at the origin, radius 0.
  YM_Circle() = default;
  YM_Circle(const Gx_Pt& centre, double radius) : centre_(centre), radius_(radius) {}
  // Centre x and y from the first two doubles of xy (z 0); a null array gives the origin.
  YM_Circle(const double* xy, double radius);
  ~YM_Circle() override;

  YM_ID object_id() const override { return kIdCircle; }
  // A null target receives a new YM_Circle (owned by the caller); an existing target (a
  // YM_Circle) is overwritten in place: centre, radius, then YM_Geom::copy_to. True.
  bool copy_to(YM_Object*& target) override;
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  void set_real(long code, double value) override;
  void set_point(long code, const Gx_Pt& value) override;

  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  void build_draw() override;
  // The centre as a square marker (api_ym_draw_point style 0, half size 3) onto dc;
  // nothing without a device context. The surface is not used.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // centre := centre x tran; radius := radius x the transform's scale factor; then
  // YM_Geom::translate (mode 1 moves the built points, box and node).
  void translate(const Gx_Tran& tran, short mode) override;
  // centre + radius (cos t, sin t, 0), t in radians (not limited to an arc's range).
  Gx_Pt get_point_by_param(double t) const override;

  Gx_Pt center() const { return centre_; }
  void center(const Gx_Pt& c) { centre_ = c; }
  double radius() const { return radius_; }
  void radius(double r) { radius_ = r; }

 protected:
  YM_Circle(const YM_Circle& other) = default;
  YM_Circle& operator=(const YM_Circle& other) = default;

  Gx_Pt centre_;
  double radius_ = 0.0;
};
