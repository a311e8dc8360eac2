// Pen and brush drawing: lines, polylines, polygons, rectangles, ellipses, arcs, paths,
// FillRect/FrameRect and single pixels.
//
// Pen conventions: width 0 and 1 are cosmetic one-pixel pens (styled ones dash with the
// pattern running on along the whole call; gaps take the background colour when the
// background mode is OPAQUE); wider pens are geometric with round ends and joins, drawn
// as one union so no pixel is written twice in one call (styles are ignored for them).
// Each segment leaves out its last pixel. Fills sample pixel centres, so the right and
// bottom edges of a shape are left out. Shapes fill first and outline on top.
// While a path is open (BeginPath .. EndPath) the shape calls only add figures.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/win/gdi_core_p.h"

namespace ym_win::detail {

namespace {
// The tests are written negated so that NaN fails the first one and gives the lower limit instead
// of reaching lround. Both limits stay one short of the negative extreme, so a result can be
// negated. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
LONG round_to_long(double v) {
  if (!(v > -2147483647.0)) return -2147483647;
  if (!(v < 2147483647.0)) return 2147483647;
  return static_cast<LONG>(std::lround(v));
}
DPoint dp(POINT p) {
  return {double(p.x), double(p.y)};
}
}  // namespace

// Takes the brush as an argument because FillRect and FrameRect paint with one that need not be
// selected. Only a hatched brush sets the hatch and background fields, and it reads the background
// mode and colour from the DC at the moment of the call.
Paint brush_paint(DcObj* dc, const BrushObj* brush) {
  Paint p;
  p.color = to_pixel(brush->color);
  if (brush->style == YM_BS_HATCHED) {
    p.hatch = brush->hatch;
    p.opaque = dc->st.bk_mode == OPAQUE;
    p.bk = to_pixel(dc->st.bk_color);
  }
  return p;
}

// Strokes with the selected pen in one of two ways. A pen wider than 1 hands the whole figure list
// to raster_wide in a single call, which is what lets overlapping parts merge. A thin pen goes
// segment by segment through raster_line.
void stroke_figures(DcObj* dc, const std::vector<Figure>& figures) {
  PenObj* pen = dc->st.pen;
  if (!pen || pen->style == PS_NULL) return;
  Target t = target_of(dc);
  if (!t.valid()) return;
  std::uint32_t c = to_pixel(pen->color);
  if (pen->width > 1) {
    raster_wide(t, figures, pen->width, c);
    return;
  }
  // One style object serves the whole call and is passed by pointer, so the phase that raster_line
  // advances runs on from segment to segment and from one figure to the next.
  LineStyle style;
  style.style = pen->style;
  style.phase = 0;
  style.opaque = dc->st.bk_mode == OPAQUE;
  style.bk = to_pixel(dc->st.bk_color);
  // Relies on the dash styles being consecutive values from PS_DASH to PS_DASHDOTDOT. Anything
  // outside that range, such as PS_INSIDEFRAME, draws as a solid line.
  bool styled = pen->style >= PS_DASH && pen->style <= PS_DASHDOTDOT;
  for (const Figure& f : figures) {
    std::size_t n = f.points.size();
    if (n < 2) continue;
    // An open figure of n points has n - 1 segments; a closed one has n, the last wrapping round
    // through the modulo. With 4 closed points, i = 3 joins point 3 to point 0.
    std::size_t m = f.closed ? n : n - 1;
    for (std::size_t i = 0; i < m; ++i) {
      DPoint a = f.points[i], b = f.points[(i + 1) % n];
      POINT pa{round_to_long(a.x), round_to_long(a.y)}, pb{round_to_long(b.x), round_to_long(b.y)};
      raster_line(t, pa, pb, c, styled ? &style : nullptr);
    }
  }
}

namespace {

bool pen_visible(DcObj* dc) {
  return dc->st.pen && dc->st.pen->style != PS_NULL;
}
bool brush_visible(DcObj* dc) {
  return dc->st.brush && dc->st.brush->style != YM_BS_NULL;
}

// All figures go to one raster_fill call, so the fill mode decides how overlapping figures
// combine, for example whether an inner ring becomes a hole.
void fill_figures(DcObj* dc, const std::vector<Figure>& figs, int fill_mode) {
  if (!brush_visible(dc)) return;
  Target t = target_of(dc);
  raster_fill(t, figs, fill_mode, brush_paint(dc, dc->st.brush));
}

// Path building.
void path_move(DcObj* dc, POINT p) {
  // A move starts a new open figure holding just its start point. If no line follows, the figure
  // keeps one point, and the thin-pen branch of stroke_figures skips it.
  Figure f;
  f.points.push_back(dp(p));
  dc->path.push_back(std::move(f));
}
void path_line(DcObj* dc, POINT p) {
  // With no figure to extend, or after a closed one, a new figure starts at the DC's current
  // position. Callers must therefore update st.cp only after this call, or the first segment would
  // start at its own end.
  if (dc->path.empty() || dc->path.back().closed) path_move(dc, dc->st.cp);
  dc->path.back().points.push_back(dp(p));
}
void path_add(DcObj* dc, Figure f) {
  dc->path.push_back(std::move(f));
}

Figure figure_of(const POINT* pts, std::size_t n, bool closed) {
  Figure f;
  f.closed = closed;
  f.points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) f.points.push_back(dp(pts[i]));
  return f;
}

std::vector<POINT> points_of(const POINT* pts, std::size_t n) {
  return std::vector<POINT>(pts, pts + n);
}

// Ellipse of the box [l, r) x [t, b): the outline through pixel positions (rounded, inside
// the box) and the fill boundary in pixel-centre terms.
Figure ellipse_outline(RECT r, double a0, double a1, bool closed) {
  double L = r.left, T = r.top, R = r.right, B = r.bottom;
  double cx = (L + R - 1) / 2.0, cy = (T + B - 1) / 2.0;
  double rx = (R - L - 1) / 2.0, ry = (B - T - 1) / 2.0;
  double sweep = a1 - a0;
  // About one step per pixel of arc along the larger radius, within 8 to 4096. A full turn at
  // radius 4.5 is 28.27 pixels long and takes 29 steps.
  int n = static_cast<int>(std::clamp(std::ceil(std::fabs(sweep) * std::max(rx, ry)), 8.0, 4096.0));
  Figure f;
  f.closed = closed;
  for (int i = 0; i <= n; ++i) {
    // On a closed outline the last angle is the first one again, and the closing segment already
    // joins the ends.
    if (closed && i == n) break;
    double a = a0 + sweep * i / n;
    DPoint p{std::round(cx + rx * std::cos(a)), std::round(cy - ry * std::sin(a))};
    // Neighbouring steps often round to the same pixel. Dropping repeats keeps zero-length
    // segments out of the outline.
    if (f.points.empty() || p.x != f.points.back().x || p.y != f.points.back().y)
      f.points.push_back(p);
  }
  // The loop compares only neighbours, so the last point can still equal the first. It is removed
  // here, since the closing segment would otherwise have no length.
  if (closed && f.points.size() > 1 && f.points.front().x == f.points.back().x &&
      f.points.front().y == f.points.back().y)
    f.points.pop_back();
  return f;
}
// Works on the box edges instead of pixel positions: a box from 0 to 10 gives centre 5 and radius
// 5, half a pixel away from ellipse_outline. The step count is eight per unit of radius, here 40,
// within 16 to 8192.
Figure ellipse_area(RECT r) {
  double L = r.left, T = r.top, R = r.right, B = r.bottom;
  double cx = (L + R) / 2.0, cy = (T + B) / 2.0;
  double rx = (R - L) / 2.0, ry = (B - T) / 2.0;
  int n = static_cast<int>(std::clamp(std::ceil(8 * std::max(rx, ry)), 16.0, 8192.0));
  Figure f;
  f.closed = true;
  for (int i = 0; i < n; ++i) {
    double a = 2 * std::numbers::pi * i / n;
    f.points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return f;
}

RECT normal_rect(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return RECT{l, t, r, b};
}

}  // namespace
}  // namespace ym_win::detail

