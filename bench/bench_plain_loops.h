#pragma once
// The plain loops the list benchmarks compare the API's list functions with: the same work
// written entity by entity, as a host would without those functions.

#include "entities/ym_drawable.h"
#include "platform/gx/gx_tran.h"

namespace bench_scene {

// Moves every entity by t in place and rebuilds it (turning and scaling by hand).
template <class Entities>
void transform_each(const Entities& entities, const Gx_Tran& t) {
  for (auto* e : entities) {
    e->translate(t, 0);
    e->build_draw();
  }
}

// Adds a copy of every entity of the scene, moved by t, built and drawn (mirroring by
// hand); the scene's drop_copies() takes them away again.
template <class Scene>
void add_moved_copies(Scene& s, const Gx_Tran& t) {
  for (auto* e : s.entities) {
    YM_Object* k = nullptr;
    e->copy_to(k);
    auto* d = static_cast<YM_Drawable*>(k);
    d->translate(t, 0);
    d->build_draw();
    s.drawing->add_object(d);
    s.op->draw_object(d);
  }
}

}  // namespace bench_scene
