#include "core/ym_drawing.h"

#include <cmath>

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/ym_ascii_p.h"
#include "core/ym_block.h"
#include "core/ym_globals.h"
#include "core/ym_layer.h"
#include "core/ym_line_type.h"
#include "core/ym_services_p.h"
#include "core/ym_system_resource.h"
#include "platform/gx/gx_void_list.h"

namespace {

constexpr char kByLayer[] = "bylayer";
constexpr char kDefaultStyle[] = "DEFAULT_STYLE";

// Unlinks and deletes the objects of list from the head on, so that a destructor that
// looks at the list meanwhile only ever sees live objects.
void kill_from_head(YM_Object_List& list) {
  while (list.get_head()) list.kill_head();
  list.remove_all();
}

}  // namespace

// ---- life ----------------------------------------------------------------------------

YM_Drawing::YM_Drawing() = default;

YM_Drawing::YM_Drawing(YM_String name) : filename_(name) {}

YM_Drawing::YM_Drawing(const YM_Drawing& other)
    : entity_list_(other.entity_list_),
      hide_list_(other.hide_list_),
      named_view_list_(other.named_view_list_),
      view_port_list_(other.view_port_list_),
      layout_list_(other.layout_list_),
      block_list_(other.block_list_),
      layer_list_(other.layer_list_),
      dim_style_list_(other.dim_style_list_),
      shp_list_(other.shp_list_),
      line_type_list_(other.line_type_list_),
      mline_type_list_(other.mline_type_list_),
      hatch_type_list_(other.hatch_type_list_),
      zoom_transf_(other.zoom_transf_),
      filename_(other.filename_),
      temp_block_(other.temp_block_),
      reserved1(other.reserved1),
      open_group(other.open_group),
      delta_position(other.delta_position),
      reserved2(other.reserved2),
      reserved3(other.reserved3),
      owns_(false) {}

YM_Drawing& YM_Drawing::operator=(const YM_Drawing& other) {
  if (this == &other) return *this;
  // Assigning from a drawing that describes this drawing's own objects keeps them (and
  // whoever owned them keeps owning them).
  const bool same_objects = entity_list_.head == other.entity_list_.head &&
                            block_list_.head == other.block_list_.head &&
                            layer_list_.head == other.layer_list_.head &&
                            dim_style_list_.head == other.dim_style_list_.head &&
                            view_port_list_.head == other.view_port_list_.head &&
                            named_view_list_.head == other.named_view_list_.head &&
                            line_type_list_.head == other.line_type_list_.head;
  if (!same_objects) {
    release_();
    owns_ = false;
  }
  entity_list_ = other.entity_list_;
  hide_list_ = other.hide_list_;
  named_view_list_ = other.named_view_list_;
  view_port_list_ = other.view_port_list_;
  layout_list_ = other.layout_list_;
  block_list_ = other.block_list_;
  layer_list_ = other.layer_list_;
  dim_style_list_ = other.dim_style_list_;
  shp_list_ = other.shp_list_;
  line_type_list_ = other.line_type_list_;
  mline_type_list_ = other.mline_type_list_;
  hatch_type_list_ = other.hatch_type_list_;
  zoom_transf_ = other.zoom_transf_;
  filename_ = other.filename_;
  temp_block_ = other.temp_block_;
  reserved1 = other.reserved1;
  open_group = other.open_group;
  delta_position = other.delta_position;
  reserved2 = other.reserved2;
  reserved3 = other.reserved3;
  return *this;
}

YM_Drawing::~YM_Drawing() {
  release_();
}

