#pragma once
// YM_Polygon: a regular polygon given by a centre, a circumradius and the point count of
// its closed ring (object_id 69, object_type 6); the polygon has count - 1 corners. The
// host reaches it through the creation API, the virtual operations and the property
// codes; every property writer and translate record an undo snapshot first.
//
// Ring: build_draw makes count points, the first straight below the centre (centre +
// (0, -radius)), each next one turned counter-clockwise by 2 pi / (count - 1) about the
// centre, the last equal to the first; then every point goes through the own transform
// about the centre. The own transform holds the turn, mirror or shear that transforms
// have given the polygon (translate puts the linear part of its transform, less the
// scale factor that goes into the radius, into it), so a rebuild keeps the picture that
// translate made. It is copied with the polygon.
//
// Count: a ring is built only for 3 <= count <= kMaxRingPoints; any other count leaves
// the previous ring and box as they were (the count itself is kept and answered).
//
// Property codes (ym_polygon_code):
//   point  -3      centre, read and write
//          other   YM_Drawable (box) read; write ignored
//   real   -103    radius, read and write
//          other   YM_Drawable (-122, -124 written)
//   int    -204    count, read and write
//          other   YM_Drawable (which takes a snapshot of its own too)
// Every writer takes its snapshot before it looks at the code. Writers never rebuild.

#include "entities/ym_geom.h"
#include "platform/gx/gx_tran.h"

class YM_Polygon : public YM_Geom {
 public:
  // Largest ring point count that build_draw makes (100000 corners).
  static constexpr long kMaxRingPoints = 100001;

  // Count 3, centre at the origin, radius 1.0, identity own transform.
  YM_Polygon() = default;
  ~YM_Polygon() override;

  YM_ID object_id() const override { return kIdPolygon; }
  // An exact copy: a null target receives a new YM_Polygon (owned by the caller); an
  // existing target (a YM_Polygon) takes one snapshot, then receives count, centre,
  // radius and own transform; then YM_Drawable::copy_to. False for an existing target of
  // another class.
  bool copy_to(YM_Object*& target) override;

  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  void set_point(long code, const Gx_Pt& value) override;

  // With m = ring points - 1 corners, in this order: the first corner at most tolerance
  // from the cursor (type 22); then the first edge whose foot of the perpendicular from
  // the cursor lies on it (within tolerance) and is strictly nearer than tolerance
  // (snapped := the foot, type 57). Answers 1 for a hit, else 0. picked and sub_type are
  // not used.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  // The ring (see above) as the point set (its array reused when the count is unchanged)
  // and box := the box of the ring; no display node. Counts outside 3 .. kMaxRingPoints
  // change nothing.
  void build_draw() override;
  // With a device context only: every ring point times view as a square of half size 3,
  // then the centre as a cross of half size 3.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // A snapshot, then, whatever the mode: radius times the transform's scale factor,
  // centre and ring points times tran, the own transform followed by the linear part of
  // tran divided by its scale factor, and box := the box of the moved ring (without a
  // ring: the box transformed). No display node to move.
  void translate(const Gx_Tran& tran, short mode) override;

  long count() const { return count_; }
  Gx_Pt center() const { return center_; }
  // A snapshot, then the centre.
  void center(const Gx_Pt& c);
  double radius() const { return radius_; }
  const Gx_Tran& own_transform() const { return own_; }

 private:
  long count_ = 3;
  Gx_Pt center_;
  double radius_ = 1.0;
  Gx_Tran own_;
};
