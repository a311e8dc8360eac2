#pragma once
// YM_Shx_Library: a compiled SHX stroke font (font_type 4) read from the fonts folder of
// the resource record: a shapes file, a big font (two-byte GBK codes) or a unicode font.
// Loading reads the file's glyph records into char_list; char_2_ptlist strokes one
// character through the geometry library's shape interpreter and places it at the pen.
//
// File lookup: the fonts folder followed by the name as given; when that does not open,
// the name upper-cased, then lower-cased (font files are named without regard to case
// on the systems the fonts come from, while this file system tells case apart).
//
// Reading is bounded by the file: the whole file is read once, every count, length and
// offset is checked against it, and a record that does not fit ends the reading (shapes
// and unicode fonts, whose records follow one another) or is skipped (big fonts, whose
// index gives each record's place); the records before stay. Glyph records hold:
//  - shapes file: the whole definition (name, NUL, shape bytes); the entry of code 0 is
//    the font-information record (above, below, modes at length - 4, - 3, - 2) and no
//    glyph;
//  - big font: the bytes after the record's NUL-terminated name; the first non-empty
//    record also gives above, below and modes (the three bytes after its name); a
//    record without a NUL is no glyph, and the information record of code 0 is none
//    either;
//  - unicode font: records of a 16-bit code and a 16-bit length, each a NUL-terminated
//    name and the shape bytes; the glyph holds the shape bytes; a record without a NUL is
//    no glyph.

#include <cstdio>
#include <vector>

#include "fonts/ym_font_library.h"
#include "platform/gx/gx_shx_char.h"

// The signature kind of an open file, read from its current position: 34 bytes are read
// (fewer: -1); the text ends at the first byte below 0x20 or from 0x80 up (none: -1) and
// is compared without regard to case: "AutoCAD-86 unifont 1.0" 3; "AutoCAD-86 shapes
// 1.1", "AutoCAD-86 shapes 1.0", "QCAD-Font 1.0" 0; "AutoCAD-86 bigfont 1.0",
// "QUICKCAD BigFonts  1.0" 1; "FCAD-Font 1.0" 2; anything else -1.
int get_shx_header_type(FILE* file);
// The same for the first bytes of a file in memory (fewer than 34: -1).
int get_shx_header_type(const unsigned char* data, std::size_t size);
// The signature kind of a font file in the fonts folder; 0 for a null or empty name, a
// file that does not open or an unrecognised signature.
int get_shx_font_type(const char* name);

class YM_Shx_Library : public YM_Font_Library {
 public:
  // An empty library (above 1, below 1, modes 0, no glyphs).
  YM_Shx_Library() = default;
  // file_name and name := name; above 1, below 1, modes 0; then load_shx_file(name).
  explicit YM_Shx_Library(const char* name);
  // A library owns its glyph records: copies are not offered.
  YM_Shx_Library(const YM_Shx_Library&) = delete;
  YM_Shx_Library& operator=(const YM_Shx_Library&) = delete;
  ~YM_Shx_Library() override = default;

  FONT_TYPE font_type() const override { return kShxFont; }

  // Opens the font and reads it: false for a null or empty name, a file that does not
  // open, an unrecognised signature or a big font whose format word is not 8; true
  // otherwise, also when the file held fewer records than announced (an "FCAD-Font 1.0"
  // file is accepted with nothing read).
  bool load_shx_file(const char* name);
  // Reads a font from bytes in memory, as load_shx_file reads a file.
  bool load_shx_data(const unsigned char* data, std::size_t size);

  // above, or below when above is 0; times 1.4140625 when file_name is "gbcbig.shx"
  // exactly.
  double height() override;
  // Strokes the first glyph of code (none: false, pen and out unchanged) scaled by
  // height / height() (times 11.3 for a library named "GBCBIG.SHX" in any case), x also
  // by width_factor, and placed at pen; appends the polylines to out. The pen then moves:
  // horizontally to the glyph's end x, or down by 1.2 x height for vertical text; a blank
  // glyph moves it by height x width_factor across, or height down. A font whose above
  // and below are both 0 has no scale: false, nothing changed.
  bool char_2_ptlist(unsigned long code, Gx_Void_List& out, Gx_Pt& pen, double height,
                     double width_factor, bool vertical) override;
  // The same glyph, scale, place and pen move as char_2_ptlist, the polylines appended
  // to one flat array instead (points to points, each one's point count to counts).
  bool char_2_points(unsigned long code, std::vector<Gx_Pt>& points, std::vector<int>& counts,
                     Gx_Pt& pen, double height, double width_factor, bool vertical);

  Gx_Shx_Char_List& char_list() { return char_list_; }
  const Gx_Shx_Char_List& char_list() const { return char_list_; }
  // Number of glyph records of the loaded font (0 when nothing was loaded).
  int glyph_count() const { return char_list_.count(); }
  unsigned short above() const { return above_; }
  unsigned short below() const { return below_; }
  unsigned short modes() const { return modes_; }

 private:
  // The glyph of code and its scale for height; false when char_2_ptlist answers false.
  bool glyph_scale_(unsigned long code, const Gx_Shx_Char*& glyph, double height, double& s);
  // The pen's move after a glyph that drew (inked) or not, as char_2_ptlist describes.
  static void move_pen_(Gx_Pt& pen, const Gx_Pt& end, bool inked, double height,
                        double width_factor, bool vertical);
  void read_shapes(const unsigned char* d, std::size_t n);
  bool read_bigfont(const unsigned char* d, std::size_t n);
  void read_unifont(const unsigned char* d, std::size_t n);

  Gx_Shx_Char_List char_list_;
  unsigned short above_ = 1;
  unsigned short below_ = 1;
  unsigned short modes_ = 0;
  [[maybe_unused]] unsigned char flag_ = 0;  // not otherwise used
};
