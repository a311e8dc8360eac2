/*
 * Stores a circular arc as a centre, a radius and two angles running counter-clockwise, and
 * derives everything else from them. The end points are cached: build_start_end_pos computes them
 * from the angles, and get_point, pick and the grips read the cached values. Changing an angle
 * through set_real leaves that cache and the drawn polyline as they were, so build_draw has to run
 * before they are read again. Picking on the curve tests the polyline of the last build, not the
 * exact circle.
 */
#include "entities/ym_arc.h"

#include <cmath>

#include "core/ym_property_codes.h"
#include "entities/ym_curve_p.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_set.h"

namespace {

constexpr int kSnapStart = 13;
constexpr int kSnapEnd = 14;
constexpr int kSnapCentre = 16;
constexpr int kSnapOnArc = 52;

double direction_angle(const Gx_Vec& v) {
  return angle_between(Gx_Vec(1, 0, 0), Gx_Vec(normalise(v)), Gx_Vec(0, 0, 1));
}

}  // namespace

YM_Arc::YM_Arc(Gx_Pt centre, double radius, double start_angle, double end_angle)
    : YM_Circle(centre, radius), start_angle_(start_angle), end_angle_(end_angle) {
  build_start_end_pos();
}

// The radius comes from the start point alone. An end point off that circle gives its direction
// and is kept as passed until build_start_end_pos puts it on the circle: centre (0,0), start
// (2,0), end (0,5) becomes end (0,2).
YM_Arc::YM_Arc(Gx_Pt centre, Gx_Pt start, Gx_Pt end)
    : YM_Circle(centre, distance(centre, start)),
      start_angle_(direction_angle(start - centre)),
      end_angle_(direction_angle(end - centre)),
      start_(start),
      end_(end) {}

YM_Arc::~YM_Arc() = default;

bool YM_Arc::copy_to(YM_Object*& target) {
  // Creating the arc here means the circle's copy_to receives a non-null target and fills in the
  // inherited part.
  if (!target) target = new YM_Arc(centre_, radius_, start_angle_, end_angle_);
  // Callers hand a target of this entity's own class.
  auto* t = static_cast<YM_Arc*>(target);
  t->start_angle_ = start_angle_;
  t->end_angle_ = end_angle_;
  t->start_ = start_;
  t->end_ = end_;
  return YM_Circle::copy_to(target);
}

double YM_Arc::sweep() const {
  return ym_curve::sweep(start_angle_, end_angle_);
}

Gx_Pt YM_Arc::at_angle(double a) const {
  // A negative or NaN radius collapses the arc onto its centre.
  const double r = radius_ > 0.0 ? radius_ : 0.0;
  return Gx_Pt(centre_.x + r * std::cos(a), centre_.y + r * std::sin(a), centre_.z);
}

void YM_Arc::build_start_end_pos() {
  // The start reduced to one turn, so that huge angles keep their precision and every
  // point of the arc is measured from the same angle.
  const double a0 = ym_curve::reduce_angle(start_angle_);
  start_ = at_angle(a0);
  end_ = at_angle(a0 + sweep());
}

Gx_Pt YM_Arc::get_point(int code) const {
  switch (code) {
    case ym_arc_code::kStart:
      return start_;
    case ym_arc_code::kEnd:
      return end_;
    case ym_arc_code::kMidpoint:
      return at_angle(ym_curve::reduce_angle(start_angle_) + sweep() / 2.0);
    default:
      return YM_Circle::get_point(code);
  }
}

double YM_Arc::get_real(int code) const {
  switch (code) {
    case ym_arc_code::kStartAngle:
      return start_angle_;
    case ym_arc_code::kEndAngle:
      return end_angle_;
    case ym_arc_code::kSweep:
      return sweep();
    case ym_arc_code::kArea: {
      const double t = get_real(ym_arc_code::kSweep);
      // Area between the arc and its chord, not the pie sector: radius 2 and a sweep of pi/2 give
      // 4 * (1.571 - 1) / 2 = 1.14.
      return radius_ * radius_ * (t - std::sin(t)) / 2.0;
    }
    case ym_arc_code::kLength:
      return get_real(ym_arc_code::kSweep) * radius_;
    default:
      return YM_Circle::get_real(code);
  }
}

