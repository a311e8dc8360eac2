// Layer import and drawing simplification. See ym_layer_import.h.
#include "api/ym_layer_import.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/ym_ascii_p.h"
#include "core/ym_block.h"
#include "core/ym_globals.h"
#include "core/ym_layer.h"
#include "core/ym_line_type.h"
#include "core/ym_undo_redo.h"
#include "dimension/ym_dimension.h"
#include "entities/ym_drawable.h"
#include "entities/ym_embed.h"
#include "entities/ym_group.h"
#include "entities/ym_insert.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_void_list.h"

namespace {

// An entity and the entities it holds (the members of groups and embedded groups, the
// block reference of a block-form dimension), walked to any depth; a container met again
// on its own path is not walked twice.
template <class F>
void walk_entity(YM_Drawable* e, F& f, int depth = 0) {
  if (!e) return;
  f(e);
  if (depth >= YM_Insert::kMaxNesting) return;
  Gx_Void_List* members = nullptr;
  if (e->object_id() == YM_Object::kIdGroup) members = &static_cast<YM_Group*>(e)->object_list();
  if (e->object_id() == YM_Object::kIdEmbed) members = &static_cast<YM_Embed*>(e)->object_list();
  if (members) {
    for (void* m : *members)
      if (m != e) walk_entity(static_cast<YM_Drawable*>(m), f, depth + 1);
  }
  if (e->object_id() == YM_Object::kIdDimension)
    walk_entity(static_cast<YM_Dimension*>(e)->insert(), f, depth + 1);
}

template <class F>
void walk_list(YM_Object_List& list, F& f) {
  for (YM_Object* o = list.get_head(); o; o = o->next())
    if (o->is_drawable()) walk_entity(static_cast<YM_Drawable*>(o), f);
}

bool is_insert(const YM_Drawable* e) {
  return e->object_id() == YM_Object::kIdInsert || e->object_id() == YM_Object::kIdMinsert;
}

// The target's line type of that name, or a copy of it appended to the target.
YM_Line_Type* target_line_type(YM_Drawing& target, YM_Line_Type* lt) {
  if (!lt) return nullptr;
  for (YM_Object* o = target.line_type_list().get_head(); o; o = o->next())
    if (o == lt) return lt;
  if (YM_Line_Type* same = target.find_line_type(lt->name(), nullptr)) return same;
  auto* copy = new YM_Line_Type(*lt);
  copy->next(nullptr);
  copy->prev(nullptr);
  target.line_type_list().add_tail(copy);
  return copy;
}

// Where the records of the source go in the target, made once each.
class Record_Map {
 public:
  explicit Record_Map(YM_Drawing& target) : target_(target) {}

  // The target's layer for a layer of the source (null stays null).
  YM_Layer* layer(YM_Layer* l) {
    if (!l) return nullptr;
    auto it = layers_.find(l);
    if (it != layers_.end()) return it->second;
    YM_Layer* t = nullptr;
    if (holds(target_.layer_list(), l)) {
      t = l;  // already the target's
    } else if (const char* name = l->name().ascii(); name && (t = target_.find_layer(name))) {
    } else {
      t = new YM_Layer(*l);
      t->next(nullptr);
      t->prev(nullptr);
      t->line_type(target_line_type(target_, l->line_type()));
      target_.layer_list().add_tail(t);
    }
    layers_[l] = t;
    return t;
  }
  // The layer L itself moves: from now on it is the target's.
  void moved(YM_Layer* l) { layers_[l] = l; }

  // An entity that ends in the target (and everything it holds): the target's layers,
  // no line type.
  void adopt(YM_Drawable* e) {
    auto f = [this](YM_Drawable* d) {
      d->general().layer(layer(d->general().layer()));
      d->general().line_type(nullptr);
    };
    walk_entity(e, f);
  }

  static bool holds(YM_Object_List& list, const YM_Object* o) {
    for (YM_Object* x = list.get_head(); x; x = x->next())
      if (x == o) return true;
    return false;
  }

