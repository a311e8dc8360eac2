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
#include <vector>

#include "core/ym_object.h"
#include "entities/ym_drawable.h"
#include "platform/gx/gx_void_list.h"

namespace ym_api_detail {

// A set of pointers by open addressing (one array, no allocation per element): the lists
// the functions walk hold up to millions of entities, each looked up once or twice.
class Pointer_Set {
 public:
  // Nothing is allocated before the first insert.
  explicit Pointer_Set(std::size_t expected = 0) : expected_(expected) {}
  // True when p was not in the set (and is now).
  bool insert(const void* p) {
    if (slots_.empty()) grow_to(capacity_for(expected_));
    if ((size_ + 1) * 2 > slots_.size()) grow_to(slots_.size() * 2);
    if (place(slots_, p)) {
      ++size_;
      return true;
    }
    return false;
  }
  bool contains(const void* p) const {
    if (slots_.empty()) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(p) & mask;; i = (i + 1) & mask) {
      if (slots_[i] == p) return true;
      if (!slots_[i]) return false;
    }
  }
  std::size_t size() const { return size_; }

 private:
  static std::size_t capacity_for(std::size_t n) {
    std::size_t c = 16;
    while (c < n * 2 + 2) c *= 2;
    return c;
  }
  static std::size_t hash(const void* p) {
    const auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    return static_cast<std::size_t>((v >> 3) * 0x9E3779B97F4A7C15ull >> 16);
  }
  // Null is never an element (the empty slot).
  static bool place(std::vector<const void*>& slots, const void* p) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash(p) & mask;; i = (i + 1) & mask) {
      if (slots[i] == p) return false;
      if (!slots[i]) {
        slots[i] = p;
        return true;
      }
    }
  }
  void grow_to(std::size_t capacity) {
    std::vector<const void*> next(capacity, nullptr);
    for (const void* p : slots_)
      if (p) place(next, p);
    slots_.swap(next);
  }

  std::size_t expected_;
  std::vector<const void*> slots_;
  std::size_t size_ = 0;
};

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
  Pointer_Set seen(static_cast<std::size_t>(list.get_count()));
  for (Gx_Void_Node* n = list.get_head(); n; n = n->next) {
    YM_Drawable* e = as_entity(n->data);
    if (e && seen.insert(e)) out.push_back(e);
  }
  return out;
}

}  // namespace ym_api_detail
