#pragma once
// YM_Dimension (object id 22, object type 7): measures a distance, a diameter, a radius or
// an angle between given points and shows it as extension lines, a dimension line or arc,
// filled arrowheads and a measurement text, in the colours and sizes of the dimension
// style it owns. The kind is the low three bits of flag():
//
//   kind  measures                     points read
//   0     linear, horizontal/vertical  dim_pt2, dim_pt3 (measured), definition_pt (on the
//                                      dimension line), text_mid
//   1     aligned                      dim_pt2, dim_pt3, definition_pt (end of the line on
//                                      dim_pt3's side), text_mid
//   2     angle between two lines      dim_pt2-dim_pt3 (line 1), definition_pt-dim_pt4
//                                      (line 2), arcdef_pt (a point of the arc)
//   3     diameter                     definition_pt, dim_pt4 (ends), text_mid
//   4     radius                       definition_pt (centre), dim_pt4 (on the circle),
//                                      text_mid
//   5     angle by three points        dim_pt4 (vertex), dim_pt2, dim_pt3 (one point on
//                                      each leg), definition_pt (a point of the arc)
// Kinds 6 and 7 build nothing. Lengths are drawing units, angles (kinds 2, 5) degrees.
//
// Display tree (build_draw): a YM_Draw_Nodes root owning the nodes; the seven node
// pointers point into it (not owned): extension lines in color[0], the text in color[1],
// the dimension line or arc, the tail of an outside diameter and the arrowheads in
// color[2]. The entity's own colour and line type do not apply. Nothing is built (no
// node, empty box at the origin) for parallel lines in kind 2, a text exactly on the
// circle in kinds 3 and 4, coincident legs in kind 5, kinds 6 and 7, and points that are
// not finite or give values that are not (a node never holds NaN or infinity).
//
// Angles are taken as the angle of the normalised direction, in [0, 2pi). Kind 2: the
// sector holding arcdef_pt, a sector starting at arcdef_pt's direction when it lies on
// one of the four line directions (never a full circle). Arcs get one point per 3
// degrees of sweep, at least 18 in kind 2 and at least 2 in kind 5.
//
// Measurement text: the measurement with int_val[4] decimals, clamped to kMaxDecimals,
// always with a decimal point (never the process locale's comma); kNonFiniteText for a
// measurement that is not finite. Kind 3 prefixes the diameter escape "%%C" (inside and
// outside), kind 4 "R". The text is stroked by shxtext_to_ptsets with the style's text
// style, centred; when the style has no usable font the text node stays empty and the
// width used to place diameter and radius texts is 0.
//
// Block form: block_name binds a block by name; the dimension then owns an insert of it
// and is shown, picked and boxed only through it. The insert (and the style) are made
// with recording paused, so that only the dimension's own steps are recorded.
//
// Property codes: real -129 the measurement (read); -102, -111, -112, -113, -115 read 0.0,
// a write records a snapshot and is ignored; int 34 (write) sets the decimals without
// undo. Other codes go to YM_Drawable. set_point and set_string do nothing.
//
// Undo: every setter, set_real, translate and block_name record a full snapshot first;
// copy_to writes the fields directly (snapshots and their replay copy every field: the
// points, reals, kind, measurement, strings, the style's values and the insert).
//
// Copies: the copy constructor and assignment are deleted (a member-wise copy would
// share the style, the insert and the display tree); copies go through copy_to.
#include "core/ym_string.h"
#include "dimension/ym_dim_style.h"
#include "entities/ym_drawable.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_rect.h"

class YM_Draw_Lines_Sets;
class YM_Draw_Node;
class YM_Draw_Nodes;
class YM_Draw_Solid;
class YM_Insert;

class YM_Dimension : public YM_Drawable {
 public:
  // Upper bound of the decimals of the measurement text: the text stays far below its
  // 480-character buffer for every double, and a double has no more digits to show.
  static constexpr int kMaxDecimals = 16;
  static constexpr int kTextBufferSize = 480;
  // The measurement text of a value that is not finite.
  static constexpr const char* kNonFiniteText = "?";
  // The snap types of pick: the text, and the extension and dimension lines.
  static constexpr int kSnapText = 82;
  static constexpr int kSnapLine = 63;
  // Code of set_int that sets the decimals.
  static constexpr int kDecimalsCode = 34;

  YM_Dimension();
  YM_Dimension(const YM_Dimension&) = delete;
  YM_Dimension& operator=(const YM_Dimension&) = delete;
  ~YM_Dimension() override;

