#pragma once
// YM_TTF_Library: a TrueType face known by its file name (.ttf/.ttc) or face name
// (font_type 1). Reads nothing when made; the TrueType text builder draws its glyphs
// through the platform's outline service.
//
// FIRST CUT: construction and font_type, which the font cache needs. The TrueType module
// completes it (its glyph-record list char_list and GetCharList).

#include "fonts/ym_font_library.h"

class YM_TTF_Library : public YM_Font_Library {
 public:
  YM_TTF_Library() = default;
  // Copies name into file_name only (the library name stays empty).
  explicit YM_TTF_Library(const char* name);

  FONT_TYPE font_type() const override { return kTtfFont; }
};