void YM_Drawing::release_() {
  if (owns_) {
    // Members that joined a group through add_object sit in no object list; the group
    // alone points at them. Take every group's members out before anything is deleted
    // (the group's own rule depends on which drawing is active and would free members
    // that a list still holds, or none at all), and delete each loose member once.
    // The groups looked at are those of the owned entity list and block member lists,
    // nested groups included; a member that any list of the drawing holds stays with it.
    std::vector<YM_Object_List*> owned = {&entity_list_};
    for (YM_Object* b = block_list_.get_head(); b; b = b->next()) {
      if (b->object_id() == YM_Object::kIdBlock)
        owned.push_back(&static_cast<YM_Block*>(b)->object_list());
    }
    const YM_Entity_Services& entities = ym_entity_services();
    std::vector<YM_Group*> groups;
    for (YM_Object_List* list : owned) {
      for (YM_Object* o = list->get_head(); o; o = o->next()) {
        if (o->object_id() == YM_Object::kIdGroup) groups.push_back(entities.as_group(o));
      }
    }
    std::vector<YM_Object*> loose;
    if (!groups.empty()) {
      std::vector<YM_Object_List*> holders = owned;
      for (YM_Object_List* l : {&block_list_, &layer_list_, &dim_style_list_, &view_port_list_,
                                &named_view_list_, &line_type_list_, &hide_list_, &layout_list_,
                                &shp_list_, &mline_type_list_, &hatch_type_list_}) {
        holders.push_back(l);
      }
      if (temp_block_ && block_list_.find(temp_block_) < 0)
        holders.push_back(&temp_block_->object_list());
      std::unordered_set<const YM_Object*> linked;
      for (YM_Object_List* list : holders) {
        for (YM_Object* o = list->get_head(); o; o = o->next()) linked.insert(o);
      }
      std::unordered_set<const YM_Object*> seen;
      while (!groups.empty()) {
        YM_Group* g = groups.back();
        groups.pop_back();
        for (void* p : entities.group_members(g)) {
          YM_Object* m = static_cast<YM_Object*>(p);
          if (!m || linked.count(m) || !seen.insert(m).second) continue;
          loose.push_back(m);
          if (m->object_id() == YM_Object::kIdGroup) groups.push_back(entities.as_group(m));
        }
        entities.group_members(g).remove_all();
      }
    }
    open_group = nullptr;
    kill_from_head(entity_list_);
    for (YM_Object* m : loose) delete m;
    temp_block_ = nullptr;
    kill_from_head(block_list_);
    kill_from_head(layer_list_);
    kill_from_head(dim_style_list_);
    kill_from_head(view_port_list_);
    kill_from_head(named_view_list_);
    kill_from_head(line_type_list_);
  }
  // Lists whose objects belong to others, and the lists of a copy, are only forgotten.
  entity_list_.remove_all();
  hide_list_.remove_all();
  named_view_list_.remove_all();
  view_port_list_.remove_all();
  layout_list_.remove_all();
  block_list_.remove_all();
  layer_list_.remove_all();
  dim_style_list_.remove_all();
  shp_list_.remove_all();
  line_type_list_.remove_all();
  mline_type_list_.remove_all();
  hatch_type_list_.remove_all();
  temp_block_ = nullptr;
  open_group = nullptr;
}

// ---- lists ---------------------------------------------------------------------------

YM_Object_List& YM_Drawing::get_active_object_list() {
  return temp_block_ ? temp_block_->object_list() : entity_list_;
}

YM_Object_List* YM_Drawing::find_holder(const YM_Object* obj) {
  if (!obj) return nullptr;
  std::vector<YM_Object_List*> lists;
  lists.reserve(16);
  lists.push_back(&entity_list_);
  if (temp_block_) lists.push_back(&temp_block_->object_list());
  for (YM_Object_List* l :
       {&hide_list_, &named_view_list_, &view_port_list_, &layout_list_, &block_list_, &layer_list_,
        &dim_style_list_, &shp_list_, &line_type_list_, &mline_type_list_, &hatch_type_list_}) {
    lists.push_back(l);
  }
  for (YM_Object* b = block_list_.get_head(); b; b = b->next()) {
    if (b->object_id() != YM_Object::kIdBlock || b == temp_block_) continue;
    lists.push_back(&static_cast<YM_Block*>(b)->object_list());
  }
  // A list recognises the objects it linked itself without a search; objects of a chain
  // built by hand are found by searching.
  for (YM_Object_List* l : lists) {
    if (l->tracks(obj) || l->get_head() == obj || l->get_tail() == obj) return l;
  }
  for (YM_Object_List* l : lists) {
    if (l->find(obj) >= 0) return l;
  }
  return nullptr;
}

// ---- file name -------------------------------------------------------------------------

void YM_Drawing::set_filename(const char* name) {
  filename_ = name;
}

void YM_Drawing::set_filename(int n, const unsigned short* units) {
  filename_.set(n, units);
}

// ---- placing ---------------------------------------------------------------------------

