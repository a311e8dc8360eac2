#pragma once
// The typed steps of a recorded command. All derive from YM_Sub_Command (their three
// snapshot pointers stay null) and override undo and redo:
//
//   YM_Create_Cmd      an object was created        undo takes it out and owns it
//   YM_Delete_Cmd      an object was deleted (lose)  owns it while the deletion is in force
//   YM_Long_Cmd        set_int  (code, old / new)   over a set of objects
//   YM_Real_Cmd        set_real (code, old / new)
//   YM_Point_Cmd       set_point(code, old / new)
//   YM_String_Cmd      set_string(code, old / new 8-bit text)
//   YM_Tran_Cmd        translate(undo / redo transform, mode 1)
//   YM_Make_Group_Cmd  objects moved from a list into a group's member list
//   YM_Explode_Cmd     a group's members placed into a list
//
// Property and transform steps call build_draw on each entity after the change and add
// nothing to the touched list; creation, deletion, make-group and explode steps only move
// objects between lists (the caller rebuilds and redraws after undo and redo).
//
// Ownership. A typed step never owns the objects it changes; only a creation step (after
// undo) and a deletion step (while the deletion is in force) own their object, and they
// delete it when they are destroyed in that state. Every object and list a step refers to
// is registered (YM_Undo_Ref): when it is destroyed outside the history the step forgets
// it and replays nothing for it, so no step ever uses a freed address.
//
// Lists. A creation or deletion step works on the list that actually holds its object
// (the entity list, the member list of the block being defined or of another block, the
// block list for a block, a table list), not always on the entity list: a creation step
// finds its object's list when it is undone, a deletion step is given the list the
// object left. Finding a member costs O(1) (YM_Object_List::tracks), never a list search.
//
// Copies of steps copy the fields and share the objects; a copy owns nothing.

#include <memory>
#include <utility>

#include "core/ym_string.h"
#include "core/ym_sub_command.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"

class YM_Drawable;
class YM_Object_List;

// The objects list of a property or transform step (a copy of the caller's list, pointers
// only) with one registered reference per element: an element that is destroyed leaves
// the list. Internal to the typed steps.
class YM_Step_Objects_ {
 public:
  explicit YM_Step_Objects_(YM_Sub_Command* step) : step_(step) {}
  YM_Step_Objects_(const YM_Step_Objects_&) = delete;
  YM_Step_Objects_& operator=(const YM_Step_Objects_&) = delete;
  ~YM_Step_Objects_() = default;

  void assign(const Gx_Void_List& objects);
  const Gx_Void_List& list() const { return objects_; }
  // The element of ref was destroyed: drop its node.
  void forget(YM_Undo_Ref& ref);

 private:
  YM_Sub_Command* step_;
  Gx_Void_List objects_;
  std::unique_ptr<YM_Undo_Ref[]> refs_;
};

class YM_Create_Cmd : public YM_Sub_Command {
 public:
  // Empty: no list, no object, not owned.
  YM_Create_Cmd();
  // A creation of object (not owned). list: where the object is expected (null: the list
  // that holds it is found when the step is undone). Calls no virtual operation of
  // object, which may still be under construction.
  YM_Create_Cmd(YM_Object_List* list, YM_Object* object);
  YM_Create_Cmd(const YM_Create_Cmd& other);
  YM_Create_Cmd& operator=(const YM_Create_Cmd& other);
  // Deletes the object while it owns it. For a group, the members that are linked in a
  // list or owned by another step are taken out of its member list first (they live on);
  // the others belonged to the group alone and are deleted with it.
  ~YM_Create_Cmd() override;

  // Undo: a block leaves the drawing's block list, any other object the list that holds
  // it (the step's list, the entity list, the member list of the block being defined or
  // of any block); the step then owns it. A group's members get group_member = 1 and leave
  // that list too when they are in it. An object found in none of these lists (a table
  // record in its table, a group member) is left where it is and never owned.
  void undo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  // Redo: an object undo took out goes back to the end of the list it came from (unless
  // it already is its tail); the step no longer owns it. When that list was destroyed
  // meanwhile, the step keeps the object (and deletes it in the end).
  void redo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  bool owns(const YM_Object* obj) const override;

  YM_Object_List* list() const { return list_; }
  YM_Object* object() const { return object_; }
  bool owned() const { return owned_; }

 protected:
  void target_gone(YM_Undo_Ref& ref) override;

 private:
  void bind_list_(YM_Object_List* list);
  YM_Object_List* locate_(YM_Drawing* drawing) const;
  void group_members_out_(YM_Object_List* from);

  YM_Object_List* list_ = nullptr;
  YM_Object* object_ = nullptr;
  bool owned_ = false;
  YM_Undo_Ref object_ref_{this};
  YM_Undo_Ref list_ref_{this};
};

