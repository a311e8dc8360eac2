// Matrices: identity, comparison, point transformation with perspective division,
// adjugates, quarter-turn rotation, shift-and-scale.

#include <gtest/gtest.h>

#include "core/ym_matrix.h"

namespace {

// Truth is pinned as a char with all bits set. The cast matters: where char is signed this value
// is -1, and comparing such a result with the plain int 0xFF would fail.
constexpr char kTrue = static_cast<char>(0xFF);
// 2^31 - 1. The quarter-turn expectations mirror a coordinate as K - value, not as -value.
constexpr double K = 2147483647.0;

TEST(Matrix, NewMatrixIsIdentity) {
  YM_Matrix m;
  EXPECT_EQ(m.is_identity(), kTrue);
  for (unsigned char b : m.host_bytes) EXPECT_EQ(b, 0);
  // Row 3, column 0 is element 4 * 3 + 0 = 12, which the index check below reads back through
  // elements().
  m(3, 0) = 5;
  EXPECT_EQ(m.is_identity(), 0);
  EXPECT_EQ(m.elements()[12], 5.0) << "element (i, j) is m[4i + j]";
  m.set_identity();
  EXPECT_EQ(m.is_identity(), kTrue);
}

TEST(Matrix, ComparisonAndCopies) {
  double v[16];
  for (int i = 0; i < 16; ++i) v[i] = i + 1;
  YM_Matrix a(v);
  YM_Matrix b(a);
  EXPECT_EQ(a == b, kTrue);
  EXPECT_EQ(a != b, 0);
  // Changes one element, index 4 * 2 + 1 = 9, from 10 to -1. A single difference must be enough to
  // make the matrices unequal.
  b(2, 1) = -1;
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(a != b, kTrue);

  a.host_bytes[15] = 9;
  YM_Matrix c;
  c = a;
  EXPECT_EQ(c.host_bytes[15], 9) << "assignment copies the host bytes";
  YM_Matrix d;
  d.set(a);
  EXPECT_EQ(d.host_bytes[15], 0) << "set copies the elements only";
  // Equality looks at the elements only: a.host_bytes[15] is 9 and d's is 0, yet the two compare
  // equal.
  EXPECT_EQ(d == a, kTrue);
}

TEST(Matrix, TransformDividesByPositiveW) {
  YM_Matrix m;
  // Points are row vectors, so the translation sits in row 3 and the weight h comes from column 3.
  m(3, 0) = 10;  // translation x
  m(3, 3) = 2;   // h = 2 for every point
  YM_Matrix_Point3 out;
  double w = 0;
  // Before division the image is (2 + 10, 4, 6) with h = 2. Since h is above the eps of 0.0, the
  // result is (6, 2, 3).
  m.transform({2, 4, 6}, out, &w, 0.0);
  EXPECT_EQ(w, 2.0);
  EXPECT_DOUBLE_EQ(out.x, 6.0);
  EXPECT_DOUBLE_EQ(out.y, 2.0);
  EXPECT_DOUBLE_EQ(out.z, 3.0);

  // h not above eps: no division.
  m.transform({2, 4, 6}, out, nullptr, 5.0);
  EXPECT_DOUBLE_EQ(out.x, 12.0);
  m(3, 3) = -2;
  // A negative h is reported through w, but it does not divide: y stays 4 and does not become -2.
  m.transform({2, 4, 6}, out, &w, 0.0);
  EXPECT_EQ(w, -2.0);
  EXPECT_DOUBLE_EQ(out.y, 4.0);
}

TEST(Matrix, AdjugateOfDiagonalAndGeneral) {
  YM_Matrix d;
  d(0, 0) = 2;
  d(1, 1) = 3;
  d(2, 2) = 4;
  d(3, 3) = 5;
  YM_Matrix adj;
  d.adjoin(adj);
  // Each diagonal entry of the adjugate is the product of the other three: 3*4*5 = 60, 2*4*5 = 40,
  // 2*3*5 = 30, 2*3*4 = 24.
  EXPECT_DOUBLE_EQ(adj(0, 0), 60);
  EXPECT_DOUBLE_EQ(adj(1, 1), 40);
  EXPECT_DOUBLE_EQ(adj(2, 2), 30);
  EXPECT_DOUBLE_EQ(adj(3, 3), 24);

  // A * adj(A) = det(A) * I for a general matrix.
  const double v[16] = {2, 1, 0, 3, 1, 4, 2, 0, 0, 1, 5, 1, 3, 0, 1, 6};
  YM_Matrix a(v);
  a.adjoin(adj);
  double prod[16] = {};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) prod[4 * i + j] += a(i, k) * adj(k, j);
  // Row 0 of a times column 0 of adj gives the determinant: 2*104 + 1*(-35) + 0 + 3*(-55) = 8.
  const double det = prod[0];
  // Without this check an adjugate of nothing but zeros would pass the loop below.
  EXPECT_NE(det, 0.0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(prod[4 * i + j], i == j ? det : 0.0, 1e-9) << i << "," << j;

  // In place.
  YM_Matrix b(v);
  // Source and destination are the same object, so adjoin must not read elements it has already
  // overwritten.
  b.adjoin(b);
  EXPECT_EQ(b == adj, kTrue);
}

// The image of a point under the rotated matrix, computed from its image (x', y') under the source.
TEST(Matrix, QuarterTurns) {
  const double v[16] = {2, 1, 0, 0, -1, 3, 0, 0, 0, 0, 1, 0, 7, -4, 0, 1};
  const YM_Matrix a(v);
  const YM_Matrix_Point3 p{1.5, -2.0, 0.0};
  YM_Matrix_Point3 img;
  // The image of p is x' = 1.5*2 + 2 + 7 = 12 and y' = 1.5 - 6 - 4 = -8.5.
  a.transform(p, img, nullptr, 0.0);

  struct Case {
    long degrees;
    double x, y;
  };
  // A quarter turn maps (x', y') to (K - y', x'); the other rows follow by repeating it. For 90
  // degrees the expected point is (K + 8.5, 12).
  const Case cases[] = {
      {90, K - img.y, img.x}, {180, K - img.x, K - img.y}, {270, img.y, K - img.x}};
  for (const Case& c : cases) {
    YM_Matrix out;
    a.rotate(out, c.degrees);
    YM_Matrix_Point3 r;
    out.transform(p, r, nullptr, 0.0);
    EXPECT_DOUBLE_EQ(r.x, c.x) << c.degrees;
    EXPECT_DOUBLE_EQ(r.y, c.y) << c.degrees;
  }
  YM_Matrix out;
  a.rotate(out, 45);
  EXPECT_EQ(out == a, kTrue) << "any other angle copies";
}

TEST(Matrix, ShiftAndScale) {
  YM_Matrix m;
  // The shift lands in row 3 unscaled: 3 and -4, not 6 and -2.
  m *= YM_Matrix_Shift_Scale{3, -4, 2.0, 0.5};
  EXPECT_EQ(m(3, 0), 3.0);
  EXPECT_EQ(m(3, 1), -4.0);
  EXPECT_EQ(m(0, 0), 2.0);
  EXPECT_EQ(m(1, 1), 0.5);
}

TEST(Matrix2D, IdentityAndTransform) {
  YM_Matrix2D m;
  EXPECT_EQ(m == YM_Matrix2D::kIdentity, kTrue);
  YM_Matrix_Point2 out;
  // The 2D transform returns h itself, where the 4x4 one writes it through a pointer.
  EXPECT_EQ(m.transform({2, 3}, out, 0.0), 1.0);
  EXPECT_EQ(out.x, 2.0);
  EXPECT_EQ(out.y, 3.0);

  m(2, 2) = 2;  // last column (0, 0, 2)
  EXPECT_EQ(m.transform({2, 4}, out, 0.0), 2.0);
  EXPECT_EQ(out.x, 1.0);
  EXPECT_EQ(out.y, 2.0);
  EXPECT_EQ(m != YM_Matrix2D::kIdentity, kTrue);
  EXPECT_EQ(m.set_to_identity() == YM_Matrix2D::kIdentity, kTrue);
}

TEST(Matrix2D, Adjugate) {
  YM_Matrix2D d;
  d(0, 0) = 2;
  d(1, 1) = 3;
  d(2, 2) = 4;
  YM_Matrix2D adj;
  d.get_adjoint(adj);
  YM_Matrix2D expected;
  expected(0, 0) = 12;
  expected(1, 1) = 8;
  expected(2, 2) = 6;
  EXPECT_EQ(adj == expected, kTrue);

  YM_Matrix2D g;
  // First row of the adjugate: 1*0 - 4*6 = -24, 3*6 - 2*0 = 18, 2*4 - 3*1 = 5.
  const double v[9] = {1, 2, 3, 0, 1, 4, 5, 6, 0};  // det 1, inverse = adjugate
  for (int i = 0; i < 9; ++i) g.m[i] = v[i];
  YM_Matrix2D inv = g;
  inv.adjoin();
  const double want[9] = {-24, 18, 5, 20, -15, -4, -5, 4, 1};
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(inv.m[i], want[i]) << i;
}

TEST(Matrix2D, HostWord) {
  YM_Matrix2D a;
  EXPECT_EQ(a.host_word, 0);
  a.host_word = 42;
  YM_Matrix2D b;
  // Assigning to an existing object is essential here; writing YM_Matrix2D b = a would call the
  // copy constructor and leave the host word at 0.
  b = a;
  EXPECT_EQ(b.host_word, 42) << "assignment copies the host word";
  YM_Matrix2D c(a);
  EXPECT_EQ(c.host_word, 0) << "the copy constructor copies the elements only";
  c.set(a);
  EXPECT_EQ(c.host_word, 0);
}

}  // namespace
