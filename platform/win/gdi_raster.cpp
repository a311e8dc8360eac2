// The rasteriser of the software GDI: clipped Bresenham lines (last pixel left out),
// scanline polygon fills (ALTERNATE / WINDING, pixel centres sampled, so right and
// bottom edges stay out), wide round pens as a union of capsules, and the one
// pixel-write point applying the sixteen ROP2 modes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/win/gdi_core_p.h"

namespace ym_win::detail {

std::uint32_t to_pixel(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
COLORREF to_colorref(std::uint32_t p) {
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

namespace {

// The pixel-write point: d = destination pixel, s = pen or brush colour.
template <int R>
inline std::uint32_t rop2(std::uint32_t d, std::uint32_t s) {
  std::uint32_t r;
  if constexpr (R == R2_BLACK)
    r = 0;
  else if constexpr (R == R2_NOTMERGEPEN)
    r = ~(s | d);
  else if constexpr (R == R2_MASKNOTPEN)
    r = ~s & d;
  else if constexpr (R == R2_NOTCOPYPEN)
    r = ~s;
  else if constexpr (R == R2_MASKPENNOT)
    r = s & ~d;
  else if constexpr (R == R2_NOT)
    r = ~d;
  else if constexpr (R == R2_XORPEN)
    r = s ^ d;
  else if constexpr (R == R2_NOTMASKPEN)
    r = ~(s & d);
  else if constexpr (R == R2_MASKPEN)
    r = s & d;
  else if constexpr (R == R2_NOTXORPEN)
    r = ~(s ^ d);
  else if constexpr (R == R2_NOP)
    r = d;
  else if constexpr (R == R2_MERGENOTPEN)
    r = ~s | d;
  else if constexpr (R == R2_COPYPEN)
    r = s;
  else if constexpr (R == R2_MERGEPENNOT)
    r = s | ~d;
  else if constexpr (R == R2_MERGEPEN)
    r = s | d;
  else
    r = 0xFFFFFFu;
  return r & 0xFFFFFFu;
}

template <int R>
using RopC = std::integral_constant<int, R>;

template <class F>
void with_rop(int rop, F&& f) {
  switch (rop) {
    case 1:
      f(RopC<1>{});
      break;
    case 2:
      f(RopC<2>{});
      break;
    case 3:
      f(RopC<3>{});
      break;
    case 4:
      f(RopC<4>{});
      break;
    case 5:
      f(RopC<5>{});
      break;
    case 6:
      f(RopC<6>{});
      break;
    case 7:
      f(RopC<7>{});
      break;
    case 8:
      f(RopC<8>{});
      break;
    case 9:
      f(RopC<9>{});
      break;
    case 10:
      f(RopC<10>{});
      break;
    case 11:
      break;  // R2_NOP writes nothing
    case 12:
      f(RopC<12>{});
      break;
    case 14:
      f(RopC<14>{});
      break;
    case 15:
      f(RopC<15>{});
      break;
    case 16:
      f(RopC<16>{});
      break;
    default:
      f(RopC<13>{});
      break;
  }
}

// Dash patterns of one-pixel pens, in pixels: on, off, on, off ...
struct Pattern {
  int n;
  int len[6];
  int period;
};
const Pattern* pattern_of(int style) {
  static const Pattern dash{2, {18, 6}, 24};
  static const Pattern dot{2, {3, 3}, 6};
  static const Pattern dashdot{4, {9, 6, 3, 6}, 24};
  static const Pattern dashdotdot{6, {9, 3, 3, 3, 3, 3}, 24};
  switch (style) {
    case PS_DASH:
      return &dash;
    case PS_DOT:
      return &dot;
    case PS_DASHDOT:
      return &dashdot;
    case PS_DASHDOTDOT:
      return &dashdotdot;
    default:
      return nullptr;
  }
}
bool pattern_on(const Pattern& p, long long pos) {
  int m = static_cast<int>(((pos % p.period) + p.period) % p.period);
  for (int i = 0; i < p.n; ++i) {
    if (m < p.len[i]) return (i % 2) == 0;
    m -= p.len[i];
  }
  return true;
}

using i128 = __int128;
i128 floor_div(i128 a, i128 b) {  // b > 0
  i128 q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}
i128 ceil_div(i128 a, i128 b) {
  return -floor_div(-a, b);
}
long long floor_div64(long long a, long long b) {  // b > 0
  long long q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}
long long ceil_div64(long long a, long long b) {
  return -floor_div64(-a, b);
}
// Below this every product the clipping forms (2 dM K, with |K| and dM under 2^30) fits
// in 64 bits, so the common case needs no 128-bit division.
constexpr long long kSmall = 1LL << 30;

// Bresenham in major/minor form. Pixel i (0 <= i < n) sits at major a_M + sM*i and minor
// a_m + sm*k(i), k(i) = floor((2*i*dm + dM) / (2*dM)).
struct LineSetup {
  long long lo = 0, hi = 0;  // pixel range to draw
  long long err = 0;         // error at lo, in [0, 2dM)
  long long inc = 0, dec = 0;
  int x = 0, y = 0;  // pixel at lo
  int sx_major = 0, sy_major = 0, sx_minor = 0, sy_minor = 0;
};

// Clips pixel index range so that major in [cmin,cmax) and minor in [mmin,mmax).
void clip_range(long long aM, int sM, long long dM, long long am, int sm, long long dm,
                long long cmin, long long cmax, long long mmin, long long mmax, long long& lo,
                long long& hi) {
  long long l, h;
  if (sM > 0) {
    l = cmin - aM;
    h = cmax - aM;
  } else {
    l = aM - cmax + 1;
    h = aM - cmin + 1;
  }
  lo = std::max(lo, l);
  hi = std::min(hi, h);
  i128 K0, K1;
  if (sm > 0) {
    K0 = mmin - am;
    K1 = mmax - 1 - am;
  } else {
    K0 = am - mmax + 1;
    K1 = am - mmin;
  }
  if (dm == 0) {
    if (K0 > 0 || K1 < 0) hi = lo;
    return;
  }
  i128 ilo, ihi;
  if (dM < kSmall && K0 > -kSmall && K0 < kSmall && K1 > -kSmall && K1 < kSmall) {
    const auto k0 = static_cast<long long>(K0), k1 = static_cast<long long>(K1);
    ilo = ceil_div64(2 * dM * k0 - dM, 2 * dm);
    ihi = ceil_div64(2 * dM * (k1 + 1) - dM, 2 * dm);
  } else {
    ilo = ceil_div(2 * (i128)dM * K0 - dM, 2 * (i128)dm);
    ihi = ceil_div(2 * (i128)dM * (K1 + 1) - dM, 2 * (i128)dm);
  }
  if (ilo > lo) lo = ilo > hi ? hi : static_cast<long long>(ilo);
  if (ihi < hi) hi = ihi < lo ? lo : static_cast<long long>(ihi);
}

// The fixed-point form of the minor step: pixel j of a run sits floor(A_j / 2^kDdaShift)
// minor steps from the first, A_j = j * S + E with S and E the run's slope and start
// error rounded up to kDdaShift fraction bits. The Bresenham minor offset is
// floor((err + j * inc) / dec), a fraction with denominator dec = 2 dM whose part after
// the point is never above 1 - 1 / dec; rounding up adds less than (j + 1) / 2^kDdaShift,
// which stays below 1 / dec while dec * count <= 2^kDdaShift, so both floors agree pixel
// for pixel. Unlike the error walk, whose compare-and-subtract every next pixel waits
// on, each pixel's address here depends on the previous one by two adds only.
constexpr int kDdaShift = 42;
constexpr long long kDdaMaxRun = 1LL << 20;  // dec * count <= 2^21 * 2^20 < 2^42

template <int R>
void run_fast(std::uint32_t* p, std::ptrdiff_t stepM, std::ptrdiff_t stepm, long long count,
              long long err, long long inc, long long dec, std::uint32_t c) {
  if (dec <= 2 * kDdaMaxRun && count <= kDdaMaxRun) {
    // v <= dec <= 2^21, so v * 2^42 fits in 64 bits.
    const auto ud = static_cast<std::uint64_t>(dec);
    const auto div_up = [ud](long long v) {
      return ((static_cast<std::uint64_t>(v) << kDdaShift) + ud - 1) / ud;
    };
    const std::uint64_t slope = div_up(inc);
    // An unclipped run starts half way (err = dM), which needs no division.
    std::uint64_t a = 2 * err == dec ? std::uint64_t{1} << (kDdaShift - 1) : div_up(err);
    for (; count > 0; --count) {
      std::uint32_t* q = p + static_cast<std::ptrdiff_t>(a >> kDdaShift) * stepm;
      *q = rop2<R>(*q, c);
      a += slope;
      p += stepM;
    }
    return;
  }
  for (; count > 0; --count) {
    *p = rop2<R>(*p, c);
    err += inc;
    // Branch-free minor step: slopes of random lines defeat branch prediction.
    bool step = err >= dec;
    err -= step ? dec : 0;
    p += stepM + (step ? stepm : 0);
  }
}

template <int R>
void run_slow(const Target& t, const LineSetup& s, std::uint32_t c, LineStyle* style,
              const Pattern* pat) {
  int x = s.x, y = s.y;
  long long err = s.err;
  for (long long i = s.lo; i < s.hi; ++i) {
    if (!t.region || t.region->contains(x, y)) {
      std::uint32_t* p = t.row0 + y * t.stride + x;
      if (!pat || pattern_on(*pat, style->phase + i))
        *p = rop2<R>(*p, c);
      else if (style->opaque)
        *p = rop2<R>(*p, style->bk);
    }
    x += s.sx_major;
    y += s.sy_major;
    err += s.inc;
    if (err >= s.dec) {
      err -= s.dec;
      x += s.sx_minor;
      y += s.sy_minor;
    }
  }
}

}  // namespace

namespace {
template <int R>
inline void line_one(const Target& t, POINT a, POINT b, std::uint32_t color, LineStyle* style,
                     const Pattern* pat, bool slow) {
  long long dx = (long long)b.x - a.x, dy = (long long)b.y - a.y;
  long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  long long n = std::max(adx, ady);
  if (n == 0) return;
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  bool xmajor = adx >= ady;
  LineSetup s;
  s.lo = 0;
  s.hi = n;
  long long dM = xmajor ? adx : ady, dm = xmajor ? ady : adx;
  s.inc = 2 * dm;
  s.dec = 2 * dM;
  bool inside = a.x >= t.box.left && a.x < t.box.right && a.y >= t.box.top && a.y < t.box.bottom &&
                b.x >= t.box.left && b.x < t.box.right && b.y >= t.box.top && b.y < t.box.bottom;
  if (!inside) {
    if (xmajor)
      clip_range(a.x, sx, dM, a.y, sy, dm, t.box.left, t.box.right, t.box.top, t.box.bottom, s.lo,
                 s.hi);
    else
      clip_range(a.y, sy, dM, a.x, sx, dm, t.box.top, t.box.bottom, t.box.left, t.box.right, s.lo,
                 s.hi);
  }
  if (s.lo < s.hi) {
    long long minor = 0;
    if (s.lo == 0) {
      s.err = dM;  // k(0) = 0; no wide division on the common unclipped path
    } else if (dM < kSmall) {
      // 0 <= lo < dM, so the numerator stays under 2^62.
      const long long num = 2 * s.lo * dm + dM;
      minor = num / (2 * dM);
      s.err = num - minor * 2 * dM;
    } else {
      i128 num = 2 * (i128)s.lo * dm + dM;
      i128 k = floor_div(num, 2 * (i128)dM);
      s.err = static_cast<long long>(num - k * 2 * (i128)dM);
      minor = static_cast<long long>(k);
    }
    long long major = s.lo;
    if (xmajor) {
      s.x = static_cast<int>(a.x + sx * major);
      s.y = static_cast<int>(a.y + sy * minor);
      s.sx_major = sx;
      s.sy_minor = sy;
    } else {
      s.y = static_cast<int>(a.y + sy * major);
      s.x = static_cast<int>(a.x + sx * minor);
      s.sy_major = sy;
      s.sx_minor = sx;
    }
    if (slow) {
      run_slow<R>(t, s, color, style, pat);
    } else {
      std::uint32_t* p = t.row0 + s.y * t.stride + s.x;
      std::ptrdiff_t stepM = xmajor ? sx : sy * t.stride;
      std::ptrdiff_t stepm = xmajor ? sy * t.stride : sx;
      run_fast<R>(p, stepM, stepm, s.hi - s.lo, s.err, s.inc, s.dec, color);
    }
  }
  if (style) style->phase += n;
}

}  // namespace

void raster_line(const Target& t, POINT a, POINT b, std::uint32_t color, LineStyle* style) {
  if (!t.valid()) {
    if (style)
      style->phase += std::max(std::llabs((long long)b.x - a.x), std::llabs((long long)b.y - a.y));
    return;
  }
  const Pattern* pat = style ? pattern_of(style->style) : nullptr;
  bool slow = pat || (t.region && !t.region->is_rect());
  with_rop(t.rop, [&](auto r) { line_one<decltype(r)::value>(t, a, b, color, style, pat, slow); });
}

void raster_polyline(const Target& t, const POINT* pts, int count, std::uint32_t color,
                     LineStyle* style) {
  if (!t.valid() || count < 2) return;
  const Pattern* pat = style ? pattern_of(style->style) : nullptr;
  bool slow = pat || (t.region && !t.region->is_rect());
  with_rop(t.rop, [&](auto r) {
    for (int i = 0; i + 1 < count; ++i)
      line_one<decltype(r)::value>(t, pts[i], pts[i + 1], color, style, pat, slow);
  });
}

void raster_polylines(const Target& t, const POINT* pts, const DWORD* counts, DWORD polylines,
                      std::uint32_t color) {
  if (!t.valid()) return;
  const bool slow = t.region && !t.region->is_rect();
  with_rop(t.rop, [&](auto r) {
    constexpr int R = decltype(r)::value;
    const POINT* p = pts;
    for (DWORD k = 0; k < polylines; ++k) {
      const int count = static_cast<int>(counts[k]);
      for (int i = 0; i + 1 < count; ++i) {
        const POINT a = p[i], b = p[i + 1];
        // The common case in a few instructions: both ends inside a rectangular clip, so
        // no clipping, and a run short enough for the fixed-point step from its start
        // (the half-way error of pixel 0). The same pixels as line_one draws.
        if (!slow && a.x >= t.box.left && a.x < t.box.right && a.y >= t.box.top &&
            a.y < t.box.bottom && b.x >= t.box.left && b.x < t.box.right && b.y >= t.box.top &&
            b.y < t.box.bottom) {
          const long dx = static_cast<long>(b.x) - a.x, dy = static_cast<long>(b.y) - a.y;
          const long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
          const bool xmajor = adx >= ady;
          const long dM = xmajor ? adx : ady, dm = xmajor ? ady : adx;
          if (dM == 0) continue;
          if (dM <= kDdaMaxRun) {
            const std::ptrdiff_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -t.stride : t.stride;
            const std::ptrdiff_t stepM = xmajor ? sx : sy, stepm = xmajor ? sy : sx;
            // ceil(2 dm 2^kDdaShift / 2 dM), as run_fast's slope; dm <= 2^20 keeps it in 64 bits.
            const auto udM = static_cast<std::uint64_t>(dM);
            const std::uint64_t slope =
                ((static_cast<std::uint64_t>(dm) << kDdaShift) + udM - 1) / udM;
            std::uint64_t acc = std::uint64_t{1} << (kDdaShift - 1);
            std::uint32_t* q = t.row0 + a.y * t.stride + a.x;
            for (long j = 0; j < dM; ++j) {
              std::uint32_t* w = q + static_cast<std::ptrdiff_t>(acc >> kDdaShift) * stepm;
              *w = rop2<R>(*w, color);
              acc += slope;
              q += stepM;
            }
            continue;
          }
        }
        line_one<R>(t, a, b, color, nullptr, nullptr, slow);
      }
      p += count;
    }
  });
}

bool hatch_on(int hatch, int x, int y) {
  int mx = x & 7, my = y & 7;
  switch (hatch) {
    case HS_HORIZONTAL:
      return my == 0;
    case HS_VERTICAL:
      return mx == 0;
    case HS_FDIAGONAL:
      return mx == my;
    case HS_BDIAGONAL:
      return mx == 7 - my;
    case HS_CROSS:
      return mx == 0 || my == 0;
    case HS_DIAGCROSS:
      return mx == my || mx == 7 - my;
    default:
      return true;
  }
}

namespace {

template <int R>
void span_raw(const Target& t, int y, int x0, int x1, const Paint& paint) {
  std::uint32_t* p = t.row0 + y * t.stride;
  if (paint.hatch < 0) {
    if constexpr (R == R2_COPYPEN) {
      std::fill(p + x0, p + x1, paint.color);
    } else {
      for (int x = x0; x < x1; ++x) p[x] = rop2<R>(p[x], paint.color);
    }
    return;
  }
  for (int x = x0; x < x1; ++x) {
    if (hatch_on(paint.hatch, x, y))
      p[x] = rop2<R>(p[x], paint.color);
    else if (paint.opaque)
      p[x] = rop2<R>(p[x], paint.bk);
  }
}

template <int R>
void span_clipped(const Target& t, int y, long long x0, long long x1, const Paint& paint) {
  if (y < t.box.top || y >= t.box.bottom) return;
  if (x0 < t.box.left) x0 = t.box.left;
  if (x1 > t.box.right) x1 = t.box.right;
  if (x0 >= x1) return;
  if (!t.region || t.region->is_rect()) {
    span_raw<R>(t, y, static_cast<int>(x0), static_cast<int>(x1), paint);
    return;
  }
  for (const Span& s : t.region->row(y)) {
    long long a = std::max<long long>(x0, s.x0), b = std::min<long long>(x1, s.x1);
    if (a < b) span_raw<R>(t, y, static_cast<int>(a), static_cast<int>(b), paint);
  }
}

struct Edge {
  double x0, y0, x1, y1;
  double slope;
  int dir;
  long long row_first, row_end;  // rows whose centre lies in [ymin, ymax)
};

long long clamp_ll(double v, long long lo, long long hi) {
  if (!(v > static_cast<double>(lo))) return lo;
  if (!(v < static_cast<double>(hi))) return hi;
  return static_cast<long long>(v);
}

// Scanline fill; emit(y, x0, x1) receives half-open spans, rows top-down.
template <class Emit>
void scan_fill(const std::vector<Figure>& figures, int fill_mode, long long row_lo,
               long long row_hi, Emit&& emit) {
  std::vector<Edge> edges;
  for (const Figure& f : figures) {
    std::size_t n = f.points.size();
    if (n < 2) continue;
    for (std::size_t i = 0; i < n; ++i) {
      DPoint a = f.points[i], b = f.points[(i + 1) % n];
      if (a.y == b.y || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
          !std::isfinite(b.y))
        continue;
      Edge e;
      e.dir = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      e.x0 = a.x;
      e.y0 = a.y;
      e.x1 = b.x;
      e.y1 = b.y;
      e.slope = (b.x - a.x) / (b.y - a.y);
      e.row_first = clamp_ll(std::ceil(a.y - 0.5), row_lo, row_hi);
      e.row_end = clamp_ll(std::ceil(b.y - 0.5), row_lo, row_hi);
      if (e.row_first < e.row_end) edges.push_back(e);
    }
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const Edge& a, const Edge& b) { return a.row_first < b.row_first; });
  long long first = edges.front().row_first, last = first;
  for (const Edge& e : edges) last = std::max(last, e.row_end);
  std::vector<const Edge*> active;
  struct Cross {
    double x;
    int dir;
  };
  std::vector<Cross> xs;
  std::size_t next = 0;
  for (long long y = first; y < last; ++y) {
    while (next < edges.size() && edges[next].row_first <= y) active.push_back(&edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(),
                                [y](const Edge* e) { return e->row_end <= y; }),
                 active.end());
    if (active.empty()) {
      if (next < edges.size()) y = edges[next].row_first - 1;
      continue;
    }
    double Y = static_cast<double>(y) + 0.5;
    xs.clear();
    for (const Edge* e : active) xs.push_back({e->x0 + (Y - e->y0) * e->slope, e->dir});
    std::sort(xs.begin(), xs.end(), [](const Cross& a, const Cross& b) { return a.x < b.x; });
    int wind = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      wind += xs[i].dir;
      bool in = fill_mode == WINDING ? wind != 0 : (i % 2) == 0;
      if (!in) continue;
      std::size_t j = i + 1;
      if (fill_mode == WINDING) {
        // Extend over crossings that keep the winding number non-zero.
        while (j + 1 < xs.size() && wind + xs[j].dir != 0) {
          wind += xs[j].dir;
          ++j;
        }
      }
      long long a = clamp_ll(std::ceil(xs[i].x - 0.5), -(1LL << 40), 1LL << 40);
      long long b = clamp_ll(std::ceil(xs[j].x - 0.5), -(1LL << 40), 1LL << 40);
      if (a < b) emit(y, a, b);
      if (fill_mode == WINDING) i = j - 1;  // the loop step adds xs[j]'s direction
    }
  }
}

}  // namespace

