#include "platform/gx/gx_tran.h"

#include <cmath>
#include <cstring>

#include "platform/gx/gx_env.h"

namespace {

double det3_plain(const double a[3][3]) {
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
         a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// a = D * m, D = diag(2^e[0], 2^e[1], 2^e[2]): each row of a scaled by a power of two so
// that its largest |entry| lies in [1/2, 1) (a zero row stays). Every term of a
// determinant or of an adjugate of m is a product of entries of different rows, so none
// can overflow, and since scaling by powers of two is exact, an ordinary matrix gives
// the very bits it gives unscaled. False when an entry of a is not finite.
bool scale_rows(const double a[3][3], double m[3][3], int e[3]) {
  for (int r = 0; r < 3; ++r) {
    double big = 0.0;
    for (int c = 0; c < 3; ++c) {
      if (!std::isfinite(a[r][c])) return false;
      big = std::fmax(big, std::fabs(a[r][c]));
    }
    e[r] = 0;
    if (big > 0.0) std::frexp(big, &e[r]);
    for (int c = 0; c < 3; ++c) m[r][c] = std::ldexp(a[r][c], -e[r]);
  }
  return true;
}

// The determinant, infinite only when it lies beyond the double range (entries near the
// range no longer turn it into NaN through overflowing products).
double det3(const double a[3][3]) {
  // A finite result above the underflow range saw no overflowing product (an infinite one
  // would have made it infinite or NaN), and a term lost to underflow is negligible next
  // to it: it is the answer, without the cost of scaling.
  const double plain = det3_plain(a);
  if (std::isfinite(plain) && std::fabs(plain) >= 0x1p-900) return plain;
  double m[3][3];
  int e[3];
  if (!scale_rows(a, m, e)) return det3_plain(a);
  return std::ldexp(det3_plain(m), e[0] + e[1] + e[2]);
}

const double kIdentity3[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

}  // namespace

Gx_Tran::Gx_Tran() : t_{0, 0, 0}, scale_(1.0), flag_(0) {
  std::memcpy(a_, kIdentity3, sizeof(a_));
}

Gx_Tran::Gx_Tran(const double lin[3][3], const Gx_Vec& translation)
    : Gx_Tran(lin, translation, std::cbrt(std::fabs(det3(lin)))) {}

Gx_Tran::Gx_Tran(const double lin[3][3], const Gx_Vec& translation, double scale)
    : t_{translation.x, translation.y, translation.z}, scale_(scale), flag_(0) {
  std::memcpy(a_, lin, sizeof(a_));
  derive_flags_();
}

void Gx_Tran::derive_flags_() {
  flag_ = 0;
  Gx_Uvec ix(a_[0][0], a_[0][1], a_[0][2]);
  // Turned when the image of +X points elsewhere than +X.
  Gx_Vec c = ix * Gx_Vec(1, 0, 0);
  if (c.length() > resnor || ix.x < 0.0) flag_ |= kGxTranRotate;
  if (det3(a_) < 0.0) flag_ |= kGxTranMirror;
}

Gx_Affine Gx_Tran::affine() const {
  Gx_Affine r;
  std::memcpy(r.m, a_, sizeof(a_));
  return r;
}

bool Gx_Tran::is_identity() const {
  return std::memcmp(a_, kIdentity3, sizeof(a_)) == 0 && t_[0] == 0 && t_[1] == 0 && t_[2] == 0;
}

double Gx_Tran::determinant() const {
  return det3(a_);
}

Gx_Tran operator*(const Gx_Tran& a, const Gx_Tran& b) {
  double m[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      m[r][c] = a.a_[r][0] * b.a_[0][c] + a.a_[r][1] * b.a_[1][c] + a.a_[r][2] * b.a_[2][c];
  Gx_Pt t = b.apply(Gx_Pt(a.t_[0], a.t_[1], a.t_[2]));
  return Gx_Tran(m, Gx_Vec(t.x, t.y, t.z), a.scale_ * b.scale_);
}

Gx_Tran& Gx_Tran::operator*=(const Gx_Tran& b) {
  return *this = *this * b;
}

bool operator==(const Gx_Tran& a, const Gx_Tran& b) {
  return std::memcmp(a.a_, b.a_, sizeof(a.a_)) == 0 && a.t_[0] == b.t_[0] && a.t_[1] == b.t_[1] &&
         a.t_[2] == b.t_[2] && a.scale_ == b.scale_;
}

Gx_Tran Gx_Tran::inverse() const {
  // Inverted as D * s (scale_rows): inverse(a) = adj(s) / det(s) * D^-1, with det(s)
  // split into its mantissa and exponent so that only the last, exact, scaling of each
  // entry can leave the range.
  double s[3][3];
  int e[3];
  if (!scale_rows(a_, s, e)) return Gx_Tran();
  const double ds = det3_plain(s);
  if (!(std::fabs(std::ldexp(ds, e[0] + e[1] + e[2])) > resmch)) return Gx_Tran();
  int k = 0;
  const double f = std::frexp(ds, &k);
  const double adj[3][3] = {
      {s[1][1] * s[2][2] - s[1][2] * s[2][1], s[0][2] * s[2][1] - s[0][1] * s[2][2],
       s[0][1] * s[1][2] - s[0][2] * s[1][1]},
      {s[1][2] * s[2][0] - s[1][0] * s[2][2], s[0][0] * s[2][2] - s[0][2] * s[2][0],
       s[0][2] * s[1][0] - s[0][0] * s[1][2]},
      {s[1][0] * s[2][1] - s[1][1] * s[2][0], s[0][1] * s[2][0] - s[0][0] * s[2][1],
       s[0][0] * s[1][1] - s[0][1] * s[1][0]}};
  double m[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r][c] = std::ldexp(adj[r][c] / f, -k - e[c]);
  // t' = -t * L^-1
  Gx_Vec t(-(t_[0] * m[0][0] + t_[1] * m[1][0] + t_[2] * m[2][0]),
           -(t_[0] * m[0][1] + t_[1] * m[1][1] + t_[2] * m[2][1]),
           -(t_[0] * m[0][2] + t_[1] * m[1][2] + t_[2] * m[2][2]));
  // An inverse the doubles cannot hold (an entry or the translation beyond the range) is
  // answered like a singular one.
  bool finite = std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) finite = finite && std::isfinite(m[r][c]);
  if (!finite) return Gx_Tran();
  const double sc = scale_ != 0.0 ? 1.0 / scale_ : 1.0;
  return Gx_Tran(m, t, sc);
}

Gx_Tran translate_transf(const Gx_Vec& v) {
  return Gx_Tran(kIdentity3, v, 1.0);
}
Gx_Tran translate_transf(double dx, double dy, double dz) {
  return translate_transf(Gx_Vec(dx, dy, dz));
}

Gx_Tran rotate_transf(double angle, const Gx_Vec& axis) {
  Gx_Uvec u(axis);
  if (u.x == 0 && u.y == 0 && u.z == 0) return Gx_Tran();
  const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
  // Column-vector rotation R (Rodrigues); row vectors use its transpose.
  const double R[3][3] = {{c + u.x * u.x * k, u.x * u.y * k - u.z * s, u.x * u.z * k + u.y * s},
                          {u.y * u.x * k + u.z * s, c + u.y * u.y * k, u.y * u.z * k - u.x * s},
                          {u.z * u.x * k - u.y * s, u.z * u.y * k + u.x * s, c + u.z * u.z * k}};
  double m[3][3];
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) m[r][col] = R[col][r];
  return Gx_Tran(m, Gx_Vec(), 1.0);
}

Gx_Tran scale_transf(double s) {
  const double m[3][3] = {{s, 0, 0}, {0, s, 0}, {0, 0, s}};
  return Gx_Tran(m, Gx_Vec(), std::fabs(s));
}

Gx_Tran scale_transf(double sx, double sy, double sz) {
  const double m[3][3] = {{sx, 0, 0}, {0, sy, 0}, {0, 0, sz}};
  const double f = std::fabs(sx) == std::fabs(sy) ? std::fabs(sx) : std::sqrt(std::fabs(sx * sy));
  return Gx_Tran(m, Gx_Vec(), f);
}

Gx_Tran reflect_transf(const Gx_Vec& normal) {
  Gx_Uvec n(normal);
  if (n.x == 0 && n.y == 0 && n.z == 0) return Gx_Tran();
  const double v[3] = {n.x, n.y, n.z};
  double m[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r][c] = (r == c ? 1.0 : 0.0) - 2.0 * v[r] * v[c];
  return Gx_Tran(m, Gx_Vec(), 1.0);
}
