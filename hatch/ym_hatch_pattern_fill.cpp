// The pattern-line fill: every definition line "angle,x0,y0,dx,dy[,dash...]" of a pattern
// becomes a family of parallel lines laid over the loops' common box and cut against the
// loops (even-odd over all loops, so inner loops make holes).
//
// Frame of one family: u = (cos t, sin t) along the lines, n = (-sin t, cos t) across
// them, t the line angle (first number plus the pattern angle, reduced into [0, 180)).
// Line k passes through P0 + k D, with P0 = the box's left-bottom corner + the origin
// (x0, y0) turned by the pattern angle and times the scale s, and D = (dx u + dy n) s.
// So the lines lie at offsets c = P0.n + k dy s across; the fill lays every such line
// that meets the box, on both sides of P0, and never depends on where P0 lies.
//
// The dash pattern only decides where a family line starts and ends; those ends lie
// beyond the box (whole pattern lengths out), so the output lines are the continuous
// crossing lists of the full lines. A pattern of gaps only draws nothing. The reverse
// flag (angles of 180 or more) is kept for the caller.
//
// Crossing rules, per loop, with each vertex's side of the line (below, on, above; "on"
// within a tolerance relative to the box size): an edge whose ends lie on opposite sides
// crosses at its intersection point; a vertex on the line, or a run of vertices on it,
// crosses once (at its first vertex) when the boundary passes from one side to the
// other across it, and not at all when the boundary only touches. Every closed loop
// therefore crosses each line an even number of times.
//
// Speed: each family sweeps its lines in order of offset with an active edge list (edges
// sorted by their lowest offset), so a line visits only the edges that reach it.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_sets.h"

namespace {

struct Family_Edge {
  int loop = 0;
  int index = 0;  // edge from vertex index to index + 1 (closing edge included)
  double low = 0.0;
  double high = 0.0;
};

struct Crossing {
  double along = 0.0;
  Gx_Pt pt;
};

}  // namespace

double YM_Hatch_Type::line_angle(double first) {
  const double t = first + angle_ * 180.0 / std::numbers::pi;
  if (!std::isfinite(t)) return std::numeric_limits<double>::quiet_NaN();
  double r = std::fmod(t, 360.0);
  if (r < 0) r += 360.0;
  if (r >= 360.0) r = 0.0;
  reverse_ = r >= 180.0;
  return reverse_ ? r - 180.0 : r;
}

