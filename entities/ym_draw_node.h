#pragma once
// YM_Draw_Node: abstract node of an entity's display list.
//
// A node holds ready-made geometry in drawing units with a colour (COLORREF 0x00BBGGRR),
// paints itself into a view's off-screen surface (Gx_Qdc) or onto a device context,
// builds its bounding box on demand and can be picked. The entity owns its root node
// (YM_Drawable::draw_node); composite nodes own their children as their classes say.
// Geometry is converted to pixels only at paint time (point times view, x and y
// truncated toward zero), so zoom and pan need no rebuild.
//
// Kinds (draw_node_id), one class each:
//   1 YM_Draw_Point       2 YM_Draw_Lines_Set   3 YM_Draw_Lines_Sets  4 YM_Draw_Solid
//   5 YM_Draw_Solids      6 YM_Draw_Trans       6 YM_Draw_Image       8 YM_Draw_Nodes
// Two kinds answer 6; no kind answers 7. Only kinds 2, 3 and 4 hold point sets.
//
// Virtual slots, in this order: destructor, draw_node_id, draw (surface), draw (device
// context), build_rect, pick. The base draws nothing, builds no rect and is never picked.
//
// Colour rule: the colour passes through build_color whenever it is set through a
// constructor that takes a colour or through color(long): a colour within 100 of the
// background colour (settings long entry 0 of g_active_operation, compared as plain
// signed integers) becomes its complement (~c & 0xFFFFFF). At paint time the kinds that
// say so use the "display colour": the node colour, or its complement when it equals the
// background exactly. Without an active operation there is no background to compare
// with: the colour is kept as given.
//
// Copying: nodes are not copyable (a member-wise copy would share the owned rect and
// children); the engine rebuilds nodes instead of copying them.
//
// Not thread-safe: painting and picking run on the host's GUI thread. Painting reuses one
// process-wide pixel buffer, so paint calls must not run concurrently.

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/win_types.h"

class Gx_Qdc;
class YM_Drawable;

class YM_Draw_Node {
 public:
  // Answer of draw_node_id.
  enum Draw_Node_ID : int {
    kDrawPoint = 1,
    kDrawLinesSet = 2,
    kDrawLinesSets = 3,
    kDrawSolid = 4,
    kDrawSolids = 5,
    kDrawTrans = 6,
    kDrawImage = 6,
    kDrawNodes = 8,
  };

  YM_Draw_Node() = default;
  YM_Draw_Node(const YM_Draw_Node&) = delete;
  YM_Draw_Node& operator=(const YM_Draw_Node&) = delete;

  // Slot 0: deletes the rect and clears links and owner; deletes no neighbour (a node
  // still linked into a YM_Draw_List must be unlinked by the list's kill instead).
  virtual ~YM_Draw_Node();
  // Slot 1.
  virtual Draw_Node_ID draw_node_id() const = 0;
  // Slot 2: paints into the off-screen surface (its memory DC) through the view
  // (drawing -> device pixels). The base does nothing.
  virtual void draw(Gx_Qdc& surface, const Gx_Tran& view) const;
  // Slot 3: paints onto hdc through the view with the pen the caller selected, unless the
  // kind says otherwise. The base does nothing.
  virtual void draw(HDC hdc, const Gx_Tran& view) const;
  // Slot 4: (re)builds the owned rect from the node's geometry; kinds without geometry
  // leave it as it is. Called on a node that already has a rect, the rect is rebuilt in
  // place (or deleted when the geometry no longer gives one). The base does nothing.
  virtual void build_rect();
  // Slot 5: true when the cursor (drawing units) hits the node within tolerance; snapped
  // receives the hit point where the kind says so. The base answers false.
  virtual bool pick(const Gx_Pt& cursor, Gx_Pt& snapped, double tolerance) const;

  long color() const { return color_; }
  // Sets the colour and applies build_color.
  void color(long c);
  // The owner's status mirror (YM_Drawable::flag); painting does not read it.
  char flag() const { return flag_; }
  void flag(char f) { flag_ = f; }
  YM_Draw_Node* prev() const { return prev_; }
  void prev(YM_Draw_Node* n) { prev_ = n; }
  YM_Draw_Node* next() const { return next_; }
  void next(YM_Draw_Node* n) { next_ = n; }
  // The owning entity (not owned); null for a node made by the host without one. The
  // fill brush of filled kinds reads its layer and status.
  YM_Drawable* drawable() const { return drawable_; }
  void drawable(YM_Drawable* d) { drawable_ = d; }
  // The owned bounding box, null until build_rect makes one. Valid until the next
  // build_rect or the node's destruction.
  Gx_Rect* rect() const { return rect_; }
  // Length of the rect's diagonal (lt - rb); 0 without a rect.
  double diagonal_len() const;

  // The colour rule above, applied to the stored colour.
  void build_color();

  // Moves the node's own geometry by tran, by kind: the point sets of kinds 2, 3 and 4,
  // the position of kind 1, and the children of kind 8 (recursively). Kinds 5, 6 and any
  // other kind are left alone (a YM_Draw_Trans does not own its child, a YM_Draw_Image
  // keeps its size). A rect that exists is rebuilt from the moved geometry. Answers true
  // when the kind holds geometry that was moved. Used by the entities' translate with
  // mode 1.
  bool translate_geometry(const Gx_Tran& tran);

 protected:
  // Sets the colour without the colour rule (default constructors and kinds whose colour
  // stays as given).
  void set_color_raw_(long c) { color_ = c; }
  // Replaces the rect by the box r (allocating it the first time).
  void set_rect_(const Gx_Rect& r);
  // Deletes the rect.
  void clear_rect_();

 private:
  long color_ = 0;
  YM_Draw_Node* prev_ = nullptr;
  YM_Draw_Node* next_ = nullptr;
  YM_Drawable* drawable_ = nullptr;
  Gx_Rect* rect_ = nullptr;  // owned
  char flag_ = 0;
};
