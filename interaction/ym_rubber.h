#pragma once
// YM_Rubber: the transient feedback of one interaction tool, as a list of rubber nodes
// (interaction/ym_rubber_node.h): a line to the cursor, a rectangle being spanned, the
// entities being moved, snap marks.
//
// Modes:
//  - XOR (the default): each frame (draw_begin, adders, draw_end) erases the previous
//    frame and paints the new shapes straight onto the window with R2_NOTXORPEN, without
//    a repaint of the drawing; painting a shape again restores the pixels under it.
//  - non-XOR: the rubber only collects the shapes; the view paints them, in their own
//    colours, into its off-screen surface during its next full repaint (draw_no_xor).
//
// Binding: a rubber is bound to an operation (a tool binds both its rubbers to its own)
// and paints on that operation's active view at the moment it draws: the view is never
// remembered, so views rebuilt or destroyed under a live rubber (init, create_drawing,
// close_drawing) are never read. Without an operation or active view a frame's shapes are
// forgotten unpainted.
//
// Staying in step with the screen: a frame remembers how it was painted (window, the
// drawing-to-screen transform, background and highlight colours, whether it was painted
// simplified under g_is_rubbering), and the erase of that frame uses exactly these, so a
// zoom, pan or colour change between draw and erase leaves no ghost. The erase runs over
// the nodes in reverse order, so a node that restores saved pixels (the text) gets back
// exactly what it covered. The view takes the feedback down before a partial repaint and
// puts it back afterwards (hide / show), and puts it back after a full repaint, which
// paints over it (shown_overpainted).
//
// Pen values live in the active operation's settings (short entries 1 and 6, long entry 2
// for the rubber colour; long entries 0 and 5 for background and highlight): set_color,
// set_style, set_width change them for every node constructed afterwards. Without an
// active operation they write nothing and answer the defaults.
//
// Ownership: the rubber owns every node of its two lists (a node belongs to exactly one
// list of one rubber). A copy takes the mode and the binding, never the nodes.

#include "interaction/ym_rubber_node.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/win_types.h"

class Gx_Pt_List;
class YM_Drawable;
class YM_Draw_Node;
class YM_Draw_Render;
class YM_Operation;

class YM_Rubber {
 public:
  // Idle, no nodes, no operation, XOR on.
  YM_Rubber();
  // reset, then the nodes of both lists are deleted.
  ~YM_Rubber();
  // Mode and binding only; the copy holds no nodes and is idle.
  YM_Rubber(const YM_Rubber& other);
  YM_Rubber& operator=(const YM_Rubber& other);

  // ---- binding and mode -------------------------------------------------------------
  // Binds the view's operation (the rubber then paints on whatever view is that
  // operation's active one); null unbinds.
  void draw_render(YM_Draw_Render* view);
  // The active view of the bound operation; null without one.
  YM_Draw_Render* draw_render() const;
  void operation(YM_Operation* op) { operation_ = op; }
  YM_Operation* operation() const { return operation_; }
  // Switching modes with shapes held: leaving XOR mode erases and deletes the frame shown
  // (nothing is left on the window that no later call would erase); leaving non-XOR mode
  // deletes the shapes collected for the buffer and, when there were any, asks the view
  // to repaint without them. Shapes collected in an open XOR frame stay for its draw_end.
  void xor_flag(bool on);
  bool xor_flag() const { return xor_; }

  // ---- pen values of the active settings ----------------------------------------------
  long set_color(long colour);
  int set_style(int style);
  int set_width(int width);
  long get_color() const;
  int get_style() const;
  int get_width() const;

