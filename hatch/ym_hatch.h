#pragma once
// YM_Hatch: the drawing entity that fills an area bounded by closed loops with the hatch
// lines of its pattern (the scan-line fill of YM_Hatch_Type), one solid colour, or a
// two-colour gradient. object_id 44, object_type 6 (geometry).
//
// Owns: its boundary loops (Gx_Loop*), its pattern (YM_Hatch_Type), both point-set lists
// and its gradient name.
//
// Virtual slots overridden (order of YM_Geom): destructor, object_id, copy_to, get_point,
// get_real, get_int, get_string, set_real, set_int, set_point (nothing), set_string, pick,
// build_draw, draw_key_point, draw, translate, rebuild (nothing).
//
// Property codes (ym_hatch_code; every other code goes to YM_Geom / YM_Drawable):
//   point  -3, -4  box centre
//   real   -123 / -102 pattern scale / angle (written without a step); -101 / -100 area /
//          length of the first loop (0 without loops); other writes are ignored
//   int    -218 pattern type (written without a step); other writes go to the base,
//          which records a snapshot first
//   string -308 pattern name; -313 null; writes: -312 the definition-text rule, -308 the
//          special-name rule; every write then goes to the base writer too
//
// Painting: a gradient hatch clips to its loops (even-odd) and fills its box by
// gradient name ("HEMISPHERICAL"/"CURVED" vertical, "INV..." swapped, "CYLINDER" two
// halves, "INVCYLINDER" swapped, anything else, a missing name included, horizontal)
// through GradientFill of msimg32.dll, loaded by the first hatch and freed with the
// last. Without GradientFill a gradient hatch paints a solid fill of its first colour.
// A solid hatch fills its loops as one path (holes stay open) and strokes their
// outlines; a pattern hatch paints its hatch lines in pairs of crossings. A hatch whose
// pattern name has no 8-bit text paints nothing.
//
// copy_to copies every field (loops, pattern, solid and gradient settings, base point,
// type, scale and angle), so snapshots, mirrors and clones keep their kind; a target of
// another class is refused (false). Loop
// records (GetLoopData) are written in the C locale.

#include <string>

#include "entities/ym_geom.h"
#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_void_list.h"

class Gx_Loop;

class YM_Hatch : public YM_Geom {
 public:
  YM_Hatch();
  explicit YM_Hatch(int);
  ~YM_Hatch() override;
  YM_Hatch(const YM_Hatch&) = delete;
  YM_Hatch& operator=(const YM_Hatch&) = delete;

  YM_ID object_id() const override { return kIdHatch; }
  bool copy_to(YM_Object*& target) override;
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  const char* get_string(int code) override;
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  void set_point(long, const Gx_Pt&) override {}
  void set_string(long code, const char* value) override;
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  void build_draw() override;
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  void translate(const Gx_Tran& tran, short mode) override;
  void rebuild(YM_Drawing*) override {}

  int type() const { return type_; }
  void type(int t) { type_ = t; }
  void set_type(int t) { type_ = t; }
  Gx_Pt base_pos() const { return base_pos_; }
  void base_pos(const Gx_Pt& p) { base_pos_ = p; }
  Gx_Void_List& loop_list() { return loop_list_; }
  // Adds a loop (Gx_Loop*), owned from now on.
  void loop_add(void* loop) {
    if (loop) loop_list_.add(loop);
  }
  YM_Hatch_Type* get_hatchtype() { return pattern_; }
  bool solidfill() const { return solidfill_; }
  void set_solidfill(bool s) { solidfill_ = s; }
  bool is_gradient() const { return is_gradient_; }
  void is_gradient(bool g) { is_gradient_ = g; }
  long gradient_color0() const { return gradient_color0_; }
  void gradient_color0(long c) { gradient_color0_ = c; }
  long gradient_color1() const { return gradient_color1_; }
  void gradient_color1(long c) { gradient_color1_ = c; }
  double gradient_angle() const { return gradient_angle_; }
  void gradient_angle(double a) { gradient_angle_ = a; }
  double gradient_shift() const { return gradient_shift_; }
  void gradient_shift(double s) { gradient_shift_ = s; }
  // Null when none was set.
  const char* gradient_name() const {
    return has_gradient_name_ ? gradient_name_.c_str() : nullptr;
  }
  // A null text is ignored.
  void gradient_name(const char* text);
  double scale() const { return scale_; }
  void scale(double s) { scale_ = s; }
  double angle() const { return angle_; }
  void angle(double a) { angle_ = a; }
  Gx_Void_List& GetPtSets_List() { return ptsets_list_; }
  Gx_Void_List& ptsets_list() { return ptsets_list_; }
  Gx_Void_List& GetPtSets_List_My() { return fill_list_; }

  // Deletes every loop of fewer than 2 vertices.
  void deal_loop_list();
  // The node of the first loop containing every loop (the outer boundary), or null.
  Gx_Void_Node* get_max_loop();
  void draw_solid(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view);
  long GetLoopCount() const;
  long GetSLoopCount() const;
  double GetHtAngle() const { return pattern_->angle(); }
  double GetHtScale() const { return pattern_->scale(); }
  // "PU x,y,z," for each loop's first vertex, "PD x,y,z," for the others (three decimals,
  // C locale); a new NUL-terminated text the caller deletes (delete[]).
  char* GetLoopData() const;
  void preview_hatch(HDC, const RECT&) {}

 private:
  void copy_loops_to(YM_Hatch& target) const;
  void clear_fill();
  bool has_name() const;
  void draw_gradient(HDC dc, const Gx_Tran& view);
  void draw_pattern(HDC dc, const Gx_Tran& view);

  Gx_Void_List loop_list_;  // Gx_Loop*, owned
  int type_ = 0;
  bool solidfill_ = false;
  double scale_ = 1.0;
  double angle_ = 0.0;
  Gx_Pt base_pos_;
  YM_Hatch_Type* pattern_ = nullptr;  // owned
  Gx_Void_List ptsets_list_;          // Gx_Pt_Sets*, owned
  Gx_Void_List fill_list_;            // Gx_Pt_Sets*, owned
  bool is_gradient_ = false;
  long gradient_color0_ = 0;
  long gradient_color1_ = 0;
  double gradient_angle_ = 0.0;
  std::string gradient_name_;
  bool has_gradient_name_ = false;
  double gradient_shift_ = 0.0;
  std::string string_buf_;  // answer of get_string
};
