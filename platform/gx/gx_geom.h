#pragma once
// Free geometry functions of the library: comparisons, projections, angles,
// intersections, circles and arcs, polygon measures. Units are drawing units and
// radians; angles run counter-clockwise about +Z (or about the given normal).

#include "platform/gx/gx_env.h"
#include "platform/gx/gx_pt.h"

class Gx_Pt_List;

// |a - b| <= tol (tol < 0: resabs).
bool same_point(const Gx_Pt& a, const Gx_Pt& b, double tol = -1.0);
// Same direction / opposite direction: both vectors non-zero and the unit vectors differ
// by at most tol (tol < 0: resnor) in the sense |u - v| (parallel) or |u + v|
// (antiparallel). A zero vector is neither.
bool parallel(const Gx_Vec& a, const Gx_Vec& b, double tol = -1.0);
bool antiparallel(const Gx_Vec& a, const Gx_Vec& b, double tol = -1.0);

// Counter-clockwise angle from a to b seen from the tip of normal, in [0, 2pi). Inputs
// are normalised first; a zero a or b answers 0.
double angle_between(const Gx_Vec& a, const Gx_Vec& b, const Gx_Vec& normal = Gx_Vec(0, 0, 1));

// Foot of the perpendicular from p on the line through root with direction dir (dir is
// normalised here; a zero dir answers root).
Gx_Pt proj_pt_to_line(const Gx_Pt& p, const Gx_Pt& root, const Gx_Vec& dir);
// Distance from p to the segment (a, b).
double dist_pt_to_segment(const Gx_Pt& p, const Gx_Pt& a, const Gx_Pt& b);

// Two lines in the XY plane (p1 + s*d1, p2 + t*d2): false when they are parallel (or a
// direction is zero); otherwise out := the crossing point (z from p1) and true.
bool api_ym_lines_intersection(const Gx_Pt& p1, const Gx_Vec& d1, const Gx_Pt& p2, const Gx_Vec& d2,
                               Gx_Pt& out);
// Two polylines a[0..na-1] and b[0..nb-1]: true when any segment of a meets any segment
// of b (touching included, within resabs). Every crossing found is appended to out
// (duplicates within resabs left out); collinear overlaps add the ends of the overlap.
bool api_ym_lines_intersection(const Gx_Pt* a, int na, const Gx_Pt* b, int nb, Gx_Pt_List& out);
// Same without collecting the crossings.
bool api_ym_lines_intersection(const Gx_Pt* a, int na, const Gx_Pt* b, int nb);

// Circle through three points in the XY plane: centre (z from a) and radius; false (both
// untouched) when the points are collinear or two coincide (within resabs), and when the
// centre or the radius lies beyond the double range. Points of any finite size work.
bool api_ym_get_3ptcircle(const Gx_Pt& a, const Gx_Pt& b, const Gx_Pt& c, Gx_Pt& centre,
                          double& radius);

// n points of the arc of the circle (centre, radius) counter-clockwise from the start to
// the end, both ends included, written to out[0..n-1] (the caller's buffer of n points).
//  - Point form: the angles are those of start and end seen from the centre; the points
//    lie on the circle of the given radius (start and end are not required to).
//  - Angle form: start and end angles in radians.
//  - An end angle at or below the start angle sweeps up to it plus 2pi, so equal angles
//    (or coincident start and end points) give the full circle with the first point
//    repeated last.
//  - n == 1 writes only the start point. n < 1, a null out, a negative radius, or a
//    radius, centre or angle that is not finite (NaN, infinity; in the point form also
//    start and end points that give no angle) answer false and write nothing; otherwise
//    true. z of every point is the centre's z.
bool arc_to_ptset(const Gx_Pt& centre, double radius, const Gx_Pt& start, const Gx_Pt& end, int n,
                  Gx_Pt* out);
bool arc_to_ptset(const Gx_Pt& centre, double radius, double start_angle, double end_angle, int n,
                  Gx_Pt* out);

// Reverses pts[0..n-1] in place (nothing for n < 2 or null).
void api_ym_reverse_pts(Gx_Pt* pts, int n);

// Area of the polygon pts[0..n-1] in the XY plane: the absolute shoelace sum, the closing
// edge from the last point back to the first implied (a repeated first point changes
// nothing). 0 for n < 3 or null.
double cal_pts_area(const Gx_Pt* pts, int n);
// Length of the OPEN polyline pts[0..n-1] (no closing edge); 0 for n < 2 or null.
double cal_perimeter(const Gx_Pt* pts, int n);

// True when p lies inside the polygon pts[0..n-1] (closing edge implied, even-odd rule)
// or ON its boundary (within resabs): the boundary counts as inside. False for n < 3.
bool is_pos_in_region(const Gx_Pt& p, const Gx_Pt* pts, int n);
