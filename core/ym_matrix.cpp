/*
 * Applies homogeneous 4 x 4 and 3 x 3 matrices to row-vector points and derives new matrices from
 * them: adjugates, quarter turns and shift-and-scale updates. The work is done on the element
 * array m; host bytes are cleared in the YM_Matrix constructors and left alone by the other
 * functions here. Where a result needs several old elements, it is computed through a local array,
 * so the output matrix may be the source itself. Both classes follow the same patterns.
 */
#include "core/ym_matrix.h"

#include <cstring>

namespace {

constexpr char kTrue = static_cast<char>(0xFF);
constexpr double kQuarterTurnShift = 2147483647.0;

// Determinant of the 3x3 minor of a row-major 4x4 matrix without row r and column c.
double minor3(const double* a, int r, int c) {
  // Gathers the nine surviving elements in row order, then expands along the first row. With r = 0
  // and c = 0, s holds a[5], a[6], a[7], a[9], a[10], a[11], a[13], a[14] and a[15].
  double s[9];
  int k = 0;
  for (int i = 0; i < 4; ++i) {
    if (i == r) continue;
    for (int j = 0; j < 4; ++j) {
      if (j == c) continue;
      s[k++] = a[4 * i + j];
    }
  }
  return s[0] * (s[4] * s[8] - s[5] * s[7]) - s[1] * (s[3] * s[8] - s[5] * s[6]) +
         s[2] * (s[3] * s[7] - s[4] * s[6]);
}

}  // namespace

// ---- YM_Matrix -----------------------------------------------------------------------

YM_Matrix::YM_Matrix() {
  set_identity();
  std::memset(host_bytes, 0, sizeof host_bytes);
}

YM_Matrix::YM_Matrix(const YM_Matrix& other) {
  std::memcpy(m, other.m, sizeof m);
  std::memset(host_bytes, 0, sizeof host_bytes);
}

YM_Matrix::YM_Matrix(const double* values) {
  if (values) {
    std::memcpy(m, values, sizeof m);
  } else {
    set_identity();
  }
  std::memset(host_bytes, 0, sizeof host_bytes);
}

void YM_Matrix::set(const YM_Matrix& other) {
  // memmove, because other may be this very matrix.
  std::memmove(m, other.m, sizeof m);
}

void YM_Matrix::set(const double* values) {
  if (values) std::memmove(m, values, sizeof m);
}

void YM_Matrix::set_identity() {
  // Diagonal element (i, i) sits at 4i + i = 5i, that is at 0, 5, 10 and 15.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

char YM_Matrix::is_identity() const {
  for (int i = 0; i < 16; ++i) {
    if (m[i] != ((i % 5 == 0) ? 1.0 : 0.0)) return 0;
  }
  return kTrue;
}

char YM_Matrix::operator==(const YM_Matrix& other) const {
  // Plain double comparison: -0.0 equals 0.0, and a matrix holding a NaN differs even from itself.
  // Host bytes take no part.
  for (int i = 0; i < 16; ++i) {
    if (m[i] != other.m[i]) return 0;
  }
  return kTrue;
}

char YM_Matrix::operator!=(const YM_Matrix& other) const {
  return (*this == other) ? 0 : kTrue;
}

void YM_Matrix::transform(const YM_Matrix_Point3& in, YM_Matrix_Point3& out, double* w,
                          double eps) const {
  // The input is read in full before any output is written, so in and out may be the same point.
  const double x = in.x, y = in.y, z = in.z;
  double xp = x * m[0] + y * m[4] + z * m[8] + m[12];
  double yp = x * m[1] + y * m[5] + z * m[9] + m[13];
  double zp = x * m[2] + y * m[6] + z * m[10] + m[14];
  const double h = x * m[3] + y * m[7] + z * m[11] + m[15];
  // With h at or below eps the undivided coordinates go out, and only w tells the caller so. With
  // eps = 0, xp = 10 and h = 2 give 5, while h = -2 leaves 10.
  if (h > eps && h != 1.0) {
    xp /= h;
    yp /= h;
    zp /= h;
  }
  out.x = xp;
  out.y = yp;
  out.z = zp;
  if (w) *w = h;
}

void YM_Matrix::adjoin(YM_Matrix& out) const {
  double adj[16];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The sign is + where i + j is even and - where it is odd. Nothing is divided by the
      // determinant, so a singular matrix is accepted; this matrix times the result is the
      // determinant times the identity.
      const double cof = (((i + j) & 1) ? -1.0 : 1.0) * minor3(m, i, j);
      adj[4 * j + i] = cof;  // transposed
    }
  }
  std::memcpy(out.m, adj, sizeof adj);  // safe when out is this matrix
}

