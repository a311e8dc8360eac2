#pragma once
// Gx_Loop: a closed boundary (hatch loop, clip loop, solid outline) as a ring of points.
//
//   head -> [pt] <-> [pt] <-> ... <-> [pt] -+      ring: the last node's next is head,
//            ^------------------------------+      head's prev is the last node
//
// Walk the ring from head, count nodes (or stop when next returns to head):
//   Gx_Loop_Node* n = loop.head; for (int i = 0; i < loop.count; ++i, n = n->next) ...
// The closing edge from the last point back to the first is implied; a last point equal
// to the first is stored as given. The loop owns its nodes and its box. Units: drawing
// units (pixels for image clip loops). flag: a byte free for the caller, 1 by default.

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/win_types.h"

struct Gx_Loop_Node {
  Gx_Loop_Node* next = nullptr;
  Gx_Loop_Node* prev = nullptr;
  Gx_Pt pt;
};

class Gx_Loop {
 public:
  Gx_Loop_Node* head = nullptr;
  int count = 0;
  unsigned char flag = 1;

  Gx_Loop() = default;
  Gx_Loop(const Gx_Pt* pts, int n);
  Gx_Loop(const Gx_Loop& other);
  Gx_Loop& operator=(const Gx_Loop& other);
  virtual ~Gx_Loop();

  // Appends a point at the end of the ring (just before head). Forgets the box.
  Gx_Loop_Node* add(const Gx_Pt& p);
  int get_count() const { return count; }
  Gx_Loop_Node* get_head() const { return head; }
  // Point i in ring order from head (i taken modulo count); the origin for an empty loop.
  Gx_Pt get(int i) const;
  // Copies the points in ring order into out (room for count points); answers count.
  int to_array(Gx_Pt* out) const;
  bool remove_all();

  // Builds (or rebuilds) the box of the points; false for an empty loop. get_rect answers
  // the box, null until it is built (and again after add or translate).
  bool build_rect();
  const Gx_Rect* get_rect() const { return has_rect_ ? &rect_ : nullptr; }

  // Point in loop: 1 inside, 0 on the boundary (within resabs), -1 outside (also for
  // loops of fewer than 3 points). Even-odd rule over the implied closed polygon.
  int is_pt_in_loop(const Gx_Pt& p) const;
  // True when this loop lies inside outer: no point of this loop outside outer, and no
  // edge of outer passing strictly inside this loop. A loop is inside itself.
  bool is_in_loop(const Gx_Loop& outer) const;

  // Absolute area (shoelace, closed) and perimeter (closing edge included).
  double area() const;
  double length() const;
  double get_area() const { return area(); }
  double get_length() const { return length(); }

  void translate(const Gx_Tran& t);
  void reverse();
  // Paints the closed outline on hdc with the DC's selected pen (points times t, device
  // pixels truncated toward zero, the first point repeated). Also adds to an open path.
  bool draw(HDC hdc, const Gx_Tran& t) const;

 private:
  Gx_Rect rect_;
  bool has_rect_ = false;
};
