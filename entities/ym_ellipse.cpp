#include "entities/ym_ellipse.h"

#include <cmath>
#include <utility>

#include "core/ym_property_codes.h"
#include "entities/ym_curve_p.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_set.h"

namespace {

constexpr int kSnapCentre = 16;
constexpr int kSnapOnEllipse = 54;
// Polar step of the elliptical arc: 199 steps to the turn.
constexpr double kArcStepsPerTurn = 199.0;

double direction_angle(const Gx_Vec& v) {
  return angle_between(Gx_Vec(1, 0, 0), Gx_Vec(normalise(v)), Gx_Vec(0, 0, 1));
}

double not_below_zero(double r) {
  return r > 0.0 ? r : 0.0;
}

}  // namespace

// ---- YM_Ellipse ------------------------------------------------------------------------

YM_Ellipse::YM_Ellipse(Gx_Pt centre, Gx_Pt axis, double ratio)
    : centre_(centre),
      major_(Gx_Vec(axis.x, axis.y, axis.z).length()),
      minor_(major_ * ratio),
      rotation_(direction_angle(Gx_Vec(axis.x, axis.y, axis.z))) {}

YM_Ellipse::~YM_Ellipse() = default;

bool YM_Ellipse::copy_to(YM_Object*& target) {
  if (!target) {
    target = new YM_Ellipse(centre_, major_, minor_, rotation_);
  } else {
    // Callers hand a target of this entity's own class.
    auto* t = static_cast<YM_Ellipse*>(target);
    t->centre_ = centre_;
    t->major_ = major_;
    t->minor_ = minor_;
    t->rotation_ = rotation_;
  }
  return YM_Geom::copy_to(target);
}

Gx_Pt YM_Ellipse::get_point(int code) const {
  if (code == ym_ellipse_code::kCentre) return centre_;
  return YM_Geom::get_point(code);
}

double YM_Ellipse::get_real(int code) const {
  switch (code) {
    case ym_ellipse_code::kMajor:
      return major_;
    case ym_ellipse_code::kMinor:
      return minor_;
    case ym_ellipse_code::kRotation:
      return rotation_;
    case ym_ellipse_code::kArea:
      return ym_curve::kPi * major_ * minor_;
    case ym_ellipse_code::kPerimeter:
      return ym_curve::kPi * (major_ + minor_);
    default:
      return YM_Geom::get_real(code);
  }
}

void YM_Ellipse::set_real(long code, double value) {
  switch (code) {
    case ym_ellipse_code::kMajor:
      major_ = value;
      return;
    case ym_ellipse_code::kMinor:
      minor_ = value;
      return;
    case ym_ellipse_code::kRotation:
      rotation_ = value;
      return;
    default:
      YM_Geom::set_real(code, value);
  }
}

void YM_Ellipse::set_point(long code, const Gx_Pt& value) {
  if (code == ym_ellipse_code::kCentre) centre_ = value;
}

char YM_Ellipse::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                      int& snap_type, int&) {
  if (distance(centre_, cursor) < tolerance) {
    snapped = centre_;
    snap_type = kSnapCentre;
    return 1;
  }
  Gx_Pt on;
  if (edge().snap_lines(cursor, tolerance, on) >= 0) {
    snapped = on;
    snap_type = kSnapOnEllipse;
    return 1;
  }
  return 0;
}

Gx_Pt YM_Ellipse::get_para_pos(double t) const {
  const double a = major_ * std::cos(t), b = minor_ * std::sin(t);
  const double c = std::cos(rotation_), s = std::sin(rotation_);
  return Gx_Pt(centre_.x + a * c - b * s, centre_.y + a * s + b * c, 0.0);
}

Gx_Vec YM_Ellipse::get_major_vector() const {
  return Gx_Vec(std::cos(rotation_), std::sin(rotation_), 0.0) * major_;
}

Gx_Vec YM_Ellipse::get_minor_vector() const {
  const double q = rotation_ + ym_curve::kPi / 2.0;
  return Gx_Vec(std::cos(q), std::sin(q), 0.0) * minor_;
}