void raster_span(const Target& t, int y, int x0, int x1, const Paint& paint) {
  if (!t.valid()) return;
  with_rop(t.rop, [&](auto r) { span_clipped<decltype(r)::value>(t, y, x0, x1, paint); });
}

void raster_rect(const Target& t, RECT r, const Paint& paint) {
  if (!t.valid()) return;
  long long top = std::max<long long>(r.top, t.box.top);
  long long bottom = std::min<long long>(r.bottom, t.box.bottom);
  long long left = std::max<long long>(r.left, t.box.left);
  long long right = std::min<long long>(r.right, t.box.right);
  if (top >= bottom || left >= right) return;
  if (t.rop == R2_COPYPEN && paint.hatch < 0 && (!t.region || t.region->is_rect())) {
    // Solid copy: fill one row, then copy it (string stores run at memset speed).
    std::uint32_t* first = t.row0 + top * t.stride + left;
    std::size_t n = static_cast<std::size_t>(right - left);
    std::fill(first, first + n, paint.color);
    for (long long y = top + 1; y < bottom; ++y)
      std::memcpy(t.row0 + y * t.stride + left, first, n * 4);
    return;
  }
  with_rop(t.rop, [&](auto rc) {
    for (long long y = top; y < bottom; ++y)
      span_clipped<decltype(rc)::value>(t, static_cast<int>(y), r.left, r.right, paint);
  });
}

