/*
 * Stores many runs of points back to back in points_, with the length of each run in counts_. The
 * start of a run is not stored but is the sum of the counts before it, so counts_ must hold no
 * negative entry and must add up to points_.size(). The filling methods check or clamp their input
 * to keep that true. Snapping, drawing and conversion to lists walk counts_ with a running offset,
 * while access by index sums the counts each time.
 */
#include "platform/gx/gx_pt_sets.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/gdi.h"

namespace {

// Device coordinate: truncated toward zero, kept inside a range GDI can take.
LONG to_device(double v) {
  // Only NaN differs from itself; clamp would let it through, and casting it to LONG is undefined.
  if (!(v == v)) return 0;
  const double lim = 1073741823.0;
  return static_cast<LONG>(std::clamp(v, -lim, lim));
}

}  // namespace

bool Gx_Pt_Sets::init(int set_count, const int* counts, const Gx_Pt* pts) {
  // Clearing first means a refused call leaves the object empty rather than with its old runs.
  clear();
  if (set_count <= 0) return true;
  if (!counts) return false;
  std::size_t total = 0;
  // A negative count is taken as 0 here and again when stored, so both vectors agree: {2, -1, 3}
  // reads 5 points and is kept as {2, 0, 3}.
  for (int i = 0; i < set_count; ++i) total += static_cast<std::size_t>(std::max(counts[i], 0));
  if (total > 0 && !pts) return false;
  counts_.reserve(static_cast<std::size_t>(set_count));
  for (int i = 0; i < set_count; ++i) counts_.push_back(std::max(counts[i], 0));
  points_.assign(pts, pts + total);
  return true;
}

bool Gx_Pt_Sets::adopt(std::vector<int>&& counts, std::vector<Gx_Pt>&& points) {
  clear();
  std::size_t total = 0;
  for (int c : counts) {
    if (c < 0) return false;
    total += static_cast<std::size_t>(c);
  }
  // The counts must account for every point exactly: {2, 3} needs 5. The vectors are moved only
  // after this check, so on failure the caller still holds them unchanged.
  if (total != points.size()) return false;
  counts_ = std::move(counts);
  points_ = std::move(points);
  return true;
}

void Gx_Pt_Sets::take_buffers(std::vector<int>& counts, std::vector<Gx_Pt>& points) {
  counts = std::move(counts_);
  points = std::move(points_);
  // A moved-from vector is valid but its content is unspecified, so both are cleared to leave a
  // known empty state.
  counts_.clear();
  points_.clear();
}

bool Gx_Pt_Sets::init(const Gx_Pt* pts, int n) {
  clear();
  if (n < 0 || (n > 0 && !pts)) return false;
  // With n = 0 this still records one run of length 0, unlike clear, which leaves no runs.
  add(pts, n);
  return true;
}

// Each non-null data pointer must refer to a Gx_Pt_List, since the cast cannot check it. Null
// entries get no run, so later run indices shift down against the positions in lists.
bool Gx_Pt_Sets::init_by_ptlists(const Gx_Void_List& lists) {
  clear();
  for (Gx_Void_Node* n = lists.head; n; n = n->next)
    if (n->data) add(*static_cast<const Gx_Pt_List*>(n->data));
  return true;
}

void Gx_Pt_Sets::add(const Gx_Pt* pts, int n) {
  // Unusable input is recorded as an empty run, so each call adds exactly one run and indices keep
  // matching the order of calls.
  if (n < 0 || (n > 0 && !pts)) n = 0;
  counts_.push_back(n);
  if (n > 0) points_.insert(points_.end(), pts, pts + n);
}

void Gx_Pt_Sets::add(const Gx_Pt_List& list) {
  counts_.push_back(list.count);
  for (Gx_Pt_Node* n = list.head; n; n = n->next) points_.push_back(n->pt);
}

void Gx_Pt_Sets::clear() {
  counts_.clear();
  points_.clear();
}

int Gx_Pt_Sets::offset_(int i) const {
  int off = 0;
  // For counts {3, 0, 2}, run 2 starts at 0 + 3 + 0 = 3. The index is not checked here; get_pts
  // tests it first through get_pt_count.
  for (int k = 0; k < i; ++k) off += counts_[static_cast<std::size_t>(k)];
  return off;
}

