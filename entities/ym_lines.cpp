/*
 * Keeps a chain of vertices in the point set returned by edge(), and measures, picks, edits and
 * draws straight from it. Vertex edits leave the box and display node as they were, so build_draw
 * has to follow them. A ring is recognised by its first and last vertices being the same point,
 * not by lines_closed_, and the edits that reorder or remove vertices keep that closing duplicate
 * in step. The second class reuses the copying but is neither picked nor built.
 */
#include "entities/ym_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ym_property_codes.h"
#include "entities/ym_line.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"

namespace {

constexpr int kSnapVertex = 22;
constexpr int kSnapSegment = 60;

// add_or_remove_pt: how near a click must be to a segment, and how far from its ends an
// inserted vertex must stay.
constexpr double kNearSegment = 0.1;
constexpr double kMinGap = 0.02;

double plane_distance(const Gx_Pt& a, const Gx_Pt& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

YM_Lines::YM_Lines(int n) {
  edge().init(n);
}

YM_Lines::~YM_Lines() = default;

bool YM_Lines::copy_to(YM_Object*& target) {
  if (!target) target = new YM_Lines();
  auto* t = dynamic_cast<YM_Lines*>(target);
  // A target of another class is refused before anything is written to it.
  if (!t) return false;
  if (t != this) {
    t->edge() = edge();
    t->lines_closed_ = lines_closed_;
  }
  return YM_Geom::copy_to(target);
}

Gx_Pt YM_Lines::get_point(int code) const {
  const Gx_Pt_Set& v = edge();
  if (code >= 0) return vertex_in_range(code, v.count) ? v.points[code] : Gx_Pt();
  switch (code) {
    case ym_lines_code::kFirst:
      return start();
    case ym_lines_code::kLast:
      return end();
    default:
      return YM_Geom::get_point(code);
  }
}

double YM_Lines::get_real(int code) const {
  const Gx_Pt_Set& v = edge();
  switch (code) {
    case ym_lines_code::kLength:
      return cal_perimeter(v.points, v.count);
    case ym_lines_code::kArea:
      return cal_pts_area(v.points, v.count);
    case ym_lines_code::kAngle:
      // Only the first segment sets the angle, so a chain with fewer than two vertices has no
      // direction and answers 0.
      if (v.count < 2) return 0.0;
      return angle_between(Gx_Vec(1, 0, 0), normalise(v.points[1] - v.points[0]), Gx_Vec(0, 0, 1));
    default:
      return YM_Geom::get_real(code);
  }
}

long YM_Lines::get_int(int code) const {
  if (code == ym_lines_code::kCount) return edge().count;
  return YM_Geom::get_int(code);
}

void YM_Lines::set_point(long code, const Gx_Pt& value) {
  Gx_Pt_Set& v = edge();
  // A vertex index the chain does not have names nothing: no change and no step (a step
  // would replay a vertex that does not exist).
  if (code >= 0 && !vertex_in_range(code, v.count)) return;
  // Runs before the write, while the chain still holds the old position.
  modify_point(static_cast<int>(code), value);
  if (code >= 0) {
    v.points[code] = value;
  } else if (code == ym_lines_code::kFirst) {
    if (v.count > 0) v.points[0] = value;
  } else if (code == ym_lines_code::kLast) {
    if (v.count > 0) v.points[v.count - 1] = value;
  } else {
    YM_Geom::set_point(code, value);
  }
}

char YM_Lines::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                    int& snap_type, int&) {
  const Gx_Pt_Set& v = edge();
  // All vertices are tried before any segment, and the lowest index within tolerance wins, not the
  // nearest. With tolerance 1, vertices at x = 0 and 1.5 and the cursor at 0.9, the first is taken
  // although the second is closer.
  for (int i = 0; i < v.count; ++i) {
    const Gx_Pt& q = v.points[i];
    // A coordinate apart by the tolerance or more rules the vertex out cheaply.
    if (std::fabs(cursor.x - q.x) >= tolerance || std::fabs(cursor.y - q.y) >= tolerance) continue;
    if (distance(cursor, q) < tolerance) {
      snapped = v.points[i];
      snap_type = kSnapVertex;
      return 1;
    }
  }
  Gx_Pt on;
  if (v.snap_lines(cursor, tolerance, on) >= 0) {
    snapped = on;
    snap_type = kSnapSegment;
    return 1;
  }
  return 0;
}

void YM_Lines::build_draw() {
  // An empty chain gets a default box, so none from an earlier build stays behind.
  Gx_Pt_Set& v = edge();
  if (v.count > 0)
    rect().init_by_pts(v.points, v.count);
  else
    rect() = Gx_Rect();
  build_draw_node_with_ltype(v);
}

void YM_Lines::draw_key_point(HDC, Gx_Qdc& qdc, const Gx_Tran& view) {
  // Markers go to the surface's own context; the device context passed in is not used.
  HDC mem = qdc.GetDC();
  if (!mem) return;
  const Gx_Pt_Set& v = edge();
  for (int i = 0; i < v.count; ++i) api_ym_draw_point(mem, v.points[i] * view, 1, 2, 1);
}

void YM_Lines::translate(const Gx_Tran& tran, short mode) {
  // The vertices are the point set: YM_Geom::translate would move them a second time
  // under mode 1.
  edge().translate(tran);
  YM_Drawable::translate(tran, mode);
}

bool YM_Lines::build_by_param(YM_Geom*& target, double t1, double t2) const {
  // This check is what makes the static_cast below valid; a target that is not a YM_Straight is
  // left untouched.
  if (target && !dynamic_cast<YM_Straight*>(target)) return false;
  if (!target) target = new YM_Line();
  auto* t = static_cast<YM_Straight*>(target);
  t->start(get_point_by_param(t1));
  t->end(get_point_by_param(t2));
  return true;
}

Gx_Pt YM_Lines::start() const {
  const Gx_Pt_Set& v = edge();
  return v.count > 0 ? v.points[0] : Gx_Pt();
}

Gx_Pt YM_Lines::end() const {
  const Gx_Pt_Set& v = edge();
  return v.count > 0 ? v.points[v.count - 1] : Gx_Pt();
}

void YM_Lines::init(int n, const Gx_Pt* points) {
  edge().init(n, points);
}

void YM_Lines::init(int n) {
  edge().init(n);
}

void YM_Lines::init(const Gx_Pt_List& list) {
  edge().init(list);
}

void YM_Lines::set_begin_pos(const Gx_Pt& p) {
  Gx_Pt_Set& v = edge();
  const int n = v.count;
  const int k = v.find_point(p);
  if (k < 0 || n < 2) return;
  if (!same_point(v.points[0], v.points[n - 1])) return;  // an open chain
  if (k == 0 || k == n - 1) return;                       // already its start
  std::vector<Gx_Pt> ring;
  ring.reserve(static_cast<size_t>(n));
  // Starts at k and stops before the closing duplicate, then runs from 0 through k to close the
  // ring again. For A B C D A and k = 2 this gives C D, then A B C. The count stays n, so the
  // result fits back into the same array.
  for (int i = k; i <= n - 2; ++i) ring.push_back(v.points[i]);
  for (int i = 0; i <= k; ++i) ring.push_back(v.points[i]);
  std::copy(ring.begin(), ring.end(), v.points);
}

void YM_Lines::add_or_remove_pt(const Gx_Pt& p) {
  // Must precede the edits below, which replace the whole vertex set; it also runs when the click
  // ends up changing nothing.
  bakup();
  Gx_Pt_Set& v = edge();
  const int n = v.count;
  const int k = v.find_point(p);
  if (k >= 0) {
    // A chain is never cut below two vertices by a click on one of them.
    if (n <= 2) return;
    std::vector<Gx_Pt> kept;
    kept.reserve(static_cast<size_t>(n));
    const bool ring = k == 0 && same_point(v.points[0], v.points[n - 1]);
    if (ring) {
      // Both copies of the ring's first vertex go; the ring closes on the next one.
      for (int i = 1; i < n - 1; ++i) kept.push_back(v.points[i]);
      // A B C D A without A becomes B C D B: five entries shrink to four and the ring stays
      // closed.
      kept.push_back(v.points[1]);
    } else {
      for (int i = 0; i < n; ++i)
        if (i != k) kept.push_back(v.points[i]);
    }
    v.init(static_cast<int>(kept.size()), kept.data());
    return;
  }
  for (int j = 0; j + 1 < n; ++j) {
    const Gx_Pt& a = v.points[j];
    const Gx_Pt& b = v.points[j + 1];
    const double lo_x = std::min(a.x, b.x), hi_x = std::max(a.x, b.x);
    const double lo_y = std::min(a.y, b.y), hi_y = std::max(a.y, b.y);
    if (p.x < lo_x - kNearSegment || p.x > hi_x + kNearSegment || p.y < lo_y - kNearSegment ||
        p.y > hi_y + kNearSegment)
      continue;
    const bool near = distance(p, a) < kNearSegment || distance(p, b) < kNearSegment ||
                      distance(p, proj_pt_to_line(p, a, normalise(a - b))) < kNearSegment;
    if (!near) continue;
    // The click must lie strictly between the ends in x or in y; a horizontal segment can pass
    // only by x. On (0,0) to (10,0), a click at (4,0.05) passes, while (10.05,0) is near but
    // beyond the end, so the search moves on to the next segment.
    if (!((lo_x < p.x && p.x < hi_x) || (lo_y < p.y && p.y < hi_y))) continue;
    if (plane_distance(p, b) >= kMinGap && plane_distance(p, a) >= kMinGap) {
      std::vector<Gx_Pt> grown(v.points, v.points + n);
      // The clicked point itself goes in between a and b, not its foot on the segment.
      grown.insert(grown.begin() + (j + 1), p);
      v.init(static_cast<int>(grown.size()), grown.data());
    }
    // The first segment that qualifies ends the search, even when the click was too close to an
    // end to insert anything.
    return;
  }
}

YM_Mlines::~YM_Mlines() = default;

// The new object is made here so that the base copy fills a YM_Mlines instead of creating a plain
// YM_Lines.
bool YM_Mlines::copy_to(YM_Object*& target) {
  if (!target) target = new YM_Mlines();
  return YM_Lines::copy_to(target);
}

// Answers no hit for every cursor and leaves the outputs untouched.
char YM_Mlines::pick(const Gx_Pt&, Gx_Pt_List&, double, Gx_Pt&, int&, int&) {
  return 0;
}

// Replaces the inherited build, so neither a box nor a display node is made from the vertices.
void YM_Mlines::build_draw() {}
