#include "entities/ym_straight.h"

#include <cmath>

#include "core/ym_property_codes.h"
#include "entities/ym_line.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"

YM_Straight::~YM_Straight() = default;

bool YM_Straight::copy_to(YM_Object*& target) {
  if (!target) return false;
  // Callers hand a target of one of the three straight classes.
  YM_Straight* t = static_cast<YM_Straight*>(target);
  t->ends_changing_();
  t->ends_[0] = ends_[0];
  t->ends_[1] = ends_[1];
  return YM_Geom::copy_to(target);
}

Gx_Pt YM_Straight::get_point(int code) const {
  switch (code) {
    case ym_line_code::kVertexStart:
    case ym_line_code::kStart:
      return ends_[0];
    case ym_line_code::kVertexEnd:
    case ym_line_code::kEnd:
      return ends_[1];
    case ym_line_code::kMidpoint:
      return ends_[0] + (ends_[1] - ends_[0]) / 2.0;
    default:
      // A vertex index beyond the two points names no vertex.
      if (code >= 0) return Gx_Pt();
      return YM_Geom::get_point(code);
  }
}

double YM_Straight::get_real(int code) const {
  switch (code) {
    case ym_line_code::kLength:
      return distance(ends_[0], ends_[1]);
    case ym_line_code::kAngle:
      return angle_between(Gx_Vec(1, 0, 0), normalise(ends_[1] - ends_[0]), Gx_Vec(0, 0, 1));
    case ym_line_code::kZeroReal:
      return 0.0;
    default:
      return YM_Geom::get_real(code);
  }
}

long YM_Straight::get_int(int code) const {
  if (code == ym_line_code::kPointCount) return 2;
  return YM_Geom::get_int(code);
}

void YM_Straight::set_real(long code, double value) {
  Gx_Pt end = ends_[1];
  switch (code) {
    case ym_line_code::kLength:
      end = ends_[0] + Gx_Vec(normalise(ends_[1] - ends_[0])) * value;
      break;
    case ym_line_code::kAngle: {
      const double len = distance(ends_[0], ends_[1]);
      end =
          Gx_Pt(ends_[0].x + len * std::cos(value), ends_[0].y + len * std::sin(value), ends_[0].z);
      break;
    }
    default:
      modify_real(static_cast<int>(code), value);
      YM_Geom::set_real(code, value);
      return;
  }
  // The length and the angle move the end; their step keeps the end it replaced, since
  // the old number cannot always rebuild it (a length of 0 leaves no direction, a
  // negative one reverses it).
  modify_real_moving(static_cast<int>(code), value, ym_line_code::kEnd, end);
  ends_changing_();
  ends_[1] = end;
}

void YM_Straight::set_point(long code, const Gx_Pt& value) {
  // A vertex index above 1 names no vertex of the line: nothing to change, so no step
  // either (a step would replay a vertex that does not exist).
  if (code > 1) return;
  modify_point(static_cast<int>(code), value);
  if (code == ym_line_code::kStart) {
    ends_changing_();
    ends_[0] = value;
  } else if (code == ym_line_code::kEnd) {
    ends_changing_();
    ends_[1] = value;
  } else if (code != ym_line_code::kVertexStart && code != ym_line_code::kVertexEnd &&
             code != ym_line_code::kMidpoint) {
    YM_Geom::set_point(code, value);
  }
  // Vertex indexes 0 and 1 and the midpoint are read-only: the write is ignored.
}

void YM_Straight::draw_key_point(HDC, Gx_Qdc& qdc, const Gx_Tran& view) {
  HDC mem = qdc.GetDC();
  if (!mem) return;
  api_ym_draw_point(mem, ends_[0] * view, 1, 2, 1);
  api_ym_draw_point(mem, ends_[1] * view, 1, 2, 1);
}

void YM_Straight::translate(const Gx_Tran& tran, short mode) {
  if (mode == 1 && ends_lent_()) {
    // The point set is the ends: moving them moves it; then the box and the node.
    ends_[0] *= tran;
    ends_[1] *= tran;
    YM_Drawable::translate(tran, mode);
    return;
  }
  ends_changing_();
  ends_[0] *= tran;
  ends_[1] *= tran;
  YM_Geom::translate(tran, mode);
}

double YM_Straight::get_param(const Gx_Pt& p) const {
  return distance(ends_[0], p);
}

Gx_Pt YM_Straight::get_point_by_param(double t) const {
  return ends_[0] + Gx_Vec(normalise(ends_[1] - ends_[0])) * t;
}

bool YM_Straight::build_by_param(YM_Geom*& target, double t1, double t2) const {
  if (!target) target = new YM_Line();
  YM_Straight* t = static_cast<YM_Straight*>(target);
  const Gx_Pt a = get_point_by_param(t1);
  const Gx_Pt b = get_point_by_param(t2);
  t->ends_changing_();
  t->ends_[0] = a;
  t->ends_[1] = b;
  return true;
}
