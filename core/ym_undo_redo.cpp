/*
 * Keeps the undo history of a drawing and turns reported edits into steps of the current command.
 * rec_cmd_begin opens a command and switches recording on; the recorder methods then add one step
 * each and return false when there is no current command. They do not test state_ themselves, so
 * callers ask api_if_record_command first. Undo and redo switch recording off before they replay,
 * and the pause and continue functions do so around work that must leave no trace.
 */
#include "core/ym_undo_redo.h"

#include "core/ym_command.h"
#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_object.h"
#include "core/ym_sub_command.h"
#include "core/ym_undo_cmds.h"
#include "platform/gx/gx_void_list.h"

YM_Undo_Redo& YM_Undo_Redo::operator=(const YM_Undo_Redo& other) {
  if (this == &other) return *this;
  cmd_list_ = other.cmd_list_;
  drawing_ = other.drawing_;
  state_ = other.state_;
  return *this;
}

YM_Undo_Redo::~YM_Undo_Redo() {
  // Objects deleted with the history must not report to it.
  state_ = 0;
  // Steps that still own an object delete it here, so this is where objects whose deletion was
  // never undone are finally freed.
  cmd_list_.kill_all_command();
}

void YM_Undo_Redo::rec_cmd_begin(const char* name) {
  state_ = 1;
  // Undone commands start from a state that the new command is about to leave, so they can no
  // longer be redone.
  cmd_list_.kill_redo_list();
  cmd_list_.add(new YM_Command(name));
}

void YM_Undo_Redo::undo(Gx_Void_List& touched) {
  // Replaying changes objects through their ordinary setters, which must not be recorded as new
  // edits. Recording stays off afterwards until a new command begins or the state is set again.
  state_ = 0;
  cmd_list_.undo(drawing_, touched);
}

void YM_Undo_Redo::redo(Gx_Void_List& touched) {
  state_ = 0;
  cmd_list_.redo(drawing_, touched);
}

// ---- recorder entry points -----------------------------------------------------------

// A step recorded while commands lie undone after the current one (recording switched on
// again after an undo, without a new command) changes the state those commands were
// recorded from: redoing them would replay onto objects the new step has deleted or
// changed, and two steps could own the same object. The redo side is discarded first,
// as rec_cmd_begin does.
YM_Command* YM_Undo_Redo::step_command_() {
  YM_Command* cur = cmd_list_.cur();
  // With commands 1, 2, 3 and two undos, the current one is 1 and the tail is 3, so 2 and 3 are
  // dropped. With no current command nothing is discarded and the caller records nothing.
  if (cur && cur != cmd_list_.tail()) cmd_list_.kill_redo_list();
  return cur;
}

bool YM_Undo_Redo::rec_create(YM_Object* obj) {
  YM_Command* cur = step_command_();
  if (!cur || !obj) return false;
  // The list is left null because the object may not be linked yet; the step looks for it when it
  // is undone.
  cur->add(new YM_Create_Cmd(nullptr, obj));
  return true;
}

bool YM_Undo_Redo::bakup_cmd(YM_Object* obj) {
  YM_Command* cur = step_command_();
  if (!cur || !obj) return false;
  // The previous state is saved instead of assuming 1, so a backup made while recording is paused
  // leaves it paused.
  const short saved = state_;
  state_ = 0;  // the clone's own construction stays out of the history
  YM_Object* clone = nullptr;
  obj->copy_to(clone);
  state_ = saved;
  cur->add(new YM_Sub_Command(obj, clone, obj));
  return true;
}

// On success the new step owns the object and may delete it, so the caller must not. On false no
// step exists and ownership has not passed to the history.
bool YM_Undo_Redo::rec_delete(YM_Object* obj, YM_Object_List* holder) {
  YM_Command* cur = step_command_();
  if (!cur || !obj) return false;
  YM_Object_List* list = holder;
  // Without a holder the entity list is assumed, and undo will append the object there. An object
  // that left another list needs that list passed in.
  if (!list && drawing_) list = &drawing_->open_obj_list();
  cur->add(new YM_Delete_Cmd(list, obj));
  return true;
}

