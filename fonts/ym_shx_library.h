#pragma once
// YM_Shx_Library: a compiled SHX stroke font (font_type 4) read from the fonts folder of
// the resource record: a shapes file, a big font (two-byte GBK codes) or a unicode font.
//
// FIRST CUT: construction, the signature check and a count of the glyph records the
// file's index announces and actually holds, which is what the font cache needs to tell
// a font from a missing or foreign file. The SHX module completes it: the glyph records
// (char_list), above/below/modes from the font-information record, height() and
// char_2_ptlist.
//
// File lookup: the fonts folder followed by the name as given; when that does not open,
// the name upper-cased, then lower-cased (font files are named without regard to case
// on the systems the fonts come from, while this file system tells case apart).

#include <cstdio>

#include "fonts/ym_font_library.h"

// The signature kind of an open file, read from its current position: 34 bytes are read
// (fewer: -1); the text ends at the first byte below 0x20 or from 0x80 up (none: -1) and
// is compared without regard to case: "AutoCAD-86 unifont 1.0" 3; "AutoCAD-86 shapes
// 1.1", "AutoCAD-86 shapes 1.0", "QCAD-Font 1.0" 0; "AutoCAD-86 bigfont 1.0",
// "QUICKCAD BigFonts  1.0" 1; "FCAD-Font 1.0" 2; anything else -1.
int get_shx_header_type(FILE* file);
// The signature kind of a font file in the fonts folder; 0 for a null or empty name, a
// file that does not open or an unrecognised signature.
int get_shx_font_type(const char* name);

class YM_Shx_Library : public YM_Font_Library {
 public:
  // An empty library.
  YM_Shx_Library() = default;
  // file_name and name := name; above 1, below 1, modes 0; then load_shx_file(name).
  explicit YM_Shx_Library(const char* name);

  FONT_TYPE font_type() const override { return kShxFont; }

  // Opens the font and checks it: false for a null or empty name, a file that does not
  // open, an unrecognised signature or a big font whose format word is not 8; true
  // otherwise (an "FCAD-Font 1.0" file is accepted with nothing read).
  bool load_shx_file(const char* name);

  // Number of glyph records of the loaded font (0 when nothing was loaded).
  int glyph_count() const { return glyph_count_; }
  unsigned short above() const { return above_; }
  unsigned short below() const { return below_; }
  unsigned short modes() const { return modes_; }

 private:
  int glyph_count_ = 0;
  unsigned short above_ = 1;
  unsigned short below_ = 1;
  unsigned short modes_ = 0;
};
