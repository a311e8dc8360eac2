/*
 * Maintains a null-terminated doubly linked list of tagged points. Adding and removing keep head,
 * tail, count and the neighbour links in step, and copies are built through add. Access by index
 * goes through get_node, which walks from the head, so visiting a long list by index costs far
 * more than following next. A node keeps its address until it is removed, or its list is cleared,
 * assigned to or destroyed.
 */
#include "platform/gx/gx_pt_list.h"

#include <utility>

#include "platform/gx/gx_env.h"

Gx_Pt_List::Gx_Pt_List(const Gx_Pt_List& other) {
  for (Gx_Pt_Node* n = other.head; n; n = n->next) add(n->pt, n->tag);
}

Gx_Pt_List& Gx_Pt_List::operator=(const Gx_Pt_List& other) {
  // On self-assignment remove_all would empty the source before it could be copied.
  if (this != &other) {
    remove_all();
    for (Gx_Pt_Node* n = other.head; n; n = n->next) add(n->pt, n->tag);
  }
  return *this;
}

// Takes over the nodes without copying them and leaves other empty, so its destructor has nothing
// to free.
Gx_Pt_List::Gx_Pt_List(Gx_Pt_List&& other) noexcept
    : head(std::exchange(other.head, nullptr)),
      tail(std::exchange(other.tail, nullptr)),
      count(std::exchange(other.count, 0)) {}

Gx_Pt_List& Gx_Pt_List::operator=(Gx_Pt_List&& other) noexcept {
  if (this != &other) {
    remove_all();
    head = std::exchange(other.head, nullptr);
    tail = std::exchange(other.tail, nullptr);
    count = std::exchange(other.count, 0);
  }
  return *this;
}

Gx_Pt_List::~Gx_Pt_List() {
  remove_all();
}

Gx_Pt_Node* Gx_Pt_List::add(const Gx_Pt& p, int tag) {
  Gx_Pt_Node* n = new Gx_Pt_Node;
  n->pt = p;
  n->tag = tag;
  n->prev = tail;
  if (tail)
    tail->next = n;
  else
    head = n;
  tail = n;
  ++count;
  return n;
}

Gx_Pt_Node* Gx_Pt_List::addHead(const Gx_Pt& p, int tag) {
  Gx_Pt_Node* n = new Gx_Pt_Node;
  n->pt = p;
  n->tag = tag;
  n->next = head;
  if (head)
    head->prev = n;
  else
    tail = n;
  head = n;
  ++count;
  return n;
}

bool Gx_Pt_List::add_if_absent(const Gx_Pt& p, double tol, int tag) {
  // Any negative tol selects resabs. The limit itself counts as present: a point at exactly tol is
  // not added.
  if (tol < 0) tol = resabs;
  for (Gx_Pt_Node* n = head; n; n = n->next)
    if ((n->pt - p).length() <= tol) return false;
  add(p, tag);
  return true;
}

Gx_Pt_Node* Gx_Pt_List::get_node(int i) const {
  if (i < 0 || i >= count) return nullptr;
  Gx_Pt_Node* n = head;
  while (n && i-- > 0) n = n->next;
  return n;
}

Gx_Pt Gx_Pt_List::get(int i) const {
  Gx_Pt_Node* n = get_node(i);
  return n ? n->pt : Gx_Pt();
}

int Gx_Pt_List::get_tag(int i) const {
  Gx_Pt_Node* n = get_node(i);
  return n ? n->tag : kGxPtListNoTag;
}

bool Gx_Pt_List::set_tag(int i, int tag) {
  Gx_Pt_Node* n = get_node(i);
  if (!n) return false;
  n->tag = tag;
  return true;
}

// The node must belong to this list, since only null is checked. A missing neighbour means the
// node is an end, so head or tail moves instead; removing the sole node sets both to null.
bool Gx_Pt_List::remove_node(Gx_Pt_Node* node) {
  if (!node) return false;
  if (node->prev)
    node->prev->next = node->next;
  else
    head = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    tail = node->prev;
  delete node;
  --count;
  return true;
}

bool Gx_Pt_List::remove_tail() {
  // On an empty list tail is null, so remove_node answers false.
  return remove_node(tail);
}
bool Gx_Pt_List::remove_head() {
  return remove_node(head);
}

bool Gx_Pt_List::remove_all() {
  Gx_Pt_Node* n = head;
  while (n) {
    Gx_Pt_Node* next = n->next;
    delete n;
    n = next;
  }
  head = tail = nullptr;
  count = 0;
  return true;
}

int Gx_Pt_List::to_array(Gx_Pt* out) const {
  if (!out) return 0;
  int i = 0;
  for (Gx_Pt_Node* n = head; n; n = n->next) out[i++] = n->pt;
  return i;
}

void Gx_Pt_List::reverse() {
  Gx_Pt_Node* n = head;
  while (n) {
    // Saved first, because after the swap n->next leads back toward the old head.
    Gx_Pt_Node* next = n->next;
    std::swap(n->next, n->prev);
    n = next;
  }
  std::swap(head, tail);
}
