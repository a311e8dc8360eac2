#pragma once
// YM_Operation: the controller that a host creates for each drawing window. It owns the
// drawing shown in the window, the views of that drawing (YM_Draw_Render_List; its
// current view is the active view), the interaction tools (the head of the tool list is
// the active tool), the undo recorder and its own settings record; the selection only
// points at entities. The host forwards the window's mouse and keyboard messages to
// process_event, calls draw on WM_PAINT and drives selection and undo through it.
//
// Process-wide registration (core/ym_globals.h):
//  - the constructor appends the operation to g_operation_list and makes it
//    g_active_operation;
//  - the destructor first deletes its tools while it is still active and whole (their
//    feedback erases itself and may read this operation's settings); then it hands the
//    active role to the last other live operation (null when none is left) and clears
//    g_Undo_Redo_operation when it names this operation, so that nothing records into a
//    destroyed recorder; then it deletes its recorder and its drawing (close_drawing),
//    leaves g_operation_list and destroys its views.
//
// Ownership of the drawing: the drawing bound by init(w, d), made by init(w, name) or
// create_drawing, or set by drawing(d) belongs to the operation; close_drawing and the
// destructor delete it. drawing(d) does not delete the drawing it replaces: the caller
// keeps that one (bind null before deleting a drawing you own yourself).
//
// Undo: while settings long entry 26 (undo switch) is non-zero when the recorder is made
// (init_undoredo, run by init, create_drawing and drawing(d)), the operation has a
// recorder; otherwise every undo entry point does nothing or answers false. Every undo
// entry point with a recorder first makes this operation g_Undo_Redo_operation.
//
// Without views (before init, after close_drawing) mouse messages, painting and the
// view commands do nothing (mouse messages answer 0; keyboard messages still reach the
// active tool, which needs no view) and the transforms are the identity.
//
// Units: client pixels for window points, drawing units for drawing points.
//
// Selection, deletion and the view commands live in ym_operation_commands.cpp.
//
// An entity that leaves the drawing leaves every list of the hub that points at it
// first: the selection and the display list of every view drop it when delete_object
// (or a layer, block, list or selection deletion) takes it out, and after undo and redo
// every entry whose entity no list of the drawing holds any more is dropped, since the
// history keeps removed entities alive only until it frees them.
//
// Views of the host's layouts: the view list holds only the model-space view. A layout
// is a host object the engine knows only by address, so rebuild_draw_render_list makes
// no per-layout views; YM_Draw_Render_List::set_cur(layout) then keeps the model-space
// view current.
//
// Copying: not copyable. A member-by-member copy would share the drawing, views, tools
// and recorder with its source and delete them twice.

#include <unordered_set>

#include "core/ym_system_setting.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/win_types.h"
#include "view/ym_draw_render_list.h"

class YM_Draw_Render;
class YM_Drawable;
class YM_Drawing;
class YM_Layer;
class YM_Mouse_Tool;
class YM_Object;
class YM_String;
class YM_Undo_Redo;

class YM_Operation {
 public:
  // Empty view list, tool list and selection; default settings; no drawing, window,
  // recorder or current layer; not modified. Registers itself (see above).
  YM_Operation();
  YM_Operation(const YM_Operation&) = delete;
  YM_Operation& operator=(const YM_Operation&) = delete;
  virtual ~YM_Operation();

  // ---- life and drawing -----------------------------------------------------------
  // Binds window w (not owned) and drawing d (owned from now on; null: none), makes the
  // recorder and rebuilds the views on w. image_snap_needs_key := false. A drawing the
  // operation owned before, other than d, is closed (deleted) first instead of being lost.
  void init(HWND w, YM_Drawing* d);
  // Binds window w and a new empty drawing of that name (null: ""), a fresh recorder and
  // views on w. image_snap_needs_key := false.
  void init(HWND w, const char* name);
  // Clears the selection, deletes the drawing and the recorder, makes a new empty drawing
  // of that name (null: "") with a new recorder and rebuilds the views. Modified after.
  void create_drawing(const char* name);
  // Modified; clears the selection; destroys every view; deletes the drawing and the
  // recorder. Always true. Afterwards only init or create_drawing make it usable again.
  bool close_drawing();

