/*
 * Keeps objects in a doubly linked chain threaded through their own links, and counts changes in a
 * global epoch. Each list has an identity number that is stamped on the objects it links, so
 * membership is normally known without a search. Taking over a chain or forgetting one gives the
 * list a new number, which makes old stamps stale; find() then serves as the fallback. The remove
 * functions only unlink, while the kill functions also delete.
 */
#include "core/ym_object_list.h"

#include "core/ym_box_epoch.h"
#include "core/ym_object.h"
#include "core/ym_undo_ref.h"

namespace {
std::uint64_t g_box_epoch = 1;
}  // namespace

void ym_note_box_change() {
  // Mutators call this on entry, even when they then return without changing anything, so a new
  // epoch means a possible change, not a certain one.
  ++g_box_epoch;
}

std::uint64_t ym_box_epoch() {
  return g_box_epoch;
}

namespace {
// Identity numbers of lists; 0 means "in no list". Only the GUI thread touches lists.
unsigned long long g_next_list_id = 0;
}  // namespace

// The increment comes first, so the first list gets 1 and 0 stays free for "in no list".
YM_Object_List::YM_Object_List() : id_(++g_next_list_id) {
  ym_note_box_change();
}

YM_Object_List::~YM_Object_List() {
  ym_note_box_change();
  if (undo_refs_) YM_Undo_Ref::release_all(undo_refs_);
}

// Both lists now share one chain. The objects keep the stamp of the source, so this copy
// recognises them only through find().
YM_Object_List::YM_Object_List(const YM_Object_List& other)
    : head(other.head), tail(other.tail), count_(other.count_), id_(++g_next_list_id) {
  ym_note_box_change();
}

YM_Object_List& YM_Object_List::operator=(const YM_Object_List& other) {
  ym_note_box_change();
  if (this == &other) return *this;
  head = other.head;
  tail = other.tail;
  count_ = other.count_;
  // Objects linked earlier carry the old number and must no longer pass as members without a
  // search.
  renumber_();
  return *this;
}

void YM_Object_List::set_head(YM_Object* obj) {
  ym_note_box_change();
  head = obj;
  renumber_();
}

void YM_Object_List::set_tail(YM_Object* obj) {
  ym_note_box_change();
  tail = obj;
  renumber_();
}

void YM_Object_List::link_(YM_Object* obj) {
  obj->tracking_.holder_id = id_;
}

void YM_Object_List::renumber_() {
  id_ = ++g_next_list_id;
}

bool YM_Object_List::tracks(const YM_Object* obj) const {
  return obj && obj->tracking_.holder_id == id_;
}

bool YM_Object_List::holds(const YM_Object* obj) const {
  if (!obj) return false;
  // The stamp settles the usual case in constant time; the walk finds objects that are in the
  // chain but carry another number, as after set_head().
  return tracks(obj) || find(obj) >= 0;
}

YM_Object* YM_Object_List::get(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  YM_Object* o = head;
  // Testing o as well ends the walk with null if the chain is shorter than count_.
  for (int i = 0; o && i < index; ++i) o = o->next();
  return o;
}

long YM_Object_List::find(const YM_Object* obj) const {
  if (!obj) return -1;
  long i = 0;
  for (YM_Object* o = head; o; o = o->next(), ++i) {
    if (o == obj) return i;
  }
  return -1;
}

char YM_Object_List::is_empty() const {
  return (!head && !tail) ? static_cast<char>(0xFF) : 0;
}

void YM_Object_List::add_tail(YM_Object* obj) {
  ym_note_box_change();
  // Adding the present tail again would link it to itself. Other positions are not checked, so obj
  // must not already be in the chain.
  if (!obj || obj == tail) return;
  if (!head && !tail) {
    head = obj;
    obj->set_prev(nullptr);
  } else {
    // tail is still the old last object here; it must be linked in both directions before tail
    // moves on.
    obj->set_prev(tail);
    tail->set_next(obj);
  }
  tail = obj;
  obj->set_next(nullptr);
  ++count_;
  link_(obj);
}