class YM_Delete_Cmd : public YM_Sub_Command {
 public:
  // Empty; owned true (but no object).
  YM_Delete_Cmd();
  // A deletion of object, which has left list (null: it was in no list and returns
  // nowhere). The step owns the object.
  YM_Delete_Cmd(YM_Object_List* list, YM_Object* object);
  // The copy refers to the same object and list but does not own the object.
  YM_Delete_Cmd(const YM_Delete_Cmd& other);
  YM_Delete_Cmd& operator=(const YM_Delete_Cmd& other);
  // Deletes the object while it owns it (the deletion is in force).
  ~YM_Delete_Cmd() override;

  // Undo: the object returns to the end of its list (unless it already is the tail); an
  // entity gets status 1 and becomes visible; the step no longer owns it. Without a list
  // (none known, or destroyed since) the step keeps the object.
  void undo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  // Redo: the step owns the object again and unlinks it from its list when it is there.
  void redo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  bool owns(const YM_Object* obj) const override;

  YM_Object_List* list() const { return list_; }
  YM_Object* object() const { return object_; }
  bool owned() const { return owned_; }

 protected:
  void target_gone(YM_Undo_Ref& ref) override;

 private:
  YM_Object_List* list_ = nullptr;
  YM_Object* object_ = nullptr;
  bool owned_ = true;
  YM_Undo_Ref object_ref_{this};
  YM_Undo_Ref list_ref_{this};
};

// The fields shared by the four property steps: the objects (not owned, registered), the
// property code and its old and new value. Copies share the objects and own nothing.
template <class Value>
class YM_Value_Cmd_ : public YM_Sub_Command {
 public:
  const Gx_Void_List& objects() const { return objects_.list(); }
  const Value& old_value() const { return old_; }
  const Value& new_value() const { return new_; }
  int code() const { return code_; }

 protected:
  YM_Value_Cmd_() = default;
  YM_Value_Cmd_(const Gx_Void_List& objects, Value old_value, Value new_value, int code)
      : old_(std::move(old_value)), new_(std::move(new_value)), code_(code) {
    objects_.assign(objects);
  }
  YM_Value_Cmd_(const YM_Value_Cmd_& o)
      : YM_Sub_Command(o), old_(o.old_), new_(o.new_), code_(o.code_) {
    objects_.assign(o.objects());
  }
  YM_Value_Cmd_& operator=(const YM_Value_Cmd_& o) {
    if (this == &o) return *this;
    YM_Sub_Command::operator=(o);
    objects_.assign(o.objects());
    old_ = o.old_;
    new_ = o.new_;
    code_ = o.code_;
    return *this;
  }
  ~YM_Value_Cmd_() override = default;

  void target_gone(YM_Undo_Ref& ref) override { objects_.forget(ref); }

  YM_Step_Objects_ objects_{this};
  Value old_{};
  Value new_{};
  int code_ = 0;
};

class YM_Long_Cmd : public YM_Value_Cmd_<long> {
 public:
  YM_Long_Cmd() = default;
  YM_Long_Cmd(const Gx_Void_List& objects, long old_value, long new_value, int code)
      : YM_Value_Cmd_(objects, old_value, new_value, code) {}
  // set_int(code, old / new) on each object in order, then its build_draw.
  void undo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  void redo(YM_Drawing* drawing, Gx_Void_List& touched) override;
};

class YM_Real_Cmd : public YM_Value_Cmd_<double> {
 public:
  YM_Real_Cmd() = default;
  YM_Real_Cmd(const Gx_Void_List& objects, double old_value, double new_value, int code)
      : YM_Value_Cmd_(objects, old_value, new_value, code) {}
  // A real write that moves a point property of its object (a line's length or angle
  // moves its end). Replaying the old number alone cannot always restore the point: a
  // length of 0 leaves no direction to lengthen along, a negative one reverses it, a
  // non-finite one leaves no length. So the step also keeps the point the write replaced
  // and the one it produced, and puts that point back after replaying the number.
  YM_Real_Cmd(const Gx_Void_List& objects, double old_value, double new_value, int code,
              int point_code, const Gx_Pt& old_point, const Gx_Pt& new_point)
      : YM_Value_Cmd_(objects, old_value, new_value, code),
        moves_point_(true),
        point_code_(point_code),
        old_point_(old_point),
        new_point_(new_point) {}
  // set_real(code, old / new) on each object in order, then (for a step that moves a
  // point) set_point(point code, old / new point), then its build_draw.
  void undo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  void redo(YM_Drawing* drawing, Gx_Void_List& touched) override;

  bool moves_point() const { return moves_point_; }
  int point_code() const { return point_code_; }
  const Gx_Pt& old_point() const { return old_point_; }
  const Gx_Pt& new_point() const { return new_point_; }

 private:
  bool moves_point_ = false;
  int point_code_ = 0;
  Gx_Pt old_point_;
  Gx_Pt new_point_;
};