void YM_Drawing::add_object(YM_Object* obj) {
  if (!obj) return;
  // A group that expects no more members is closed, whatever count the host gave it.
  const YM_Entity_Services& entities = ym_entity_services();
  if (open_group && entities.group_pending(open_group) <= 0) open_group = nullptr;
  if (open_group && entities.as_group(obj) != open_group && obj->is_drawable()) {
    YM_Group* g = open_group;
    entities.add_group_member(g, obj);
    entities.set_group_pending(g, entities.group_pending(g) - 1);
    if (entities.group_pending(g) <= 0) open_group = nullptr;
    return;
  }
  if (temp_block_) {
    temp_block_->object_list().add_tail(obj);
    return;
  }
  entity_list_.add_tail(obj);
  g_temp_list.add(obj);
}

void YM_Drawing::add_object_merge(YM_Object* obj) {
  if (!obj) return;
  get_active_object_list().add_tail(obj);
}

// ---- look-ups --------------------------------------------------------------------------

YM_Block* YM_Drawing::find_block(const char* name) const {
  if (!name) return nullptr;
  for (YM_Object* o = block_list_.get_head(); o; o = o->next()) {
    if (o->object_id() != YM_Object::kIdBlock) continue;
    YM_Block* b = static_cast<YM_Block*>(o);
    if (ym_name_matches(b->name(), name)) return b;
  }
  return nullptr;
}

YM_Layer* YM_Drawing::find_layer(const char* name) const {
  if (!name) return nullptr;
  for (YM_Object* o = layer_list_.get_head(); o; o = o->next()) {
    if (o->object_id() != YM_Object::kIdLayer) continue;
    YM_Layer* l = static_cast<YM_Layer*>(o);
    if (ym_name_matches(l->name(), name)) return l;
  }
  return nullptr;
}

YM_Layer* YM_Drawing::find_layer(unsigned long index) const {
  if (index >= static_cast<unsigned long>(layer_list_.count())) return nullptr;
  YM_Object* o = layer_list_.get(static_cast<int>(index));
  return (o && o->object_id() == YM_Object::kIdLayer) ? static_cast<YM_Layer*>(o) : nullptr;
}

YM_Line_Type* YM_Drawing::find_line_type(const char* name, YM_Layer* layer) const {
  if (!name) return nullptr;
  if (layer && ym_win::gbk_iequal(name, kByLayer)) return layer->line_type();
  for (YM_Object* o = line_type_list_.get_head(); o; o = o->next()) {
    if (o->object_id() != YM_Object::kIdLineType) continue;
    YM_Line_Type* t = static_cast<YM_Line_Type*>(o);
    if (t->name_matches(name)) return t;
  }
  return nullptr;
}

YM_Text_Style* YM_Drawing::find_text_style(const char* name) const {
  if (!name) return nullptr;
  if (ym_win::gbk_iequal(name, kDefaultStyle)) return g_text_style;
  for (YM_Object* o = g_system_resource.text_style_list().get_head(); o; o = o->next()) {
    if (o->object_id() != YM_Object::kIdTextStyle) continue;
    const YM_Text_Style_Services& styles = ym_text_style_services();
    YM_Text_Style* s = styles.as_text_style(o);
    if (ym_name_matches(styles.name(s), name)) return s;
  }
  return nullptr;
}

// ---- display data ----------------------------------------------------------------------

namespace {

// The blocks that inserts among block's members show (arrays included).
void shown_blocks(YM_Block* block, std::vector<YM_Block*>& out) {
  const YM_Entity_Services& entities = ym_entity_services();
  for (YM_Object* m = block->object_list().get_head(); m; m = m->next()) {
    const auto id = m->object_id();
    if (id != YM_Object::kIdInsert && id != YM_Object::kIdMinsert) continue;
    if (YM_Block* shown = entities.insert_block(m)) out.push_back(shown);
  }
}

}  // namespace

