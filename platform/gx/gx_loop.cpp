/*
 * Keeps a closed polygon as a ring of heap nodes and answers geometric questions by walking count
 * nodes from head. Nodes are created in add and deleted in remove_all, and copying, assignment and
 * destruction are built on those two. The stored box counts only while has_rect_ is set: add,
 * remove_all and translate drop it, and build_rect must run again before get_rect answers it.
 * Containment, area, length and drawing read the ring directly and need no box.
 */
#include "platform/gx/gx_loop.h"

#include <algorithm>
#include <vector>

#include "platform/gx/gx_geom.h"
#include "platform/win/gdi.h"

namespace {

// NaN becomes 0, and other values are clamped before the cast, because converting a double outside
// LONG's range is undefined. The limit is 2^30 - 1, so even the difference of two results (at most
// 2147483646) still fits a 32-bit LONG.
LONG to_device(double v) {
  if (!(v == v)) return 0;
  const double lim = 1073741823.0;
  return static_cast<LONG>(std::clamp(v, -lim, lim));
}

}  // namespace

Gx_Loop::Gx_Loop(const Gx_Pt* pts, int n) {
  if (pts)
    for (int i = 0; i < n; ++i) add(pts[i]);
}

Gx_Loop::Gx_Loop(const Gx_Loop& other) : flag(other.flag) {
  Gx_Loop_Node* n = other.head;
  for (int i = 0; i < other.count; ++i, n = n->next) add(n->pt);
  // The box is copied after the points because each add resets has_rect_.
  rect_ = other.rect_;
  has_rect_ = other.has_rect_;
}

Gx_Loop& Gx_Loop::operator=(const Gx_Loop& other) {
  // Without this test remove_all would delete the very nodes about to be copied.
  if (this == &other) return *this;
  remove_all();
  Gx_Loop_Node* n = other.head;
  for (int i = 0; i < other.count; ++i, n = n->next) add(n->pt);
  flag = other.flag;
  rect_ = other.rect_;
  has_rect_ = other.has_rect_;
  return *this;
}

Gx_Loop::~Gx_Loop() {
  remove_all();
}

Gx_Loop_Node* Gx_Loop::add(const Gx_Pt& p) {
  Gx_Loop_Node* n = new Gx_Loop_Node;
  n->pt = p;
  if (!head) {
    n->next = n->prev = n;
    head = n;
  } else {
    // The ring needs no tail pointer: head->prev is the last node, so appending takes the same
    // time at any size.
    Gx_Loop_Node* last = head->prev;
    n->prev = last;
    n->next = head;
    last->next = n;
    head->prev = n;
  }
  ++count;
  has_rect_ = false;
  return n;
}

Gx_Pt Gx_Loop::get(int i) const {
  if (count == 0) return Gx_Pt();
  // The remainder of a negative i is zero or negative in C++, hence the correction below: with
  // count 4, i = -1 gives -1, then 3, the last point.
  i %= count;
  if (i < 0) i += count;
  Gx_Loop_Node* n = head;
  while (i-- > 0) n = n->next;
  return n->pt;
}

int Gx_Loop::to_array(Gx_Pt* out) const {
  if (!out) return 0;
  Gx_Loop_Node* n = head;
  for (int i = 0; i < count; ++i, n = n->next) out[i] = n->pt;
  return count;
}

bool Gx_Loop::remove_all() {
  Gx_Loop_Node* n = head;
  for (int i = 0; i < count; ++i) {
    // The link is read before its node is deleted; the loop runs by count since a ring has no null
    // end.
    Gx_Loop_Node* next = n->next;
    delete n;
    n = next;
  }
  head = nullptr;
  count = 0;
  has_rect_ = false;
  return true;
}

bool Gx_Loop::build_rect() {
  if (count == 0) {
    has_rect_ = false;
    return false;
  }
  std::vector<Gx_Pt> pts(static_cast<std::size_t>(count));
  to_array(pts.data());
  rect_.init_by_pts(pts.data(), count);
  has_rect_ = true;
  return true;
}

int Gx_Loop::is_pt_in_loop(const Gx_Pt& p) const {
  if (count < 3) return -1;
  bool inside = false;
  Gx_Loop_Node* n = head;
  for (int i = 0; i < count; ++i, n = n->next) {
    const Gx_Pt& a = n->pt;
    const Gx_Pt& b = n->next->pt;
    // The boundary is tested first, so the crossing count below need not settle points on an edge.
    // Both tests ignore z.
    if (dist_pt_to_segment(Gx_Pt(p.x, p.y), Gx_Pt(a.x, a.y), Gx_Pt(b.x, b.y)) <= resabs) return 0;
    // An edge counts only when its ends lie on different sides of p.y, with an end exactly at p.y
    // taken as below. A vertex shared by two edges is thus not counted twice in passing, and a
    // horizontal edge is skipped, so the division cannot be by zero. For the square (0,0), (4,0),
    // (4,4), (0,4) and p = (1,2), only the edge at x = 4 lies to the right: one toggle, inside.
    if ((b.y > p.y) != (a.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside ? 1 : -1;
}

bool Gx_Loop::is_in_loop(const Gx_Loop& outer) const {
  if (count == 0 || outer.count < 3) return false;
  Gx_Loop_Node* n = head;
  for (int i = 0; i < count; ++i, n = n->next)
    if (outer.is_pt_in_loop(n->pt) < 0) return false;
  // Every vertex inside or on: also no vertex of outer strictly inside this loop (which
  // would mean the outer boundary cuts in).
  if (count >= 3) {
    Gx_Loop_Node* m = outer.head;
    for (int i = 0; i < outer.count; ++i, m = m->next)
      if (is_pt_in_loop(m->pt) > 0) return false;
  }
  return true;
}

double Gx_Loop::area() const {
  std::vector<Gx_Pt> pts(static_cast<std::size_t>(count));
  to_array(pts.data());
  return cal_pts_area(pts.data(), count);
}

double Gx_Loop::length() const {
  if (count < 2) return 0.0;
  double s = 0.0;
  Gx_Loop_Node* n = head;
  for (int i = 0; i < count; ++i, n = n->next) s += (n->next->pt - n->pt).length();
  return s;
}

void Gx_Loop::translate(const Gx_Tran& t) {
  Gx_Loop_Node* n = head;
  for (int i = 0; i < count; ++i, n = n->next) n->pt = n->pt * t;
  has_rect_ = false;
}

void Gx_Loop::reverse() {
  if (count < 2) return;
  Gx_Loop_Node* n = head;
  for (int i = 0; i < count; ++i) {
    Gx_Loop_Node* next = n->next;
    // Swapping both links of each node turns the walk around while head stays first: A, B, C
    // becomes A, C, B. The points do not change, so a built box remains valid.
    std::swap(n->next, n->prev);
    n = next;
  }
}

bool Gx_Loop::draw(HDC hdc, const Gx_Tran& t) const {
  if (!hdc) return false;
  if (count < 2) return true;
  std::vector<POINT> dev(static_cast<std::size_t>(count) + 1);
  Gx_Loop_Node* n = head;
  for (int i = 0; i < count; ++i, n = n->next) {
    const Gx_Pt q = n->pt * t;
    dev[static_cast<std::size_t>(i)] = POINT{to_device(q.x), to_device(q.y)};
  }
  dev[static_cast<std::size_t>(count)] = dev[0];
  Polyline(hdc, dev.data(), count + 1);
  return true;
}
