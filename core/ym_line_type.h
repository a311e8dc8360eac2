#pragma once
// Line types: named dash patterns and the dash walk that applies them to polylines.
//
//   YM_Line_Type ──owns── YM_Linetype_Loop ──owns── ring of YM_Linetype_Node
//
//        head
//         v
//   ┌──> [n0] <──> [n1] <──> ... <──> [nk] <──┐     prev/next links close the ring;
//   └─────────────────────────────────────────┘     a ring of ONE node has null links.
//
// A node's value is a dash length (> 0), a dot (0) or a gap (< 0, its absolute value),
// in drawing units before the caller's factor. Complex elements (shapes or texts placed
// along the line) are kept as nodes of value 0 with their scale, rotation and offsets;
// the dash walk draws them as dots.
//
// Who calls: display nodes of dashed entities, the pattern-line fill of hatches, path
// text (all through render_line_type); the drawing and the resource record own line
// types in their lists; layers and entities only point at them.
//
// Definition texts (init_data) are comma-separated, e.g. "A,.5,-.25" or
// "A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25". Numbers are read in the
// C locale whatever the process locale; only ASCII letters are folded.

#include <vector>

#include "core/ym_object.h"
#include "platform/gx/gx_pt.h"

class Gx_Pt_List;
class Gx_Pt_Sets;
class Gx_Shx_Char;
class YM_Text_Style;

// One element of a dash pattern. Plain data with ring links; the loop that holds the
// node owns it. The text style and glyph pointers are never owned.
class YM_Linetype_Node {
 public:
  // Value 0, scale 1, rotation and offsets 0, plain element, null links, empty string.
  YM_Linetype_Node();
  YM_Linetype_Node(double val, double scale, double rotang, double xoffset, double yoffset,
                   short shape_flag, short complexshapecode);
  // Copy every field, the ring links included (relink the copy before putting it in a
  // ring).
  YM_Linetype_Node(const YM_Linetype_Node& other) = default;
  YM_Linetype_Node& operator=(const YM_Linetype_Node& other) = default;
  virtual ~YM_Linetype_Node();

  double val() const { return val_; }
  void val(double v) { val_ = v; }
  // The complex shape code (0 plain, 2 complex) as a double.
  double complexshapecode() const { return complexshapecode_; }
  void complexshapecode(short code) { complexshapecode_ = code; }
  double scale() const { return scale_; }
  void scale(double s) { scale_ = s; }
  double rotang() const { return rotang_; }
  void rotang(double r) { rotang_ = r; }
  double xoffset() const { return xoffset_; }
  void xoffset(double x) { xoffset_ = x; }
  double yoffset() const { return yoffset_; }
  void yoffset(double y) { yoffset_ = y; }
  short shape_flag() const { return shape_flag_; }
  void shape_flag(short f) { shape_flag_ = f; }
  unsigned short stroffset() const { return stroffset_; }
  Gx_Shx_Char* shape_char() const { return shape_char_; }
  void shape_char(Gx_Shx_Char* c) { shape_char_ = c; }
  YM_Text_Style* text_style() const { return text_style_; }
  void text_style(YM_Text_Style* s) { text_style_ = s; }
  // NUL-terminated, at most 31 characters; a longer text is cut, null gives "".
  const char* string() const { return string_; }
  void string(const char* text);
  YM_Linetype_Node* prev() const { return prev_; }
  void prev(YM_Linetype_Node* n) { prev_ = n; }
  YM_Linetype_Node* next() const { return next_; }
  void next(YM_Linetype_Node* n) { next_ = n; }

  // Kept for the host; glyphs of complex elements are not resolved by the engine.
  void init_font_char(char* text);

 private:
  YM_Linetype_Node* prev_ = nullptr;
  YM_Linetype_Node* next_ = nullptr;
  double val_ = 0.0;
  short complexshapecode_ = 0;
  double scale_ = 1.0;
  double rotang_ = 0.0;
  double xoffset_ = 0.0;
  double yoffset_ = 0.0;
  short shape_flag_ = 0;
  unsigned short stroffset_ = 0;
  YM_Text_Style* text_style_ = nullptr;
  char string_[32] = {};
  Gx_Shx_Char* shape_char_ = nullptr;
};

// The pattern ring of a line type. Owns its nodes (deleted by remove_all and the
// destructor). Copies are deep: a copied loop owns nodes of its own equal to the
// source's, so two loops never delete the same nodes.
class YM_Linetype_Loop {
 public:
  YM_Linetype_Loop() = default;
  YM_Linetype_Loop(const YM_Linetype_Loop& other);
  YM_Linetype_Loop& operator=(const YM_Linetype_Loop& other);
  virtual ~YM_Linetype_Loop();

  YM_Linetype_Node* head() const { return head_; }
  // Makes node the head of the ring. The node must already belong to the ring (or be
  // null for an empty ring); nothing is linked or deleted here.
  void head(YM_Linetype_Node* node) { head_ = node; }

  // Appends node at the end of the ring (just before the head) and takes ownership. The
  // first node becomes the head with null links; the second closes a ring of two. A
  // null node is ignored.
  void add(YM_Linetype_Node* node);
  // Number of nodes (walks next from the head until null or back at the head).
  int count() const;
  // Deletes every node and clears the head; true.
  bool remove_all();
  // Replaces the ring by copies of other's nodes, in ring order from other's head.
  void copy_from(const YM_Linetype_Loop& other);

 private:
  YM_Linetype_Node* head_ = nullptr;
};

