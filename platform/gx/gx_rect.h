#pragma once
// Gx_Rect: an axis-aligned box of two corners, in drawing units (or pixels when built
// from a device rectangle).
//
// Normal form:  lt = (min x, max y, 0)      lt ---------- rt
//               rb = (max x, min y, 0)       |            |
//                                            lb ---------- rb
// The default box has both corners at the origin. The constructors, set_rect,
// init_by_pts, build_by_RECT and translate produce the normal form with z = 0;
// set_two_points stores its corners exactly as given (callers use it both for boxes they
// know to be normal and for screen boxes whose y runs downward).
// Who calls: every entity (its bounding box), views (visible box, culling), selection.

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/win_types.h"

struct Gx_Rect {
  Gx_Pt lt;
  Gx_Pt rb;

  Gx_Rect() = default;
  // Normalised box spanned by two corners.
  Gx_Rect(const Gx_Pt& a, const Gx_Pt& b) { set_rect(a, b); }
  // Box of n points (the default box for n < 1 or a null array).
  Gx_Rect(const Gx_Pt* pts, int n) { init_by_pts(pts, n); }

  // Normalised box spanned by a and b.
  void set_rect(const Gx_Pt& a, const Gx_Pt& b);
  // Stores lt and rb as given.
  void set_two_points(const Gx_Pt& left_top, const Gx_Pt& right_bottom) {
    lt = left_top;
    rb = right_bottom;
  }
  // Box of n points; false (box unchanged) for n < 1 or a null array.
  bool init_by_pts(const Gx_Pt* pts, int n);
  // The world box seen through a device rectangle: its four corners (z 0) mapped by
  // device_to_world, normalised. With a view's inverse transform this is the visible box.
  void build_by_RECT(const RECT& r, const Gx_Tran& device_to_world);
  // Replaces the box by the normalised box of its four transformed corners. Under a
  // rotation the box grows to hold the turned box.
  void translate(const Gx_Tran& t);

  Gx_Pt lb() const { return {lt.x, rb.y, 0.0}; }
  Gx_Pt rt() const { return {rb.x, lt.y, 0.0}; }
  Gx_Pt center() const { return {(lt.x + rb.x) / 2, (lt.y + rb.y) / 2, (lt.z + rb.z) / 2}; }
  double width() const { return rb.x - lt.x; }
  double height() const { return lt.y - rb.y; }

  // Grows the box (taken as normal) to hold p, or another normal box.
  void extend(const Gx_Pt& p);
  void extend(const Gx_Rect& r);
  // Containment and overlap of normal boxes; the boundary counts (touching included).
  bool contains(const Gx_Pt& p, double tol = 0.0) const;
  bool intersects(const Gx_Rect& r) const;
  // True when both corners coincide within resabs.
  bool is_degenerate() const;
};