void raster_fill(const Target& t, const std::vector<Figure>& figures, int fill_mode,
                 const Paint& paint) {
  if (!t.valid()) return;
  with_rop(t.rop, [&](auto r) {
    scan_fill(figures, fill_mode, t.box.top, t.box.bottom,
              [&](long long y, long long a, long long b) {
                span_clipped<decltype(r)::value>(t, static_cast<int>(y), a, b, paint);
              });
  });
}

RegionData region_from_figures(const std::vector<Figure>& figures, int fill_mode) {
  RegionData out;
  // Room for one band per row the figures span (each row of a slanted shape differs from
  // the next), so that the arrays do not grow by copying; trimmed at the end.
  double y_lo = 0, y_hi = 0;
  bool seen = false;
  for (const Figure& f : figures)
    for (const DPoint& p : f.points) {
      if (!std::isfinite(p.y)) continue;
      y_lo = seen ? std::min(y_lo, p.y) : p.y;
      y_hi = seen ? std::max(y_hi, p.y) : p.y;
      seen = true;
    }
  if (seen) {
    const double rows =
        std::min(y_hi, double(kRegionLimit)) - std::max(y_lo, -double(kRegionLimit));
    if (rows > 0) {
      out.bands.reserve(static_cast<std::size_t>(rows) + 1);
      out.spans.reserve(static_cast<std::size_t>(rows) + 1);
    }
  }
  long long cur_y = 0;
  // One row's spans as they come (a buffer reused from row to row), then sorted and
  // merged straight into the region's span array; a row equal to the band above only
  // lengthens that band.
  std::vector<Span> row;
  auto flush = [&]() {
    if (row.empty()) return;
    std::sort(row.begin(), row.end(), [](Span a, Span b) { return a.x0 < b.x0; });
    const std::size_t first = out.spans.size();
    for (Span s : row) {
      if (out.spans.size() > first && s.x0 <= out.spans.back().x1)
        out.spans.back().x1 = std::max(out.spans.back().x1, s.x1);
      else
        out.spans.push_back(s);
    }
    const int yy = static_cast<int>(cur_y);
    out.close_band(yy, yy + 1, first);
    row.clear();
  };
  bool any = false;
  scan_fill(figures, fill_mode, -kRegionLimit, kRegionLimit,
            [&](long long y, long long a, long long b) {
              if (any && y != cur_y) flush();
              cur_y = y;
              any = true;
              a = std::clamp<long long>(a, -kRegionLimit, kRegionLimit);
              b = std::clamp<long long>(b, -kRegionLimit, kRegionLimit);
              if (a < b) row.push_back({static_cast<int>(a), static_cast<int>(b)});
            });
  if (any) flush();
  if (out.bands.capacity() > 2 * out.bands.size() + 64) out.bands.shrink_to_fit();
  if (out.spans.capacity() > 2 * out.spans.size() + 64) out.spans.shrink_to_fit();
  return out;
}

