// Regions in band form and the region calls (CreateRectRgn, CreatePolygonRgn,
// CreatePolyPolygonRgn, CombineRgn, PtInRegion, GetRgnBox).
#include <algorithm>
#include <climits>

#include "platform/win/gdi_core_p.h"

namespace ym_win::detail {

SpanRow RegionData::row(int y) const {
  auto it = std::upper_bound(bands.begin(), bands.end(), y,
                             [](int v, const Band& b) { return v < b.y1; });
  if (it == bands.end() || y < it->y0) return {};
  return spans_of(*it);
}

bool RegionData::contains(int x, int y) const {
  SpanRow r = row(y);
  auto it = std::upper_bound(r.begin(), r.end(), x, [](int v, const Span& s) { return v < s.x1; });
  return it != r.end() && x >= it->x0;
}

void RegionData::close_band(int y0, int y1, std::size_t first) {
  const std::size_t count = spans.size() - first;
  if (count == 0 || y0 >= y1) {
    spans.resize(first);
    return;
  }
  if (!bands.empty()) {
    Band& up = bands.back();
    if (up.y1 == y0 && up.count == count &&
        std::equal(spans.begin() + first, spans.end(), spans.begin() + up.first)) {
      up.y1 = y1;
      bounds.bottom = y1;
      spans.resize(first);
      return;
    }
  }
  const Span& lo = spans[first];
  const Span& hi = spans.back();
  if (bands.empty()) {
    bounds = RECT{lo.x0, y0, hi.x1, y1};
  } else {
    bounds.left = std::min(bounds.left, lo.x0);
    bounds.right = std::max(bounds.right, hi.x1);
    bounds.bottom = y1;
  }
  bands.push_back({y0, y1, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)});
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
  if (left < right && top < bottom) {
    r.spans.push_back({left, right});
    r.close_band(top, bottom, 0);
  }
  return r;
}

