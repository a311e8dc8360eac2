#pragma once
// YM_Matrix (4 x 4) and YM_Matrix2D (3 x 3): homogeneous transformation matrices kept for
// the host. The engine's own geometry uses Gx_Tran; nothing in the engine calls these.
//
// Layout, row-major, points are ROW vectors multiplied from the left:
//
//   YM_Matrix  m[16]                YM_Matrix2D  m[9]
//   | m0  m1  m2  m3  |             | m0 m1 m2 |
//   | m4  m5  m6  m7  |             | m3 m4 m5 |
//   | m8  m9  m10 m11 |             | m6 m7 m8 |     translation m6, m7
//   | m12 m13 m14 m15 |  translation m12..m14, perspective column m3, m7, m11, m15
//
// Element (i, j) is m[4i + j] (m[3i + j] in 2-D). After the elements each matrix keeps
// bytes for the host: 16 for YM_Matrix, one 32-bit word for YM_Matrix2D. Constructors
// clear them, assignment copies them, set() leaves them alone.
//
// Comparisons are exact. Results of predicates are char 0xFF / 0.

#include <cstdint>

// The host's point types and the shift-and-scale record that YM_Matrix::operator*=
// reads (two 32-bit shifts, then two scales).
struct YM_Matrix_Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
struct YM_Matrix_Point2 {
  double x = 0.0;
  double y = 0.0;
};
struct YM_Matrix_Shift_Scale {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  double sx = 1.0;
  double sy = 1.0;
};

class YM_Matrix {
 public:
  // The identity.
  YM_Matrix();
  // Copy the sixteen elements (host bytes cleared).
  YM_Matrix(const YM_Matrix& other);
  // Sixteen values, row-major; null gives the identity.
  explicit YM_Matrix(const double* values);
  // Copies everything, the host bytes included.
  YM_Matrix& operator=(const YM_Matrix& other) = default;

  const double* elements() const { return m; }
  double operator()(unsigned i, unsigned j) const { return m[4 * i + j]; }
  double& operator()(unsigned i, unsigned j) { return m[4 * i + j]; }

  // Copy sixteen elements (null is ignored).
  void set(const YM_Matrix& other);
  void set(const double* values);
  void set_identity();

  // 0xFF when the diagonal is exactly 1.0 and every other element exactly 0.0.
  char is_identity() const;
  char operator==(const YM_Matrix& other) const;
  char operator!=(const YM_Matrix& other) const;

  // out = (x', y', z') of in, divided by h = x m3 + y m7 + z m11 + m15 when h > eps and
  // h != 1. When w is not null it receives h.
  void transform(const YM_Matrix_Point3& in, YM_Matrix_Point3& out, double* w, double eps) const;
  // out becomes the adjugate (the transposed matrix of cofactors).
  void adjoin(YM_Matrix& out) const;
  // Quarter turns with K = 2147483647.0: the image (x', y') becomes (K - y', x') for 90,
  // (K - x', K - y') for 180, (y', K - x') for 270; any other angle copies this matrix.
  void rotate(YM_Matrix& out, long degrees) const;
  // m12 += dx, m13 += dy, m0 *= sx, m5 *= sy.
  YM_Matrix& operator*=(const YM_Matrix_Shift_Scale& t);

  double m[16];
  unsigned char host_bytes[16];
};

class YM_Matrix2D {
 public:
  // The identity (defined with the process-wide globals).
  static const YM_Matrix2D kIdentity;

  // The identity; constant-initialised, so kIdentity is valid before any dynamic
  // initialisation.
  constexpr YM_Matrix2D() : m{1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0} {}
  // Copies the nine elements (host word cleared).
  YM_Matrix2D(const YM_Matrix2D& other);
  // Copies everything, the host word included.
  YM_Matrix2D& operator=(const YM_Matrix2D& other) = default;

  double operator()(unsigned i, unsigned j) const { return m[3 * i + j]; }
  double& operator()(unsigned i, unsigned j) { return m[3 * i + j]; }

  void set(const YM_Matrix2D& other);
  YM_Matrix2D& set_to_identity();

  char operator==(const YM_Matrix2D& other) const;
  char operator!=(const YM_Matrix2D& other) const;

  // out = (x', y') of in, divided by h = x m2 + y m5 + m8 when h > eps and h != 1.
  // Answers h.
  double transform(const YM_Matrix_Point2& in, YM_Matrix_Point2& out, double eps) const;
  // out becomes the adjugate of this matrix.
  void get_adjoint(YM_Matrix2D& out) const;
  // Replaces this matrix by its adjugate; answers it.
  YM_Matrix2D& adjoin();

  double m[9];
  std::int32_t host_word = 0;
};
