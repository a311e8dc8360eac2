#pragma once
// YM_Text: the single-line text entity (object id 88, object type 7): a GBK string placed
// at a base point and drawn with its own private copy of a text style. Its display node
// is a YM_Draw_Lines_Sets filled by the stroke-font builder, or by the TrueType builder
// when the style's main font is a TrueType library (text/ym_text_builders.h). It keeps
// the four corners of the laid-out line (left-bottom, right-bottom, right-top, left-top),
// which a host can move to refit the style (build_text_by_bound_pts).
//
// Ownership: the text owns its style (made with the text, with recording paused, and
// deleted with it) and its corner array; the style points at shared font libraries.
// Copies are deep: a copied text has its own style and its own corners.
//
// Property codes (ym_text_code; every other code goes to YM_Drawable):
//   point  -5 base point (read, write); -10 write: makes the corners from the box when
//          there are none, then moves the right-bottom corner; other point writes: none
//   real   -102 and -111 style angle; -112 height; -113 width factor; -115 oblique angle
//   string -301 the text; -303 main font (read: its name, else its file name; write:
//          resolved by file name); -307 big font (read only, as -303)
// Every writer of these codes takes a full snapshot (bakup) first, so undo restores the
// text; writers never rebuild the display. set_string then hands the code on to
// YM_Drawable::set_string.
//
// build_draw: box := the degenerate box at the base point; an empty string (or one with
// no 8-bit bytes) or a style without a main font drops the display node; otherwise a new
// YM_Draw_Lines_Sets (entity colour, owner this) is filled: TrueType main font through
// ttftext_to_ptsets, then points and box reflected in the horizontal line through the
// base point (and in the vertical one while g_x_dir is false), corners untouched; any
// other font through shxtext_to_ptsets with the corners and space_len, the corners stored
// also when the builder answered false. build_draw0 always takes the stroke-font path.
//
// translate: a transform that turns or mirrors sets the style angle to the direction of
// the image of the old base-line direction, in [0, 2 pi) (for a rotation: the old angle
// plus the turn); its uniform scale factor multiplies the height; base point and corners
// are transformed; with mode 1 the node's points and the box move too. The style bits
// stay.

#include "core/ym_string.h"
#include "entities/ym_drawable.h"
#include "platform/gx/gx_pt.h"

class YM_Drawing;
class YM_Text_Style;

class YM_Text : public YM_Drawable {
 public:
  // Base point at the origin, empty string, no corners, space_len 0, own style made by
  // the default style constructor.
  YM_Text();
  YM_Text(const Gx_Pt& base, const YM_String& text);
  // The same as the two-argument form; the further arguments are not used.
  YM_Text(const Gx_Pt& base, const YM_String& text, const Gx_Pt*, unsigned short,
          const unsigned short*, unsigned short, const unsigned short*);
  // Deep copies: a style and corners of the copy's own; the display node is not copied
  // (the copy has none until its build_draw). The root part records nothing.
  YM_Text(const YM_Text& other);
  YM_Text& operator=(const YM_Text& other);
  // Frees the corners and deletes the own style.
  ~YM_Text() override;

  YM_ID object_id() const override { return kIdText; }
  YM_Type object_type() const override { return kTypeText; }

  // Into an existing YM_Text: base point, the string (as 8-bit bytes), the own style's
  // values (YM_Text_Style::copy_to) and the corners (a copy of the four, or none when this
  // text has none: undo snapshots restore them); a null target gets a new YM_Text filled
  // the same way; then YM_Drawable::copy_to. flag and space_len are not copied. False
  // for a target of another class.
  bool copy_to(YM_Object*& target) override;

  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  const char* get_string(int code) override;
  void set_point(long code, const Gx_Pt& value) override;
  void set_real(long code, double value) override;
  void set_string(long code, const char* value) override;

  // No node: 0. Closer than tolerance to the base point: snapped := base point; else the
  // node's pick decides. A hit gives snap type 64 and 1.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  void build_draw() override;
  // The stroke-font build whatever the font kind (a TrueType main font gives no strokes);
  // the pieces of multi-line text are built with it.
  void build_draw0();
  // With a device context: the key-point mark (api_ym_draw_point style 0, half size 3)
  // at the base point; nothing without one.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // No node: nothing. Polygon fill mode winding for the call. Display width below 1: the
  // node paints itself (onto dc with its pen, else into the surface); 1 or more: a solid
  // pen of that width in the entity colour (complemented when it equals the view's
  // background) on the surface's DC when it has one, else on dc.
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  void translate(const Gx_Tran& tran, short mode) override;

  // Refits the own style to the corners and rebuilds: nothing without corners, with the
  // left-bottom and right-bottom corners within resabs, with an empty string or a height
  // that comes out 0 or not finite. height := distance of the left-bottom corner from
  // the top edge line; width factor := bottom edge length / (bytes * height); angle :=
  // direction of the bottom edge in [0, 2 pi); oblique := the lean of the left edge
  // from upright (the angle from the upright direction to the right-top minus
  // right-bottom edge, clockwise positive), in [0, 2 pi).
  void build_text_by_bound_pts();

  // Styles.
  YM_Text_Style& text_style() { return *text_style_; }
  const YM_Text_Style& text_style() const { return *text_style_; }
  // A non-null style is copied into the own style (YM_Text_Style::copy_to).
  void init_text_style(YM_Text_Style* style);
  // Renews the shared default style (ym_renew_default_text_style) and copies it into the
  // own style; answers false. Neither the drawing nor the name is consulted.
  bool init_text_style(YM_Drawing& drawing, const char* name);

  // Fields.
  const Gx_Pt& base_pos() const { return base_pos_; }
  void base_pos(const Gx_Pt& p) { base_pos_ = p; }
  YM_String& string() { return text_; }
  const YM_String& string() const { return text_; }
  void set_text(const YM_String& text) { text_ = text; }
  // The host's flag byte. It hides YM_Drawable's status accessors of the same name:
  // reach those through a YM_Drawable reference (or status()).
  unsigned char flag() const { return flag_; }
  void flag(unsigned char f) { flag_ = f; }
  // The four corners, or null.
  Gx_Pt* bound_pts() const { return bound_pts_; }
  // Replaces the corners by a new array of these four.
  void bound_pts(const Gx_Pt& lb, const Gx_Pt& rb, const Gx_Pt& rt, const Gx_Pt& lt);
  void delete_bound_pts();
  double space_len() const { return space_len_; }
  void space_len(double v) { space_len_ = v; }

 private:
  void make_style_();
  void build_(bool stroke_only);

  unsigned char flag_ = 0;
  Gx_Pt base_pos_;
  YM_String text_;
  YM_Text_Style* text_style_ = nullptr;  // owned
  Gx_Pt* bound_pts_ = nullptr;           // owned, four points
  double space_len_ = 0;
};

// The engine-owned default style: made on first use (with recording paused), refilled in
// place on every renewal with the name "DEFAULT_STYLE", fonts from g_default_fname and
// g_default_big_fname, height 8, width factor 1, oblique and angle 0, row and column
// distances 1; g_text_style then points at it. A style the host put into g_text_style is
// left alone (no longer pointed at). The object lives until the library unloads.
YM_Text_Style* ym_renew_default_text_style();
