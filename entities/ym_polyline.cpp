#include "entities/ym_polyline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "core/ym_context.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_draw_lines_sets.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_qdc.h"
#include "platform/win/gdi_scope.h"

namespace {

constexpr int kSnapVertex = 22;
constexpr int kSnapOnEdge = 57;

// A width as the outline uses it: its magnitude; a non-finite width counts as 0.
double usable_width(double w) {
  return std::isfinite(w) ? std::fabs(w) : 0.0;
}

// The arc of one bulged segment from p to q.
struct Bulge_Arc {
  Gx_Pt centre;
  double radius = 0.0;
  double start_angle = 0.0;  // of p, seen from the centre
  double sweep = 0.0;        // signed: positive counter-clockwise
  int n = 0;                 // points, both ends included
};

// Point count of an arc of that swept angle and radius (see the header's table). The
// product is taken in double, so huge arcs cannot overflow an integer.
int arc_point_count(double sweep, double radius) {
  const double e = 1.0 + std::floor(10.0 * std::fabs(sweep * radius));
  if (!(e < 200.0)) return 200;  // also for a non-finite product
  if (e <= 2.0) return 100;
  const int k = static_cast<int>(e);
  if (k < 30) return k;
  if (k < 100) return k / 5 + 30;
  return 100;
}

// The bulge circle of the segment p -> q with bulge b; false when the segment is to be
// drawn straight (coincident ends, collinear middle point, non-finite results).
bool bulge_arc(const Gx_Pt& p, const Gx_Pt& q, double b, Bulge_Arc& arc) {
  if (!(std::fabs(b) >= resabs)) return false;  // NaN bulges too
  const double cx = q.x - p.x, cy = q.y - p.y;
  const double chord = std::hypot(cx, cy);
  if (!(chord > resabs)) return false;
  const double ab = std::fabs(b);
  // Height of the arc over its chord: at most resabs means the three points are
  // collinear for the library, and the circle would be meaningless.
  if (!(ab * chord / 2.0 > resabs)) return false;
  // Radius |c| (1 + b^2) / (4 |b|), written so that b^2 cannot overflow.
  const double radius = chord * (ab + 1.0 / ab) / 4.0;
  // Centre: the chord's midpoint moved along the right-hand normal (c.y, -c.x).
  const double k = (b - 1.0 / b) / 4.0;
  const Gx_Pt centre(p.x + cx / 2.0 + cy * k, p.y + cy / 2.0 - cx * k, 0.0);
  if (!std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return false;
  arc.centre = centre;
  arc.radius = radius;
  arc.sweep = 4.0 * std::atan(b);
  arc.start_angle = std::atan2(p.y - centre.y, p.x - centre.x);
  arc.n = arc_point_count(arc.sweep, radius);
  return true;
}

// Walks the centre line of the polyline, handing each point to the sink: sink.point (p,
// start width, end width) for a vertex copy, sink.arc (arc, p, q, start width, end width)
// for the run of a bulged segment from p to q.
template <class Sink>
void walk_centre_line(const YM_Polyline& pl, Sink& sink) {
  const YM_Pline_Pos* v = pl.pline_pos();
  const unsigned long n = pl.count();
  const bool closed = pl.closed();
  for (unsigned long i = 0; i < n; ++i) {
    const bool last = i + 1 == n;
    const double sw = pl.effective_start_width(v[i]);
    const double ew = pl.effective_end_width(v[i]);
    if (!last || closed) {
      const YM_Pline_Pos& next = last ? v[0] : v[i + 1];
      Bulge_Arc arc;
      if (bulge_arc(v[i].point, next.point, v[i].bulge, arc)) {
        sink.arc(arc, v[i].point, next.point, sw, ew);
        continue;
      }
    }
    sink.point(v[i].point, sw, ew);
    if (closed && last && n > 1)
      sink.point(v[0].point, pl.effective_start_width(v[0]), pl.effective_end_width(v[0]));
  }
}

struct Count_Sink {
  size_t total = 0;
  void point(const Gx_Pt&, double, double) { ++total; }
  void arc(const Bulge_Arc& a, const Gx_Pt&, const Gx_Pt&, double, double) {
    total += static_cast<size_t>(a.n);
  }
};

struct Write_Sink {
  Gx_Pt* out;
  std::vector<double>* start_widths;  // null for a polyline without width
  std::vector<double>* end_widths;
  size_t at = 0;

  void point(const Gx_Pt& p, double sw, double ew) {
    out[at++] = p;
    if (start_widths) {
      start_widths->push_back(sw);
      end_widths->push_back(ew);
    }
  }
  void arc(const Bulge_Arc& a, const Gx_Pt& p, const Gx_Pt& q, double sw, double ew) {
    const int last = a.n - 1;
    const double step = a.sweep / last;
    const double width_step = (ew - sw) / last;
    for (int k = 0; k <= last; ++k) {
      Gx_Pt pt;
      if (k == 0) {
        pt = Gx_Pt(p.x, p.y, 0.0);
      } else if (k == last) {
        pt = Gx_Pt(q.x, q.y, 0.0);
      } else {
        const double t = a.start_angle + step * k;
        pt = Gx_Pt(a.centre.x + a.radius * std::cos(t), a.centre.y + a.radius * std::sin(t), 0.0);
      }
      out[at++] = pt;
      if (start_widths) {
        start_widths->push_back(sw + width_step * k);
        end_widths->push_back(k == last ? ew : sw + width_step * (k + 1));
      }
    }
  }
};

// unit2 and near_point: inline forms of normalise and same_point for the loops below,
// which run for every segment of a wide outline.

// Unit vector of (x, y) in the plane; the library's normalise takes over near the
// double range, where the plain square root would overflow or underflow. A zero vector
// gives zero.
inline Gx_Vec unit2(double x, double y) {
  const double l = std::sqrt(x * x + y * y);
  if (l > 1e-150 && std::isfinite(l)) return Gx_Vec(x / l, y / l, 0.0);
  const Gx_Uvec u = normalise(Gx_Vec(x, y, 0.0));
  return Gx_Vec(u.x, u.y, 0.0);
}

// same_point within resabs.
inline bool near_point(const Gx_Pt& a, const Gx_Pt& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= resabs;
}

// The outline of a wide centre line, built in the node's own layout: one polyline per
// piece in `points` (counts in `counts`), bevels appended after the pieces.
class Wide_Outline {
 public:
  Wide_Outline(std::vector<int>& counts, std::vector<Gx_Pt>& points)
      : counts_(counts), points_(points), bevels_(bevel_buffer()) {
    bevels_.clear();
  }

  // Pieces of the centre line p[0..n-1] with the start and end widths of each point.
  void build(const Gx_Pt* p, int n, const double* start_widths, const double* end_widths) {
    counts_.reserve(static_cast<size_t>(n));
    points_.reserve(static_cast<size_t>(n) * 5);
    Info prev, in;
    bool have_prev = false;
    for (int j = 0; j + 1 < n; ++j) {
      if (near_point(p[j], p[j + 1])) continue;
      const double sw = usable_width(start_widths[j]);
      const double ew = usable_width(end_widths[j]);
      in.at = points_.size();
      in.joint = p[j + 1];
      in.half_end = ew / 2.0;
      in.half_start = sw / 2.0;
      in.quad = sw != 0.0 || ew != 0.0;
      if (in.quad) {
        // Corners from the right-hand normal (d.y, -d.x) of the segment's direction d.
        const Gx_Vec u = unit2(p[j + 1].y - p[j].y, p[j].x - p[j + 1].x);
        const Gx_Pt c0 = p[j] + u * (sw / 2.0), c1 = p[j + 1] + u * (ew / 2.0);
        const Gx_Pt c2 = p[j + 1] - u * (ew / 2.0), c3 = p[j] - u * (sw / 2.0);
        counts_.push_back(5);
        points_.insert(points_.end(), {c0, c1, c2, c3, c0});
        // A mitre moves corners along these very lines, so they stay valid.
        in.side[0] = unit2(c1.x - c0.x, c1.y - c0.y);
        in.side[1] = unit2(c2.x - c3.x, c2.y - c3.y);
      } else {
        counts_.push_back(2);
        points_.push_back(p[j]);
        points_.push_back(p[j + 1]);
      }
      // Mitre join with the piece before, in order (not across the closing vertex: the
      // first piece has none before it).
      if (have_prev && prev.quad && in.quad) {
        const Gx_Pt* ec = &points_[prev.at];
        const Gx_Pt* fc = &points_[in.at];
        if (!near_point(ec[1], ec[2]) && !near_point(fc[0], fc[3])) {
          join(prev, in, 0, 0, 1, 0, 4);   // the side of corners 1 and 2
          join(prev, in, 1, 3, 2, 3, -1);  // the side of corners 4 and 3
        }
      }
      prev = in;
      have_prev = true;
    }
    for (const Bevel& b : bevels_) {
      counts_.push_back(4);
      points_.insert(points_.end(), b.c, b.c + 4);
    }
  }

 private:
  struct Info {
    size_t at = 0;  // first corner in points_
    bool quad = false;
    Gx_Pt joint;              // the centre-line point at its end
    double half_start = 0.0;  // half widths at either end
    double half_end = 0.0;
    Gx_Vec side[2];  // unit directions, corner 1 to 2 and corner 4 to 3
  };
  struct Bevel {
    Gx_Pt c[4];
  };

  // The joint and the two corners, closed and turning like the quadrilaterals
  // (counter-clockwise), or the winding fill would cancel where they overlap.
  void bevel(const Gx_Pt& a, const Gx_Pt& b, const Gx_Pt& joint) {
    Bevel t{{joint, a, b, joint}};
    const double turn = (a.x - joint.x) * (b.y - joint.y) - (a.y - joint.y) * (b.x - joint.x);
    if (turn < 0.0) std::swap(t.c[1], t.c[2]);
    bevels_.push_back(t);
  }

  // Joins side s (0: corners 1 to 2, 1: corners 4 to 3) of e and f; `from` is the
  // side's first corner, `moved_e` and `moved_f` the corners that take the mitre point
  // (`also_f`, when not negative, too).
  void join(const Info& e, const Info& f, int s, int from, int moved_e, int moved_f, int also_f) {
    const Gx_Vec& d1 = e.side[s];
    const Gx_Vec& d2 = f.side[s];
    if ((d1.x == 0.0 && d1.y == 0.0) || (d2.x == 0.0 && d2.y == 0.0)) return;
    Gx_Pt* ec = &points_[e.at];
    Gx_Pt* fc = &points_[f.at];
    // A reversal (within resnor): no crossing worth having.
    const double rx = d1.x + d2.x, ry = d1.y + d2.y;
    if (rx * rx + ry * ry <= resnor * resnor) {
      bevel(ec[moved_e], fc[moved_f], e.joint);
      return;
    }
    // The crossing of the two edge lines; parallel lines (straight on) need no join.
    const double den = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(den) <= resnor) return;
    const double px = fc[from].x - ec[from].x, py = fc[from].y - ec[from].y;
    const double t = (px * d2.y - py * d2.x) / den;
    const double x = ec[from].x + d1.x * t, y = ec[from].y + d1.y * t;
    const double limit = YM_Polyline::kMitreLimit * std::max(e.half_end, f.half_start);
    const double jx = x - e.joint.x, jy = y - e.joint.y;
    if (!(jx * jx + jy * jy <= limit * limit)) {
      bevel(ec[moved_e], fc[moved_f], e.joint);
      return;
    }
    ec[moved_e].x = fc[moved_f].x = x;
    ec[moved_e].y = fc[moved_f].y = y;
    if (also_f >= 0) {
      fc[also_f].x = x;
      fc[also_f].y = y;
    }
  }

  // Kept from build to build (the engine runs on one thread).
  static std::vector<Bevel>& bevel_buffer() {
    static thread_local std::vector<Bevel> buffer;
    return buffer;
  }

  std::vector<int>& counts_;
  std::vector<Gx_Pt>& points_;
  std::vector<Bevel>& bevels_;
};

// The filled display node of a wide polyline: the outline pieces filled with the nonzero
// winding rule, so that overlapping pieces add up instead of cancelling.
class Wide_Outline_Node : public YM_Draw_Lines_Sets {
 public:
  using YM_Draw_Lines_Sets::YM_Draw_Lines_Sets;
  void draw(Gx_Qdc& surface, const Gx_Tran& view) const override {
    HDC mem = surface.GetDC();
    if (!mem) return;
    const ym_win::SavedPolyFillMode winding(mem, WINDING);
    YM_Draw_Lines_Sets::draw(surface, view);
  }
  void draw(HDC hdc, const Gx_Tran& view) const override {
    if (!hdc) return;
    const ym_win::SavedPolyFillMode winding(hdc, WINDING);
    YM_Draw_Lines_Sets::draw(hdc, view);
  }
  // The outline's buffers, emptied but with their capacity, for a rebuild.
  void take(std::vector<int>& counts, std::vector<Gx_Pt>& points) {
    take_buffers(counts, points);
    counts.clear();
    points.clear();
  }
  // A new outline in the node's colour (through build_color); the old box is dropped.
  void refill(std::vector<int>&& counts, std::vector<Gx_Pt>&& points, long colour) {
    adopt(std::move(counts), std::move(points));
    set_fill(true);
    color(colour);
    clear_rect_();
  }
};

// The background colour of the active operation (0 without one).
long background_colour() {
  const YM_System_Setting* s = ym_active_settings();
  return s ? s->get_long_val(ym_long_key::kBackgroundColor) : 0;
}

}  // namespace

