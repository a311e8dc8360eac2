#include "entities/ym_solid.h"

#include <cmath>
#include <vector>

#include "core/ym_property_codes.h"
#include "entities/ym_draw_solid.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_segment.h"

namespace {

constexpr int kSnapCorner = 22;
constexpr int kSnapInside = 80;

}  // namespace

YM_Solid::YM_Solid(const Gx_Loop& loop) {
  const int n = loop.count;
  if (n < 1) return;
  init(n);
  loop.to_array(points);
}

YM_Solid::YM_Solid(const Gx_Pt& a, const Gx_Pt& b, const Gx_Pt& c, const Gx_Pt& d) {
  const Gx_Pt pts[4] = {a, b, c, d};
  init(4, pts);
}

YM_Solid::~YM_Solid() = default;

bool YM_Solid::copy_to(YM_Object*& target) {
  if (!target) target = new YM_Solid();
  auto* t = dynamic_cast<YM_Solid*>(target);
  if (!t) return false;
  if (t != this) t->corners() = corners();
  return YM_Geom::copy_to(target);
}

Gx_Pt YM_Solid::get_point(int code) const {
  if (code >= 0) return vertex_in_range(code, count) ? points[code] : Gx_Pt();
  switch (code) {
    case ym_solid_code::kFirst:
      return count > 0 ? points[0] : Gx_Pt();
    case ym_solid_code::kLast:
      return count > 0 ? points[count - 1] : Gx_Pt();
    default:
      return YM_Geom::get_point(code);
  }
}

double YM_Solid::get_real(int code) const {
  switch (code) {
    case ym_solid_code::kPerimeter:
      if (count < 1) return 0.0;
      return cal_perimeter(points, count) + distance(points[0], points[count - 1]);
    case ym_solid_code::kArea:
      return cal_pts_area(points, count);
    case ym_solid_code::kAngle:
      if (count < 2) return 0.0;
      return angle_between(Gx_Vec(1, 0, 0), normalise(points[1] - points[0]), Gx_Vec(0, 0, 1));
    default:
      return YM_Geom::get_real(code);
  }
}

long YM_Solid::get_int(int code) const {
  if (code == ym_solid_code::kCount) return count;
  return YM_Geom::get_int(code);
}

void YM_Solid::set_point(long code, const Gx_Pt& value) {
  if (code >= 0) {
    if (vertex_in_range(code, count)) points[code] = value;
    return;
  }
  switch (code) {
    case ym_solid_code::kFirst:
      if (count > 0) points[0] = value;
      return;
    case ym_solid_code::kLast:
      if (count > 0) points[count - 1] = value;
      return;
    case ym_solid_code::kBoxCentre:
    case ym_solid_code::kBoxCentre2:
      return;
    default:
      YM_Geom::set_point(code, value);
  }
}

char YM_Solid::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                    int& snap_type, int&) {
  for (int i = 0; i < count; ++i) {
    const Gx_Pt& q = points[i];
    // A coordinate apart by the tolerance or more rules the vertex out cheaply.
    if (std::fabs(cursor.x - q.x) >= tolerance || std::fabs(cursor.y - q.y) >= tolerance) continue;
    if (distance(cursor, q) < tolerance) {
      snapped = points[i];
      snap_type = kSnapCorner;
      return 1;
    }
  }
  if (is_pos_in_region(cursor, points, count)) {
    snapped = cursor;
    snap_type = kSnapInside;
    return 1;
  }
  return 0;
}

void YM_Solid::build_draw() {
  if (count < 1) return;
  Gx_Pt_Set& set = edge();
  if (set.count == count && set.points)
    std::copy(points, points + count, set.points);
  else
    set.init(count, points);
  rect().init_by_pts(points, count);
  set_draw_node(new YM_Draw_Solid(points, count, general().color(), this));
}

void YM_Solid::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  if (!dc) return;
  for (int i = 0; i < count; ++i) api_ym_draw_point(dc, points[i] * view, 0, 3, 0);
}

void YM_Solid::translate(const Gx_Tran& tran, short mode) {
  Gx_Pt_Set::translate(tran);
  // Mode 1 moves the built data too (point set, node, box); other modes leave them to
  // the next build_draw, the box included.
  if (mode == 1) YM_Geom::translate(tran, mode);
}

Gx_Loop* YM_Solid::create_loop() const {
  auto* loop = new Gx_Loop();
  for (int i = 0; i < count; ++i) loop->add(points[i]);
  return loop;
}

void YM_Solid::offset(double d) {
  const int n = count;
  if (n < 2) return;
  // Coincident consecutive corners (cyclically) form one group: group[i] is the group
  // of corner i, and the groups in order are the corners of the polygon without its
  // zero-length edges.
  std::vector<int> group(static_cast<size_t>(n));
  std::vector<Gx_Pt> corner;  // one point per group
  for (int i = 0; i < n; ++i) {
    if (i > 0 && same_point(points[i], points[i - 1])) {
      group[i] = group[i - 1];
    } else {
      group[i] = static_cast<int>(corner.size());
      corner.push_back(points[i]);
    }
  }
  int m = static_cast<int>(corner.size());
  if (m > 1 && same_point(points[n - 1], points[0])) {
    // The run at the end repeats the first corner: it belongs to the first group.
    const int last = m - 1;
    for (int i = 0; i < n; ++i)
      if (group[i] == last) group[i] = 0;
    corner.pop_back();
    --m;
  }
  if (m < 2) return;

  // Edge i runs from corner i to corner i+1 (the last back to corner 0), moved by d to
  // its left.
  std::vector<Gx_Segment> edges;
  edges.reserve(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) {
    const Gx_Pt& a = corner[i];
    const Gx_Pt& b = corner[(i + 1) % m];
    const Gx_Vec u = normalise((b - a) * Gx_Vec(0, 0, 1));
    edges.emplace_back(a - u * d, b - u * d);
  }
  std::vector<Gx_Pt> moved(static_cast<size_t>(m));
  for (int k = 0; k < m; ++k) {
    const Gx_Segment& p = edges[(k + m - 1) % m];
    const Gx_Segment& q = edges[k];
    Gx_Pt cross_pt;
    if (api_ym_lines_intersection(p.start, normalise(p.end - p.start), q.start,
                                  normalise(q.end - q.start), cross_pt))
      moved[k] = cross_pt;
    else
      moved[k] = p.end;
  }
  for (int i = 0; i < n; ++i) points[i] = moved[group[i]];
}
