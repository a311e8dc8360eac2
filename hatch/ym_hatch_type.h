#pragma once
// YM_Hatch_Type: a hatch pattern definition and the two fill engines that lay it over
// closed boundary loops.
//
// A pattern holds a type code, a name, a description, its definition lines (parallel line
// families: "angle,x0,y0,dx,dy[,dash...]"), a scale and an angle. It is not a drawing
// object: hatches, groups, multi-line text and path text each own one.
//
// The two fills:
//  - the scan-line fill (render_loops_to_ptsets_list_My, build_draw): hatch lines at the
//    whole part of `scale` in drawing units, at minus the whole part of `angle` degrees,
//    computed in 64-bit fixed point (1/10000 unit) with an edge table sorted by lower y
//    and an active edge list; even-odd over all loops, so inner loops make holes. One
//    point set per scan line, its points the crossings in ascending x of the scan frame
//    (points 0-1, 2-3 ... are the inside spans).
//  - the pattern-line fill (render_loops_to_ptsets_list): every definition line as a
//    family of lines, cut against the loops (see ym_hatch_pattern_fill.cpp).
//
// Lists and who paints them: `build_draw` puts the scan-line fill into the fill output
// list (fill_list()); `ptsets_list` is filled by owners and hosts. `draw` paints both:
// first every point set of ptsets_list as polylines (Gx_Pt_Sets::draw), then the spans
// of the fill output list (points taken in pairs), so a type that built its own fill
// shows it.
//
// Definition texts are outside input: any length, any bytes. Numbers are read in the C
// locale whatever the process locale; a token that is not a number reads as 0.
//
// Limits of a fill (documented results rather than unbounded work): vertices must be
// finite and within kMaxHatchCoord of the origin, and a fill lays at most kMaxHatchLines
// lines; beyond either the fill answers false, produces nothing and last_error() says
// why. A spacing of 0 or less (scale below 1 for the loop fill), or a non-finite scale or
// angle, gives no lines (true).

#include <cstdint>
#include <vector>

#include "core/ym_string.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/win_types.h"

class Gx_Loop;
class YM_Drawable;

// Largest |coordinate| a fill accepts, drawing units (10^15 fixed-point units).
inline constexpr double kMaxHatchCoord = 1.0e11;
// Most lines one fill lays (scan lines, or family lines of one definition line).
inline constexpr long long kMaxHatchLines = 200000;
// Fixed-point factor of the scan-line fill: units per drawing unit.
inline constexpr int kHatchFixedFactor = 10000;

// One fixed-point point of the scan-line fill; crossings compare x only.
struct MyPoint_X {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// One polygon edge prepared for scanning. (x1, y1) is the edge's first end, (x2, y2) its
// second end, possibly pulled in by one unit where the boundary goes on monotonically.
// k = dx/dy and b (x = y k + b) describe the edge's line; crossings are computed from the
// full edge (dx, dy) in extended precision, not from the rounded k and b, so they stay
// exact far from the origin.
struct SIDE {
  std::int64_t x1 = 0;
  std::int64_t y1 = 0;
  std::int64_t x2 = 0;
  std::int64_t y2 = 0;
  float k = 0.0f;
  float b = 0.0f;
  std::int64_t dx = 0;  // full edge: second end minus first end
  std::int64_t dy = 0;
};

class YM_Hatch_Type {
 public:
  YM_Hatch_Type();
  // Copies own their lines, loops and point sets (deep copies).
  YM_Hatch_Type(const YM_Hatch_Type& other);
  YM_Hatch_Type& operator=(const YM_Hatch_Type& other);
  virtual ~YM_Hatch_Type();

  // Copies type code, name, description, scale, saved values and angle into target and
  // REPLACES its definition lines by copies of this one's (so repeated copies never grow
  // a pattern). Null target: nothing, true. Copying onto itself changes nothing.
  bool copy_to(YM_Hatch_Type* target) const;
  void add_define_string(const YM_String& line);
  void add_define_string(const char* line);

  // The definition-text rule: "SOLID", "_SOLID", "VELTRA_OFFSET" or "VELTRA_LOOP" (any
  // case) becomes the name as passed and keeps the lines; any other text makes the name
  // "user_define" and replaces the lines by the text's ";"-separated non-empty pieces.
  // Null does nothing.
  void set_definition_text(const char* text);
  // The name rule: only the four special names (any case, stored as passed); anything
  // else, null included, leaves the name. Answers whether the name changed.
  bool set_special_name(const char* text);
  static bool is_special_name(const char* text);

  YM_String& name() { return name_; }
  const YM_String& name() const { return name_; }
  void name(const YM_String& n) { name_ = n; }
  YM_String& desc() { return desc_; }
  void desc(const YM_String& d) { desc_ = d; }
  Gx_Void_List& string_list() { return string_list_; }
  const Gx_Void_List& string_list() const { return string_list_; }
  long patterntype() const { return patterntype_; }
  void patterntype(long t) { patterntype_ = t; }
  double scale() const { return scale_; }
  void scale(double s) { scale_ = s; }
  double angle() const { return angle_; }
  void angle(double a) { angle_ = a; }
  double savedwg_angle() const { return savedwg_angle_; }
  void savedwg_angle(double a) { savedwg_angle_ = a; }
  double savedwg_scale() const { return savedwg_scale_; }
  void savedwg_scale(double s) { savedwg_scale_ = s; }
  bool reverse() const { return reverse_; }
  Gx_Void_List& loop_list() { return loop_list_; }
  Gx_Void_List& ptsets_list() { return ptsets_list_; }
  // The scan-line fill's output of build_draw (Gx_Pt_Sets*, owned).
  Gx_Void_List& fill_list() { return fill_list_; }