using namespace ym_win::detail;

// Besides moving the position, this restarts the dash pattern for the LineTo calls that follow
// and, while a path is open, starts a new figure there.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return FALSE;
  YM_RECORD(dc, "MoveToEx", {}, {POINT{x, y}});
  // The old position must be handed out before the next line overwrites it.
  if (previous) *previous = dc->st.cp;
  dc->st.cp = POINT{x, y};
  dc->style_phase = 0;
  if (dc->path_open) path_move(dc, dc->st.cp);
  return TRUE;
}

// Adds to the open path, strokes, or draws nothing when the pen is invisible. In all three cases
// the current position ends at the new point.
BOOL LineTo(HDC hdc, int x, int y) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return FALSE;
  YM_RECORD(dc, "LineTo", {}, {POINT{x, y}});
  POINT to{x, y};
  if (dc->path_open) {
    path_line(dc, to);
  } else if (pen_visible(dc)) {
    PenObj* pen = dc->st.pen;
    // Each call is a stroke of its own, so two wide LineTo calls both cover the joint between
    // them. PolylineTo passes one figure and avoids that.
    if (pen->width > 1) {
      Figure f;
      f.points = {dp(dc->st.cp), dp(to)};
      stroke_figures(dc, {f});
    } else {
      Target t = target_of(dc);
      LineStyle style;
      style.style = pen->style;
      // The phase is loaded from the DC and stored back after drawing, so a chain of LineTo calls
      // dashes as one continuous line until MoveToEx resets it.
      style.phase = dc->style_phase;
      style.opaque = dc->st.bk_mode == OPAQUE;
      style.bk = to_pixel(dc->st.bk_color);
      bool styled = pen->style >= PS_DASH && pen->style <= PS_DASHDOTDOT;
      raster_line(t, dc->st.cp, to, to_pixel(pen->color), styled ? &style : nullptr);
      dc->style_phase = style.phase;
    }
  }
  dc->st.cp = to;
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || !position) return FALSE;
  *position = dc->st.cp;
  return TRUE;
}

