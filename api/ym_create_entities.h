#pragma once
// Creation of geometric entities in the drawing of the active operation: points, lines,
// multi-segment lines, arcs, circles, ellipses, elliptical arcs, splines, rectangles,
// polylines, solids, hatches, regular polygons and groups; three writers that fill an
// entity after creation; and the conversion of one bulged polyline segment into loop
// points.
//
// Every creator follows one road:
//  1. the input is checked (below); a refusal constructs nothing, adds nothing and
//     leaves no history step;
//  2. the entity is constructed (its constructor records the creation while recording
//     is on; YM_General takes colour, widths, line scale and layer from the active
//     operation), its data written, and, where the function says "built", build_draw
//     runs;
//  3. it joins the active drawing through YM_Drawing::add_object: the open group while
//     that expects members, else the block being defined, else the entity list and
//     g_temp_list. The list it joined owns it; g_temp_list only points.
// Nothing is repainted, except the regular polygon and the group, which the current
// view of the active operation redraws. No creator takes an undo snapshot of what it
// made: the creation step is the whole history of a new entity.
//
// Results: a `long` is the new object's address as a handle (0: nothing made); a `bool`
// creator hands the entity back through the reference and leaves the reference alone
// when it answers false.
//
// Input checks (every creator): an active operation with a drawing; non-null arrays
// and names; counts from 1 (2 for splines) to kApiMaxCount; every coordinate, size and
// angle finite and within kApiMaxCoordinate in magnitude; radii above 0. The arrays
// must hold as many elements as the count says (three doubles per point in the
// double-array point forms); that cannot be checked.
//
// Units: drawing units and radians (counter-clockwise from +X).

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_void_list.h"

class Gx_Loop;
class YM_Drawable;
class YM_Line;
class YM_Lines;
class YM_Point;
class YM_Polyline;
class YM_Solid;
struct YM_Pline_Pos;

// Largest magnitude of a coordinate, size or angle a creator accepts.
inline constexpr double kApiMaxCoordinate = 1.0e11;
// Largest point, vertex or element count a creator accepts.
inline constexpr long kApiMaxCount = 1L << 24;

// ---- creators answering a handle -----------------------------------------------------

// YM_Point at pt with point type `style` and marker size `size` (pixels); built.
long api_ym_create_point(const Gx_Pt& pt, unsigned short style, double size);
// YM_Lines of n vertices (xs[i], ys[i], 0); built.
long api_ym_create_lines(const double* xs, const double* ys, long n);
// YM_Arc about (centre[0], centre[1], centre[2]) from start to end angle; built.
long api_ym_create_arc(const double* centre, double radius, double start, double end);
// YM_Circle about (x, y, 0); built.
long api_ym_create_circle(double x, double y, double radius);
// Spline through n fit points with the start tangent (sx, sy, sz) and the end tangent
// (ex, ey, ez) (normalised; zero vectors stay zero); built. 0 for n below 2.
long api_ym_create_bspline(const Gx_Pt* fit, int n, double sx, double sy, double sz, double ex,
                           double ey, double ez);
// Spline of the given degree from n control points and knot_count knots (knot_count 0
// with a null knot array: none); the tangents are stored. Built. 0 for n below 2.
long api_ym_create_bspline(short degree, const Gx_Pt* ctrl, int n, const double* knots,
                           int knot_count, double sx, double sy, double sz, double ex, double ey,
                           double ez);
// YM_Ellipse (centre, major radius, minor radius, rotation of the major axis); built.
long api_ym_create_ellipse(const Gx_Pt& centre, double major, double minor, double rotation);
// YM_Ellipse_Arc with the eight values in this order (the two points are stored, not
// read by the picture); built.
long api_ym_create_ellipse_arc(const Gx_Pt& centre, double major, double minor, double rotation,
                               double start, double end, Gx_Pt start_point, Gx_Pt end_point);
// YM_Lines of the five vertices (x1, y1), (x2, y1), (x2, y2), (x1, y2), (x1, y1), z 0; its
// own closed flag stays false (the repeated first vertex closes it). Built.
long api_ym_create_rect(double x1, double y1, double x2, double y2);
// YM_Polyline of n vertices: point, start width, end width and bulge i from the arrays;
// closed when `closed` is 1 (any other value: open); fit type and global width 0. Built.
// Widths must not be negative.
long api_ym_create_polyline(int n, const Gx_Pt* points, const double* start_widths,
                            const double* end_widths, const double* bulges, int closed);
