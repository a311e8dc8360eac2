/*
 * Replays recorded edits of a drawing in both directions, each step holding its targets and what
 * it needs to change them. Creation and deletion steps take one object out of a list or put it
 * back, and an ownership flag flips with each move, so a step that still owns its object deletes
 * it at the end. Property and transform steps write an old or new value to a set of objects and
 * rebuild the entities among them. Group steps link or unlink members. Targets are registered
 * through YM_Undo_Ref, whose target_gone call clears the pointer or node before a later replay can
 * use it.
 */
#include "core/ym_undo_cmds.h"

#include "core/ym_block.h"
#include "core/ym_drawing.h"
#include "core/ym_object.h"
#include "core/ym_object_list.h"
#include "core/ym_services_p.h"

namespace {

// The object p when it is an entity, else null.
YM_Object* as_entity(void* p) {
  // The pointer must have entered the list as a YM_Object*, since a cast back from void* makes no
  // base-class adjustment.
  YM_Object* obj = static_cast<YM_Object*>(p);
  return (obj && ym_entity_services().is_entity(obj)) ? obj : nullptr;
}

YM_Group* as_group(YM_Object* obj) {
  return (obj && obj->object_id() == YM_Object::kIdGroup) ? ym_entity_services().as_group(obj)
                                                          : nullptr;
}

Gx_Void_List& members_of(YM_Group* g) {
  return ym_entity_services().group_members(g);
}

void rebuild(YM_Object* obj) {
  // Objects that are not entities are passed over, so a property write to one takes effect without
  // a build.
  if (YM_Object* e = as_entity(obj)) ym_entity_services().build_draw(e);
}

// Applies a property write to every object of a step, then rebuilds each one.
template <class Write>
void for_each_rebuilt(const Gx_Void_List& objects, Write write) {
  for (void* p : objects) {
    YM_Object* obj = static_cast<YM_Object*>(p);
    if (!obj) continue;
    // The write comes first so that the build works from the new value.
    write(obj);
    rebuild(obj);
  }
}

// Unlinks obj from list when the list holds it (O(1) for a member the list linked).
void unlink_from(YM_Object_List* list, YM_Object* obj) {
  if (list && obj && list->holds(obj)) list->remove(obj);
}

}  // namespace

// ---- objects of a property step ------------------------------------------------------

void YM_Step_Objects_::assign(const Gx_Void_List& objects) {
  // The references go before the nodes because each slot points at a node of objects_.
  refs_.reset();
  objects_.remove_all();
  objects.copy(objects_);
  if (objects_.count == 0) return;
  refs_ = std::make_unique<YM_Undo_Ref[]>(static_cast<size_t>(objects_.count));
  int i = 0;
  for (Gx_Void_Node* n = objects_.head; n; n = n->next, ++i) {
    // Each node gets its own reference, even when an object occurs twice: a list A, B, A yields
    // three references, and forgetting one drops exactly the node it was paired with.
    YM_Undo_Ref& r = refs_[static_cast<size_t>(i)];
    r.step = step_;
    r.slot = n;
    r.watch(static_cast<YM_Object*>(n->data));
  }
}

void YM_Step_Objects_::forget(YM_Undo_Ref& ref) {
  if (ref.slot) objects_.remove_node(static_cast<Gx_Void_Node*>(ref.slot));
  // A cleared slot keeps a second call from removing a node that is already gone.
  ref.slot = nullptr;
}

// ---- creation ------------------------------------------------------------------------

YM_Create_Cmd::YM_Create_Cmd() = default;

YM_Create_Cmd::YM_Create_Cmd(YM_Object_List* list, YM_Object* object) : object_(object) {
  bind_list_(list);
  object_ref_.watch(object);
}

YM_Create_Cmd::YM_Create_Cmd(const YM_Create_Cmd& other)
    : YM_Sub_Command(other), object_(other.object_) {
  // The references are bound anew to this step, so the copy hears of a destroyed target
  // independently of the original. owned_ keeps its default of false, which leaves a single owner.
  bind_list_(other.list_);
  object_ref_.watch(object_);
}

