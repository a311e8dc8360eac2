#pragma once
// YM_Solid: a filled polygon given by its corners (object_id 79, object_type 6). The
// corners are the Gx_Pt_Set base (count n, owned points, in order around the polygon,
// the closing edge implied); the YM_Geom point set is a copy of them made by build_draw.
// It paints through a YM_Draw_Solid node, snaps to its corners and to its inside, and can
// move its edges sideways (offset) or hand its outline to hatching (create_loop).
//
// Property codes (ym_solid_code; every other code goes to YM_Drawable):
//   point  0 .. n-1  corner at that index, read and write (nothing recorded)
//          >= n      read the origin; write ignored
//          -1 / -2   first / last corner, read and write (the origin and no change
//                    without corners)
//          -3, -4    box centre, read; write ignored
//   real   -100      perimeter, closing edge included (0 without corners)
//          -101      area (0 for fewer than 3 corners)
//          -102      angle of the first edge in [0, 2 pi) (0 for fewer than 2 corners)
//   int    -204      corner count
// set_real and set_int are YM_Drawable's. Writers never rebuild.

#include "entities/ym_geom.h"
#include "platform/gx/gx_pt_set.h"

class Gx_Loop;

class YM_Solid : public YM_Geom, public Gx_Pt_Set {
 public:
  // No corners.
  YM_Solid() = default;
  // n corners at the origin (n < 1: none).
  explicit YM_Solid(int n) : Gx_Pt_Set(n) {}
  // The loop's points in ring order, as many as the loop counts.
  explicit YM_Solid(const Gx_Loop& loop);
  // Four corners in this order.
  YM_Solid(const Gx_Pt& a, const Gx_Pt& b, const Gx_Pt& c, const Gx_Pt& d);
  ~YM_Solid() override;

  YM_ID object_id() const override { return kIdSolid; }
  // An exact copy: a null target receives a new YM_Solid (owned by the caller); an
  // existing target (a YM_Solid) has its corners replaced by a copy of these, count
  // included; then YM_Drawable::copy_to. False for an existing target of another class.
  bool copy_to(YM_Object*& target) override;

  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  void set_point(long code, const Gx_Pt& value) override;

  // In this order: the first corner strictly nearer than tolerance (type 22); the cursor
  // itself when it lies inside the polygon or on its boundary (type 80). Answers 1 for a
  // hit, else 0. picked and sub_type are not used.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  // Nothing without corners. Otherwise point set := a copy of the corners (the array is
  // reused when the count is unchanged), box := their box, display node := a new
  // YM_Draw_Solid of the corners in the entity colour (the old node is deleted).
  void build_draw() override;
  // With a device context only: every corner times view as a square of half size 3.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // Every corner times tran. With mode 1 also the point set, the node's corners and the
  // box; with any other mode nothing else until the next build_draw.
  void translate(const Gx_Tran& tran, short mode) override;

  // The corners.
  Gx_Pt_Set& corners() { return *this; }
  const Gx_Pt_Set& corners() const { return *this; }

  // A new loop of the corners in order; the caller owns it.
  Gx_Loop* create_loop() const;
  // Moves every edge by d to its left (inward for a counter-clockwise solid) and puts
  // each corner where its two offset edges cross; where they are parallel the corner
  // becomes the end of the offset edge before it. Edges of zero length (consecutive
  // corners within resabs, the last and the first included) are skipped: coincident
  // corners are one corner and move together. Fewer than two distinct corners: nothing
  // moves. Nothing is recorded or rebuilt.
  void offset(double d);
};