// ---- construction and copies -------------------------------------------------------------

YM_Polyline::YM_Polyline(bool closed, unsigned long count, YM_Pline_Pos* vertices)
    : closed_pline_(closed) {
  if (vertices && count > 0) {
    vertices_ = vertices;
    count_ = capacity_ = count;
  } else {
    delete[] vertices;
  }
}

YM_Polyline::YM_Polyline(const YM_Polyline& other)
    : YM_Geom(other),
      closed_pline_(other.closed_pline_),
      fit_type_(other.fit_type_),
      global_width_(other.global_width_) {
  assign_vertices_(other.vertices_, other.count_);
}

YM_Polyline& YM_Polyline::operator=(const YM_Polyline& other) {
  if (this == &other) return *this;
  YM_Geom::operator=(other);
  closed_pline_ = other.closed_pline_;
  fit_type_ = other.fit_type_;
  global_width_ = other.global_width_;
  assign_vertices_(other.vertices_, other.count_);
  return *this;
}

YM_Polyline::~YM_Polyline() {
  delete[] vertices_;
}

void YM_Polyline::assign_vertices_(const YM_Pline_Pos* src, unsigned long n) {
  if (src == vertices_ && n == count_) return;
  if (n > capacity_ || n == 0) {
    YM_Pline_Pos* fresh = n ? new YM_Pline_Pos[n] : nullptr;
    delete[] vertices_;
    vertices_ = fresh;
    capacity_ = n;
  }
  if (n) std::copy(src, src + n, vertices_);
  count_ = n;
}

