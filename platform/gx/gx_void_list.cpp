/*
 * Keeps a doubly linked chain of nodes consistent with its head, tail and count. Additions, single
 * or from another list, come down to insert_after and insert_before, and single removals to
 * remove_node, so the end cases are settled there. Emptying and reversing walk the whole chain
 * themselves. Outside a call, head and tail are both null exactly when count is 0.
 */
#include "platform/gx/gx_void_list.h"

#include <utility>

Gx_Void_List::Gx_Void_List(const Gx_Void_List& other) {
  append(other);
}

Gx_Void_List& Gx_Void_List::operator=(const Gx_Void_List& other) {
  if (this != &other) other.copy(*this);
  return *this;
}

Gx_Void_List::Gx_Void_List(Gx_Void_List&& other) noexcept
    : head(std::exchange(other.head, nullptr)),
      tail(std::exchange(other.tail, nullptr)),
      count(std::exchange(other.count, 0)) {}

Gx_Void_List& Gx_Void_List::operator=(Gx_Void_List&& other) noexcept {
  if (this != &other) {
    // The old nodes must be freed before head is overwritten, or nothing would point to them any
    // more.
    remove_all();
    head = std::exchange(other.head, nullptr);
    tail = std::exchange(other.tail, nullptr);
    count = std::exchange(other.count, 0);
  }
  return *this;
}

Gx_Void_List::~Gx_Void_List() {
  remove_all();
}

Gx_Void_Node* Gx_Void_List::add(void* p) {
  return insert_after(tail, p);
}
Gx_Void_Node* Gx_Void_List::addHead(void* p) {
  return insert_before(head, p);
}

Gx_Void_Node* Gx_Void_List::insert_after(Gx_Void_Node* node, void* p) {
  if (!node) {
    // A null node means the front. The two insert functions hand null over to each other, but only
    // with a non-null end node, so the calls stop; an empty list gets its first node below.
    if (head) return insert_before(head, p);
    Gx_Void_Node* n = new Gx_Void_Node;
    n->data = p;
    head = tail = n;
    count = 1;
    return n;
  }
  Gx_Void_Node* n = new Gx_Void_Node;
  n->data = p;
  n->prev = node;
  n->next = node->next;
  if (node->next)
    node->next->prev = n;
  else
    tail = n;
  node->next = n;
  ++count;
  return n;
}

Gx_Void_Node* Gx_Void_List::insert_before(Gx_Void_Node* node, void* p) {
  if (!node) {
    if (tail) return insert_after(tail, p);
    return insert_after(nullptr, p);
  }
  Gx_Void_Node* n = new Gx_Void_Node;
  n->data = p;
  n->next = node;
  n->prev = node->prev;
  if (node->prev)
    node->prev->next = n;
  else
    head = n;
  node->prev = n;
  ++count;
  return n;
}

Gx_Void_Node* Gx_Void_List::get_node(int i) const {
  // This check also rejects every index on an empty list, where count is 0.
  if (i < 0 || i >= count) return nullptr;
  Gx_Void_Node* n = head;
  while (n && i-- > 0) n = n->next;
  return n;
}

void* Gx_Void_List::get(int i) const {
  Gx_Void_Node* n = get_node(i);
  return n ? n->data : nullptr;
}

Gx_Void_Node* Gx_Void_List::find(const void* p) const {
  for (Gx_Void_Node* n = head; n; n = n->next)
    if (n->data == p) return n;
  return nullptr;
}

int Gx_Void_List::index_of(const void* p) const {
  int i = 0;
  for (Gx_Void_Node* n = head; n; n = n->next, ++i)
    if (n->data == p) return i;
  return -1;
}

// Duplicates go one per call: removing a from (a, b, a) leaves (b, a).
bool Gx_Void_List::remove(const void* p) {
  Gx_Void_Node* n = find(p);
  if (!n) return false;
  remove_node(n);
  return true;
}

// Membership is not checked: a node of another list would still lower this count and could move
// this head or tail.
void* Gx_Void_List::remove_node(Gx_Void_Node* node) {
  if (!node) return nullptr;
  if (node->prev)
    node->prev->next = node->next;
  else
    head = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    tail = node->prev;
  void* d = node->data;
  delete node;
  --count;
  return d;
}

void* Gx_Void_List::remove_head() {
  return remove_node(head);
}
void* Gx_Void_List::remove_tail() {
  return remove_node(tail);
}

bool Gx_Void_List::remove_all() {
  Gx_Void_Node* n = head;
  while (n) {
    Gx_Void_Node* next = n->next;
    delete n;
    n = next;
  }
  head = tail = nullptr;
  count = 0;
  return true;
}

void Gx_Void_List::copy(Gx_Void_List& b) const {
  // Without this test, remove_all would empty the source before append reads it.
  if (&b == this) return;
  b.remove_all();
  b.append(*this);
}

void Gx_Void_List::append(const Gx_Void_List& other) {
  // Walk a snapshot of the count so that appending a list to itself terminates.
  Gx_Void_Node* n = other.head;
  for (int i = other.count; i > 0 && n; --i, n = n->next) add(n->data);
}

void Gx_Void_List::reverse() {
  Gx_Void_Node* n = head;
  while (n) {
    // The successor is saved first, because after the swap n->next leads back to the predecessor.
    Gx_Void_Node* next = n->next;
    std::swap(n->next, n->prev);
    n = next;
  }
  std::swap(head, tail);
}
