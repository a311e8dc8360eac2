#include "fonts/ym_ttf_outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_spline.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/gdi.h"

namespace {

std::int32_t raw_of(FIXED f) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint16_t>(f.value)) << 16 | f.fract);
}

FIXED fixed_of(std::int32_t raw) {
  FIXED f;
  f.fract = static_cast<WORD>(static_cast<std::uint32_t>(raw) & 0xFFFFu);
  f.value = static_cast<short>(raw >> 16);
  return f;
}

POINT round_point(POINTFX p) {
  return POINT{RoundFixed(p.x), RoundFixed(p.y)};
}

POINTFX midpoint(POINTFX a, POINTFX b) {
  return POINTFX{fixed_of(MidpointFixed(raw_of(a.x), raw_of(b.x))),
                 fixed_of(MidpointFixed(raw_of(a.y), raw_of(b.y)))};
}

// The runs, over their points as an array (n > 0). Each writes three points per cubic
// segment and answers how many it wrote.

int line_run(POINT* out, POINTFX start, const POINTFX* pts, int n) {
  POINT s = round_point(start);
  int w = 0;
  for (int i = 0; i < n; ++i) {
    const POINT p = round_point(pts[i]);
    POINT seg[4];
    MakeBezierFromLine(seg, s, p);
    out[w++] = seg[1];
    out[w++] = seg[2];
    out[w++] = seg[3];
    s = p;
  }
  return w;
}

int quad_run(POINT* out, POINTFX start, const POINTFX* pts, int n) {
  // One point is no quadratic segment (it needs a control and an end): it is taken as
  // the end of a straight one, so the contour stays connected.
  if (n == 1) return line_run(out, start, pts, 1);
  int w = 0;
  POINTFX abc[3] = {start, {}, {}};
  for (int i = 0; i + 1 < n;) {
    abc[1] = pts[i];
    if (i + 2 == n) {
      abc[2] = pts[i + 1];
      i += 2;
    } else {
      abc[2] = midpoint(pts[i], pts[i + 1]);
      i += 1;
    }
    POINT seg[4];
    MakeBezierFromQBSpline(seg, abc);
    out[w++] = seg[1];
    out[w++] = seg[2];
    out[w++] = seg[3];
    abc[0] = abc[2];
  }
  return w;
}

// Cubic triples as they stand; one or two points left over are straight segments.
int cubic_run(POINT* out, POINTFX start, const POINTFX* pts, int n) {
  int w = 0;
  int i = 0;
  for (; i + 3 <= n; i += 3) {
    out[w++] = round_point(pts[i]);
    out[w++] = round_point(pts[i + 1]);
    out[w++] = round_point(pts[i + 2]);
  }
  if (i < n) w += line_run(out + w, i > 0 ? pts[i - 1] : start, pts + i, n - i);
  return w;
}