// Neither reads nor moves the current position. The call is recorded before the short counts are
// sorted out, so counts of 0 and 1 appear in the record though they draw nothing; 0 reports
// failure and 1 success.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || !points || count < 0) return FALSE;
  YM_RECORD(dc, "Polyline", {count}, points_of(points, count));
  if (count < 2) return count == 0 ? FALSE : TRUE;
  if (dc->path_open) {
    path_add(dc, figure_of(points, count, false));
    return TRUE;
  }
  if (!pen_visible(dc)) return TRUE;
  if (dc->st.pen->width > 1) {
    stroke_figures(dc, {figure_of(points, count, false)});
    return TRUE;
  }
  // One-pixel pens straight from the points: no figure copy on this hot path.
  PenObj* pen = dc->st.pen;
  Target t = target_of(dc);
  // A fresh style for each call: dc->style_phase is neither used nor changed, so dashes drawn here
  // do not disturb a running LineTo chain.
  LineStyle style;
  style.style = pen->style;
  style.opaque = dc->st.bk_mode == OPAQUE;
  style.bk = to_pixel(dc->st.bk_color);
  bool styled = pen->style >= PS_DASH && pen->style <= PS_DASHDOTDOT;
  std::uint32_t c = to_pixel(pen->color);
  raster_polyline(t, points, count, c, styled ? &style : nullptr);
  return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || !points) return FALSE;
  YM_RECORD(dc, "PolylineTo", {static_cast<long>(count)}, points_of(points, count));
  // Must come before the last point is read below, since points[count - 1] would wrap to a huge
  // index for a count of 0.
  if (count == 0) return TRUE;
  if (dc->path_open) {
    for (DWORD i = 0; i < count; ++i) {
      path_line(dc, points[i]);
      // The position follows each point because path_line falls back on it when it has to open a
      // figure.
      dc->st.cp = points[i];
    }
    return TRUE;
  }
  if (pen_visible(dc)) {  // one figure from the current position: joins written once
    Figure f;
    f.points.reserve(count + 1);
    f.points.push_back(dp(dc->st.cp));
    for (DWORD i = 0; i < count; ++i) f.points.push_back(dp(points[i]));
    stroke_figures(dc, {f});
  }
  dc->st.cp = points[count - 1];
  return TRUE;
}