void YM_Ellipse::build_draw() {
  const int n = ym_curve::points_for_length(get_real(ym_ellipse_code::kPerimeter));
  Gx_Pt_Set& set = edge();
  Gx_Pt* pts = ym_curve::points_of(set, n + 1);
  const double a = not_below_zero(major_), b = not_below_zero(minor_);
  const double c = std::cos(rotation_), s = std::sin(rotation_);
  const double step = ym_curve::kTwoPi / n;
  for (int i = 0; i < n; ++i) {
    const double t = i * step;
    const double u = a * std::cos(t), v = b * std::sin(t);
    pts[i] = Gx_Pt(centre_.x + u * c - v * s, centre_.y + u * s + v * c, 0.0);
  }
  pts[n] = pts[0];
  rect().init_by_pts(pts, n + 1);
  build_draw_node_with_ltype(set);
}

void YM_Ellipse::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  if (!dc) return;
  api_ym_draw_point(dc, centre_ * view, 0, 3, 0);
}

void YM_Ellipse::translate(const Gx_Tran& tran, short mode) {
  auto* arc = dynamic_cast<YM_Ellipse_Arc*>(this);
  if (arc) arc->translate_arc(tran);
  // The rotation is the direction of the transformed major axis: right for rotations and
  // reflections alike (a reflection does not add to the angle, it mirrors it).
  if (tran.is_rotate() || tran.is_mirror()) {
    const Gx_Vec u = Gx_Vec(std::cos(rotation_), std::sin(rotation_), 0.0) * tran;
    if (u.x != 0.0 || u.y != 0.0) rotation_ = direction_angle(Gx_Vec(u.x, u.y, 0.0));
  }
  centre_ *= tran;
  major_ *= tran.scale();
  minor_ *= tran.scale();
  YM_Geom::translate(tran, mode);
  // The moved points of a reflected arc run from its new end to its new start: turned
  // round, they run from start to end as a rebuild's would.
  if (arc && mode == 1 && ym_curve::mirrors_plane(tran)) edge().reverse();
}

// ---- YM_Ellipse_Arc --------------------------------------------------------------------

YM_Ellipse_Arc::YM_Ellipse_Arc(Gx_Pt centre, double major, double minor, double rotation,
                               double start_angle, double end_angle, Gx_Pt start_point,
                               Gx_Pt end_point)
    : YM_Ellipse(centre, major, minor, rotation),
      start_angle_(start_angle),
      end_angle_(end_angle),
      start_point_(start_point),
      end_point_(end_point) {}

YM_Ellipse_Arc::YM_Ellipse_Arc(Gx_Pt centre, Gx_Pt axis, double ratio, double start_angle,
                               double end_angle)
    : YM_Ellipse(centre, axis, ratio), start_angle_(start_angle), end_angle_(end_angle) {}

YM_Ellipse_Arc::~YM_Ellipse_Arc() = default;

bool YM_Ellipse_Arc::copy_to(YM_Object*& target) {
  if (!target) {
    target = new YM_Ellipse_Arc(centre_, major_, minor_, rotation_, start_angle_, end_angle_,
                                start_point_, end_point_);
  } else {
    // Callers hand a target of this entity's own class.
    auto* t = static_cast<YM_Ellipse_Arc*>(target);
    t->start_angle_ = start_angle_;
    t->end_angle_ = end_angle_;
    t->start_point_ = start_point_;
    t->end_point_ = end_point_;
  }
  return YM_Ellipse::copy_to(target);
}

double YM_Ellipse_Arc::sweep() const {
  return ym_curve::sweep(start_angle_, end_angle_);
}

namespace {

// The polar form of one ellipse, with what every point shares worked out once:
// r(q) = a b / sqrt(b^2 cos^2 q + a^2 sin^2 q) = s / sqrt((cos q s / a)^2 + (sin q s / b)^2)
// with s the larger radius, so that neither large nor small radii overflow on the way
// (non-finite radii take the slower hypot form).
struct Polar_Form {
  Polar_Form(const Gx_Pt& centre, double major, double minor, double rotation)
      : c(centre), cr(std::cos(rotation)), sr(std::sin(rotation)) {
    a = not_below_zero(major);
    b = not_below_zero(minor);
    s = std::fmax(a, b);
    finite = std::isfinite(s) && a > 0.0 && b > 0.0;
    if (finite) {
      fa = s / a;
      fb = s / b;
    }
  }
  Gx_Pt at(double q) const {
    const double cq = std::cos(q), sq = std::sin(q);
    double r = 0.0;
    if (finite) {
      const double x = cq * fa, y = sq * fb;
      r = s / std::sqrt(x * x + y * y);
    } else if (a > 0.0 && b > 0.0) {
      r = 1.0 / std::hypot(cq / a, sq / b);
    }
    // The ray's direction turned by the rotation: (cos(q + rot), sin(q + rot)).
    return Gx_Pt(c.x + r * (cq * cr - sq * sr), c.y + r * (sq * cr + cq * sr), c.z);
  }
  Gx_Pt c;
  double cr, sr;
  double a = 0, b = 0, s = 0, fa = 1, fb = 1;
  bool finite = false;
};

}  // namespace

