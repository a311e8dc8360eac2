#pragma once
// The two text-to-strokes builders: one line of GBK text and a text style become stroke
// polylines in a YM_Draw_Lines_Sets node.
//
//  - shxtext_to_ptsets, the stroke-font builder: characters through char_2_ptlist of the
//    style's libraries (SHX fonts), laid out by their stroke boxes, then oblique shear,
//    rotation, the vertical shift, alignment and mirrors. Used by single-line text, the
//    pieces of multi-line text, tolerance frames and dimension text.
//  - ttftext_to_ptsets, the TrueType builder: glyph outlines from the platform's font
//    engine (GetGlyphOutlineA, native form) for the faces of the style's libraries, laid
//    out the same way (no vertical layout).
//
// Escape codes (ym_read_text_char is their one reader, for every kind of text):
//
//   sequence at the read position          bytes  code                    font
//   b0 >= 0x80, b1 (not NUL)               2      b0 * 256 + b1           big (none: skipped)
//   b0 >= 0x80, then the NUL               1      b0                      main
//   "%%%"                                  3      37                      main
//   "%%c" "%%C"                            3      8709 (diameter)         main
//   "%%d" "%%D"                            3      176 (degree)            main
//   "%%p" "%%P"                            3      177 (plus-minus)        main
//   "%%" and any other byte                3      0                       main
//   "\M+" or "\m+", any byte, 4 hex digits 8      the hex value           big, else main
//   "\U+" or "\u+", 4 hex digits           7      the UTF-16 unit in GBK  big, else main
//   "\S+" or "\s+"                         2      0 (the "+" follows as   big, else main
//                                                 an ordinary character)
//   any other byte                         1      the byte                main
//
// A sequence applies only when it is complete before the NUL; a sequence cut short, and
// a backslash whose following bytes match none of the rows, are read byte by byte as
// ordinary characters. The reader never looks past the NUL. Hex digits: all four must be
// hex digits, otherwise the value is 0. \U converts the unit to code page 936: one byte b
// gives b, two bytes give first * 256 + second, a unit without a GBK form gives 0.
//
// Layout of shxtext_to_ptsets (pen from the origin; height, width factor and vertical
// from the style):
//  1. no main font, or a height, width factor, angle or column distance that is not
//     finite: false, nothing written;
//  2. each character is asked of its font with a new list (also when the font answers
//     false); advance := the pen's travel (its distance from the origin at the end),
//     whatever the base point;
//  3. horizontal text: a glyph with strokes moves so that its left stroke edge lands at
//     base x + run, its heights relative to the base line; run grows by its stroke width
//     plus column_dist. A glyph the font drew without strokes (a blank) advances the run
//     by the font's own pen travel plus column_dist; a code the font lacks (false)
//     advances nothing. Vertical text (font_style 0x100) keeps the pen positions the
//     font gave, moved by the base point;
//  4. no stroke point, or a point or corner that is not finite after the layout (huge
//     heights or base points): false; otherwise the node's polylines are replaced (one copy, in
//     text order), box := their bounds, corners := that box (lb, rb, rt, lt);
//  5. oblique shear when oblique_angle > 0: a = oblique_angle, minus 2 pi from pi up; none
//     when a is 0 or within resabs of +-pi/2 (or its tangent is not finite); else
//     x += (y - base y) * tan a;
//  6. rotation by angle about the base point; vertical text then moves by
//     (-0.5 * width factor * height, -height);
//  7. alignment by ali_flag, by the bounds of the points taken in the line's own frame
//     (turned back by angle about the base point): 0x20 top left, 2 centre, 0x1000 bottom
//     centre, 0x2000 bottom right land on the base point; other values: no move;
//  8. mirrors: 0x80 in the line through the base point perpendicular to the base line,
//     then 0x40 in the base line;
//  9. box := bounds of the final points; true.
// Corners follow every step of 5 to 8.
//
// The TrueType builder reads no escape codes: a lead byte and its trail byte make one
// two-byte code, any other byte (a lead byte cut by the NUL too) its own. One-byte codes
// come from the main font's face (DEFAULT_CHARSET), two-byte codes from the big font's
// face when the big font is a TrueType library, else the main font's (GB2312_CHARSET). A library's
// file name that names a font file (ttf, ttc, otf, otc) gives its face through the installed-font
// tables of the registry (the first face of the value whose file it is); any other file name is a
// face name. Fonts: height 100, escapement 0, weight 400, not italic (shear and turn are the
// layout's). Each character's native outline (straight runs as they are, quadratic runs
// sampled) is scaled by 0.01 * height, placed with its left edge at base x + run; run
// grows by the black-box width (a glyph without contours: the cell increment) times
// 0.01 * height plus column_dist. A size or data answer of GDI_ERROR or 0 gives no
// contours. Then steps 5 and 7 to 9 above (no vertical layout). The outline's y axis
// runs down: the result is reflected in the horizontal line through the base point, and
// single-line text reflects it back after building.

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_rect.h"

class YM_Draw_Lines_Sets;
class YM_Text_Style;

// Which font one character is asked of.
enum class YM_Text_Font { kMain, kBig };

// One character read from a text.
struct YM_Text_Char {
  unsigned long code = 0;
  YM_Text_Font font = YM_Text_Font::kMain;
  // False when the character needs a big font the style lacks: nothing is asked.
  bool drawn = true;
};

// Reads the character at text (see the table above): answers the bytes consumed, 0 at
// the NUL (or for a null text), and fills out. has_big_font tells whether the style has
// a big font.
int ym_read_text_char(const char* text, bool has_big_font, YM_Text_Char& out);

// The stroke-font builder (see above). True when strokes were built; on false the node's
// polylines are left as they were and the box carries no meaning. corners (four points)
// and advance may be null.
bool shxtext_to_ptsets(const char* text, const Gx_Pt& base, YM_Text_Style& style,
                       YM_Draw_Lines_Sets* node, Gx_Rect& box, Gx_Pt* corners = nullptr,
                       double* advance = nullptr);

// The TrueType builder (see above). True when outline points were built; false for a null
// text or node, no main font, values that are not finite, or no outline point.
bool ttftext_to_ptsets(const char* text, const Gx_Pt& base, YM_Text_Style& style,
                       YM_Draw_Lines_Sets* node, Gx_Rect& box);
// The same, also giving the corners of the laid-out line (reflected like the points)
// and the advance (the run of the last character, in drawing units).
bool ttftext_to_ptsets(const char* text, const Gx_Pt& base, YM_Text_Style& style,
                       YM_Draw_Lines_Sets* node, Gx_Rect& box, Gx_Pt* corners, double* advance);

// The face name for a TrueType library's file name (see above) into face (room for size
// characters, at least 1); false when none is known and face is left "".
bool ym_ttf_face_name(const char* file_name, char* face, int size);
