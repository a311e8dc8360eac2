#pragma once
// The exact test of a crossing rectangle selection (YM_Operation::rect_select): an entity
// whose box overlaps the selection box without lying inside it is taken only when this
// test says that the entity itself reaches into the box.
//
// Built in:
//  - geometric entities (object type 6): the tessellated polyline (the point set) meets
//    the closed outline of the box (its four corners and the first again), touching
//    included (api_ym_lines_intersection);
//  - single-line texts (id 88): a point of the polylines held by the entity's display
//    node (one polyline, several, or a container of such nodes) lies inside the box,
//    bounds included (y range read as the culling test reads it under g_y_dir);
//  - images (id 47) and groups (id 103): always taken;
//  - any other kind: not taken, until a test is registered for its object id.
// Kinds of other folders (dimensions, id 22: their text middle point; multi-line texts,
// id 97; path texts, id 93) register their test in the registry of
// entities/ym_rect_select_tests.h; a registered test replaces the built-in one of that id.
//
// The box is in normal form (lt = (min x, max y), rb = (max x, min y)), drawing units.

#include "entities/ym_rect_select_tests.h"

// The exact test of e against box (see above).
bool ym_rect_select_exact_test(YM_Drawable& e, const Gx_Rect& box);
