#include "platform/gx/gx_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/gx/gx_env.h"

void Gx_Rect::set_rect(const Gx_Pt& a, const Gx_Pt& b) {
  lt = Gx_Pt(std::min(a.x, b.x), std::max(a.y, b.y), 0.0);
  rb = Gx_Pt(std::max(a.x, b.x), std::min(a.y, b.y), 0.0);
}

bool Gx_Rect::init_by_pts(const Gx_Pt* pts, int n) {
  if (!pts || n < 1) return false;
  double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, pts[i].x);
    x1 = std::max(x1, pts[i].x);
    y0 = std::min(y0, pts[i].y);
    y1 = std::max(y1, pts[i].y);
  }
  lt = Gx_Pt(x0, y1, 0.0);
  rb = Gx_Pt(x1, y0, 0.0);
  return true;
}

void Gx_Rect::build_by_RECT(const RECT& r, const Gx_Tran& device_to_world) {
  const Gx_Pt c[4] = {
      Gx_Pt(r.left, r.top, 0) * device_to_world, Gx_Pt(r.right, r.top, 0) * device_to_world,
      Gx_Pt(r.right, r.bottom, 0) * device_to_world, Gx_Pt(r.left, r.bottom, 0) * device_to_world};
  init_by_pts(c, 4);
}

void Gx_Rect::translate(const Gx_Tran& t) {
  // A transform that keeps the axes (a move, an axis scale or mirror) maps the corners'
  // x onto x and y onto y alone, so the two distinct x and two distinct y values are
  // transformed instead of four whole corners. The terms left out are products with
  // zero, which for finite corners add nothing; other corners take the general path.
  if (t.affine(1, 0) == 0.0 && t.affine(2, 0) == 0.0 && t.affine(0, 1) == 0.0 &&
      t.affine(2, 1) == 0.0 && std::isfinite(lt.x) && std::isfinite(lt.y) && std::isfinite(lt.z) &&
      std::isfinite(rb.x) && std::isfinite(rb.y) && std::isfinite(rb.z)) {
    const Gx_Vec move = t.translation();
    const double xl = lt.x * t.affine(0, 0) + move.x, xr = rb.x * t.affine(0, 0) + move.x;
    const double yt = lt.y * t.affine(1, 1) + move.y, yb = rb.y * t.affine(1, 1) + move.y;
    lt = Gx_Pt(std::min(xl, xr), std::max(yt, yb), 0.0);
    rb = Gx_Pt(std::max(xl, xr), std::min(yt, yb), 0.0);
    return;
  }
  const Gx_Pt c[4] = {lt * t, rt() * t, rb * t, lb() * t};
  init_by_pts(c, 4);
}

void Gx_Rect::extend(const Gx_Pt& p) {
  lt.x = std::min(lt.x, p.x);
  lt.y = std::max(lt.y, p.y);
  rb.x = std::max(rb.x, p.x);
  rb.y = std::min(rb.y, p.y);
}

void Gx_Rect::extend(const Gx_Rect& r) {
  extend(r.lt);
  extend(r.rb);
}

bool Gx_Rect::contains(const Gx_Pt& p, double tol) const {
  return p.x >= lt.x - tol && p.x <= rb.x + tol && p.y >= rb.y - tol && p.y <= lt.y + tol;
}

bool Gx_Rect::intersects(const Gx_Rect& r) const {
  return !(r.rb.x < lt.x || r.lt.x > rb.x || r.lt.y < rb.y || r.rb.y > lt.y);
}

bool Gx_Rect::is_degenerate() const {
  return (lt - rb).length() <= resabs;
}
