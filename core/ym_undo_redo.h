#pragma once
// YM_Undo_Redo: the undo recorder of one operation hub, and the free functions that find
// the active recorder and switch recording.
//
// The recorder keeps an unbounded history of named user commands (YM_Cmd_List of
// YM_Command, each an ordered list of steps: snapshots YM_Sub_Command and the typed steps
// of core/ym_undo_cmds.h). Objects report to the active recorder, the recorder of the
// operation in g_Undo_Redo_operation, through the hooks of YM_Object while recording is
// on (state non-zero). Undo and redo replay whole commands with recording off and hand
// the objects restored from snapshots back in the caller's touched list, each once; the
// caller rebuilds and redraws them.
//
//   rec_cmd_begin("move")    state 1, the redo side is discarded, a new current command
//     ... changes: constructors -> rec_create, writers -> bakup_cmd / rec_long ...,
//         lose -> rec_delete
//   rec_cmd_end()            state 0
//   undo(touched) / redo(touched)
//
// Result of the rec_ entry points: true when a step now refers to (rec_delete: owns) the
// object, false when nothing was recorded because there is no current command (recording
// switched on by rec_cmd_continue or api_rec_cmd_continue before any rec_cmd_begin, or
// after everything was undone). YM_Object::lose relies on rec_delete's answer: an object
// the recorder did not take is deleted by lose, never leaked. bakup_cmd makes no clone
// without a current command.
// A step recorded into a current command that is not the last one (recording switched on
// after an undo without rec_cmd_begin) first discards the redo side, as rec_cmd_begin
// does: the undone commands no longer match the drawing.
//
// Ownership: the recorder owns its history; destroying it deletes every command, and with
// them every object a step owns (undone creations, deletions in force); objects whose
// deletion was undone, or whose creation is in force, stay in the drawing. Steps keep no
// dangling addresses: an object or list destroyed outside the history is forgotten by
// every step that referred to it. The drawing is not owned.

#include "core/ym_cmd_list.h"
#include "platform/gx/gx_pt.h"

class Gx_Tran;
class Gx_Void_List;
class YM_Drawing;
class YM_Object;
class YM_Object_List;

class YM_Undo_Redo {
 public:
  // Empty history, state 0, drawing null or the given one (not owned).
  YM_Undo_Redo() = default;
  explicit YM_Undo_Redo(YM_Drawing* drawing) : drawing_(drawing) {}
  // The copy shares the source's history (it does not own it: only the source deletes the
  // commands), drawing and state.
  YM_Undo_Redo(const YM_Undo_Redo& other) = default;
  YM_Undo_Redo& operator=(const YM_Undo_Redo& other);
  // Recording off, then every command is deleted (kill_all_command).
  virtual ~YM_Undo_Redo();

  // 1 recording, 0 not recording.
  short state() const { return state_; }
  void state(short s) { state_ = s; }

  // The drawing whose lists creation and deletion steps use (not owned).
  YM_Drawing* drawing() const { return drawing_; }
  void drawing(YM_Drawing* d) { drawing_ = d; }

  YM_Cmd_List& cmd_list() { return cmd_list_; }
  const YM_Cmd_List& cmd_list() const { return cmd_list_; }

  // State 1; the redo side of the history is deleted (kill_redo_list); a new command of
  // that name (null: empty; cut to 255 bytes) is appended and becomes current.
  void rec_cmd_begin(const char* name);
  // State 0 (one operation under two names).
  void rec_cmd_end() { state_ = 0; }
  void rec_cmd_pause() { state_ = 0; }
  // State 1.
  void rec_cmd_continue() { state_ = 1; }

  // State 0, then the history's undo / redo with the recorder's drawing. touched receives
  // the objects restored from snapshots, each once, never one it already holds.
  void undo(Gx_Void_List& touched);
  void redo(Gx_Void_List& touched);
  // cur is not null.
  bool is_can_undo() const { return cmd_list_.cur() != nullptr; }
  // The history is not empty and cur is not its tail.
  bool is_can_redo() const { return !cmd_list_.is_empty() && cmd_list_.cur() != cmd_list_.tail(); }

  // A creation step for obj (list found when the step is undone). Called from
  // YM_Object's constructor, while obj is not yet of its final class: stores the pointer
  // and calls no virtual operation of obj.
  bool rec_create(YM_Object* obj);
  // A full snapshot step of obj before a change: a clone (copy_to into null, made with
  // recording paused) is the before-state. Without a current command nothing is recorded
  // and no clone is made. A class that makes no clone gets a step that replays nothing.
  bool bakup_cmd(YM_Object* obj);
  // A deletion step that takes ownership of obj. holder: the list obj left (null: none
  // known; the drawing's entity list is taken, so that undo brings the object back into
  // the drawing). False: nothing recorded, the caller still owns obj.
  bool rec_delete(YM_Object* obj, YM_Object_List* holder = nullptr);
  // Typed changes (objects, old value, new value, property code); the lists are copied.
  bool rec_point(YM_Object* obj, const Gx_Pt& old_value, const Gx_Pt& new_value, int code);
  bool rec_long(Gx_Void_List& objects, long old_value, long new_value, int code);
  bool rec_real(Gx_Void_List& objects, double old_value, double new_value, int code);
  // A real change of obj that moves its point property point_code from old_point to
  // new_point; undo and redo put the point back exactly (YM_Real_Cmd).
  bool rec_real(YM_Object* obj, double old_value, double new_value, int code, int point_code,
                const Gx_Pt& old_point, const Gx_Pt& new_point);
  // Null texts are empty.
  bool rec_string(Gx_Void_List& objects, const char* old_text, const char* new_text, int code);
  bool rec_tran(Gx_Void_List& objects, const Gx_Tran& undo_tran, const Gx_Tran& redo_tran,
                int code);
  // objects moved from list into member_list (a group's member list).
  bool rec_make_group(YM_Object_List* list, Gx_Void_List* member_list, Gx_Void_List& objects);
  // group's members placed into list.
  bool rec_explode(YM_Object_List* list, YM_Object* group);

 private:
  // The current command, after discarding the redo side when there is one (see above).
  YM_Command* step_command_();

  YM_Cmd_List cmd_list_;
  YM_Drawing* drawing_ = nullptr;
  short state_ = 0;
};

// The recorder of the operation in g_Undo_Redo_operation; null when that global is null or
// its operation has no recorder.
YM_Undo_Redo* api_get_active_undo_redo();
// True when an active recorder exists and its state is non-zero.
bool api_if_record_command();
// Answers the active recorder's state and sets it to 0; 0 without an active recorder.
short api_rec_cmd_pause();
// Sets the active recorder's state to s (the value api_rec_cmd_pause answered); nothing
// without an active recorder.
void api_rec_cmd_continue(short s);
