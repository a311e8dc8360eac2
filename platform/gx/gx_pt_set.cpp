/*
 * Manages one contiguous array of points that is either owned or lent, with borrowed_ deciding
 * whether clear may free it. Replacing the storage goes through clear, except when the incoming
 * pointer is the one already held. Measuring, searching and snapping read the points in array
 * order and treat them as an open polyline, with no edge from the last point to the first.
 */
#include "platform/gx/gx_pt_set.h"

#include <algorithm>
#include <utility>

#include "platform/gx/gx_env.h"
#include "platform/gx/gx_pt_list.h"

namespace {

// Nearest point to p on the segment (a, b).
Gx_Pt nearest_on_segment(const Gx_Pt& p, const Gx_Pt& a, const Gx_Pt& b) {
  const Gx_Vec ab = b - a;
  const double l2 = ab.len_sq();
  if (!(l2 > 0.0)) return a;
  // t is the position of the foot of the perpendicular along the segment, 0 at a and 1 at b. For a
  // = (0,0), b = (10,0) and p = (13,4), t is 1.3, clamped to 1, and the answer is b.
  double t = (p - a).dot(ab) / l2;
  t = std::clamp(t, 0.0, 1.0);
  return a + ab * t;
}

}  // namespace

Gx_Pt_Set::Gx_Pt_Set(const Gx_Pt_Set& other) {
  init(other.count, other.points);
}

Gx_Pt_Set& Gx_Pt_Set::operator=(const Gx_Pt_Set& other) {
  if (this != &other) init(other.count, other.points);
  return *this;
}

// The members already hold their empty defaults here, so the assignment has no old array to free.
Gx_Pt_Set::Gx_Pt_Set(Gx_Pt_Set&& other) noexcept {
  *this = std::move(other);
}

Gx_Pt_Set& Gx_Pt_Set::operator=(Gx_Pt_Set&& other) noexcept {
  if (this == &other) return *this;
  if (other.borrowed_) {
    // The lender's storage stays with the set it was lent to: copy it.
    init(other.count, other.points);
  } else {
    clear();
    count = other.count;
    points = other.points;
    other.points = nullptr;
  }
  // An owned array has already been handed over and points is null, so this frees nothing and only
  // resets the count; a lent one is let go of.
  other.clear();
  return *this;
}

Gx_Pt_Set::~Gx_Pt_Set() {
  clear();
}

void Gx_Pt_Set::clear() {
  if (!borrowed_) delete[] points;
  points = nullptr;
  count = 0;
  borrowed_ = false;
}

void Gx_Pt_Set::init(int n) {
  init(n, nullptr);
}

void Gx_Pt_Set::init(int n, const Gx_Pt* pts) {
  if (n < 1) {
    clear();
    return;
  }
  // Allocating before clear also means that a failed allocation throws while the old contents are
  // still intact.
  Gx_Pt* fresh = new Gx_Pt[static_cast<std::size_t>(n)];
  if (pts) std::copy(pts, pts + n, fresh);  // pts may alias the old array: copy first
  clear();
  points = fresh;
  count = n;
}

void Gx_Pt_Set::init(const Gx_Pt_List& list) {
  if (list.count < 1) {
    clear();
    return;
  }
  init(list.count);
  list.to_array(points);
}

void Gx_Pt_Set::attach(Gx_Pt* pts, int n) {
  // Attaching the array already held must not reach clear, which would free an owned one; only
  // count changes.
  if (pts == points) {
    count = pts ? std::max(n, 0) : 0;
    return;
  }
  clear();
  if (!pts || n < 1) {
    // Ownership passes even when the set ends up empty: an array given with n < 1 is deleted here,
    // so the caller must not use it afterwards.
    delete[] pts;
    return;
  }
  points = pts;
  count = n;
}

Gx_Pt* Gx_Pt_Set::detach() {
  if (borrowed_) {
    Gx_Pt* copy = count > 0 ? new Gx_Pt[static_cast<std::size_t>(count)] : nullptr;
    if (copy) std::copy(points, points + count, copy);
    clear();
    return copy;
  }
  Gx_Pt* p = points;
  points = nullptr;
  count = 0;
  return p;
}

void Gx_Pt_Set::borrow(Gx_Pt* pts, int n) {
  if (!pts || n < 1) {
    clear();
    return;
  }
  // Lending the same array again, perhaps with a new n, skips clear, which would free an array the
  // set owns.
  if (pts != points) clear();
  if (!borrowed_ && pts == points) {
    // The set's own array lent back to it stays its own (and is freed by it).
    count = n;
    return;
  }
  points = pts;
  count = n;
  borrowed_ = true;
}

int Gx_Pt_Set::find_point(const Gx_Pt& p, double tol) const {
  if (tol < 0) tol = resabs;
  for (int i = 0; i < count; ++i)
    if ((points[i] - p).length() <= tol) return i;
  return -1;
}

int Gx_Pt_Set::snap_lines(const Gx_Pt& cursor, double tol, Gx_Pt& snapped) const {
  if (count == 1) {
    if ((points[0] - cursor).length() < tol) {
      snapped = points[0];
      return 0;
    }
    return -1;
  }
  int best = -1;
  // Starting at tol lets one strict comparison enforce both the limit and the first-wins rule.
  // With points (0,0), (10,0), (10,10), cursor (9,1) and tol 2, both segments are at distance 1,
  // so index 0 wins with (9,0). On a miss snapped keeps its old value.
  double best_d = tol;
  Gx_Pt best_p;
  for (int i = 0; i + 1 < count; ++i) {
    const Gx_Pt q = nearest_on_segment(cursor, points[i], points[i + 1]);
    const double d = (q - cursor).length();
    if (d < best_d) {
      best_d = d;
      best = i;
      best_p = q;
    }
  }
  if (best >= 0) snapped = best_p;
  return best;
}

void Gx_Pt_Set::translate(const Gx_Tran& t) {
  for (int i = 0; i < count; ++i) points[i] = points[i] * t;
}

bool Gx_Pt_Set::build_rect(Gx_Rect& r) const {
  return r.init_by_pts(points, count);
}

void Gx_Pt_Set::reverse() {
  if (count > 1) std::reverse(points, points + count);
}

double Gx_Pt_Set::length() const {
  double s = 0.0;
  for (int i = 0; i + 1 < count; ++i) s += (points[i + 1] - points[i]).length();
  return s;
}
