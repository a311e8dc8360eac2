#pragma once
// YM_Mtext (object id 97, object type 7): multi-line text. A formatted GBK string with
// inline format codes (text/ym_mtext_parse.h) is cut into pieces; every piece becomes a
// single-line text (YM_Text) with its own style, and the pieces are laid out in lines
// below the insertion point, optionally wrapped at a width, aligned by an attachment
// point (1-3 top, 4-6 middle, 7-9 bottom; left, centre, right), spaced by a line-spacing
// rule and turned about the insertion point by `direction`.
//
// Owns: the pieces (YM_Text*, made with undo recording paused and remade by every build),
// a private style (the defaults of the pieces), a fill pattern (YM_Hatch_Type, painted
// after the pieces), the formatted string and the plain text.
//
// Building (build_draw): pieces are parsed from a copy of the formatted string from which
// the first group's opening codes are dropped ("{\H5;big}" parses "big}"); the stored
// string is never changed. Each piece is measured once at the origin: its placed width is
// the width its glyphs occupy (the laid-out line between its corners plus the style's
// column distance; for a piece of blanks, the font's blank advance plus the column
// distance per blank) and its box width is the laid-out line's extent; both are taken
// in the piece's own frame, so a piece style angle does not distort them. Pieces are then
// moved into place.
//
// Bad values: a non-finite insertion point, default height, width, box size or line-spacing
// factor, or values whose layout leaves the finite range, build no pieces (the plain text
// is made; the box stays as it was).
//
// Pieces in a TrueType face (\f) are stroked from the face's outlines (YM_Text::build_draw);
// every other piece by the stroke-font builder (YM_Text::build_draw0).
//
// Direction: the angle of `direction` taken as a unit vector; a zero (or non-finite)
// vector is the angle 0. get_real(-102) reads it in [0, 2 pi); set_real(-102, a) stores
// (cos a, sin a, 0).
//
// Transforms (translate): the insertion point moves; a turning transform turns the
// direction; a uniform scale multiplies the default height, the wrapping and box sizes,
// the style height and every height a "\H" code sets (through a code-height factor, kept
// and copied with the text), so a scaled text keeps its proportions. Mode 1 also moves the
// pieces and the box. Every writer and translate take an undo snapshot (bakup) first.
//
// Painting: pieces other than line breaks paint themselves (the surface colour set to the
// piece colour first), then the fill pattern paints.
//
// Selection: a crossing rectangle takes a multi-line text when the strokes of one of its
// pieces reach into the box (the single-line text rule, piece by piece); the test is
// registered with the selection code (ym_set_rect_select_test).
//
// Property strings -303 and -307 read the file names of the own style's libraries.
//
// Copies: only through copy_to; the copy constructor and assignment are deleted, since a
// multi-line text owns its pieces, style, pattern and strings.

#include <string>
#include <vector>

#include "entities/ym_drawable.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_void_list.h"

class YM_Hatch_Type;
class YM_Mouse_Tool;
class YM_Text;
class YM_Text_Style;

class YM_Mtext : public YM_Drawable {
 public:
  YM_Mtext();
  // A copy of string (null: none); nothing is built.
  YM_Mtext(const Gx_Pt& pos, const char* string);
  YM_Mtext(const YM_Mtext&) = delete;
  YM_Mtext& operator=(const YM_Mtext&) = delete;
  ~YM_Mtext() override;

  YM_ID object_id() const override { return kIdMtext; }
  YM_Type object_type() const override { return kTypeText; }
  bool copy_to(YM_Object*& target) override;

  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  const char* get_string(int code) override;
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  void set_point(long code, const Gx_Pt& p) override;
  void set_string(long code, const char* value) override;

