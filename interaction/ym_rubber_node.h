#pragma once
// Rubber nodes: the shapes of transient feedback held by a rubber (YM_Rubber): a point
// mark, a segment, a polyline, a rectangle, an arc, a circle, an ellipse, a fitted
// spline, a cursor-coordinate mark, a set of entities drawn through a transform, a pixel
// text and a display node. A node keeps its geometry in drawing units (the spline and the
// text in device pixels) and paints itself onto a device context through the
// drawing-to-screen transform the caller passes, with a pen of its own.
//
// Pen values: style, width (pixels) and colour are read from the active operation's
// settings when the node is constructed (short entries 1 and 6 as unsigned 16-bit
// values, long entry 2); without an active operation the settings' defaults are used.
//
// Colour rule. A node is painted with the pen colour that shows its colour c:
//  - XOR feedback (R2_NOTXORPEN, the default): (~c ^ background) & 0xFFFFFF, so that a
//    background pixel shows exactly c and painting the shape again restores the pixels;
//  - plain painting (a rubber in non-XOR mode, YM_Rubber::draw_no_xor): c itself.
// Highlighted entities show the highlight colour h (long entry 5): (~h ^ x) under XOR, x
// being the entity's colour or the background, h itself in plain painting. The rubber
// states which rule applies and freezes background and highlight for one paint pass
// (YM_Rubber_Paint_Scope), so that the erase of a frame uses exactly the pens of its
// draw; outside such a pass the XOR rule applies with the active settings of the moment.
//
// Virtual slots: 0 destructor, 1 draw(HDC, const Gx_Tran&) (the base draws nothing),
// 2 erase(HDC, const Gx_Tran&): takes back what draw put on the context. Every kind but
// the text is its own inverse under XOR, so the base erase draws again; the text, which is
// not painted through the raster operation, saves the pixels under it when it draws and
// puts them back when it erases.
//
// Device points: each drawing point is multiplied by T and truncated toward zero, clamped
// like every device coordinate (ym_device_coord: +-2^30, NaN gives 0), so far-away or
// non-finite points never overflow.
//
// Ownership: the lines and spline kinds own their point arrays (copies get their own
// arrays); the entity list and display node kinds only point at entities and nodes,
// which must outlive the node (YM_Rubber::forget_entity drops nodes about an entity that
// leaves the drawing).

#include <cstddef>

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/win_types.h"

class Gx_Pt_List;
class YM_Drawable;
class YM_Draw_Node;

// How a rubber asks its nodes to paint during one pass (see the colour rule above).
struct YM_Rubber_Paint {
  bool xor_rule = true;
  long background = 0;
  long highlight = 0;
};

// Installs a paint context for the nodes painted while it lives (nested scopes stack).
class YM_Rubber_Paint_Scope {
 public:
  explicit YM_Rubber_Paint_Scope(const YM_Rubber_Paint& paint);
  ~YM_Rubber_Paint_Scope();
  YM_Rubber_Paint_Scope(const YM_Rubber_Paint_Scope&) = delete;
  YM_Rubber_Paint_Scope& operator=(const YM_Rubber_Paint_Scope&) = delete;

 private:
  const YM_Rubber_Paint* previous_;
  YM_Rubber_Paint paint_;
};

// The paint context of the moment: the innermost scope's, else the XOR rule with the
// active operation's background and highlight colours.
YM_Rubber_Paint ym_rubber_current_paint();

class YM_Rubber_Node {
 public:
  // Style, width and colour from the active settings (see above).
  YM_Rubber_Node();
  YM_Rubber_Node(const YM_Rubber_Node&) = default;
  YM_Rubber_Node& operator=(const YM_Rubber_Node&) = default;
  virtual ~YM_Rubber_Node();
  // Slot 1: paints the node; the base paints nothing.
  virtual void draw(HDC hdc, const Gx_Tran& t);
  // Slot 2: takes back what the last draw on this context painted (draws again).
  virtual void erase(HDC hdc, const Gx_Tran& t);

  void set_prop(int style, int width, long colour);
  int pen_style() const { return pen_style_; }
  int pen_width() const { return pen_width_; }
  long colour() const { return colour_; }
  // (~colour ^ long entry 0 of the active settings) & 0xFFFFFF: the XOR pen colour.
  long color() const;
  // (~long entry 5 ^ x) & 0xFFFFFF.
  long highlight_color(long x) const;
  // True when the node paints the entity (the entity list kind, the display node kind
  // for the entity's own display node); the rubber drops such nodes when the entity
  // leaves the drawing.
  virtual bool refers_to(const YM_Drawable*) const { return false; }
  // True for the kinds that point at entities or display nodes (dropped when a whole
  // drawing goes).
  virtual bool refers_to_entities() const { return false; }

 protected:
  // The pen colour of this pass for colour c (XOR rule or c itself).
  static long pen_color_for(long c);
  // A new pen of the node's style and width in `colour`, selected into hdc for the
  // scope; the previous pen comes back and the pen is deleted at the end.
  static ym_win::ScopedPen pen(HDC hdc, int style, int width, long colour);

