#pragma once
// Fixture of the API suites: the entity suites' fixture (active operation, drawing,
// current layer "layer0", recorder, headless window) with helpers that read the
// drawing's lists and take a picture of everything a creator can change, for the undo
// tables.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "api/ym_api.h"
#include "tests/entities/entity_fixture.h"

namespace api_test {

// The objects of an object list, in order.
inline std::vector<const YM_Object*> objects_of(const YM_Object_List& list) {
  std::vector<const YM_Object*> out;
  for (const YM_Object* o = list.get_head(); o; o = o->next()) out.push_back(o);
  return out;
}

// The elements of a pointer list, in order.
inline std::vector<const void*> elements_of(const Gx_Void_List& list) {
  std::vector<const void*> out;
  for (void* p : list) out.push_back(p);
  return out;
}

// The object behind a handle.
template <class T>
T* as(long handle) {
  return reinterpret_cast<T*>(static_cast<std::intptr_t>(handle));
}

// What the creators can change in a drawing: the lists, in order, each block's members
// and the temp block.
struct Drawing_State {
  std::vector<const YM_Object*> entities, blocks, layers, line_types, dim_styles, named_views;
  std::vector<std::vector<const YM_Object*>> block_members;
  const YM_Block* temp_block = nullptr;
  bool operator==(const Drawing_State&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Drawing_State& s) {
  return os << "{entities " << s.entities.size() << ", blocks " << s.blocks.size() << ", layers "
            << s.layers.size() << ", line types " << s.line_types.size() << ", dim styles "
            << s.dim_styles.size() << ", named views " << s.named_views.size() << "}";
}

class Api_Fixture : public entity_test::Entity_Fixture {
 protected:
  Drawing_State state() {
    Drawing_State s;
    YM_Drawing& d = drawing();
    s.entities = objects_of(d.open_obj_list());
    s.blocks = objects_of(d.block_list());
    s.layers = objects_of(d.layer_list());
    s.line_types = objects_of(d.line_type_list());
    s.dim_styles = objects_of(d.dim_style_list());
    s.named_views = objects_of(d.named_view_list());
    for (const YM_Object* b = d.block_list().get_head(); b; b = b->next())
      s.block_members.push_back(objects_of(static_cast<const YM_Block*>(b)->object_list()));
    s.temp_block = d.temp_block();
    return s;
  }
  std::vector<const YM_Object*> entities() { return objects_of(drawing().open_obj_list()); }
  // Undo and redo of the recorder (recording ends first); the touched objects are
  // rebuilt as the operation hub does.
  void undo_all() { replay(true); }
  void redo_all() { replay(false); }

 private:
  void replay(bool back) {
    Gx_Void_List touched;
    if (back)
      recorder()->undo(touched);
    else
      recorder()->redo(touched);
    for (void* p : touched) {
      auto* obj = static_cast<YM_Object*>(p);
      if (obj->is_drawable()) static_cast<YM_Drawable*>(obj)->build_draw();
    }
  }
};

}  // namespace api_test
