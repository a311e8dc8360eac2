#include "platform/gx/gx_pt.h"

#include "platform/gx/gx_env.h"

void Gx_Uvec::normalise_self() {
  const double len = std::sqrt(x * x + y * y + z * z);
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
