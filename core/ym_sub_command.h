#pragma once
// YM_Sub_Command: one step of a recorded command. Used by itself it is the full snapshot
// step that YM_Undo_Redo::bakup_cmd makes before an object changes; the typed steps
// (core/ym_undo_cmds.h) derive from it, override undo and redo, and leave the three
// object pointers null.
//
// Snapshot step:
//   original_object  the live object (never owned, never deleted by the step)
//   left_object      the clone of the object before the change (owned)
//   right_object     the object after the change: the live object itself until the first
//                    undo, then a clone of the state undo replaced (owned)
// undo: the current state of the live object is cloned into right_object (the previous
// after-clone, if any, is freed first), then left_object is copied into the live object
// in place (copy_to into an existing target: it keeps its list position) and the object
// is appended to the touched list. redo: right_object is copied into the live object and
// the object is appended to the touched list. Neither rebuilds the display; the caller
// rebuilds what it receives.
//
// Virtual slots: 0 destructor, 1 undo, 2 redo; then target_gone (the history's notice
// that a referenced object or list was destroyed, see YM_Undo_Ref).
//
// Safety: the step registers its reference to the live object (YM_Undo_Ref), so when
// the object is destroyed outside the history the step forgets it and replays nothing.
// Steps are linked by YM_Command (prev/next) and deleted by it.

#include "core/ym_undo_ref.h"

class Gx_Void_List;
class YM_Drawing;
class YM_Object;

class YM_Sub_Command {
 public:
  // No objects; replays nothing.
  YM_Sub_Command();
  // A snapshot: original (live, not owned), left (before-clone, owned), right (the live
  // object or an owned after-clone).
  YM_Sub_Command(YM_Object* original, YM_Object* left, YM_Object* right);
  // Copies flag and original_object; the clones are not shared, so the copy has none (it
  // replays nothing until given new ones). The links are not copied.
  YM_Sub_Command(const YM_Sub_Command& other);
  YM_Sub_Command& operator=(const YM_Sub_Command& other);
  // Frees left_object and a right_object other than the live object.
  virtual ~YM_Sub_Command();

  // Slot 1 and 2. The drawing is the recorder's; touched receives the objects restored
  // from snapshots (typed steps add nothing to it).
  virtual void undo(YM_Drawing* drawing, Gx_Void_List& touched);
  virtual void redo(YM_Drawing* drawing, Gx_Void_List& touched);

  // True when the step currently owns obj (creation and deletion steps). Used when a
  // group is deleted with its step, to keep members that some other step owns.
  virtual bool owns(const YM_Object* obj) const;

  YM_Sub_Command* prev() const { return prev_; }
  YM_Sub_Command* next() const { return next_; }
  void prev(YM_Sub_Command* s) { prev_ = s; }
  void next(YM_Sub_Command* s) { next_ = s; }
  int flag() const { return flag_; }
  void flag(int f) { flag_ = f; }
  YM_Object* original_object() const { return original_; }
  YM_Object* left_object() const { return left_; }
  YM_Object* right_object() const { return right_; }
  // Writers. The step takes ownership of a left object and of a right object other than
  // the live one; an object it owned before is freed when replaced.
  void original_object(YM_Object* obj);
  void left_object(YM_Object* obj);
  void right_object(YM_Object* obj);

 protected:
  friend struct YM_Undo_Ref;
  // A referenced object or list was destroyed; ref is the step's reference to it, already
  // unbound. The snapshot step forgets its live object.
  virtual void target_gone(YM_Undo_Ref& ref);

 private:
  YM_Sub_Command* prev_ = nullptr;
  YM_Sub_Command* next_ = nullptr;
  int flag_ = 0;  // kept for the host
  YM_Object* original_ = nullptr;
  YM_Object* left_ = nullptr;
  YM_Object* right_ = nullptr;
  int spare1_ = 0;  // not used
  int spare2_ = 0;  // not used
  YM_Undo_Ref original_ref_{this};
};
