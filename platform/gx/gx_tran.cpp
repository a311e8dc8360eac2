#include "platform/gx/gx_tran.h"

#include <cmath>
#include <cstring>

#include "platform/gx/gx_env.h"

namespace {

double det3(const double a[3][3]) {
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
         a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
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
  const double d = det3(a_);
  if (!(std::fabs(d) > resmch) || !std::isfinite(d)) return Gx_Tran();
  double m[3][3];
  m[0][0] = (a_[1][1] * a_[2][2] - a_[1][2] * a_[2][1]) / d;
  m[0][1] = (a_[0][2] * a_[2][1] - a_[0][1] * a_[2][2]) / d;
  m[0][2] = (a_[0][1] * a_[1][2] - a_[0][2] * a_[1][1]) / d;
  m[1][0] = (a_[1][2] * a_[2][0] - a_[1][0] * a_[2][2]) / d;
  m[1][1] = (a_[0][0] * a_[2][2] - a_[0][2] * a_[2][0]) / d;
  m[1][2] = (a_[0][2] * a_[1][0] - a_[0][0] * a_[1][2]) / d;
  m[2][0] = (a_[1][0] * a_[2][1] - a_[1][1] * a_[2][0]) / d;
  m[2][1] = (a_[0][1] * a_[2][0] - a_[0][0] * a_[2][1]) / d;
  m[2][2] = (a_[0][0] * a_[1][1] - a_[0][1] * a_[1][0]) / d;
  // t' = -t * L^-1
  Gx_Vec t(-(t_[0] * m[0][0] + t_[1] * m[1][0] + t_[2] * m[2][0]),
           -(t_[0] * m[0][1] + t_[1] * m[1][1] + t_[2] * m[2][1]),
           -(t_[0] * m[0][2] + t_[1] * m[1][2] + t_[2] * m[2][2]));
  const double s = scale_ != 0.0 ? 1.0 / scale_ : 1.0;
  return Gx_Tran(m, t, s);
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
