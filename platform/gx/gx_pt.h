#pragma once
// Points and vectors of the geometry library.
//
// Gx_Pt is a position, Gx_Vec a displacement, Gx_Uvec a direction of unit length. All
// three hold three doubles x, y, z in that order, in drawing units; plane work keeps z
// at 0. They are plain values: every default-constructed one is (0, 0, 0).
//
// Arithmetic follows the affine rules the engine relies on:
//   point - point  -> vector          point +/- vector -> point
//   vector * vector -> cross product  vector * double  -> vector
// A few conveniences (point + point, point * double, point / double) are offered for
// midpoints and averages written as (a + b) / 2.
//
// Zero vectors: normalising a vector shorter than the machine tolerance gives (0, 0, 0),
// never NaN. A Gx_Uvec is therefore either of unit length or exactly zero. A finite
// vector too long for its squared length to be a double is normalised like any other.

#include <cmath>

struct Gx_Vec;

// |(x, y, z)| computed on the coordinates scaled by a power of two (no overflowing
// squares); infinite only when the length lies beyond the double range.
double gx_scaled_length(double x, double y, double z);

struct Gx_Pt {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr Gx_Pt() = default;
  constexpr Gx_Pt(double px, double py, double pz = 0.0) : x(px), y(py), z(pz) {}
  // Reads three doubles x, y, z; a null pointer gives the origin.
  explicit Gx_Pt(const double* xyz) {
    if (xyz) {
      x = xyz[0];
      y = xyz[1];
      z = xyz[2];
    }
  }
  explicit Gx_Pt(const Gx_Vec& v);

  void set(double px, double py, double pz = 0.0) {
    x = px;
    y = py;
    z = pz;
  }
  // Coordinate by index 0, 1, 2 (x, y, z); any other index answers z.
  double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  Gx_Pt& operator+=(const Gx_Vec& v);
  Gx_Pt& operator-=(const Gx_Vec& v);
};

struct Gx_Vec {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr Gx_Vec() = default;
  constexpr Gx_Vec(double vx, double vy, double vz = 0.0) : x(vx), y(vy), z(vz) {}
  explicit constexpr Gx_Vec(const Gx_Pt& p) : x(p.x), y(p.y), z(p.z) {}

  double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  // The squares of coordinates beyond about 1e154 overflow: such a vector's length is
  // taken on the vector scaled by a power of two, so it is infinite only beyond the range.
  double length() const {
    const double l = std::sqrt(x * x + y * y + z * z);
    return std::isinf(l) ? gx_scaled_length(x, y, z) : l;
  }
  double len() const { return length(); }
  double len_sq() const { return x * x + y * y + z * z; }
  double dot(const Gx_Vec& o) const { return x * o.x + y * o.y + z * o.z; }

  Gx_Vec& operator+=(const Gx_Vec& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Gx_Vec& operator-=(const Gx_Vec& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Gx_Vec& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
};

// A direction: the constructors normalise, so the value has unit length or is exactly
// zero (for a zero or non-finite input). Writing x, y, z directly is allowed but then the
// caller keeps the unit length.
struct Gx_Uvec : Gx_Vec {
  constexpr Gx_Uvec() = default;
  Gx_Uvec(double vx, double vy, double vz = 0.0) : Gx_Vec(vx, vy, vz) { normalise_self(); }
  Gx_Uvec(const Gx_Vec& v) : Gx_Vec(v) { normalise_self(); }  // NOLINT: implicit on purpose

 private:
  void normalise_self();
};

// ---- operators -----------------------------------------------------------------------
inline Gx_Pt::Gx_Pt(const Gx_Vec& v) : x(v.x), y(v.y), z(v.z) {}
inline Gx_Pt& Gx_Pt::operator+=(const Gx_Vec& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}
inline Gx_Pt& Gx_Pt::operator-=(const Gx_Vec& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}

inline Gx_Vec operator-(const Gx_Pt& a, const Gx_Pt& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Gx_Pt operator+(const Gx_Pt& p, const Gx_Vec& v) {
  return {p.x + v.x, p.y + v.y, p.z + v.z};
}
inline Gx_Pt operator+(const Gx_Vec& v, const Gx_Pt& p) {
  return p + v;
}
inline Gx_Pt operator-(const Gx_Pt& p, const Gx_Vec& v) {
  return {p.x - v.x, p.y - v.y, p.z - v.z};
}
// Coordinate-wise sum and scaling of points, for midpoints and averages.
inline Gx_Pt operator+(const Gx_Pt& a, const Gx_Pt& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Gx_Pt operator*(const Gx_Pt& p, double s) {
  return {p.x * s, p.y * s, p.z * s};
}
inline Gx_Pt operator*(double s, const Gx_Pt& p) {
  return p * s;
}
inline Gx_Pt operator/(const Gx_Pt& p, double s) {
  return {p.x / s, p.y / s, p.z / s};
}
inline Gx_Pt operator-(const Gx_Pt& p) {
  return {-p.x, -p.y, -p.z};
}
// Exact comparison; use same_point for a tolerance.
inline bool operator==(const Gx_Pt& a, const Gx_Pt& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(const Gx_Pt& a, const Gx_Pt& b) {
  return !(a == b);
}

inline Gx_Vec operator+(const Gx_Vec& a, const Gx_Vec& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Gx_Vec operator-(const Gx_Vec& a, const Gx_Vec& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Gx_Vec operator-(const Gx_Vec& v) {
  return {-v.x, -v.y, -v.z};
}
inline Gx_Vec operator*(const Gx_Vec& v, double s) {
  return {v.x * s, v.y * s, v.z * s};
}
inline Gx_Vec operator*(double s, const Gx_Vec& v) {
  return v * s;
}
inline Gx_Vec operator/(const Gx_Vec& v, double s) {
  return {v.x / s, v.y / s, v.z / s};
}
// Cross product.
inline Gx_Vec operator*(const Gx_Vec& a, const Gx_Vec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline bool operator==(const Gx_Vec& a, const Gx_Vec& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(const Gx_Vec& a, const Gx_Vec& b) {
  return !(a == b);
}

inline Gx_Vec cross(const Gx_Vec& a, const Gx_Vec& b) {
  return a * b;
}
inline double dot(const Gx_Vec& a, const Gx_Vec& b) {
  return a.dot(b);
}
inline double distance(const Gx_Pt& a, const Gx_Pt& b) {
  return (a - b).length();
}

// Unit vector of v; (0, 0, 0) for a vector shorter than resmch or not finite.
Gx_Uvec normalise(const Gx_Vec& v);
