#pragma once
// Private to api/: how the entity-list functions read the Gx_Void_Lists a host hands in.
//
// Such a list may hold what api_ym_get_entity_list_by_obj_id put there: table records
// (every layer for handle -11; records that share the entity list for handle -1), and
// handle values taken as addresses (-10 to -5 ...). The list functions work on entities
// only: an element is taken when it is a plausible address (not null, not one of the
// small values that the handle table uses, whose page no object can occupy) of an object
// whose object type is 6 to 9. Every other element is skipped, and an entity listed
// twice is taken once (at its first place), so no entity is transformed, copied or
// painted twice by one call.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/ym_object.h"
#include "entities/ym_drawable.h"
#include "platform/gx/gx_void_list.h"

namespace ym_api_detail {

// Values that are handles, never addresses: everything within one page of zero, on
// either side (the special handles 0, -1 to -11 among them).
inline bool is_plausible_address(const void* p) {
  const auto v = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(p));
  return v >= 4096 || v <= -4096;
}

// The element as an entity, or null when it is none (see the file comment).
inline YM_Drawable* as_entity(const void* p) {
  if (!is_plausible_address(p)) return nullptr;
  auto* o = static_cast<YM_Object*>(const_cast<void*>(p));
  if (!o->is_drawable()) return nullptr;
  return static_cast<YM_Drawable*>(o);
}

// The entities of list in order, each once.
inline std::vector<YM_Drawable*> entities_of(const Gx_Void_List& list) {
  std::vector<YM_Drawable*> out;
  out.reserve(static_cast<std::size_t>(list.get_count()));
  std::unordered_set<const YM_Drawable*> seen;
  seen.reserve(static_cast<std::size_t>(list.get_count()));
  for (Gx_Void_Node* n = list.get_head(); n; n = n->next) {
    YM_Drawable* e = as_entity(n->data);
    if (e && seen.insert(e).second) out.push_back(e);
  }
  return out;
}

}  // namespace ym_api_detail
