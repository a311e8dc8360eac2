#pragma once
// YM_Arc_Text (object id 4, object type 7): a text laid along a circular arc. Every
// character becomes a single-line text (YM_Text) of its own whose base point sits on a
// circle about the arc's centre and whose angle follows the arc: outside or inside the
// arc, reading clockwise or (turned by half a turn) counter-clockwise, from one end of
// the arc, spread over it or centred on it. Units: drawing units, angles in radians
// counter-clockwise from +X.
//
// Ownership: the arc text owns its text, its style name and the character texts in
// text_list. The characters exist only between one build and the next: every build_draw
// deletes them and makes new ones with undo recording paused, so that only the arc text
// itself is in the history and no history step ever points at a character. They take
// the arc text's colour and display width.
//
// Alignment (att): 1 from one end (the arc's end, or its start when turned), 2 from the
// other end (the first character nearest the arc's start, or its end when turned), 4
// spread over the arc, 8 centred on the middle of the arc; any other value leaves the
// characters at the origin.
//
// Input that gives no characters (documented result, nothing is placed): no text or an
// empty one; a radius that is not above 0; a baseline radius that is not above 0; any of
// the centre, angles, radius, offsets, gap, height or width factor not finite, or a
// layout that comes out not finite (an offset over a radius near 0). The box is then the
// degenerate box at the centre (the origin when the centre is not finite). A
// character wider than twice the baseline radius takes half a turn (its half angle is
// capped at a quarter turn).
//
// Undo: the property writers and translate take a full snapshot (bakup) first; the plain
// accessors record nothing.
//
// Virtual slots: the root's thirteen, then 13 pick, 14 build_draw, 15 draw_key_point
// (nothing), 16 draw, 17 translate, 18 rebuild (nothing).

#include "core/ym_object_list.h"
#include "entities/ym_drawable.h"

class YM_Draw_Lines_Sets;
class YM_Text;

class YM_Arc_Text : public YM_Drawable {
 public:
  // Alignment codes (att).
  static constexpr unsigned long kFromEnd = 1;
  static constexpr unsigned long kFromStart = 2;
  static constexpr unsigned long kSpread = 4;
  static constexpr unsigned long kCentred = 8;

  // Centre at the origin, angles and radius 0, no text, no style name, gap 0, not
  // reversed, outside, not turned, spread (4), offsets 0, height 0.425, width factor 1.
  YM_Arc_Text();
  // The same with these values; both strings are copied (null: none). Nothing is built.
  YM_Arc_Text(const Gx_Pt& centre, double start_angle, double end_angle, double radius,
              const char* style_name, const char* text);
  // Copies take the values of the fields and copies of the text and the style name, but
  // no characters: a copy gets characters of its own from its own build_draw.
  YM_Arc_Text(const YM_Arc_Text& other);
  YM_Arc_Text& operator=(const YM_Arc_Text& other);
  // Deletes the characters, the text and the style name.
  ~YM_Arc_Text() override;

  YM_ID object_id() const override { return kIdArcText; }
  YM_Type object_type() const override { return kTypeText; }

  // A null target receives a new arc text (owned by the caller); an existing arc text is
  // overwritten in place (its characters stay until its next build). Centre, angles,
  // radius, style name, text, offsets, alignment, flags, gap, height, width factor and
  // the entity part are copied; characters are not. False (nothing copied) for a target
  // of another kind.
  bool copy_to(YM_Object*& target) override;

  // Property codes: ym_arc_text_code (core/ym_property_codes.h); every other code goes to
  // YM_Drawable.
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  const char* get_string(int code) override;
  // Writers: a snapshot first, then the value; nothing is rebuilt. A colour or display
  // width write also reaches the characters of the last build.
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  void set_point(long, const Gx_Pt&) override {}
  void set_string(long code, const char* value) override;

