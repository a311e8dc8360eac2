#pragma once
// YM_Mouse_Tool: base class of the interaction tools. The host derives its tools (draw a
// line, select, move ...) from it and overrides the per-message handlers; the engine
// itself only constructs plain base tools. An operation (YM_Operation) keeps its tools in
// a list whose head is the active tool and hands every mouse message to the active tool's
// process_mouse_event, which records the cursor, snaps, calls the host's callbacks and
// dispatches the message to its handler.
//
// A tool has two rubbers (YM_Rubber): its own feedback and the snap hints. Both are bound
// to the tool's operation and paint on whatever view is that operation's active one when
// they draw.
//
// Snapping (while is_snap()): every mouse message searches the entities the active view
// painted (its display list) for a snap near the cursor (create_relation). Each hit is a
// relation (YM_Relation) of the snap type and position the entity's pick answered. The
// best relation comes first, by one rule that does not depend on the order the entities
// are met in:
//     a smaller snap type wins; among equal types the strictly nearer position to the
//     cursor wins; among equal types and distances the first found stays in front.
// A pick that writes no type (a group) counts as type 0xFFFF and ranks last. The snap
// point is the best relation's position. Then the first clicked point within tolerance
// captures the snap point, and the aids the settings switch on (snap switches 100
// horizontal, 101 vertical, 56 extension, 102 perpendicular) move it, drawing hint marks
// with the hint rubber. The tolerance is the snap aperture in drawing units
// (ym_snap_tolerance).
//
// Units: the cursor and snap points are drawing units (z always 0); screen x and y are
// client pixels of the operation's window.
//
// Ownership: the tool owns its clicked points, relations, candidates and rubbers; the
// entity queue and relations only point at entities. An entity that leaves the drawing
// must leave the tool first (forget_entity; YM_Operation::forget_entity does it for all).
// Copying copies the values; the copy gets its own relations (copies of the source's) and
// rubbers without shapes, and is not entered in any tool list.
//
// Life with an operation: a tool made with the three-argument constructor belongs to its
// operation, which deletes it (clear_all_tools, another tool made for it, its own
// destruction). A deletion asked for while the tool is handling a message is carried out
// when the dispatch returns (YM_Operation defers it), so a handler may switch tools. A
// tool whose operation has been destroyed (popped and kept by the host) behaves as one
// without an operation.

#include "core/ym_string.h"
#include "interaction/ym_rubber.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/win_types.h"