namespace {
// Whether a point inside (in_a) or outside region a, and inside (in_b) or outside b,
// belongs to the combination.
template <int M>
bool keep(bool in_a, bool in_b) {
  if constexpr (M == RGN_AND) return in_a && in_b;
  if constexpr (M == RGN_OR) return in_a || in_b;
  if constexpr (M == RGN_XOR) return in_a != in_b;
  return in_a && !in_b;  // RGN_DIFF
}

// Appends to `out` the spans of one row combined from the rows `a` and `b`: a single
// left-to-right walk over both rows' edges (edge k of a row is x0 of span k/2 for even
// k, x1 for odd k; past an odd count of edges a point is inside), so linear in their
// spans. Region coordinates lie within +-kRegionLimit, so INT_MAX marks a row with no
// edge left.
template <int M>
void combine_row(SpanRow a, SpanRow b, std::vector<Span>& out, std::size_t first) {
  const std::size_t na = 2 * a.size(), nb = 2 * b.size();
  std::size_t ka = 0, kb = 0;
  bool open = false;
  int start = 0;
  while (ka < na || kb < nb) {
    const int ea = ka < na ? ((ka & 1) ? a[ka >> 1].x1 : a[ka >> 1].x0) : INT_MAX;
    const int eb = kb < nb ? ((kb & 1) ? b[kb >> 1].x1 : b[kb >> 1].x0) : INT_MAX;
    const int x = std::min(ea, eb);
    ka += ea == x;
    kb += eb == x;
    const bool v = keep<M>((ka & 1) != 0, (kb & 1) != 0);
    if (v == open) continue;
    open = v;
    if (v) {
      start = x;
    } else if (x > start) {
      if (out.size() > first && out.back().x1 == start)
        out.back().x1 = x;  // spans that touch become one
      else
        out.push_back({start, x});
    }
  }
}

std::size_t skip_to(const std::vector<Band>& v, std::size_t from, long long y) {
  return static_cast<std::size_t>(
      std::upper_bound(v.begin() + static_cast<std::ptrdiff_t>(from), v.end(), y,
                       [](long long yy, const Band& band) { return yy < band.y1; }) -
      v.begin());
}

// One top-down walk over both band lists: each stretch of rows between two band edges of
// either region is combined once, and the bands of the result are closed as they come
// (joined with the band above when equal). Where only one region has rows, they are
// copied or, when the mode drops them, skipped by a binary search.
template <int M>
void combine_regions(const RegionData& a, const RegionData& b, RegionData& out) {
  out.bands.clear();  // the arrays keep their room for the new result
  out.spans.clear();
  const std::size_t na = a.bands.size(), nb = b.bands.size();
  out.bands.reserve(na + nb);
  out.spans.reserve(a.spans.size() + b.spans.size());
  std::size_t i = 0, j = 0;
  long long y = LLONG_MIN;
  while (i < na || j < nb) {
    const bool live_a = i < na && a.bands[i].y0 <= y;
    const bool live_b = j < nb && b.bands[j].y0 <= y;
    if (!live_a && !live_b) {
      // Neither covers row y: go to the next band's top.
      y = std::min(i < na ? a.bands[i].y0 : LLONG_MAX, j < nb ? b.bands[j].y0 : LLONG_MAX);
      continue;
    }
    if (live_a != live_b && !keep<M>(live_a, live_b)) {
      // These rows give nothing until the other region starts again.
      if (live_a) {
        if (j >= nb) break;
        y = b.bands[j].y0;
        i = skip_to(a.bands, i, y);
      } else {
        if (i >= na) break;
        y = a.bands[i].y0;
        j = skip_to(b.bands, j, y);
      }
      continue;
    }
    long long next = LLONG_MAX;
    if (i < na) next = std::min<long long>(next, live_a ? a.bands[i].y1 : a.bands[i].y0);
    if (j < nb) next = std::min<long long>(next, live_b ? b.bands[j].y1 : b.bands[j].y0);
    const std::size_t first = out.spans.size();
    if (live_a && live_b) {
      combine_row<M>(a.spans_of(a.bands[i]), b.spans_of(b.bands[j]), out.spans, first);
    } else {
      SpanRow alone = live_a ? a.spans_of(a.bands[i]) : b.spans_of(b.bands[j]);
      out.spans.insert(out.spans.end(), alone.begin(), alone.end());
    }
    out.close_band(static_cast<int>(y), static_cast<int>(next), first);
    y = next;
    if (i < na && a.bands[i].y1 <= y) ++i;
    if (j < nb && b.bands[j].y1 <= y) ++j;
  }
  if (out.bands.capacity() > 2 * out.bands.size() + 64) out.bands.shrink_to_fit();
  if (out.spans.capacity() > 2 * out.spans.size() + 64) out.spans.shrink_to_fit();
}
}  // namespace

void region_combine_into(const RegionData& a, const RegionData& b, int mode, RegionData& out) {
  if (&a == &b) {
    // A region with itself: AND and OR give it back, XOR and DIFF nothing.
    if (mode == RGN_XOR || mode == RGN_DIFF) {
      out.bands.clear();
      out.spans.clear();
    } else {
      out = a;
    }
    return;
  }
  switch (mode) {
    case RGN_AND:
      return combine_regions<RGN_AND>(a, b, out);
    case RGN_OR:
      return combine_regions<RGN_OR>(a, b, out);
    case RGN_XOR:
      return combine_regions<RGN_XOR>(a, b, out);
    case RGN_DIFF:
      return combine_regions<RGN_DIFF>(a, b, out);
    default:
      out = a;
  }
}

RegionData region_combine(const RegionData& a, const RegionData& b, int mode) {
  RegionData out;
  region_combine_into(a, b, mode, out);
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
  if (d != a && d != b)
    region_combine_into(a->data, b->data, mode, d->data);  // reuses the destination's room
  else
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
