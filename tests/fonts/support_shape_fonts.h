#pragma once
// Test helpers for the stroke fonts: a writer of small compiled fonts of the three kinds
// with their shape sources, built from the published file layouts, and the comparison of
// a compiled glyph's strokes with its source glyph's runs.

#include <ostream>
#include <string>
#include <vector>

#include "platform/gx/gx_pt.h"

class YM_Font_Char;
class YM_Shx_Library;
class YM_Shp_Library;

namespace shape_fonts {

// One value of a shape definition and how it is stored: a command (a code or a vector
// byte), a signed or unsigned byte argument, an octant argument (negative: clockwise;
// compiled with the sign in the top bit) or a subshape number (one byte in shapes files,
// two bytes high first in big and unicode fonts).
enum class Field { kCmd, kS8, kU8, kOct, kSub };
struct Value {
  long v;
  Field f;
};
struct Shape {
  unsigned code;
  std::string name;
  std::vector<Value> values;  // ends with the end code 0
};

enum class Kind { kShapes, kBig, kUnicode };
// Test names show the kind, not its bytes.
inline void PrintTo(Kind k, std::ostream* os) {
  *os << (k == Kind::kShapes ? "shapes" : k == Kind::kBig ? "big" : "unicode");
}

struct Font {
  Kind kind = Kind::kShapes;
  std::string name = "gen";
  int above = 8, below = 2, modes = 0;
  std::vector<Shape> shapes;
};

// The compiled file and the source of a font.
std::string write_shx(const Font& font);
std::string write_shp(const Font& font);

// A font of the given kind whose shapes use every command, each in several forms
// (vectors of all sixteen directions, scales, the stack, subshapes before and after their
// definition, displacements, arcs of every kind in both directions, code 14 before every
// command kind).
Font every_code_font(Kind kind);

// A small shapes font for texts that need glyphs but test no glyph: every printable ASCII
// character (0x21 to 0x7E) an arch of three strokes (up 8, right 4, down 8), the space a
// move of 8 to the right.
Font arch_ascii_font();

// A big font of n glyphs (codes from 0x100; n at most 0xFE00): three kinds of shape
// repeated, one of them calling the first glyph as a subshape.
Font many_glyph_font(int n);

// The strokes of a glyph as point lists: runs of two or more points.
using Strokes = std::vector<std::vector<Gx_Pt>>;
// The compiled glyph of code through the geometry library's interpreter; false when the
// library has no such glyph.
bool shx_strokes(const YM_Shx_Library& lib, unsigned long code, Strokes& out, Gx_Pt& end);
// The source glyph's runs of two or more points.
Strokes shp_strokes(const YM_Font_Char& g);
// "" when both agree point for point (within 1e-9), else a description of the first
// difference.
std::string compare(const Strokes& a, const Gx_Pt& end_a, const Strokes& b, const Gx_Pt& end_b);

}  // namespace shape_fonts
