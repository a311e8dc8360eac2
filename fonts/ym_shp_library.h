#pragma once
// YM_Shp_Library: a font in the SHP shape-source text format (font_type 3), read from
// the fonts folder of the resource record into glyph records (YM_Font_Char) for the
// host. char_2_ptlist stays the base one: text builders draw nothing with this kind; the
// host packs and places its glyphs.
//
// The text, as read:
//  - lines end at LF or CR LF; ";" starts a comment to the line end; blank and comment
//    lines are skipped; lines, fields and bodies of any length are taken whole;
//  - an optional "*BIGFONT" line, then the information header (its third field is the
//    description) and the metrics line (above, below, modes);
//  - then definitions: a header line "*number,bytes,name" and body lines; a line end
//    separates body values like a comma, and text before the first header is ignored;
//  - numbers are decimal, or hexadecimal after a leading 0 ("*0000A", "012", "-043");
//    parentheses around values are dropped; a value that is no number or lies beyond 16
//    bits is skipped, as is a definition whose number is no 16-bit number.
// Every definition is a glyph (in file order) and a subshape that any definition may
// reference by its unsigned number (the first definition of a number wins). Bodies are
// run by the geometry library's shape interpreter (gx_run_shape), the one compiled fonts
// use, so a source gives the strokes of the font compiled from it: a shape starts with the
// pen down at the origin; the position stack belongs to one shape and is bounded.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/ym_object_list.h"
#include "fonts/ym_font_char.h"
#include "fonts/ym_font_library.h"
#include "platform/gx/gx_void_list.h"

// One definition of the source: its number, its header text and its body as values.
class YM_Sub_Shp {
 public:
  YM_Sub_Shp() = default;
  YM_Sub_Shp(unsigned short n, std::string header, std::vector<long> body)
      : number(n), name(std::move(header)), values(std::move(body)) {}
  virtual ~YM_Sub_Shp() = default;

  unsigned short number = 0;
  std::string name;
  std::vector<long> values;
};

// The interpreter's view of the glyph being built: pen, pen state, scale and a bounded
// position stack, which start afresh with every glyph (font_char). It receives the
// strokes of the shape interpreter and writes them into the glyph's runs.
class YM_Shp_Status {
 public:
  static constexpr int kMaxStack = 16;

  YM_Shp_Status() = default;
  YM_Shp_Status(double x, double y) : x_(x), y_(y) {}
  YM_Shp_Status(const YM_Shp_Status&) = default;
  YM_Shp_Status& operator=(const YM_Shp_Status&) = default;
  virtual ~YM_Shp_Status() = default;

  // Pen at the origin, pen up, scale 1.0, no glyph, stack emptied.
  void init();
  // As init, then g becomes the glyph being built (not owned).
  void font_char(YM_Font_Char* g) {
    init();
    font_char_ = g;
  }
  YM_Font_Char* font_char() const { return font_char_; }

  double x() const { return x_; }
  double y() const { return y_; }
  void x(double v) { x_ = v; }
  void y(double v) { y_ = v; }
  double scale() const { return scale_; }
  void scale(double s) { scale_ = s; }
  bool pen_down() const { return pen_down_; }
  // Sets the pen state; putting the pen down starts a new run at the pen.
  void pen_down(bool down);
  // Moves the pen; with the pen down the position joins the current run.
  void add_pos(double x, double y);
  // The glyph's end position := the pen (when there is a glyph).
  void set_end_pos();
  // Pushes the pen position (at most kMaxStack; further pushes are ignored).
  void push_pos();
  // Moves the pen to the last pushed position and removes it (empty stack: nothing); with
  // the pen down a new run starts there.
  void pop_pos();

 private:
  double x_ = 0.0;
  double y_ = 0.0;
  bool pen_down_ = false;
  double scale_ = 1.0;
  YM_Font_Char* font_char_ = nullptr;
  Gx_Pt stack_[kMaxStack];
  int depth_ = 0;
};

