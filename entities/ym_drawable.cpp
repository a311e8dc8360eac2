/*
 * Keeps the state entities have in common: general properties, status, bounding box and an extra
 * block with the display node, own string, owner and drawing precision. Property codes are
 * resolved here first, and codes not handled go to YM_Object, except in get_string. Colour and
 * status changes reach an existing display node at once, whereas line type, line scale and width
 * changes leave it as built. Assignment, copy_to and translate write the box first and then call
 * ym_note_box_change. The entity owns its node, so replacing or destroying goes through a delete,
 * and copies start without one.
 */
#include "entities/ym_drawable.h"

#include <algorithm>
#include <utility>

#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_layer.h"
#include "core/ym_line_type.h"
#include "core/ym_object_list.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_resource.h"
#include "core/ym_system_setting.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_draw_node.h"
#include "platform/gx/gx_pt_set.h"
#include "platform/gx/gx_tran.h"

namespace {

constexpr char kNoLayer[] = "~No layer";

}  // namespace

YM_Drawable::YM_Drawable(const YM_Drawable& other)
    : YM_Object(other),
      general_(other.general_),
      closed_(other.closed_),
      status_(other.status_),
      rect_(other.rect_) {
  copy_extra_(other);
}

void YM_Drawable::copy_extra_(const YM_Drawable& other) {
  // The display node is never shared: the copy has none until its next build_draw.
  if (!other.extra_ || (other.extra_->string.kind == 0 && !other.extra_->owner &&
                        other.extra_->draw_precision == 0)) {
    // The source has nothing to carry over: an existing block is reset so that no old values
    // survive, and a target without a block gets none.
    if (extra_) {
      extra_->string = YM_String::kNull;
      extra_->owner = nullptr;
      extra_->draw_precision = 0;
    }
    return;
  }
  Extra_& e = extra();
  e.string = other.extra_->string;
  e.owner = other.extra_->owner;
  e.draw_precision = other.extra_->draw_precision;
}

YM_Drawable& YM_Drawable::operator=(const YM_Drawable& other) {
  // Without this check, self-assignment would delete the entity's own display node.
  if (this == &other) return *this;
  YM_Object::operator=(other);
  closed_ = other.closed_;
  general_ = other.general_;
  status_ = other.status_;
  // The old node shows the geometry from before the assignment, so it is dropped rather than kept.
  delete_draw_node();
  copy_extra_(other);
  rect_ = other.rect_;
  ym_note_box_change();
  return *this;
}

YM_Drawable::~YM_Drawable() {
  if (extra_) {
    delete extra_->draw_node;
    extra_->draw_node = nullptr;
  }
}

bool YM_Drawable::copy_to(YM_Object*& target) {
  // A null target is refused before anything is written. The target's status and display node are
  // not written in this function.
  if (!target) return false;
  // Every caller hands a target of its own entity class, so it is a drawable.
  YM_Drawable* t = static_cast<YM_Drawable*>(target);
  t->closed_ = closed_;
  t->owner(owner());
  Gx_Rect r;
  // The target's box is normalised with z 0, whereas assignment copies it as stored: corners (5,1)
  // and (2,7) become left top (2,7) and right bottom (5,1).
  r.set_two_points(Gx_Pt(std::min(rect_.lt.x, rect_.rb.x), std::max(rect_.lt.y, rect_.rb.y), 0.0),
                   Gx_Pt(std::max(rect_.lt.x, rect_.rb.x), std::min(rect_.lt.y, rect_.rb.y), 0.0));
  t->rect_ = r;
  ym_note_box_change();
  general_.copy_to(target);
  return YM_Object::copy_to(target);
}

// ---- property protocol -------------------------------------------------------------------

Gx_Pt YM_Drawable::get_point(int code) const {
  switch (code) {
    case ym_entity_code::kBoxCentre:
    case ym_entity_code::kBoxCentre2:
      return rect_.lt + (rect_.rb - rect_.lt) / 2.0;
    case ym_entity_code::kBoxLt:
      return rect_.lt;
    case ym_entity_code::kBoxRb:
      return rect_.rb;
    // Minimum and maximum are the other diagonal of the box: left top (2,7) and right bottom (5,1)
    // give (2,1) and (5,7).
    case ym_entity_code::kBoxMin:
      return Gx_Pt(std::min(rect_.lt.x, rect_.rb.x), std::min(rect_.lt.y, rect_.rb.y), 0.0);
    case ym_entity_code::kBoxMax:
      return Gx_Pt(std::max(rect_.lt.x, rect_.rb.x), std::max(rect_.lt.y, rect_.rb.y), 0.0);
    default:
      return YM_Object::get_point(code);
  }
}

