#include "platform/gx/gx_shape.h"

#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt.h"

namespace gx_shape_detail {

void octant_arc(Gx_Shape_State& st, Gx_Shape_Sink& sink, long radius, long oct) {
  bool cw = false;
  int start = 0, count = 0;
  octants(oct, cw, start, count);
  const double r = double(radius) * st.scale;
  if (r <= 0.0) return;
  const double cx = st.x - r * kGxUnitCircleX[start];
  const double cy = st.y - r * kGxUnitCircleY[start];
  for (int i = 1; i <= 2 * count; ++i) {
    const int k = ((cw ? start - i : start + i) % 16 + 16) % 16;
    go(st, sink, cx + r * kGxUnitCircleX[k], cy + r * kGxUnitCircleY[k]);
  }
}

void fractional_arc(Gx_Shape_State& st, Gx_Shape_Sink& sink, long start_offset, long end_offset,
                    long radius, long oct) {
  bool cw = false;
  int start16 = 0, count = 0;
  octants(oct, cw, start16, count);
  const double r = double(radius) * st.scale;
  if (r <= 0.0) return;
  // The offsets count 1/256 of an octant from the boundary of the start octant and of
  // the octant the arc ends in, counter-clockwise in both directions.
  const int s_oct = start16 / 2;
  const int e_oct = cw ? s_oct - (count - 1) : s_oct + (count - 1);
  const double deg = 3.14159265358979323846 / 180.0;
  const double a0 = (45.0 * s_oct + double(start_offset) * 45.0 / 256.0) * deg;
  const double a1 = (45.0 * e_oct + double(end_offset) * 45.0 / 256.0) * deg;
  const double two_pi = 2.0 * 3.14159265358979323846;
  double sweep = cw ? a0 - a1 : a1 - a0;
  sweep = std::fmod(sweep, two_pi);
  if (sweep <= 1e-12) sweep += two_pi;
  const int n = static_cast<int>(std::ceil(sweep / (two_pi / 16.0) - 1e-9));
  const double cx = st.x - r * std::cos(a0);
  const double cy = st.y - r * std::sin(a0);
  for (int i = 1; i <= n; ++i) {
    const double a = cw ? a0 - sweep * i / n : a0 + sweep * i / n;
    go(st, sink, cx + r * std::cos(a), cy + r * std::sin(a));
  }
}

void bulge_arc(Gx_Shape_State& st, Gx_Shape_Sink& sink, long dx, long dy, long bulge) {
  if (dx == 0 && dy == 0) return;  // no chord: nothing to draw, the pen stays
  const Gx_Pt p(st.x, st.y);
  const Gx_Pt e(st.x + dx * st.scale, st.y + dy * st.scale);
  if (bulge == 0) {
    go(st, sink, e.x, e.y);
    return;
  }
  // The third point lies the sagitta h to the right of the chord's midpoint (h < 0: to
  // the left); the circle through the three points carries the arc.
  const double ex = e.x - p.x, ey = e.y - p.y;
  const double len = std::sqrt(ex * ex + ey * ey);
  const double h = len * double(bulge) / 254.0;
  const Gx_Pt q(p.x + ex / 2 + h * ey / len, p.y + ey / 2 - h * ex / len);
  Gx_Pt k;
  double radius = 0.0;
  if (!api_ym_get_3ptcircle(p, e, q, k, radius)) {
    go(st, sink, e.x, e.y);
    return;
  }
  // Counter-clockwise from the first to the second point; a negative bulge runs the
  // same arc from E back to P, walked in reverse.
  const Gx_Pt& from = bulge > 0 ? p : e;
  const Gx_Pt& to = bulge > 0 ? e : p;
  const double a_from = std::atan2(from.y - k.y, from.x - k.x);
  double a = std::atan2(to.y - k.y, to.x - k.x) - a_from;
  while (a < 0) a += 2.0 * 3.14159265358979323846;
  double xs[5], ys[5];
  for (int i = 0; i < 5; ++i) {
    const double t = a_from + a * i / 4.0;
    xs[i] = k.x + radius * std::cos(t);
    ys[i] = k.y + radius * std::sin(t);
  }
  xs[bulge > 0 ? 4 : 0] = e.x;  // the arc ends exactly at E
  ys[bulge > 0 ? 4 : 0] = e.y;
  for (int i = 1; i < 5; ++i) {
    const int j = bulge > 0 ? i : 4 - i;
    go(st, sink, xs[j], ys[j]);
  }
}

}  // namespace gx_shape_detail
