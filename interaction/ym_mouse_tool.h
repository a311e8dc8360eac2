#pragma once
// YM_Mouse_Tool: base class of the interaction tools. The host derives its tools (draw a
// line, select, move ...) from it and overrides the per-message handlers; the engine
// itself only constructs plain base tools. An operation (YM_Operation) keeps its tools in
// a list whose head is the active tool and hands every mouse message to the active tool's
// process_mouse_event, which records the cursor, calls the host's callbacks and dispatches
// the message to its handler.
//
// BASE CUT: this is the least class the operation hub routes to. It has the virtual slots
// in their final order with do-nothing handlers, the cursor and snap points, the binding
// to an operation and the host callbacks. Snapping (relations, candidates, entity queue,
// the snap search of create_relation), the clicked-point list and the two rubbers are
// completed by the mouse-tool module later; until then the snap point always equals the
// cursor point and the cursor callback reports -1 (no relation).
//
// Units: the cursor and snap points are drawing units (z always 0); screen x and y are
// client pixels of the operation's window.
//
// Copying copies every field (the copy is not entered in any tool list).

#include "core/ym_string.h"
#include "platform/gx/gx_pt.h"
#include "platform/win/win_types.h"

class YM_Drawing;
class YM_Draw_Render;
class YM_Object;
class YM_Operation;

// Host callbacks, null when not set. Called with the message, the caller's flags and the
// snap point: the first before the tool's handler, the second after it.
typedef void(__stdcall* YM_Mouse_Event_Callback)(int message, int flags, double x, double y);
// Called after every mouse-move handler with the snap type of the best relation (-1 when
// there is none) and 0.
typedef void(__stdcall* YM_Mouse_Cursor_Callback)(int snap_type, int reserved);

extern YM_Mouse_Event_Callback g_mouse_event_callback_prev;
extern YM_Mouse_Event_Callback g_mouse_event_callback;
extern YM_Mouse_Cursor_Callback g_mouse_cursor_callback;

class YM_Mouse_Tool {
 public:
  // Empty title, tag 0, points zero, snapping off, no operation.
  YM_Mouse_Tool();
  // As above with the tag, a copy of the title and operation op (not owned); then every
  // other tool of op is deleted (op->clear_all_tools()) and this one is added, so it is
  // op's only and active tool. op owns the tool from then on. A null op binds nothing.
  YM_Mouse_Tool(long tag, YM_String title, YM_Operation* op);
  YM_Mouse_Tool(const YM_Mouse_Tool& other) = default;
  YM_Mouse_Tool& operator=(const YM_Mouse_Tool& other) = default;

  // Slot 0. Snapping off; the tool removes itself from its operation's tool list.
  virtual ~YM_Mouse_Tool();

  // Slot 1. Stores the client point (x, y) and the drawing point (as cursor and snap
  // point, z := 0), calls g_mouse_event_callback_prev, dispatches WM_MOUSEMOVE ..
  // WM_RBUTTONDBLCLK to the handler of that message (a mouse move then reports to
  // g_mouse_cursor_callback), calls g_mouse_event_callback. Any other message stores the
  // points and calls both event callbacks without a handler. Returns 1.
  virtual int process_mouse_event(int message, int x, int y, const Gx_Pt& point, int flags);
  // Slot 2. WM_KEYUP of VK_SHIFT turns snapping on; nothing else. Returns 0.
  virtual int process_keyboard_event(int message, unsigned wparam, unsigned repeat,
                                     unsigned lparam);
  // Slots 3 to 9: the message handlers; the base does nothing.
  virtual void lbuttondown(int flags);
  virtual void lbuttonup(int flags);
  virtual void lbuttondblclk(int flags);
  virtual void rbuttondown(int flags);
  virtual void rbuttonup(int flags);
  virtual void rbuttondblclk(int flags);
  virtual void mousemove(int flags);
  // Slot 10. Does nothing; the engine never calls it.
  virtual void draw(HDC dc);

  unsigned long tag() const { return tag_; }
  void tag(unsigned long t) { tag_ = t; }
  YM_String& title() { return title_; }
  YM_Operation* operation() const { return operation_; }
  // Binds the tool to op (not owned) without entering it in op's tool list.
  void operation(YM_Operation* op) { operation_ = op; }
  // The operation's drawing / active view; null without an operation.
  YM_Drawing* drawing() const;
  YM_Draw_Render* draw_render() const;

  Gx_Pt cur_pos() const { return cursor_point_; }
  Gx_Pt snap_pos() const { return snap_point_; }
  long screen_x() const { return screen_x_; }
  long screen_y() const { return screen_y_; }
  bool is_snap() const { return snapping_; }
  void is_snap(bool on) { snapping_ = on; }
  void snap_start() { snapping_ = true; }
  void snap_stop() { snapping_ = false; }
  void snap_restart() { snapping_ = true; }
  // The entity the best relation snapped to; null (no relations in this cut).
  YM_Object* get_snap_entity() const { return nullptr; }
  // Does nothing.
  void draw_coor() {}

 protected:
  // Slot 11. The snap search; does nothing in this cut.
  virtual void create_relation();

 private:
  YM_Operation* operation_ = nullptr;
  YM_String title_;
  unsigned long tag_ = 0;
  Gx_Pt cursor_point_;
  long screen_x_ = 0;
  long screen_y_ = 0;
  Gx_Pt snap_point_;
  bool snapping_ = false;
};