  YM_ID object_id() const override { return kIdDimension; }
  YM_Type object_type() const override { return kTypeText; }
  // A null target receives a new dimension. Every field is written directly: strings,
  // points, reals, kind, measurement, the style's values (its text style included) and
  // the insert (the target's becomes a copy of this one's, or none). Then the drawable
  // part. The target's display is rebuilt by the caller. True; false for a target that is
  // not a dimension.
  bool copy_to(YM_Object*& target) override;
  double get_real(int code) const override;
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  void set_point(long code, const Gx_Pt& value) override;
  void set_string(long code, const char* value) override;
  // Through the insert when there is one. Otherwise the text node (type 82, snapped =
  // text_mid), then the extension lines and the dimension line (type 63, the point the
  // node snapped to); the first hit answers 1, none 0.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  void build_draw() override;
  // Square grips (half size 3) at text_mid; kinds 0 and 1 also at dim_pt3 and dim_pt2,
  // kind 2 at the start of each extension line. Onto dc, else the surface's memory DC.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // The insert's draw with an insert; otherwise the display tree onto dc, or into the
  // surface when dc is null.
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  // Records a snapshot, then the seven points times tran, and the insert (both modes).
  // Mode 1 also moves the nodes, angular_center and the box.
  void translate(const Gx_Tran& tran, short mode) override;
  void rebuild(YM_Drawing* drawing) override;

  // ---- accessors (setters record a snapshot first; none rebuilds) -----------------------
  Gx_Pt definition_pt() const { return definition_pt_; }
  void definition_pt(const Gx_Pt& p);
  Gx_Pt text_mid() const { return text_mid_; }
  void text_mid(const Gx_Pt& p);
  Gx_Pt insert_pt() const { return insert_pt_; }
  void insert_pt(const Gx_Pt& p);
  Gx_Pt dim_pt2() const { return dim_pt2_; }
  void dim_pt2(const Gx_Pt& p);
  Gx_Pt dim_pt3() const { return dim_pt3_; }
  void dim_pt3(const Gx_Pt& p);
  Gx_Pt dim_pt4() const { return dim_pt4_; }
  void dim_pt4(const Gx_Pt& p);
  Gx_Pt arcdef_pt() const { return arcdef_pt_; }
  void arcdef_pt(const Gx_Pt& p);
  double leader_len() const { return leader_len_; }
  void leader_len(double v);
  double dim_angle() const { return dim_angle_; }
  void dim_angle(double v);
  double hor_dir() const { return hor_dir_; }
  void hor_dir(double v);
  double oblique_angle() const { return oblique_angle_; }
  void oblique_angle(double v);
  double text_angle() const { return text_angle_; }
  void text_angle(double v);
  double block_angle() const { return block_angle_; }
  void block_angle(double v);
  double measurement() const { return measurement_; }
  void measurement(double v);
  // The kind byte (hides YM_Drawable::flag, the status flag: reach that through
  // YM_Drawable).
  unsigned char flag() const { return flag_; }
  void flag(unsigned char f);
  int kind() const { return flag_ & 7; }
  YM_String& dim_text() { return dim_text_; }
  void dim_text(const char* text);
  YM_String& pseundo_blk() { return pseundo_blk_; }
  // Stores the name only.
  void pseundo_blk(const char* name);
  YM_String& dimstyle_name() { return dimstyle_name_; }
  YM_Insert* insert() const { return insert_; }
  YM_Dim_Style& dim_style() { return *dim_style_; }
  const YM_Dim_Style& dim_style() const { return *dim_style_; }
  // Does nothing.
  void dim_style(YM_Drawing& drawing, const char* name);
  Gx_Pt angular_center() const { return angular_center_; }

  // The nodes of the last build (null when not built).
  YM_Draw_Lines_Sets* text_node() const { return text_node_; }
  YM_Draw_Lines_Sets* ext_line_node1() const { return ext_line_node1_; }
  YM_Draw_Lines_Sets* ext_line_node2() const { return ext_line_node2_; }
  YM_Draw_Lines_Sets* dim_line_node1() const { return dim_line_node1_; }
  YM_Draw_Lines_Sets* dim_line_node2() const { return dim_line_node2_; }
  YM_Draw_Solid* arrow_node1() const { return arrow_node1_; }
  YM_Draw_Solid* arrow_node2() const { return arrow_node2_; }

  // With a non-null name: records a snapshot, stores the name in pseundo_blk and looks
  // the block up in drawing; when found, a new insert of it (at the origin, angle 0,
  // scales 1, 1, 0) replaces the dimension's insert. A name no block has keeps the insert.
  void block_name(const char* name, YM_Drawing& drawing);