bool YM_Polyline::copy_to(YM_Object*& target) {
  if (!target) target = new YM_Polyline();
  YM_Polyline* t = dynamic_cast<YM_Polyline*>(target);
  if (!t) return false;
  if (t != this) {
    t->assign_vertices_(vertices_, count_);
    t->closed_pline_ = closed_pline_;
    t->fit_type_ = fit_type_;
    t->global_width_ = global_width_;
  }
  return YM_Geom::copy_to(target);
}

YM_Pline_Pos& YM_Polyline::get_new_pline_pos() {
  if (count_ == capacity_) {
    const unsigned long grown = capacity_ < 4 ? 4 : capacity_ + capacity_ / 2;
    YM_Pline_Pos* fresh = new YM_Pline_Pos[grown];
    if (count_) std::copy(vertices_, vertices_ + count_, fresh);
    delete[] vertices_;
    vertices_ = fresh;
    capacity_ = grown;
  }
  vertices_[count_] = YM_Pline_Pos();
  return vertices_[count_++];
}

YM_Polyline* api_ym_create_polyline(int n) {
  if (n < 0 || static_cast<unsigned long>(n) > YM_Polyline::kMaxCreateCount) return nullptr;
  YM_Pline_Pos* v = n ? new YM_Pline_Pos[static_cast<unsigned long>(n)] : nullptr;
  return new YM_Polyline(false, static_cast<unsigned long>(n), v);
}