template <class T>
T read_at(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

// ---- Fixed point ---------------------------------------------------------------------------

FIXED FloatToFixed(double d) {
  const double scaled = std::trunc(d * 65536.0);
  std::int32_t raw = 0;
  if (scaled >= 2147483647.0)
    raw = 2147483647;
  else if (scaled <= -2147483648.0)
    raw = -2147483647 - 1;
  else if (scaled == scaled)  // NaN stays 0
    raw = static_cast<std::int32_t>(scaled);
  return fixed_of(raw);
}

double mapFXY(FIXED f) {
  return raw_of(f) / 65536.0;
}

int RoundFixed(FIXED f) {
  // value is the whole part (v >> 16); the top bit of fract is bit 15 of v.
  return f.value + (f.fract >> 15);
}

int MidpointFixed(int a, int b) {
  return static_cast<int>((static_cast<long long>(a) + b) / 2);
}

// ---- Run samplers ----------------------------------------------------------------------------

void GetTTPrimLine(int, Gx_Pt, double xoff, double yoff, const POINTFX* pts, int count,
                   Gx_Pt_List* out) {
  if (!pts || !out) return;
  for (int i = 0; i < count; ++i) out->add(Gx_Pt(mapFXY(pts[i].x) + xoff, yoff - mapFXY(pts[i].y)));
}

void GetTTPrimQSPLine(int, Gx_Pt, double xoff, double yoff, const POINTFX* pts, int count,
                      Gx_Pt_List* out, Gx_Pt start) {
  if (!pts || !out || count <= 0) return;
  const int n = count + 1;
  // Index 0 of both arrays is not used (the spline numbers its points from 1). The
  // builder calls this per run: the arrays are kept between calls.
  static thread_local std::vector<Gx_Pt> ctrl, samples;
  ctrl.resize(static_cast<std::size_t>(n) + 1);
  ctrl[1] = start;
  double length = 0;
  for (int i = 0; i < count; ++i) {
    ctrl[i + 2] = Gx_Pt(mapFXY(pts[i].x) + xoff, yoff - mapFXY(pts[i].y));
    length += std::hypot(ctrl[i + 2].x - ctrl[i + 1].x, ctrl[i + 2].y - ctrl[i + 1].y);
  }
  // Five samples per unit of polygon length, at least two per control point and at most
  // twenty; compared as doubles, so that a huge or undefined length cannot overflow the
  // whole-number conversion.
  const double t = length * 5.0;
  int m = 2 * n;
  if (t >= 2.0 * n) m = static_cast<int>(std::min(std::trunc(t), 20.0));
  samples.resize(static_cast<std::size_t>(m) + 1);
  if (!CSpline_Ctrl::bspline2D(ctrl.data(), n, samples.data(), m)) return;
  for (int i = 2; i <= m; ++i) out->add(samples[i]);
}

// ---- Cubic segments ----------------------------------------------------------------------------

int MakeBezierFromLine(POINT* out, POINT a, POINT b) {
  out[0] = a;
  out[1] = b;
  out[2] = a;
  out[3] = b;
  return 4;
}

int MakeBezierFromQBSpline(POINT* out, const POINTFX* abc) {
  const POINT s = round_point(abc[0]);
  const POINT q = round_point(abc[1]);
  const POINT e = round_point(abc[2]);
  out[0] = s;
  out[1] = POINT{s.x + 2 * (q.x - s.x) / 3, s.y + 2 * (q.y - s.y) / 3};
  out[2] = POINT{q.x + (e.x - q.x) / 3, q.y + (e.y - q.y) / 3};
  out[3] = e;
  return 4;
}

int AppendPolyLineToBezier(POINT* out, POINTFX start, const TTPOLYCURVE* run) {
  if (!out || !run || run->cpfx == 0) return 0;
  return line_run(out, start, run->apfx, run->cpfx);
}

int AppendQuadBSplineToBezier(POINT* out, POINTFX start, const TTPOLYCURVE* run) {
  if (!out || !run || run->cpfx == 0) return 0;
  return quad_run(out, start, run->apfx, run->cpfx);
}

int CloseContour(POINT* pts, unsigned count) {
  if (!pts || count == 0) return 0;
  POINT seg[4];
  MakeBezierFromLine(seg, pts[count - 1], pts[0]);
  pts[count] = seg[1];
  pts[count + 1] = seg[2];
  pts[count + 2] = seg[3];
  return 3;
}

// ---- YM_TTF_Outline ------------------------------------------------------------------------

const YM_TTF_Contour* YM_TTF_Outline::GetContour(int i) const {
  if (i < 0 || i >= GetContourCount()) return nullptr;
  return &contours_[static_cast<std::size_t>(i)];
}

int YM_TTF_Outline::Create(const TTPOLYGONHEADER* buffer, unsigned long size) {
  if (!buffer) return 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
  constexpr std::size_t kHeader = sizeof(TTPOLYGONHEADER);  // 16
  constexpr std::size_t kRunHeader = 4;                     // wType, cpfx
  constexpr std::size_t kPoint = sizeof(POINTFX);           // 8
  std::vector<POINTFX> run;                                 // one run's points, reused

  bool damaged = false;
  std::size_t off = 0;
  while (!damaged && size - off >= kHeader) {
    const auto polygon = read_at<TTPOLYGONHEADER>(bytes + off);
    if (polygon.dwType != TT_POLYGON_TYPE) break;
    // A byte count below one header (0 would never move on) or past the buffer ends
    // the outline.
    if (polygon.cb < kHeader || polygon.cb > size - off) break;
    const std::size_t end = off + polygon.cb;

    YM_TTF_Contour contour;
    // At most three points per record point, the start and a closing segment.
    contour.points.reserve((polygon.cb - kHeader) / kPoint * 3 + 4);
    contour.points.push_back(round_point(polygon.pfxStart));
    POINTFX current = polygon.pfxStart;
    std::size_t pos = off + kHeader;
    while (pos < end) {
      if (end - pos < kRunHeader) {
        damaged = true;
        break;
      }
      const auto type = read_at<WORD>(bytes + pos);
      const auto count = read_at<WORD>(bytes + pos + 2);
      if ((end - pos - kRunHeader) / kPoint < count) {  // points past the polygon
        damaged = true;
        break;
      }
      if (count > 0 &&
          (type == TT_PRIM_LINE || type == TT_PRIM_QSPLINE || type == TT_PRIM_CSPLINE)) {
        run.resize(count);
        std::memcpy(run.data(), bytes + pos + kRunHeader, count * kPoint);
        const std::size_t at = contour.points.size();
        contour.points.resize(at + 3u * count);
        POINT* out = contour.points.data() + at;
        int written = 0;
        if (type == TT_PRIM_LINE)
          written = line_run(out, current, run.data(), count);
        else if (type == TT_PRIM_QSPLINE)
          written = quad_run(out, current, run.data(), count);
        else
          written = cubic_run(out, current, run.data(), count);
        contour.points.resize(at + static_cast<std::size_t>(written));
        current = run[count - 1u];
      }
      pos += kRunHeader + count * kPoint;
    }

    std::vector<POINT>& pts = contour.points;
    const POINT first = pts.front(), last = pts.back();
    if (last.x != first.x || last.y != first.y) {
      const std::size_t n = pts.size();
      pts.resize(n + 3);
      CloseContour(pts.data(), static_cast<unsigned>(n));
    }
    for (POINT& p : pts) p.y = -p.y;
    contours_.push_back(std::move(contour));
    off = end;
  }
  return 1;
}

// ---- Outlines of the selected font -----------------------------------------------------------

YM_TTF_Outline* CreateOutline(HDC dc, long code) {
  MAT2 identity{};
  identity.eM11.value = 1;
  identity.eM22.value = 1;
  GLYPHMETRICS gm{};
  const auto ucode = static_cast<UINT>(code);
  const DWORD size = GetGlyphOutlineA(dc, ucode, GGO_NATIVE, &gm, 0, nullptr, &identity);
  if (size == GDI_ERROR) return nullptr;
  auto* outline = new YM_TTF_Outline();
  if (size == 0) return outline;  // a glyph without contours
  std::vector<unsigned char> buffer(size);
  const DWORD got = GetGlyphOutlineA(dc, ucode, GGO_NATIVE, &gm, size, buffer.data(), &identity);
  if (got == GDI_ERROR) {
    delete outline;
    return nullptr;
  }
  outline->Create(reinterpret_cast<const TTPOLYGONHEADER*>(buffer.data()), std::min(got, size));
  return outline;
}

YM_TTF_Outline* CreateOutline(HDC dc, const char* ch) {
  if (!ch) return nullptr;
  const auto* b = reinterpret_cast<const unsigned char*>(ch);
  const long code = (b[0] && b[1] && !b[2]) ? b[0] * 256L + b[1] : b[0];
  return CreateOutline(dc, code);
}

void ttfrender_to_ptsets(HDC, const YM_TTF_Outline* outline, Gx_Void_List& out, Gx_Pt& extent) {
  if (!outline) return;
  double max_x = 0, max_y = 0;
  for (int i = 0; i < outline->GetContourCount(); ++i) {
    auto* list = new Gx_Pt_List();
    for (const POINT& p : outline->GetContour(i)->points) {
      const double x = p.x, y = -static_cast<double>(p.y);
      list->add(Gx_Pt(x, y));
      max_x = std::max(max_x, x);
      max_y = std::max(max_y, y);
    }
    out.add(list);
  }
  extent.x = max_x;
  extent.y = max_y;
}