class YM_Shp_Library : public YM_Font_Library {
 public:
  // An empty library (above 1, below 1, modes 0, no glyphs).
  YM_Shp_Library() = default;
  // file_name := file, name := file (create_font_name), then load_data().
  explicit YM_Shp_Library(const char* file);
  // A library owns its glyphs and definitions: copies are not offered.
  YM_Shp_Library(const YM_Shp_Library&) = delete;
  YM_Shp_Library& operator=(const YM_Shp_Library&) = delete;
  // Deletes every definition record and every glyph.
  ~YM_Shp_Library() override;

  FONT_TYPE font_type() const override { return kShpFont; }

  // Reads the file fonts folder + file_name (the name as given, else upper-cased, else
  // lower-cased, as for SHX fonts). A file that does not open or whose header lines are
  // missing reports "Error open the shp file:" with the path (message_out) and answers
  // false. Glyphs are made with undo recording paused.
  bool load_data();
  // Reads a source from text in memory, as load_data reads the file; false when the
  // header lines are missing.
  bool load_text(const char* text, std::size_t size);
  // True after a load that succeeded.
  bool is_loaded() const { return loaded_; }
  // name := file_name.
  void create_font_name();
  // Takes the description from the information header and above, below, modes from the
  // metrics line; false for a null line.
  bool deal_with_head(const char* info, const char* metrics);
  // Appends a new glyph of that code and makes it the one being built.
  YM_Font_Char* new_font_char(unsigned short code);
  // Interprets a body text (values separated by commas or line ends) into the glyph being
  // built, with the subshapes of this library.
  void deal_with_str(const char* body);

  // The first glyph of that code in file order, or null.
  YM_Font_Char* font_char_set(unsigned short code) override;
  // above, or below when above is 0.
  double height() override { return above_ ? above_ : below_; }

  unsigned short above() const { return above_; }
  unsigned short below() const { return below_; }
  unsigned short modes() const { return modes_; }
  bool is_bigfont() const { return bigfont_; }
  // The glyphs in file order.
  const YM_Object_List& char_list() const { return glyphs_; }
  int glyph_count() const { return static_cast<int>(glyphs_.count()); }
  // The definition records (owned YM_Sub_Shp*), in file order.
  const Gx_Void_List& sub_shp_list() const { return subs_; }

 private:
  void clear();
  void run(const std::vector<long>& values);

  unsigned short above_ = 1;
  unsigned short below_ = 1;
  unsigned short modes_ = 0;
  YM_Shp_Status status_;
  Gx_Void_List subs_;
  // Codes to records: (code, record) pairs sorted by code, one per code (the first in
  // file order). Built in one pass after reading, which costs no allocation per record.
  template <class T>
  class Code_Index {
   public:
    void clear() { entries_.clear(); }
    // Takes pairs in file order, then sorts them keeping the first record of each code.
    void reserve(std::size_t n) { entries_.reserve(n); }
    void push(unsigned short code, T* rec) { entries_.emplace_back(code, rec); }
    void finish() {
      std::stable_sort(entries_.begin(), entries_.end(), by_code);
      entries_.erase(std::unique(entries_.begin(), entries_.end(),
                                 [](const Entry& a, const Entry& b) { return a.first == b.first; }),
                     entries_.end());
    }
    // Adds one record to a finished index unless its code is there already.
    void insert(unsigned short code, T* rec) {
      const auto it =
          std::lower_bound(entries_.begin(), entries_.end(), Entry(code, nullptr), by_code);
      if (it == entries_.end() || it->first != code) entries_.insert(it, Entry(code, rec));
    }
    T* find(unsigned short code) const {
      const auto it =
          std::lower_bound(entries_.begin(), entries_.end(), Entry(code, nullptr), by_code);
      return it != entries_.end() && it->first == code ? it->second : nullptr;
    }

   private:
    using Entry = std::pair<unsigned short, T*>;
    static bool by_code(const Entry& a, const Entry& b) { return a.first < b.first; }
    std::vector<Entry> entries_;
  };

  Code_Index<const YM_Sub_Shp> sub_index_;
  bool bigfont_ = false;
  YM_Object_List glyphs_;
  Code_Index<YM_Font_Char> glyph_index_;
  bool reading_ = false;  // load_text is making glyphs: it indexes them all at the end
  bool loaded_ = false;
};
