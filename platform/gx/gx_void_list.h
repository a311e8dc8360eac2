#pragma once
// Gx_Void_List: a doubly linked list of untyped pointers.
//
//   head -> [prev=0 | data | next] <-> [prev | data | next] <-> ... <- tail
//   count = number of nodes
//
// The list owns its NODES, never the elements they point at: destroying or emptying a
// list deletes nothing else. Callers walk the nodes directly
//   for (Gx_Void_Node* n = list.head; n; n = n->next) use(n->data);
// or with a range-for over the element pointers. head, tail and count are public for
// that walk; change them only through the member functions.
// Who calls: nearly every engine class (selections, member lists, touched lists, caches).

struct Gx_Void_Node {
  Gx_Void_Node* next = nullptr;
  Gx_Void_Node* prev = nullptr;
  void* data = nullptr;
};

class Gx_Void_List {
 public:
  Gx_Void_Node* head = nullptr;
  Gx_Void_Node* tail = nullptr;
  int count = 0;

  Gx_Void_List() = default;
  // Copies hold the same element pointers in new nodes.
  Gx_Void_List(const Gx_Void_List& other);
  Gx_Void_List& operator=(const Gx_Void_List& other);
  Gx_Void_List(Gx_Void_List&& other) noexcept;
  Gx_Void_List& operator=(Gx_Void_List&& other) noexcept;
  virtual ~Gx_Void_List();

  Gx_Void_Node* get_head() const { return head; }
  Gx_Void_Node* get_tail() const { return tail; }
  int get_count() const { return count; }
  bool is_empty() const { return count == 0; }

  // Appends / prepends one element (null pointers are stored too). Answers the new node.
  Gx_Void_Node* add(void* p);
  Gx_Void_Node* addHead(void* p);
  // Inserts after / before a node of this list (null node: at the head / at the tail).
  Gx_Void_Node* insert_after(Gx_Void_Node* node, void* p);
  Gx_Void_Node* insert_before(Gx_Void_Node* node, void* p);

  // Element i counted from the head (0-based); null when i is out of range.
  void* get(int i) const;
  Gx_Void_Node* get_node(int i) const;
  // The first node holding p; null when absent.
  Gx_Void_Node* find(const void* p) const;
  bool contains(const void* p) const { return find(p) != nullptr; }
  // Index of the first node holding p; -1 when absent.
  int index_of(const void* p) const;

  // Unlinks and frees the first node holding p; false when absent.
  bool remove(const void* p);
  // Unlinks and frees a node of this list; answers the element it held.
  void* remove_node(Gx_Void_Node* node);
  // Pop from either end; null for an empty list.
  void* remove_head();
  void* remove_tail();
  // Empties the list without deleting any element. remove_all answers true.
  bool remove_all();
  void clear() { remove_all(); }

  // b := the elements of this list in order (b's old nodes are freed first, its old
  // elements are not deleted).
  void copy(Gx_Void_List& b) const;
  // Appends every element of other in order.
  void append(const Gx_Void_List& other);
  void reverse();

  // Range-for over the element pointers.
  class iterator {
   public:
    explicit iterator(Gx_Void_Node* n) : n_(n) {}
    void* operator*() const { return n_->data; }
    iterator& operator++() {
      n_ = n_->next;
      return *this;
    }
    bool operator!=(const iterator& o) const { return n_ != o.n_; }
    bool operator==(const iterator& o) const { return n_ == o.n_; }

   private:
    Gx_Void_Node* n_;
  };
  iterator begin() const { return iterator(head); }
  iterator end() const { return iterator(nullptr); }
};