bool YM_Undo_Redo::rec_point(YM_Object* obj, const Gx_Pt& old_value, const Gx_Pt& new_value,
                             int code) {
  YM_Command* cur = step_command_();
  if (!cur || !obj) return false;
  cur->add(new YM_Point_Cmd(obj, old_value, new_value, code));
  return true;
}

// The step copies the pointers out of the list, so the caller may reuse or empty it afterwards.
bool YM_Undo_Redo::rec_long(Gx_Void_List& objects, long old_value, long new_value, int code) {
  YM_Command* cur = step_command_();
  if (!cur) return false;
  cur->add(new YM_Long_Cmd(objects, old_value, new_value, code));
  return true;
}

bool YM_Undo_Redo::rec_real(Gx_Void_List& objects, double old_value, double new_value, int code) {
  YM_Command* cur = step_command_();
  if (!cur) return false;
  cur->add(new YM_Real_Cmd(objects, old_value, new_value, code));
  return true;
}

bool YM_Undo_Redo::rec_real(YM_Object* obj, double old_value, double new_value, int code,
                            int point_code, const Gx_Pt& old_point, const Gx_Pt& new_point) {
  YM_Command* cur = cmd_list_.cur();
  if (!cur || !obj) return false;
  // A local list is enough to carry the single object, since the step makes its own copy.
  Gx_Void_List objects;
  objects.add(obj);
  cur->add(new YM_Real_Cmd(objects, old_value, new_value, code, point_code, old_point, new_point));
  return true;
}

bool YM_Undo_Redo::rec_string(Gx_Void_List& objects, const char* old_text, const char* new_text,
                              int code) {
  YM_Command* cur = step_command_();
  if (!cur) return false;
  cur->add(new YM_String_Cmd(objects, old_text, new_text, code));
  return true;
}

bool YM_Undo_Redo::rec_tran(Gx_Void_List& objects, const Gx_Tran& undo_tran,
                            const Gx_Tran& redo_tran, int code) {
  YM_Command* cur = step_command_();
  if (!cur) return false;
  cur->add(new YM_Tran_Cmd(objects, undo_tran, redo_tran, code));
  return true;
}

bool YM_Undo_Redo::rec_make_group(YM_Object_List* list, Gx_Void_List* member_list,
                                  Gx_Void_List& objects) {
  YM_Command* cur = step_command_();
  if (!cur) return false;
  cur->add(new YM_Make_Group_Cmd(list, member_list, objects));
  return true;
}

// The step refers to the group without owning it, and replay does nothing once the group is
// destroyed.
bool YM_Undo_Redo::rec_explode(YM_Object_List* list, YM_Object* group) {
  YM_Command* cur = step_command_();
  if (!cur) return false;
  cur->add(new YM_Explode_Cmd(list, group));
  return true;
}

// ---- free functions ------------------------------------------------------------------

YM_Undo_Redo* api_get_active_undo_redo() {
  return ym_active_recorder();
}

bool api_if_record_command() {
  const YM_Undo_Redo* r = api_get_active_undo_redo();
  // No active recorder counts as not recording.
  return r && r->state() != 0;
}

short api_rec_cmd_pause() {
  YM_Undo_Redo* r = api_get_active_undo_redo();
  if (!r) return 0;
  // The old state is returned so that pauses can nest. From state 1, the outer pause returns 1 and
  // an inner one 0; continuing with 0 and then 1 keeps recording off until the outer pair ends.
  const short s = r->state();
  r->state(0);
  return s;
}

void api_rec_cmd_continue(short s) {
  // The value must be the one the matching pause returned, since passing a fixed 1 would end an
  // enclosing pause early.
  if (YM_Undo_Redo* r = api_get_active_undo_redo()) r->state(s);
}
