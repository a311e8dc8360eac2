/*
 * Holds a snap relation, a typed record of the entities a snap refers to, and turns it into rubber
 * highlights or a snap answer for callers outside the mouse tools. The first entity in the list
 * stands for the whole relation: comparison and highlighting look at that one alone. The snap
 * query runs a temporary mouse tool over a point and reads the resulting relation back, while the
 * tolerance functions convert the aperture setting to drawing units.
 */
#include "interaction/ym_relation.h"

#include <algorithm>
#include <cmath>

#include "core/ym_globals.h"
#include "core/ym_object.h"
#include "core/ym_setting_keys.h"
#include "entities/ym_drawable.h"
#include "entities/ym_line.h"
#include "entities/ym_lines.h"
#include "interaction/ym_mouse_tool.h"
#include "interaction/ym_operation.h"
#include "interaction/ym_rubber.h"
#include "view/ym_draw_render.h"

YM_Relation::YM_Relation(unsigned short type, YM_Drawing* drawing)
    : type_(type), drawing_(drawing) {}

YM_Relation::YM_Relation() = default;

YM_Relation::YM_Relation(const YM_Relation& other)
    : type_(other.type_),
      ref1_(other.ref1_),
      ref2_(other.ref2_),
      drawing_(other.drawing_),
      position_(other.position_) {
  // Only the pointers are copied, so both relations name the same entities.
  for (Gx_Void_Node* n = other.entities_.head; n; n = n->next) entities_.add(n->data);
}

YM_Relation& YM_Relation::operator=(const YM_Relation& other) {
  // Without this check, self-assignment would empty the list before it is copied.
  if (this == &other) return *this;
  type_ = other.type_;
  ref1_ = other.ref1_;
  ref2_ = other.ref2_;
  drawing_ = other.drawing_;
  position_ = other.position_;
  entities_.remove_all();
  for (Gx_Void_Node* n = other.entities_.head; n; n = n->next) entities_.add(n->data);
  return *this;
}

YM_Relation::~YM_Relation() = default;

YM_Drawable* YM_Relation::entity() const {
  return entities_.head ? static_cast<YM_Drawable*>(entities_.head->data) : nullptr;
}

// Reference points and position are not compared, nor are entities after the first. Two empty
// relations never match.
bool YM_Relation::is_same(YM_Relation& r) {
  return type_ == r.type_ && entities_.get_count() == r.entities_.get_count() &&
         !entities_.is_empty() && !r.entities_.is_empty() &&
         entities_.head->data == r.entities_.head->data;
}

void YM_Relation::add_draw_note_to_rubber(YM_Rubber& rubber) {
  YM_Drawable* e = entity();
  if (!e) return;
  YM_Rubber_Lines* node = nullptr;
  if (e->object_id() == YM_Object::kIdLine) {
    auto* line = static_cast<YM_Line*>(e);
    node = new YM_Rubber_Lines(new Gx_Pt[2]{line->start(), line->end()}, 2);
  } else if (e->object_id() == YM_Object::kIdLines) {
    const Gx_Pt_Set& vertices = static_cast<YM_Lines*>(e)->edge();
    // A polyline without vertices adds no highlight.
    if (vertices.count < 1 || !vertices.points) return;
    auto* copy = new Gx_Pt[static_cast<std::size_t>(vertices.count)];
    std::copy(vertices.points, vertices.points + vertices.count, copy);
    node = new YM_Rubber_Lines(copy, vertices.count);
  } else {
    return;
  }
  node->set_prop(0, 0, 0x00FF00);
  rubber.add_node_to_newlist(node);
}

double ym_snap_tolerance(const YM_Operation* op) {
  if (!op || !op->cur_draw_render()) return 0.0;
  const double aperture =
      static_cast<double>(op->settings().get_long_val(ym_long_key::kSnapAperture));
  // The inverse transform's scale turns a screen length into a drawing length: aperture 10 with an
  // inverse scale of 0.5 gives 5. A zero, negative or non-finite product becomes 0.
  const double tol = aperture * op->cur_draw_render()->drawing_to_screen().inverse().scale();
  return std::isfinite(tol) && tol > 0.0 ? tol : 0.0;
}

double api_ym_get_snap_tol() {
  return ym_snap_tolerance(g_Undo_Redo_operation);
}

bool api_get_snap_pos(YM_Draw_Render& view, Gx_Pt point, Gx_Pt& snapped, int& type,
                      Gx_Void_List& entities) {
  YM_Operation* op = view.operation();
  // The view's operation is used only while the global list still contains it.
  if (!op || !g_operation_list.contains(op)) return false;
  // Not entered in the operation's tool list; its rubbers stay unbound, so the hints of
  // the aids are computed but never painted.
  YM_Mouse_Tool tool;
  tool.operation(op);
  tool.rubber().operation(nullptr);
  tool.hint_rubber().operation(nullptr);
  tool.set_cursor(point);
  tool.process_snap(point);
  YM_Relation* r = tool.get_relation();
  if (!r) return false;
  snapped = tool.snap_pos();
  type = r->type();
  YM_Drawable* e = tool.get_snap_entity();
  // On this failure, snapped and type have already been overwritten; entities is untouched.
  if (!e) return false;
  // Appended without clearing, so earlier entries of the caller's list remain.
  entities.add(e);
  return true;
}