  // The owned drawing; null when none.
  YM_Drawing* drawing() const { return drawing_; }
  // Replaces the drawing pointer by d (owned from now on; the old drawing is neither
  // deleted nor returned), clears the selection (statuses back to 1 while the old
  // drawing's entities still live), binds every view to d with an empty display list, and
  // re-creates the recorder bound to d.
  void drawing(YM_Drawing* d);
  // Deletes the current recorder; then, while settings long entry 26 (undo switch) is
  // non-zero, makes a new one bound to d with an empty history and state 0.
  void init_undoredo(YM_Drawing* d);
  // Modified; destroys every view; makes the model-space view on this operation's own
  // drawing and window (both arguments are ignored) and makes it the active view.
  void rebuild_draw_render_list(YM_Drawing* ignored_drawing = nullptr,
                                HWND ignored_window = nullptr);
  // The drawing's build_draw when there is a drawing.
  void build_draw();

  // ---- accessors ----------------------------------------------------------------------
  HWND wnd() const { return window_; }
  // Owned; null while undo is switched off or before a recorder was made.
  YM_Undo_Redo* undo_redo() const { return recorder_; }
  YM_System_Setting* system_setting() { return &settings_; }
  const YM_System_Setting* system_setting() const { return &settings_; }
  YM_System_Setting& settings() { return settings_; }
  const YM_System_Setting& settings() const { return settings_; }
  // The views; the list owns them.
  YM_Draw_Render_List& draw_render_list() { return views_; }
  // The active view (the list's current view); null before init and after close_drawing.
  YM_Draw_Render* cur_draw_render() const { return views_.cur(); }
  YM_Draw_Render* draw_render() const { return views_.cur(); }
  // Selected entities (YM_Drawable*), not owned.
  Gx_Void_List& selection() { return selection_; }
  // Tools (YM_Mouse_Tool*), owned; the head is the active tool.
  Gx_Void_List& mousetool_list() { return tools_; }
  // The layer that new entities receive; not owned; null at construction.
  YM_Layer* current_layer() const { return current_layer_; }
  void current_layer(YM_Layer* layer) { current_layer_ = layer; }

  // Set by the operations that change the selection, the drawing or the views; cleared
  // only by create_drawing (before its views are rebuilt, which sets it again). Read by
  // the host.
  bool is_modified() const { return is_modified_; }
  void is_modified(bool m) { is_modified_ = m; }
  // While true, image entities are not snapped to unless Ctrl or Shift is held. Cleared
  // by init; false at construction; nothing in the engine sets it.
  bool image_snap_needs_key() const { return image_snap_needs_key_; }
  void image_snap_needs_key(bool b) { image_snap_needs_key_ = b; }

  // ---- transforms -----------------------------------------------------------------------
  // The inverse of the active view's drawing-to-screen transform; identity without a view.
  Gx_Tran screen_to_drawing() const;
  // A copy of the active view's drawing-to-screen transform; identity without a view.
  Gx_Tran drawing_to_screen() const;
  // The active view's compute_transf; nothing without a view.
  void compute_transf();

