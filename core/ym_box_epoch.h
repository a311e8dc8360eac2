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
// The counter only grows (64 bits never wrap in practice); advancing it is one call.
// Being conservative is safe: an advance without a real change only costs a rebuild.

#include <cstdint>

// Marks that some box or list membership may have changed. Defined once in the engine
// library (not inline), so that host code and the engine advance the same counter.
void ym_note_box_change();

// The current epoch.
std::uint64_t ym_box_epoch();
