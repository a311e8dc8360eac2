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
  t->start_ = start_;
  t->end_ = end_;
  return YM_Geom::copy_to(target);
}

Gx_Pt YM_Straight::get_point(int code) const {
  switch (code) {
    case ym_line_code::kVertexStart:
    case ym_line_code::kStart:
      return start_;
    case ym_line_code::kVertexEnd:
    case ym_line_code::kEnd:
      return end_;
    case ym_line_code::kMidpoint:
      return start_ + (end_ - start_) / 2.0;
    default:
      // A vertex index beyond the two points names no vertex.
      if (code >= 0) return Gx_Pt();
      return YM_Geom::get_point(code);
  }
}

double YM_Straight::get_real(int code) const {
  switch (code) {
    case ym_line_code::kLength:
      return distance(start_, end_);
    case ym_line_code::kAngle:
      return angle_between(Gx_Vec(1, 0, 0), normalise(end_ - start_), Gx_Vec(0, 0, 1));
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
  Gx_Pt end = end_;
  switch (code) {
    case ym_line_code::kLength:
      end = start_ + Gx_Vec(normalise(end_ - start_)) * value;
      break;
    case ym_line_code::kAngle: {
      const double len = distance(start_, end_);
      end = Gx_Pt(start_.x + len * std::cos(value), start_.y + len * std::sin(value), start_.z);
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
  end_ = end;
}

void YM_Straight::set_point(long code, const Gx_Pt& value) {
  // A vertex index above 1 names no vertex of the line: nothing to change, so no step
  // either (a step would replay a vertex that does not exist).
  if (code > 1) return;
  modify_point(static_cast<int>(code), value);
  if (code == ym_line_code::kStart) {
    start_ = value;
  } else if (code == ym_line_code::kEnd) {
    end_ = value;
  } else if (code != ym_line_code::kVertexStart && code != ym_line_code::kVertexEnd &&
             code != ym_line_code::kMidpoint) {
    YM_Geom::set_point(code, value);
  }
  // Vertex indexes 0 and 1 and the midpoint are read-only: the write is ignored.
}

void YM_Straight::draw_key_point(HDC, Gx_Qdc& qdc, const Gx_Tran& view) {
  HDC mem = qdc.GetDC();
  if (!mem) return;
  api_ym_draw_point(mem, start_ * view, 1, 2, 1);
  api_ym_draw_point(mem, end_ * view, 1, 2, 1);
}

void YM_Straight::translate(const Gx_Tran& tran, short mode) {
  start_ *= tran;
  end_ *= tran;
  YM_Geom::translate(tran, mode);
}

double YM_Straight::get_param(const Gx_Pt& p) const {
  return distance(start_, p);
}

Gx_Pt YM_Straight::get_point_by_param(double t) const {
  return start_ + Gx_Vec(normalise(end_ - start_)) * t;
}

bool YM_Straight::build_by_param(YM_Geom*& target, double t1, double t2) const {
  if (!target) target = new YM_Line();
  YM_Straight* t = static_cast<YM_Straight*>(target);
  const Gx_Pt a = get_point_by_param(t1);
  const Gx_Pt b = get_point_by_param(t2);
  t->start_ = a;
  t->end_ = b;
  return true;
}