namespace {
// Interval [xl, xr] where the horizontal line at height Y meets the capsule of radius r
// around segment a-b. Answers false when they do not meet.
bool capsule_row(DPoint a, DPoint b, double r, double Y, double& xl, double& xr) {
  bool any = false;
  auto add = [&](double l, double h) {
    if (!any) {
      xl = l;
      xr = h;
      any = true;
    } else {
      xl = std::min(xl, l);
      xr = std::max(xr, h);
    }
  };
  for (DPoint c : {a, b}) {
    double dy = Y - c.y;
    if (std::fabs(dy) <= r) {
      double h = std::sqrt(r * r - dy * dy);
      add(c.x - h, c.x + h);
    }
  }
  double vx = b.x - a.x, vy = b.y - a.y, len = std::hypot(vx, vy);
  if (len > 0) {
    double ux = vx / len, uy = vy / len;
    // t(x) = (x - ax)*ux + (Y - ay)*uy in [0, len]; d(x) = -(x - ax)*uy + (Y - ay)*ux in [-r, r]
    double lo = -1e300, hi = 1e300;
    auto constrain = [&](double coef, double off, double mn, double mx) {
      // mn <= coef*(x - ax) + off <= mx
      if (std::fabs(coef) < 1e-12) {
        if (off < mn || off > mx) hi = -1e300;
        return;
      }
      double p = (mn - off) / coef, q = (mx - off) / coef;
      if (p > q) std::swap(p, q);
      lo = std::max(lo, a.x + p);
      hi = std::min(hi, a.x + q);
    };
    constrain(ux, (Y - a.y) * uy, 0, len);
    constrain(-uy, (Y - a.y) * ux, -r, r);
    if (lo <= hi) add(lo, hi);
  }
  return any;
}
}  // namespace

