// Device drawing helpers: every shape becomes polylines (or one polygon) in device pixels,
// clipped to a guard box before conversion to integers.
#include "platform/gx/gx_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/win/gdi.h"

namespace {

// Every point passes through this box before it becomes a LONG, so the one-pixel overshoots added
// by the span helpers cannot overflow. Whole numbers up to this size are exact in a double.
constexpr double kGuard = 16777216.0;  // 2^24 pixels: far outside any surface
constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr int kMaxChords = 4096;

struct DPt {
  double x;
  double y;
};

// GetObjectType gives 0 for a handle GDI does not know, so a stale DC is turned down as well as a
// null one.
bool dc_ok(HDC hdc) {
  return hdc && GetObjectType(hdc) != 0;
}

// A device coordinate truncated toward zero, kept inside the guard box.
LONG to_pixel(double v) {
  // Written as a negated comparison because every comparison with NaN is false; the cast below
  // must not see a NaN or an out-of-range value, for which the conversion is undefined.
  if (!(v > -kGuard)) return static_cast<LONG>(-kGuard);  // also NaN
  if (v > kGuard) return static_cast<LONG>(kGuard);
  return static_cast<LONG>(v);
}

// Gives curves a whole-pixel, finite centre: 10.9 becomes 10, and the rounded offsets added later
// stay on whole pixels.
DPt pixel_of(const Gx_Pt& p) {
  return {static_cast<double>(to_pixel(p.x)), static_cast<double>(to_pixel(p.y))};
}

// NaN fails both tests, so a bad point takes the clipping path, where clip_segment rejects it.
bool inside_guard(const DPt& p) {
  return std::fabs(p.x) <= kGuard && std::fabs(p.y) <= kGuard;
}

// Liang-Barsky clip of a-b to the guard box; false when nothing is left.
bool clip_segment(DPt& a, DPt& b) {
  // An infinite end would make the differences and ratios below infinite or NaN, so such a segment
  // is dropped whole.
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
    return false;
  double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
  // A point a + t * d lies inside edge i when t * p[i] <= q[i]. A negative p[i] means the segment
  // enters across that edge and raises t0; a positive one means it leaves and lowers t1. From x =
  // 0 to x = 2 * kGuard, the right edge gives r = 0.5, so the segment ends at x = kGuard.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x + kGuard, kGuard - a.x, a.y + kGuard, kGuard - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: there is no crossing to compute and the division would fail, so only
    // the side on which the segment lies matters.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double r = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  // Both ends are computed before either is written back, since nb still needs the original a.
  DPt na{a.x + t0 * dx, a.y + t0 * dy}, nb{a.x + t1 * dx, a.y + t1 * dy};
  a = na;
  b = nb;
  return true;
}

POINT to_point(const DPt& p) {
  return POINT{to_pixel(p.x), to_pixel(p.y)};
}

// Scratch buffers reused by every call (the GUI thread only draws).
std::vector<POINT>& scratch_points() {
  static std::vector<POINT> v;
  return v;
}
// Kept apart from scratch_points because callers pass this buffer to emit_polyline, which fills
// the other one while reading it. A caller must not hold its contents across another drawing call
// that refills it.
std::vector<DPt>& scratch_dpts() {
  static std::vector<DPt> v;
  return v;
}

// Draws the polyline through `pts` (closed: back to the first) with the DC's pen. Parts
// outside the guard box are cut off; what is left goes out as few Polyline calls as
// possible (one when nothing is cut).
bool emit_polyline(HDC hdc, const std::vector<DPt>& pts, bool closed) {
  if (pts.size() < 2) return false;
  std::vector<POINT>& run = scratch_points();
  run.clear();
  // Counts the repeated first point of a closed shape: four corners give n = 5 and four segments,
  // the last one wrapping to pts[0] through the modulo below.
  const std::size_t n = pts.size() + (closed ? 1 : 0);
  bool any = false;
  // Ends the current run. A run of a single point has no segment and is discarded.
  auto flush = [&] {
    if (run.size() >= 2) {
      ::Polyline(hdc, run.data(), static_cast<int>(run.size()));
      any = true;
    }
    run.clear();
  };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    DPt a = pts[i], b = pts[(i + 1) % pts.size()];
    if (inside_guard(a) && inside_guard(b)) {
      // When the run is not empty, it already ends at a, pushed as the end of the previous
      // segment.
      if (run.empty()) run.push_back(to_point(a));
      run.push_back(to_point(b));
      continue;
    }
    DPt ca = a, cb = b;
    if (!clip_segment(ca, cb)) {
      flush();
      continue;
    }
    POINT pa = to_point(ca);
    // A segment that starts inside and leaves the box keeps its start, so it extends the current
    // run. A segment that comes in from outside starts elsewhere on the border and needs a new
    // run, or a false line would join the two.
    if (run.empty() || run.back().x != pa.x || run.back().y != pa.y) {
      flush();
      run.push_back(pa);
    }
    run.push_back(to_point(cb));
    // The run stops at the border here; the next segment may come back in at a different place.
    if (!inside_guard(b)) flush();
  }
  flush();
  return any;
}