// ---- widths ----------------------------------------------------------------------------

double YM_Polyline::effective_start_width(const YM_Pline_Pos& v) const {
  return v.start_width == 0.0 && global_width_ > 0.0 ? global_width_ : v.start_width;
}

double YM_Polyline::effective_end_width(const YM_Pline_Pos& v) const {
  return v.end_width == 0.0 && global_width_ > 0.0 ? global_width_ : v.end_width;
}

bool YM_Polyline::has_width_() const {
  if (global_width_ > 0.0) return true;
  for (unsigned long i = 0; i < count_; ++i)
    if (vertices_[i].start_width > 0.0 || vertices_[i].end_width > 0.0) return true;
  return false;
}

// ---- property codes ----------------------------------------------------------------------

namespace {
int count_as_int(unsigned long n) {
  return n > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}
}  // namespace

Gx_Pt YM_Polyline::get_point(int code) const {
  if (vertex_in_range(code, count_as_int(count_))) return vertices_[code].point;
  if (code == ym_polyline_code::kFirstVertex) return count_ ? vertices_[0].point : Gx_Pt();
  if (code == ym_polyline_code::kLastVertex) return count_ ? vertices_[count_ - 1].point : Gx_Pt();
  return YM_Geom::get_point(code);
}

double YM_Polyline::get_real(int code) const {
  const Gx_Pt_Set& line = edge();
  switch (code) {
    case ym_polyline_code::kLength:
      return line.count < 2 ? 0.0 : line.length();
    case ym_polyline_code::kArea:
      return cal_pts_area(line.points, line.count);
    case ym_polyline_code::kGlobalWidth:
      return global_width_;
    default:
      return YM_Geom::get_real(code);
  }
}