void raster_wide(const Target& t, const std::vector<Figure>& figures, int width,
                 std::uint32_t color) {
  if (!t.valid() || width <= 0) return;
  double r = width / 2.0;
  double o = (width % 2 == 0) ? 0.5 : 0.0;
  struct Seg {
    DPoint a, b;
    double ymin, ymax;
  };
  std::vector<Seg> segs;
  for (const Figure& f : figures) {
    std::size_t n = f.points.size();
    if (n == 0) continue;
    if (n == 1) {
      segs.push_back({f.points[0], f.points[0], f.points[0].y - r, f.points[0].y + r});
      continue;
    }
    std::size_t m = f.closed ? n : n - 1;
    for (std::size_t i = 0; i < m; ++i) {
      DPoint a = f.points[i], b = f.points[(i + 1) % n];
      segs.push_back({a, b, std::min(a.y, b.y) - r, std::max(a.y, b.y) + r});
    }
  }
  if (segs.empty()) return;
  std::sort(segs.begin(), segs.end(), [](const Seg& a, const Seg& b) { return a.ymin < b.ymin; });
  double ymax = segs[0].ymax;
  for (const Seg& s : segs) ymax = std::max(ymax, s.ymax);
  long long y0 = clamp_ll(std::ceil(segs[0].ymin - o), t.box.top, t.box.bottom);
  long long y1 = clamp_ll(std::floor(ymax - o) + 1, t.box.top, t.box.bottom);
  std::vector<std::pair<double, double>> iv;
  std::vector<const Seg*> active;
  std::size_t next = 0;
  Paint paint;
  paint.color = color;
  with_rop(t.rop, [&](auto rc) {
    constexpr int R = decltype(rc)::value;
    for (long long y = y0; y < y1; ++y) {
      double Y = static_cast<double>(y) + o;
      while (next < segs.size() && segs[next].ymin <= Y) active.push_back(&segs[next++]);
      active.erase(
          std::remove_if(active.begin(), active.end(), [Y](const Seg* s) { return s->ymax < Y; }),
          active.end());
      iv.clear();
      for (const Seg* s : active) {
        double l, h;
        if (capsule_row(s->a, s->b, r, Y, l, h)) iv.emplace_back(l, h);
      }
      std::sort(iv.begin(), iv.end());
      long long cur_a = 0, cur_b = 0;
      bool have = false;
      for (auto [l, h] : iv) {
        long long a = clamp_ll(std::ceil(l - o), t.box.left - 1, t.box.right + 1);
        long long b = clamp_ll(std::floor(h - o), t.box.left - 2, t.box.right) + 1;
        if (a >= b) continue;
        if (have && a <= cur_b) {
          cur_b = std::max(cur_b, b);
        } else {
          if (have) span_clipped<R>(t, static_cast<int>(y), cur_a, cur_b, paint);
          cur_a = a;
          cur_b = b;
          have = true;
        }
      }
      if (have) span_clipped<R>(t, static_cast<int>(y), cur_a, cur_b, paint);
    }
  });
}

}  // namespace ym_win::detail
