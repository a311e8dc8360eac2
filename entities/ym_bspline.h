#pragma once
// YM_Bspline: the spline entity; object_id 10, object_type 6. Defined either by control
// points with a knot vector or by fit points with optional end tangents (drawing units);
// when both kinds of points exist the control points decide the curve, and the fit
// points are still the first snap candidates. Calling order: fill the control points
// (and knots) or the fit points (and tangents), then build_draw.
//
// build_draw:
//  - no points of either kind: nothing changes;
//  - control points: gr_splinegen1 (degree, spline flag, knot count, knots, fit
//    tolerance, n, the points with z 0, n weights of 1.0, 0.0, 10.0). Its points are the
//    tessellation (generated flag true); when it answers none (degree below 1 or not
//    below the point count, a knot vector it refuses, non-finite input) the tessellation
//    is the control polygon with z 0 (generated flag false). The knots handed over are
//    only those the knot array holds: a knot count above the array's length (set through
//    knot_number) counts as the array's length, and no array as 0 knots, which the
//    generator reads as the clamped uniform vector;
//  - otherwise the fit points: Generate_Spline (degree, m, 1e-5, start tangent, end
//    tangent, 0, 3.0) through them (generated flag true; the fit tolerance is not used).
// The point array is reused when the point count is unchanged; the box is the box of the
// tessellation and a dashed node is built when the line type has a pattern.
//
// pick, in this order (distance strictly below the tolerance):
//  1. the fit points, then the control points, each kind in order: snapped = that point,
//     type 13 for the first, 14 for the last of more than one, 22 otherwise; answers 0xFF;
//  2. the segments of the tessellation: the foot of the cursor on a segment (within the
//     tolerance of lying on it) closer than the tolerance: type 55, answers 1;
//  otherwise 0. The picked list and sub type are not used.
//
// Property codes (no writer records undo or rebuilds):
//   point  0 .. fit count-1  that fit point, read and write (other indexes: the origin,
//                            writes ignored)
//          -15 / -16         start / end tangent as a point, read only
//   real   -100              length of the tessellation (0 below two points)
//          -101              area of the tessellation (closing edge implied)
//   int    -209 / -210       fit point count / control point count
// Every other code goes to YM_Drawable. Control points have no code: hosts use ctlpts().
//
// translate (tran, mode): every control and fit point times tran; both tangents turn
// with the linear part (normalised again; a zero tangent stays zero); knots, degree and
// weight stay; then YM_Geom::translate (with mode 1 the tessellation moves too).
//
// Ownership: both point sets and the knot array (new[] / delete[]) are owned; copy_to
// makes exact copies and the copy constructor and assignment are deep.

#include "entities/ym_geom.h"
#include "platform/gx/gx_pt_set.h"

class YM_Bspline : public YM_Geom {
 public:
  // Largest point or knot count one call allocates (24 or 8 bytes each); larger
  // requests allocate nothing (see the constructor and create_kont_array).
  static constexpr unsigned long kMaxAlloc = 1ul << 24;

  // Empty, degree 3, fit tolerance 0.0, weight 1.0.
  YM_Bspline() = default;
  // n control points and m fit points at the origin (a count below 1 or above kMaxAlloc
  // gives none of that kind), degree 3, fit tolerance 1e-5, weight 1.0.
  YM_Bspline(int n, int m);
  YM_Bspline(const YM_Bspline& other);
  YM_Bspline& operator=(const YM_Bspline& other);
  // Frees the knot array and both point sets.
  ~YM_Bspline() override;

  YM_ID object_id() const override { return kIdBspline; }
  // An exact copy: an existing target (a YM_Bspline; any other class answers false and
  // is left unchanged) or a new YM_Bspline for a null target (owned by the caller)
  // receives the control and fit points, both tangents, fit tolerance, degree, spline
  // flag, weight, the knots the array holds (a knot count beyond the array, or without
  // one, copies as the array's length or 0) and the generated flag; then
  // YM_Geom::copy_to. The source never changes.
  bool copy_to(YM_Object*& target) override;
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  void set_point(long code, const Gx_Pt& value) override;
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  void build_draw() override;
  // Every fit point times view as a square marker of half size 3 on the surface's own
  // memory DC (whatever dc is passed); nothing without one. Control points are not
  // marked.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  void translate(const Gx_Tran& tran, short mode) override;
  // Appends to out every tessellation point after the first whose distance from the
  // first point along the tessellation lies in [d0, d1]; answers true.
  bool get_ptlist_by_params(double d0, double d1, Gx_Pt_List& out) const override;

  // ---- fields ------------------------------------------------------------------------
  Gx_Pt_Set& ctlpts() { return control_; }
  const Gx_Pt_Set& ctlpts() const { return control_; }
  Gx_Pt_Set& fitpts() { return fit_; }
  const Gx_Pt_Set& fitpts() const { return fit_; }
  short degree() const { return degree_; }
  void degree(short d) { degree_ = d; }
  short spline_flag() const { return spline_flag_; }
  void spline_flag(short f) { spline_flag_ = f; }
  double fittol() const { return fit_tol_; }
  void fittol(double t) { fit_tol_ = t; }
  double weight() const { return weight_; }
  void weight(double w) { weight_ = w; }
  Gx_Uvec starttangent() const { return start_tangent_; }
  void starttangent(const Gx_Uvec& t) { start_tangent_ = t; }
  void starttangent(double x, double y, double z) { start_tangent_ = Gx_Uvec(x, y, z); }
  Gx_Uvec endtangent() const { return end_tangent_; }
  void endtangent(const Gx_Uvec& t) { end_tangent_ = t; }
  void endtangent(double x, double y, double z) { end_tangent_ = Gx_Uvec(x, y, z); }
  // True when the last build_draw took its points from a generator.
  bool generated() const { return generated_; }

  // The knot array (null without one) and the knot count as set.
  double* knot() const { return knots_; }
  unsigned long knot_number() const { return knot_count_; }
  // Sets the count only; the knots handed to the generator are still only those the
  // array holds.
  void knot_number(unsigned long n) { knot_count_ = n; }
  // Frees the knot array, then allocates n knots of 0.0 for the caller to write and sets
  // the count to n. n above kMaxAlloc allocates nothing and sets the count to 0.
  void create_kont_array(unsigned long n);
  // The number of knots the generator and copies use: the count, at most the array's
  // length (0 without an array).
  unsigned long usable_knot_count() const;

 private:
  void assign_knots_(const double* src, unsigned long n);

  Gx_Pt_Set control_;
  Gx_Pt_Set fit_;
  Gx_Uvec start_tangent_;
  Gx_Uvec end_tangent_;
  double fit_tol_ = 0.0;
  short degree_ = 3;
  short spline_flag_ = 0;
  unsigned long knot_count_ = 0;
  double* knots_ = nullptr;  // owned, knot_alloc_ values
  double weight_ = 1.0;
  bool generated_ = false;
  unsigned long knot_alloc_ = 0;
};
