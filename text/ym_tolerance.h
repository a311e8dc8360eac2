#pragma once
// YM_Tolerance (object id 94, object type 7): a geometric-tolerance feature control
// frame: a small table of rows and cells drawn from one code string. Units: drawing
// units; the angle in radians, counter-clockwise about +Z through the insertion point.
//
// The code: rows separated by line feeds, the cells of a row by "%%v"; a symbol group of
// nine bytes, "{\Fgdt;X}", draws its symbol X (the eighth byte) in the symbol font
// "gdt.shx"; everything else is plain text in the shared default text style. GBK text
// is read by characters: a trail byte that looks like "{", "%" or a line feed belongs to
// its character. A "{" with fewer than nine bytes before the end of the code is plain
// text; a run of plain text has no length limit.
//
// Layout (h = height): each row is 2h tall; the frame's top-left corner is at text_pos +
// (0, h). Cell texts stand on a baseline 0.5h above their row's bottom edge; the first
// starts one drawing unit right of the left edge; neighbouring texts are 0.32h apart, and
// a separator line stands 0.4h right of the text before it with the next text 0.4h right
// of it. Every row with a cell text gets a box of four lines from text_pos.x to its right
// edge (the last separator when the row ends with "%%v"); a row without any cell text
// keeps its 2h of height and draws nothing. The whole frame is turned by the angle about
// text_pos. The box (rect) covers the texts and the lines.
//
// Ownership: the frame owns its code and the items of its last build (cell texts in
// text_list, lines in line_list). Every build deletes the items and makes new ones with
// undo recording paused, so that only the frame is in the history and no history step
// points at an item; items are never added to a drawing or shared. They take the frame's
// colour and display width.
//
// Input that builds nothing (documented result: no items, the box degenerate at text_pos
// or at the origin when text_pos is not finite): no code or an empty one; a height, an
// angle or an insertion point that is not finite; a layout that comes out not finite (a
// height near the end of the double range).
//
// Undo: translate and the property writers take a full snapshot (bakup) first; the plain
// accessors record nothing.
//
// Virtual slots: the root's thirteen, then 13 pick, 14 build_draw, 15 draw_key_point
// (nothing), 16 draw, 17 translate, 18 rebuild (nothing), and one slot of its own:
// 19 pick (point, snapped). A frame is never hit.

#include "entities/ym_drawable.h"
#include "platform/gx/gx_void_list.h"

class YM_Text;

class YM_Tolerance : public YM_Drawable {
 public:
  // No items, text_pos at the origin, height 0, angle 0, no code.
  YM_Tolerance();
  // The same with text_pos = pos and a copy of the code (null: none).
  YM_Tolerance(const Gx_Pt& pos, const char* code);
  // The base part, text_pos, height, angle and a copy of the code; no items (the copy
  // makes its own in its build_draw).
  YM_Tolerance(const YM_Tolerance& other);
  YM_Tolerance& operator=(const YM_Tolerance& other);
  // Deletes the items and the code.
  ~YM_Tolerance() override;

  YM_ID object_id() const override { return kIdTolerance; }
  YM_Type object_type() const override { return kTypeText; }

  // A null target receives a new frame (text_pos, code, height, angle; owned by the
  // caller); an existing frame gets text_pos, a copy of the code (when this frame has
  // one), height and angle. Then the entity part. Items are not copied. False (nothing
  // copied) for a target of another kind.
  bool copy_to(YM_Object*& target) override;

  // The frame has no property codes of its own: every code is YM_Drawable's. The real
  // and string writers take a snapshot first (YM_Drawable's integer writer takes its
  // own); a colour or display width write also reaches the items of the last build.
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  void set_string(long code, const char* value) override;

  // Slot 13 and the frame's own slot: 0, a frame is never hit.
  char pick(const Gx_Pt&, Gx_Pt_List&, double, Gx_Pt&, int&, int&) override { return 0; }
  // Slot 14: deal_string, then the box of the items.
  void build_draw() override;
  void draw_key_point(HDC, Gx_Qdc&, const Gx_Tran&) override {}
  // Slot 16: nothing without a code; else every text, then every line, draws itself
  // with the same arguments.
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  // Slot 17: a snapshot first; text_pos is transformed, the angle turns by the turn of
  // the image of +X (a mirroring transform turns the frame, it does not mirror it), the
  // height is multiplied by the uniform scale factor. With mode 1 a built frame is laid
  // out again at once (items and box follow); otherwise only the box moves and the
  // caller rebuilds.
  void translate(const Gx_Tran& tran, short mode) override;
  void rebuild(YM_Drawing*) override {}
  virtual char pick(Gx_Pt, Gx_Pt&) { return 0; }

  // Rebuilds both item lists from the code (see the file comment).
  void deal_string();

  // Plain reads and writes: no undo record, no rebuild.
  const Gx_Pt& text_pos() const { return text_pos_; }
  void text_pos(const Gx_Pt& p) { text_pos_ = p; }
  double get_height() const { return height_; }
  void set_height(double h) { height_ = h; }
  double angle() const { return angle_; }
  void angle(double a) { angle_ = a; }
  // The code (NUL-terminated), owned; null when there is none.
  const char* string() const { return string_; }
  // Replaces the code by a copy (null: none).
  void string(const char* code);

  // The items of the last build (owned): YM_Text* and YM_Line* in layout order.
  const Gx_Void_List& text_list() const { return text_list_; }
  const Gx_Void_List& line_list() const { return line_list_; }

 private:
  void delete_items_();
  void collapse_box_();

  Gx_Void_List text_list_;  // owned YM_Text*
  Gx_Void_List line_list_;  // owned YM_Line*
  Gx_Pt text_pos_;
  double height_ = 0.0;
  double angle_ = 0.0;
  char* string_ = nullptr;  // owned
};