  // ---- messages ----------------------------------------------------------------------
  // The host's window message. No active tool: 0. WM_KEYDOWN / WM_KEYUP: the tool's
  // process_keyboard_event(message, wParam, 1, lParam). WM_MOUSEMOVE .. WM_RBUTTONDBLCLK:
  // the message's screen point becomes client coordinates (ScreenToClient on the
  // operation's window) and a drawing point (z 0); the tool's process_mouse_event gets
  // both with flags 0. Other messages: nothing. Answers 1 whenever there is a tool, except
  // a mouse message without an active view, which does nothing and answers 0.
  int process_event(MSG* m);
  // A mouse message in client coordinates with the caller's flags. No tool, or no active
  // view: 0. A message outside WM_MOUSEMOVE .. WM_RBUTTONDBLCLK: 1 without dispatch. Else
  // the tool's process_mouse_event(message, x, y, drawing point, flags) and 1.
  int process_event(int message, int x, int y, int flags);
  int process_mouse_event(int message, unsigned flags, POINT& client_point);
  // No tool: 0; else the tool's process_keyboard_event(message, a, b, c) and 1.
  int process_keyboard_event(int message, unsigned a, unsigned b, unsigned c);

  // ---- tools ---------------------------------------------------------------------------
  // Makes a plain YM_Mouse_Tool(tag, title, this): every other tool is deleted and the
  // new one is the only, active tool.
  void add_tool(int tag, YM_String title);
  // Appends the tool (owned from now on) unless it is there; it becomes active only when
  // the list was empty. Null is ignored.
  void add_tool(YM_Mouse_Tool* tool);
  // Removes the head of the tool list, without deleting it (the caller owns it again);
  // the argument is ignored. Nothing on an empty list.
  void pop_tool(YM_Mouse_Tool* ignored = nullptr);
  // Deletes every tool and empties the list. While a tool of this operation is handling
  // a message (a tool switch inside a handler), the tools leave the list at once but are
  // deleted only when that dispatch returns, so the running handler never runs on a
  // deleted tool.
  void clear_all_tools();
  // Marks a dispatch to one of this operation's tools for its lifetime (nesting allowed);
  // tools whose deletion was deferred go when the outermost one ends. A null operation
  // marks nothing.
  class Dispatch {
   public:
    explicit Dispatch(YM_Operation* op);
    ~Dispatch();
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

   private:
    YM_Operation* op_;
  };
  // Called by a tool's destructor: the tool leaves the tool list and the deferred list.
  void tool_gone(YM_Mouse_Tool* tool);
  // The head of the tool list, or null.
  YM_Mouse_Tool* get_active_tool() const;
  // The active tool's tag; -1 without a tool.
  long get_active_tool_id() const;
  // The 8-bit text of the active tool's title ("" when the title holds no 8-bit text);
  // "No tool!" without a tool. Owned by the tool.
  const char* get_active_tool_title() const;
  // The active tool's snap entity; null without a tool.
  YM_Object* get_snap_entity() const;
  // Always false; arguments untouched (host snapping goes through api_get_snap_pos).
  bool get_snap_pos(Gx_Pt cursor, Gx_Pt& snapped, int& snap_type, Gx_Void_List& entities);
  // Does nothing.
  void set_snap(int) {}

  // ---- selection ------------------------------------------------------------------------
  // Host tags (YM_Object::host_tags) read by rectangle selection; the engine never writes
  // them. A value of 1 or 2 in the first excludes the entity from rect_select; the second
  // is the template mark: -1 template data, above 0 other data, anything else neutral.
  static constexpr int kHostTagNoRectSelect = 2;
  static constexpr int kHostTagTemplateMark = 4;
  // The question rect_select asks (GBK bytes of "选择模板数据?") when template data and
  // other data would both be taken.
  static constexpr const char* kTemplateQuestion =
      "\xD1\xA1\xD4\xF1\xC4\xA3\xB0\xE5\xCA\xFD\xBE\xDD?";

