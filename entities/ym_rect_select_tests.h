#pragma once
// The registry of exact crossing-selection tests by object id, kept with the entities so
// that every kind can register its own test, whatever folder it lives in (dimensions,
// multi-line and path texts register theirs when their module loads). The selection code
// (interaction/ym_rect_select.h) asks the registry first and falls back to its built-in
// rules for kinds without a registered test.
//
// The box is in normal form (lt = (min x, max y), rb = (max x, min y)), drawing units.

struct Gx_Rect;
struct Gx_Pt;
class YM_Draw_Node;
class YM_Drawable;

using YM_Rect_Select_Test = bool (*)(YM_Drawable& e, const Gx_Rect& box);

// Registers the test of one object id; null removes it (the built-in rule applies again).
// Ids outside the registry's range are ignored.
void ym_set_rect_select_test(int object_id, YM_Rect_Select_Test test);
// The test registered for object_id, or null.
YM_Rect_Select_Test ym_registered_rect_select_test(int object_id);
// True when p lies inside box, bounds included: x in [lt.x, rb.x], y in [rb.y, lt.y].
bool ym_rect_select_holds(const Gx_Rect& box, const Gx_Pt& p);
// True when a point of the polylines a display node holds (one polyline, several, or those
// of its children, 64 levels at most) lies inside box (ym_rect_select_holds): how a text
// reaches into a crossing box. False for a null node.
bool ym_node_reaches_into(const YM_Draw_Node* node, const Gx_Rect& box);