YM_Create_Cmd& YM_Create_Cmd::operator=(const YM_Create_Cmd& other) {
  // Without this test, an owning step assigned to itself would delete its own object.
  if (this == &other) return *this;
  YM_Sub_Command::operator=(other);
  if (owned_) delete object_;  // the object this step owned goes with its old value
  owned_ = false;
  object_ = other.object_;
  object_ref_.watch(object_);
  bind_list_(other.list_);
  return *this;
}

YM_Create_Cmd::~YM_Create_Cmd() {
  // Both references are released first, so the deletions below do not call back into a step that
  // is being destroyed.
  object_ref_.unbind();
  list_ref_.unbind();
  if (!owned_ || !object_) return;
  YM_Object* obj = object_;
  object_ = nullptr;
  if (YM_Group* g = as_group(obj)) {
    // Members that live elsewhere (linked in a list, or owned by another step) leave the
    // member list; the rest belonged to the group alone and go with it.
    Gx_Void_List& members = members_of(g);
    Gx_Void_List alone;
    for (Gx_Void_Node* n = members.head; n; n = n->next) {
      YM_Object* m = static_cast<YM_Object*>(n->data);
      // A linked member belongs to its list and is not collected for deletion. A member owned by
      // another step is left to that step, which avoids a double delete.
      if (!m || m->is_linked()) continue;
      if (!YM_Undo_Ref::owned_by_history(m)) alone.add(m);
    }
    // The member list is emptied before anything is deleted, so the group's own destruction finds
    // no members in it.
    members.remove_all();
    for (void* m : alone) delete static_cast<YM_Object*>(m);
  }
  delete obj;
}

void YM_Create_Cmd::bind_list_(YM_Object_List* list) {
  list_ = list;
  list_ref_.watch(list);
}

bool YM_Create_Cmd::owns(const YM_Object* obj) const {
  return owned_ && obj && obj == object_;
}

void YM_Create_Cmd::target_gone(YM_Undo_Ref& ref) {
  if (&ref == &object_ref_) {
    object_ = nullptr;
    // With the object gone there is nothing left to delete, so ownership ends too. Losing only the
    // list keeps ownership, and the destructor then still deletes the object.
    owned_ = false;
  } else {
    list_ = nullptr;
  }
}

YM_Object_List* YM_Create_Cmd::locate_(YM_Drawing* drawing) const {
  YM_Object* obj = object_;
  // The lookup goes from the likeliest list to the rarest, and a null result tells undo to leave
  // the object alone. The caller guarantees a non-null object.
  if (list_ && list_->tracks(obj)) return list_;
  if (!drawing) return (list_ && list_->holds(obj)) ? list_ : nullptr;
  if (obj->object_id() == YM_Object::kIdBlock) {
    YM_Object_List& blocks = drawing->block_list();
    return blocks.holds(obj) ? &blocks : nullptr;
  }
  YM_Object_List& entities = drawing->open_obj_list();
  if (entities.tracks(obj)) return &entities;
  if (YM_Block* b = drawing->temp_block()) {
    if (b->object_list().tracks(obj)) return &b->object_list();
  }
  if (!obj->is_linked()) return nullptr;  // in no list (a group member, an embedded record)
  // Some other list linked it: a block's member list, else a list the history leaves
  // alone (a table record's list, the hidden list ...).
  for (YM_Object* o = drawing->block_list().get_head(); o; o = o->next()) {
    if (o->object_id() != YM_Object::kIdBlock) continue;
    YM_Object_List& members = static_cast<YM_Block*>(o)->object_list();
    if (members.tracks(obj)) return &members;
  }
  return nullptr;
}

// Keeps group members from staying in the list as separate objects beside their group. Only the
// given list is touched, so a member linked elsewhere stays there but is still marked.
void YM_Create_Cmd::group_members_out_(YM_Object_List* from) {
  YM_Group* g = as_group(object_);
  if (!g) return;
  for (void* p : members_of(g)) {
    YM_Object* m = static_cast<YM_Object*>(p);
    if (!m) continue;
    m->group_member = 1;
    unlink_from(from, m);
  }
}