  // Adds e to the selection unless it is there: status 2, then the flag of its root
  // display node := 1. With redraw the active view is invalidated. False (nothing
  // changes) for a null or locked entity; else modified and true. The selection is
  // searched only for an entity whose status is 2 (the adders give every selected entity
  // that status, and clearing and deleting take it away): an entity the host listed itself
  // without setting status 2 may be listed again.
  bool add_entity_to_selection(YM_Drawable* e, bool redraw);
  // The same, appending without looking for a duplicate (for callers that cleared the
  // selection first; an entity added twice is listed twice).
  bool add_entity_to_selection_quickly(YM_Drawable* e, bool redraw);
  // Every selected entity gets status 1; the selection is emptied (nothing is deleted);
  // modified. The argument is ignored. Always true.
  bool clear_selectlist(bool ignored = false);
  // Modified; clears the selection, then selects the entities of the active list that
  // the box spanned by p1 and p2 takes. Dragged left to right on screen (see below) it is
  // a window selection (boxes inside, bounds included), otherwise a crossing selection
  // (boxes inside, or overlapping and passing the exact test of
  // ym_rect_select_exact_test). "Left to right": p1.y < p2.y while g_x_y_jiaohuan is
  // set, else p1.x < p2.x while g_x_dir is set, else p1.x > p2.x. Skipped: host tag
  // kHostTagNoRectSelect 1 or 2, invisible (layer frozen or off; without a layer status
  // 0) and locked entities. When template data and other data would both be taken the
  // message box kTemplateQuestion (Yes, No, Cancel) asks once per call (only about an
  // entity that passes the box rule and the exact test, so never for nothing): Yes keeps the
  // template data, No the other data, Cancel ends with an empty selection and false. A
  // neutral entity that is taken forgets which kind came first. A box with a coordinate
  // that is not finite, or a call without a drawing, selects nothing and answers false.
  // The third argument is ignored.
  bool rect_select(const Gx_Pt& p1, const Gx_Pt& p2, bool ignored = false);

  // ---- deletion ----------------------------------------------------------------------------
  // Modified; the selection is copied and cleared, then delete_object_list of the copy.
  // Always true.
  bool delete_selection();
  // Modified; deletes o from the drawing:
  //  - an entity (object type 6 to 9) leaves the list that holds it
  //    (YM_Drawing::find_holder: the entity list, a block's member list ...) through its
  //    lose: status 0, invisible, owner null; while a command is recorded the recorder
  //    keeps it (undo brings it back), otherwise it is deleted. It leaves the selection
  //    and every view's display list first; a group that is the drawing's open group
  //    closes (open_group := null). An entity no list holds (a group member, one
  //    already deleted while recording, one of another drawing) stays: false;
  //  - a layer (id 48): its entities of the entity list are deleted, the layer stays;
  //  - a block (id 7) of the block list: its inserts and arrays in the entity list are
  //    deleted, then the block leaves the block list through lose (recorded like an
  //    entity; undo restores the block before its inserts). Refused (false, nothing
  //    changes): the block being defined (temp_block), a block not in the block list, and
  //    a block shown by an insert or array inside another block, inside a group or in
  //    the hidden list (deleting it would change another definition or leave a
  //    reference to a freed block);
  //  - anything else: nothing, true.
  // After a deletion that was not recorded o is freed: do not pass it again. The second
  // argument is ignored. null or no drawing: false.
  bool delete_object(YM_Object* o, bool ignored = false);
  // Empty list: false, nothing changes. Otherwise modified; every element is deleted as
  // delete_object does, each object once even when listed twice, and entities before
  // blocks (a block frees its members, which may be listed too). Elements are resolved
  // before anything is deleted, so an object freed by the deletion of another element is
  // never looked at. True.
  bool delete_object_list(Gx_Void_List& objects, bool ignored = false);

  // An entity leaves the drawing (deletion, undo, redo): it leaves the selection, every
  // view's display list and every tool's snapping state and feedback first, so nothing
  // reads it after the history or the drawing frees it.
  void forget_entity(YM_Drawable* e);
  // The same for many entities at once: each list is walked once, not once per entity.
  void forget_entities(const std::unordered_set<const void*>& gone);

