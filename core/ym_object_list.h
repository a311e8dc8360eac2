#pragma once
// YM_Object_List: the intrusive list of model objects.
//
//   head -> obj <-> obj <-> ... <-> obj <- tail        count = number of objects
//           prev=0                  next=0
//
// The list keeps only its two ends and a count and threads the objects through their
// own next/prev links (YM_Object), so an object is in at most one such list at a time.
// The list does not own its objects by itself: only the kill_ operations delete (through
// the virtual destructor), and destroying a list deletes and unlinks nothing.
// Who calls: the drawing's twelve lists, a block's members, the resource record's text
// styles. Positions are 0-based from the head.
//
// Contracts: an object given to add_tail/add_head/insert must be in no list; the object
// given to kill_object and the "before" object of insert must be in this list. Adding an
// object that is still linked elsewhere corrupts that other list.
//
// Membership without search: every list has a process-wide unique identity number, and
// an object linked by add_tail/add_head/insert remembers the number of the list that
// linked it (cleared by remove). holds() and remove() therefore recognise a member in
// O(1). Whatever may have changed the chain behind the list's back (remove_all,
// set_head/set_tail, assignment, copying) gives the list a new number, so its old
// members are no longer recognised by number and are looked for in the chain instead
// (the former O(n) behaviour), which stays correct.
//
// Box epoch: every mutator (and construction, copying, destruction) advances the box
// epoch of core/ym_box_epoch.h, so structures derived from the list know it changed.
//
// History references: a step of the undo history that moves objects into this list
// registers itself with the list (YM_Undo_Ref); destroying the list tells those steps,
// so none of them uses the list afterwards.

class YM_Object;
struct YM_Undo_Ref;

class YM_Object_List {
 public:
  YM_Object_List();
  // The objects are neither unlinked nor deleted; history steps bound to this list
  // forget it.
  ~YM_Object_List();
  // Copies head, tail and count: both lists then describe the same chain, and only one of
  // them may be changed or killed afterwards. The copy has its own identity number (its
  // objects are recognised by search) and no history references.
  YM_Object_List(const YM_Object_List& other);
  YM_Object_List& operator=(const YM_Object_List& other);

  YM_Object* get_head() const { return head; }
  YM_Object* get_tail() const { return tail; }
  long count() const { return count_; }
  // Overwrite one end pointer only (no links, no count).
  void set_head(YM_Object* obj);
  void set_tail(YM_Object* obj);

  // The object at a 0-based index; null for a negative index or one at or past the end.
  YM_Object* get(int index) const;
  // 0-based index of obj, or -1 (also for null).
  long find(const YM_Object* obj) const;
  // 0xFF when both ends are null, else 0.
  char is_empty() const;
  // True when obj is in this list: O(1) for an object this list linked, otherwise a
  // search of the chain. False for null.
  bool holds(const YM_Object* obj) const;
  // True when this list linked obj and obj has not left it since: O(1), no search. An
  // object of a hand-built chain (set_head, remove_all and relinking) is not tracked.
  bool tracks(const YM_Object* obj) const;

  // Appends / prepends; null and the current tail (head) are ignored.
  void add_tail(YM_Object* obj);
  void add_head(YM_Object* obj);
  // Links obj in front of before; a null before or the head behaves as add_head. A null
  // obj is ignored.
  void insert(YM_Object* obj, YM_Object* before);
  // Links obj in front of the object at index; index 0, negative or >= count behaves as
  // add_head (an index equal to the count puts obj at the HEAD, not at the tail).
  void insert(YM_Object* obj, int index);
  // Unlinks without deleting; false for null, an empty list or an object not in the list.
  // The removed object's own links keep their old values. O(1) for a tracked member.
  bool remove(YM_Object* obj);
  // Forgets every object (ends null, count 0) without touching their links; true. The
  // list takes a new identity number, so it no longer recognises the forgotten objects.
  bool remove_all();

  // Unlink and delete the first / last object; nothing on an empty list.
  void kill_head();
  void kill_tail();
  // Unlinks and deletes obj, which must be in this list; null is ignored.
  void kill_object(YM_Object* obj);
  // Deletes every object from head to tail, then empties the list.
  void kill_all();

  // Fields in declared order. Change them only through the operations above.
  YM_Object* head = nullptr;
  YM_Object* tail = nullptr;

 private:
  friend struct YM_Undo_Ref;
  void link_(YM_Object* obj);  // obj now belongs to this list
  void renumber_();            // forget, by number, every object linked so far

  long count_ = 0;                    // named count in the data model; count() reads it
  unsigned long long id_ = 0;         // process-wide unique, never 0
  YM_Undo_Ref* undo_refs_ = nullptr;  // history steps bound to this list
};
