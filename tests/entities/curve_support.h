#pragma once
// Helpers of the curve suites (circles, arcs, ellipses, elliptical arcs): point
// comparison, angles compared modulo a turn, and the picture comparison of the transform
// tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/gx/gx_pt.h"
#include "platform/win/host_gdi.h"

namespace curve_test {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what,
               double tol = 1e-9);
// a and b name the same direction: their difference is a whole number of turns (within
// tol).
void expect_same_angle(double a, double b, const std::string& what, double tol = 1e-9);
// Every painted pixel (not bg) of a has a painted pixel of b at most `reach` pixels away
// in x and y, and the other way round. On failure the answer says where, and both
// pictures are written next to the test log under `name`.
::testing::AssertionResult pictures_match(const ym_win::BitmapPixels& a,
                                          const ym_win::BitmapPixels& b, std::uint32_t bg,
                                          const std::string& name, int reach = 1);

}  // namespace curve_test