void YM_Create_Cmd::undo(YM_Drawing* drawing, Gx_Void_List&) {
  // An owned object has already been taken out, so a repeated undo does nothing.
  if (!object_ || owned_) return;
  YM_Object_List* from = locate_(drawing);
  if (!from) return;  // not in a list the history manages: left where it is
  from->remove(object_);
  owned_ = true;
  // Redo has no search of its own, so the list found here is remembered. A step recorded with a
  // null list whose object sits in the entity list is bound to that list now, and redo appends the
  // object there.
  if (from != list_) bind_list_(from);
  group_members_out_(from);
}

void YM_Create_Cmd::redo(YM_Drawing*, Gx_Void_List&) {
  if (!object_ || !owned_ || !list_) return;
  list_->add_tail(object_);
  owned_ = false;
  group_members_out_(list_);
}

// ---- deletion ------------------------------------------------------------------------

YM_Delete_Cmd::YM_Delete_Cmd() = default;

YM_Delete_Cmd::YM_Delete_Cmd(YM_Object_List* list, YM_Object* object)
    : list_(list), object_(object) {
  list_ref_.watch(list);
  object_ref_.watch(object);
}

// Ownership is switched off explicitly because the member default for this class is true; two
// owners would delete the object twice.
YM_Delete_Cmd::YM_Delete_Cmd(const YM_Delete_Cmd& other)
    : YM_Sub_Command(other), list_(other.list_), object_(other.object_), owned_(false) {
  list_ref_.watch(list_);
  object_ref_.watch(object_);
}

YM_Delete_Cmd& YM_Delete_Cmd::operator=(const YM_Delete_Cmd& other) {
  if (this == &other) return *this;
  YM_Sub_Command::operator=(other);
  if (owned_) delete object_;
  owned_ = false;
  list_ = other.list_;
  object_ = other.object_;
  list_ref_.watch(list_);
  object_ref_.watch(object_);
  return *this;
}

YM_Delete_Cmd::~YM_Delete_Cmd() {
  object_ref_.unbind();
  list_ref_.unbind();
  // After an undo the flag is false and the object, back in its list, outlives the step.
  if (owned_) delete object_;
}

bool YM_Delete_Cmd::owns(const YM_Object* obj) const {
  return owned_ && obj && obj == object_;
}

void YM_Delete_Cmd::target_gone(YM_Undo_Ref& ref) {
  if (&ref == &object_ref_) {
    object_ = nullptr;
    owned_ = false;
  } else {
    list_ = nullptr;
  }
}

// Ownership runs opposite to a creation step: true when recorded, false after undo, true again
// after redo. Each direction tests the flag first, so a repeated call changes nothing.
void YM_Delete_Cmd::undo(YM_Drawing*, Gx_Void_List&) {
  if (!object_ || !owned_ || !list_) return;
  owned_ = false;
  // Status and visibility are entity properties, so another kind of object is only linked back.
  if (YM_Object* e = as_entity(object_)) {
    ym_entity_services().set_status(e, 1);
    ym_entity_services().set_visible(e, true);
  }
  list_->add_tail(object_);
}

void YM_Delete_Cmd::redo(YM_Drawing*, Gx_Void_List&) {
  if (!object_ || owned_) return;
  owned_ = true;
  unlink_from(list_, object_);
}

// ---- property steps ------------------------------------------------------------------

void YM_Long_Cmd::undo(YM_Drawing*, Gx_Void_List&) {
  for_each_rebuilt(objects(), [this](YM_Object* obj) { obj->set_int(code_, old_); });
}
void YM_Long_Cmd::redo(YM_Drawing*, Gx_Void_List&) {
  for_each_rebuilt(objects(), [this](YM_Object* obj) { obj->set_int(code_, new_); });
}