void YM_Matrix::rotate(YM_Matrix& out, long degrees) const {
  double src[16];
  // Column 1 is computed from the old column 0, which the loops below have overwritten by then,
  // and out may be this matrix; hence the copy.
  std::memcpy(src, m, sizeof src);
  std::memcpy(out.m, src, sizeof src);
  const double K = kQuarterTurnShift;
  switch (degrees) {
    case 90:  // (K - y', x')
      for (int r = 0; r < 4; ++r) {
        out.m[4 * r + 0] = -src[4 * r + 1];
        out.m[4 * r + 1] = src[4 * r + 0];
      }
      // The loop has already stored -src[13] in out.m[12], so this yields K - src[13]. With
      // src[13] = 100 the new x shift is 2147483547.
      out.m[12] += K;
      break;
    case 180:  // (K - x', K - y')
      for (int r = 0; r < 4; ++r) {
        out.m[4 * r + 0] = -src[4 * r + 0];
        out.m[4 * r + 1] = -src[4 * r + 1];
      }
      out.m[12] += K;
      out.m[13] += K;
      break;
    case 270:  // (y', K - x')
      for (int r = 0; r < 4; ++r) {
        out.m[4 * r + 0] = src[4 * r + 1];
        out.m[4 * r + 1] = -src[4 * r + 0];
      }
      out.m[13] = K - src[12];
      break;
    default:
      break;
  }
}

YM_Matrix& YM_Matrix::operator*=(const YM_Matrix_Shift_Scale& t) {
  m[12] += t.dx;
  m[13] += t.dy;
  m[0] *= t.sx;
  m[5] *= t.sy;
  return *this;
}

// ---- YM_Matrix2D ---------------------------------------------------------------------

YM_Matrix2D::YM_Matrix2D(const YM_Matrix2D& other) {
  std::memcpy(m, other.m, sizeof m);
}

void YM_Matrix2D::set(const YM_Matrix2D& other) {
  std::memmove(m, other.m, sizeof m);
}

YM_Matrix2D& YM_Matrix2D::set_to_identity() {
  for (int i = 0; i < 9; ++i) m[i] = (i % 4 == 0) ? 1.0 : 0.0;
  return *this;
}

char YM_Matrix2D::operator==(const YM_Matrix2D& other) const {
  for (int i = 0; i < 9; ++i) {
    if (m[i] != other.m[i]) return 0;
  }
  return kTrue;
}

char YM_Matrix2D::operator!=(const YM_Matrix2D& other) const {
  return (*this == other) ? 0 : kTrue;
}

double YM_Matrix2D::transform(const YM_Matrix_Point2& in, YM_Matrix_Point2& out, double eps) const {
  const double x = in.x, y = in.y;
  double xp = x * m[0] + y * m[3] + m[6];
  double yp = x * m[1] + y * m[4] + m[7];
  const double h = x * m[2] + y * m[5] + m[8];
  if (h > eps && h != 1.0) {
    xp /= h;
    yp /= h;
  }
  out.x = xp;
  out.y = yp;
  return h;
}

void YM_Matrix2D::get_adjoint(YM_Matrix2D& out) const {
  // Every product reads m and lands in r, so out may be this matrix; adjoin() depends on that. For
  // an identity with m6 = 5, r[6] = 0 * 0 - 1 * 5 = -5: the opposite shift, since the determinant
  // is 1.
  const double* a = m;
  double r[9];
  // r = transpose of the cofactor matrix.
  r[0] = a[4] * a[8] - a[5] * a[7];
  r[1] = -(a[1] * a[8] - a[2] * a[7]);
  r[2] = a[1] * a[5] - a[2] * a[4];
  r[3] = -(a[3] * a[8] - a[5] * a[6]);
  r[4] = a[0] * a[8] - a[2] * a[6];
  r[5] = -(a[0] * a[5] - a[2] * a[3]);
  r[6] = a[3] * a[7] - a[4] * a[6];
  r[7] = -(a[0] * a[7] - a[1] * a[6]);
  r[8] = a[0] * a[4] - a[1] * a[3];
  std::memcpy(out.m, r, sizeof r);
}

YM_Matrix2D& YM_Matrix2D::adjoin() {
  get_adjoint(*this);
  return *this;
}