// Sutherland-Hodgman clip of a polygon to the guard box, then one Polygon call.
bool emit_polygon(HDC hdc, const std::vector<DPt>& pts) {
  if (pts.size() < 3) return false;
  std::vector<DPt> cur(pts.begin(), pts.end()), next;
  // Each pass clips the result of the previous one against one edge: left, right, top, then
  // bottom.
  for (int edge = 0; edge < 4 && !cur.empty(); ++edge) {
    auto in = [&](const DPt& p) {
      switch (edge) {
        case 0:
          return p.x >= -kGuard;
        case 1:
          return p.x <= kGuard;
        case 2:
          return p.y >= -kGuard;
        default:
          return p.y <= kGuard;
      }
    };
    // Called only for ends on opposite sides of the edge, so the divisor is not zero.
    auto cut = [&](const DPt& a, const DPt& b) {
      double t;
      switch (edge) {
        case 0:
          t = (-kGuard - a.x) / (b.x - a.x);
          break;
        case 1:
          t = (kGuard - a.x) / (b.x - a.x);
          break;
        case 2:
          t = (-kGuard - a.y) / (b.y - a.y);
          break;
        default:
          t = (kGuard - a.y) / (b.y - a.y);
          break;
      }
      return DPt{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    next.clear();
    for (std::size_t i = 0; i < cur.size(); ++i) {
      const DPt& a = cur[i];
      const DPt& b = cur[(i + 1) % cur.size()];
      // Each vertex takes its turn as a in the first pass, so a non-finite one stops the whole
      // polygon before anything is painted.
      if (!std::isfinite(a.x) || !std::isfinite(a.y)) return false;
      bool ia = in(a), ib = in(b);
      // Keeping a before adding the crossing point preserves the vertex order around the outline.
      if (ia) next.push_back(a);
      if (ia != ib) next.push_back(cut(a, b));
    }
    cur.swap(next);
  }
  if (cur.size() < 3) return false;
  std::vector<POINT>& p = scratch_points();
  p.clear();
  for (const DPt& d : cur) p.push_back(to_point(d));
  return ::Polygon(hdc, p.data(), static_cast<int>(p.size())) != 0;
}

// Colour of the pen selected in the DC; false for a null pen or a DC without a pen.
bool pen_color(HDC hdc, COLORREF* color) {
  HGDIOBJ pen = GetCurrentObject(hdc, OBJ_PEN);
  LOGPEN lp{};
  // A pen whose description does not have the size of a LOGPEN counts as having no readable
  // colour.
  if (!pen || GetObjectA(pen, sizeof(lp), &lp) != static_cast<int>(sizeof(lp))) return false;
  if ((lp.lopnStyle & PS_STYLE_MASK) == PS_NULL) return false;
  *color = lp.lopnColor;
  return true;
}

// Pixels x0..x1 of row y, or y0..y1 of column x, both ends included, with the DC's pen.
void hspan(HDC hdc, LONG x0, LONG x1, LONG y) {
  // GDI leaves out the last pixel of a polyline, so the end goes one further: x0 = x1 = 3 paints
  // exactly pixel 3.
  POINT p[2] = {{x0, y}, {x1 + 1, y}};
  ::Polyline(hdc, p, 2);
}
void vspan(HDC hdc, LONG x, LONG y0, LONG y1) {
  POINT p[2] = {{x, y0}, {x, y1 + 1}};
  ::Polyline(hdc, p, 2);
}
// Diagonal from (x0, y0) to (x1, y1), both included (|dx| == |dy|).
void dspan(HDC hdc, LONG x0, LONG y0, LONG x1, LONG y1) {
  // The end is pushed one step further along the diagonal for the same reason; a zero-length
  // diagonal steps by (+1, +1) and paints its single pixel.
  LONG sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  POINT p[2] = {{x0, y0}, {x1 + sx, y1 + sy}};
  ::Polyline(hdc, p, 2);
}

// Half width of row dy of the marker disc of radius h (-1: the row is outside).
LONG disc_half(int h, int dy) {
  // Adding h to h * h approximates a radius of h + 0.5, which gives a rounder disc. For h = 3,
  // rows 0 to 3 have half widths 3, 3, 2 and 1.
  long long r2 = static_cast<long long>(h) * h + h - static_cast<long long>(dy) * dy;
  if (dy < -h || dy > h || r2 < 0) return -1;
  return static_cast<LONG>(std::floor(std::sqrt(static_cast<double>(r2))));
}

// Fills a marker shape (0 square, 3 circle, 4 diamond) with solid spans through a
// temporary one-pixel pen in the caller's pen colour.
void fill_marker(HDC hdc, LONG x, LONG y, int style, int h) {
  COLORREF c;
  if (!pen_color(hdc, &c)) return;
  // The spans rely on a solid pen one pixel wide; the caller's own pen may be wide or dashed.
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(hdc, pen);
  for (int dy = -h; dy <= h; ++dy) {
    LONG half = style == 0 ? h : style == 3 ? disc_half(h, dy) : h - std::abs(dy);
    if (half >= 0) hspan(hdc, x - half, x + half, y + dy);
  }
  // The pen has to leave the DC before it is deleted.
  SelectObject(hdc, old);
  DeleteObject(pen);
}

// With a one-pixel pen the pieces of a shape do not overlap. Under an XOR pen a pixel painted
// twice would go back to the background, so the square's columns skip the corners and the second
// strokes of the plus and the cross skip the centre.
void outline_marker(HDC hdc, LONG x, LONG y, int style, int h) {
  switch (style) {
    case 0:  // square
      hspan(hdc, x - h, x + h, y - h);
      hspan(hdc, x - h, x + h, y + h);
      if (h > 1) {
        vspan(hdc, x - h, y - h + 1, y + h - 1);
        vspan(hdc, x + h, y - h + 1, y + h - 1);
      }
      break;
    case 1:  // plus
      hspan(hdc, x - h, x + h, y);
      vspan(hdc, x, y - h, y - 1);
      vspan(hdc, x, y + 1, y + h);
      break;
    case 2:  // cross
      dspan(hdc, x - h, y - h, x + h, y + h);
      dspan(hdc, x - h, y + h, x - 1, y + 1);
      dspan(hdc, x + 1, y - 1, x + h, y - h);
      break;
    case 3:  // circle: the boundary pixels of the disc, row by row
      for (int dy = -h; dy <= h; ++dy) {
        LONG m = disc_half(h, dy);
        // Pixels up to inner are covered by the rows above and below, so only those beyond it are
        // boundary. The m - 1 term keeps at least one pixel on each side. For h = 3, row -2 has m
        // = 2 and inner = 1, leaving the pixels at -2 and +2; row -3 has inner = -1 and is painted
        // whole.
        LONG inner = std::min({disc_half(h, dy - 1), disc_half(h, dy + 1), m - 1});
        if (inner < 0) {
          hspan(hdc, x - m, x + m, y + dy);
        } else {
          hspan(hdc, x - m, x - inner - 1, y + dy);
          hspan(hdc, x + inner + 1, x + m, y + dy);
        }
      }
      break;
    case 4:  // diamond
      for (int dy = -h; dy <= h; ++dy) {
        LONG half = h - std::abs(dy);
        hspan(hdc, x - half, x - half, y + dy);
        // At the top and bottom tips both sides are the same pixel, which must be painted once.
        if (half > 0) hspan(hdc, x + half, x + half, y + dy);
      }
      break;
    default:
      hspan(hdc, x, x, y);
      break;
  }
}

int chords_for(double length) {
  // Aims at chords of about four pixels, with at least 16 and at most kMaxChords: a length of 628
  // gives 157. The negated test also catches NaN and huge lengths before the cast to int.
  double n = std::ceil(length / 4.0);
  if (!(n < kMaxChords)) return kMaxChords;
  return std::max(16, static_cast<int>(n));
}

// Points of an ellipse arc about the pixel c (screen y down), from angle a0 over sweep.
void ellipse_points(DPt c, double a, double b, double rotation, double a0, double sweep,
                    bool include_end, std::vector<DPt>& out) {
  out.clear();
  const double len = std::fabs(sweep) * std::max(a, b);
  int n = chords_for(len);
  if (std::fabs(sweep) < kTwoPi)
    n = std::max(2, static_cast<int>(std::ceil(n * std::fabs(sweep) / kTwoPi)));
  const double cr = std::cos(rotation), sr = std::sin(rotation);
  // For a full turn the end point would repeat the first one, so it is left out and the caller
  // closes the outline.
  const int last = include_end ? n : n - 1;
  for (int i = 0; i <= last; ++i) {
    double t = a0 + sweep * i / n;
    double lx = a * std::cos(t), ly = b * std::sin(t);
    // The rotation is done with y up, so positive angles turn counterclockwise on the screen; the
    // sign of y flips only when the offset is applied to the centre.
    double ux = lx * cr - ly * sr, uy = lx * sr + ly * cr;  // y up
    out.push_back({c.x + std::round(ux), c.y - std::round(uy)});
  }
  // Consecutive duplicates would only cost GDI work.
  out.erase(std::unique(out.begin(), out.end(),
                        [](const DPt& p, const DPt& q) { return p.x == q.x && p.y == q.y; }),
            out.end());
}

bool draw_closed_curve(HDC hdc, const std::vector<DPt>& pts, int fill, DPt centre) {
  if (pts.size() < 2 || (pts.size() == 2 && pts[0].x == pts[1].x && pts[0].y == pts[1].y)) {
    // A curve that shrinks to one point still shows as one pixel: the segment runs to centre.x + 1
    // and GDI omits that last pixel.
    std::vector<DPt> dot{centre, {centre.x + 1, centre.y}};
    return emit_polyline(hdc, dot, false);
  }
  if (fill) return emit_polygon(hdc, pts);
  return emit_polyline(hdc, pts, true);
}

}  // namespace

bool api_ym_draw_point(HDC hdc, const Gx_Pt& p, int style, int half_size, int filled) {
  if (!dc_ok(hdc)) return false;
  const LONG x = to_pixel(p.x), y = to_pixel(p.y);
  int h = std::clamp(half_size, 0, 1024);
  // No shape has style -1, so outline_marker falls to its default case and paints a single pixel.
  if (h <= 0) style = -1;
  // The plus and the cross enclose no area, so they are outlined even when filled is set.
  if (filled && (style == 0 || style == 3 || style == 4))
    fill_marker(hdc, x, y, style, h);
  else
    outline_marker(hdc, x, y, style, h);
  return true;
}

bool api_ym_draw_point(HDC hdc, const Gx_Pt& p) {
  return api_ym_draw_point(hdc, p, 2, 3, 0);
}

bool api_ym_draw_line(HDC hdc, const Gx_Pt& a, const Gx_Pt& b) {
  if (!dc_ok(hdc)) return false;
  std::vector<DPt>& pts = scratch_dpts();
  // Coordinates are truncated but not clamped, because clamping each one alone would bend the
  // line. From (0, 0) to (2^26, 2^25), clamping would end at (2^24, 2^24), while the clip ends at
  // (2^24, 2^23) and keeps the slope.
  pts.assign({{std::trunc(a.x), std::trunc(a.y)}, {std::trunc(b.x), std::trunc(b.y)}});
  emit_polyline(hdc, pts, false);
  return true;
}

bool api_ym_draw_rect(HDC hdc, const Gx_Pt& a, const Gx_Pt& b, double angle, int fill,
                      COLORREF fill_color) {
  if (!dc_ok(hdc)) return false;
  const DPt pa{std::trunc(a.x), std::trunc(a.y)}, pb{std::trunc(b.x), std::trunc(b.y)};
  std::vector<DPt>& pts = scratch_dpts();
  pts.assign({pa, {pb.x, pa.y}, pb, {pa.x, pb.y}});
  // Corners turn about the first point, counterclockwise on the screen for a positive angle: at a
  // quarter turn, the offset (10, 0) becomes (0, -10). A non-finite angle leaves the rectangle
  // upright.
  if (angle != 0.0 && std::isfinite(angle)) {
    const double c = std::cos(angle), s = std::sin(angle);
    for (DPt& q : pts) {
      double dx = q.x - pa.x, dy = q.y - pa.y;
      q = {pa.x + std::round(dx * c + dy * s), pa.y + std::round(-dx * s + dy * c)};
    }
  }
  if (fill) {
    HBRUSH brush = CreateSolidBrush(fill_color);
    HGDIOBJ old_brush = SelectObject(hdc, brush);
    // The fill is painted without an edge; the caller's pen must be back in the DC before the
    // outline is drawn over it below.
    HGDIOBJ old_pen = SelectObject(hdc, GetStockObject(NULL_PEN));
    std::vector<DPt> corners = pts;  // emit_polygon may reuse the scratch buffers
    emit_polygon(hdc, corners);
    SelectObject(hdc, old_pen);
    SelectObject(hdc, old_brush);
    DeleteObject(brush);
  }
  emit_polyline(hdc, pts, true);
  return true;
}

bool api_ym_draw_triangle(HDC hdc, const Gx_Pt& a, const Gx_Pt& b, const Gx_Pt& c, int fill) {
  if (!dc_ok(hdc)) return false;
  std::vector<DPt>& pts = scratch_dpts();
  pts.assign({{std::trunc(a.x), std::trunc(a.y)},
              {std::trunc(b.x), std::trunc(b.y)},
              {std::trunc(c.x), std::trunc(c.y)}});
  // The fill uses whatever brush the DC holds, unlike the rectangle and the arrow, which create
  // their own.
  if (fill)
    emit_polygon(hdc, pts);
  else
    emit_polyline(hdc, pts, true);
  return true;
}

bool api_ym_draw_circle(HDC hdc, const Gx_Pt& centre, double radius, int fill) {
  return api_ym_draw_ellipse(hdc, centre, radius, radius, 0.0, fill);
}

bool api_ym_draw_ellipse(HDC hdc, const Gx_Pt& centre, double major, double minor, double rotation,
                         int fill) {
  if (!dc_ok(hdc)) return false;
  if (!std::isfinite(major) || !std::isfinite(minor) || !std::isfinite(rotation)) return false;
  // Negative radii count by their size.
  major = std::fabs(major);
  minor = std::fabs(minor);
  const DPt c = pixel_of(centre);
  std::vector<DPt>& pts = scratch_dpts();
  // Both radii under half a pixel leave the list empty, which makes draw_closed_curve paint its
  // one-pixel dot.
  if (major < 0.5 && minor < 0.5)
    pts.clear();
  else
    ellipse_points(c, major, minor, rotation, 0.0, kTwoPi, false, pts);
  draw_closed_curve(hdc, pts, fill, c);
  return true;
}

bool api_ym_draw_arc(HDC hdc, const Gx_Pt& start, const Gx_Pt& end, const Gx_Pt& centre,
                     double radius) {
  if (!dc_ok(hdc)) return false;
  if (!std::isfinite(radius) || radius < 0.5) return false;
  // The start and end points give only directions from the centre; the distance comes from radius
  // alone.
  const double sx = start.x - centre.x, sy = centre.y - start.y;  // y up
  const double ex = end.x - centre.x, ey = centre.y - end.y;
  if ((sx == 0 && sy == 0) || (ex == 0 && ey == 0)) return false;
  // One infinite or NaN term makes the sum non-finite, so a single test covers all four.
  if (!std::isfinite(sx + sy + ex + ey)) return false;
  const double a0 = std::atan2(sy, sx), a1 = std::atan2(ey, ex);
  // The arc runs counterclockwise from start to end. From 350 to 10 degrees the difference is
  // -340, and one added turn gives 20; equal directions give a full circle.
  double sweep = a1 - a0;
  while (sweep <= 0) sweep += kTwoPi;
  if (sweep > kTwoPi) sweep -= kTwoPi;
  // Rounding can leave nearly equal directions just above zero or just below a full turn; both
  // become exactly kTwoPi, which the equality test below relies on.
  if (std::fabs(sweep - kTwoPi) < 1e-12 || sweep < 1e-12) sweep = kTwoPi;
  const DPt c = pixel_of(centre);
  std::vector<DPt>& pts = scratch_dpts();
  const bool full = sweep == kTwoPi;
  ellipse_points(c, radius, radius, 0.0, a0, sweep, !full, pts);
  // Rounding can merge all the points of a tiny arc into one, which is then shown as a single
  // pixel.
  if (pts.size() < 2) {
    std::vector<DPt> dot{pts.empty() ? c : pts[0],
                         {(pts.empty() ? c : pts[0]).x + 1, (pts.empty() ? c : pts[0]).y}};
    emit_polyline(hdc, dot, false);
    return true;
  }
  emit_polyline(hdc, pts, full);
  return true;
}

bool api_ym_draw_arrow(HDC hdc, const Gx_Tran& view, int shape, const Gx_Pt& at,
                       const Gx_Uvec& back, double length, double width, int fill) {
  if (!dc_ok(hdc)) return false;
  if (!(length > 0) || !std::isfinite(length) || !std::isfinite(width)) return false;
  const Gx_Pt tip = at * view;
  // Mapping a second point through the view gives the direction on the screen, including any
  // rotation or mirroring. Dividing by len then removes the view's scale, so the arrow's pixel
  // size does not change with zoom.
  const Gx_Pt tail = (at + back) * view;
  double dx = tail.x - tip.x, dy = tail.y - tip.y;
  const double len = std::hypot(dx, dy);
  if (!(len > 1e-12) || !std::isfinite(len)) return false;
  dx /= len;
  dy /= len;
  const double l = length * kArrowUnitPixels, w = std::fabs(width) * kArrowUnitPixels;
  const DPt t{std::trunc(tip.x), std::trunc(tip.y)};
  const DPt base{t.x + dx * l, t.y + dy * l};
  // The base corners lie w to either side of the axis, so w is half the full base width. With the
  // tip at (0, 0), direction (1, 0), l = 10 and w = 3, they are (10, 3) and (10, -3).
  const DPt b1{std::trunc(base.x - dy * w), std::trunc(base.y + dx * w)};
  const DPt b2{std::trunc(base.x + dy * w), std::trunc(base.y - dx * w)};
  std::vector<DPt>& pts = scratch_dpts();
  // The tip is the middle point, so this shape is an open V with no line across its base.
  if (shape == 1) {
    pts.assign({b1, t, b2});
    emit_polyline(hdc, pts, false);
    return true;
  }
  pts.assign({t, b1, b2});
  COLORREF c;
  // The head is filled in the pen's colour; when that cannot be read, as with a null pen, the
  // outline branch runs instead.
  if (fill && pen_color(hdc, &c)) {
    HBRUSH brush = CreateSolidBrush(c);
    HGDIOBJ old = SelectObject(hdc, brush);
    std::vector<DPt> tri = pts;
    emit_polygon(hdc, tri);
    SelectObject(hdc, old);
    DeleteObject(brush);
  } else {
    emit_polyline(hdc, pts, true);
  }
  return true;
}
