#include "entities/ym_line.h"

#include <algorithm>

#include "core/ym_property_codes.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_set.h"

namespace {

constexpr int kSnapStart = 13;
constexpr int kSnapEnd = 14;
constexpr int kSnapMidpoint = 15;
constexpr int kSnapOnLine = 51;

}  // namespace

YM_Line::~YM_Line() = default;

bool YM_Line::copy_to(YM_Object*& target) {
  if (!target) target = new YM_Line(start_, end_);
  return YM_Straight::copy_to(target);
}

char YM_Line::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                   int& snap_type, int&) {
  if (distance(cursor, start_) < tolerance) {
    snapped = start_;
    snap_type = kSnapStart;
    return 1;
  }
  if (distance(cursor, end_) < tolerance) {
    snapped = end_;
    snap_type = kSnapEnd;
    return 1;
  }
  const Gx_Pt mid = get_point(ym_line_code::kMidpoint);
  if (distance(cursor, mid) < tolerance) {
    snapped = mid;
    snap_type = kSnapMidpoint;
    return 1;
  }
  // Only near the segment itself: a cursor on the extension beyond an end is no hit.
  if (cursor.x < std::min(start_.x, end_.x) - tolerance ||
      cursor.x > std::max(start_.x, end_.x) + tolerance ||
      cursor.y < std::min(start_.y, end_.y) - tolerance ||
      cursor.y > std::max(start_.y, end_.y) + tolerance) {
    return 0;
  }
  const Gx_Pt foot = proj_pt_to_line(cursor, start_, normalise(start_ - end_));
  if (distance(cursor, foot) < tolerance) {
    snapped = foot;
    snap_type = kSnapOnLine;
    return 1;
  }
  return 0;
}

void YM_Line::build_draw() {
  Gx_Pt_Set& set = edge();
  if (set.count == 2 && set.points) {
    set.points[0] = start_;
    set.points[1] = end_;
  } else {
    const Gx_Pt pts[2] = {start_, end_};
    set.init(2, pts);
  }
  rect().set_rect(start_, end_);
  build_draw_node_with_ltype(set);
}
