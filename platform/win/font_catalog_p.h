#pragma once
// Private to the font module: the catalogue of installed faces (scan, tables, face
// resolution) and the FreeType faces behind it.
//
// Units: glyph outlines are kept in font units (y up), exactly as FreeType loads them
// unscaled and unhinted; a SizedFont carries the factors that take them to device
// pixels, so one FT_Face per file and face index serves every size.
//
// Every function here expects the caller to hold font_lock() (the host API, the
// registry calls and the GDI seams take it at their entry).

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/host_fonts.h"
#include "platform/win/win_types.h"

namespace ym_win::detail {

std::unique_lock<std::mutex> font_lock();

// What the catalogue knows of one face of a font file. Names are GBK.
struct FaceInfo {
  std::string path;                       // full path of the file
  int index = 0;                          // face within the file
  std::string family;                     // English family name
  std::vector<std::string> family_names;  // English and zh-CN family names
  std::vector<std::string> full_names;    // English and zh-CN full names
  std::string english_full;               // for the table value name
  std::string chinese_full;               // zh-CN full (or family) name; empty when none
  int weight = 400;                       // OS/2 weight class
  int width_class = 5;                    // OS/2 width class, 5 = normal
  bool italic = false;
  bool fixed = false;
  bool serif = false;
  bool cjk = false;  // maps U+4E2D
  bool cff = false;  // cubic (CFF) outlines
};

// One contour-bearing glyph in font units. tags[i] is FreeType's curve tag of point i:
// 1 on the curve, 0 quadratic control point, 2 cubic control point.
struct GlyphData {
  struct Pt {
    double x;
    double y;
  };
  std::vector<Pt> points;
  std::vector<unsigned char> tags;
  std::vector<int> ends;  // index of the last point of each contour
  double advance = 0;     // horizontal advance, font units
  bool valid = true;      // false: FreeType could not load the glyph
};

// An open FreeType face with its glyph cache. Owned by the catalogue.
class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  // Null when FreeType refuses the file or face.
  static std::unique_ptr<FontFace> open(const FaceInfo& info);

  // Glyph index of a Unicode character (0 when the face lacks it).
  unsigned glyph_index(char32_t ch) const;
  unsigned glyph_count() const { return glyph_count_; }
  // The glyph's outline, emboldened by `embolden` font units when positive; null when
  // FreeType fails on it. Valid until the next call on this face.
  const GlyphData* glyph(unsigned index, int embolden);

  const FaceInfo& info() const { return info_; }
  int units_per_em = 2048;
  int ascent = 0;    // cell ascent (OS/2 win ascent, else hhea), font units
  int descent = 0;   // cell descent, positive
  int line_gap = 0;  // extra leading of hhea beyond the cell
  int avg_width = 0;
  int max_advance = 0;
  int first_char = 0x20;
  int last_char = 0xFF;

 private:
  FontFace() = default;
  FaceInfo info_;
  struct FaceDeleter {
    void operator()(void* f) const;
  };
  std::unique_ptr<void, FaceDeleter> face_;  // FT_Face
  bool symbol_map_ = false;  // only a symbol charmap: characters map at 0xF000 + code
  unsigned glyph_count_ = 0;
  std::unordered_map<std::uint64_t, GlyphData> glyphs_;
};

// A face at a size, from a LOGFONTA. Font units map to pixels by x * sx (after the
// italic shear x += shear * y) and y * sy.
struct SizedFont {
  FontFace* face = nullptr;
  bool fallback = false;
  double em_px = 0;
  double sx = 0;
  double sy = 0;
  double shear = 0;  // simulated italic
  int embolden = 0;  // simulated bold, font units
  double width_factor = 1;
  // GDI text metrics at this size, pixels.
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;
  int external_leading = 0;
  int avg_width = 0;
  int max_width = 0;
  int weight = 400;
  bool italic = false;
  // The face for characters this one lacks, at the same em height (lazily made).
  std::unique_ptr<SizedFont> link;
  bool link_tried = false;
};

// The values a table lists now, shared with the keys opened on it (scans first when
// needed).
std::shared_ptr<const std::vector<FontTableEntry>> table_snapshot(FontTableKey key);

// Seams of the host API (host_fonts.h), with the same meaning.
void inject_tables(std::vector<FontTableEntry> windows_nt, std::vector<FontTableEntry> windows);
void use_folders(std::vector<std::string> folders);
std::vector<std::string> folders_now();
void reset_catalog();

// The sized face for a font; null when no face can be loaded. Valid until the lock is
// released.
SizedFont* sized_font(const LOGFONTA& font);
// The face for a character `base` lacks (a CJK default for characters beyond ASCII, the
// Latin default otherwise), or null.
SizedFont* link_font(SizedFont& base, char32_t ch);

}  // namespace ym_win::detail