  // Slot 13: no hit without characters; else the first character's hit, in text order.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  // Slot 14: deletes the characters, makes one per character of the text (reversed when
  // asked), gives each the shared default style with this height and width factor,
  // places them along the arc and takes their common box.
  void build_draw() override;
  void draw_key_point(HDC, Gx_Qdc&, const Gx_Tran&) override {}
  // Slot 16: every character paints itself with the same arguments.
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  // Slot 17: a snapshot first; the centre is transformed; a turn of the transform (the
  // image of each end direction) turns the arc's angles, a mirror also swaps its ends so
  // that the arc still runs counter-clockwise (the characters stay readable); the uniform
  // scale factor multiplies radius, offsets, gap and height. With mode 1 a built arc text
  // is laid out again at once (characters and box follow); otherwise only the box moves
  // and the caller rebuilds.
  void translate(const Gx_Tran& tran, short mode) override;
  void rebuild(YM_Drawing*) override {}

  // Kept for the host; they do nothing.
  bool ttf_to_lines(YM_Drawing*) { return true; }
  void text_2_ptsets(YM_Draw_Lines_Sets*) {}
  void get_pt_and_angle(int, Gx_Pt&, double&) {}

  // Plain reads and writes, no undo records, no rebuild.
  const Gx_Pt& center_pos() const { return center_pos_; }
  void center_pos(const Gx_Pt& p) { center_pos_ = p; }
  double start_angle() const { return start_angle_; }
  void start_angle(double a) { start_angle_ = a; }
  double end_angle() const { return end_angle_; }
  void end_angle(double a) { end_angle_ = a; }
  double radius() const { return radius_; }
  void radius(double r) { radius_ = r; }
  double space() const { return space_; }
  void space(double s) { space_ = s; }
  bool reverse() const { return reverse_; }
  void reverse(bool on) { reverse_ = on; }
  bool outside() const { return outside_; }
  void outside(bool on) { outside_ = on; }
  bool rotate180() const { return rotate180_; }
  void rotate180(bool on) { rotate180_ = on; }
  unsigned long att() const { return att_; }
  void att(unsigned long a) { att_ = a; }
  double arc_offset() const { return arc_offset_; }
  void arc_offset(double d) { arc_offset_ = d; }
  double left_offset() const { return left_offset_; }
  void left_offset(double d) { left_offset_ = d; }
  double right_offset() const { return right_offset_; }
  void right_offset(double d) { right_offset_ = d; }
  double height() const { return height_; }
  void height(double h) { height_ = h; }
  double width_scale() const { return width_scale_; }
  void width_scale(double w) { width_scale_ = w; }
  // The text (NUL-terminated GBK), owned; null when there is none.
  const char* str() const { return str_; }
  // Replaces the text by a copy (null: none).
  void str(const char* text);
  // The style name, owned; null when there is none. It selects nothing: every character
  // takes the shared default style.
  const char* text_name() const { return text_name_; }
  void text_name(const char* name);
  // The character texts of the last build, in text order (owned).
  YM_Object_List& text_list() { return text_list_; }
  const YM_Object_List& text_list() const { return text_list_; }

 private:
  // The first character of the last build, or null.
  YM_Text* first_char_() const;
  bool placeable_() const;
  double baseline_radius_() const;
  void make_chars_();
  // False when the layout comes out not finite.
  bool place_chars_();
  void collapse_box_();

  YM_Object_List text_list_;  // owned YM_Text characters
  double start_angle_ = 0.0;
  double end_angle_ = 0.0;
  double radius_ = 0.0;
  Gx_Pt center_pos_;
  char* str_ = nullptr;        // owned
  char* text_name_ = nullptr;  // owned
  double space_ = 0.0;
  bool reverse_ = false;
  bool outside_ = true;
  bool rotate180_ = false;
  unsigned long att_ = kSpread;
  double arc_offset_ = 0.0;
  double left_offset_ = 0.0;
  double right_offset_ = 0.0;
  double height_ = 0.425;
  double width_scale_ = 1.0;
};