Gx_Pt YM_Ellipse_Arc::polar_point(double q) const {
  return Polar_Form(centre_, major_, minor_, rotation_).at(q);
}

Gx_Pt YM_Ellipse_Arc::get_point(int code) const {
  const double a0 = ym_curve::reduce_angle(start_angle_);
  switch (code) {
    case ym_ellipse_arc_code::kStart: {
      Gx_Pt p = polar_point(a0);
      p.z = 0.0;
      return p;
    }
    case ym_ellipse_arc_code::kEnd: {
      Gx_Pt p = polar_point(a0 + sweep());
      p.z = 0.0;
      return p;
    }
    default:
      return YM_Ellipse::get_point(code);
  }
}

double YM_Ellipse_Arc::get_real(int code) const {
  switch (code) {
    case ym_ellipse_arc_code::kStartAngle:
      return start_angle_;
    case ym_ellipse_arc_code::kEndAngle:
      return end_angle_;
    case ym_ellipse_code::kMajor:
    case ym_ellipse_code::kMinor:
    case ym_ellipse_code::kRotation:
      return YM_Ellipse::get_real(code);
    default:
      // Length and area included: the arc answers neither (the base's 0.0).
      return YM_Geom::get_real(code);
  }
}

void YM_Ellipse_Arc::build_draw() {
  const double a0 = ym_curve::reduce_angle(start_angle_);
  const double t = sweep();
  const double step = ym_curve::kTwoPi / kArcStepsPerTurn;
  // Points at a0 + k step for every k with k step < t, then the end: ceil(t / step)
  // points before the end. t / 2pi x 199 keeps a full turn at exactly 199; a sweep
  // within rounding of a whole number of steps ends on its end point instead of on a
  // point a rounding error before it.
  double inner = std::ceil(t / ym_curve::kTwoPi * kArcStepsPerTurn - 1e-9);
  if (!(inner >= 0.0)) inner = 0.0;
  if (inner > kArcStepsPerTurn) inner = kArcStepsPerTurn;
  const int k_max = static_cast<int>(inner);
  const int n = k_max + 1;
  Gx_Pt_Set& set = edge();
  Gx_Pt* pts = ym_curve::points_of(set, n);
  const Polar_Form form(centre_, major_, minor_, rotation_);
  for (int k = 0; k < k_max; ++k) pts[k] = form.at(a0 + k * step);
  pts[k_max] = form.at(a0 + t);
  rect().init_by_pts(pts, n);
  build_draw_node_with_ltype(set);
}

void YM_Ellipse_Arc::translate_arc(const Gx_Tran& tran) {
  start_point_ *= tran;
  end_point_ *= tran;
  if (!ym_curve::mirrors_plane(tran)) return;
  // A reflection turns polar angle q from the major axis into -q from the reflected
  // axis, so the arc from S to E runs counter-clockwise from -E to -S.
  const double s = start_angle_, e = end_angle_;
  start_angle_ = -e;
  end_angle_ = -s;
  std::swap(start_point_, end_point_);
}

// ---- making -------------------------------------------------------------------------------

YM_Ellipse* api_ym_create_ellipse3pt(Gx_Pt c, Gx_Pt m, Gx_Pt p) {
  for (const Gx_Pt& q : {c, m, p})
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return nullptr;
  const Gx_Vec axis = m - c;
  const double a = axis.length();
  if (!(a > 1e-6)) return nullptr;
  const double rotation = direction_angle(axis);
  const Gx_Vec u = Gx_Vec(normalise(axis));
  const Gx_Vec v(-u.y, u.x, 0.0);
  const double x = distance(c, proj_pt_to_line(p, c, u));
  const double y = distance(c, proj_pt_to_line(p, c, v));
  const double h = 1.0 - x * x / (a * a);
  if (!(h > 0.0)) return nullptr;
  const double b = std::sqrt(y * y / h);
  if (!std::isfinite(b)) return nullptr;
  return new YM_Ellipse(c, a, b, rotation);
}