// The record entry is made first with the name and count alone. Its points are filled in only
// after the counts have been checked, because their sum decides how many points are read from the
// caller's array.
BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polyline_count) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || !points || !counts) return FALSE;
  YM_RECORD(dc, "PolyPolyline", {static_cast<long>(polyline_count)});
  std::size_t total = 0;
  for (DWORD i = 0; i < polyline_count; ++i) {
    if (counts[i] < 2) return FALSE;
    total += counts[i];
  }
  // last_record gives the entry that YM_RECORD has just added, so no other recorded call may come
  // between the two. The null test covers the case where there is no entry.
  if (GdiRecordData* r = last_record(dc)) {
    r->points.assign(points, points + total);
    r->extra.assign(counts, counts + polyline_count);
  }
  if (!dc->path_open && pen_visible(dc) && dc->st.pen->width <= 1) {
    // One-pixel pens: each polyline exactly as a Polyline call of its own draws it (its
    // last pixel left out, its inner vertices written once, the dash pattern restarted),
    // with the target and the pen resolved once for the whole batch.
    PenObj* pen = dc->st.pen;
    Target t = target_of(dc);
    const bool styled = pen->style >= PS_DASH && pen->style <= PS_DASHDOTDOT;
    const std::uint32_t c = to_pixel(pen->color);
    if (!styled) {
      raster_polylines(t, points, counts, polyline_count, c);
      return TRUE;
    }
    const POINT* p = points;
    for (DWORD i = 0; i < polyline_count; ++i) {
      LineStyle style;
      style.style = pen->style;
      style.opaque = dc->st.bk_mode == OPAQUE;
      style.bk = to_pixel(dc->st.bk_color);
      raster_polyline(t, p, static_cast<int>(counts[i]), c, styled ? &style : nullptr);
      p += counts[i];
    }
    return TRUE;
  }
  // Reached for wide pens, invisible pens and open paths. One stroke_figures call for the whole
  // list lets a wide pen draw all polylines as a single union.
  std::vector<Figure> figs;
  const POINT* p = points;
  for (DWORD i = 0; i < polyline_count; ++i) {
    figs.push_back(figure_of(p, counts[i], false));
    p += counts[i];
  }
  if (dc->path_open) {
    for (Figure& f : figs) path_add(dc, std::move(f));
    return TRUE;
  }
  stroke_figures(dc, figs);
  return TRUE;
}