void YM_Drawing::build_draw() {
  // A block's box holds the boxes of the inserts among its members, which come from the
  // blocks they show: those are built first (depth first, without recursion). A block
  // met again while its own build is pending (a block that shows itself) is not waited
  // for: the cycle is cut there and the block keeps the box it had.
  enum class Mark : char { kPending, kBuilt };
  std::unordered_map<YM_Block*, Mark> marks;
  struct Frame {
    YM_Block* block;
    std::vector<YM_Block*> shown;
    std::size_t next = 0;
  };
  std::vector<Frame> stack;
  for (YM_Object* o = block_list_.get_head(); o; o = o->next()) {
    if (o->object_id() != YM_Object::kIdBlock) continue;
    auto* root = static_cast<YM_Block*>(o);
    if (marks.count(root)) continue;
    marks[root] = Mark::kPending;
    stack.push_back(Frame{root, {}, 0});
    shown_blocks(root, stack.back().shown);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < top.shown.size()) {
        YM_Block* b = top.shown[top.next++];
        if (marks.count(b)) continue;  // built already, or pending: a cycle
        marks[b] = Mark::kPending;
        stack.push_back(Frame{b, {}, 0});
        shown_blocks(b, stack.back().shown);
        continue;
      }
      top.block->build_draw();
      marks[top.block] = Mark::kBuilt;
      stack.pop_back();
    }
  }
  const YM_Entity_Services& entities = ym_entity_services();
  for (YM_Object* o = entity_list_.get_head(); o; o = o->next()) {
    if (!o->is_drawable()) continue;
    const YM_Layer* layer = entities.layer(o);
    if (layer && !layer->visibility()) entities.set_status(o, 0);
    entities.build_draw(o);
  }
}

void YM_Drawing::build_layer(YM_Layer* layer) {
  if (!layer) return;
  const unsigned short status = layer->visibility() ? 1 : 0;
  const YM_Entity_Services& entities = ym_entity_services();
  for (YM_Object* o = get_active_object_list().get_head(); o; o = o->next()) {
    if (!o->is_drawable()) continue;
    if (entities.layer(o) == layer) entities.set_status(o, status);
  }
}

void YM_Drawing::build_color() {
  for (YM_Object* o = entity_list_.get_head(); o; o = o->next()) {
    if (o->is_drawable()) ym_entity_services().build_color(o);
  }
}

void YM_Drawing::print(HDC, const Gx_Tran&) {}

// ---- delta coding ----------------------------------------------------------------------

namespace {

// What a chain continues from: the remembered coordinate, or 0 when it is not finite
// (after an infinite or NaN coordinate the chain restarts, on both sides alike).
double chain_base(double remembered) {
  return std::isfinite(remembered) ? remembered : 0.0;
}

// The difference to write for the coordinate v after base b. The rounded difference
// v - b decodes to v unless the decoder's sum b + d rounds the other way on a tie; the
// doubles that decode to v form one interval around v - b, so when any does, one within
// two units in the last place of the rounded difference does: those are tried nearest
// first. Without one the rounded difference stays (the sum is then one rounding off).
double delta_for(double v, double b) {
  const double d = v - b;
  if (!std::isfinite(d) || d + b == v) return d;
  double lo = d, hi = d;
  for (int step = 0; step < 2; ++step) {
    hi = std::nextafter(hi, HUGE_VAL);
    if (hi + b == v) return hi;
    lo = std::nextafter(lo, -HUGE_VAL);
    if (lo + b == v) return lo;
  }
  return d;
}

}  // namespace

void YM_Drawing::fo_position(Gx_Pt& p) {
  const double bx = chain_base(delta_position.x);
  const double by = chain_base(delta_position.y);
  const double dx = delta_for(p.x, bx);
  const double dy = delta_for(p.y, by);
  // Remember what the decoder will hold after this point (its own sums, in its order of
  // operands), not the input: the rounding of one difference then never carries on.
  delta_position.x = dx + bx;
  delta_position.y = dy + by;
  delta_position.z = p.z;
  p.x = dx;
  p.y = dy;
}

void YM_Drawing::fi_position(Gx_Pt& p) {
  p.x += chain_base(delta_position.x);
  p.y += chain_base(delta_position.y);
  delta_position = p;
}

// ---- YM_Layer::get_ent_list (needs the drawing's entity list) -------------------------

void YM_Layer::get_ent_list(Gx_Void_List& out, YM_Drawing* drawing) {
  if (!drawing) return;
  for (YM_Object* o = drawing->object_list().get_head(); o; o = o->next()) {
    if (!o->is_drawable()) continue;
    if (ym_entity_services().layer(o) == this) out.add(o);
  }
}