void YM_Arc::set_real(long code, double value) {
  switch (code) {
    case ym_arc_code::kStartAngle:
      start_angle_ = value;
      return;
    case ym_arc_code::kEndAngle:
      end_angle_ = value;
      return;
    default:
      YM_Circle::set_real(code, value);
  }
}

char YM_Arc::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                  int& snap_type, int&) {
  // Tested first, so the centre wins over the ends and the curve when a tiny arc puts them all
  // within tolerance.
  if (distance(centre_, cursor) < tolerance) {
    snapped = centre_;
    snap_type = kSnapCentre;
    return static_cast<char>(0xFF);
  }
  if (distance(start_, cursor) < tolerance) {
    snapped = start_;
    snap_type = kSnapStart;
    return static_cast<char>(0xFF);
  }
  if (distance(end_, cursor) < tolerance) {
    snapped = end_;
    snap_type = kSnapEnd;
    return static_cast<char>(0xFF);
  }
  Gx_Pt on;
  if (edge().snap_lines(cursor, tolerance, on) >= 0) {
    snapped = on;
    snap_type = kSnapOnArc;
    return 1;
  }
  return 0;
}

void YM_Arc::build_draw() {
  build_start_end_pos();
  const int n = ym_curve::points_for_length(get_real(ym_arc_code::kLength));
  Gx_Pt_Set& set = edge();
  Gx_Pt* pts = ym_curve::points_of(set, n);
  const double a0 = ym_curve::reduce_angle(start_angle_);
  const double t = sweep();
  // Equal angular steps between the ends: n = 5 and a sweep of pi put the inner points at pi/4,
  // pi/2 and 3pi/4 past the start.
  for (int i = 1; i < n - 1; ++i) pts[i] = at_angle(a0 + t * i / (n - 1));
  pts[0] = start_;
  // A full turn reuses the start point, because the sine and cosine one turn later may round
  // differently and leave the outline open.
  pts[n - 1] = t == ym_curve::kTwoPi ? start_ : end_;
  rect().init_by_pts(pts, n);
  build_draw_node_with_ltype(set);
}

void YM_Arc::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  if (!dc) return;
  api_ym_draw_point(dc, start_ * view, 0, 3, 0);
  api_ym_draw_point(dc, end_ * view, 0, 3, 0);
  api_ym_draw_point(dc, centre_ * view);
}

void YM_Arc::translate(const Gx_Tran& tran, short mode) {
  // Both values must be read before the angles below are overwritten.
  const double t = sweep();
  const double a0 = ym_curve::reduce_angle(start_angle_);
  // The directions of the two ends, carried through the linear part of the transform.
  Gx_Vec from = Gx_Vec(std::cos(a0), std::sin(a0), 0.0) * tran;
  // A reflection reverses the direction of travel, so the image of the old end becomes the new
  // start: 0 to pi/2 mirrored by x to -x becomes pi/2 to pi.
  if (ym_curve::mirrors_plane(tran)) from = Gx_Vec(std::cos(a0 + t), std::sin(a0 + t), 0.0) * tran;
  centre_ *= tran;
  radius_ *= tran.scale();
  start_angle_ = direction_angle(from);
  end_angle_ = start_angle_ + t;
  // Start 3pi/2 with sweep pi ends at 5pi/2, stored as pi/2. A full turn is left alone, since
  // wrapping it would make both angles equal.
  if (t < ym_curve::kTwoPi && end_angle_ >= ym_curve::kTwoPi) end_angle_ -= ym_curve::kTwoPi;
  build_start_end_pos();
  YM_Geom::translate(tran, mode);
  // The moved points of a reflected arc run from its new end to its new start: turned
  // round, they run from start to end as a rebuild's would (first and last point on the
  // -1 and -2 points, the direction arrow along the arc).
  if (mode == 1 && ym_curve::mirrors_plane(tran)) edge().reverse();
}