  // ---- frame protocol ----------------------------------------------------------------
  // Opens a frame (state 1); in non-XOR mode the previous shapes are deleted first.
  void draw_begin();
  // XOR mode: erases the previous frame, paints the new one and keeps it as the frame
  // shown; idle afterwards. A draw_end while idle paints nothing. Non-XOR: nothing.
  void draw_end();
  // XOR: erases and deletes the frame shown; idle. Non-XOR: deletes the collected shapes.
  void reset();
  // Takes the node while a frame is open; otherwise deletes it at once. Null is ignored.
  void add_node_to_newlist(YM_Rubber_Node* node);
  // Paints the list on the active view's window in XOR with the current transform and
  // colours (nothing without a view or window device context).
  void draw(Gx_Void_List& list);
  // Paints the collected shapes on hdc in their own colours (non-XOR rule) through the
  // active view's transform; the DC's raster operation and pens are left as they were.
  void draw_no_xor(HDC hdc);
  // Deletes every node of the list and empties it.
  void delete_drw_list(Gx_Void_List& list);
  // Appends every node of the new list to the old list (the nodes are not copied).
  void copylist_new_to_old();

  // ---- staying in step with the window -------------------------------------------------
  // Takes the frame shown off the window (as it was painted), keeping it for show.
  void hide();
  // Paints a hidden frame again, with the current view and colours.
  void show();
  // The window was painted over (a full repaint copied the surface onto it): the frame
  // counts as hidden; show puts it back.
  void shown_overpainted();
  // Drops, without painting, every node that paints e (entity list nodes): first the
  // frame shown is taken down while e still exists, and the rest is put back.
  void forget_entity(const YM_Drawable* e);
  // The same for every node that points at entities or display nodes (a whole drawing
  // goes, or a history replay may remove any entity).
  void forget_all_entities();

  // ---- shape adders (nodes with the pen values of the moment) --------------------------
  void draw_line(const Gx_Pt& a, const Gx_Pt& b);
  void draw_rect(const Gx_Pt& a, const Gx_Pt& b);
  void draw_lines(Gx_Pt_List& pts, const Gx_Pt& cursor, bool closed);
  void draw_spline(Gx_Pt_List& pts, const Gx_Pt& cursor, const Gx_Tran& t);
  void draw_arc(const Gx_Pt& centre, const Gx_Pt& start, const Gx_Pt& end);
  void draw_circle(const Gx_Pt& centre, double radius);
  void draw_ellipse(const Gx_Pt& centre, Gx_Pt& major_end, const Gx_Pt& on_curve);
  void draw_entity(YM_Drawable* e, const Gx_Tran& t);
  void draw_entity_list(Gx_Void_List& entities, const Gx_Tran& t);
  void highlight_entity_list(Gx_Void_List& entities);
  void draw_text(long x, long y, const char* text, long height);
  // A point node of marker style b; a is stored without effect on drawing.
  void draw_point(const Gx_Pt& p, short a, short b);
  // While switch entry 20 (cursor lines) is on: the vertical then the horizontal line
  // through p across the active view's visible world box.
  void draw_coor_lines(const Gx_Pt& p);
  void draw_drawnode(YM_Draw_Node* node, const Gx_Tran& t);

  // ---- state --------------------------------------------------------------------------
  int state() const { return state_; }
  Gx_Void_List& new_list() { return new_list_; }
  Gx_Void_List& old_list() { return old_list_; }
  // True while the frame shown is on the window.
  bool on_screen() const { return shown_.on_screen; }

 private:
  // How the frame shown was painted.
  struct Shown {
    HWND window = nullptr;
    Gx_Tran transform;
    YM_Rubber_Paint paint;
    bool rubbering = false;
    bool on_screen = false;
  };
  // Paints `list` in XOR on the active view's window and records how; false (nothing
  // painted) without a view or device context.
  bool paint_xor_(Gx_Void_List& list);
  // Erases the old list as it was painted.
  void erase_shown_();
  // Drops the nodes `pred` picks (see forget_entity).
  template <class Pred>
  void forget_if_(Pred pred);

  unsigned char state_ = 0;
  Gx_Void_List new_list_;
  Gx_Void_List old_list_;
  YM_Operation* operation_ = nullptr;
  bool xor_ = true;
  Shown shown_;
};