int Gx_Pt_Sets::get_pt_count(int i) const {
  if (i < 0 || i >= get_count()) return 0;
  return counts_[static_cast<std::size_t>(i)];
}

// Null means an index out of range or an empty run. The pointer leads into points_, so adding runs
// or refilling the object can invalidate it.
Gx_Pt* Gx_Pt_Sets::get_pts(int i) {
  if (get_pt_count(i) == 0) return nullptr;
  return points_.data() + offset_(i);
}

const Gx_Pt* Gx_Pt_Sets::get_pts(int i) const {
  if (get_pt_count(i) == 0) return nullptr;
  return points_.data() + offset_(i);
}

void Gx_Pt_Sets::translate(const Gx_Tran& t) {
  for (Gx_Pt& p : points_) p = p * t;
}

bool Gx_Pt_Sets::build_rect(Gx_Rect& r) const {
  return r.init_by_pts(all_pts(), total());
}

bool Gx_Pt_Sets::snap(const Gx_Pt& cursor, Gx_Pt& snapped, double tol) const {
  return snap(Gx_Tran(), cursor, snapped, tol);
}

bool Gx_Pt_Sets::snap(const Gx_Tran& t, const Gx_Pt& cursor, Gx_Pt& snapped, double tol) const {
  bool hit = false;
  // One best distance is shared by all runs, so the nearest hit overall wins, and the first on a
  // tie. Points are transformed before measuring, so cursor, tol and snapped are all in the space
  // that t maps to.
  double best = tol;
  Gx_Pt best_p;
  std::size_t off = 0;
  for (int c : counts_) {
    const Gx_Pt* p = points_.data() + off;
    // A lone point has no segment, so the loop below would pass over it.
    if (c == 1) {
      const Gx_Pt q = p[0] * t;
      const double d = (q - cursor).length();
      if (d < best) {
        best = d;
        best_p = q;
        hit = true;
      }
    }
    for (int i = 0; i + 1 < c; ++i) {
      const Gx_Pt a = p[i] * t, b = p[i + 1] * t;
      const Gx_Vec ab = b - a;
      const double l2 = ab.len_sq();
      // A segment whose ends coincide gives s = 0, its start point, instead of a division by zero.
      const double s = l2 > 0 ? std::clamp((cursor - a).dot(ab) / l2, 0.0, 1.0) : 0.0;
      const Gx_Pt q = a + ab * s;
      const double d = (q - cursor).length();
      if (d < best) {
        best = d;
        best_p = q;
        hit = true;
      }
    }
    off += static_cast<std::size_t>(c);
  }
  if (hit) snapped = best_p;
  return hit;
}

int Gx_Pt_Sets::set_to_list(Gx_Void_List& out, const Gx_Tran& t) const {
  std::size_t off = 0;
  for (int c : counts_) {
    // Each run gets a new list, empty runs included, so positions match run indices. The lists are
    // not deleted here after being handed to out.
    Gx_Pt_List* list = new Gx_Pt_List;
    for (int i = 0; i < c; ++i) list->add(points_[off + static_cast<std::size_t>(i)] * t);
    out.add(list);
    off += static_cast<std::size_t>(c);
  }
  return get_count();
}

bool Gx_Pt_Sets::draw(HDC hdc, const Gx_Tran& t) const {
  if (!hdc) return false;
  std::vector<POINT> dev;
  std::size_t off = 0;
  for (int c : counts_) {
    // Runs of fewer than two points draw nothing, but the offset below still moves past them. The
    // buffer dev is reused from run to run, and each line is left open.
    if (c >= 2) {
      dev.resize(static_cast<std::size_t>(c));
      for (int i = 0; i < c; ++i) {
        const Gx_Pt q = points_[off + static_cast<std::size_t>(i)] * t;
        dev[static_cast<std::size_t>(i)] = POINT{to_device(q.x), to_device(q.y)};
      }
      Polyline(hdc, dev.data(), c);
    }
    off += static_cast<std::size_t>(c);
  }
  return true;
}