 private:
  int pen_style_;
  int pen_width_;
  long colour_;
};

// Point mark: api_ym_draw_point(point x T, marker style, half-size 3, not filled).
class YM_Rubber_Point : public YM_Rubber_Node {
 public:
  YM_Rubber_Point(Gx_Pt point, short style, short other);
  void draw(HDC hdc, const Gx_Tran& t) override;
  Gx_Pt point() const { return point_; }
  short marker_style() const { return style_; }
  short other() const { return other_; }

 private:
  Gx_Pt point_;
  short style_;
  short other_;  // stored; does not affect drawing
};

class YM_Rubber_Line : public YM_Rubber_Node {
 public:
  YM_Rubber_Line(const Gx_Pt& a, const Gx_Pt& b);
  void draw(HDC hdc, const Gx_Tran& t) override;
  Gx_Pt first() const { return a_; }
  Gx_Pt second() const { return b_; }

 private:
  Gx_Pt a_;
  Gx_Pt b_;
};

// A polyline of its points. Owns the array; copies get their own.
class YM_Rubber_Lines : public YM_Rubber_Node {
 public:
  YM_Rubber_Lines();
  // Takes over pts (allocated with new[]; the node deletes it). n < 0 or a null array
  // give a node without points (a non-null array is still deleted).
  YM_Rubber_Lines(Gx_Pt* pts, int n);
  // n >= 1 listed points: the points, the cursor, and the first point again when closed
  // (n + 1 or n + 2 points); an empty list: no points.
  YM_Rubber_Lines(Gx_Pt_List& pts, bool closed, const Gx_Pt& cursor);
  // The same from a list of Gx_Pt* (null elements are skipped).
  YM_Rubber_Lines(Gx_Void_List& pts, bool closed, Gx_Pt& cursor);
  YM_Rubber_Lines(const YM_Rubber_Lines& other);
  YM_Rubber_Lines& operator=(const YM_Rubber_Lines& other);
  ~YM_Rubber_Lines() override;
  void draw(HDC hdc, const Gx_Tran& t) override;
  int count() const { return count_; }
  const Gx_Pt* points() const { return pts_; }

 private:
  void fill_(const Gx_Pt* first, int n, bool closed, const Gx_Pt& cursor);
  Gx_Pt* pts_ = nullptr;
  int count_ = 0;
};

// Outline api_ym_draw_rect(first x T, second x T, 0.0, no fill, 0xC0C0C0).
class YM_Rubber_Rect : public YM_Rubber_Node {
 public:
  YM_Rubber_Rect(const Gx_Pt& a, const Gx_Pt& b);
  void draw(HDC hdc, const Gx_Tran& t) override;
  Gx_Pt first() const { return a_; }
  Gx_Pt second() const { return b_; }

 private:
  Gx_Pt a_;
  Gx_Pt b_;
};

// api_ym_draw_arc(start x T, end x T, centre x T, |start - centre| x s).
class YM_Rubber_Arc : public YM_Rubber_Node {
 public:
  // radius := |start - centre|; end := centre + unit(third - centre) x radius. A third
  // point on the centre gives no direction: the end is then the start (a full circle).
  YM_Rubber_Arc(Gx_Pt centre, Gx_Pt start, Gx_Pt third);
  YM_Rubber_Arc(Gx_Pt centre, double radius, Gx_Pt start, Gx_Pt end, int style, int width,
                long colour);
  void draw(HDC hdc, const Gx_Tran& t) override;
  Gx_Pt centre() const { return centre_; }
  double radius() const { return radius_; }
  Gx_Pt start() const { return start_; }
  Gx_Pt end() const { return end_; }

 private:
  Gx_Pt centre_;
  double radius_;
  Gx_Pt start_;
  Gx_Pt end_;
};

// api_ym_draw_circle(centre x T, radius x s, not filled).
class YM_Rubber_Circle : public YM_Rubber_Node {
 public:
  // radius := |centre - p| truncated toward zero to a whole number (clamped like a device
  // coordinate: huge distances give 2^30, NaN 0).
  YM_Rubber_Circle(const Gx_Pt& centre, const Gx_Pt& p);
  YM_Rubber_Circle(const Gx_Pt& centre, double radius);
  void draw(HDC hdc, const Gx_Tran& t) override;
  Gx_Pt centre() const { return centre_; }
  double radius() const { return radius_; }

 private:
  Gx_Pt centre_;
  double radius_;
};

