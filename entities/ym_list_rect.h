#pragma once
// Bounding boxes of collections: of entities from their stored boxes, of hatch boundary
// loops from their loop boxes, and of point lists from their points. Who calls: the view
// (zoom to the drawing, partial redraw boxes), raster export, groups and the text-like
// entities that size themselves, the hatch engine, the stroke-text builder, the
// entity-list API. Units: drawing units.
//
// Every function answers true and writes the box into `rect` when the collection gives
// one; it answers false and leaves `rect` untouched when there is nothing to bound.
//
// Entity and loop boxes are combined in the normal form lt = (min x, max y),
// rb = (max x, min y): a single element gives exactly its stored box (z included); from
// the second element on both corners have z 0. Nothing is rebuilt: an entity that was
// never built contributes the box it has (the default box at the origin).
//
// Null element pointers in a Gx_Void_List or vector are skipped.

#include <vector>

#include "platform/gx/gx_rect.h"

class Gx_Void_List;
class YM_Drawable;
class YM_Object_List;

// Entities threaded in an object list; every object must be a YM_Drawable.
bool api_ym_get_entity_list_rect(YM_Object_List& list, Gx_Rect& rect);
// The entities of a vector taken by value; its storage is released before returning.
bool api_ym_get_entity_list_rect(std::vector<YM_Drawable*> list, Gx_Rect& rect);
// The YM_Drawable pointers of a Gx_Void_List.
bool api_ym_get_entity_list_rect(Gx_Void_List& list, Gx_Rect& rect);

// A list of Gx_Loop pointers. Callers build the loop boxes first; a loop whose box is not
// built yet gets it built here (Gx_Loop::build_rect), and an empty loop adds nothing.
// False when no loop gives a box.
bool api_ym_get_loop_list_rect(Gx_Void_List& loops, Gx_Rect& rect);

// A list of Gx_Pt_List pointers: the box of every point of every list, starting from the
// first point (so any coordinates are bounded correctly), z 0. False when the lists hold
// no point at all.
bool api_ym_get_ptlist_list_rect(Gx_Void_List& lists, Gx_Rect& rect);