bool YM_Hatch_Type::render_loops_to_ptsets_list(Gx_Void_List& loops, Gx_Void_List& scratch,
                                                Gx_Void_List& out, int) {
  for (void* p : scratch) delete static_cast<Gx_Pt_Sets*>(p);
  scratch.remove_all();
  last_error_ = "";
  if (loops.is_empty()) return false;

  // Vertices of every loop with 3 points or more, all finite.
  std::vector<std::vector<Gx_Pt>> rings;
  Gx_Rect box;
  bool have_box = false;
  for (void* p : loops) {
    auto* loop = static_cast<Gx_Loop*>(p);
    loop->build_rect();
    if (loop->count < 3) continue;
    std::vector<Gx_Pt> pts;
    const Gx_Loop_Node* n = loop->head;
    bool finite = true;
    for (int i = 0; i < loop->count && n; ++i, n = n->next) {
      finite = finite && std::isfinite(n->pt.x) && std::isfinite(n->pt.y) &&
               std::fabs(n->pt.x) <= kMaxHatchCoord && std::fabs(n->pt.y) <= kMaxHatchCoord;
      pts.push_back(n->pt);
    }
    if (!finite) {
      last_error_ = "hatch loop vertex not finite or beyond the fill's coordinate limit";
      return false;
    }
    const Gx_Rect r(pts.data(), static_cast<int>(pts.size()));
    if (!have_box) {
      box = r;
      have_box = true;
    } else {
      box.extend(r);
    }
    rings.push_back(std::move(pts));
  }
  if (rings.empty()) return true;
  const double s = scale_;
  const double a = angle_;
  if (!std::isfinite(s) || !std::isfinite(a)) return true;
  // "On the line" tolerance: relative to the box's size and distance from the origin.
  const double extent = std::max({std::fabs(box.lt.x), std::fabs(box.rb.x), std::fabs(box.lt.y),
                                  std::fabs(box.rb.y), box.width(), box.height(), 1e-300});
  const double eps = extent * 1e-12;
  bool ok = true;

  for (void* p : string_list_) {
    const auto* line = static_cast<const YM_String*>(p);
    const std::vector<double> v = ym_hatch_line_numbers(line->ascii(), line->length());
    if (v.size() < 5) continue;  // a definition line needs five numbers
    const double theta = line_angle(v[0]);
    if (!std::isfinite(theta)) continue;
    // Dash pattern: gaps only draw nothing; anything else draws the full lines.
    if (v.size() > 5) {
      bool draws = false;
      for (std::size_t i = 5; i < v.size(); ++i) draws = draws || v[i] >= 0.0;
      if (!draws) continue;
    }
    // Directions; exact at 0 and 90 degrees.
    double cu = std::cos(theta * std::numbers::pi / 180.0);
    double su = std::sin(theta * std::numbers::pi / 180.0);
    if (theta == 0.0) cu = 1.0, su = 0.0;
    if (theta == 90.0) cu = 0.0, su = 1.0;
    const Gx_Pt u(cu, su), nrm(-su, cu);
    const double ox = v[1] * std::cos(a) - v[2] * std::sin(a);
    const double oy = v[1] * std::sin(a) + v[2] * std::cos(a);
    const Gx_Pt p0(box.lt.x + ox * s, box.rb.y + oy * s);
    const double step = std::fabs(v[4] * s);  // each line moves |dy| s across
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(p0.x) || !std::isfinite(p0.y))
      continue;  // a zero or non-finite step draws nothing

    auto across = [&](const Gx_Pt& q) { return q.x * nrm.x + q.y * nrm.y; };
    auto along = [&](const Gx_Pt& q) { return q.x * u.x + q.y * u.y; };
    const Gx_Pt corners[] = {box.lt, box.rb, box.lb(), box.rt()};
    double lo = across(corners[0]), hi = lo;
    for (const Gx_Pt& c : corners) {
      lo = std::min(lo, across(c));
      hi = std::max(hi, across(c));
    }
    // First line offset at or above lo: c = P0.n + k step for whole k.
    double phase = std::fmod(across(p0) - lo, step);
    if (phase < 0) phase += step;
    const double first = lo + phase;
    const double count = std::floor((hi - first) / step) + 1.0;
    if (!(count >= 1.0)) continue;
    if (count > static_cast<double>(kMaxHatchLines)) {
      last_error_ = "hatch pattern line would lay more lines than the fill's line limit";
      ok = false;
      continue;
    }

    // Edge table of this family, sorted by lowest offset.
    std::vector<Family_Edge> table;
    std::vector<std::vector<double>> offsets(rings.size());
    for (std::size_t l = 0; l < rings.size(); ++l) {
      const auto& ring = rings[l];
      offsets[l].resize(ring.size());
      for (std::size_t i = 0; i < ring.size(); ++i) offsets[l][i] = across(ring[i]);
      for (std::size_t i = 0; i < ring.size(); ++i) {
        const double x = offsets[l][i], y = offsets[l][(i + 1) % ring.size()];
        table.push_back(
            {static_cast<int>(l), static_cast<int>(i), std::min(x, y) - eps, std::max(x, y) + eps});
      }
    }
    std::sort(table.begin(), table.end(),
              [](const Family_Edge& x, const Family_Edge& y) { return x.low < y.low; });
    std::vector<const Family_Edge*> active;
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    const long long lines = static_cast<long long>(count);
    for (long long k = 0; k < lines; ++k) {
      const double c = first + static_cast<double>(k) * step;
      while (next < table.size() && table[next].low <= c) active.push_back(&table[next++]);
      active.erase(std::remove_if(active.begin(), active.end(),
                                  [c](const Family_Edge* e) { return e->high < c; }),
                   active.end());
      crossings.clear();
      auto side = [&](int l, std::size_t i) {
        const double d = offsets[l][i] - c;
        return d > eps ? 1 : (d < -eps ? -1 : 0);
      };
      for (const Family_Edge* e : active) {
        const auto& ring = rings[e->loop];
        const std::size_t m = ring.size();
        const std::size_t i = static_cast<std::size_t>(e->index), j = (i + 1) % m;
        const int si = side(e->loop, i), sj = side(e->loop, j);
        if (si * sj < 0) {
          const double t = (c - offsets[e->loop][i]) / (offsets[e->loop][j] - offsets[e->loop][i]);
          const Gx_Pt q(ring[i].x + t * (ring[j].x - ring[i].x),
                        ring[i].y + t * (ring[j].y - ring[i].y));
          crossings.push_back({along(q), q});
        } else if (si != 0 && sj == 0) {
          // A run of vertices on the line starts at j: it crosses when the boundary goes
          // on to the other side.
          std::size_t r = j;
          int after = 0;
          for (std::size_t steps = 0; steps < m; ++steps) {
            r = (r + 1) % m;
            after = side(e->loop, r);
            if (after != 0) break;
          }
          if (after != 0 && after != si) crossings.push_back({along(ring[j]), ring[j]});
        }
      }
      if (crossings.size() < 2) continue;
      std::sort(crossings.begin(), crossings.end(),
                [](const Crossing& x, const Crossing& y) { return x.along < y.along; });
      std::vector<Gx_Pt> pts;
      pts.reserve(crossings.size());
      for (const Crossing& x : crossings) pts.push_back(x.pt);
      out.add(new Gx_Pt_Sets(pts.data(), static_cast<int>(pts.size())));
    }
  }
  return ok;
}
