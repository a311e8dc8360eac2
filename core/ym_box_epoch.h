#pragma once
// The box epoch: a process-wide counter that every change which may move an object, change
// an entity's box or change which objects a list holds advances. Structures derived from
// a list's entity boxes (the views' spatial index) record the epoch they were built at and
// are rebuilt when it has moved on, so they never answer from stale boxes.
//
// Who advances it: YM_Object's link setters, every mutator of YM_Object_List (and its
// construction, copying and destruction), and the entity layer wherever an entity box can
// be written (the non-const box accessor, assignment, copy_to, translate). Undo and redo
// change entities and lists only through these, so they advance it too.
//
// The counter only grows (64 bits never wrap in practice); advancing it is one increment.
// Being conservative is safe: an advance without a real change only costs a rebuild.

#include <cstdint>

namespace ym_box_epoch_detail {
inline std::uint64_t g_epoch = 1;
}  // namespace ym_box_epoch_detail

// Marks that some box or list membership may have changed.
inline void ym_note_box_change() {
  ++ym_box_epoch_detail::g_epoch;
}

// The current epoch.
inline std::uint64_t ym_box_epoch() {
  return ym_box_epoch_detail::g_epoch;
}
