#pragma once
// YM_Drawable: base of every entity of a drawing. Embeds the common attributes
// (YM_General) and adds a free text, a status (0 hidden, 1 normal, 2 selected), an owner
// pointer (not owned, not interpreted), the owned root of the display list
// (YM_Draw_Node), a draw precision, the bounding box (Gx_Rect, drawing units, lt = (min x,
// max y), rb = (max x, min y)) and the closed flag. Abstract: object_id and object_type
// are answered by each entity class.
//
// Who calls: the drawing database (build_draw, build_color), the view (draw, the box for
// culling), snapping (pick), the history (copy_to snapshots, the property writers,
// translate) and the entity classes, which hand every property code they do not answer
// to the bodies here.
//
// Entity virtual slots continue the root's (YM_Object slots 0 to 12, set_string last):
//   13 pick  14 build_draw  15 draw_key_point  16 draw  17 translate  18 rebuild
// Geometric entities (YM_Geom) continue with 19 get_param, 20 get_point_by_param,
// 21 get_ptlist_by_params, 22 build_by_param.
//
// Property codes answered here (readers; writers below):
//   points  -3, -4 box centre; -9 lt as stored; -10 rb as stored; -13 (min x, min y, 0);
//           -14 (max x, max y, 0); any other code (vertex indexes included): the origin
//   reals   -109 box width (rb.x - lt.x); -110 box height (lt.y - rb.y); -122 line scale;
//           -124 width; any other: 0.0
//   ints    -200 colour; -205 and -212 display width; any other: 0
//   strings -304 line-type name (null without one); -305 line-type description (null
//           without one); -306 null; -310 layer name ("~No layer" without a layer);
//           -311 and every other code: the entity's own string (its 8-bit text; null for
//           a UTF-16 string)
// Writers:
//   set_int    takes a full snapshot (bakup) first, whatever the code; then -200 colour
//              (the display node, when present, is recoloured through its colour writer,
//              which applies the near-background rule); -212 display width; -205 and
//              every other code: nothing more
//   set_real   -122 line scale; -124 width; nothing recorded
//   set_point  the root's: ignored
//   set_string -304 line type by name (drawing first, then the process-wide line types,
//              whose match is copied into the drawing); -311 the own string (null is
//              ignored); nothing recorded
// Property writers never rebuild the display: the caller calls build_draw afterwards.
//
// Ownership: the entity owns its display node (deleted by the destructor and whenever a
// new one replaces it); layer and line type are table records of the drawing.
//
// Copying: entities are duplicated through copy_to. The copy constructor and assignment
// are protected, for the entity classes' own copy constructors: they copy member by
// member EXCEPT the display node, which the copy does not share (it has none until its
// next build_draw).

#include <memory>

#include "core/ym_object.h"
#include "core/ym_string.h"
#include "entities/ym_general.h"
#include "platform/gx/gx_rect.h"
#include "platform/win/win_types.h"

class Gx_Pt_List;
class Gx_Pt_Set;
class Gx_Qdc;
class Gx_Tran;
class YM_Draw_Node;
class YM_Drawing;

class YM_Drawable : public YM_Object {
 public:
  // Root constructor (records a creation while recording is on), then the attributes
  // from the active operation (YM_General). Status 1, no node, default box.
  YM_Drawable() = default;
  // Slot 0: deletes the display node.
  ~YM_Drawable() override;

  // ---- YM_Object slots ---------------------------------------------------------------
  // Slot 4, the base step of every entity's copy_to (the entity class makes the target
  // first when it is null; target must then be a YM_Drawable): false for a null target;
  // otherwise copies the closed flag, the owner, the box normalised (lt = (min x, max y,
  // 0), rb = (max x, min y, 0)), the attributes through YM_General::copy_to (colour, line
  // scale, width, thickness, layer, line type, display width), then the root header
  // except the links; true. Status, own string, draw precision, display node, the
  // attribute flag byte and byclock of the target are left as they were.
  bool copy_to(YM_Object*& target) override;
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  // The text stays owned by the entity (or its table record); valid until it changes.
  const char* get_string(int code) override;
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  void set_string(long code, const char* value) override;

