#pragma once
// Gx_Pt_Set: one owned, contiguous array of points (a polyline or a polygon's corners).
//
//   count = n        points -> [p0][p1] ... [p(n-1)]     (null when n == 0)
//
// The set owns its array (new[]/delete[] managed by the class: copies are deep, the
// destructor frees it), except while it uses points lent to it (borrow): those it never
// frees, and a copy or a move of it copies them into an array of its own, so no set
// outlives the storage it refers to. count and points are public because the engine
// reads them directly; write them only through init, attach and the other members.
// Units: whatever the caller stores (drawing units for tessellations).
// Who calls: entities (their tessellation), display nodes, solids (as a base class).

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"

class Gx_Pt_List;

class Gx_Pt_Set {
 public:
  int count = 0;

 private:
  bool borrowed_ = false;  // points is lent (not freed by the set); sits in count's padding

 public:
  Gx_Pt* points = nullptr;

  Gx_Pt_Set() = default;
  explicit Gx_Pt_Set(int n) { init(n); }
  Gx_Pt_Set(int n, const Gx_Pt* pts) { init(n, pts); }
  Gx_Pt_Set(const Gx_Pt_Set& other);
  Gx_Pt_Set& operator=(const Gx_Pt_Set& other);
  Gx_Pt_Set(Gx_Pt_Set&& other) noexcept;
  Gx_Pt_Set& operator=(Gx_Pt_Set&& other) noexcept;
  virtual ~Gx_Pt_Set();

  // n points at the origin (n < 1: empty).
  void init(int n);
  // A copy of n points; a null pts gives n points at the origin.
  void init(int n, const Gx_Pt* pts);
  // The points of a list in order.
  void init(const Gx_Pt_List& list);
  // Takes over an array allocated with new Gx_Pt[n] (the set deletes it).
  void attach(Gx_Pt* pts, int n);
  // Hands the array to the caller (who deletes it with delete[]) and empties the set; a
  // lent array stays with its lender and the caller receives a copy of it (null when the
  // set is empty).
  Gx_Pt* detach();
  // Frees the array (a lent one is let go of, not freed): count 0, points null.
  void clear();
  // Uses the n points at pts, which the set does not own: the lender keeps them alive and
  // in place while the set refers to them. Writes through points reach the lender's
  // storage. Any later init, attach, clear or assignment lets go of them without freeing
  // them. A null pts or n < 1 empties the set.
  void borrow(Gx_Pt* pts, int n);
  // True while points is lent to the set.
  bool borrowed() const { return borrowed_; }

  int get_count() const { return count; }
  Gx_Pt* get_points() const { return points; }
  Gx_Pt& operator[](int i) { return points[i]; }
  const Gx_Pt& operator[](int i) const { return points[i]; }
  const Gx_Pt* begin() const { return points; }
  const Gx_Pt* end() const { return points + count; }

  // Index of the first point within tol of p (distance <= tol); -1 when none.
  int find_point(const Gx_Pt& p, double tol = -1.0) const;  // tol < 0: resabs

  // Snaps the cursor to the polyline: among the segments (p[i], p[i+1]) the one whose
  // nearest point is nearest to the cursor wins (the first on a tie); the hit needs a
  // distance strictly below tol. snapped := that nearest point (a vertex when the foot
  // falls outside the segment). Answers the segment index, -1 for none (also for fewer
  // than 2 points). A single point set (count 1) answers 0 when the point is nearer than
  // tol.
  int snap_lines(const Gx_Pt& cursor, double tol, Gx_Pt& snapped) const;

  // Every point times t.
  void translate(const Gx_Tran& t);
  // Bounding box; false (box unchanged) when empty.
  bool build_rect(Gx_Rect& r) const;
  void reverse();
  // Length of the open polyline.
  double length() const;
};