void YM_Real_Cmd::undo(YM_Drawing*, Gx_Void_List&) {
  for_each_rebuilt(objects(), [this](YM_Object* obj) {
    obj->set_real(code_, old_);
    // The point is written last so that it overrides whatever the number did. For a line from
    // (0,0) to (3,4) whose length went from 5 to 0, undo writes 5 and then sets the end to (3,4)
    // again.
    if (moves_point_) obj->set_point(point_code_, old_point_);
  });
}
void YM_Real_Cmd::redo(YM_Drawing*, Gx_Void_List&) {
  for_each_rebuilt(objects(), [this](YM_Object* obj) {
    obj->set_real(code_, new_);
    if (moves_point_) obj->set_point(point_code_, new_point_);
  });
}

namespace {
Gx_Void_List list_of(YM_Object* object) {
  Gx_Void_List one;
  one.add(object);
  return one;
}
}  // namespace

// The temporary list lives only until the base constructor has copied its single pointer.
YM_Point_Cmd::YM_Point_Cmd(YM_Object* object, Gx_Pt old_value, Gx_Pt new_value, int code)
    : YM_Value_Cmd_(list_of(object), old_value, new_value, code) {}
void YM_Point_Cmd::undo(YM_Drawing*, Gx_Void_List&) {
  for_each_rebuilt(objects(), [this](YM_Object* obj) { obj->set_point(code_, old_); });
}
void YM_Point_Cmd::redo(YM_Drawing*, Gx_Void_List&) {
  for_each_rebuilt(objects(), [this](YM_Object* obj) { obj->set_point(code_, new_); });
}

void YM_String_Cmd::undo(YM_Drawing*, Gx_Void_List&) {
  for_each_rebuilt(objects(), [this](YM_Object* obj) { obj->set_string(code_, old_.ascii()); });
}
void YM_String_Cmd::redo(YM_Drawing*, Gx_Void_List&) {
  for_each_rebuilt(objects(), [this](YM_Object* obj) { obj->set_string(code_, new_.ascii()); });
}

YM_Tran_Cmd::YM_Tran_Cmd() = default;
YM_Tran_Cmd::YM_Tran_Cmd(const Gx_Void_List& objects, const Gx_Tran& undo_tran,
                         const Gx_Tran& redo_tran, int code)
    : undo_tran_(undo_tran), redo_tran_(redo_tran), code_(code) {
  objects_.assign(objects);
}
YM_Tran_Cmd::YM_Tran_Cmd(const YM_Tran_Cmd& o)
    : YM_Sub_Command(o), undo_tran_(o.undo_tran_), redo_tran_(o.redo_tran_), code_(o.code_) {
  objects_.assign(o.objects());
}
YM_Tran_Cmd& YM_Tran_Cmd::operator=(const YM_Tran_Cmd& o) {
  if (this == &o) return *this;
  YM_Sub_Command::operator=(o);
  objects_.assign(o.objects());
  undo_tran_ = o.undo_tran_;
  redo_tran_ = o.redo_tran_;
  code_ = o.code_;
  return *this;
}
// Unlike the property steps, this one filters before the change, so an object that is not an
// entity is neither moved nor rebuilt.
void YM_Tran_Cmd::undo(YM_Drawing*, Gx_Void_List&) {
  for (void* p : objects()) {
    if (YM_Object* e = as_entity(p)) {
      ym_entity_services().translate(e, undo_tran_, 1);
      ym_entity_services().build_draw(e);
    }
  }
}
void YM_Tran_Cmd::redo(YM_Drawing*, Gx_Void_List&) {
  for (void* p : objects()) {
    if (YM_Object* e = as_entity(p)) {
      ym_entity_services().translate(e, redo_tran_, 1);
      ym_entity_services().build_draw(e);
    }
  }
}

// ---- make group / explode ------------------------------------------------------------

