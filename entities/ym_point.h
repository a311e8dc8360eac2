#pragma once
// YM_Point: a point entity drawn as a marker (object_id 98, object_type 6). The marker's
// shape (point type, a style of api_ym_draw_point) and size are in device pixels, so the
// marker keeps its size on the screen at every zoom.
//
// Property codes (ym_point_code):
//   point  every code    the position, read and write (nothing recorded)
//   real   -125          size, read and write (nothing recorded)
//   int    -213          point type, read and write (no snapshot)
//   other real and int codes: YM_Drawable (every other set_int takes a snapshot)
//
// build_draw: box := (x +- 0.00001, y +- 0.00001) with z 0; point set := the position
// alone; no display node. draw paints the marker: with a device context in the caller's
// pen, into the surface with a one-pixel pen of the entity colour (its complement when it
// equals the background, settings long entry 0). The size is truncated toward zero when
// it reaches the marker drawing (a size that is not finite draws the single pixel).

#include "entities/ym_geom.h"

class YM_Point : public YM_Geom {
 public:
  // At the origin; point type 1, size 1.0.
  YM_Point() = default;
  explicit YM_Point(const Gx_Pt& position) : position_(position) {}
  ~YM_Point() override;

  YM_ID object_id() const override { return kIdPoint; }
  // An exact copy: a null target receives a new YM_Point (owned by the caller); an
  // existing target (a YM_Point) receives position, size and point type; then
  // YM_Drawable::copy_to. False for an existing target of another class.
  bool copy_to(YM_Object*& target) override;

  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  void set_point(long code, const Gx_Pt& value) override;

  // |cursor - position| strictly below tolerance: snapped := position, type 12, 1.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  void build_draw() override;
  // With a device context only: a square of half size 3, not filled, at the position.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // See the file comment. The surface path needs an active operation for the background
  // colour.
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  // The position times tran, whatever the mode; then YM_Geom::translate. The size stays.
  void translate(const Gx_Tran& tran, short mode) override;

  Gx_Pt position() const { return position_; }
  void position(const Gx_Pt& p) { position_ = p; }
  unsigned short point_type() const { return point_type_; }
  void point_type(unsigned short t) { point_type_ = t; }
  double size() const { return size_; }
  void size(double s) { size_ = s; }

 private:
  // The marker's half size handed to api_ym_draw_point.
  int marker_size() const;

  Gx_Pt position_;
  unsigned short point_type_ = 1;
  double size_ = 1.0;
};