void YM_Object_List::add_head(YM_Object* obj) {
  ym_note_box_change();
  if (!obj || obj == head) return;
  if (!head && !tail) {
    tail = obj;
    obj->set_next(nullptr);
  } else {
    obj->set_next(head);
    head->set_prev(obj);
  }
  head = obj;
  obj->set_prev(nullptr);
  ++count_;
  link_(obj);
}

void YM_Object_List::insert(YM_Object* obj, YM_Object* before) {
  ym_note_box_change();
  if (!before || before == head) {
    add_head(obj);
    return;
  }
  if (!obj) return;
  YM_Object* p = before->prev();
  obj->set_prev(p);
  obj->set_next(before);
  if (p) p->set_next(obj);
  before->set_prev(obj);
  ++count_;
  link_(obj);
}

void YM_Object_List::insert(YM_Object* obj, int index) {
  ym_note_box_change();
  // An index that get() cannot resolve ends at the head like 0 does. In a list of three, index 1
  // lands between the first and second object, but index 3 becomes the new head.
  YM_Object* at = (index > 0) ? get(index) : nullptr;
  if (!at || at == head) {
    add_head(obj);
    return;
  }
  insert(obj, at);
}

bool YM_Object_List::remove(YM_Object* obj) {
  ym_note_box_change();
  if (!obj || (!head && !tail)) return false;
  // A foreign object is refused before any link is touched, since unlinking it would alter another
  // list's chain.
  if (!tracks(obj) && find(obj) < 0) return false;
  // Clears the stamp so that is_linked() answers false from here on.
  obj->tracking_.holder_id = 0;
  if (head == obj && tail == obj) {
    head = nullptr;
    tail = nullptr;
    count_ = 0;
    return true;
  }
  YM_Object* p = obj->prev();
  YM_Object* n = obj->next();
  if (obj == head) {
    head = n;
  } else if (p) {
    p->set_next(n);
  }
  if (obj == tail) {
    tail = p;
  } else if (n) {
    n->set_prev(p);
  }
  // Closes both ends, so that the new head and tail never point outside the list.
  if (head) head->set_prev(nullptr);
  if (tail) tail->set_next(nullptr);
  --count_;
  return true;
}

bool YM_Object_List::remove_all() {
  ym_note_box_change();
  head = nullptr;
  tail = nullptr;
  count_ = 0;
  // The objects are not visited and keep their stamps; the new number stops those from matching.
  renumber_();
  return true;
}

void YM_Object_List::kill_head() {
  ym_note_box_change();
  YM_Object* old = head;
  if (!old) return;
  // At the tail, next() is ignored, so the walk never leaves the list.
  YM_Object* second = (old == tail) ? nullptr : old->next();
  if (second) {
    second->set_prev(nullptr);
    head = second;
  } else {
    head = nullptr;
    tail = nullptr;
  }
  --count_;
  if (!head) count_ = 0;
  // Deleted last, when neither the list nor the neighbour refers to it any more.
  delete old;
}

void YM_Object_List::kill_tail() {
  ym_note_box_change();
  YM_Object* old = tail;
  if (!old) return;
  YM_Object* before = (old == head) ? nullptr : old->prev();
  if (before) {
    before->set_next(nullptr);
    tail = before;
  } else {
    head = nullptr;
    tail = nullptr;
  }
  --count_;
  if (!tail) count_ = 0;
  delete old;
}

void YM_Object_List::kill_object(YM_Object* obj) {
  ym_note_box_change();
  if (!obj) return;
  if (obj == head) {
    kill_head();
    return;
  }
  if (obj == tail) {
    kill_tail();
    return;
  }
  // Here obj is neither head nor tail, so only its neighbours need joining. Membership is not
  // tested: obj must belong to this list.
  YM_Object* p = obj->prev();
  YM_Object* n = obj->next();
  if (p) p->set_next(n);
  if (n) n->set_prev(p);
  --count_;
  delete obj;
}

void YM_Object_List::kill_all() {
  ym_note_box_change();
  YM_Object* o = head;
  while (o) {
    // The successor is read before the delete frees the link that holds it.
    YM_Object* n = (o == tail) ? nullptr : o->next();
    delete o;
    o = n;
  }
  head = nullptr;
  tail = nullptr;
  count_ = 0;
}