// Flat result of the dash walk: the dashes and dots in walk order.
//
//   counts: [n0][n1] ...                  one entry per dash or dot (a dot has 1 point)
//   points: [dash 0: n0 points][dash 1: n1 points] ...
struct YM_Dash_Buffer {
  std::vector<int> counts;
  std::vector<Gx_Pt> points;
  void clear() {
    counts.clear();
    points.clear();
  }
};

// A named dash pattern (object id 56). Texts are NUL-terminated arrays of 255 characters
// and a NUL, initialised empty and always filled by a bounded copy (longer input is cut).
// Lengths are drawing units; the walk multiplies every pattern value by its factor.
//
// Copying (copy constructor, assignment) copies the object header as every record does
// (links included: relink the copy before use), the texts, index, spare byte, pattern
// length, scale, max_persize and the pattern: the copy owns nodes of its own, equal to
// the source's. The class does not override copy_to (a null target gets no clone).
class YM_Line_Type : public YM_Attribute {
 public:
  // Empty texts and ring, index 0, pattern length 1.0, scale 1.0; max_persize from the
  // active operation's long setting 43, or 100.0 when there is no operation or the
  // setting is below 1.
  YM_Line_Type();
  YM_Line_Type(const YM_Line_Type& other);
  YM_Line_Type& operator=(const YM_Line_Type& other);
  ~YM_Line_Type() override;

  YM_ID object_id() const override { return kIdLineType; }

  const char* name() const { return name_; }
  void name(const char* text);
  const char* desc() const { return desc_; }
  void desc(const char* text);
  // The last text given to init_data (at most 255 characters).
  const char* definition() const { return definition_; }
  unsigned short index() const { return index_; }
  void index(unsigned short i) { index_ = i; }
  double scale() const { return scale_; }
  void scale(double s) { scale_ = s; }
  double pattern_length() const { return pattern_length_; }
  void pattern_length(double len) { pattern_length_ = len; }
  double max_persize() const { return max_persize_; }
  void max_persize(double m) { max_persize_ = m; }
  YM_Linetype_Loop& linetype_loop() { return linetype_loop_; }
  const YM_Linetype_Loop& linetype_loop() const { return linetype_loop_; }

  // True when name equals this line type's name, ASCII letters compared without regard
  // to case and bytes from 0x80 up compared exactly. A null name matches nothing.
  bool name_matches(const char* name) const;

  // "NAME,description": the first non-empty comma-separated piece becomes the name, the
  // second (when there is one) the description. False (nothing changed) for a null text
  // or a text of commas only.
  bool init_dec(const char* text);

  // Parses a definition, replacing the pattern (the ring is cleared first):
  //  - tokens are split at commas; surrounding ASCII blanks are trimmed and empty tokens
  //    skipped;
  //  - "A..." (upper-case A first) is the alignment mark and is skipped;
  //  - "[name" opens a complex element: name and the following style token are read and
  //    not kept; then options R=, S=, X=, Y= (either case) set rotation, scale, x and y
  //    offset (defaults 0, 1, 1, 1); the element ends at the first token, name and style
  //    tokens included, that ends in "]". It becomes a dot-valued node (complexshapecode
  //    2, shape_flag 1). An element whose name is the last token adds nothing and ends
  //    the definition;
  //  - any other token is a dash value; a text that is not a finite decimal number
  //    reads as 0 (a dot).
  // pattern_length := the sum of the absolute dash values (complex elements add 0). The
  // definition field keeps a copy of at most 255 characters; the whole text is parsed.
  // False (nothing changed) for a null text, else true.
  bool init_data(const char* text);

  // Cuts the polyline pts[0..n-1] into dashes and dots with each pattern value times
  // factor. out is replaced:
  //  - dashed: one polyline per dash (with every vertex the dash passes), one
  //    one-point polyline per dot, in walk order; answers true;
  //  - not dashed: one polyline, a copy of the n points, and false (the caller draws the
  //    polyline solid). That happens for a pattern of length 0 or an empty ring, a
  //    factor that is not > 0, a polyline of no length, one shorter than one scaled
  //    pattern, or one needing more than max_persize pattern repetitions.
  // n <= 0 or null pts: out emptied, false.
  //
  // The walk keeps a cursor (segment and point) and continues every dash or gap from
  // where the previous one ended, so it costs time linear in vertices plus dashes and
  // never jumps back on closed or self-touching polylines. A gap ending exactly at the
  // last point is followed by a final two-point dash there, and a dash running past the
  // end stops at the last point. A pattern of one element repeats. The walk is also
  // bounded by (node count) x trunc(ratio + 1) elements.
  bool render_line_type(const Gx_Pt* pts, int n, double factor, Gx_Pt_Sets& out) const;
  // The same walk into a flat buffer (replaced); same answer.
  bool render_line_type(const Gx_Pt* pts, int n, double factor, YM_Dash_Buffer& out) const;

  // One step of length d along the polyline from the point `from`: out is replaced by
  // from, the vertices passed and the end point. The start segment is the first one
  // that holds from (within a tolerance relative to the coordinates). Answers false when
  // from lies on no segment, or when the step reaches the last point inside the start
  // segment; running past the end in a later segment answers true with the last point
  // as the end. A d that is not > 0 counts as 0.
  bool get_point_of_pts(const Gx_Pt* pts, long n, const Gx_Pt& from, double d,
                        Gx_Pt_List& out) const;

 private:
  void copy_fields_(const YM_Line_Type& other);

  char name_[256] = {};
  char desc_[256] = {};
  char definition_[256] = {};
  unsigned short index_ = 0;
  unsigned char spare_ = 0;
  double pattern_length_ = 1.0;
  YM_Linetype_Loop linetype_loop_;
  double scale_ = 1.0;
  double max_persize_ = 100.0;
};
