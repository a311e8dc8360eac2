/*
 * Turns control points or fit points into polylines by two separate routes. The B-spline route
 * checks its input, lifts the points to weighted coordinates and evaluates each parameter on its
 * own with de_boor; gr_splinegen1 and bspline2D use it. The interpolation route first drops close
 * neighbours with merge_close, then cubic_interpolate solves for the curvature at the remaining
 * points and samples between them; Generate_Spline and Spline_fit differ mainly in how they choose
 * tolerance, tangents and piece counts.
 */
#include "platform/gx/gx_spline.h"

#include <algorithm>
#include <cmath>

#include "platform/gx/gx_env.h"

namespace {

// A control point in homogeneous form: x, y and z are already multiplied by the weight w.
struct Hpt {
  double x, y, z, w;
};

// de Boor evaluation of a rational B-spline at u in span k (knots[k] <= u <= knots[k+1]).
Gx_Pt de_boor(int p, int k, double u, const double* knots, const std::vector<Hpt>& cw) {
  // Degrees up to 15 fit in this array, so the usual call allocates nothing per sample.
  Hpt d[16];
  std::vector<Hpt> big;
  Hpt* dp = d;
  if (p + 1 > 16) {
    big.resize(static_cast<std::size_t>(p + 1));
    dp = big.data();
  }
  for (int j = 0; j <= p; ++j) dp[j] = cw[static_cast<std::size_t>(j + k - p)];
  for (int r = 1; r <= p; ++r) {
    // j runs downwards because dp[j] needs dp[j - 1] from the previous round; upwards it would
    // read a value already overwritten.
    for (int j = p; j >= r; --j) {
      const int i = j + k - p;
      const double den = knots[i + p - r + 1] - knots[i];
      const double a = den > 0 ? (u - knots[i]) / den : 0.0;
      dp[j].x = (1 - a) * dp[j - 1].x + a * dp[j].x;
      dp[j].y = (1 - a) * dp[j - 1].y + a * dp[j].y;
      dp[j].z = (1 - a) * dp[j - 1].z + a * dp[j].z;
      dp[j].w = (1 - a) * dp[j - 1].w + a * dp[j].w;
    }
  }
  const Hpt& h = dp[p];
  // Dividing by w returns from weighted to plain coordinates.
  return h.w != 0 ? Gx_Pt(h.x / h.w, h.y / h.w, h.z / h.w) : Gx_Pt(h.x, h.y, h.z);
}

// Needs n > p. For p 2 and n 5 it gives 0 0 0 1 2 3 3 3, which is n + p + 1 = 8 knots.
std::vector<double> clamped_uniform(int p, int n) {
  std::vector<double> k;
  k.reserve(static_cast<std::size_t>(n + p + 1));
  for (int i = 0; i <= p; ++i) k.push_back(0.0);
  for (int i = 1; i <= n - p - 1; ++i) k.push_back(i);
  for (int i = 0; i <= p; ++i) k.push_back(n - p);
  return k;
}

// Samples an open B-spline (degree p, n control points) into out.
int sample_bspline(int p, int n, const double* knots, const std::vector<Hpt>& cw, int per_span,
                   std::vector<Gx_Pt>& out) {
  for (int k = p; k < n; ++k) {
    const double a = knots[k], b = knots[k + 1];
    // A repeated knot makes an empty span, which has no samples of its own.
    if (!(b > a)) continue;
    for (int s = 0; s < per_span; ++s)
      out.push_back(de_boor(p, k, a + (b - a) * s / per_span, knots, cw));
  }
  // The end parameter belongs to the last span that is not empty, so empty spans before the end of
  // the domain are stepped over. With 3 full spans and per_span 4 the result is 3 * 4 + 1 = 13
  // points.
  int last = n - 1;
  while (last > p && !(knots[last + 1] > knots[last])) --last;
  out.push_back(de_boor(p, last, knots[n], knots, cw));
  return static_cast<int>(out.size());
}

int splinegen(int degree, int knot_count, const double* knots, int n, const Gx_Pt* pts,
              const double* weights, double per_span_d, int& out_count, std::vector<Gx_Pt>& out) {
  out.clear();
  out_count = 0;
  if (degree < 1 || n <= degree || !pts) return 0;
  if (knot_count != 0 && (knot_count != n + degree + 1 || !knots)) return 0;
  std::vector<double> kv;
  if (knot_count == 0) {
    kv = clamped_uniform(degree, n);
  } else {
    kv.assign(knots, knots + knot_count);
  }
  // Both the caller's knots and the generated ones pass these checks; de_boor and the span loops
  // rely on the order.
  for (std::size_t i = 0; i < kv.size(); ++i) {
    if (!std::isfinite(kv[i])) return 0;
    if (i > 0 && kv[i] < kv[i - 1]) return 0;
  }
  // At least one span of the domain must have length, or the search for the last span would find
  // none.
  if (!(kv[static_cast<std::size_t>(n)] > kv[static_cast<std::size_t>(degree)])) return 0;
  std::vector<Hpt> cw(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double w = weights ? weights[i] : 1.0;
    const Gx_Pt& p = pts[i];
    // Written as !(w > 0) so that a NaN weight is refused too.
    if (!(w > 0) || !std::isfinite(w) || !std::isfinite(p.x) || !std::isfinite(p.y) ||
        !std::isfinite(p.z))
      return 0;
    // A point with x 2 and weight 3 is stored as x 6, w 3.
    cw[static_cast<std::size_t>(i)] = Hpt{p.x * w, p.y * w, p.z * w, w};
  }
  // The limit is applied before the cast, so a huge value cannot overflow int; 2.9 gives 2, and
  // NaN or less than 1 gives 1.
  int per_span = 1;
  if (std::isfinite(per_span_d) && per_span_d >= 1)
    per_span = static_cast<int>(std::min(per_span_d, 10000.0));
  out_count = sample_bspline(degree, n, kv.data(), cw, per_span, out);
  return out_count;
}

// Interpolating cubic (chord-length parameters) through pts; a zero tangent is a free
// end. pieces(i, h) gives the number of pieces of interval i of chord length h.
template <class Pieces>
void cubic_interpolate(const std::vector<Gx_Pt>& pts, const Gx_Vec& t0, const Gx_Vec& t1,
                       Pieces pieces, std::vector<Gx_Pt>& out) {
  // Neighbouring points must differ, since the chord lengths are divisors below; callers ensure
  // this through merge_close.
  out.clear();
  const int m = static_cast<int>(pts.size());
  if (m == 0) return;
  if (m == 1) {
    out.push_back(pts[0]);
    return;
  }
  std::vector<double> h(static_cast<std::size_t>(m - 1));
  for (int i = 0; i + 1 < m; ++i) h[static_cast<std::size_t>(i)] = (pts[i + 1] - pts[i]).length();
  const bool c0 = t0.len_sq() > 0, c1 = t1.len_sq() > 0;
  const Gx_Uvec u0(t0), u1(t1);
  // Second derivatives per coordinate from a tridiagonal system (Thomas algorithm).
  std::vector<double> M[3];
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<double> a(m), b(m), c(m), d(m);
    auto y = [&](int i) { return pts[static_cast<std::size_t>(i)][axis]; };
    auto hh = [&](int i) { return h[static_cast<std::size_t>(i)]; };
    // A given tangent fixes the slope at the end; otherwise the row sets the second derivative
    // there to zero.
    if (c0) {
      b[0] = 2 * hh(0);
      c[0] = hh(0);
      d[0] = 6 * ((y(1) - y(0)) / hh(0) - u0[axis]);
    } else {
      b[0] = 1;
      c[0] = 0;
      d[0] = 0;
    }
    // Each inner row makes the slopes of the two cubics meeting at point i equal.
    for (int i = 1; i + 1 < m; ++i) {
      a[i] = hh(i - 1);
      b[i] = 2 * (hh(i - 1) + hh(i));
      c[i] = hh(i);
      d[i] = 6 * ((y(i + 1) - y(i)) / hh(i) - (y(i) - y(i - 1)) / hh(i - 1));
    }
    if (c1) {
      a[m - 1] = hh(m - 2);
      b[m - 1] = 2 * hh(m - 2);
      d[m - 1] = 6 * (u1[axis] - (y(m - 1) - y(m - 2)) / hh(m - 2));
    } else {
      a[m - 1] = 0;
      b[m - 1] = 1;
      d[m - 1] = 0;
    }
    // Forward elimination removes the lower diagonal, then the values are found from the last
    // point back to the first.
    for (int i = 1; i < m; ++i) {
      const double w = a[i] / b[i - 1];
      b[i] -= w * c[i - 1];
      d[i] -= w * d[i - 1];
    }
    M[axis].assign(static_cast<std::size_t>(m), 0.0);
    M[axis][m - 1] = d[m - 1] / b[m - 1];
    for (int i = m - 2; i >= 0; --i) M[axis][i] = (d[i] - c[i] * M[axis][i + 1]) / b[i];
  }
  out.push_back(pts[0]);
  for (int i = 0; i + 1 < m; ++i) {
    const double hi = h[static_cast<std::size_t>(i)];
    const int np = std::max(1, pieces(i, hi));
    // s starts at 1 because the interval's start is already in out. The final piece copies the fit
    // point itself, so no rounding moves it.
    for (int s = 1; s <= np; ++s) {
      if (s == np) {
        out.push_back(pts[static_cast<std::size_t>(i + 1)]);
        break;
      }
      const double B = static_cast<double>(s) / np, A = 1 - B;
      Gx_Pt q;
      for (int axis = 0; axis < 3; ++axis) {
        // A straight blend of the two ends plus a cubic term that vanishes at both; with zero
        // second derivatives the chord remains.
        q[axis] = A * pts[i][axis] + B * pts[i + 1][axis] +
                  ((A * A * A - A) * M[axis][i] + (B * B * B - B) * M[axis][i + 1]) * hi * hi / 6.0;
      }
      out.push_back(q);
    }
  }
}