double YM_Drawable::get_real(int code) const {
  switch (code) {
    case ym_entity_code::kBoxWidth:
      // Width and height are signed and taken from the stored corners, so they turn negative when
      // the corners are swapped.
      return rect_.rb.x - rect_.lt.x;
    case ym_entity_code::kBoxHeight:
      return rect_.lt.y - rect_.rb.y;
    case ym_entity_code::kLineScale:
      return general_.line_scale();
    case ym_entity_code::kWidth:
      return general_.width();
    default:
      return YM_Object::get_real(code);
  }
}

long YM_Drawable::get_int(int code) const {
  switch (code) {
    case ym_entity_code::kColor:
      return general_.color();
    // Both codes read the same value, but set_int handles only kDisplayWidth itself.
    case ym_entity_code::kDisplayWidthRead:
    case ym_entity_code::kDisplayWidth:
      return general_.display_width();
    default:
      return YM_Object::get_int(code);
  }
}

const char* YM_Drawable::get_string(int code) {
  switch (code) {
    case ym_entity_code::kLineTypeName:
      return general_.line_type() ? general_.line_type()->name() : nullptr;
    case ym_entity_code::kLineTypeDesc:
      return general_.line_type() ? general_.line_type()->desc() : nullptr;
    // This code needs its own case, since the default would answer the entity's own string.
    case ym_entity_code::kNone:
      return nullptr;
    case ym_entity_code::kLayerName:
      return general_.layer() ? general_.layer()->get_string(ym_layer_code::kName) : kNoLayer;
    default:
      // as_const picks the read-only overload of string(); set_string writes through the other
      // one.
      return std::as_const(*this).string().ascii();
  }
}

void YM_Drawable::set_real(long code, double value) {
  switch (code) {
    case ym_entity_code::kLineScale:
      general_.line_scale(value);
      return;
    case ym_entity_code::kWidth:
      general_.width(value);
      return;
    default:
      YM_Object::set_real(code, value);
  }
}

void YM_Drawable::set_int(long code, long value) {
  bakup();  // every call records its snapshot, whatever the code
  switch (code) {
    case ym_entity_code::kColor:
      // The property keeps the colour as given while the node may hold another: with background 0,
      // value 50 stays 50 here and becomes 0xFFFFCD in the node.
      general_.color(value);
      if (YM_Draw_Node* node = draw_node())
        node->color(value);  // the node's writer applies its colour rule
      return;
    case ym_entity_code::kDisplayWidth:
      general_.display_width(value);
      return;
    default:
      YM_Object::set_int(code, value);
  }
}

void YM_Drawable::set_string(long code, const char* value) {
  switch (code) {
    case ym_entity_code::kLineTypeName: {
      if (!value || !ym_active_settings()) return;
      YM_Drawing* drawing = ym_active_drawing();
      if (drawing) {
        // The drawing's own line types are searched before the process-wide ones. A name found in
        // neither leaves the current line type in place.
        if (YM_Line_Type* lt = drawing->find_line_type(value, nullptr)) {
          general_.line_type(lt);
          return;
        }
      }
      const YM_Line_Type* global = g_system_resource.find_line_type(value);
      // Without a drawing there is no list to take the copy, so the line type stays unchanged.
      if (!global || !drawing) return;
      // The drawing gets a line type of its own, equal to the process-wide one.
      auto* copy = new YM_Line_Type(*global);
      // The links are cleared before the append so that the copy brings no neighbours from another
      // list.
      copy->set_next(nullptr);
      copy->set_prev(nullptr);
      drawing->line_type_list().add_tail(copy);
      general_.line_type(copy);
      return;
    }
    case ym_entity_code::kOwnString:
      if (value) string() = value;
      return;
    default:
      YM_Object::set_string(code, value);
  }
}

// ---- entity slots ------------------------------------------------------------------------

char YM_Drawable::pick(const Gx_Pt&, Gx_Pt_List&, double, Gx_Pt&, int&, int&) {
  return 0;
}

void YM_Drawable::build_draw() {}

void YM_Drawable::draw_key_point(HDC, Gx_Qdc&, const Gx_Tran&) {}

void YM_Drawable::draw(HDC, Gx_Qdc&, Gx_Tran&) {}

