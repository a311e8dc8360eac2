/*
 * Keeps one position with a marker style and size, and answers property access, picking, drawing
 * and transforms from those fields. Picking and drawing read the position directly, so a change
 * shows there at once. The box and one-point set are derived from it in build_draw, and the
 * setters here do not refresh them.
 */
#include "entities/ym_point.h"

#include <algorithm>
#include <cmath>

#include "core/ym_context.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_qdc.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"

namespace {

constexpr int kSnapPoint = 12;
// Half the side of the tiny box a point entity reports.
constexpr double kBoxHalf = 0.00001;
// Sizes beyond this are all the same to the marker drawing (it clamps far below).
constexpr double kMaxMarker = 1e6;

}  // namespace

YM_Point::~YM_Point() = default;

// The class check comes before the first write, so a target of another class is left untouched.
bool YM_Point::copy_to(YM_Object*& target) {
  if (!target) target = new YM_Point();
  auto* t = dynamic_cast<YM_Point*>(target);
  if (!t) return false;
  t->position_ = position_;
  t->point_type_ = point_type_;
  t->size_ = size_;
  return YM_Geom::copy_to(target);
}

Gx_Pt YM_Point::get_point(int) const {
  return position_;
}

double YM_Point::get_real(int code) const {
  if (code == ym_point_code::kSize) return size_;
  return YM_Geom::get_real(code);
}

long YM_Point::get_int(int code) const {
  if (code == ym_point_code::kPointType) return point_type_;
  return YM_Geom::get_int(code);
}

void YM_Point::set_real(long code, double value) {
  if (code == ym_point_code::kSize)
    size_ = value;
  else
    YM_Geom::set_real(code, value);
}

// The point type is narrowed to 16 bits: 65537 is stored as 1 and -1 as 65535.
void YM_Point::set_int(long code, long value) {
  if (code == ym_point_code::kPointType)
    point_type_ = static_cast<unsigned short>(value);
  else
    YM_Geom::set_int(code, value);
}

void YM_Point::set_point(long, const Gx_Pt& value) {
  position_ = value;
}

char YM_Point::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                    int& snap_type, int&) {
  // The negated test also turns a NaN distance into a miss; snapped and snap_type are then left as
  // they were.
  if (!(distance(cursor, position_) < tolerance)) return 0;
  snapped = position_;
  snap_type = kSnapPoint;
  return 1;
}

void YM_Point::build_draw() {
  rect().set_rect(Gx_Pt(position_.x - kBoxHalf, position_.y - kBoxHalf, 0),
                  Gx_Pt(position_.x + kBoxHalf, position_.y + kBoxHalf, 0));
  Gx_Pt_Set& set = edge();
  if (set.count == 1 && set.points)
    set.points[0] = position_;
  else
    set.init(1, &position_);
}

// Limits the value before the cast, since converting an out-of-range double to int is undefined:
// 2.9 gives 2, -2.9 gives -2, 5e9 gives 1000000.
int YM_Point::marker_size() const {
  if (!std::isfinite(size_)) return 0;
  return static_cast<int>(std::trunc(std::clamp(size_, -kMaxMarker, kMaxMarker)));
}

void YM_Point::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  if (!dc) return;
  api_ym_draw_point(dc, position_ * view, 0, 3, 0);
}

void YM_Point::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  const Gx_Pt p = position_ * view;
  if (dc) {
    api_ym_draw_point(dc, p, point_type_, marker_size(), 1);
    return;
  }
  HDC mem = qdc.GetDC();
  if (!mem) return;
  const YM_System_Setting* settings = ym_active_settings();
  const long background = settings ? settings->get_long_val(ym_long_key::kBackgroundColor) : 0;
  const long colour = general().color();
  // The mask keeps the complement within 24 bits: colour 0 on background 0 becomes 0xFFFFFF.
  const long c = colour == background ? (~colour & 0xFFFFFF) : colour;
  ym_win::ScopedPen pen(mem, CreatePen(PS_SOLID, 1, static_cast<COLORREF>(c)));
  api_ym_draw_point(mem, p, point_type_, marker_size(), 1);
}

// The position must move along with the base, or the next build_draw would restore the old place.
void YM_Point::translate(const Gx_Tran& tran, short mode) {
  position_ *= tran;
  YM_Geom::translate(tran, mode);
}