// Distance is measured from the last point kept, not the last one read: with tol 1, x values 0,
// 0.6, 1.2 leave 0 and 1.2. Equal points go even at tol 0, and non-finite points are skipped.
std::vector<Gx_Pt> merge_close(const std::vector<Gx_Pt>& in, double tol) {
  std::vector<Gx_Pt> r;
  for (const Gx_Pt& p : in) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
    if (!r.empty() && (p - r.back()).length() <= tol) continue;
    r.push_back(p);
  }
  return r;
}

}  // namespace

int gr_splinegen1(int degree, int, int knot_count, const double* knots, double, int n,
                  const double* ctrl, const double* weights, double, double samples_per_span,
                  int& out_count, std::vector<Gx_Pt>& out) {
  out.clear();
  out_count = 0;
  // n is tested before it sizes the vector, where a negative value would become enormous.
  if (!ctrl || n < 1) return 0;
  std::vector<Gx_Pt> pts(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pts[static_cast<std::size_t>(i)] = Gx_Pt(ctrl + 3 * i);
  return splinegen(degree, knot_count, knots, n, pts.data(), weights, samples_per_span, out_count,
                   out);
}

int gr_splinegen1(int degree, int, int knot_count, const double* knots, double, int n,
                  const Gx_Pt* ctrl, const double* weights, double, double samples_per_span,
                  int& out_count, std::vector<Gx_Pt>& out) {
  return splinegen(degree, knot_count, knots, n, ctrl, weights, samples_per_span, out_count, out);
}

Generate_Spline::Generate_Spline(int, int m, double tol, double sx, double sy, double sz, double ex,
                                 double ey, double ez, int closed, double density)
    : fit_(static_cast<std::size_t>(std::max(m, 0))),
      tol_(tol >= 0 && std::isfinite(tol) ? tol : 0.0),
      t0_(sx, sy, sz),
      t1_(ex, ey, ez),
      closed_(closed),
      density_(density) {}

bool Generate_Spline::generate() {
  out_.clear();
  // Works on a copy, so the fit points stay as written and generate can be called again.
  std::vector<Gx_Pt> pts = fit_;
  if (closed_ && pts.size() > 1 && (pts.front() - pts.back()).length() > tol_)
    pts.push_back(pts.front());
  pts = merge_close(pts, tol_);
  if (pts.empty()) return false;
  int pieces = 1;
  // Density 0.6 gives 2.4, cut to 2 pieces per interval; the upper limit is 1000.
  if (std::isfinite(density_) && density_ * 4 >= 1)
    pieces = static_cast<int>(std::min(density_ * 4, 1000.0));
  cubic_interpolate(
      pts, t0_, t1_, [pieces](int, double) { return pieces; }, out_);
  return !out_.empty();
}

// The tolerance later divides chord lengths, so zero, negative or non-finite values are replaced
// by 1.
Spline_fit::Spline_fit(const Gx_Pt* pts, int n, double tol)
    : tol_(tol > 0 && std::isfinite(tol) ? tol : 1.0) {
  if (pts && n > 0) pts_.assign(pts, pts + n);
}

bool Spline_fit::Generate() {
  out_.clear();
  // Merging uses resabs, not tol_, which here only sets the sample spacing.
  const std::vector<Gx_Pt> pts = merge_close(pts_, resabs);
  if (pts.empty()) return false;
  const double tol = tol_;
  cubic_interpolate(
      pts, Gx_Vec(), Gx_Vec(),
      [tol](int, double h) {
        // With tol 3, a chord of 10 gives 4 pieces, one of 1 gives the minimum 2, and one of 1000
        // stops at 64.
        const double k = std::ceil(h / tol);
        return static_cast<int>(std::clamp(k, 2.0, 64.0));
      },
      out_);
  return !out_.empty();
}

// The buffer must have room for GetCurveCount() points, as no size is passed to check against.
int Spline_fit::GetCurve(Gx_Pt* out) const {
  if (!out) return 0;
  std::copy(out_.begin(), out_.end(), out);
  return static_cast<int>(out_.size());
}

bool CSpline_Ctrl::bspline2D(const Gx_Pt* ctrl, int n, Gx_Pt* out, int m) {
  if (!ctrl || !out || n < 1 || m < 1) return false;
  if (n == 1) {
    for (int j = 1; j <= m; ++j) out[j] = ctrl[1];
    return true;
  }
  // Two points can only carry degree 1, a straight segment.
  const int p = std::min(2, n - 1);
  const std::vector<double> kv = clamped_uniform(p, n);
  std::vector<Hpt> cw(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    cw[static_cast<std::size_t>(i)] = Hpt{ctrl[i + 1].x, ctrl[i + 1].y, ctrl[i + 1].z, 1.0};
  const double end = kv[static_cast<std::size_t>(n)];
  for (int j = 1; j <= m; ++j) {
    // A single sample sits at the start, which also avoids dividing by m - 1 = 0.
    const double u = m == 1 ? 0.0 : end * (j - 1) / (m - 1);
    // Finds the span holding u, stopping at n - 1 so that u at the domain's end uses the last
    // span. For n 5, u 1.5 gives k 3.
    int k = p;
    while (k < n - 1 && u >= kv[static_cast<std::size_t>(k + 1)]) ++k;
    out[j] = de_boor(p, k, u, kv.data(), cw);
  }
  // The ends are overwritten with the control points so that they match exactly.
  out[1] = ctrl[1];
  if (m > 1) out[m] = ctrl[n];
  return true;
}
