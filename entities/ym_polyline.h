#pragma once
// YM_Polyline: a chain of vertices whose segments are straight or circular arcs (a bulge
// per vertex) and may have a width that runs linearly along each segment; object_id 71,
// object_type 6. The vertex record is YM_Pline_Pos. Units: drawing units and radians.
//
// build_draw turns the arcs into point runs and keeps the centre line as the entity's
// point set. A polyline with width (global width above 0, or any vertex width above 0)
// is displayed as a filled node of mitred quadrilaterals, one per centre-line segment.
//
// Centre line, walking the vertices in order:
//  - a vertex with |bulge| >= resabs starts an arc to the next vertex (the first one for
//    the last vertex of a closed polyline): its point run from this vertex to the next,
//    both included. The arc is straight instead (a copy of the vertex) when the two
//    vertices coincide within resabs, when the arc's height |bulge| * chord / 2 is at
//    most resabs (the three points are collinear), or when its centre or radius would not
//    be finite (non-finite bulges, coordinates near the double range);
//  - any other vertex is copied; the last vertex of an open polyline always ends the
//    centre line, whatever its bulge (a bulge there has no segment to shape);
//  - a closed polyline ends with a copy of its first vertex after a straight last vertex.
// Arc point counts, from e = 1 + floor(10 * swept angle * radius) in double: e <= 2: 100,
// 3 to 29: e, 30 to 99: e / 5 + 30 (integer division), 100 and more: 100, 200 and more
// (or not finite): 200. So an arc shorter than 0.2 drawing units gets 100 points.
// The points lie on the bulge circle, centre M + (c.y, -c.x) * (b - 1/b) / 4 and radius
// |c| * (1 + b^2) / (4 |b|) for chord c from P to Q, midpoint M and bulge b; the first
// and the last point are P and Q exactly. Along an arc the width runs from the start
// width at P to the end width at Q.
//
// Widths: a zero start or end width of a vertex stands for the global width while that
// is above 0. build_draw works with these effective widths and never writes them back, so
// a later change of the global width (back to 0 included) reaches every such vertex.
//
// Wide outline: for each pair of consecutive centre-line points that differ (within
// resabs) a closed quadrilateral of five points when the first has a start or end width,
// else the two-point segment. Consecutive quadrilaterals are mitred: on each side the
// two outline edges are extended to their crossing, which both quadrilaterals then
// share, unless the turn is within resnor of a reversal or the crossing lies farther than
// kMitreLimit half widths from the joint; then the corners stay and a bevel triangle
// (the joint and the two corners) closes the gap. The last and the first segment of a
// closed polyline are not joined. The node is filled with the nonzero winding rule, so
// that overlapping pieces (sharp turns, an outline crossing itself) leave no holes.
//
// Property codes (any other code goes to YM_Drawable, except that every set_real is
// ignored; no writer records undo or rebuilds):
//   point  0 .. count-1   read that vertex; write x and y of that vertex (z kept);
//                         other indexes read the origin and are ignored on write
//          -1 / -2        first / last vertex, read and write (the origin without one)
//   real   -100           length of the built centre line (0 below two points)
//          -101           area of the built centre line (closing edge implied)
//          -105           global width
//   int    -204           vertex count
//
// Transforms (translate): every vertex point times tran; under a mirror every bulge
// changes sign (an arc turning counter-clockwise turns clockwise in the mirror image);
// every width (vertex widths and the global width) is multiplied by the transform's
// scale factor. Then YM_Geom::translate (with mode 1 also the built centre line and the
// display node).
//
// Ownership: the polyline owns its vertex array (allocated with new[] and deleted with
// delete[]; it may hold more records than count, so that appending is amortised O(1)).
// copy_to makes exact copies; the copy constructor and assignment are deep.

#include "entities/ym_geom.h"

class YM_Draw_Lines_Sets;

// Polyline vertex record (plain; default all zero).
struct YM_Pline_Pos {
  Gx_Pt point;
  // tan of a quarter of the included angle of the arc from this vertex to the next;
  // positive for an arc turning counter-clockwise, below resabs in magnitude: straight.
  double bulge = 0.0;
  double start_width = 0.0;  // width at this vertex
  double end_width = 0.0;    // width at the next vertex
};

