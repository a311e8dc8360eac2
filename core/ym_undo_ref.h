#pragma once
// YM_Undo_Ref: one weak reference from a history step to an object or an object list.
//
// A step of the undo history refers to objects (and to the lists it moves them between)
// by address. So that no step ever dereferences a freed object, every such reference is
// registered with its target: each target keeps the head of an intrusive chain of the
// references that point at it,
//
//   target.undo_refs -> [ref] <-> [ref] <-> ... <-> [ref] -> null
//                        |         |                 |
//                       step      step              step
//
// and when the target is destroyed it unbinds every reference of its chain and tells the
// step (YM_Sub_Command::target_gone), which forgets the pointer. A step unbinds its own
// references when it is destroyed. Binding, unbinding and the notice are O(1) per
// reference; nothing is searched.
//
// Used by the history (core/ym_sub_command.*, core/ym_undo_cmds.*), YM_Object and
// YM_Object_List; public only because a step (YM_Sub_Command) holds one by value. Hosts
// have no use for it. A reference is not copyable: a copied step binds its own references.

class YM_Object;
class YM_Object_List;
class YM_Sub_Command;

struct YM_Undo_Ref {
  YM_Undo_Ref* next = nullptr;
  YM_Undo_Ref* prev = nullptr;
  YM_Undo_Ref** anchor = nullptr;  // head slot of the target's chain; null while unbound
  YM_Sub_Command* step = nullptr;  // told when the target goes
  void* slot = nullptr;            // the step's own note (e.g. the list node it concerns)

  YM_Undo_Ref() = default;
  explicit YM_Undo_Ref(YM_Sub_Command* owner) : step(owner) {}
  YM_Undo_Ref(const YM_Undo_Ref&) = delete;
  YM_Undo_Ref& operator=(const YM_Undo_Ref&) = delete;
  ~YM_Undo_Ref() { unbind(); }

  // Binds this reference to obj (or list); a null target only unbinds. A reference is
  // bound to at most one target at a time.
  void watch(YM_Object* obj);
  void watch(YM_Object_List* list);
  void unbind();
  bool bound() const { return anchor != nullptr; }

  // Called by a dying target with the head of its chain: unbinds every reference and
  // tells its step. The step may delete the reference from inside target_gone.
  static void release_all(YM_Undo_Ref*& head);
  // True when some step that refers to obj currently owns it (an undone creation, a
  // deletion in force).
  static bool owned_by_history(const YM_Object* obj);
  // True when some step refers to obj at all (owning it or not).
  static bool referenced(const YM_Object* obj);
};
