// The FreeType faces behind the catalogue: metrics and cached glyph outlines in font
// units. A glyph FreeType fails to load, or whose contour table is inconsistent, is left
// out.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

#include "platform/win/font_catalog_state_p.h"

namespace ym_win::detail {
namespace {

// Reaching this count empties the whole cache instead of evicting single glyphs.
constexpr std::size_t kMaxGlyphsCached = 4096;

}  // namespace

void FontFace::FaceDeleter::operator()(void* f) const {
  if (f) FT_Done_Face(static_cast<FT_Face>(f));
}

FontFace::~FontFace() = default;

// Answers null when FreeType cannot open the file or the face has no scalable outlines, no em size
// or no glyphs.
std::unique_ptr<FontFace> FontFace::open(const FaceInfo& info) {
  Catalog& c = catalog();
  if (!c.ft.lib) return nullptr;
  FT_Face f = nullptr;
  if (FT_New_Face(c.ft.lib, info.path.c_str(), info.index, &f) != 0) return nullptr;
  std::unique_ptr<FontFace> face(new FontFace());
  // Ownership passes here, before the checks, so the early return below also releases the FreeType
  // face.
  face->face_.reset(f);
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0 || f->num_glyphs <= 0) return nullptr;
  face->info_ = info;
  face->glyph_count_ = static_cast<unsigned>(f->num_glyphs);
  if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) {
    if (FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL) == 0) face->symbol_map_ = true;
  }
  face->units_per_em = f->units_per_EM;
  // FreeType descenders are negative below the baseline, hence the sign flip. These values outlive
  // any OS/2 override because the line gap needs them: hhea 900/200 with gap 100 against a cell of
  // 950/250 gives 100 - (1200 - 1100) = 0.
  int hhea_asc = f->ascender, hhea_desc = -f->descender, hhea_gap = 0;
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA))) {
    hhea_asc = hhea->Ascender;
    hhea_desc = -hhea->Descender;
    hhea_gap = hhea->Line_Gap;
  }
  face->ascent = hhea_asc;
  face->descent = hhea_desc;
  face->max_advance = f->max_advance_width;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  // FreeType reports version 0xFFFF when the font has no usable OS/2 table.
  if (os2 && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      face->ascent = os2->usWinAscent;
      face->descent = os2->usWinDescent;
    }
    face->avg_width = os2->xAvgCharWidth;
    // Capped at one byte because text_metrics stores both limits in BYTE fields.
    face->first_char = std::min<int>(os2->usFirstCharIndex, 0xFF);
    face->last_char = std::min<int>(os2->usLastCharIndex, 0xFF);
  }
  // Without a usable cell, the em is split 4:1, so 1000 units give 800 and 200.
  if (face->ascent + face->descent <= 0) {
    face->ascent = face->units_per_em * 4 / 5;
    face->descent = face->units_per_em - face->ascent;
  }
  // GDI's external leading: what the hhea line spacing adds beyond the cell.
  face->line_gap =
      std::max(0, hhea_gap - ((face->ascent + face->descent) - (hhea_asc + hhea_desc)));
  return face;
}

unsigned FontFace::glyph_index(char32_t ch) const {
  FT_Face f = static_cast<FT_Face>(face_.get());
  if (symbol_map_) {
    // Symbol fonts keep their characters at 0xF000-0xF0FF: 0x41 is looked up as 0xF041.
    if (ch > 0xFF) return 0;
    return FT_Get_Char_Index(f, 0xF000 + ch);
  }
  return FT_Get_Char_Index(f, ch);
}

// The pointer stays good only until a later call clears the full cache, so use it before asking
// for another glyph.
const GlyphData* FontFace::glyph(unsigned index, int embolden) {
  std::uint64_t key = static_cast<std::uint64_t>(index) | static_cast<std::uint64_t>(embolden)
                                                              << 32;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second.valid ? &it->second : nullptr;
  if (glyphs_.size() >= kMaxGlyphsCached) glyphs_.clear();
  GlyphData& g = glyphs_[key];
  // Stored as invalid first, so a failed glyph is remembered and not loaded again.
  g.valid = false;
  FT_Face f = static_cast<FT_Face>(face_.get());
  if (index >= glyph_count_) return nullptr;
  if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    return nullptr;
  FT_GlyphSlot slot = f->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
  FT_Outline& o = slot->outline;
  if (o.n_points < 0 || o.n_contours < 0) return nullptr;
  int prev = -1;
  for (int i = 0; i < o.n_contours; ++i) {
    int end = o.contours[i];
    // Ends must rise strictly and stay in range, since callers slice the points by them: 3, 7
    // suits 8 points; 3, 3 or 3, 8 does not.
    if (end <= prev || end >= o.n_points) return nullptr;
    prev = end;
  }
  if (o.n_contours > 0 && prev != o.n_points - 1) return nullptr;
  // Emboldening alters the slot's outline in place, so it must precede the copy.
  if (embolden > 0 && o.n_contours > 0 && FT_Outline_Embolden(&o, embolden) != 0) return nullptr;
  g.points.resize(static_cast<std::size_t>(o.n_points));
  g.tags.resize(static_cast<std::size_t>(o.n_points));
  for (int i = 0; i < o.n_points; ++i) {
    g.points[i] = {static_cast<double>(o.points[i].x), static_cast<double>(o.points[i].y)};
    g.tags[i] = static_cast<unsigned char>(FT_CURVE_TAG(o.tags[i]));
  }
  g.ends.assign(o.contours, o.contours + o.n_contours);
  g.advance = static_cast<double>(slot->metrics.horiAdvance) + embolden;
  g.valid = true;
  return &g;
}

}  // namespace ym_win::detail