// The counts are checked before anything is recorded or drawn, so a polygon of fewer than 2 points
// rejects the whole call. The figures are filled together under the DC's fill mode and then
// outlined.
BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygon_count) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || !points || !counts || polygon_count <= 0) return FALSE;
  std::vector<Figure> figs;
  const POINT* p = points;
  int total = 0;
  for (int i = 0; i < polygon_count; ++i) {
    if (counts[i] < 2) return FALSE;
    figs.push_back(figure_of(p, counts[i], true));
    p += counts[i];
    total += counts[i];
  }
  YM_RECORD(dc, polygon_count == 1 ? "Polygon" : "PolyPolygon", {polygon_count},
            points_of(points, total));
  if (GdiRecordData* r = last_record(dc)) r->extra.assign(counts, counts + polygon_count);
  if (dc->path_open) {
    for (Figure& f : figs) path_add(dc, std::move(f));
    return TRUE;
  }
  fill_figures(dc, figs, dc->st.fill_mode);
  stroke_figures(dc, figs);
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  // The address of the parameter serves as a counts array of one element, so PolyPolygon does all
  // the checking, recording and drawing.
  return PolyPolygon(hdc, points, &count, 1);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return FALSE;
  YM_RECORD(dc, "Rectangle", {left, top, right, bottom});
  RECT r = normal_rect(left, top, right, bottom);
  // The differences are taken in 64 bits because edges far apart could overflow a 32-bit
  // subtraction. An empty box succeeds without drawing or adding to a path.
  if ((long long)r.right - r.left < 1 || (long long)r.bottom - r.top < 1) return TRUE;
  Figure frame;
  frame.closed = true;
  // The corners are the outermost pixels, not the edges. Rectangle(0, 0, 10, 5) outlines columns 0
  // to 9 and rows 0 to 4.
  frame.points = {{double(r.left), double(r.top)},
                  {double(r.right) - 1, double(r.top)},
                  {double(r.right) - 1, double(r.bottom) - 1},
                  {double(r.left), double(r.bottom) - 1}};
  if (dc->path_open) {
    path_add(dc, frame);
    return TRUE;
  }
  if (brush_visible(dc)) {
    Target t = target_of(dc);
    // With a visible pen the fill starts one pixel inside on every side, so a one-pixel outline
    // and the fill never write the same pixel. That matters for drawing modes that combine with
    // what is already there.
    RECT in = r;
    if (pen_visible(dc)) {
      in = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    } else {
      // Without a pen the fill gives up its last column and row. A box of 10 by 5 at the origin
      // fills columns 0 to 8 and rows 0 to 3.
      in.right -= 1;
      in.bottom -= 1;
    }
    if (in.left < in.right && in.top < in.bottom) raster_rect(t, in, brush_paint(dc, dc->st.brush));
  }
  stroke_figures(dc, {frame});
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return FALSE;
  YM_RECORD(dc, "Ellipse", {left, top, right, bottom});
  RECT r = normal_rect(left, top, right, bottom);
  if ((long long)r.right - r.left < 1 || (long long)r.bottom - r.top < 1) return TRUE;
  Figure outline = ellipse_outline(r, 0, 2 * std::numbers::pi, true);
  if (dc->path_open) {
    path_add(dc, outline);
    return TRUE;
  }
  fill_figures(dc, {ellipse_area(r)}, ALTERNATE);
  if (dc->st.pen && dc->st.pen->width > 1) {
    // A geometric pen is centred on the ellipse itself.
    Figure mid = ellipse_area(r);
    // ellipse_area speaks in box edges while strokes are placed by pixel position. The half-pixel
    // shift turns the span 0 to 10 into -0.5 to 9.5, whose centre 4.5 matches the thin outline.
    for (DPoint& p : mid.points) {
      p.x -= 0.5;
      p.y -= 0.5;
    }
    stroke_figures(dc, {mid});
  } else {
    stroke_figures(dc, {outline});
  }
  return TRUE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
         int y_end) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return FALSE;
  YM_RECORD(dc, "Arc", {left, top, right, bottom, x_start, y_start, x_end, y_end});
  RECT r = normal_rect(left, top, right, bottom);
  if ((long long)r.right - r.left < 1 || (long long)r.bottom - r.top < 1) return TRUE;
  double cx = (double(r.left) + r.right) / 2.0, cy = (double(r.top) + r.bottom) / 2.0;
  // The two points only give directions from the centre and need not lie on the ellipse. The y
  // difference is reversed because device y grows downwards.
  double a0 = std::atan2(cy - y_start, x_start - cx), a1 = std::atan2(cy - y_end, x_end - cx);
  // Equal angles also get a full turn, so matching start and end points draw the whole ellipse.
  // From the top (90 degrees) to the right (0) the sweep becomes 270 degrees.
  if (a1 <= a0) a1 += 2 * std::numbers::pi;  // counter-clockwise from start to end
  Figure f = ellipse_outline(r, a0, a1, false);
  if (dc->path_open) {
    path_add(dc, f);
    return TRUE;
  }
  stroke_figures(dc, {f});
  return TRUE;
}

// Paints with the brush passed in, not the selected one, and writes straight to the target even
// while a path is open. R2_COPYPEN makes the result independent of the DC's drawing mode.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DcObj* dc = lookup_dc(hdc);
  auto* b = lookup_as<BrushObj>(brush, Kind::brush);
  if (!dc || !rect || !b) return FALSE;
  YM_RECORD(dc, "FillRect", {rect->left, rect->top, rect->right, rect->bottom});
  if (GdiRecordData* r = last_record(dc)) capture_brush(*r, b);
  if (b->style == YM_BS_NULL) return TRUE;
  Target t = target_of(dc, R2_COPYPEN);
  raster_rect(t, *rect, brush_paint(dc, b));
  return TRUE;
}

