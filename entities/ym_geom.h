#pragma once
// YM_Geom: base of the geometric entities (object type 6). Adds to YM_Drawable the
// tessellated point set that approximates the entity (drawing units; filled by the
// entity's build_draw, painted by the shared draw below) and the parameter interface
// (slots 19 to 22, whose default bodies answer nothing).
//
// Virtual slots after YM_Drawable's 13 to 18:
//   19 get_param  20 get_point_by_param  21 get_ptlist_by_params  22 build_by_param
//
// Painting (draw, slot 16):
//  - non-null dc (direct or feedback drawing with the caller's pen): the display node's
//    device-context draw when there is a node, else the point set as one Polyline of
//    its pixels with consecutive duplicates removed;
//  - null dc, display width below 1: the node's surface draw, else the point set into
//    the surface in the colour the view set (first and last point always kept, interior
//    duplicates removed); then the direction arrow;
//  - null dc, display width 1 or more: a solid pen of that width in the entity colour
//    (its complement when it equals the background, settings long entry 0) is selected
//    into the surface's memory DC for the node's device-context draw, else for one
//    Polyline of every pixel; then the direction arrow; the pen is deleted before
//    returning.
// The direction arrow (root flag draw_direction) sits halfway along the first segment
// and points back toward its start; when the first two points coincide the third point
// takes the second's place, and a set with no third point then draws no arrow.
//
// Vertex indexes: entity classes that answer property codes >= 0 as vertex indexes use
// vertex_in_range to keep readers inside their data (an index out of range reads the
// origin) and to keep writers from recording a step for an index they do not have.
//
// Ownership: the point array is owned (deep copies). Copying: see YM_Drawable; the
// protected copy constructor copies the point set deeply.

#include "entities/ym_drawable.h"
#include "platform/gx/gx_pt_set.h"

class YM_Geom : public YM_Drawable {
 public:
  // An empty point set.
  YM_Geom() = default;
  ~YM_Geom() override;

  // Slot 3: 6.
  YM_Type object_type() const override { return kTypeGeom; }
  // Slot 4: YM_Drawable::copy_to (the point set is not copied: the target rebuilds it).
  bool copy_to(YM_Object*& target) override;
  // Slot 16: see "Painting" above. The surface path needs an active operation for the
  // background colour when the display width is 1 or more.
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  // Slot 17: with mode 1 every point of the point set is multiplied by tran; then
  // YM_Drawable::translate (box, and with mode 1 the display node).
  void translate(const Gx_Tran& tran, short mode) override;

  // Slot 19: the parameter of p on the entity; the base answers 0.0.
  virtual double get_param(const Gx_Pt& p) const;
  // Slot 20: the point at parameter t; the base answers the origin.
  virtual Gx_Pt get_point_by_param(double t) const;
  // Slot 21: appends the points between two parameters to out; the base answers false.
  virtual bool get_ptlist_by_params(double t1, double t2, Gx_Pt_List& out) const;
  // Slot 22: builds the part between two parameters into target (a null target receives
  // a new entity owned by the caller); the base builds nothing and answers true.
  virtual bool build_by_param(YM_Geom*& target, double t1, double t2) const;

  // closed := (more than 2 points and the first and the last point less than 0.01
  // apart); answers the new value.
  bool SetClosed();

  // The tessellation (both readers answer the same set).
  Gx_Pt_Set& edge() { return point_set_; }
  const Gx_Pt_Set& edge() const { return point_set_; }
  Gx_Pt_Set& segment_set() { return point_set_; }
  const Gx_Pt_Set& segment_set() const { return point_set_; }

  // True when code is a vertex index (0 or more) below count.
  static bool vertex_in_range(long code, int count) { return code >= 0 && code < count; }

 protected:
  YM_Geom(const YM_Geom& other) = default;
  YM_Geom& operator=(const YM_Geom& other) = default;

 private:
  // The point set onto a device context with its current pen.
  void draw_edge(Gx_Pt_Set& points, HDC dc, Gx_Tran& view);
  // The point set into the surface in the colour the view set.
  void draw_edge(Gx_Pt_Set& points, Gx_Qdc& qdc, Gx_Tran& view);

  Gx_Pt_Set point_set_;
};

// The point set `e` paints as exactly one one-pixel polyline on a surface in the colour
// the view chose, when that is all its draw (null dc) would do: a kind whose painting is
// YM_Geom's own, with no display node, a display width below 1 and no direction arrow.
// Null otherwise. The paint loops batch such entities into one PolyPolyline.
const Gx_Pt_Set* ym_plain_edge(YM_Drawable& e);