class YM_Polyline : public YM_Geom {
 public:
  // Largest vertex count api_ym_create_polyline makes in one call (32 bytes a vertex).
  static constexpr unsigned long kMaxCreateCount = 1ul << 24;
  // A mitre joint further from its centre-line point than this many half widths is
  // bevelled instead (about 29 degrees between the two segments).
  static constexpr double kMitreLimit = 4.0;

  // No vertices, open, fit type 0, global width 0.
  YM_Polyline() = default;
  // Takes over `vertices`, an array of `count` records from new[] (the polyline deletes
  // it). A null array gives no vertices. Records a creation while recording is on.
  YM_Polyline(bool closed, unsigned long count, YM_Pline_Pos* vertices);
  YM_Polyline(const YM_Polyline& other);
  YM_Polyline& operator=(const YM_Polyline& other);
  ~YM_Polyline() override;

  YM_ID object_id() const override { return kIdPolyline; }
  // An exact copy: an existing target (a YM_Polyline; any other class answers false and
  // is left unchanged) receives the closed flag, the count and a copy of the records,
  // the fit type and the global width; a null target receives a new YM_Polyline with all
  // of them (owned by the caller). Then YM_Geom::copy_to. The source never changes.
  bool copy_to(YM_Object*& target) override;
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  // Ignored for every code.
  void set_real(long code, double value) override;
  void set_point(long code, const Gx_Pt& value) override;

  // The first vertex closer than tolerance: snapped = that vertex, type 22. Otherwise
  // the nearest point of the centre line closer than tolerance (Gx_Pt_Set::snap_lines):
  // type 57. Answers 1 for a hit, else 0. picked and sub_type are not used.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  // See the file comment. With fewer than two vertices nothing changes. The point array
  // is reused when the point count is unchanged.
  void build_draw() override;
  // Only with a non-null dc: every vertex times view as a square marker of half size 3
  // (api_ym_draw_point (dc, point, 0, 3, 0)).
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // See "Transforms" in the file comment.
  void translate(const Gx_Tran& tran, short mode) override;

  // ---- fields ------------------------------------------------------------------------
  bool closed() const { return closed_pline_; }
  void closed(bool c) { closed_pline_ = c; }
  unsigned long count() const { return count_; }
  // The vertex array (count() records; null without vertices). Valid until the next
  // get_new_pline_pos or copy into this polyline.
  YM_Pline_Pos* pline_pos() const { return vertices_; }
  // Stored and copied; not used in building.
  unsigned short fittype() const { return fit_type_; }
  void fittype(unsigned short t) { fit_type_ = t; }
  double global_width() const { return global_width_; }
  void global_width(double w) { global_width_ = w; }

  // Appends one zeroed record and answers it (count grows by one). No rebuild.
  YM_Pline_Pos& get_new_pline_pos();

  // The effective widths of a vertex: a zero width stands for the global width while
  // that is above 0.
  double effective_start_width(const YM_Pline_Pos& v) const;
  double effective_end_width(const YM_Pline_Pos& v) const;

 private:
  // Frees the array and takes n copies of src (n == 0: no array).
  void assign_vertices_(const YM_Pline_Pos* src, unsigned long n);
  // Does the polyline have width (global width above 0, or a vertex width above 0)?
  bool has_width_() const;

  bool closed_pline_ = false;
  unsigned long count_ = 0;
  YM_Pline_Pos* vertices_ = nullptr;  // owned, capacity_ records
  unsigned short fit_type_ = 0;
  double global_width_ = 0.0;
  unsigned long capacity_ = 0;
};

// A new open polyline of n zeroed vertices, fit type 0 and global width 0, neither built
// nor added to a drawing (owned by the caller). Null for n below 0 or above
// YM_Polyline::kMaxCreateCount. Requires an active operation.
YM_Polyline* api_ym_create_polyline(int n);