// Draws a frame one pixel thick from four strips. The side strips leave out the top and bottom
// rows, so corners are written once: a 4 by 3 box gives rows 0 and 2 in full, then one pixel at
// each end of row 1.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DcObj* dc = lookup_dc(hdc);
  auto* b = lookup_as<BrushObj>(brush, Kind::brush);
  if (!dc || !rect || !b) return FALSE;
  YM_RECORD(dc, "FrameRect", {rect->left, rect->top, rect->right, rect->bottom});
  if (GdiRecordData* r = last_record(dc)) capture_brush(*r, b);
  RECT r = *rect;
  if (r.left >= r.right || r.top >= r.bottom || b->style == YM_BS_NULL) return TRUE;
  Target t = target_of(dc, R2_COPYPEN);
  Paint p = brush_paint(dc, b);
  raster_rect(t, RECT{r.left, r.top, r.right, r.top + 1}, p);
  // In a box one pixel high the bottom row is the top row, already painted. The width test below
  // does the same for the right column.
  if ((long long)r.bottom - r.top > 1)
    raster_rect(t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p);
  raster_rect(t, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, p);
  if ((long long)r.right - r.left > 1)
    raster_rect(t, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, p);
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return CLR_INVALID;
  YM_RECORD(dc, "SetPixel", {x, y, static_cast<long>(color)});
  Target t = target_of(dc, R2_COPYPEN);
  // The write below indexes memory directly, so the point must first be inside the target box and
  // then inside the clip region, if there is one.
  if (!t.valid() || x < t.box.left || x >= t.box.right || y < t.box.top || y >= t.box.bottom)
    return CLR_INVALID;
  if (t.region && !t.region->contains(x, y)) return CLR_INVALID;
  t.row0[y * t.stride + x] = to_pixel(color);
  return color & 0xFFFFFFu;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return CLR_INVALID;
  BitmapObj* b = surface_of(dc);
  // The bitmap bounds come first because b->at addresses the pixel directly. A point that is in
  // the bitmap but clipped away also gives CLR_INVALID.
  if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) return CLR_INVALID;
  if (dc->st.clip && !dc->st.clip->contains(x, y)) return CLR_INVALID;
  return to_colorref(*b->at(x, y));
}

// ---- Paths -------------------------------------------------------------------------------
BOOL BeginPath(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return FALSE;
  YM_RECORD(dc, "BeginPath");
  dc->path.clear();
  dc->path_open = true;
  dc->path_done = false;
  return TRUE;
}

BOOL EndPath(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  // Only an open path can end. It then counts as done, which is the state finish_path requires.
  if (!dc || !dc->path_open) return FALSE;
  YM_RECORD(dc, "EndPath");
  dc->path_open = false;
  dc->path_done = true;
  return TRUE;
}

BOOL AbortPath(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return FALSE;
  YM_RECORD(dc, "AbortPath");
  dc->path.clear();
  dc->path_open = dc->path_done = false;
  return TRUE;
}

BOOL CloseFigure(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || !dc->path_open || dc->path.empty()) return FALSE;
  YM_RECORD(dc, "CloseFigure");
  // No point is added: the flag alone makes stroke_figures draw the closing segment. The position
  // returns to the figure's start, where path_line begins a new figure if a LineTo follows.
  dc->path.back().closed = true;
  if (!dc->path.back().points.empty()) {
    DPoint s = dc->path.back().points.front();
    dc->st.cp = POINT{round_to_long(s.x), round_to_long(s.y)};
  }
  return TRUE;
}

namespace {
// Shared end of the three path calls. The call is recorded before the state is tested, so a
// refused one also shows up in the record.
BOOL finish_path(HDC hdc, const char* name, bool fill, bool stroke) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return FALSE;
  YM_RECORD(dc, name);
  if (dc->path_open || !dc->path_done) return FALSE;
  // Drawing consumes the path: the figures move out and the done flag is dropped, so a second fill
  // or stroke of the same path returns FALSE. The clear is needed because a moved-from vector has
  // no guaranteed contents.
  std::vector<Figure> figs = std::move(dc->path);
  dc->path.clear();
  dc->path_done = false;
  if (fill) fill_figures(dc, figs, dc->st.fill_mode);
  if (stroke) stroke_figures(dc, figs);
  return TRUE;
}
}  // namespace

BOOL StrokeAndFillPath(HDC hdc) {
  return finish_path(hdc, "StrokeAndFillPath", true, true);
}
BOOL FillPath(HDC hdc) {
  return finish_path(hdc, "FillPath", true, false);
}
BOOL StrokePath(HDC hdc) {
  return finish_path(hdc, "StrokePath", false, true);
}
