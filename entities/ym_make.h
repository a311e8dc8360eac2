#pragma once
// Making functions: they give a caller an entity of its own. Each takes a reference to an
// entity pointer; a null pointer receives a newly constructed entity, an existing one is
// refilled in place with the same data the new one would get. Nothing is built (no point
// set, no box, no display node until the caller calls build_draw) and nothing is added to
// a drawing, a group or g_temp_list: the caller owns the entity, builds, places or
// deletes it. Who calls: text explosion, tolerance frames and hosts.
//
// Undo: a constructed entity records its creation while recording is on (its constructor
// does); callers that make temporaries bracket the calls with api_rec_cmd_pause and
// api_rec_cmd_continue. Refilling writes the fields directly: nothing is recorded.
//
// Refilling does not check the kind of an existing entity: the pointer's static type is
// the caller's promise.
//
// Refusals (nothing made, an existing entity unchanged; bool forms answer false):
//  - circles and arcs: a radius below resabs (negative ones included) or not finite, a
//    centre or an angle that is not finite, three points without a circle;
//  - point lists without head or tail, point arrays that are null or hold fewer than one
//    point (solids and splines need at least one point too);
//  - images: a null name or a file that does not load.
//
// Angles: api_ym_make_arc takes radians, counter-clockwise from +X. api_ym_make_arc_cse
// takes the angles of start and end seen from the centre; while the view shows drawing Y
// downward (g_y_dir false) it exchanges them, as the interactive tools expect. The
// three-point forms work in drawing space whatever the view: the arc runs counter-
// clockwise from one end to the other and passes through the middle point.
#include "entities/ym_arc.h"
#include "entities/ym_bspline.h"
#include "entities/ym_circle.h"
#include "entities/ym_image.h"
#include "entities/ym_line.h"
#include "entities/ym_lines.h"
#include "entities/ym_solid.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"

class Gx_Pt_List;
class YM_Object;

void api_ym_make_line(YM_Line*& line, const Gx_Pt& start, const Gx_Pt& end);
// The points of the list (false without head or tail) / the n points (false for a null
// array or n below 1).
bool api_ym_make_lines(YM_Lines*& lines, Gx_Pt_List& list);
bool api_ym_make_lines(YM_Lines*& lines, Gx_Pt* points, int n);
// The corners := the list's points; false without head or tail.
bool api_ym_make_solid(YM_Solid*& solid, Gx_Pt_List& list);
// The fit points := the list's points; false for an empty list. An existing spline
// also loses its control points and knots, so the fit points define the curve as they
// do on a new one.
bool api_ym_make_spline(YM_Bspline*& spline, Gx_Pt_List& list);
bool api_ym_make_circle(YM_Circle*& circle, const Gx_Pt& centre, double radius);
// The circle through three points; false when they give none.
bool api_ym_make_circle_3pt(YM_Circle*& circle, const Gx_Pt& a, const Gx_Pt& b, const Gx_Pt& c);
// An existing arc gets centre, radius and both angles; its cached end points follow at
// its next build_draw. A new arc computes them in its constructor.
void api_ym_make_arc(YM_Arc*& arc, const Gx_Pt& centre, double radius, double start_angle,
                     double end_angle);
void api_ym_make_arc_cse(YM_Arc*& arc, const Gx_Pt& centre, const Gx_Pt& start, const Gx_Pt& end);
// Start, middle, end / start, end, middle.
void api_ym_make_arc_sme(YM_Arc*& arc, const Gx_Pt& start, const Gx_Pt& middle, const Gx_Pt& end);
void api_ym_make_arc_sem(YM_Arc*& arc, const Gx_Pt& start, const Gx_Pt& end, const Gx_Pt& middle);
// Loads the file: names ending "emf" or "wmf" as an OLE picture (its HIMETRIC size times
// 0.01, millimetres), every other name as a bitmap (its pixel size); stores the name and
// its format (FindImageType) and centres the image at `centre`. Refilling replaces every
// source of the old image (bitmap, animation frames, picture, metafile) by the new one.
// False, with a null pointer left null and an existing image unchanged, when the file
// does not load.
bool api_ym_make_image(YM_Image*& image, const char* name, const Gx_Pt& centre);
// Deletion entry points that delete nothing: they answer false, so that no caller takes
// the object as gone.
bool api_ym_kill_object(YM_Object* object);
bool api_ym_kill_object_list(Gx_Void_List& list);
// Every entity of the list (elements taken as YM_Object*; null elements and objects that
// are not entities are skipped) gets translate (tran, 1): the built point set, display
// node and box move with the data. True when at least one entity was moved.
bool api_ym_translate_list(Gx_Void_List& list, const Gx_Tran& tran);