  // Slot 13: the snapping pick answers no hit.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  void build_draw() override;
  void draw_key_point(HDC, Gx_Qdc&, const Gx_Tran&) override {}
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  void translate(const Gx_Tran& tran, short mode) override;
  void rebuild(YM_Drawing*) override {}
  // Slot 19: no hit.
  virtual bool pick(Gx_Pt cursor, Gx_Pt& snapped);
  // Slot 20: each piece's pick in order; true at the first hit (its snap point and type).
  virtual bool pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
                    int& snap_type, int& sub_type, YM_Mouse_Tool* tool);

  // ---- string ----------------------------------------------------------------------
  // Replaces the formatted string with a copy (null: none).
  void string(const char* text);
  // The formatted string, null when there is none.
  const char* string() const { return has_string_ ? string_.c_str() : nullptr; }
  // The plain text of the last build (null before the first).
  const char* gettext() const { return has_plain_ ? plain_.c_str() : nullptr; }
  // Replaces every "\P" of the formatted string by CR LF, in place.
  void convert_mtext_string();

  // ---- plain accessors (no undo records) ---------------------------------------------
  const Gx_Pt& text_pos() const { return text_pos_; }
  void set_text_pos(const Gx_Pt& p) { text_pos_ = p; }
  double width() const { return width_; }
  void set_width(double w) { width_ = w; }
  double base_ht() const { return base_ht_; }
  void set_base_ht(double h) { base_ht_ = h; }
  int linespacing_style() const { return linespacing_style_; }
  void set_linespacing_style(int s) { linespacing_style_ = s; }
  double linespacing_factor() const { return linespacing_factor_; }
  void set_linespacing_factor(double f) { linespacing_factor_ = f; }
  char attachpt() const { return attachpt_; }
  void set_attachpt(char a) { attachpt_ = a; }
  char drawdir() const { return drawdir_; }
  void set_drawdir(char d) { drawdir_ = d; }
  double box_height() const { return box_height_; }
  void set_boxht(double h) { box_height_ = h; }
  double box_width() const { return box_width_; }
  void set_boxwid(double w) { box_width_ = w; }
  bool backword() const { return backword_; }
  void backword(bool b) { backword_ = b; }
  const Gx_Vec& direction() const { return direction_; }
  void direction(const Gx_Vec& d) { direction_ = d; }
  // The factor applied to every height a "\H" code sets (1 until a scaling transform).
  double code_height_scale() const { return code_height_scale_; }
  Gx_Void_List& text_list() { return text_list_; }
  YM_Text_Style* text_style() const { return text_style_; }
  YM_Hatch_Type* htype() const { return htype_; }

  // Renews the shared default style g_text_style (refilled in place, so that holders keep
  // a valid pointer) and copies it into the own style. Both arguments are ignored; false.
  bool init_text_style(YM_Drawing& drawing, const char* name);

  // The parser (pieces from the formatted string) and the layout (see the file comment).
  void deal_string();
  void set_base_point();

  // The angle of direction in [0, 2 pi); 0 for a zero or non-finite direction.
  double direction_angle() const;

 private:
  struct Measure {
    YM_Text* text;
    double advance;    // width placed
    double box_width;  // extent of the laid-out line
    double height;
    bool line_break;
    bool blank;  // a piece of spaces
  };
  void delete_pieces();
  YM_Text* create_text(const char* text, double height, double width_factor, long colour,
                       const std::string& font, bool ttf);
  void stroke(YM_Text& piece);
  Measure measure(YM_Text& piece);
  void place(Measure& m, double x, double y);

  Gx_Void_List text_list_;  // YM_Text*, owned
  std::vector<Measure> measures_;
  Gx_Pt text_pos_;
  YM_Text_Style* text_style_ = nullptr;  // owned
  YM_Hatch_Type* htype_ = nullptr;       // owned
  double width_ = 0.0;
  double base_ht_ = 2.5;
  int linespacing_style_ = 1;
  double linespacing_factor_ = 1.0;
  char attachpt_ = 1;
  char drawdir_ = 5;
  double box_height_ = 0.0;
  double box_width_ = 0.0;
  std::string string_;
  bool has_string_ = false;
  std::string plain_;
  bool has_plain_ = false;
  bool backword_ = false;
  Gx_Vec direction_;
  double code_height_scale_ = 1.0;
};

// The crossing-selection test of multi-line texts (see the file comment).
bool ym_mtext_rect_test(YM_Drawable& e, const Gx_Rect& box);
