#include "platform/gx/gx_geom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gx/gx_pt_list.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double cross2(const Gx_Vec& a, const Gx_Vec& b) {
  return a.x * b.y - a.y * b.x;
}

bool on_segment(const Gx_Pt& p, const Gx_Pt& a, const Gx_Pt& b) {
  return dist_pt_to_segment(p, a, b) <= resabs;
}

// Crossing of segments (a1, a2) and (b1, b2) in the plane; appends to out when given.
bool segments_meet(const Gx_Pt& a1, const Gx_Pt& a2, const Gx_Pt& b1, const Gx_Pt& b2,
                   Gx_Pt_List* out) {
  const Gx_Vec r = a2 - a1, s = b2 - b1, qp = b1 - a1;
  double den = cross2(r, s);
  const double rl = r.length(), sl = s.length();
  double len_product = std::max(1.0, rl * sl);
  Gx_Vec rs = r, ss = s, qs = qp;
  if (!std::isfinite(den) || !std::isfinite(len_product)) {
    // Far-out points whose products overflow: t and u are ratios of products, so they are
    // worked on the three vectors scaled by one power of two (the parallel test, there
    // relative to |r| |s| > 1, scales with them).
    const double big = std::max({std::fabs(r.x), std::fabs(r.y), std::fabs(s.x), std::fabs(s.y),
                                 std::fabs(qp.x), std::fabs(qp.y)});
    if (std::isfinite(big)) {
      int e = 0;
      std::frexp(big, &e);
      rs = Gx_Vec(std::ldexp(r.x, -e), std::ldexp(r.y, -e), 0.0);
      ss = Gx_Vec(std::ldexp(s.x, -e), std::ldexp(s.y, -e), 0.0);
      qs = Gx_Vec(std::ldexp(qp.x, -e), std::ldexp(qp.y, -e), 0.0);
      den = cross2(rs, ss);
      len_product = rs.length() * ss.length();
    }
  }
  if (std::fabs(den) > resnor * len_product) {
    const double t = cross2(qs, ss) / den;
    const double u = cross2(qs, rs) / den;
    const double et = rl > 0 ? resabs / rl : 0.0, eu = sl > 0 ? resabs / sl : 0.0;
    if (t < -et || t > 1 + et || u < -eu || u > 1 + eu) return false;
    if (out) out->add_if_absent(a1 + r * std::clamp(t, 0.0, 1.0));
    return true;
  }
  // Parallel: they meet only when collinear and overlapping.
  bool hit = false;
  const Gx_Pt* cand[4] = {&a1, &a2, &b1, &b2};
  for (int i = 0; i < 4; ++i) {
    const bool on = i < 2 ? on_segment(*cand[i], b1, b2) : on_segment(*cand[i], a1, a2);
    if (on) {
      hit = true;
      if (out) out->add_if_absent(*cand[i]);
    }
  }
  return hit;
}

}  // namespace

bool same_point(const Gx_Pt& a, const Gx_Pt& b, double tol) {
  if (tol < 0) tol = resabs;
  return (a - b).length() <= tol;
}

bool parallel(const Gx_Vec& a, const Gx_Vec& b, double tol) {
  if (tol < 0) tol = resnor;
  const Gx_Uvec u(a), v(b);
  if (u.len_sq() == 0 || v.len_sq() == 0) return false;
  return (u - v).length() <= tol;
}

bool antiparallel(const Gx_Vec& a, const Gx_Vec& b, double tol) {
  if (tol < 0) tol = resnor;
  const Gx_Uvec u(a), v(b);
  if (u.len_sq() == 0 || v.len_sq() == 0) return false;
  return (u + v).length() <= tol;
}

double angle_between(const Gx_Vec& a, const Gx_Vec& b, const Gx_Vec& normal) {
  const Gx_Uvec u(a), v(b);
  if (u.len_sq() == 0 || v.len_sq() == 0) return 0.0;
  Gx_Uvec n(normal);
  if (n.len_sq() == 0) n = Gx_Uvec(0, 0, 1);
  const double s = (u * v).dot(n);
  const double c = u.dot(v);
  double ang = std::atan2(s, c);
  if (ang < 0) ang += kTwoPi;
  if (ang >= kTwoPi) ang = 0.0;
  return ang;
}

Gx_Pt proj_pt_to_line(const Gx_Pt& p, const Gx_Pt& root, const Gx_Vec& dir) {
  const Gx_Uvec u(dir);
  if (u.len_sq() == 0) return root;
  return root + u * (p - root).dot(u);
}

double dist_pt_to_segment(const Gx_Pt& p, const Gx_Pt& a, const Gx_Pt& b) {
  const Gx_Vec ab = b - a;
  const double l2 = ab.len_sq();
  double t = l2 > 0 ? (p - a).dot(ab) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return (p - (a + ab * t)).length();
}

bool api_ym_lines_intersection(const Gx_Pt& p1, const Gx_Vec& d1, const Gx_Pt& p2, const Gx_Vec& d2,
                               Gx_Pt& out) {
  const Gx_Uvec u(Gx_Vec(d1.x, d1.y, 0)), v(Gx_Vec(d2.x, d2.y, 0));
  if (u.len_sq() == 0 || v.len_sq() == 0) return false;
  const double den = cross2(u, v);
  if (std::fabs(den) <= resnor) return false;
  const double t = cross2(p2 - p1, v) / den;
  out = Gx_Pt(p1.x + u.x * t, p1.y + u.y * t, p1.z);
  return true;
}

