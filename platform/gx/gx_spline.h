#pragma once
// Spline generators: they turn spline definitions into sampled points (polylines) in
// drawing units. Output ownership is explicit: the results live in std::vector members
// or arguments, or in a buffer the caller provides.
//
//  - gr_splinegen1: a rational B-spline from control points, weights and a knot vector,
//    evaluated with de Boor's algorithm in homogeneous coordinates.
//  - Generate_Spline: an interpolating cubic through fit points, optional end tangents.
//  - Spline_fit: an interpolating cubic through points with free ends, sampled by a
//    spacing tolerance (rubber-band feedback).
//  - CSpline_Ctrl::bspline2D: a clamped uniform quadratic B-spline, arrays from 1.

#include <vector>

#include "platform/gx/gx_pt.h"

// Rational B-spline of the given degree through n control points.
//   flag        the entity's spline flag; stored by callers, not used for the curve
//               (the curve is always the open B-spline of the knot vector)
//   knot_count  n + degree + 1, or 0 for the clamped uniform vector
//               [0 x (degree+1), 1, 2, ..., n-degree-1, (n-degree) x (degree+1)]
//   knots       non-decreasing, knots[degree] < knots[n]
//   fit_tol     not used for the curve (kept for the caller's fit data)
//   ctrl        n points, as 3n doubles (x, y, z) or as Gx_Pt
//   weights     n positive weights; null means every weight is 1
//   reserved    not used (pass 0.0)
//   samples_per_span  samples taken in every non-empty knot span of the domain (trunc,
//               at least 1); the end of the domain is added once
// Answers the number of points written to out (also stored in out_count); 0 means no
// curve: degree < 1, n <= degree, a null ctrl, knots null while knot_count > 0, a knot
// count other than 0 or n + degree + 1, decreasing knots, an empty domain, a weight that
// is not positive, or non-finite input. out is cleared first.
int gr_splinegen1(int degree, int flag, int knot_count, const double* knots, double fit_tol, int n,
                  const double* ctrl, const double* weights, double reserved,
                  double samples_per_span, int& out_count, std::vector<Gx_Pt>& out);
int gr_splinegen1(int degree, int flag, int knot_count, const double* knots, double fit_tol, int n,
                  const Gx_Pt* ctrl, const double* weights, double reserved,
                  double samples_per_span, int& out_count, std::vector<Gx_Pt>& out);

// Interpolating cubic spline through m fit points (chord-length parameters).
//   degree     accepted for the caller's data; the curve is always cubic
//   tol        consecutive fit points closer than tol are merged
//   start and end tangent (three doubles each): a non-zero tangent fixes the direction
//              of the curve at that end; a zero tangent leaves the end free (natural)
//   closed     non-zero: the first fit point is appended at the end (closed outline)
//   density    each fit interval is cut into max(1, trunc(4 * density)) pieces
// Use: construct, write the m fit points into point_buffer() (m points), generate().
// After generate: point_count() samples in points(), owned by this object; the first and
// last samples are the first and last fit points. m == 1 gives that one point; m == 2
// without tangents gives the straight segment. m < 1 gives no points.
class Generate_Spline {
 public:
  Generate_Spline(int degree, int m, double tol, double sx, double sy, double sz, double ex,
                  double ey, double ez, int closed, double density);

  Gx_Pt* point_buffer() { return fit_.empty() ? nullptr : fit_.data(); }
  int fit_count() const { return static_cast<int>(fit_.size()); }

  // Computes the samples; false (no points) when there is nothing to fit.
  bool generate();
  int point_count() const { return static_cast<int>(out_.size()); }
  const Gx_Pt* points() const { return out_.empty() ? nullptr : out_.data(); }
  const std::vector<Gx_Pt>& result() const { return out_; }

 private:
  std::vector<Gx_Pt> fit_;
  std::vector<Gx_Pt> out_;
  double tol_;
  Gx_Vec t0_, t1_;
  int closed_;
  double density_;
};

// Interpolating cubic with free ends through n points; every fit interval is cut into
// pieces of at most tol (at least 2, at most 64 pieces). Use: construct, Generate(),
// GetCurveCount() for the buffer size, GetCurve(buffer) copies the samples and answers
// their count. Before Generate (or for n < 1) the count is 0.
class Spline_fit {
 public:
  Spline_fit(const Gx_Pt* pts, int n, double tol);
  bool Generate();
  int GetCurveCount() const { return static_cast<int>(out_.size()); }
  int GetCurve(Gx_Pt* out) const;

 private:
  std::vector<Gx_Pt> pts_;
  std::vector<Gx_Pt> out_;
  double tol_;
};

class CSpline_Ctrl {
 public:
  // Clamped uniform quadratic B-spline of ctrl[1..n] sampled at m parameters evenly
  // spread over the domain into out[1..m] (index 0 of both arrays is not used; the
  // caller allocates n + 1 and m + 1 points). out[1] = ctrl[1] and out[m] = ctrl[n];
  // n == 2 gives the straight segment, n == 1 repeats the point. False (nothing
  // written) for n < 1, m < 1 or null arrays.
  static bool bspline2D(const Gx_Pt* ctrl, int n, Gx_Pt* out, int m);
};
