#pragma once
// Gx_Pt_List: a doubly linked list of points, each node with an integer tag.
//
//   head -> [prev=0 | pt | tag | next] <-> ... <- tail        count = number of nodes
//
// The list owns its nodes (and the point values in them). The tag is free for the
// caller (tools keep a snap type in it); its default is kGxPtListNoTag (-1).
// Who calls: tools (clicked points), font builders (strokes), hatching (crossings).

#include "platform/gx/gx_pt.h"

inline constexpr int kGxPtListNoTag = -1;

struct Gx_Pt_Node {
  Gx_Pt_Node* next = nullptr;
  Gx_Pt_Node* prev = nullptr;
  Gx_Pt pt;
  int tag = kGxPtListNoTag;
};

class Gx_Pt_List {
 public:
  Gx_Pt_Node* head = nullptr;
  Gx_Pt_Node* tail = nullptr;
  int count = 0;

  Gx_Pt_List() = default;
  Gx_Pt_List(const Gx_Pt_List& other);
  Gx_Pt_List& operator=(const Gx_Pt_List& other);
  Gx_Pt_List(Gx_Pt_List&& other) noexcept;
  Gx_Pt_List& operator=(Gx_Pt_List&& other) noexcept;
  virtual ~Gx_Pt_List();

  int get_count() const { return count; }
  Gx_Pt_Node* get_head() const { return head; }
  Gx_Pt_Node* get_tail() const { return tail; }
  bool is_empty() const { return count == 0; }

  Gx_Pt_Node* add(const Gx_Pt& p, int tag = kGxPtListNoTag);
  Gx_Pt_Node* addHead(const Gx_Pt& p, int tag = kGxPtListNoTag);
  // Appends p unless a point within tol (tol < 0: resabs) is already listed; answers
  // true when it was added.
  bool add_if_absent(const Gx_Pt& p, double tol = -1.0, int tag = kGxPtListNoTag);

  // Point i from the head; the origin when out of range (get_node answers null then).
  Gx_Pt get(int i) const;
  Gx_Pt_Node* get_node(int i) const;
  // The stored point i, writable in place; null when out of range.
  Gx_Pt* get_pt(int i) const {
    Gx_Pt_Node* n = get_node(i);
    return n ? &n->pt : nullptr;
  }
  int get_tag(int i) const;  // kGxPtListNoTag when out of range
  bool set_tag(int i, int tag);

  bool remove_node(Gx_Pt_Node* node);
  bool remove_tail();
  bool remove_head();
  bool remove_all();
  void clear() { remove_all(); }

  // Copies the points into out (room for count points); answers count.
  int to_array(Gx_Pt* out) const;
  void reverse();
};
