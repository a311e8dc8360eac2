#pragma once
// Transforms of the entity-list suites worked out from the geometry (points moved, angles
// mapped, sizes by the factors), independently of the engine's transforms, and the calls
// that apply them through the API.
#include <cmath>
#include <numbers>
#include <ostream>

#include "api/ym_api.h"

namespace api_list_test {

enum class Act { kMirror, kRotate, kScale };

struct Op {
  const char* name;
  Act act;
  Gx_Pt at;
  double p1;  // mirror: direction angle; rotate: angle; scale: sx
  double p2;  // scale: sy

  // A point moved by the transform, from the geometry.
  Gx_Pt apply(const Gx_Pt& p) const {
    const double x = p.x - at.x;
    const double y = p.y - at.y;
    switch (act) {
      case Act::kMirror: {
        const double dx = std::cos(p1), dy = std::sin(p1);
        const double along = x * dx + y * dy;
        return {at.x + 2 * along * dx - x, at.y + 2 * along * dy - y, 0};
      }
      case Act::kRotate:
        return {at.x + x * std::cos(p1) - y * std::sin(p1),
                at.y + x * std::sin(p1) + y * std::cos(p1), 0};
      case Act::kScale:
        return {at.x + x * p1, at.y + y * p2, 0};
    }
    return p;
  }
  // A direction angle after the transform (for scaling: after the reflection that the
  // signs ask for; sizes aside).
  double map_angle(double phi) const {
    switch (act) {
      case Act::kMirror:
        return 2 * p1 - phi;
      case Act::kRotate:
        return phi + p1;
      case Act::kScale:
        if (p1 < 0 && p2 < 0) return phi + std::numbers::pi;
        if (p1 < 0) return std::numbers::pi - phi;
        if (p2 < 0) return -phi;
        return phi;
    }
    return phi;
  }
  bool reflects() const { return act == Act::kMirror || (act == Act::kScale && p1 * p2 < 0); }
  double fx() const { return act == Act::kScale ? std::fabs(p1) : 1.0; }
  double fy() const { return act == Act::kScale ? std::fabs(p2) : 1.0; }
};

inline void PrintTo(const Op& o, std::ostream* os) {
  *os << o.name;
}

// The transform of an Op as a Gx_Tran built from three moved points.
inline Gx_Tran tran_of(const Op& op) {
  const Gx_Pt o = op.apply(Gx_Pt(0, 0));
  const Gx_Pt x = op.apply(Gx_Pt(1, 0));
  const Gx_Pt y = op.apply(Gx_Pt(0, 1));
  const double lin[3][3] = {{x.x - o.x, x.y - o.y, 0}, {y.x - o.x, y.y - o.y, 0}, {0, 0, 1}};
  return Gx_Tran(lin, Gx_Vec(o.x, o.y, 0));
}

// Applies op to the list through the API; the result is the listed entity changed in
// place, or its mirror copy. Null when the call failed.
inline YM_Drawable* apply_op(const Op& op, YM_Drawable* e) {
  Gx_Void_List list;
  list.add(e);
  Gx_Void_List copies;
  switch (op.act) {
    case Act::kMirror:
      if (!api_ym_mirror_entity_list(
              list, op.at, Gx_Uvec(Gx_Vec(std::cos(op.p1), std::sin(op.p1), 0)), copies) ||
          copies.get_count() != 1)
        return nullptr;
      return static_cast<YM_Drawable*>(copies.get(0));
    case Act::kRotate:
      return api_ym_rotate_entity_list(list, op.at, op.p1) ? e : nullptr;
    case Act::kScale:
      return api_ym_scale_entity_list(list, op.at, op.p1, op.p2) ? e : nullptr;
  }
  return nullptr;
}

}  // namespace api_list_test
