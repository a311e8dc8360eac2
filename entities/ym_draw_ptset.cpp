#include "entities/ym_draw_ptset.h"

#include <algorithm>

#include "entities/ym_draw_node.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_qdc.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"

namespace {

// A device coordinate: truncated toward zero, kept inside the range GDI takes.
LONG to_device(double v) {
  if (!(v == v)) return 0;
  constexpr double kLimit = 1073741823.0;
  return static_cast<LONG>(std::clamp(v, -kLimit, kLimit));
}

// The painting calls' scratch buffer: one per thread, its capacity kept between calls.
std::vector<POINT>& scratch() {
  thread_local std::vector<POINT> buffer;
  return buffer;
}

bool same_pixel(const POINT& a, const POINT& b) {
  return a.x == b.x && a.y == b.y;
}

// The device point of p, local to this file so that the loops below inline it (the
// exported ym_device_point cannot be inlined across the library's interface).
inline POINT device_point(const Gx_Pt& p, const Gx_Tran& view) {
  const Gx_Pt d = p * view;
  return POINT{to_device(d.x), to_device(d.y)};
}

}  // namespace

POINT ym_device_point(const Gx_Pt& p, const Gx_Tran& view) {
  return device_point(p, view);
}

int ym_edge_pixels_dc(const Gx_Pt* pts, int n, const Gx_Tran& view, std::vector<POINT>& out) {
  out.clear();
  if (!pts || n < 2) return 0;
  POINT last{0, 0};
  for (int i = 0; i < n; ++i) {
    const POINT p = device_point(pts[i], view);
    if (!out.empty() && same_pixel(p, last)) continue;
    out.push_back(p);
    last = p;
  }
  return static_cast<int>(out.size());
}

int ym_edge_pixels_surface(const Gx_Pt* pts, int n, const Gx_Tran& view, std::vector<POINT>& out) {
  out.clear();
  return ym_append_edge_pixels_surface(pts, n, view, out);
}

int ym_append_edge_pixels_surface(const Gx_Pt* pts, int n, const Gx_Tran& view,
                                  std::vector<POINT>& out) {
  if (!pts || n < 2) return 0;
  const std::size_t start = out.size();
  out.push_back(device_point(pts[0], view));
  POINT last{0, 0};  // last kept interior pixel
  bool have_last = false;
  for (int i = 1; i < n - 1; ++i) {
    const POINT p = device_point(pts[i], view);
    if (have_last && same_pixel(p, last)) continue;
    out.push_back(p);
    last = p;
    have_last = true;
  }
  out.push_back(device_point(pts[n - 1], view));
  return static_cast<int>(out.size() - start);
}

void ym_draw_edge(const Gx_Pt* pts, int n, HDC dc, const Gx_Tran& view) {
  if (!dc) return;
  std::vector<POINT>& buf = scratch();
  if (ym_edge_pixels_dc(pts, n, view, buf) == 0) return;
  Polyline(dc, buf.data(), static_cast<int>(buf.size()));
}

void ym_draw_edge(const Gx_Pt* pts, int n, Gx_Qdc& qdc, const Gx_Tran& view) {
  std::vector<POINT>& buf = scratch();
  if (ym_edge_pixels_surface(pts, n, view, buf) == 0) return;
  qdc.Polyline(buf.data(), static_cast<int>(buf.size()));
}

bool ym_draw_direction_arrow(const Gx_Pt* pts, int n, long color, Gx_Qdc& qdc,
                             const Gx_Tran& view) {
  if (!pts || n < 2 || !qdc.GetDC()) return false;
  const Gx_Pt& p0 = pts[0];
  const Gx_Pt* p1 = &pts[1];
  if (same_point(p0, *p1)) {
    // The first segment has no direction: the third point stands in for the second.
    // A set without a third point has no direction to show.
    if (n < 3) return false;
    p1 = &pts[2];
  }
  const Gx_Pt m = p0 + (*p1 - p0) / 2.0;
  const Gx_Uvec back = normalise(p0 - *p1);
  const int shape = color == 0 ? 1 : 0;
  return api_ym_draw_arrow(qdc.GetDC(), view, shape, m, back, 3.0, 1.0, 1);
}

void ym_draw_ptset_wide(const Gx_Pt* pts, int n, YM_Draw_Node* node, long color, long width,
                        long background, bool arrow, Gx_Qdc& qdc, const Gx_Tran& view) {
  HDC dc = qdc.GetDC();
  if (!dc) return;
  const long c = color == background ? (~color & 0xFFFFFF) : color;
  ym_win::ScopedPen pen(dc, CreatePen(PS_SOLID, static_cast<int>(width), static_cast<COLORREF>(c)));
  if (node) {
    node->draw(dc, view);
  } else if (pts && n >= 2) {
    std::vector<POINT>& buf = scratch();
    buf.clear();
    for (int i = 0; i < n; ++i) buf.push_back(device_point(pts[i], view));
    Polyline(dc, buf.data(), static_cast<int>(buf.size()));
  }
  if (arrow) ym_draw_direction_arrow(pts, n, color, qdc, view);
}