  // ---- entity slots ----------------------------------------------------------------
  // Slot 13: 0, no hit. A hit answers non-zero and fills snapped and snap_type.
  virtual char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
                    int& snap_type, int& sub_type);
  // Slot 14: rebuilds tessellation, box and display node; the base does nothing.
  virtual void build_draw();
  // Slot 15: the base draws nothing.
  virtual void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view);
  // Slot 16: the base draws nothing. A null dc paints into the surface (the view chose
  // the colour); a non-null dc paints onto it with the caller's pen.
  virtual void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view);
  // Slot 17: the box is always transformed (Gx_Rect::translate). With mode 1 the display
  // node is moved too, so that no rebuild is needed: every node that holds point sets
  // (one polyline, several polylines, a filled polygon, and the children of a node
  // container) has its points multiplied by tran and its cached box dropped; other node
  // kinds (transform and image nodes, points) are left as they are. With any other mode
  // the caller calls build_draw afterwards.
  virtual void translate(const Gx_Tran& tran, short mode);
  // Slot 18: nothing (no entity gives it a body).
  virtual void rebuild(YM_Drawing* drawing);

  // ---- display node ------------------------------------------------------------------
  // The root of the display list, owned; null when the entity paints its point set
  // directly.
  YM_Draw_Node* draw_node() const { return extra_ ? extra_->draw_node : nullptr; }
  // Replaces the display node: the old one is deleted (unless it is `node` itself) and
  // the entity owns `node` (null: no node). The node's flag receives the status.
  void set_draw_node(YM_Draw_Node* node);
  // Deletes the display node and clears the pointer.
  void delete_draw_node() { set_draw_node(nullptr); }
  // Replaces the display node by a dashed YM_Draw_Lines_Sets of `points` when the entity
  // has a line type whose pattern length is not 0 (colour, line scale and line type of
  // the entity); otherwise the entity keeps no node. The old node is deleted first.
  void build_draw_node_with_ltype(Gx_Pt_Set& points);
  // Members without effect, kept for the host (the node applies its colour rule itself).
  void build_color() {}
  void build_save_flag() {}
  void build_draw_node() {}
  void build_draw_node(YM_Draw_Node*) {}

  // ---- fields ------------------------------------------------------------------------
  YM_General& general() { return general_; }
  const YM_General& general() const { return general_; }
  // The writable string is made on first use and stays at one address for the entity's
  // life; the reader answers the empty string while none was made.
  YM_String& string() { return extra().string; }
  const YM_String& string() const { return extra_ ? extra_->string : YM_String::kNull; }
  // The writable box advances the box epoch (core/ym_box_epoch.h): whoever takes it may
  // change it. Readers that change nothing use the const form.
  Gx_Rect& rect() {
    ym_note_box_change();
    return rect_;
  }
  const Gx_Rect& rect() const { return rect_; }
  YM_Drawable* owner() const { return extra_ ? extra_->owner : nullptr; }
  void owner(YM_Drawable* o) {
    if (o || extra_) extra().owner = o;
  }
  long draw_precision() const { return extra_ ? extra_->draw_precision : 0; }
  void draw_precision(long p) {
    if (p != 0 || extra_) extra().draw_precision = p;
  }
  // The closed flag (set by YM_Geom::SetClosed, copied by copy_to).
  bool IsClosed() const { return closed_; }

  // status := s; the display node, when present, receives s in its flag.
  void flag(unsigned short s);
  // With a layer: 0 when the layer is frozen or invisible, else 1. Without: the status.
  unsigned short flag() const;
  // The stored status, whatever the layer says.
  unsigned short status() const { return status_; }
  bool is_selected() const { return status_ == 2; }

  // The first layer of the drawing's layer list whose name equals `name` (YM_String
  // equality) becomes the layer; when that layer is not visible the status becomes 0.
  // No such layer: nothing changes.
  void set_layer(YM_String name, YM_Drawing& drawing);
  // The same with the first layer whose id equals `id`.
  void set_layer(unsigned short id, YM_Drawing& drawing);

  // The draw precision when above 0, else get_def_draw_precision.
  long get_draw_precision() const;
  // Per-kind default from the active operation's settings (long entries): arc 14,
  // ellipse 16, elliptical arc 17, spline 18, polyline 19, any other kind 15. Requires an
  // active operation (0 without one).
  long get_def_draw_precision() const;

 protected:
  YM_Drawable(const YM_Drawable& other);
  YM_Drawable& operator=(const YM_Drawable& other);

 private:
  // The attribute record comes first so that the closed flag and the status sit in its
  // tail padding (it is potentially overlapping; the compiler copies only its own bytes).
  [[no_unique_address]] YM_General general_;

 protected:
  bool closed_ = false;

 private:
  unsigned short status_ = 1;

  // The fields most entities never set, in one record made on first write: the own
  // string, the owner, the draw precision and the display node (owned). A plain entity
  // carries one null pointer for all four.
  struct Extra_ {
    YM_String string;
    YM_Drawable* owner = nullptr;
    YM_Draw_Node* draw_node = nullptr;  // owned
    long draw_precision = 0;
  };
  // The own fields of other into this entity's record (none made when other has none).
  void copy_extra_(const YM_Drawable& other);
  Extra_& extra() {
    if (!extra_) extra_ = std::make_unique<Extra_>();
    return *extra_;
  }
  std::unique_ptr<Extra_> extra_;
  Gx_Rect rect_;
};
