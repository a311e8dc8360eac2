#pragma once
// Gx_Tran: an affine transform of points and vectors.
//
// Layout: a 3x3 linear part, a translation (twelve doubles), a uniform scale factor and
// a flag byte. Points are ROW vectors: p' = p * L + t. Composition follows: A * B applies
// A first, then B, so  p * (A * B) == (p * A) * B.
//
//            | a00 a01 a02 |          row 0 = image of +X (affine()[0])
//   L    =   | a10 a11 a12 |          row 1 = image of +Y
//            | a20 a21 a22 |          row 2 = image of +Z
//   t    =   ( t0  t1  t2 )           translation()
//
// Scale factor (scale()): radii and sizes are multiplied by it.
//  - Identity, translations, rotations and reflections: 1.0.
//  - scale_transf(s): |s| exactly.
//  - scale_transf(sx, sy, sz), a non-uniform scale: sqrt(|sx * sy|), the factor by which
//    lengths change on average in the drawing plane (areas in the plane change by its
//    square). Exact when |sx| == |sy|.
//  - A product multiplies the factors exactly; an inverse takes 1 / factor. The factor is
//    kept through composition rather than re-derived from the matrix, so long chains of
//    view transforms keep it exact.
//  - A transform built from a raw matrix: the cube root of |det L| (exact for uniform
//    scales up to rounding).
//  - tran_scale(nullptr), for a missing transform: 1.0.
//
// Flags (flags()), derived from the composed linear part every time it changes:
//  - bits 0-1 (kGxTranRotate, 0x03): the image of +X, normalised, is not +X (beyond
//    resnor), so directions turn; a pure mirror in X therefore also counts as rotating.
//  - bits 2-3 (kGxTranMirror, 0x0C): det L < 0. Two reflections make a rotation, so their
//    product has no mirror bit.
//
// Inverse of a singular transform (|det L| below resmch): the identity, never NaN. The
// inverse and the determinant are computed on the matrix scaled by a power of two, so
// finite entries anywhere in the double range give a finite determinant (infinite only
// beyond the range) and an exact-as-usual inverse; an inverse that itself lies beyond the
// range (an entry or the translation not finite), and the inverse of a transform with a
// non-finite entry, are answered like a singular one: the identity.

#include "platform/gx/gx_pt.h"

inline constexpr unsigned char kGxTranRotate = 0x03;
inline constexpr unsigned char kGxTranMirror = 0x0C;

// The 3x3 linear part by value; a[r][c] reads row r, column c.
struct Gx_Affine {
  double m[3][3];
  const double* operator[](int r) const { return m[r]; }
  double* operator[](int r) { return m[r]; }
};

class Gx_Tran {
 public:
  // The identity.
  Gx_Tran();
  // From a linear part lin[row][col] and a translation; the scale factor is the cube root
  // of |det| and the flags are derived.
  Gx_Tran(const double lin[3][3], const Gx_Vec& translation);
  // Same with an explicit scale factor (kept as given; used by composition).
  Gx_Tran(const double lin[3][3], const Gx_Vec& translation, double scale);

  Gx_Affine affine() const;
  double affine(int row, int col) const { return a_[row][col]; }
  Gx_Vec affine_row(int row) const { return {a_[row][0], a_[row][1], a_[row][2]}; }
  Gx_Vec translation() const { return {t_[0], t_[1], t_[2]}; }
  double scale() const { return scale_; }
  double scaling() const { return scale_; }
  unsigned char flags() const { return flag_; }
  bool is_rotate() const { return (flag_ & kGxTranRotate) != 0; }
  bool is_mirror() const { return (flag_ & kGxTranMirror) != 0; }
  bool is_identity() const;
  double determinant() const;

  Gx_Tran inverse() const;

  // Composition: *this then b.
  Gx_Tran& operator*=(const Gx_Tran& b);
  friend Gx_Tran operator*(const Gx_Tran& a, const Gx_Tran& b);

  // Exact comparison of matrix, translation and scale.
  friend bool operator==(const Gx_Tran& a, const Gx_Tran& b);

  // Inline: every painted point goes through here.
  Gx_Pt apply(const Gx_Pt& p) const {
    return {p.x * a_[0][0] + p.y * a_[1][0] + p.z * a_[2][0] + t_[0],
            p.x * a_[0][1] + p.y * a_[1][1] + p.z * a_[2][1] + t_[1],
            p.x * a_[0][2] + p.y * a_[1][2] + p.z * a_[2][2] + t_[2]};
  }
  // Linear part only.
  Gx_Vec apply(const Gx_Vec& v) const {
    return {v.x * a_[0][0] + v.y * a_[1][0] + v.z * a_[2][0],
            v.x * a_[0][1] + v.y * a_[1][1] + v.z * a_[2][1],
            v.x * a_[0][2] + v.y * a_[1][2] + v.z * a_[2][2]};
  }

 private:
  void derive_flags_();

  double a_[3][3];
  double t_[3];
  double scale_;
  unsigned char flag_;
};

// Point times transform: the transformed point.
inline Gx_Pt operator*(const Gx_Pt& p, const Gx_Tran& t) {
  return t.apply(p);
}
inline Gx_Pt& operator*=(Gx_Pt& p, const Gx_Tran& t) {
  return p = t.apply(p);
}
// Vector times transform: the linear part only (no translation).
inline Gx_Vec operator*(const Gx_Vec& v, const Gx_Tran& t) {
  return t.apply(v);
}
inline Gx_Vec& operator*=(Gx_Vec& v, const Gx_Tran& t) {
  return v = t.apply(v);
}
// A direction stays a direction: normalised after the linear part.
inline Gx_Uvec operator*(const Gx_Uvec& v, const Gx_Tran& t) {
  return Gx_Uvec(t.apply(Gx_Vec(v)));
}

// Scale factor of a transform that may be missing: 1.0 for null.
inline double tran_scale(const Gx_Tran* t) {
  return t ? t->scale() : 1.0;
}

// ---- makers --------------------------------------------------------------------------
Gx_Tran translate_transf(const Gx_Vec& v);
Gx_Tran translate_transf(double dx, double dy, double dz = 0.0);
// Rotation by angle (radians, counter-clockwise seen from the tip of axis) about an axis
// through the origin. A zero axis gives the identity.
Gx_Tran rotate_transf(double angle, const Gx_Vec& axis = Gx_Vec(0, 0, 1));
// Uniform scale about the origin.
Gx_Tran scale_transf(double s);
// Per-axis scale about the origin (see the scale factor rule above).
Gx_Tran scale_transf(double sx, double sy, double sz = 1.0);
// Mirror in the plane through the origin with the given normal. A zero normal gives the
// identity.
Gx_Tran reflect_transf(const Gx_Vec& normal);