  // ---- tool feedback on the window -------------------------------------------------------
  // XOR feedback of every tool taken off the window (before a partial repaint paints
  // under it) and put back (after it); feedback_overpainted: a full repaint covered it,
  // put it back.
  void hide_feedback();
  void show_feedback();
  void feedback_overpainted();

  // ---- painting (nothing without an active view) -----------------------------------------
  // The active view's draw: re-render while its update flag is set, then copy to hdc.
  void draw(HDC hdc);
  // The active view's update flag := true and the whole client area of its window is
  // invalidated with erase.
  void invalidate();
  void redraw_all() { invalidate(); }
  // The same as invalidate; the points are ignored.
  void redraw_rect(const Gx_Pt&, const Gx_Pt&) { invalidate(); }
  // Partial repaints straight onto the window (the view's operations of these names).
  void redraw_object(YM_Drawable* e);
  void redraw_list(Gx_Void_List& entities);
  void draw_object(YM_Drawable* e);

  // ---- view commands of the active view (nothing without a view; YM_Draw_Render) ------------
  // Each forwards to the active view and invalidates it when the view changed. All but
  // pan_view set is_modified first, also when the view refuses the command.
  void pan_view(const Gx_Pt& from, const Gx_Pt& to);
  void scale_view(double factor);
  void scale_view(double factor, int x, int y);
  void zoom_window(const Gx_Pt& p1, const Gx_Pt& p2, bool shift_by_origin);
  void zoom_all();

  // ---- view history of the active view (nothing / false without a view) -------------------
  // Modified; the history's previous_view / next_view, then invalidate.
  void display_previous_view();
  void display_next_view();
  // Modified; the history records the view's zoom transform (add_trans).
  void record_trans();
  bool is_can_previous_view() const;
  bool is_can_next_view() const;

  // ---- undo entry points (nothing / false without a recorder) ------------------------------
  // Each makes this operation g_Undo_Redo_operation, then forwards to the recorder.
  void rec_cmd_begin(const char* name);
  void rec_cmd_end();
  void rec_cmd_pause() { rec_cmd_end(); }
  void rec_cmd_continue();
  // Replays the current command backwards / the next one forwards. The objects the
  // history restored from snapshots are appended to touched (each once); every entity
  // among them rebuilds its display data (build_draw), and the active view repaints
  // (invalidate), since restored, re-created and removed entities all change the picture.
  // Entities the replay took out of the drawing leave the selection and every view's
  // display list.
  void undo(Gx_Void_List& touched);
  void redo(Gx_Void_List& touched);
  bool is_can_undo();
  bool is_can_redo();

  // ---- kept for the host; never read by the engine -----------------------------------------
  Gx_Rect host_rect1;
  Gx_Rect host_rect2;
  long host_long = 0;
  bool host_bool = false;

 private:
  void rebuild_touched_(Gx_Void_List& touched);
  // Drops from the selection and every view's display list the entries whose entity no
  // list of the drawing holds any more (after undo and redo).
  void forget_departed_();
  // Every tool (the doomed ones too) forgets the entities a deletion takes away.
  void forget_tools_references_(const std::unordered_set<const void*>& leaving);
  // Before a replay of the history or a change of drawing: every tool forgets the
  // entities it points at (relations, queue, entity feedback) and the display lists are
  // emptied (a replay may remove any entity; the repaint it asks for fills them again).
  void drop_entity_references_();
  void end_dispatch_();

  YM_Drawing* drawing_ = nullptr;
  HWND window_ = nullptr;
  YM_Draw_Render_List views_;
  Gx_Void_List tools_;
  // Tools taken out of tools_ during a dispatch, deleted when it returns (owned).
  Gx_Void_List doomed_tools_;
  int dispatch_depth_ = 0;
  Gx_Void_List selection_;
  YM_Undo_Redo* recorder_ = nullptr;
  YM_System_Setting settings_;
  YM_Layer* current_layer_ = nullptr;
  bool image_snap_needs_key_ = false;
  bool is_modified_ = false;
};
