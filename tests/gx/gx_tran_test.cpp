/*
 * Checks the 3D transform type, its makers and the vector arithmetic beneath it. Points are row
 * vectors multiplied from the left, so a chain reads in the order it is applied, and the tests for
 * products, inverses, scale and flags all rest on that. Besides the matrix, a transform answers
 * for a scale factor and for rotate and mirror flags, which must stay right through composition
 * and inversion. Further tests use values near the limits of a double, where plain products
 * overflow, and degenerate input, which must give the identity or a zero vector, not NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/gx/gxlib.h"

namespace {

constexpr double kPi = std::numbers::pi;

void expect_pt(const Gx_Pt& a, const Gx_Pt& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(GxTran, DefaultIsIdentity) {
  Gx_Tran t;
  EXPECT_TRUE(t.is_identity());
  EXPECT_EQ(t.scale(), 1.0);
  EXPECT_EQ(t.flags(), 0);
  expect_pt(Gx_Pt(3, 4, 5) * t, Gx_Pt(3, 4, 5));
  // A null transform counts as no transform, so its scale is 1.
  EXPECT_EQ(tran_scale(nullptr), 1.0);
}

TEST(GxTran, ProductAppliesLeftFactorFirst) {
  // Rotate a quarter turn, then move by (10, 0): (1, 0) -> (0, 1) -> (10, 1).
  const Gx_Tran r = rotate_transf(kPi / 2);
  const Gx_Tran m = translate_transf(10, 0);
  expect_pt(Gx_Pt(1, 0) * (r * m), Gx_Pt(10, 1));
  // The other order: (11, 0) turned -> (0, 11).
  expect_pt(Gx_Pt(1, 0) * (m * r), Gx_Pt(0, 11));
  // Associativity with a point: p * (A * B) == (p * A) * B.
  const Gx_Tran s = scale_transf(2.5);
  const Gx_Pt p(1.5, -2, 0.25);
  expect_pt(p * (r * m * s), ((p * r) * m) * s);
}

TEST(GxTran, AffineRowZeroIsImageOfX) {
  const Gx_Tran r = rotate_transf(kPi / 6);
  // For a row vector, (1, 0, 0) picks out row 0, so a turn of 30 degrees puts (cos 30, sin 30)
  // there. A transposed matrix would show -sin 30 in the second place.
  EXPECT_NEAR(r.affine()[0][0], std::cos(kPi / 6), 1e-12);
  EXPECT_NEAR(r.affine()[0][1], std::sin(kPi / 6), 1e-12);
  const Gx_Tran t = translate_transf(1, 2, 3);
  EXPECT_EQ(t.translation(), Gx_Vec(1, 2, 3));
  // Vectors ignore the translation.
  EXPECT_EQ(Gx_Vec(1, 0, 0) * t, Gx_Vec(1, 0, 0));
}

struct InverseCase {
  const char* name;
  Gx_Tran t;
};

TEST(GxTran, InverseUndoesTransform) {
  const InverseCase cases[] = {
      {"translate", translate_transf(3, -4, 1)},
      {"rotate", rotate_transf(0.7)},
      {"rotate about a tilted axis", rotate_transf(1.1, Gx_Vec(1, 2, 3))},
      {"scale", scale_transf(4.0)},
      {"non-uniform", scale_transf(2, 0.5, 1)},
      {"mirror", reflect_transf(Gx_Vec(1, 1, 0))},
      {"view chain", translate_transf(5, 5) * scale_transf(3) * reflect_transf(Gx_Vec(0, 1, 0)) *
                         translate_transf(20, 20)},
  };
  const Gx_Pt p(1.25, -3.5, 0.5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Evaluated from the left, this moves the point and then takes it back. The next check
    // multiplies the two matrices first and in the other order, so the inverse must hold on both
    // sides.
    expect_pt(p * c.t * c.t.inverse(), p);
    expect_pt(p * (c.t.inverse() * c.t), p);
    EXPECT_DOUBLE_EQ(c.t.inverse().scale(), 1.0 / c.t.scale());
  }
}

TEST(GxTran, SingularInverseIsIdentityNotNaN) {
  // A zero scale has determinant 0, and dividing by it would fill the inverse with infinities or
  // NaN. Callers get the identity instead and receive no other sign of failure here.
  const Gx_Tran z = scale_transf(0.0);
  const Gx_Tran inv = z.inverse();
  EXPECT_TRUE(inv.is_identity());
  EXPECT_FALSE(std::isnan((Gx_Pt(1, 1) * inv).x));
}

// Finite, non-singular matrices whose products of entries leave the double range: the
// inverse is finite and undoes the transform, the determinant keeps its sign.
TEST(GxTran, InverseOfMatricesNearTheRangeIsFinite) {
  // In the first case the 2 x 2 part gives 4e600 - 6e600, far beyond the range of about 1.8e308,
  // yet the determinant is -2e600 x 4e-293 = -8e307, which fits. In the second the determinant,
  // 1e600, does not fit, but the inverse entries are only 1e-200.
  const struct {
    const char* name;
    double m[3][3];
    Gx_Vec t;
    Gx_Pt p;
    double det;  // expected determinant (relative check)
  } cases[] = {
      {"entries near 1e300",
       {{1e300, 2e300, 0}, {3e300, 4e300, 0}, {0, 0, 4e-293}},
       Gx_Vec(1e290, 2e290, 1e-300),
       Gx_Pt(1.5, -2.25, 0.5),
       -8e307},
      {"determinant beyond the range",
       {{1e200, 0, 0}, {0, 1e200, 0}, {0, 0, 1e200}},
       Gx_Vec(),
       Gx_Pt(3, 4, 5),
       HUGE_VAL},
      {"tiny and huge entries",
       {{1e-200, 0, 0}, {0, 1e150, 0}, {0, 0, 1e100}},
       Gx_Vec(0, 1e140, 0),
       Gx_Pt(1e190, 2, 3),
       1e50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Gx_Tran t(c.m, c.t, 1.0);
    // An infinite expectation needs a direct comparison, since infinity divided by infinity is
    // NaN.
    if (std::isinf(c.det)) {
      EXPECT_EQ(t.determinant(), c.det);
    } else {
      EXPECT_NEAR(t.determinant() / c.det, 1.0, 1e-12);
    }
    EXPECT_EQ(t.is_mirror(), c.det < 0);
    const Gx_Tran inv = t.inverse();
    // The identity is the answer for a transform that cannot be inverted, so getting it here would
    // mean that a valid matrix was refused.
    EXPECT_FALSE(inv.is_identity());
    const Gx_Affine a = inv.affine();
    for (const auto& row : a.m)
      for (double v : row) EXPECT_TRUE(std::isfinite(v));
    const Gx_Pt q = c.p * t;
    ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    const Gx_Pt back = q * inv;
    // The tolerance grows with the coordinate: a fixed 1e-9 would mean nothing for x = 1e190.
    EXPECT_NEAR(back.x, c.p.x, 1e-9 * std::fabs(c.p.x)) << back.x;
    EXPECT_NEAR(back.y, c.p.y, 1e-9 * std::fabs(c.p.y)) << back.y;
    EXPECT_NEAR(back.z, c.p.z, 1e-9 * std::fabs(c.p.z)) << back.z;
  }
}

// Inverses the doubles cannot hold, and transforms with non-finite entries: the identity,
// as for a singular transform.
TEST(GxTran, UnrepresentableInverseIsIdentity) {
  const double inf = HUGE_VAL;
  // A determinant test alone does not catch these. In the first case it is 1e-310 x 1e300 x 1e300
  // = 1e290, an ordinary number, but the inverse needs 1e310. In the second the inverse matrix is
  // fine, but its translation would be -4 x 1e308.
  const struct {
    const char* name;
    double m[3][3];
    Gx_Vec t;
  } cases[] = {
      {"inverse entry beyond the range", {{1e-310, 0, 0}, {0, 1e300, 0}, {0, 0, 1e300}}, Gx_Vec()},
      {"inverse translation beyond the range",
       {{0.25, 0, 0}, {0, 1, 0}, {0, 0, 1}},
       Gx_Vec(1e308, 0, 0)},
      {"infinite entry", {{inf, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Gx_Vec()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Gx_Tran(c.m, c.t, 1.0).inverse().is_identity());
  }
}

TEST(GxTran, ScaleFactorStaysExactThroughChains) {
  Gx_Tran t;
  double expect = 1.0;
  const double factors[] = {3.0, 0.1, 7.0, 0.5, 1.0 / 3.0};
  for (double f : factors) {
    t = t * rotate_transf(0.3) * scale_transf(f) * translate_transf(1, 2);
    expect *= f;
  }
  // The comparison is exact on purpose. The expected value is multiplied in the same order as the
  // chain, so turns and moves must add no rounding; a scale measured from the rotated matrix could
  // differ in the last bits.
  EXPECT_EQ(t.scale(), expect);
  EXPECT_EQ(t.inverse().scale(), 1.0 / expect);
  // Negative uniform scale: radii grow by |s|.
  EXPECT_EQ(scale_transf(-2.0).scale(), 2.0);
  // Non-uniform: geometric mean of the plane factors.
  EXPECT_DOUBLE_EQ(scale_transf(4, 1, 1).scale(), 2.0);
  // The sign is dropped before the root: sqrt(|3 x -3|) = 3. The z factor takes no part.
  EXPECT_EQ(scale_transf(3, -3, 1).scale(), 3.0);
}

struct FlagCase {
  const char* name;
  Gx_Tran t;
  bool rotates;
  bool mirrors;
};

// In these cases the rotate flag is set when the image of the x axis leaves the +x direction. A
// mirror with normal y keeps it, while one with normal x sends it to -x and so sets both flags.
// The full turn needs a tolerance, because the sine of 2 pi in doubles is not exactly 0.
TEST(GxTran, FlagsFollowTheComposedMatrix) {
  const FlagCase cases[] = {
      {"identity", Gx_Tran(), false, false},
      {"translate", translate_transf(4, 5), false, false},
      {"uniform scale", scale_transf(3), false, false},
      {"quarter turn", rotate_transf(kPi / 2), true, false},
      {"half turn", rotate_transf(kPi), true, false},
      {"full turn", rotate_transf(2 * kPi), false, false},
      {"mirror in y (normal y)", reflect_transf(Gx_Vec(0, 1, 0)), false, true},
      {"mirror in x (normal x)", reflect_transf(Gx_Vec(1, 0, 0)), true, true},
      {"two mirrors make a rotation",
       reflect_transf(Gx_Vec(0, 1, 0)) * reflect_transf(Gx_Vec(1, 1, 0)), true, false},
      {"rotation undone", rotate_transf(0.5) * rotate_transf(-0.5), false, false},
      {"mirror then turn", reflect_transf(Gx_Vec(0, 1, 0)) * rotate_transf(0.3), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.t.is_rotate(), c.rotates);
    EXPECT_EQ(c.t.is_mirror(), c.mirrors);
    EXPECT_EQ((c.t.flags() & kGxTranRotate) != 0, c.rotates);
    EXPECT_EQ((c.t.flags() & kGxTranMirror) != 0, c.mirrors);
  }
}

TEST(GxTran, ReflectAndRotateMakers) {
  expect_pt(Gx_Pt(2, 3) * reflect_transf(Gx_Vec(1, 0, 0)), Gx_Pt(-2, 3));
  // The normal need not have unit length: (0, 5, 0) mirrors just as (0, 1, 0) does.
  expect_pt(Gx_Pt(2, 3) * reflect_transf(Gx_Vec(0, 5, 0)), Gx_Pt(2, -3));
  expect_pt(Gx_Pt(1, 0) * reflect_transf(Gx_Vec(1, -1, 0)), Gx_Pt(0, 1));
  // Turning about -z reverses the sense, so a quarter turn takes (1, 0) to (0, -1).
  expect_pt(Gx_Pt(1, 0) * rotate_transf(kPi / 2, Gx_Vec(0, 0, -1)), Gx_Pt(0, -1));
  // A zero axis or normal has no direction to use, so both makers give the identity.
  EXPECT_TRUE(rotate_transf(1.0, Gx_Vec()).is_identity());
  EXPECT_TRUE(reflect_transf(Gx_Vec()).is_identity());
  expect_pt(Gx_Pt(1, 1, 1) * scale_transf(2, 3, 4), Gx_Pt(2, 3, 4));
}

// Finite vectors whose squared length overflows: the length is finite (infinite only
// beyond the range) and the direction is a unit vector, not zero.
TEST(GxVec, LengthAndDirectionOfVectorsNearTheRange) {
  // Squaring 3e300 gives 9e600, which overflows, though the length 5e300 fits. In the last case
  // the length itself, about 2.1e308, is out of range and becomes infinite, but the direction must
  // still come out as 0.7071 in x and y.
  const struct {
    Gx_Vec v;
    double length;  // expected, relative check; HUGE_VAL: beyond the range
    Gx_Vec unit;
  } cases[] = {
      {Gx_Vec(3e300, 4e300, 0), 5e300, Gx_Vec(0.6, 0.8, 0)},
      {Gx_Vec(-1e200, 0, 0), 1e200, Gx_Vec(-1, 0, 0)},
      {Gx_Vec(1.5e308, 1.5e308, 0), HUGE_VAL, Gx_Vec(std::sqrt(0.5), std::sqrt(0.5), 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    if (std::isinf(c.length)) {
      EXPECT_EQ(c.v.length(), c.length);
    } else {
      EXPECT_NEAR(c.v.length() / c.length, 1.0, 1e-15);
      EXPECT_NEAR(distance(Gx_Pt() + c.v, Gx_Pt()) / c.length, 1.0, 1e-15);
    }
    const Gx_Uvec u = normalise(c.v);
    EXPECT_NEAR(u.x, c.unit.x, 1e-15);
    EXPECT_NEAR(u.y, c.unit.y, 1e-15);
    EXPECT_NEAR(u.z, c.unit.z, 1e-15);
  }
}

TEST(GxVec, NormaliseAndCross) {
  EXPECT_EQ(normalise(Gx_Vec(0, 0, 0)), Gx_Vec(0, 0, 0));
  EXPECT_EQ(Gx_Uvec(0, 0, 0), Gx_Vec(0, 0, 0));
  // A NaN component gives the zero vector, as zero input does, so callers can test for one value
  // when there is no direction.
  EXPECT_EQ(Gx_Uvec(NAN, 1, 0), Gx_Vec(0, 0, 0));
  const Gx_Uvec u(3, 4, 0);
  EXPECT_DOUBLE_EQ(u.x, 0.6);
  EXPECT_DOUBLE_EQ(u.y, 0.8);
  // Between two vectors the * operator is the cross product, so the order of the operands sets the
  // sign: x times y is +z.
  EXPECT_EQ(Gx_Vec(1, 0, 0) * Gx_Vec(0, 1, 0), Gx_Vec(0, 0, 1));
  EXPECT_EQ(Gx_Pt(5, 5) - Gx_Pt(2, 1), Gx_Vec(3, 4));
  EXPECT_EQ(Gx_Pt(2, 1) + Gx_Vec(3, 4), Gx_Pt(5, 5));
  EXPECT_EQ((Gx_Pt(0, 0) + Gx_Pt(4, 2)) / 2, Gx_Pt(2, 1));
}

}  // namespace
