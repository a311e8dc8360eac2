/*
 * Builds small stroke fonts as lists of tagged numbers and writes one Font in two forms, compiled
 * bytes and source text, so that the glyphs read back from each can be compared. Both writers pass
 * their shapes through compiled(): write_shx stores the bytes, write_shp prints their count. After
 * loading, shx_strokes and shp_strokes bring the two glyph types to the same Strokes form, and
 * compare names the first place where they part.
 */
#include "tests/fonts/support_shape_fonts.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "fonts/ym_font_char.h"
#include "fonts/ym_shx_library.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_shx_char.h"
#include "platform/gx/gx_void_list.h"

namespace shape_fonts {

namespace {

void u16(std::string& s, unsigned v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void u32(std::string& s, unsigned long v) {
  u16(s, v & 0xFFFF);
  u16(s, (v >> 16) & 0xFFFF);
}

// The compiled bytes of a definition: name, NUL, shape bytes.
std::string compiled(const Shape& sh, Kind kind) {
  std::string s = sh.name;
  s += '\0';
  for (const Value& v : sh.values) {
    switch (v.f) {
      case Field::kCmd:
      case Field::kU8:
        s += char(v.v & 0xFF);
        break;
      case Field::kS8:
        s += char(static_cast<signed char>(v.v));
        break;
      case Field::kOct:
        // Octants use a sign bit, not two's complement: -0x43 is stored as 0xC3, while kS8 would
        // store -5 as 0xFB.
        s += char(v.v < 0 ? (0x80 | (-v.v & 0x7F)) : (v.v & 0x7F));
        break;
      case Field::kSub:
        if (kind == Kind::kShapes) {
          s += char(v.v & 0xFF);
        } else {
          // High byte first, the reverse of u16: 0x9000 is written 90 00. A shape's byte count
          // therefore depends on the kind.
          s += char((v.v >> 8) & 0xFF);
          s += char(v.v & 0xFF);
        }
        break;
    }
  }
  return s;
}

std::string hex(long v, int digits) {
  char b[16];
  std::snprintf(b, sizeof b, "%0*lX", digits, v);
  return b;
}

// One value as source text, in the forms the format allows: codes in decimal, vectors as
// three hexadecimal characters, bytes in decimal or hexadecimal after a 0, octants as
// (-)0SC, subshape numbers in hexadecimal.
std::string token(const Value& v, Kind kind, int i) {
  switch (v.f) {
    case Field::kCmd:
      return v.v < 16 ? std::to_string(v.v) : "0" + hex(v.v, 2);
    case Field::kS8:
      return std::to_string(v.v);
    case Field::kU8:
      // The position picks the form, so both reach the parser: 200 is written 200 at an odd index
      // and 0C8 at an even one.
      return i % 2 ? std::to_string(v.v) : "0" + hex(v.v, 2);
    case Field::kOct:
      return (v.v < 0 ? "-0" : "0") + hex(v.v < 0 ? -v.v : v.v, 2);
    case Field::kSub:
      return kind == Kind::kShapes ? std::to_string(v.v) : "0" + hex(v.v, 4);
  }
  return "";
}

}  // namespace

// The info record is built first because its size is written ahead of it. Shapes files list codes
// and sizes without offsets, so the definitions must follow in the same order; big fonts add file
// offsets to the index; unicode fonts put each code and size directly before its bytes.
std::string write_shx(const Font& font) {
  std::string info = font.name;
  info += '\0';
  info += char(font.above);
  info += char(font.below);
  info += char(font.modes);
  std::string s;
  switch (font.kind) {
    case Kind::kShapes: {
      info += '\0';
      s = std::string("AutoCAD-86 shapes 1.0\r\n\x1A", 24);
      u16(s, 0);
      u16(s, font.shapes.empty() ? 0 : font.shapes.back().code);
      u16(s, font.shapes.size() + 1);
      u16(s, 0);
      u16(s, info.size());
      std::string defs = info;
      for (const Shape& sh : font.shapes) {
        const std::string d = compiled(sh, font.kind);
        u16(s, sh.code);
        u16(s, d.size());
        defs += d;
      }
      s += defs + "EOF";
      break;
    }
    case Kind::kBig: {
      info += '\0';
      s = std::string("AutoCAD-86 bigfont 1.0\r\n\x1A", 25);
      u16(s, 8);
      u16(s, font.shapes.size() + 1);
      u16(s, 1);  // one escape range: lead bytes 0x81 to 0xFE
      u16(s, 0x81);
      u16(s, 0xFE);
      std::vector<std::string> recs{info};
      std::vector<unsigned> codes{0};
      for (const Shape& sh : font.shapes) {
        recs.push_back(compiled(sh, font.kind));
        codes.push_back(sh.code);
      }
      // Offsets count from the start of the file. An index entry takes 8 bytes (code 2, size 2,
      // offset 4) and 35 bytes are written so far, so with two glyphs the info record starts at 35
      // + 3 * 8 = 59. This must be computed before the loop makes s longer.
      unsigned long offset = s.size() + 8 * recs.size();
      for (std::size_t i = 0; i < recs.size(); ++i) {
        u16(s, codes[i]);
        u16(s, recs[i].size());
        u32(s, offset);
        offset += recs[i].size();
      }
      for (const std::string& r : recs) s += r;
      break;
    }
    case Kind::kUnicode: {
      info += std::string("\0\0\0", 3);  // encoding, embedding, end
      s = std::string("AutoCAD-86 unifont 1.0\r\n\x1A", 25);
      u32(s, font.shapes.size() + 1);
      u16(s, info.size());
      s += info;
      for (const Shape& sh : font.shapes) {
        const std::string d = compiled(sh, font.kind);
        u16(s, sh.code);
        u16(s, d.size());
        s += d;
      }
      break;
    }
  }
  return s;
}

std::string write_shp(const Font& font) {
  std::ostringstream o;
  o << ";; " << font.name << ", written by the font tests\r\n;;\r\n\r\n";
  const std::string m = std::to_string(font.above) + "," + std::to_string(font.below) + "," +
                        std::to_string(font.modes);
  switch (font.kind) {
    case Kind::kShapes:
      o << "*0,4," << font.name << "\r\n" << m << ",0\r\n";
      break;
    case Kind::kBig:
      o << "*BIGFONT " << font.shapes.size() << ",1,081,0FE\n*0,4," << font.name << "\n"
        << m << ",0\n";
      break;
    case Kind::kUnicode:
      o << "*UNIFONT,6," << font.name << "\n" << m << ",0,0,0\n";
      break;
  }
  int n = 0;
  for (const Shape& sh : font.shapes) {
    const std::string eol = n % 2 ? "\r\n" : "\n";
    o << eol << "; shape " << sh.name << eol << "*";
    if (font.kind == Kind::kShapes)
      o << (n % 2 ? std::to_string(sh.code) : "0" + hex(sh.code, 2));
    else
      o << "0" << hex(sh.code, 4);
    // The size leaves out the name and its NUL. Shape blank compiles to 5 + 1 + 5 = 11 bytes and
    // is announced as 5.
    o << "," << compiled(sh, font.kind).size() - sh.name.size() - 1 << "," << sh.name << eol;
    // Arguments go in parentheses after their command; a line ends after every few values
    // (a line end separates values as a comma does), sometimes after a trailing comma,
    // sometimes with a comment.
    int on_line = 0;
    for (std::size_t i = 0; i < sh.values.size(); ++i) {
      const Value& v = sh.values[i];
      const bool arg = v.f != Field::kCmd;
      // A run of arguments shares one pair of parentheses: C(8), S(10), S(0) becomes 8,(10,0).
      const bool first_arg = arg && (i == 0 || sh.values[i - 1].f == Field::kCmd);
      const bool last_arg = arg && (i + 1 == sh.values.size() || sh.values[i + 1].f == Field::kCmd);
      if (on_line > 0) o << ",";
      o << (first_arg ? "(" : "") << token(v, font.kind, int(i)) << (last_arg ? ")" : "");
      // The limit moves with i, so breaks fall after index 5, 10, 15 and so on: at 5 the line has
      // six values and the limit is 2. The last value gets no break here because the line end
      // after the loop closes it.
      if (++on_line >= 2 + int(i % 5) && i + 1 < sh.values.size()) {
        o << (i % 3 == 0 ? "," : "") << (i % 4 == 1 ? " ; more" : "") << eol;
        on_line = 0;
      }
    }
    o << eol;
    ++n;
  }
  return o.str();
}

namespace {

Value C(long v) {
  return {v, Field::kCmd};
}
Value S(long v) {
  return {v, Field::kS8};
}
Value U(long v) {
  return {v, Field::kU8};
}
Value O(long v) {
  return {v, Field::kOct};
}
Value N(long v) {
  return {v, Field::kSub};
}

}  // namespace

// Shape codes run upward from base in the order of the add calls, so inserting a shape renumbers
// those after it. The run must not reach late, which is 200 in a shapes font.
Font every_code_font(Kind kind) {
  Font f;
  f.kind = kind;
  f.name = kind == Kind::kShapes ? "genshapes" : kind == Kind::kBig ? "genbig" : "genuni";
  const unsigned base = kind == Kind::kShapes ? 1 : kind == Kind::kBig ? 0x8140 : 0x4E00;
  // A subshape defined late, with a code from 0x8000 up in the two-byte kinds.
  const unsigned late = kind == Kind::kShapes ? 200 : kind == Kind::kBig ? 0x9000 : 0xA000;
  const unsigned early = base;
  std::vector<Shape> s;
  auto add = [&](const std::string& name, std::vector<Value> v) {
    v.push_back(C(0));
    s.push_back({base + unsigned(s.size()), name, v});
  };
  add("sub_early", {C(2), C(0x14), C(1), C(0x30), C(0x1C)});
  std::vector<Value> vec;
  // A vector byte has its length in the high digit and its direction in the low one. The lengths
  // run from 1 to 15 and start again at 1, giving 0x10, 0x21 up to 0xFE and then 0x1F; length 0
  // would turn the byte into a command code.
  for (int d = 0; d < 16; ++d) vec.push_back(C((((d % 15) + 1) << 4) | d));
  add("vectors", vec);
  add("pen",
      {C(2), C(8), S(-5), S(7), C(1), C(8), S(3), S(-4), C(1), C(1), C(0x21), C(2), C(0x14)});
  add("scale", {C(4), U(2), C(0x14), C(3), U(4), C(0x20), C(3), U(0), C(0x10), C(4), U(0), C(0x1C),
                C(4), U(255), C(4), U(255), C(3), U(255), C(0x12)});
  add("stack", {C(5), C(0x14), C(5), C(0x24), C(6), C(0x30), C(6), C(0x1C), C(6), C(0x18)});
  add("subshapes", {C(7), N(late), C(0x12), C(7), N(early), C(2), C(7), N(0x77), C(1), C(0x1E)});
  add("disp9", {C(9), S(1), S(2), S(-3), S(4), S(0), S(-5), S(127), S(-128), S(0), S(0), C(0x40)});
  add("octants", {C(10),   U(3),     O(0x12), C(2),    C(8),  S(10), S(0),    C(1),  C(10),
                  U(2),    O(-0x43), C(2),    C(8),    S(10), S(0),  C(1),    C(10), U(1),
                  O(0x00), C(10),    U(0),    O(0x24), C(10), U(4),  O(-0x70)});
  add("fractional",
      {C(11), U(56),  U(28), U(0), U(3),     O(0x12), C(2), C(8), S(10), S(0), C(1),   C(11),
       U(10), U(200), U(0),  U(5), O(-0x33), C(11),   U(0), U(0), U(1),  U(4), O(0x40)});
  add("bulge", {C(12), S(0), S(10), S(127), C(12), S(0),  S(10), S(-127), C(12), S(5),
                S(5),  S(0), C(12), S(6),   S(-2), S(60), C(12), S(0),    S(0),  S(50)});
  // Code 13 repeats x, y, bulge until x and y are both 0; the closing pair carries no bulge, so
  // 0x41 is already the next command.
  add("bulges",
      {C(13), S(3), S(4), S(50), S(-2), S(6), S(-90), S(4), S(0), S(0), S(0), S(0), C(0x41)});
  // Code 14 makes the next command apply to vertical text alone. Skipping it must also skip its
  // arguments, whose number depends on the command, or they would be run as commands.
  add("vertical", {C(14), C(0x14), C(14),   C(8),  S(1),  S(1),    C(14),   C(9),     S(1),  S(1),
                   S(0),  S(0),    C(14),   C(10), U(2),  O(0x12), C(14),   C(11),    U(1),  U(2),
                   U(0),  U(3),    O(0x11), C(14), C(12), S(1),    S(1),    S(10),    C(14), C(13),
                   S(1),  S(1),    S(10),   S(0),  S(0),  C(14),   C(3),    U(2),     C(14), C(4),
                   U(3),  C(14),   C(5),    C(14), C(6),  C(14),   C(7),    N(early), C(14), C(2),
                   C(14), C(1),    C(14),   C(15), C(14), C(14),   C(0x18), C(0x18)});
  add("after_end", {C(15), C(0x14), C(0), C(0x44), C(0x44)});
  add("blank", {C(2), C(8), S(10), S(0)});
  // s.size() is read before add appends, so the number is this shape's own code and the shape
  // calls itself; an interpreter without a limit on calls would not return.
  add("cycle", {C(0x14), C(7), N(base + unsigned(s.size())), C(0x10)});
  add("defined_twice", {C(0x14)});
  // Subtracting 1 gives the code of defined_twice again. The two draw different vectors, 0x14 and
  // 0x40, so the strokes tell which definition a reader kept.
  s.push_back({base + unsigned(s.size()) - 1, "twice_again", {C(0x40), C(0)}});
  s.push_back({late, "sub_late", {C(0x28), C(2), C(0x14), C(1), C(0x2C), C(0)}});
  f.shapes = s;
  return f;
}

Font arch_ascii_font() {
  Font f;
  for (unsigned c = 0x21; c < 0x7F; ++c)
    f.shapes.push_back({c, "", {C(1), C(0x84), C(0x40), C(0x8C), C(0)}});
  f.shapes.push_back({0x20, "", {C(2), C(0x80), C(0)}});
  return f;
}

Font many_glyph_font(int n) {
  Font f;
  f.kind = Kind::kBig;
  f.name = "many";
  f.above = 32;
  const std::vector<std::vector<Value>> kinds = {
      {C(2), C(14), C(8), S(-8), S(-32), C(1), C(0x40), C(0x34), C(0x48), C(0x3C), C(2), C(8),
       S(16), S(0), C(0)},
      {C(9), S(3), S(0), S(0), S(3), S(-3), S(0), S(0), S(-3), S(0), S(0), C(2), C(0x60), C(0)},
      {C(7), N(0x100), C(0x22), C(0x2E), C(2), C(0x40), C(0)},
  };
  // Glyph 0x100 gets the first kind, which calls nothing, so the third kind's call to it cannot
  // loop. The limit on n keeps codes within 16 bits: 0x100 + 0xFE00 - 1 = 0xFFFF.
  for (int i = 0; i < n; ++i)
    f.shapes.push_back({unsigned(0x100 + i), "", kinds[std::size_t(i) % kinds.size()]});
  return f;
}

bool shx_strokes(const YM_Shx_Library& lib, unsigned long code, Strokes& out, Gx_Pt& end) {
  out.clear();
  const Gx_Shx_Char* g = lib.char_list().find(code);
  if (!g) return false;
  Gx_Void_List lists;
  Gx_Shx_Char::add_shx_char_to_list(g, lists, end, &lib.char_list());
  // The list holds bare pointers, so each point list is deleted here once its points are copied.
  for (void* p : lists) {
    Gx_Pt_List* l = static_cast<Gx_Pt_List*>(p);
    std::vector<Gx_Pt> pts;
    for (Gx_Pt_Node* n = l->head; n; n = n->next) pts.push_back(n->pt);
    out.push_back(pts);
    delete l;
  }
  return true;
}

// The runs stay with the glyph and are only copied, so nothing is deleted here, unlike in
// shx_strokes. A run of one point draws no line and is passed over.
Strokes shp_strokes(const YM_Font_Char& g) {
  Strokes out;
  for (void* r : g.position_list()) {
    const Gx_Void_List* run = static_cast<const Gx_Void_List*>(r);
    if (run->count < 2) continue;
    std::vector<Gx_Pt> pts;
    for (void* p : *run) pts.push_back(*static_cast<const Gx_Pt*>(p));
    out.push_back(pts);
  }
  return out;
}

// Counts are checked before points, so b[i][k] is read only within range. The tolerance is
// absolute and applies to x and y separately; a NaN coordinate fails it and is reported as a
// difference.
std::string compare(const Strokes& a, const Gx_Pt& end_a, const Strokes& b, const Gx_Pt& end_b) {
  auto near = [](const Gx_Pt& p, const Gx_Pt& q) {
    return std::fabs(p.x - q.x) <= 1e-9 && std::fabs(p.y - q.y) <= 1e-9;
  };
  auto str = [](const Gx_Pt& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
  };
  if (a.size() != b.size())
    return std::to_string(a.size()) + " strokes against " + std::to_string(b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size())
      return "stroke " + std::to_string(i) + ": " + std::to_string(a[i].size()) +
             " points against " + std::to_string(b[i].size());
    for (std::size_t k = 0; k < a[i].size(); ++k)
      if (!near(a[i][k], b[i][k]))
        return "stroke " + std::to_string(i) + " point " + std::to_string(k) + ": " + str(a[i][k]) +
               " against " + str(b[i][k]);
  }
  if (!near(end_a, end_b)) return "end " + str(end_a) + " against " + str(end_b);
  return "";
}

}  // namespace shape_fonts
