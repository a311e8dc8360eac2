#include "entities/ym_polygon.h"

#include <algorithm>
#include <cmath>

#include "core/ym_property_codes.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_geom.h"

namespace {

constexpr int kSnapCorner = 22;
constexpr int kSnapEdge = 57;
constexpr double kTwoPi = 6.28318530717958647692;

// The linear part of t as a transform of its own (no translation), divided by s.
Gx_Tran linear_part(const Gx_Tran& t, double s) {
  double lin[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) lin[r][c] = t.affine(r, c) / s;
  return Gx_Tran(lin, Gx_Vec(0, 0, 0), 1.0);
}

}  // namespace

YM_Polygon::~YM_Polygon() = default;

bool YM_Polygon::copy_to(YM_Object*& target) {
  const bool existing = target != nullptr;
  if (!target) target = new YM_Polygon();
  auto* t = dynamic_cast<YM_Polygon*>(target);
  if (!t) return false;
  if (t != this) {
    // One snapshot before anything changes, so that undo gives every field back.
    if (existing) t->bakup();
    t->count_ = count_;
    t->center_ = center_;
    t->radius_ = radius_;
    t->own_ = own_;
  }
  return YM_Geom::copy_to(target);
}

Gx_Pt YM_Polygon::get_point(int code) const {
  if (code == ym_polygon_code::kCentre) return center_;
  return YM_Geom::get_point(code);
}

double YM_Polygon::get_real(int code) const {
  if (code == ym_polygon_code::kRadius) return radius_;
  return YM_Geom::get_real(code);
}

long YM_Polygon::get_int(int code) const {
  if (code == ym_polygon_code::kCount) return count_;
  return YM_Geom::get_int(code);
}

void YM_Polygon::set_real(long code, double value) {
  bakup();
  if (code == ym_polygon_code::kRadius)
    radius_ = value;
  else
    YM_Geom::set_real(code, value);
}

void YM_Polygon::set_int(long code, long value) {
  bakup();
  if (code == ym_polygon_code::kCount)
    count_ = value;
  else
    YM_Geom::set_int(code, value);
}

void YM_Polygon::set_point(long code, const Gx_Pt& value) {
  bakup();
  if (code == ym_polygon_code::kCentre) center_ = value;
  // Every other point code is read only here.
}

void YM_Polygon::center(const Gx_Pt& c) {
  bakup();
  center_ = c;
}

char YM_Polygon::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                      int& snap_type, int&) {
  const Gx_Pt_Set& ring = edge();
  const int m = ring.count - 1;
  for (int i = 0; i < m; ++i) {
    const Gx_Pt& c = ring.points[i];
    // A coordinate apart by more than the tolerance rules the corner out cheaply.
    if (std::fabs(cursor.x - c.x) > tolerance || std::fabs(cursor.y - c.y) > tolerance) continue;
    // The corners count at a distance equal to the tolerance too.
    if (distance(cursor, c) <= tolerance) {
      snapped = c;
      snap_type = kSnapCorner;
      return 1;
    }
  }
  // A hit on an edge lies within the edge's box grown by twice the tolerance (the foot
  // may pass an end by less than half the tolerance): edges whose box misses the cursor
  // are skipped before the projection.
  const double grow = 2.0 * tolerance;
  for (int i = 0; i < m; ++i) {
    const Gx_Pt& a = ring.points[i];
    const Gx_Pt& b = ring.points[i + 1];
    if (cursor.x < std::min(a.x, b.x) - grow || cursor.x > std::max(a.x, b.x) + grow ||
        cursor.y < std::min(a.y, b.y) - grow || cursor.y > std::max(a.y, b.y) + grow)
      continue;
    const Gx_Pt foot = proj_pt_to_line(cursor, a, normalise(a - b));
    if (!(distance(cursor, foot) < tolerance)) continue;
    if (std::fabs(distance(foot, b) + distance(foot, a) - distance(a, b)) < tolerance) {
      snapped = foot;
      snap_type = kSnapEdge;
      return 1;
    }
  }
  return 0;
}

void YM_Polygon::build_draw() {
  if (count_ < 3 || count_ > kMaxRingPoints) return;
  const int n = static_cast<int>(count_);
  // The own transform about the centre.
  const Gx_Tran to_origin = translate_transf(Gx_Pt() - center_);
  const Gx_Tran about = to_origin * own_ * to_origin.inverse();
  Gx_Pt_Set& ring = edge();
  if (ring.count != n || !ring.points) ring.init(n);
  const double step = kTwoPi / static_cast<double>(n - 1);
  for (int i = 0; i < n - 1; ++i) {
    // The point straight below the centre turned counter-clockwise by i steps.
    const double a = step * i;
    const Gx_Pt p(center_.x + radius_ * std::sin(a), center_.y - radius_ * std::cos(a), center_.z);
    ring.points[i] = p * about;
  }
  ring.points[n - 1] = ring.points[0];
  rect().init_by_pts(ring.points, n);
}

void YM_Polygon::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  if (!dc) return;
  const Gx_Pt_Set& ring = edge();
  for (int i = 0; i < ring.count; ++i) api_ym_draw_point(dc, ring.points[i] * view, 0, 3, 0);
  api_ym_draw_point(dc, center_ * view, 2, 3, 0);
}

void YM_Polygon::translate(const Gx_Tran& tran, short) {
  bakup();
  const double s = tran.scale();
  radius_ *= s;
  center_ *= tran;
  // What the scale factor does not carry (turn, mirror, the unequal part of a scale)
  // stays in the own transform. A singular transform keeps its linear part whole.
  const bool usable = std::isfinite(s) && s > 0.0;
  own_ = own_ * linear_part(tran, usable ? s : 1.0);
  Gx_Pt_Set& ring = edge();
  if (ring.count > 0) {
    ring.translate(tran);
    rect().init_by_pts(ring.points, ring.count);
  } else {
    rect().translate(tran);
  }
}
