#pragma once
// YM_Shp_Library: a font in the SHP shape-source text format (font_type 3), read from
// the fonts folder of the resource record into glyph records for the host.
//
// FIRST CUT: construction and the header lines (optional "*BIGFONT" line, information
// line whose third field is the description, kept without the line end, metrics line
// with above, below and modes),
// which is what the font cache needs to tell a readable font from a missing one. The SHP
// module completes it: the subshape pass, the shape interpreter, the glyph list,
// font_char_set and height.

#include "fonts/ym_font_library.h"

class YM_Shp_Library : public YM_Font_Library {
 public:
  // An empty library (above 1, below 1, modes 0, no glyphs).
  YM_Shp_Library() = default;
  // file_name := file, name := file (create_font_name), then load_data().
  explicit YM_Shp_Library(const char* file);

  FONT_TYPE font_type() const override { return kShpFont; }

  // Reads the file fonts folder + file_name (the name as given, else upper-cased, else
  // lower-cased, as for SHX fonts). A file that does not open or whose header
  // lines are missing reports "Error open the shp file:" with the path (message_out) and
  // answers false.
  bool load_data();
  // True after a load_data that succeeded.
  bool is_loaded() const { return loaded_; }
  // name := file_name.
  void create_font_name();

  unsigned short above() const { return above_; }
  unsigned short below() const { return below_; }
  unsigned short modes() const { return modes_; }
  bool is_bigfont() const { return bigfont_; }

 private:
  unsigned short above_ = 1;
  unsigned short below_ = 1;
  unsigned short modes_ = 0;
  bool bigfont_ = false;
  bool loaded_ = false;
};
