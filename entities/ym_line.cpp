/*
 * Hit testing, cloning and draw preparation for a segment all work from the two ends in ends_. The
 * hit test tries single points before the line itself, and the first match wins.
 */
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
  if (!target) target = new YM_Line(ends_[0], ends_[1]);
  return YM_Straight::copy_to(target);
}

char YM_Line::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                   int& snap_type, int&) {
  if (distance(cursor, ends_[0]) < tolerance) {
    snapped = ends_[0];
    snap_type = kSnapStart;
    return 1;
  }
  if (distance(cursor, ends_[1]) < tolerance) {
    snapped = ends_[1];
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
  if (cursor.x < std::min(ends_[0].x, ends_[1].x) - tolerance ||
      cursor.x > std::max(ends_[0].x, ends_[1].x) + tolerance ||
      cursor.y < std::min(ends_[0].y, ends_[1].y) - tolerance ||
      cursor.y > std::max(ends_[0].y, ends_[1].y) + tolerance) {
    return 0;
  }
  // The foot lies on the endless line, which is why the box test comes first. For (0,0) to (10,0),
  // tolerance 1 and cursor (3,0.5), both ends and the midpoint (5,0) are too far, and the foot
  // (3,0) at 0.5 is the hit.
  const Gx_Pt foot = proj_pt_to_line(cursor, ends_[0], normalise(ends_[0] - ends_[1]));
  if (distance(cursor, foot) < tolerance) {
    snapped = foot;
    snap_type = kSnapOnLine;
    return 1;
  }
  return 0;
}

void YM_Line::build_draw() {
  // The point set is the two ends themselves (no array of its own).
  lend_ends_();
  rect().set_rect(ends_[0], ends_[1]);
  // Needs the ends lent beforehand, because it works from edge().
  build_draw_node_with_ltype(edge());
}
