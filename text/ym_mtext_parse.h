#pragma once
// The format-code reader of multi-line text (YM_Mtext::deal_string): cuts a formatted
// GBK string into pieces, each with the state (font, TrueType flag, height, width factor,
// colour) the codes before it set. Pure: it makes no entity and reads no font, so it can be
// tested and fuzzed by itself; YM_Mtext turns each piece into a single-line text.
//
// Codes (read at the start of a piece and after a backslash code letter inside one):
//   \A...;        skipped up to and including the ";"
//   \C<n>         ends at ";" (consumed) or at the next backslash: colour := entry n of
//                 kIndexColors; an index outside 0..255, or no digits, keeps the colour
//   \F<name>      ends at "|" or ";": font := name (".shx" added unless the name's
//                 fourth-last character is "."), TrueType off; after "|" everything up
//                 to and including the next ";" is skipped
//   \f<face>      the same with TrueType on and no extension added
//   \H<v>; \H<v>x;  height := v, or height x v; C-locale number; a result that is 0,
//                 negative or not finite is ignored
//   \W<v>; \w<v>;   width factor := v, same rules
//   \T<v>; \t<v>;   read and ignored
//   \L            skipped
// Piece rules: "{" at a piece start is skipped and inside a piece ends it; "}" ends the
// piece and resets font, width factor, height and colour; "\P" ends the piece and makes a
// line-break piece "\n"; a space run is one piece; every two-byte character is a piece of
// its own; "\U+" and "\u+" keep the backslash; a backslash before any other byte keeps
// that byte alone; a backslash at the end is dropped.
//
// Outside input: every scan is bounded by the string's NUL; a code cut short by the end
// ends the text. GBK trail bytes may be "{", "|", "}", ";" or "\": names and skipped runs
// step over two-byte characters whole. A font or face name that holds a path separator
// ("/", "\", ":") or "..", that is empty, or that is longer than kMaxFontName bytes is
// refused (the font stays). A piece grows to at most kMaxPieceBytes bytes and is then cut
// between characters.

#include <string>
#include <vector>

namespace ym_mtext {

inline constexpr int kMaxPieceBytes = 511;
inline constexpr int kMaxFontName = 251;
// The font name that stands for the entity's own style.
inline constexpr const char* kDefaultFont = "default_text_style";

struct Piece_State {
  std::string font = kDefaultFont;
  bool ttf = false;
  double height = 2.5;
  double width_factor = 1.0;
  long colour = 0;
};

struct Piece {
  std::string text;  // "\n" for a line break
  Piece_State state;
  bool is_line_break() const { return !text.empty() && text[0] == '\n'; }
};

// Parses `text` (null: no pieces). base_height and colour are the reset values of "}";
// every height an absolute "\H" code sets is multiplied by code_scale.
std::vector<Piece> parse(const char* text, double base_height, long colour,
                         double code_scale = 1.0);

// The first group's opening codes that a build drops: when text begins with "{" and holds
// a ";", everything up to and including the first ";" (stepping over two-byte
// characters); otherwise the whole text. Answers the part that is parsed.
const char* strip_first_group(const char* text);

// Replaces every "\P" by CR LF in place, stepping over two-byte characters and over
// escaped backslashes ("\\P" is a backslash and a "P").
void convert_line_breaks(std::string& text);

// The file of a TrueType face from the fixed face table (any letter case), or null.
const char* face_table_file(const char* face);

}  // namespace ym_mtext
