#pragma once
// YM_Relation: one snap found by a tool's snap search: the snap type that the entity's
// pick answered (a smaller type is a stronger snap: 13 start, 14 end, 15 midpoint, 16
// centre, 51 foot on a line, 53 on a curve, ...), the entity snapped to and the snapped
// position. Tools own their relations (YM_Mouse_Tool); the entities are only pointed at.
//
// Copies (construction and assignment) copy type, points, drawing and position and fill
// their own entity list with the same entity pointers: two relations never share list
// nodes.
//
// Snap tolerance: settings long entry 24 (the snap aperture, pixels) of an operation times
// the uniform scale of the inverse of its active view's drawing-to-screen transform: the
// aperture in drawing units. A negative or non-finite result counts as 0 (nothing snaps).

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_void_list.h"

class YM_Drawable;
class YM_Drawing;
class YM_Draw_Render;
class YM_Operation;
class YM_Rubber;

class YM_Relation {
 public:
  YM_Relation(unsigned short type, YM_Drawing* drawing);
  // No entities, no drawing, zero points; the type is 0.
  YM_Relation();
  YM_Relation(const YM_Relation& other);
  YM_Relation& operator=(const YM_Relation& other);
  // Slot 0. The entity list goes; the entities stay.
  virtual ~YM_Relation();

  unsigned short type() const { return type_; }
  Gx_Pt ret_pos() const { return position_; }
  void ret_pos(Gx_Pt p) { position_ = p; }
  Gx_Void_List& ent_list() { return entities_; }
  const Gx_Void_List& ent_list() const { return entities_; }
  YM_Drawing* drawing() const { return drawing_; }
  void drawing(YM_Drawing* d) { drawing_ = d; }
  // The first entity, or null.
  YM_Drawable* entity() const;

  // Same type, same number of entities, both lists not empty and the same first entity.
  bool is_same(YM_Relation& r);
  // For a line (object id 50) a polyline node over its start and end, for a
  // multi-segment line (51) one over a copy of all its vertices (pen style 0, width 0,
  // colour 0x00FF00), handed to the rubber. Other kinds: nothing.
  void add_draw_note_to_rubber(YM_Rubber& rubber);

 private:
  unsigned short type_ = 0;
  Gx_Pt ref1_;
  Gx_Pt ref2_;
  Gx_Void_List entities_;
  YM_Drawing* drawing_ = nullptr;
  Gx_Pt position_;
};

// The snap tolerance of op (see above); 0.0 for a null operation or one without a view.
double ym_snap_tolerance(const YM_Operation* op);
// The snap tolerance of g_Undo_Redo_operation; 0.0 without it or its active view.
double api_ym_get_snap_tol();
// Snaps `point` (drawing units) as a tool of the view's operation would, through a
// temporary tool whose hint marks are computed but not painted. With a relation: snapped
// := the snap point, type := the best relation's type; when that relation has a snap
// entity (not for a centre snap) it is appended to `entities` and the answer is true.
// Otherwise false (a centre snap still writes snapped and type). A view without an
// operation answers false and writes nothing.
bool api_get_snap_pos(YM_Draw_Render& view, Gx_Pt point, Gx_Pt& snapped, int& type,
                      Gx_Void_List& entities);