long YM_Polyline::get_int(int code) const {
  if (code == ym_polyline_code::kVertexCount)
    return count_ > static_cast<unsigned long>(LONG_MAX) ? LONG_MAX : static_cast<long>(count_);
  return YM_Geom::get_int(code);
}

void YM_Polyline::set_real(long, double) {}

void YM_Polyline::set_point(long code, const Gx_Pt& value) {
  YM_Pline_Pos* v = nullptr;
  if (code >= 0 && code <= INT_MAX && vertex_in_range(code, count_as_int(count_)))
    v = &vertices_[code];
  else if (code == ym_polyline_code::kFirstVertex && count_)
    v = &vertices_[0];
  else if (code == ym_polyline_code::kLastVertex && count_)
    v = &vertices_[count_ - 1];
  if (!v) return;
  v->point.x = value.x;
  v->point.y = value.y;
}

// ---- picking and key points -------------------------------------------------------------

char YM_Polyline::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                       int& snap_type, int&) {
  for (unsigned long i = 0; i < count_; ++i) {
    if (distance(cursor, vertices_[i].point) < tolerance) {
      snapped = vertices_[i].point;
      snap_type = kSnapVertex;
      return 1;
    }
  }
  Gx_Pt on_edge;
  if (edge().snap_lines(cursor, tolerance, on_edge) >= 0) {
    snapped = on_edge;
    snap_type = kSnapOnEdge;
    return 1;
  }
  return 0;
}

void YM_Polyline::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  if (!dc) return;
  for (unsigned long i = 0; i < count_; ++i)
    api_ym_draw_point(dc, vertices_[i].point * view, 0, 3, 0);
}

// ---- transforms --------------------------------------------------------------------------

void YM_Polyline::translate(const Gx_Tran& tran, short mode) {
  const bool mirror = tran.is_mirror();
  const double s = tran.scale();
  for (unsigned long i = 0; i < count_; ++i) {
    YM_Pline_Pos& v = vertices_[i];
    v.point *= tran;
    if (mirror) v.bulge = -v.bulge;
    v.start_width *= s;
    v.end_width *= s;
  }
  global_width_ *= s;
  YM_Geom::translate(tran, mode);
}

// ---- building ----------------------------------------------------------------------------

void YM_Polyline::build_draw() {
  if (count_ < 2) return;
  Count_Sink counter;
  walk_centre_line(*this, counter);
  // The point set counts in int: a centre line beyond that is not built.
  if (counter.total > static_cast<size_t>(INT_MAX)) return;
  const int total = static_cast<int>(counter.total);

  Gx_Pt_Set& line = edge();
  if (line.count != total || !line.points) line.init(total);
  const bool wide = has_width_();
  // Widths along the centre line, kept from build to build (the engine runs on one
  // thread) so that a rebuild of the same size allocates nothing for them.
  static thread_local std::vector<double> start_widths, end_widths;
  start_widths.clear();
  end_widths.clear();
  if (wide) {
    start_widths.reserve(counter.total);
    end_widths.reserve(counter.total);
  }
  Write_Sink writer{line.points, wide ? &start_widths : nullptr, wide ? &end_widths : nullptr};
  walk_centre_line(*this, writer);

  line.build_rect(rect());
  if (!wide) {
    build_draw_node_with_ltype(line);  // deletes the old node first
    return;
  }

  // The outline of the last build lends its buffers to this one.
  std::vector<int> counts;
  std::vector<Gx_Pt> points;
  auto* node = dynamic_cast<Wide_Outline_Node*>(draw_node());
  if (node) node->take(counts, points);
  Wide_Outline(counts, points).build(line.points, total, start_widths.data(), end_widths.data());

  long colour = general().color();
  if (colour == background_colour()) colour = ~colour & 0xFFFFFF;
  if (!node) node = new Wide_Outline_Node(colour, nullptr);
  node->refill(std::move(counts), std::move(points), colour);
  set_draw_node(node);  // the old node of another kind is deleted
}
