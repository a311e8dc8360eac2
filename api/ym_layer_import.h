#pragma once
// Layer import between drawings and drawing simplification. Both work on the drawings
// they are given (not only the active one), record no undo and repaint nothing.
//
// api_ym_simplify_drawing deletes the blocks that nothing shows: a block is kept while
// any block reference or array still refers to it, wherever that reference lives (the
// entity list, another block, a group, the hidden list, the history of an operation
// keeping it for undo, a block-form dimension); deleting a block deletes its members,
// which may leave further blocks unshown, and those go too. The block being defined
// (temp_block) is never deleted.
//
// api_ym_insert_layer moves every entity of the source's entity list that lies on the
// named layer into the target, placed as new entities are (open group, block being
// defined, else the entity list and g_temp_list), each with its line type cleared (line
// types are records of their drawing). Afterwards everything that ends in the target
// refers to records of the target:
//  - the layer: the target's layer of that name (case of ASCII letters ignored) when it
//    has one; otherwise the source's layer moves to the target, or is copied there when
//    the source still uses it (other entities, block members, an operation's current
//    layer); the layer's line type becomes the target's of that name, or a copy;
//  - the blocks shown by the moved entities, nested blocks too: the target's block of the
//    same name when it has one; otherwise the block moves to the target, or a copy of it
//    (its members cloned) goes there when anything else still shows it; members that end
//    in the target take the target's layers of their names (copied there when missing)
//    and lose their line types;
//  - the moved entities leave the selection, views and tools of every operation bound to
//    the source, and a moved group that was the source's open group closes it there.
// First the source is simplified (its unshown blocks deleted).
//
// Failures (false, neither drawing changed): source and target the same drawing, a null
// name, no layer of that name in the source, no entity of the source's entity list on it.
#include "core/ym_drawing.h"

bool api_ym_simplify_drawing(YM_Drawing& drawing);
bool api_ym_insert_layer(YM_Drawing& target, YM_Drawing& source, const char* layer_name);
