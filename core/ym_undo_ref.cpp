/*
 * Links a history step's references into an intrusive chain headed in the target object or list,
 * so binding and unbinding need no search, and a dying target can walk its chain and notify each
 * step.
 */
#include "core/ym_undo_ref.h"
#include "core/ym_object.h"
#include "core/ym_object_list.h"
#include "core/ym_sub_command.h"

namespace {

void bind_to(YM_Undo_Ref& ref, YM_Undo_Ref** head) {
  ref.anchor = head;
  ref.prev = nullptr;
  ref.next = *head;
  if (ref.next) ref.next->prev = &ref;
  *head = &ref;
}

}  // namespace

void YM_Undo_Ref::watch(YM_Object* obj) {
  unbind();
  if (obj) bind_to(*this, &obj->tracking_.refs);
}

void YM_Undo_Ref::watch(YM_Object_List* list) {
  unbind();
  if (list) bind_to(*this, &list->undo_refs_);
}

void YM_Undo_Ref::unbind() {
  if (!anchor) return;
  if (prev) {
    prev->next = next;
  } else {
    *anchor = next;
  }
  if (next) next->prev = prev;
  anchor = nullptr;
  prev = nullptr;
  next = nullptr;
}

void YM_Undo_Ref::release_all(YM_Undo_Ref*& head) {
  while (head) {
    YM_Undo_Ref* r = head;
    // Unbinding comes before the notice because target_gone may delete r; afterwards the loop
    // reads only head, which unbind has already moved to the next reference.
    r->unbind();  // advances head
    if (r->step) r->step->target_gone(*r);
  }
}

bool YM_Undo_Ref::owned_by_history(const YM_Object* obj) {
  if (!obj) return false;
  for (const YM_Undo_Ref* r = obj->tracking_.refs; r; r = r->next) {
    if (r->step && r->step->owns(obj)) return true;
  }
  return false;
}

bool YM_Undo_Ref::referenced(const YM_Object* obj) {
  return obj && obj->tracking_.refs != nullptr;
}
