#pragma once
// Shared arithmetic of the curved entities (circle, arc, ellipse, elliptical arc):
// point counts, sweeps and the reuse of a point array. Private to entities/.

#include <cmath>

#include "platform/gx/gx_pt_set.h"

namespace ym_curve {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Points of a closed or open curve of the given length: 5 per drawing unit, truncated
// toward zero, at least 40 and at most 800. The count is worked out in double and
// clamped before it becomes an integer, so a negative, NaN or huge length gives 40 or
// 800 and never an out-of-range conversion.
inline int points_for_length(double length) {
  double n = std::trunc(length * 5.0);
  if (!(n >= 40.0)) n = 40.0;  // NaN included
  if (n > 800.0) n = 800.0;
  return static_cast<int>(n);
}

// The counter-clockwise sweep from angle `start` to angle `end`, in [0, 2pi]:
//  - end - start when it lies in [0, 2pi] (equal angles sweep 0; a difference of
//    exactly 2pi is the full turn);
//  - end - start + 2pi when the end lies below the start by at most a turn (the arc
//    runs through angle 0);
//  - farther apart, the remainder of the difference modulo 2pi, taken in (0, 2pi) -
//    a whole number of turns above the start gives 2pi, below it gives 0.
// Differences within rounding of a whole number of turns count as that number, so that
// an end stored as start + 2pi stays a full turn whatever the rounding of the sum
// (angles so large that their difference keeps no fraction of a turn sweep 2pi when the
// end is the larger, else 0). Non-finite angles sweep 0.
inline double sweep(double start, double end) {
  const double d = end - start;
  if (!std::isfinite(d)) return 0.0;
  const double tol =
      8.0 * 2.220446049250313e-16 * std::fmax(1.0, std::fmax(std::fabs(start), std::fabs(end)));
  if (std::fabs(d - kTwoPi) <= tol) return kTwoPi;
  if (std::fabs(d + kTwoPi) <= tol) return 0.0;
  if (d >= 0.0 && d <= kTwoPi) return d;
  if (d < 0.0 && d >= -kTwoPi) return d + kTwoPi;
  double r = std::fmod(d, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  if (r <= tol || r >= kTwoPi - tol) return d > 0.0 ? kTwoPi : 0.0;
  return r;
}

// An angle reduced to [0, 2pi) (a non-finite angle gives 0), so that huge angles keep
// their precision in the point arithmetic.
inline double reduce_angle(double a) {
  if (!std::isfinite(a)) return 0.0;
  double r = std::fmod(a, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  if (r >= kTwoPi) r = 0.0;
  return r;
}

// The point array of `set` with exactly n points: the existing array when it already
// holds n, else a new one.
inline Gx_Pt* points_of(Gx_Pt_Set& set, int n) {
  if (set.count != n || !set.points) set.init(n);
  return set.points;
}

}  // namespace ym_curve

#include "platform/gx/gx_tran.h"

namespace ym_curve {

// True when the transform reverses the orientation of the drawing plane: the 2x2 part
// that maps X and Y has a negative determinant. (The flag byte's mirror bits read the
// 3x3 determinant, which calls a uniform scale by -2 a mirror although in the plane it
// is a half turn.)
inline bool mirrors_plane(const Gx_Tran& t) {
  return t.affine(0, 0) * t.affine(1, 1) - t.affine(0, 1) * t.affine(1, 0) < 0.0;
}

}  // namespace ym_curve
