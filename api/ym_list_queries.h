#pragma once
// Entity-list queries and painting: free functions with which a host turns object
// handles into lists, asks which grip of a list's box lies under a point, names object
// kinds for display, deletes an entity, paints a list fitted into a box of any device
// context and cuts entities into straight segments. They change no entity, except
// api_ym_delete_entity.
//
// Lists are Gx_Void_Lists of object pointers. The functions that work on the listed
// objects take entities only (object type 6 to 9): table records (the layers of handle
// -11, records the entity list may hold for handle -1), null and the small values of the
// handle table (-11 to 0 ...) are skipped, and an entity listed twice counts once.
//
// Handles (api_ym_get_entity_list_by_obj_id):
//   0           nothing
//   -1          every object of the operation's drawing's entity list, in list order,
//               except entities whose disabled bit is set (YM_General::is_disable)
//   -2          the operation's selection, in selection order
//   -3, -4      nothing
//   -11         every layer of the operation's drawing, in list order
//   any other   the value itself, taken as the address of one object (-10 to -5 too;
//               only the host can tell whether it is one)
//
// Grip codes of a list's box (api_ym_get_entity_list_rect_relation), tested in this
// order: 28 left-top, 31 right-bottom, 29 left-bottom, 30 right-top, 23 centre, 26 middle
// of the left edge, 27 of the right, 24 of the top (larger y), 25 of the bottom; -1 none.
//
// Units: drawing units, except the device box of the painting (pixels).
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/win_types.h"

class YM_Drawable;
class YM_Object;
class YM_Operation;

// Grip codes.
inline constexpr int kYmGripNone = -1;
inline constexpr int kYmGripCentre = 23;
inline constexpr int kYmGripTop = 24;
inline constexpr int kYmGripBottom = 25;
inline constexpr int kYmGripLeft = 26;
inline constexpr int kYmGripRight = 27;
inline constexpr int kYmGripLeftTop = 28;
inline constexpr int kYmGripLeftBottom = 29;
inline constexpr int kYmGripRightTop = 30;
inline constexpr int kYmGripRightBottom = 31;

// Empties list (its former elements are not deleted) and fills it by the handle table
// above. Handles -1 and -11 give nothing while the operation has no drawing.
void api_ym_get_entity_list_by_obj_id(Gx_Void_List& list, long handle, YM_Operation& op);

// The grip code of the listed entities' box under point: the box (api_ym_get_entity_list_rect)
// grown on every side by four pixels of the active operation's current view (4 x the scale
// of its screen-to-drawing transform; no growth without an active operation or view), then
// the nine grip points in the order above: the first whose distance to point is strictly
// below distance gives its code. -1 for a list without entities and when no grip is near.
int api_ym_get_entity_list_rect_relation(Gx_Void_List& list, const Gx_Pt& point, double distance);

// Copies the GBK display name of an object kind (with its terminating zero) into buffer
// and answers true: 3 arc, 4 arc text, 10 spline, 18 circle, 22 dimension, 27 ellipse, 28
// elliptical arc, 44 hatch, 45 block reference, 47 image, 50 line, 51 multi-segment line,
// 71 polyline, 79 solid, 88 text, 93 path text, 97 multi-line text, 98 point, 101 face (a
// host kind), 103 group, any other "unknown". The longest name takes 9 bytes with its
// zero. size 0 means "not given" (the buffer must hold 9 bytes); a positive size is the
// buffer's size: a name that does not fit writes an empty text (when size allows one
// byte) and answers false. A null buffer or a negative size: false, nothing written.
bool api_ym_get_object_type_name(long kind, char* buffer, int size);

// YM_Operation::delete_object (object, false) of op and its answer. Null and the small
// handle values are no objects: false.
bool api_ym_delete_entity(YM_Object* object, YM_Operation& op);

// Paints the listed entities onto dc fitted into a width x height pixel box centred at
// the device point (x, y): scale s = min((width - 4) / box width, (height - 4) / box
// height) (a margin of 2 pixels, one scale), the box centre at (x, y), y growing downward;
// each entity's draw (dc, a default surface, that transform) with a solid red pen of one
// pixel selected, which is put back and deleted afterwards. False, painting nothing: null
// dc, no entity listed, width or height below 1, a box without extent (or one whose
// scale is not a finite positive number, as for a box of 4 pixels or less).
bool api_ym_draw_object_list_on_dc(HDC dc, Gx_Void_List& list, int x, int y, int width, int height);

// entity_2_segments for each listed entity in order.
void api_ym_geom_2_segments(Gx_Void_List& entities, Gx_Void_List& segments);

// Appends one new Gx_Segment (point i, point i + 1, the entity as user pointer) per pair
// of consecutive points of the entity's tessellation from its last build_draw, for arcs,
// splines, circles, ellipses, elliptical arcs, lines, multi-segment lines, regular
// polygons and polylines; a group gives the segments of its members in member order
// (groups nested deeper than YM_Insert::kMaxNesting levels, or holding themselves, stop
// there). Other kinds, null and never-built entities add nothing. The caller owns the
// segments (delete each).
void entity_2_segments(YM_Drawable* entity, Gx_Void_List& segments);