 private:
  YM_Drawing& target_;
  std::unordered_map<YM_Layer*, YM_Layer*> layers_;
};

// Whether anything of the source other than the moving entities refers to layer l.
bool source_uses_layer(YM_Drawing& source, YM_Layer* l,
                       const std::unordered_set<const YM_Drawable*>& moving) {
  bool used = false;
  auto f = [&](YM_Drawable* d) {
    if (!moving.count(d) && d->general().layer() == l) used = true;
  };
  walk_list(source.open_obj_list(), f);
  walk_list(source.hide_list(), f);
  for (YM_Object* o = source.block_list().get_head(); o && !used; o = o->next())
    walk_list(static_cast<YM_Block*>(o)->object_list(), f);
  if (YM_Block* tb = source.temp_block()) walk_list(tb->object_list(), f);
  if (source.open_group) walk_entity(source.open_group, f);
  for (void* p : g_operation_list) {
    auto* op = static_cast<YM_Operation*>(p);
    if (op->drawing() == &source && op->current_layer() == l) used = true;
  }
  return used;
}

// A drawing's blocks by name, for a lookup per block: YM_Drawing::find_block walks the
// whole block list on every call. Names are bucketed by their bytes with every ASCII letter
// folded, a coarser equality than the name rule (ym_name_matches), and each bucket, in
// block list order, is checked with the rule itself: the answer is find_block's, the first
// block of the list whose name matches.
class Block_Index {
 public:
  explicit Block_Index(YM_Drawing& drawing) {
    for (YM_Object* o = drawing.block_list().get_head(); o; o = o->next())
      if (o->object_id() == YM_Object::kIdBlock) appended(static_cast<YM_Block*>(o));
  }
  YM_Block* find(const char* name) const {
    if (!name) return nullptr;
    auto it = by_key_.find(key(name));
    if (it == by_key_.end()) return nullptr;
    for (YM_Block* b : it->second)
      if (ym_name_matches(b->name(), name)) return b;
    return nullptr;
  }
  // b has just been appended to the drawing's block list.
  void appended(YM_Block* b) {
    const YM_String& s = b->name();
    if (!s.is_ascii()) return;  // matches no name
    if (const char* bytes = s.ascii()) {
      by_key_[key(bytes)].push_back(b);
      return;
    }
    const YM_String narrow(s);
    if (narrow.ascii()) by_key_[key(narrow.ascii())].push_back(b);
  }

 private:
  static std::string key(const char* name) {
    std::string k(name);
    for (char& c : k)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return k;
  }
  std::unordered_map<std::string, std::vector<YM_Block*>> by_key_;
};

// Nothing of an import or a simplification is recorded: the objects it makes (copies of
// records and blocks) are no creations of a command.
class Unrecorded {
 public:
  Unrecorded() : state_(api_rec_cmd_pause()) {}
  ~Unrecorded() { api_rec_cmd_continue(state_); }
  Unrecorded(const Unrecorded&) = delete;
  Unrecorded& operator=(const Unrecorded&) = delete;

 private:
  short state_;
};

}  // namespace

bool api_ym_simplify_drawing(YM_Drawing& drawing) {
  Unrecorded quiet;
  // Every block of the list with its number of live references, made once; a deleted
  // block leaves the table. Each round counts again from the live references themselves:
  // deleting a block deletes its members, and with them references that no walk of the
  // members would find (those held by exploded copies, for one).
  std::unordered_map<const YM_Block*, long> refs;
  refs.reserve(static_cast<std::size_t>(drawing.block_list().count()));
  for (YM_Object* o = drawing.block_list().get_head(); o; o = o->next())
    if (o->object_id() == YM_Object::kIdBlock) refs.emplace(static_cast<YM_Block*>(o), 0);
  bool dropped = false;
  std::vector<YM_Block*> unshown;
  while (!refs.empty()) {
    for (auto& r : refs) r.second = 0;
    YM_Insert::for_each_live([&](const YM_Insert& i) {
      auto it = refs.find(i.block());
      if (it != refs.end()) ++it->second;
    });
    unshown.clear();
    for (YM_Object* o = drawing.block_list().get_head(); o; o = o->next()) {
      if (o->object_id() != YM_Object::kIdBlock || o == drawing.temp_block()) continue;
      if (refs[static_cast<YM_Block*>(o)] == 0) unshown.push_back(static_cast<YM_Block*>(o));
    }
    if (unshown.empty()) break;
    // Deleting these deletes their members, among them inserts of other blocks: the next
    // round counts again.
    for (YM_Block* b : unshown) {
      drawing.block_list().remove(b);
      refs.erase(b);
      delete b;
    }
    dropped = true;
  }
  return dropped;
}