class YM_Point_Cmd : public YM_Value_Cmd_<Gx_Pt> {
 public:
  YM_Point_Cmd() = default;
  YM_Point_Cmd(const Gx_Void_List& objects, Gx_Pt old_value, Gx_Pt new_value, int code)
      : YM_Value_Cmd_(objects, old_value, new_value, code) {}
  // One object (the form rec_point uses).
  YM_Point_Cmd(YM_Drawable* object, Gx_Pt old_value, Gx_Pt new_value, int code);
  YM_Point_Cmd(YM_Object* object, Gx_Pt old_value, Gx_Pt new_value, int code);
  // set_point(code, old / new) on each object in order, then its build_draw.
  void undo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  void redo(YM_Drawing* drawing, Gx_Void_List& touched) override;
};

class YM_String_Cmd : public YM_Value_Cmd_<YM_String> {
 public:
  YM_String_Cmd() = default;
  // Null texts are empty strings.
  YM_String_Cmd(const Gx_Void_List& objects, const char* old_text, const char* new_text, int code)
      : YM_Value_Cmd_(objects, YM_String(old_text ? old_text : ""),
                      YM_String(new_text ? new_text : ""), code) {}
  // set_string(code, the old / new value's 8-bit text) on each object, then build_draw.
  void undo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  void redo(YM_Drawing* drawing, Gx_Void_List& touched) override;
};

class YM_Tran_Cmd : public YM_Sub_Command {
 public:
  YM_Tran_Cmd();
  // code is kept but not used.
  YM_Tran_Cmd(const Gx_Void_List& objects, const Gx_Tran& undo_tran, const Gx_Tran& redo_tran,
              int code);
  YM_Tran_Cmd(const YM_Tran_Cmd& other);
  YM_Tran_Cmd& operator=(const YM_Tran_Cmd& other);
  ~YM_Tran_Cmd() override = default;
  // translate(undo / redo transform, 1) on each entity in order, then its build_draw.
  // Objects that are not entities are skipped.
  void undo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  void redo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  const Gx_Void_List& objects() const { return objects_.list(); }
  const Gx_Tran& undo_tran() const { return undo_tran_; }
  const Gx_Tran& redo_tran() const { return redo_tran_; }
  int code() const { return code_; }

 protected:
  void target_gone(YM_Undo_Ref& ref) override { objects_.forget(ref); }

 private:
  YM_Step_Objects_ objects_{this};
  Gx_Tran undo_tran_;
  Gx_Tran redo_tran_;
  int code_ = 0;
};

class YM_Make_Group_Cmd : public YM_Sub_Command {
 public:
  YM_Make_Group_Cmd();
  // objects moved from list into member_list (a group's member list). Neither list is
  // owned; member_list must live as long as the step (the engine never records this
  // kind; the host does, for its own groups).
  YM_Make_Group_Cmd(YM_Object_List* list, Gx_Void_List* member_list, const Gx_Void_List& objects);
  YM_Make_Group_Cmd(const YM_Make_Group_Cmd& other);
  YM_Make_Group_Cmd& operator=(const YM_Make_Group_Cmd& other);
  // Frees its copy of the objects list only.
  ~YM_Make_Group_Cmd() override = default;
  // Undo: each object, in order, goes to the end of list (unless it already is the tail)
  // and leaves the member list. Redo: each leaves list when it is there and is appended to
  // the member list. Nothing when list was destroyed.
  void undo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  void redo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  YM_Object_List* list() const { return list_; }
  Gx_Void_List* member_list() const { return member_list_; }
  const Gx_Void_List& objects() const { return objects_.list(); }

 protected:
  void target_gone(YM_Undo_Ref& ref) override;

 private:
  YM_Object_List* list_ = nullptr;
  Gx_Void_List* member_list_ = nullptr;
  YM_Step_Objects_ objects_{this};
  YM_Undo_Ref list_ref_{this};
};

class YM_Explode_Cmd : public YM_Sub_Command {
 public:
  YM_Explode_Cmd();
  // group's members were placed into list. Neither is owned.
  YM_Explode_Cmd(YM_Object_List* list, YM_Object* group);
  YM_Explode_Cmd(const YM_Explode_Cmd& other);
  YM_Explode_Cmd& operator=(const YM_Explode_Cmd& other);
  // Frees nothing.
  ~YM_Explode_Cmd() override = default;
  // For a group (object id 103) only: undo unlinks each member from list when it is
  // there; redo appends each member to list unless it already is the tail. The group
  // itself is not moved. Nothing when the group or the list was destroyed.
  void undo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  void redo(YM_Drawing* drawing, Gx_Void_List& touched) override;
  YM_Object_List* list() const { return list_; }
  YM_Object* group() const { return group_; }

 protected:
  void target_gone(YM_Undo_Ref& ref) override;

 private:
  YM_Object_List* list_ = nullptr;
  YM_Object* group_ = nullptr;
  YM_Undo_Ref list_ref_{this};
  YM_Undo_Ref group_ref_{this};
};