YM_Make_Group_Cmd::YM_Make_Group_Cmd() = default;
YM_Make_Group_Cmd::YM_Make_Group_Cmd(YM_Object_List* list, Gx_Void_List* member_list,
                                     const Gx_Void_List& objects)
    : list_(list), member_list_(member_list) {
  list_ref_.watch(list);
  objects_.assign(objects);
}
YM_Make_Group_Cmd::YM_Make_Group_Cmd(const YM_Make_Group_Cmd& o)
    : YM_Sub_Command(o), list_(o.list_), member_list_(o.member_list_) {
  list_ref_.watch(list_);
  objects_.assign(o.objects());
}
YM_Make_Group_Cmd& YM_Make_Group_Cmd::operator=(const YM_Make_Group_Cmd& o) {
  if (this == &o) return *this;
  YM_Sub_Command::operator=(o);
  list_ = o.list_;
  member_list_ = o.member_list_;
  list_ref_.watch(list_);
  objects_.assign(o.objects());
  return *this;
}
void YM_Make_Group_Cmd::target_gone(YM_Undo_Ref& ref) {
  // The step has one reference for the list and one per object, so a reference that is not the
  // list's must belong to an element.
  if (&ref == &list_ref_) {
    list_ = nullptr;
  } else {
    objects_.forget(ref);
  }
}
// Returned objects go to the end, so list order is not restored. With A, B, C in the list and A, B
// grouped, redo leaves C, and undo gives C, A, B.
void YM_Make_Group_Cmd::undo(YM_Drawing*, Gx_Void_List&) {
  if (!list_ || !member_list_) return;
  for (void* p : objects()) {
    YM_Object* obj = static_cast<YM_Object*>(p);
    if (!obj) continue;
    // The object may already be back in the list, and the test avoids linking it twice.
    if (!list_->holds(obj)) list_->add_tail(obj);
    member_list_->remove(obj);
  }
}
void YM_Make_Group_Cmd::redo(YM_Drawing*, Gx_Void_List&) {
  if (!list_ || !member_list_) return;
  for (void* p : objects()) {
    YM_Object* obj = static_cast<YM_Object*>(p);
    if (!obj) continue;
    unlink_from(list_, obj);
    member_list_->add(obj);
  }
}

YM_Explode_Cmd::YM_Explode_Cmd() = default;
YM_Explode_Cmd::YM_Explode_Cmd(YM_Object_List* list, YM_Object* group)
    : list_(list), group_(group) {
  list_ref_.watch(list);
  group_ref_.watch(group);
}
YM_Explode_Cmd::YM_Explode_Cmd(const YM_Explode_Cmd& o)
    : YM_Sub_Command(o), list_(o.list_), group_(o.group_) {
  list_ref_.watch(list_);
  group_ref_.watch(group_);
}
YM_Explode_Cmd& YM_Explode_Cmd::operator=(const YM_Explode_Cmd& o) {
  if (this == &o) return *this;
  YM_Sub_Command::operator=(o);
  list_ = o.list_;
  group_ = o.group_;
  list_ref_.watch(list_);
  group_ref_.watch(group_);
  return *this;
}
void YM_Explode_Cmd::target_gone(YM_Undo_Ref& ref) {
  if (&ref == &list_ref_) {
    list_ = nullptr;
  } else {
    group_ = nullptr;
  }
}
// The members are read from the group at replay time, not from a copy in the step, so a change in
// membership since recording affects what is unlinked.
void YM_Explode_Cmd::undo(YM_Drawing*, Gx_Void_List&) {
  YM_Group* g = as_group(group_);
  if (!g || !list_) return;
  for (void* p : members_of(g)) unlink_from(list_, static_cast<YM_Object*>(p));
}
void YM_Explode_Cmd::redo(YM_Drawing*, Gx_Void_List&) {
  YM_Group* g = as_group(group_);
  if (!g || !list_) return;
  for (void* p : members_of(g)) {
    YM_Object* m = static_cast<YM_Object*>(p);
    // Members already in the list keep their place; the others are appended in member order.
    if (m && !list_->holds(m)) list_->add_tail(m);
  }
}