bool api_ym_insert_layer(YM_Drawing& target, YM_Drawing& source, const char* layer_name) {
  if (&target == &source || !layer_name) return false;
  Unrecorded quiet;
  YM_Layer* layer = source.find_layer(layer_name);
  if (!layer) return false;
  Gx_Void_List found;
  layer->get_ent_list(found, &source);
  if (found.is_empty()) return false;

  api_ym_simplify_drawing(source);
  std::vector<YM_Drawable*> moving;
  std::unordered_set<const YM_Drawable*> moving_set;
  moving_set.reserve(static_cast<std::size_t>(found.get_count()));
  for (void* p : found) {
    auto* e = static_cast<YM_Drawable*>(p);
    auto f = [&](YM_Drawable* d) { moving_set.insert(d); };
    walk_entity(e, f);
    moving.push_back(e);
  }

  // The layer.
  Record_Map records(target);
  if (!(layer->name().ascii() && target.find_layer(layer->name().ascii()))) {
    if (source_uses_layer(source, layer, moving_set)) {
      records.layer(layer);  // a copy for the target
    } else {
      source.layer_list().remove(layer);
      layer->line_type(target_line_type(target, layer->line_type()));
      target.layer_list().add_tail(layer);
      records.moved(layer);
    }
  }

  // The entities leave the source's operations, then the source.
  const std::unordered_set<const void*> gone(moving.begin(), moving.end());
  for (void* p : g_operation_list) {
    auto* op = static_cast<YM_Operation*>(p);
    if (op->drawing() == &source) op->forget_entities(gone);
  }
  for (YM_Drawable* e : moving) {
    if (source.open_group == e) source.open_group = nullptr;
    source.open_obj_list().remove(e);
    e->next(nullptr);
    e->prev(nullptr);
  }

  // Blocks shown by what ends in the target, nested ones too. Inserts of the target side:
  // those among the moved entities, and later those among the members of the blocks
  // moved or copied to the target.
  std::vector<YM_Insert*> target_inserts;
  auto collect = [&](YM_Drawable* d) {
    if (is_insert(d)) target_inserts.push_back(static_cast<YM_Insert*>(d));
  };
  for (YM_Drawable* e : moving) walk_entity(e, collect);
  std::unordered_set<const YM_Insert*> target_side(target_inserts.begin(), target_inserts.end());
  // Every live reference by its block, gathered once: whether a block is shown by anything
  // that stays is then a look at its own references only.
  std::unordered_map<const YM_Block*, std::vector<const YM_Insert*>> refs_of;
  YM_Insert::for_each_live([&](const YM_Insert& i) { refs_of[i.block()].push_back(&i); });
  std::unordered_map<YM_Block*, YM_Block*> blocks;  // source block -> target block
  std::vector<YM_Block*> copied;                    // new blocks of the target
  Block_Index target_blocks(target);
  for (std::size_t k = 0; k < target_inserts.size(); ++k) {
    YM_Block* b = target_inserts[k]->block();
    if (!b || blocks.count(b) || !Record_Map::holds(source.block_list(), b)) continue;
    YM_Block* tb = nullptr;
    if (const char* name = b->name().ascii()) tb = target_blocks.find(name);
    if (tb) {
      blocks[b] = tb;
      continue;
    }
    // Shown by anything that stays (an insert of the source, of a third drawing, or of a
    // history): copied; otherwise moved.
    // (Copies made here show b only through cloned members, which are target side.)
    bool shown_elsewhere = false;
    if (auto r = refs_of.find(b); r != refs_of.end())
      for (const YM_Insert* i : r->second)
        if (!target_side.count(i)) shown_elsewhere = true;
    YM_Block* dest = b;
    if (shown_elsewhere || b == source.temp_block()) {
      YM_Object* clone = nullptr;
      b->copy_to(clone);
      dest = static_cast<YM_Block*>(clone);
      dest->next(nullptr);
      dest->prev(nullptr);
      copied.push_back(dest);
    } else {
      source.block_list().remove(b);
    }
    target.block_list().add_tail(dest);
    target_blocks.appended(dest);
    blocks[b] = dest;
    for (YM_Object* o = dest->object_list().get_head(); o; o = o->next()) {
      if (!o->is_drawable()) continue;
      auto* m = static_cast<YM_Drawable*>(o);
      records.adopt(m);
      auto g = [&](YM_Drawable* d) {
        if (is_insert(d) && target_side.insert(static_cast<YM_Insert*>(d)).second)
          target_inserts.push_back(static_cast<YM_Insert*>(d));
      };
      walk_entity(m, g);
    }
  }
  for (YM_Insert* i : target_inserts) {
    auto it = blocks.find(i->block());
    if (it != blocks.end()) i->block(it->second);
  }
  // Cloned members have no display data yet; the copies' boxes come from them. Nested
  // copies first, so that inserts among the members see their blocks' boxes.
  for (auto it = copied.rbegin(); it != copied.rend(); ++it) (*it)->build_draw();

  // The entities join the target as new entities do, on the target's records.
  for (YM_Drawable* e : moving) {
    records.adopt(e);
    target.add_object(e);
  }
  return true;
}