// api_ym_draw_ellipse(centre x T, major x s, minor x s, rotation, not filled); the start
// and end angles are kept but not drawn.
class YM_Rubber_Ellipse : public YM_Rubber_Node {
 public:
  YM_Rubber_Ellipse(Gx_Pt centre, double major, double minor, double rotation, double start,
                    double end);
  // The three-point derivation: the major radius and rotation from major_end, the minor
  // radius so that the ellipse passes through on_curve; start 0, end 2 pi.
  YM_Rubber_Ellipse(const Gx_Pt& centre, const Gx_Pt& major_end, const Gx_Pt& on_curve);
  void draw(HDC hdc, const Gx_Tran& t) override;
  Gx_Pt centre() const { return centre_; }
  double major() const { return major_; }
  double minor() const { return minor_; }
  double rotation() const { return rotation_; }
  double start_angle() const { return start_; }
  double end_angle() const { return end_; }

 private:
  Gx_Pt centre_;
  double major_;
  double minor_;
  double rotation_;
  double start_;
  double end_;
};

// A polyline of device points fitted once at construction; T is not used when drawing.
class YM_Rubber_Spline : public YM_Rubber_Node {
 public:
  YM_Rubber_Spline();
  // Interpolating fit (tolerance 4.0) through the listed points and the cursor, mapped by
  // t. A cursor within 0.1 of the last listed point is moved 0.2 in +x first, so the fit
  // never gets two coincident ends. An empty list: no points.
  YM_Rubber_Spline(Gx_Pt_List& pts, const Gx_Pt& cursor, const Gx_Tran& t);
  YM_Rubber_Spline(const YM_Rubber_Spline& other);
  YM_Rubber_Spline& operator=(const YM_Rubber_Spline& other);
  ~YM_Rubber_Spline() override;
  void draw(HDC hdc, const Gx_Tran& t) override;
  int count() const { return count_; }
  const POINT* points() const { return pts_; }

 private:
  POINT* pts_ = nullptr;
  int count_ = 0;
};

// A cursor-coordinate mark: paints nothing.
class YM_Rubber_Coor : public YM_Rubber_Node {
 public:
  explicit YM_Rubber_Coor(Gx_Pt p) : point_(p) {}
  void draw(HDC, const Gx_Tran&) override {}
  Gx_Pt point() const { return point_; }

 private:
  Gx_Pt point_;
};

// Entities painted through their own draw (see the .cpp): plain (one solid 1-pixel pen in
// the node's colour, the node's transform followed by T, a group as its members) or
// highlighted (each entity in the highlight colour with its key points, through T only).
class YM_Rubber_Entity_List : public YM_Rubber_Node {
 public:
  YM_Rubber_Entity_List();
  // The list's elements are copied into the node's own list (the entities are shared).
  YM_Rubber_Entity_List(Gx_Void_List& entities, const Gx_Tran& t, bool highlight);
  void draw(HDC hdc, const Gx_Tran& t) override;
  bool refers_to(const YM_Drawable* e) const override;
  bool refers_to_entities() const override { return true; }
  Gx_Void_List& entities() { return entities_; }
  const Gx_Tran& transform() const { return tran_; }
  bool highlight() const { return highlight_; }

 private:
  Gx_Void_List entities_;
  Gx_Tran tran_;
  bool highlight_ = false;
};

// Text at device pixel (x, y) (its bottom), in a fixed-pitch screen font of `height`
// pixels, red (0x0000FF) on an opaque background; pen values, T and the colour rule do not
// apply. The text keeps at most 255 bytes (longer input is cut, the terminator kept).
class YM_Rubber_Text : public YM_Rubber_Node {
 public:
  static constexpr std::size_t kTextSize = 256;
  YM_Rubber_Text();
  YM_Rubber_Text(long x, long y, const char* text, long height);
  // Copies carry the text and position, not the pixels saved by a draw.
  YM_Rubber_Text(const YM_Rubber_Text& other);
  YM_Rubber_Text& operator=(const YM_Rubber_Text& other);
  ~YM_Rubber_Text() override;
  void draw(HDC hdc, const Gx_Tran& t) override;
  // Puts back the pixels the last draw covered (nothing when none were saved).
  void erase(HDC hdc, const Gx_Tran& t) override;
  long x() const { return x_; }
  long y() const { return y_; }
  long height() const { return height_; }
  const char* text() const { return text_; }

 private:
  void drop_saved_();
  long x_ = 0;
  long y_ = 0;
  long height_ = 0;
  char text_[kTextSize] = {};
  // The pixels under the last draw: a bitmap of the covered box, its position.
  HBITMAP saved_ = nullptr;
  RECT saved_box_{};
};

// A display node painted through its own device-context draw with the node's transform
// followed by T. The display node is not owned.
class YM_Rubber_Drawnode : public YM_Rubber_Node {
 public:
  YM_Rubber_Drawnode();
  YM_Rubber_Drawnode(YM_Draw_Node* node, const Gx_Tran& t);
  void draw(HDC hdc, const Gx_Tran& t) override;
  bool refers_to(const YM_Drawable* e) const override;
  bool refers_to_entities() const override { return node_ != nullptr; }
  YM_Draw_Node* node() const { return node_; }
  const Gx_Tran& transform() const { return tran_; }

 private:
  YM_Draw_Node* node_ = nullptr;
  Gx_Tran tran_;
};