// YM_Solid of the n corners (xs[i], ys[i], 0); built.
long api_ym_create_solid(const double* xs, const double* ys, int n);
// YM_Solid of the loop's points in ring order; built. 0 for an empty loop.
long api_ym_create_solid(const Gx_Loop* loop);
// YM_Hatch of copies of the loops (Gx_Loop*, each new loop's flag 1), colour magenta
// (0xFF00FF); built. Name, scale, angle and kind are not read: the hatch keeps the
// pattern of its constructor. 0 for an empty list, a null loop or a loop without points.
long api_ym_create_hatch(Gx_Void_List& loops, const char* name, double scale, double angle,
                         int kind);
// The same with the loops' flag bytes kept and the pattern given: definition lines (char*
// each, in order), name, scale and angle (fields of the hatch's own pattern).
long api_ym_create_hatch(Gx_Void_List& loops, Gx_Void_List& lines, const char* name, double scale,
                         double angle);
// YM_Polygon about centre with that circumradius and `count` ring points (count - 1
// corners; 3 to YM_Polygon::kMaxRingPoints); built, added, then redrawn by the current
// view.
long api_ym_create_polygon(const Gx_Pt& centre, double radius, int count);
// YM_Group of the listed entities (YM_Drawable*), in list order, its base point the
// centre of their common box. The members leave the drawing's active list (the member
// list of the block being defined, else the entity list); while recording that move is
// one make-group step, so undo puts them back and redo takes them again. Every member
// must be an entity of that list, listed once, and not the drawing's open group; anything
// else answers 0 and changes nothing. Built, added, then redrawn by the current view. The
// name is not read.
long api_ym_create_group(const char* name, Gx_Void_List& members);

// ---- creators answering a bool -----------------------------------------------------------

// YM_Point at (xyz[0], xyz[1], xyz[2]); built.
bool api_ym_create_point(YM_Point*& out, const double* xyz);
// YM_Line from start to end; built. Refused (false, the last-error text of the geometry
// library set to "创建YM_Line,起点终点相等!" in GBK) when the ends coincide within resabs.
bool api_ym_create_line(YM_Line*& out, const Gx_Pt& start, const Gx_Pt& end);
// YM_Line from (start[0..2]) to (end[0..2]); not built; equal ends are accepted.
bool api_ym_create_line(YM_Line*& out, const double* start, const double* end);
// YM_Lines of n vertices at the origin; not built.
bool api_ym_create_lines(YM_Lines*& out, int n);
// YM_Polyline of n zeroed vertices (n from 0), the closed flag, fit type 0, global
// width 0; built.
bool api_ym_create_polyline(YM_Polyline*& out, int n, bool closed);
// YM_Solid of n corners (n from 1): the first min(n, 4) corners are p1 to p4 (three
// doubles each), the others stay at the origin; not built.
bool api_ym_create_solid(YM_Solid*& out, const double* p1, const double* p2, const double* p3,
                         const double* p4, int n);

// ---- writers (none records undo or rebuilds: the caller calls build_draw) ----------------

// Vertex index := (x, y, z), bulge and widths unchanged. False for a null polyline, an
// index outside 0 .. count - 1, or a coordinate that is not finite or too large.
bool api_ym_set_pline_pos(YM_Polyline*& polyline, int index, double x, double y, double z);
// For a multi-segment line (object id 51): vertex index := (x, y, z), false for an index
// outside its vertices or a bad coordinate. Any other entity is left alone and answers
// true. False for null.
bool api_ym_set_ptset_pos(YM_Drawable*& entity, int index, double x, double y, double z);
// Colour field := colour (the field itself: no display node is recoloured) and layer :=
// the layer at that 0-based position of the active drawing's layer list (null when there
// is none). False for null or without an active drawing. The third argument is not read.
bool api_set_drawable_prop(YM_Drawable*& entity, long colour, long, long layer_index);

// Appends to loop the first 49 of 50 points of the arc from vertex a to vertex b that a's
// bulge describes (vertex b is left for the next segment). A straight segment (|bulge|
// below resabs), or one whose three points give no circle, appends vertex a alone.
// Nothing for a null loop or points that are not finite.
void convert_arc_2_lines(const YM_Pline_Pos& a, const YM_Pline_Pos& b, Gx_Loop* loop);
