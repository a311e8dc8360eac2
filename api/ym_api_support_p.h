#pragma once
// Helpers shared by the creation modules of api/: the active drawing, the input checks
// and the last step of the creation road. Private to api/.

#include <cmath>

#include "api/ym_create_entities.h"
#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "platform/gx/gx_pt.h"

namespace ym_api_detail {

// The drawing of the active operation; null without an operation (or while the
// operation list is empty) or without a drawing.
inline YM_Drawing* active_drawing() {
  if (!g_active_operation || g_operation_list.get_count() == 0) return nullptr;
  return ym_active_drawing();
}

// A coordinate, size or angle the creators accept: finite and not too large.
inline bool good(double v) {
  return std::isfinite(v) && std::fabs(v) <= kApiMaxCoordinate;
}
inline bool good(const Gx_Pt& p) {
  return good(p.x) && good(p.y) && good(p.z);
}
// Three doubles of a point array form.
inline bool good3(const double* v) {
  return v && good(v[0]) && good(v[1]) && good(v[2]);
}
inline bool good_radius(double r) {
  return good(r) && r > 0.0;
}
inline bool good_count(long n, long least) {
  return n >= least && n <= kApiMaxCount;
}
// Every point of an array of n.
inline bool good_points(const Gx_Pt* pts, long n) {
  if (!pts) return false;
  for (long i = 0; i < n; ++i)
    if (!good(pts[i])) return false;
  return true;
}
inline bool good_values(const double* v, long n) {
  if (!v) return false;
  for (long i = 0; i < n; ++i)
    if (!good(v[i])) return false;
  return true;
}

}  // namespace ym_api_detail
