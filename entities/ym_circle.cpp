/*
 * Keeps a centre and a radius and derives the rest from them. Measures and picking compute from
 * these two values directly, so they follow a change at once, while the closed ring of points that
 * build_draw puts in edge() stays as it was until the next build.
 */
#include "entities/ym_circle.h"

#include <cmath>

#include "core/ym_property_codes.h"
#include "entities/ym_curve_p.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_geom.h"

namespace {

constexpr int kSnapCentre = 16;
constexpr int kSnapOnCircle = 53;

}  // namespace

YM_Circle::YM_Circle(const double* xy, double radius)
    : centre_(xy ? Gx_Pt(xy[0], xy[1], 0.0) : Gx_Pt()), radius_(radius) {}

YM_Circle::~YM_Circle() = default;

bool YM_Circle::copy_to(YM_Object*& target) {
  if (!target) {
    target = new YM_Circle(centre_, radius_);
  } else {
    // Callers hand a target of this entity's own class.
    auto* t = static_cast<YM_Circle*>(target);
    t->centre_ = centre_;
    t->radius_ = radius_;
  }
  return YM_Geom::copy_to(target);
}

Gx_Pt YM_Circle::get_point(int code) const {
  if (code == ym_circle_code::kCentre) return centre_;
  return YM_Geom::get_point(code);
}

double YM_Circle::get_real(int code) const {
  // The stored radius is used unclamped: -2 gives an area of 4 pi but a circumference of -4 pi.
  switch (code) {
    case ym_circle_code::kRadius:
      return radius_;
    case ym_circle_code::kArea:
      return ym_curve::kPi * radius_ * radius_;
    case ym_circle_code::kCircumference:
      return ym_curve::kTwoPi * radius_;
    default:
      return YM_Geom::get_real(code);
  }
}

void YM_Circle::set_real(long code, double value) {
  if (code == ym_circle_code::kRadius) {
    radius_ = value;
    return;
  }
  YM_Geom::set_real(code, value);
}

void YM_Circle::set_point(long code, const Gx_Pt& value) {
  if (code == ym_circle_code::kCentre) centre_ = value;
}

char YM_Circle::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                     int& snap_type, int&) {
  const double d = distance(centre_, cursor);
  if (d < tolerance) {
    snapped = centre_;
    snap_type = kSnapCentre;
    return 1;
  }
  // With centre (0,0), radius 5, tolerance 1.5 and cursor (6,0), the gap is 1 and the snap lands
  // on (5,0). Given a positive tolerance, the centre test above has already taken a cursor at the
  // centre, so the direction normalised here has a length.
  if (std::fabs(d - radius_) < tolerance) {
    snapped = centre_ + Gx_Vec(normalise(cursor - centre_)) * radius_;
    snap_type = kSnapOnCircle;
    return 1;
  }
  return 0;
}

void YM_Circle::build_draw() {
  const int n = ym_curve::points_for_length(radius_ * ym_curve::kPi * 2.0);
  Gx_Pt_Set& set = edge();
  Gx_Pt* pts = ym_curve::points_of(set, n);
  const double r = radius_ > 0.0 ? radius_ : 0.0;
  // The n points include the closing one, so there are n - 1 steps: radius 10 gives 314 points and
  // 313 steps.
  const double step = ym_curve::kTwoPi / (n - 1);
  // The bottom point turned by a: (r sin a, -r cos a) about the centre.
  for (int i = 0; i < n - 1; ++i) {
    const double a = i * step;
    pts[i] = Gx_Pt(centre_.x + r * std::sin(a), centre_.y - r * std::cos(a), centre_.z);
  }
  // Copying closes the ring exactly, where sine and cosine of a full turn could differ by
  // rounding.
  pts[n - 1] = pts[0];
  rect().init_by_pts(pts, n);
  build_draw_node_with_ltype(set);
}

void YM_Circle::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  if (!dc) return;
  api_ym_draw_point(dc, centre_ * view, 0, 3, 0);
}

void YM_Circle::translate(const Gx_Tran& tran, short mode) {
  centre_ *= tran;
  radius_ *= tran.scale();
  YM_Geom::translate(tran, mode);
}

Gx_Pt YM_Circle::get_point_by_param(double t) const {
  // Angle 0 is the rightmost point here, whereas the built ring starts at the bottom, so t does
  // not map directly to a point index.
  return Gx_Pt(centre_.x + radius_ * std::cos(t), centre_.y + radius_ * std::sin(t), centre_.z);
}