  // ---- node makers: each builds one node in the style's colour, appends it to nodes and
  // answers it ----------------------------------------------------------------------------
  // Extension line from P towards Q: the single point P and the segment from P + u * gap
  // to Q + u * beyond (u = unit(Q - P)). Null when P and Q coincide within resabs.
  YM_Draw_Lines_Sets* create_dim_bounder_line_drawnode(const Gx_Pt& from, const Gx_Pt& to,
                                                       YM_Draw_Nodes& nodes);
  // The segment P, Q; null when they coincide within resabs.
  YM_Draw_Lines_Sets* create_dim_line_drawnode(const Gx_Pt& from, const Gx_Pt& to,
                                               YM_Draw_Nodes& nodes);
  // The arc (centre, radius) counter-clockwise from a0 to a1 in `count` points (at least 2).
  YM_Draw_Lines_Sets* create_dim_arc_drawnode(double start_angle, double end_angle,
                                              const Gx_Pt& centre, double radius, int count,
                                              YM_Draw_Nodes& nodes);
  // The filled triangle T, B + s * L / 3, B - s * L / 3 with B = T + d * L (L = the arrow
  // length, s = unit(d x Z)); d points from the tip back into the line.
  YM_Draw_Solid* create_dim_arrow_drawnode(const Gx_Pt& tip, const Gx_Vec& dir,
                                           YM_Draw_Nodes& nodes);
  // The text stroked at P + n * offset along d (n its left normal), turned by pi when it
  // would read upside down (angle in (pi/2, 3pi/2]).
  YM_Draw_Lines_Sets* create_dim_text_drawnode(const char* text, const Gx_Pt& position,
                                               const Gx_Vec& dir, YM_Draw_Nodes& nodes);
  // Does nothing.
  void draw_boundary_lines(HDC dc, Gx_Qdc& qdc, Gx_Tran& view);
  void draw_dim_text(HDC dc, Gx_Qdc& qdc, Gx_Tran& view);

  // The measurement text without prefix (see the file comment), into out (at least
  // kTextBufferSize bytes); answers out.
  char* get_dim_dec_string(char* out) const;

 private:
  // The extension line of kind 2 from the nearest of A, B (or the intersection K) to P.
  YM_Draw_Lines_Sets* deal_with_angular_dimension(const Gx_Pt& arc_end, const Gx_Pt& a,
                                                  const Gx_Pt& b, const Gx_Pt& centre,
                                                  YM_Draw_Nodes& nodes);
  void forget_nodes_();
  void build_linear_(YM_Draw_Nodes& root);
  void build_aligned_(YM_Draw_Nodes& root);
  void build_two_lines_(YM_Draw_Nodes& root);
  void build_diameter_radius_(YM_Draw_Nodes& root);
  void build_three_points_(YM_Draw_Nodes& root);
  // Width of the text stroked at the origin at angle 0; 0 when stroking fails.
  double text_width_(const char* text);
  // Replaces the insert (deleting the old one); takes ownership.
  void set_insert_(YM_Insert* insert);

  YM_String dim_text_;
  YM_String pseundo_blk_;
  YM_String dimstyle_name_;
  Gx_Pt definition_pt_;
  Gx_Pt text_mid_;
  Gx_Pt insert_pt_;
  Gx_Pt dim_pt2_;
  Gx_Pt dim_pt3_;
  Gx_Pt dim_pt4_;
  Gx_Pt arcdef_pt_;
  double leader_len_ = 0.0;
  double dim_angle_ = 0.0;
  double hor_dir_ = 0.0;
  double oblique_angle_ = 0.0;
  double text_angle_ = 0.0;
  double block_angle_ = 0.0;
  unsigned char flag_ = 0;
  double measurement_ = 0.0;
  YM_Insert* insert_ = nullptr;        // owned
  YM_Dim_Style* dim_style_ = nullptr;  // owned
  YM_Draw_Lines_Sets* text_node_ = nullptr;
  YM_Draw_Lines_Sets* ext_line_node1_ = nullptr;
  YM_Draw_Lines_Sets* ext_line_node2_ = nullptr;
  YM_Draw_Lines_Sets* dim_line_node1_ = nullptr;
  YM_Draw_Lines_Sets* dim_line_node2_ = nullptr;
  YM_Draw_Solid* arrow_node1_ = nullptr;
  YM_Draw_Solid* arrow_node2_ = nullptr;
  Gx_Pt angular_center_;
};

// The exact test of a crossing rectangle selection for dimensions: the text middle point
// lies inside the box, bounds included. YM_Dimension's constructor registers it.
bool ym_dimension_rect_select_test(YM_Drawable& entity, const Gx_Rect& box);