class YM_Drawable;
class YM_Drawing;
class YM_Draw_Render;
class YM_Object;
class YM_Operation;
class YM_Relation;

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
  // Most entities the queue keeps by default.
  static constexpr unsigned short kQueueLimit = 3;
  // The snap type a pick that writes none is given (ranks last).
  static constexpr unsigned short kNoSnapType = 0xFFFF;

  // Empty title, tag 0, points zero, empty lists, rubbers unbound, queue limit 3,
  // snapping off, no operation (bind one with operation(op)).
  YM_Mouse_Tool();
  // As above with the tag, a copy of the title and operation op (not owned); then every
  // other tool of op is deleted (op->clear_all_tools(), deferred while one of them is
  // handling a message) and this one is added, so it is op's only and active tool. op
  // owns the tool from then on; both rubbers are bound to op. A null op binds nothing.
  YM_Mouse_Tool(long tag, YM_String title, YM_Operation* op);
  YM_Mouse_Tool(const YM_Mouse_Tool& other);
  YM_Mouse_Tool& operator=(const YM_Mouse_Tool& other);

  // Slot 0. snap_stop; the tool leaves its operation's tool list; feedback is erased.
  virtual ~YM_Mouse_Tool();

  // Slot 1. Stores the client point (x, y) and the drawing point (as cursor and snap
  // point, z := 0); while snapping, snaps (an empty display list only drops the
  // relations and erases the hints); calls g_mouse_event_callback_prev; dispatches WM_MOUSEMOVE ..
  // WM_RBUTTONDBLCLK to the handler of that message (a left button down erases the snap
  // hints first; a mouse move then reports the best relation's type, or -1, to
  // g_mouse_cursor_callback); calls g_mouse_event_callback. Any other message stores the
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
  // The operation, or null when none is bound or the bound one has been destroyed.
  YM_Operation* operation() const;
  // Binds the tool and its rubbers to op (not owned) without entering it in op's list.
  void operation(YM_Operation* op);
  // The operation's drawing / active view; null without an operation.
  YM_Drawing* drawing() const;
  YM_Draw_Render* draw_render() const;
  // The feedback rubber and the hint rubber.
  YM_Rubber& rubber() { return rubber_; }
  YM_Rubber& hint_rubber() { return hint_rubber_; }

  Gx_Pt cur_pos() const { return cursor_point_; }
  Gx_Pt snap_pos() const { return snap_point_; }
  long screen_x() const { return screen_x_; }
  long screen_y() const { return screen_y_; }
  bool is_snap() const { return snapping_; }
  void is_snap(bool on) { snapping_ = on; }
  // Cursor point and snap point := p (z 0), as a mouse message would set them.
  void set_cursor(const Gx_Pt& p) { cursor_point_ = snap_point_ = Gx_Pt(p.x, p.y, 0.0); }

  // ---- clicked points and snapping state --------------------------------------------
  Gx_Pt_List& pos_list() { return clicked_; }
  // Appends the snap point; with a relation the node's tag := its snap type.
  void push_pos();
  // Deletes every clicked point; true.
  bool clear_pos_list();
  // Clicked points, candidates and relations deleted, the queue emptied, hints erased.
  void restart();
  // Hints erased; snapping on.
  void snap_start();
  // Snapping off; candidates and relations deleted; hints erased.
  void snap_stop();
  // Candidates and relations deleted; hints erased; snapping on.
  void snap_restart();
  Gx_Void_List& relation_list() { return relations_; }
  Gx_Void_List& candidate_list() { return candidates_; }
  Gx_Void_List& queue_list() { return queue_; }
  unsigned short queue_limit() const { return queue_limit_; }
  void queue_limit(unsigned short n) { queue_limit_ = n; }
  // The best relation, or null.
  YM_Relation* get_relation() const;
  // The best relation's entity; null without one or for a centre snap (type 16).
  YM_Drawable* get_snap_entity() const;
  // Does nothing.
  void draw_coor() {}

  // The snap: create_relation, then the relations in force are replaced by the new ones
  // unless the best is the same snap as before (kept with its earlier position); none
  // found drops them. The argument is not used (the search reads the cursor point).
  void process_snap(const Gx_Pt& point);
  // Appends e to the entity queue unless it is there; the oldest goes past the limit.
  void add_obj_to_queue_list(YM_Drawable* e);
  // The aids (see the file comment); each changes only the snap point.
  bool add_hor_relation();
  bool add_ver_relation();
  bool add_extline_relation();
  bool add_prepe_relation();
  // e leaves the drawing: relations and candidates about it are deleted, it leaves the
  // queue, and the rubbers drop their shapes that paint it.
  void forget_entity(const YM_Drawable* e);
  // The same for every entity at once: relations, candidates and the queue are emptied,
  // the hints erased and the feedback rubber drops the shapes that paint entities
  // (snapping stays as it was).
  void forget_all_entities();

 protected:
  // Slot 11. The snap search (see the file comment).
  virtual void create_relation();
  void clear_relation_list(Gx_Void_List& list);
  // Moves every candidate, in order, to the end of the relations.
  void add_relation();
  bool is_same_relation();
  // Ranks r among the candidates (the tool takes it).
  void deal_with_relation(YM_Relation* r);
  // Hints erased; the best relation's entities highlighted with the hint rubber.
  void highlight_relation();

 private:
  double tolerance_() const;

  YM_Operation* operation_ = nullptr;
  YM_String title_;
  unsigned long tag_ = 0;
  Gx_Pt cursor_point_;
  long screen_x_ = 0;
  long screen_y_ = 0;
  Gx_Pt snap_point_;
  Gx_Pt_List clicked_;
  YM_Rubber rubber_;
  Gx_Void_List relations_;  // YM_Relation*, owned, best first
  Gx_Void_List queue_;      // YM_Drawable*, not owned
  unsigned short queue_limit_ = kQueueLimit;
  YM_Rubber hint_rubber_;
  Gx_Void_List candidates_;  // YM_Relation*, owned
  bool snapping_ = false;
};
