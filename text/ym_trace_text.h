#pragma once
// YM_Trace_Text (object id 93, object type 7): path text. A text laid along a path entity
// (a line, multi-segment line, arc, circle, spline or any other geometric entity): the
// path is sampled into a polyline (pt_set), trimmed by start_offset and end_offset, and one
// single-line text (YM_Text) per character is placed on it at a fixed pitch, turned to the
// path's direction there. Alignment 4 fits the text to the trimmed path (pitch = (length -
// 0.8 x height x width factor) / k, k the character count, less one on an open path); any
// other alignment uses `space`, and `is_loop` then repeats the text until the path is full.
//
// Placing walks the trimmed polyline: the first character stands at its first point,
// turned to its first segment; the k-th further one at arc length k x pitch, turned to the
// segment that reaches that point. A pitch that is not positive and finite (alignment 4
// with one character on an open path, a zero space) places the first character only; at
// most kMaxCharacters characters are placed.
//
// The path: path(entity) sets it (the `owner` field of the entity base) and watches it the
// way the undo history watches objects, so when the path entity is destroyed the link is
// cleared and the last sampled pt_set stays. Without a path entity pt_set keeps the
// points the host gave (pt_set(points)).
//
// Style: without a style name every character copies the shared default style
// g_text_style as it is at the build; with one, the active drawing's style of that name
// (looked up at every use, so no pointer to a record is kept). When neither exists the
// shared default style is renewed first.
//
// Fill: when the pattern has a name (is_have_htype) the characters' outlines become
// closed loops filled with the pattern-line fill; the fill lines (their inside spans) and
// the outlines are painted instead of the characters.
//
// Owns: the characters (made with undo recording paused, remade by every build), the
// outline loops, the fill point sets, the pattern, the text and the style name.
// Writers (set_int, set_string) and translate take an undo snapshot first; the real
// writers do too. Copies: only through copy_to.

#include <memory>
#include <string>

#include "entities/ym_drawable.h"
#include "platform/gx/gx_pt_set.h"
#include "platform/gx/gx_void_list.h"

class YM_Hatch_Type;
class YM_Mouse_Tool;
class YM_Text_Style;

class YM_Trace_Text : public YM_Drawable {
 public:
  static constexpr int kMaxCharacters = 100000;

  YM_Trace_Text();
  YM_Trace_Text(const YM_Trace_Text&) = delete;
  YM_Trace_Text& operator=(const YM_Trace_Text&) = delete;
  ~YM_Trace_Text() override;

  YM_ID object_id() const override { return kIdTraceText; }
  YM_Type object_type() const override { return kTypeText; }
  bool copy_to(YM_Object*& target) override;

  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  const char* get_string(int code) override;
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  void set_point(long, const Gx_Pt&) override {}
  void set_string(long code, const char* value) override;

  // Slot 13: no hit.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  void build_draw() override;
  void draw_key_point(HDC, Gx_Qdc&, const Gx_Tran&) override {}
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  void translate(const Gx_Tran& tran, short mode) override;
  void rebuild(YM_Drawing*) override {}
  // Slot 19: each character's pick in order; true at the first hit.
  virtual bool pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
                    int& snap_type, int& sub_type, YM_Mouse_Tool* tool);

  // ---- path ------------------------------------------------------------------------
  // Sets (null: clears) the path entity, not owned, watched (see the file comment).
  void path(YM_Drawable* entity);
  YM_Drawable* path() const { return owner(); }

  // ---- text and style ----------------------------------------------------------------
  void str(const char* text);
  const char* str() const { return has_str_ ? str_.c_str() : nullptr; }
  // Stores a copy of the style name (null: none, the shared default style is used).
  void style_name(const char* name);
  const char* style_name() const { return has_style_name_ ? style_name_.c_str() : nullptr; }
  // The style the characters copy now (see the file comment); may be null.
  YM_Text_Style* text_style() const;

  // ---- plain accessors (no undo records) ---------------------------------------------
  double space() const { return space_; }
  void space(double v) { space_ = v; }
  double height() const { return height_; }
  void height(double v) { height_ = v; }
  double width_scale() const { return width_scale_; }
  void width_scale(double v) { width_scale_ = v; }
  double offset() const { return offset_; }
  void offset(double v) { offset_ = v; }
  double start_offset() const { return start_offset_; }
  void start_offset(double v) { start_offset_ = v; }
  double end_offset() const { return end_offset_; }
  void end_offset(double v) { end_offset_ = v; }
  bool rotate180() const { return rotate180_; }
  void rotate180(bool v) { rotate180_ = v; }
  bool backword() const { return backword_; }
  void backword(bool v) { backword_ = v; }
  bool is_loop() const { return is_loop_; }
  void is_loop(bool v) { is_loop_ = v; }
  unsigned long att() const { return att_; }
  void att(unsigned long v) { att_ = v; }
  double start_param() const { return start_param_; }
  void start_param(double v) { start_param_ = v; }
  double end_param() const { return end_param_; }
  void end_param(double v) { end_param_ = v; }
  // Copies the points.
  void pt_set(const Gx_Pt_Set& points);
  const Gx_Pt_Set& pt_set() const { return pt_set_; }
  Gx_Void_List& text_list() { return text_list_; }
  Gx_Void_List& outline_loops() { return outline_loops_; }
  Gx_Void_List& fill_ptsets() { return fill_ptsets_; }
  YM_Hatch_Type* htype() const { return htype_; }
  // The pattern exists and its name is neither empty nor begins with a blank.
  bool is_have_htype() const;

  // Called by the path watch when the path entity is destroyed.
  void path_gone();

 private:
  class Path_Watch;
  void delete_characters();
  void delete_fill();
  void sample_path();
  void rewatch();

  Gx_Void_List text_list_;  // YM_Text*, owned
  std::string str_;
  bool has_str_ = false;
  std::string style_name_;
  bool has_style_name_ = false;
  YM_Hatch_Type* htype_ = nullptr;  // owned
  double space_ = 0.0;
  bool rotate180_ = false;
  bool backword_ = false;
  unsigned long att_ = 4;
  double offset_ = 0.0;
  bool is_loop_ = false;
  double height_ = 0.425;
  double width_scale_ = 1.0;
  double start_offset_ = 0.0;
  double end_offset_ = 0.0;
  Gx_Pt_Set pt_set_;
  double start_param_ = 0.0;
  double end_param_ = 0.0;
  Gx_Void_List outline_loops_;  // Gx_Loop*, owned
  Gx_Void_List fill_ptsets_;    // Gx_Pt_Sets*, owned
  std::unique_ptr<Path_Watch> watch_;
};

// The crossing-selection test of path texts: the base point of some character lies in box.
bool ym_trace_text_rect_test(YM_Drawable& e, const Gx_Rect& box);