// Mode 1 moves the display node together with the box. In other modes only the box moves here, and
// the node keeps its old place until it is moved or rebuilt elsewhere.
void YM_Drawable::translate(const Gx_Tran& tran, short mode) {
  // Each node kind moves only the geometry it holds (point sets by their kind, the
  // children of a container); kinds without own geometry are left alone.
  if (YM_Draw_Node* node = draw_node(); mode == 1 && node) node->translate_geometry(tran);
  rect_.translate(tran);
  ym_note_box_change();
}

void YM_Drawable::rebuild(YM_Drawing*) {}

// ---- display node ------------------------------------------------------------------------

void YM_Drawable::set_draw_node(YM_Draw_Node* node) {
  // Setting the current node again must not delete it; only its status is refreshed below.
  if (node != draw_node()) {
    // A block is made only when there is a node to store, so clearing an entity without one
    // allocates nothing.
    if (!extra_ && node) extra();
    if (extra_) {
      delete extra_->draw_node;
      extra_->draw_node = node;
    }
  }
  // The node gets the low byte of the stored status, not the answer of flag(), which depends on
  // the layer.
  if (node) node->flag(static_cast<char>(status_));
}

void YM_Drawable::build_draw_node_with_ltype(Gx_Pt_Set& points) {
  // The old node goes before the line type is checked, so a missing line type or one with pattern
  // length 0 leaves the entity without a node.
  delete_draw_node();
  const YM_Line_Type* lt = general_.line_type();
  if (!lt || lt->pattern_length() == 0.0) return;
  set_draw_node(new YM_Draw_Lines_Sets(points.points, points.count, general_.color(),
                                       general_.line_scale(), lt, this));
}

// ---- status and layer --------------------------------------------------------------------

void YM_Drawable::flag(unsigned short s) {
  status_ = s;
  if (YM_Draw_Node* node = draw_node()) node->flag(static_cast<char>(s));
}

unsigned short YM_Drawable::flag() const {
  // With a layer the stored status is ignored: status 2 on a visible, unfrozen layer reads as 1,
  // and on a frozen one as 0.
  if (const YM_Layer* layer = general_.layer())
    return (layer->freeze() || !layer->visibility()) ? 0 : 1;
  return status_;
}

namespace {

template <class Match>
YM_Layer* first_layer(YM_Drawing& drawing, Match match) {
  for (YM_Object* o = drawing.layer_list().get_head(); o; o = o->next()) {
    // This check is what makes the downcast below valid.
    if (o->object_id() != YM_Object::kIdLayer) continue;
    auto* layer = static_cast<YM_Layer*>(o);
    // When several layers match, the first in list order wins.
    if (match(*layer)) return layer;
  }
  return nullptr;
}

}  // namespace

void YM_Drawable::set_layer(YM_String name, YM_Drawing& drawing) {
  YM_Layer* layer =
      first_layer(drawing, [&](const YM_Layer& l) { return (l.name() == name) != 0; });
  // An unknown name changes neither layer nor status.
  if (!layer) return;
  general_.layer(layer);
  // A hidden layer stores status 0 and passes it to the node; a visible one leaves the stored
  // status alone.
  if (!layer->visibility()) flag(static_cast<unsigned short>(0));
}

void YM_Drawable::set_layer(unsigned short id, YM_Drawing& drawing) {
  YM_Layer* layer = first_layer(drawing, [&](const YM_Layer& l) { return l.id() == id; });
  if (!layer) return;
  general_.layer(layer);
  if (!layer->visibility()) flag(static_cast<unsigned short>(0));
}

long YM_Drawable::get_draw_precision() const {
  const long own = draw_precision();
  // Zero or a negative value means that the entity has no precision of its own.
  return own > 0 ? own : get_def_draw_precision();
}

long YM_Drawable::get_def_draw_precision() const {
  const YM_System_Setting* settings = ym_active_settings();
  // Callers must expect 0 when no operation is active.
  if (!settings) return 0;
  // Kinds not listed in the switch keep this general entry.
  int entry = ym_long_key::kDefaultPrecision;
  switch (object_id()) {
    case kIdArc:
      entry = ym_long_key::kArcPrecision;
      break;
    case kIdEllipse:
      entry = ym_long_key::kEllipsePrecision;
      break;
    case kIdEllipseArc:
      entry = ym_long_key::kEllipseArcPrecision;
      break;
    case kIdBspline:
      entry = ym_long_key::kSplinePrecision;
      break;
    case kIdPolyline:
      entry = ym_long_key::kPolylinePrecision;
      break;
    default:
      break;
  }
  return settings->get_long_val(entry);
}
