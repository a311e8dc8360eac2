#pragma once
// YM_Lines: an open or closed chain of straight segments (object_id 51, object_type 6).
// Its vertices ARE the YM_Geom point set (drawing units): there is no separate definition
// for build_draw to tessellate, so build_draw only sets the box and the dashed node.
//
// Property codes (ym_lines_code; every other code goes to YM_Drawable):
//   point  0 .. n-1  vertex at that index, read and write (point step)
//          >= n      read the origin; write ignored and nothing recorded (no such vertex)
//          -1 / -2   first / last vertex, read and write (point step; the origin and no
//                    change for an empty chain)
//          -3, -4    box centre, read; write ignored (a point step is recorded all the same)
//          others    YM_Drawable; write ignored (a point step is recorded)
//   real   -100      total length of the segments (0 for fewer than 2 vertices)
//          -101      area of the vertex polygon, closing edge implied (0 for fewer than 3)
//          -102      angle of the first segment in [0, 2 pi) (0 for fewer than 2 vertices)
//   int    -204      vertex count
// set_real and set_int are YM_Drawable's. Writers never rebuild: the caller calls
// build_draw.
//
// Closed flag: a flag of the chain's own (closed()), beside the base's IsClosed; it is
// copied and answered but changes neither painting nor picking. A chain whose last
// vertex repeats the first (within resabs) is a ring for set_begin_pos and
// add_or_remove_pt.
//
// Virtual slots: those of YM_Geom, then 23 start and 24 end.
//
// YM_Mlines: the same data and operations, but never built (build_draw does nothing) and
// never picked. Its copies are YM_Mlines.

#include "entities/ym_geom.h"

class Gx_Pt_List;

class YM_Lines : public YM_Geom {
 public:
  // No vertices, open.
  YM_Lines() = default;
  // n vertices at the origin (n < 1: none).
  explicit YM_Lines(int n);
  ~YM_Lines() override;

  YM_ID object_id() const override { return kIdLines; }
  // An exact copy: a null target receives a new object of this class (owned by the
  // caller); an existing target (a YM_Lines or YM_Mlines) is overwritten in place with
  // the vertices (count included) and the closed flag; then YM_Drawable::copy_to. False,
  // and nothing changed, for an existing target that is not a multi-segment line.
  bool copy_to(YM_Object*& target) override;

  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  void set_point(long code, const Gx_Pt& value) override;

  // In this order, each strictly nearer than tolerance: the first such vertex (type 22);
  // then the nearest point of the nearest segment (Gx_Pt_Set::snap_lines, type 60).
  // Answers 1 for a hit (snapped and snap_type set), else 0. picked and sub_type are not
  // used.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  // Box := the box of the vertices (the default box without vertices); a dashed display
  // node when the line type has a pattern, else none. The vertices are not copied.
  void build_draw() override;
  // Every vertex times view as a filled plus (half size 2) on the surface's memory DC;
  // nothing without one. The device-context argument is not used.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // Every vertex is multiplied by tran once, whatever the mode (the vertices are the
  // point set); then YM_Drawable::translate: the box always, the display node for mode 1.
  void translate(const Gx_Tran& tran, short mode) override;
  // A null target receives a new YM_Line (owned by the caller); the target's two ends
  // become get_point_by_param (t1) and (t2), both the origin for a chain. False for a
  // target that is not a straight entity. The target is not built.
  bool build_by_param(YM_Geom*& target, double t1, double t2) const override;

  // Slot 23 and 24: copies of the first and the last vertex (the origin without any).
  virtual Gx_Pt start() const;
  virtual Gx_Pt end() const;

  // The vertices become a copy of n points (a null array: n points at the origin; n < 1:
  // none).
  void init(int n, const Gx_Pt* points);
  // n vertices at the origin.
  void init(int n);
  // The points of the list, in order.
  void init(const Gx_Pt_List& list);

  Gx_Pt* points() const { return edge().points; }
  int count() const { return edge().count; }
  Gx_Pt_Set& pt_set() { return edge(); }
  const Gx_Pt_Set& pt_set() const { return edge(); }
  bool closed() const { return lines_closed_; }
  void closed(bool c) { lines_closed_ = c; }

  // Makes the vertex at p (Gx_Pt_Set::find_point) the start of a ring: only when the
  // last vertex repeats the first (same_point), the vertices are rewritten as v[k], ...,
  // v[n-2], v[0], ..., v[k], the same count, first and last both v[k]. No vertex at p or
  // an open chain: nothing. Nothing is recorded or rebuilt.
  void set_begin_pos(const Gx_Pt& p);
  // Toggles a vertex at p, after a snapshot (recorded in every case):
  //  - p is a vertex (find_point): with more than 2 vertices it is removed. When it is
  //    the first vertex of a ring whose last vertex repeats it, both copies go and the
  //    ring closes on the new first vertex (so the ring stays closed); a chain never
  //    drops below 2 vertices.
  //  - otherwise the first segment (P, Q) with p in its box grown by 0.1 (bounds
  //    included), within 0.1 of P, Q or the line through them, and strictly inside its
  //    x or y range, ends the search: p is inserted between P and Q when it is at least
  //    0.02 from both in the plane, else nothing is inserted.
  // The caller rebuilds.
  void add_or_remove_pt(const Gx_Pt& p);

 private:
  bool lines_closed_ = false;
};

class YM_Mlines : public YM_Lines {
 public:
  YM_Mlines() = default;
  explicit YM_Mlines(int n) : YM_Lines(n) {}
  ~YM_Mlines() override;

  // A null target receives a new YM_Mlines; otherwise as YM_Lines::copy_to.
  bool copy_to(YM_Object*& target) override;
  // No hit (the base's pick).
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  // Nothing: a YM_Mlines keeps its vertices but no box or node of its own.
  void build_draw() override;
};
