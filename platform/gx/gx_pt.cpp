#include "platform/gx/gx_pt.h"

#include "platform/gx/gx_env.h"

namespace {

// Exponent e with max(|x|, |y|, |z|) = f * 2^e, f in [1/2, 1); false for a non-finite one.
bool largest_exponent(double x, double y, double z, int& e) {
  const double m = std::fmax(std::fabs(x), std::fmax(std::fabs(y), std::fabs(z)));
  if (!std::isfinite(m)) return false;
  std::frexp(m, &e);
  return true;
}

}  // namespace

double gx_scaled_length(double x, double y, double z) {
  int e = 0;
  if (!largest_exponent(x, y, z, e)) return std::sqrt(x * x + y * y + z * z);
  const double a = std::ldexp(x, -e), b = std::ldexp(y, -e), c = std::ldexp(z, -e);
  return std::ldexp(std::sqrt(a * a + b * b + c * c), e);
}

void Gx_Uvec::normalise_self() {
  double len = std::sqrt(x * x + y * y + z * z);
  int e = 0;
  if (std::isinf(len) && largest_exponent(x, y, z, e)) {
    // Finite coordinates whose squares overflow: the direction of the vector scaled down.
    x = std::ldexp(x, -e);
    y = std::ldexp(y, -e);
    z = std::ldexp(z, -e);
    len = std::sqrt(x * x + y * y + z * z);
  }
  if (!(len > resmch) || !std::isfinite(len)) {
    x = y = z = 0.0;
    return;
  }
  x /= len;
  y /= len;
  z /= len;
}

Gx_Uvec normalise(const Gx_Vec& v) {
  return Gx_Uvec(v);
}