  // Working values of the last scan-line fill.
  bool rotated() const { return rotated_; }
  int fixed_factor() const { return factor_; }
  std::int64_t spacing() const { return spacing_; }
  int whole_degrees() const { return degrees_; }
  // Why the last fill answered false ("" when it did not).
  const char* last_error() const { return last_error_; }

  // Deletes loops and the point sets of both lists; the definition lines stay.
  void clear();
  // Common box of the loops (boxes built where missing); rect unchanged for an empty list.
  static void get_loops_max_rect(Gx_Rect& rect, Gx_Void_List& loops);
  // The scan-line fill over loop_list into the fill output list (replacing it).
  bool build_draw();
  // Moves the loops (boxes rebuilt) and the fill output by t.
  bool translate(const Gx_Tran& t, short mode = 0);
  // See the file comment. Needs an active operation (pen colours); nothing without one.
  void draw(HDC hdc, Gx_Qdc& surface, const Gx_Tran& t, YM_Drawable* owner);

  // ---- scan-line fill -------------------------------------------------------------
  // Loops (Gx_Loop*, not changed) -> one Gx_Pt_Sets per scan line appended to out. False
  // for an empty list, or (nothing appended, last_error set) beyond the fill's limits.
  bool render_loops_to_ptsets_list_My(Gx_Void_List& loops, Gx_Void_List& unused, Gx_Void_List& out,
                                      int = 0);
  // The same over geometric entities (YM_Geom*), each one closed boundary through its
  // tessellated points; spacing trunc(scale x 10000) units; one Gx_Pt_Set per line.
  bool render_GeomObj_to_ptsets_list_My(Gx_Void_List& entities, Gx_Void_List& unused,
                                        Gx_Void_List& out, int = 0);
  // ---- pattern-line fill (ym_hatch_pattern_fill.cpp) --------------------------------
  // Every definition line as a family of parallel lines over the loops' common box, cut
  // against the loops (Gx_Loop*, boxes built); one Gx_Pt_Sets per family line that
  // crosses the loops, its points the crossings sorted along the line (pairs 0-1, 2-3 ...
  // are the inside spans). Every element of `scratch` (Gx_Pt_Sets*) is deleted and the
  // list emptied. False for an empty loop list, or (that family skipped, last_error set)
  // when a family would lay more than kMaxHatchLines lines.
  bool render_loops_to_ptsets_list(Gx_Void_List& loops, Gx_Void_List& scratch, Gx_Void_List& out,
                                   int = 0);
  // The line angle of a definition line whose first number is `first`, in [0, 180)
  // degrees: first + the pattern angle, reduced into [0, 360), then by 180 with the
  // reverse flag set; NaN (no lines) when not finite.
  double line_angle(double first);

  // Side array of one closed polygon (new[], owned by the caller); answers 1.
  static long GetSides(const MyPoint_X* pts, int n, SIDE*& sides, int& count);
  // Bounds of one polygon, widened by one unit in x; nothing for n < 1 or null.
  static void GetRect(std::int64_t& min_x, std::int64_t& max_y, std::int64_t& max_x,
                      std::int64_t& min_y, const MyPoint_X* pts, int n);

 private:
  // The scan-line fill over fixed-point polygons already turned into the scan frame.
  // Emits, for each line with at least two crossings, the crossings to `emit`.
  template <class Emit>
  bool scan_polygons(const Gx_Void_List& polys, std::int64_t y_bottom, std::int64_t y_top,
                     std::int64_t step, Emit&& emit);
  void delete_lines();
  void copy_lines_from(const YM_Hatch_Type& other);

  long patterntype_ = 1000;
  YM_String name_;
  YM_String desc_;
  Gx_Void_List string_list_;  // YM_String*, owned
  bool reverse_ = false;
  double scale_ = 1.0;
  double savedwg_angle_ = 0.0;
  double savedwg_scale_ = 1.0;
  double angle_ = 0.0;
  Gx_Void_List loop_list_;    // Gx_Loop*, owned
  Gx_Void_List ptsets_list_;  // Gx_Pt_Sets*, owned
  Gx_Void_List fill_list_;    // Gx_Pt_Sets*, owned
  bool rotated_ = false;
  int factor_ = kHatchFixedFactor;
  std::int64_t spacing_ = 0;
  int degrees_ = 0;
  const char* last_error_ = "";
};

// Splits a definition line into its numbers: comma-separated tokens, empty ones skipped,
// each read as a C-locale decimal (0 when it is not a number). Any length.
std::vector<double> ym_hatch_line_numbers(const char* text, int len);
