// Regions in band form and the region calls (CreateRectRgn, CreatePolygonRgn,
// CreatePolyPolygonRgn, CombineRgn, PtInRegion, GetRgnBox).
#include <algorithm>

#include "platform/win/gdi_core_p.h"

namespace ym_win::detail {

RECT RegionData::box() const {
  if (bands.empty()) return RECT{0, 0, 0, 0};
  RECT r{bands.front().spans.front().x0, bands.front().y0, bands.front().spans.back().x1,
         bands.back().y1};
  for (const Band& b : bands) {
    r.left = std::min(r.left, b.spans.front().x0);
    r.right = std::max(r.right, b.spans.back().x1);
  }
  return r;
}

const std::vector<Span>* RegionData::row(int y) const {
  auto it = std::upper_bound(bands.begin(), bands.end(), y,
                             [](int v, const Band& b) { return v < b.y1; });
  if (it == bands.end() || y < it->y0) return nullptr;
  return &it->spans;
}

bool RegionData::contains(int x, int y) const {
  const std::vector<Span>* r = row(y);
  if (!r) return false;
  auto it =
      std::upper_bound(r->begin(), r->end(), x, [](int v, const Span& s) { return v < s.x1; });
  return it != r->end() && x >= it->x0;
}

RegionData region_rect(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  auto c = [](int v) { return std::clamp(v, -kRegionLimit, kRegionLimit); };
  left = c(left);
  right = c(right);
  top = c(top);
  bottom = c(bottom);
  RegionData r;
  if (left < right && top < bottom) r.bands.push_back({top, bottom, {{left, right}}});
  return r;
}

namespace {
std::vector<Span> combine_spans(const std::vector<Span>* a, const std::vector<Span>* b, int mode) {
  static const std::vector<Span> none;
  const std::vector<Span>& A = a ? *a : none;
  const std::vector<Span>& B = b ? *b : none;
  std::vector<int> xs;
  for (const Span& s : A) xs.insert(xs.end(), {s.x0, s.x1});
  for (const Span& s : B) xs.insert(xs.end(), {s.x0, s.x1});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  auto in = [](const std::vector<Span>& v, int x) {
    for (const Span& s : v)
      if (x >= s.x0 && x < s.x1) return true;
    return false;
  };
  std::vector<Span> out;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    bool ia = in(A, xs[i]), ib = in(B, xs[i]), v;
    switch (mode) {
      case RGN_AND:
        v = ia && ib;
        break;
      case RGN_OR:
        v = ia || ib;
        break;
      case RGN_XOR:
        v = ia != ib;
        break;
      case RGN_DIFF:
        v = ia && !ib;
        break;
      default:
        v = ia;
        break;
    }
    if (!v) continue;
    if (!out.empty() && out.back().x1 == xs[i])
      out.back().x1 = xs[i + 1];
    else
      out.push_back({xs[i], xs[i + 1]});
  }
  return out;
}
}  // namespace

RegionData region_combine(const RegionData& a, const RegionData& b, int mode) {
  std::vector<int> ys;
  for (const Band& x : a.bands) ys.insert(ys.end(), {x.y0, x.y1});
  for (const Band& x : b.bands) ys.insert(ys.end(), {x.y0, x.y1});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  RegionData out;
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    std::vector<Span> s = combine_spans(a.row(ys[i]), b.row(ys[i]), mode);
    if (s.empty()) continue;
    if (!out.bands.empty() && out.bands.back().y1 == ys[i] && out.bands.back().spans == s)
      out.bands.back().y1 = ys[i + 1];
    else
      out.bands.push_back({ys[i], ys[i + 1], std::move(s)});
  }
  return out;
}

namespace {
int complexity(const RegionData& r) {
  if (r.empty()) return NULLREGION;
  return r.is_rect() ? SIMPLEREGION : COMPLEXREGION;
}
HRGN new_region(RegionData d) {
  auto obj = std::make_unique<RegionObj>();
  obj->data = std::move(d);
  return handle_of<HRGN>(register_object(std::move(obj)));
}
}  // namespace

}  // namespace ym_win::detail

using namespace ym_win::detail;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return new_region(region_rect(left, top, right, bottom));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygon_count,
                          int fill_mode) {
  if (!points || !counts || polygon_count <= 0) return nullptr;
  if (fill_mode != ALTERNATE && fill_mode != WINDING) return nullptr;
  std::vector<Figure> figs;
  const POINT* p = points;
  for (int i = 0; i < polygon_count; ++i) {
    if (counts[i] < 0) return nullptr;
    Figure f;
    f.closed = true;
    // Coordinates are clamped to the region range first, as for rectangles, so that the
    // work (rows scanned, bands made) is bounded by the range, however far out they lie.
    for (int k = 0; k < counts[i]; ++k)
      f.points.push_back({double(std::clamp(p[k].x, -kRegionLimit, kRegionLimit)),
                          double(std::clamp(p[k].y, -kRegionLimit, kRegionLimit))});
    p += counts[i];
    figs.push_back(std::move(f));
  }
  return new_region(region_from_figures(figs, fill_mode));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode) {
  return CreatePolyPolygonRgn(points, &count, 1, fill_mode);
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  auto* d = lookup_as<RegionObj>(dest, Kind::region);
  auto* a = lookup_as<RegionObj>(src1, Kind::region);
  if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY) {
    d->data = a->data;
    return complexity(d->data);
  }
  auto* b = lookup_as<RegionObj>(src2, Kind::region);
  if (!b) return ERROR;
  d->data = region_combine(a->data, b->data, mode);
  return complexity(d->data);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  auto* r = lookup_as<RegionObj>(region, Kind::region);
  return r && r->data.contains(x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, LPRECT rect) {
  auto* r = lookup_as<RegionObj>(region, Kind::region);
  if (!r || !rect) return ERROR;
  *rect = r->data.box();
  return complexity(r->data);
}