bool api_ym_lines_intersection(const Gx_Pt* a, int na, const Gx_Pt* b, int nb, Gx_Pt_List& out) {
  if (!a || !b || na < 2 || nb < 2) return false;
  bool hit = false;
  for (int i = 0; i + 1 < na; ++i)
    for (int j = 0; j + 1 < nb; ++j)
      if (segments_meet(a[i], a[i + 1], b[j], b[j + 1], &out)) hit = true;
  return hit;
}

bool api_ym_lines_intersection(const Gx_Pt* a, int na, const Gx_Pt* b, int nb) {
  if (!a || !b || na < 2 || nb < 2) return false;
  for (int i = 0; i + 1 < na; ++i)
    for (int j = 0; j + 1 < nb; ++j)
      if (segments_meet(a[i], a[i + 1], b[j], b[j + 1], nullptr)) return true;
  return false;
}

bool api_ym_get_3ptcircle(const Gx_Pt& a, const Gx_Pt& b, const Gx_Pt& c, Gx_Pt& centre,
                          double& radius) {
  if (same_point(a, b) || same_point(b, c) || same_point(a, c)) return false;
  const Gx_Vec ab0 = b - a, ac0 = c - a;
  // The construction is worked on the two sides scaled by a power of two 2^-e, so that
  // their squares and products cannot overflow (or underflow) whatever the coordinates;
  // the scaling is exact, so ordinary points give the same bits as unscaled.
  const double big =
      std::max({std::fabs(ab0.x), std::fabs(ab0.y), std::fabs(ac0.x), std::fabs(ac0.y)});
  if (!std::isfinite(big)) return false;
  int e = 0;
  std::frexp(big, &e);
  const Gx_Vec ab(std::ldexp(ab0.x, -e), std::ldexp(ab0.y, -e), 0.0);
  const Gx_Vec ac(std::ldexp(ac0.x, -e), std::ldexp(ac0.y, -e), 0.0);
  const double d = 2.0 * cross2(ab, ac);
  // Collinear when the triangle's height is below resabs (in drawing units).
  const double longest = std::max({ab.length(), ac.length(), (ac - ab).length()});
  if (std::ldexp(std::fabs(d) / 2.0, e) <= resabs * longest) return false;
  const double b2 = ab.x * ab.x + ab.y * ab.y, c2 = ac.x * ac.x + ac.y * ac.y;
  const double ux = (ac.y * b2 - ab.y * c2) / d;
  const double uy = (ab.x * c2 - ac.x * b2) / d;
  const Gx_Pt o(a.x + std::ldexp(ux, e), a.y + std::ldexp(uy, e), a.z);
  const double r = std::ldexp(std::sqrt(ux * ux + uy * uy), e);
  // A centre or radius beyond the double range cannot be answered.
  if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(r)) return false;
  centre = o;
  radius = r;
  return true;
}

bool arc_to_ptset(const Gx_Pt& centre, double radius, double a0, double a1, int n, Gx_Pt* out) {
  // NaN compares false both ways, so the radius is tested for what it must be.
  if (!out || n < 1 || !(radius >= 0) || !std::isfinite(radius) || !std::isfinite(a0) ||
      !std::isfinite(a1) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
      !std::isfinite(centre.z)) {
    return false;
  }
  // Sweep in (0, 2pi]: an end at or below the start goes round once more; a difference
  // of more than a turn is reduced to its remainder.
  double sweep = std::fmod(a1 - a0, kTwoPi);
  if (sweep <= 0) sweep += kTwoPi;
  for (int i = 0; i < n; ++i) {
    const double t = n == 1 ? 0.0 : static_cast<double>(i) / (n - 1);
    const double ang = a0 + sweep * t;
    out[i] = Gx_Pt(centre.x + radius * std::cos(ang), centre.y + radius * std::sin(ang), centre.z);
  }
  if (n > 1 && sweep == kTwoPi) out[n - 1] = out[0];
  return true;
}

bool arc_to_ptset(const Gx_Pt& centre, double radius, const Gx_Pt& start, const Gx_Pt& end, int n,
                  Gx_Pt* out) {
  const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
  double a1 = std::atan2(end.y - centre.y, end.x - centre.x);
  // Coincident ends make the full circle exactly.
  if (same_point(Gx_Pt(start.x, start.y), Gx_Pt(end.x, end.y))) a1 = a0;
  return arc_to_ptset(centre, radius, a0, a1, n, out);
}

void api_ym_reverse_pts(Gx_Pt* pts, int n) {
  if (pts && n > 1) std::reverse(pts, pts + n);
}

double cal_pts_area(const Gx_Pt* pts, int n) {
  if (!pts || n < 3) return 0.0;
  double s = 0.0;
  for (int i = 0; i < n; ++i) {
    const Gx_Pt& p = pts[i];
    const Gx_Pt& q = pts[(i + 1) % n];
    s += p.x * q.y - q.x * p.y;
  }
  return std::fabs(s) / 2.0;
}

double cal_perimeter(const Gx_Pt* pts, int n) {
  if (!pts || n < 2) return 0.0;
  double s = 0.0;
  for (int i = 0; i + 1 < n; ++i) s += (pts[i + 1] - pts[i]).length();
  return s;
}

bool is_pos_in_region(const Gx_Pt& p, const Gx_Pt* pts, int n) {
  if (!pts || n < 3) return false;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const Gx_Pt& a = pts[j];
    const Gx_Pt& b = pts[i];
    if (dist_pt_to_segment(Gx_Pt(p.x, p.y), Gx_Pt(a.x, a.y), Gx_Pt(b.x, b.y)) <= resabs)
      return true;
    if ((b.y > p.y) != (a.y > p.y)) {
      const double x = b.x + (p.y - b.y) * (a.x - b.x) / (a.y - b.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}
