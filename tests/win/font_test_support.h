/*
 * Gives a font test two independent routes to the same glyph, so that one can check the other. On
 * the first, parse_outline turns the bytes of an outline call into Contours and shape_of flattens
 * those; on the second, freetype_glyph reads the font file directly and flattens what FreeType
 * reports. Both end in a Shape in pixels with y up, whose signed area can be compared without
 * matching points one by one. A test first builds its request with logfont and mat2, and should
 * look at parse_outline's answer or FreeTypeGlyph::ok before it uses the shape.
 */
#pragma once
// Helpers of the font tests: the Debian fonts they read, a reader of GGO_NATIVE /
// GGO_BEZIER buffers, FreeType's own view of a glyph, and flattening for comparing
// shapes by area and bounds.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/host_fonts.h"
#include "platform/win/win_types.h"

namespace font_test {

inline const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* const kWqyMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
inline const char* const kNimbusSans =
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
inline const char* const kFreeSans = "/usr/share/fonts/opentype/freefont/FreeSans.otf";

inline bool have(const char* path) {
  return std::filesystem::exists(path);
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body;
// inside a helper it would leave only the helper and the test would run on.
#define FONT_TEST_REQUIRE(path)                                                                \
  do {                                                                                         \
    if (!font_test::have(path)) GTEST_SKIP() << "Debian font file " << (path) << " is absent"; \
  } while (0)

// Height follows the GDI convention: negative is the em in pixels, positive the whole cell, 0 the
// default size. A width of 0 keeps the font's natural proportions. Escapement is in tenths of a
// degree, so 900 is a quarter turn.
inline LOGFONTA logfont(const char* face, LONG height, BYTE charset = DEFAULT_CHARSET,
                        LONG weight = FW_NORMAL, BYTE italic = 0, BYTE pitch_family = 0,
                        LONG width = 0, LONG escapement = 0) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  // Orientation follows escapement, so the glyphs turn together with the baseline.
  lf.lfOrientation = escapement;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfCharSet = charset;
  lf.lfPitchAndFamily = pitch_family;
  // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator when a
  // longer name is cut.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// Entries are in MAT2 order, with x' = m11*x + m21*y and y' = m12*x + m22*y. Thus mat2(0, 1, -1,
// 0) gives x' = -y, y' = x, a counter-clockwise quarter turn.
inline MAT2 mat2(double m11, double m12, double m21, double m22) {
  auto fx = [](double v) {
    // Splits a 16.16 number into a signed whole part and an unsigned fraction. For -0.5 raw is
    // -32768, or 0xFFFF8000, which gives value -1 and fract 0x8000. Entries must stay within the
    // range of a signed 16-bit whole part.
    auto raw = static_cast<std::int32_t>(std::lround(v * 65536));
    FIXED f;
    f.fract = static_cast<WORD>(static_cast<std::uint32_t>(raw) & 0xFFFF);
    f.value = static_cast<short>(raw >> 16);
    return f;
  };
  return MAT2{fx(m11), fx(m12), fx(m21), fx(m22)};
}
inline MAT2 identity() {
  return mat2(1, 0, 0, 1);
}

struct P {
  double x;
  double y;
};

// The fraction adds upwards even for negative numbers: value -1 with fract 0x8000 is -1 + 0.5 =
// -0.5.
inline double fixed_value(const FIXED& f) {
  return f.value + f.fract / 65536.0;
}

// One curve record. Its points leave out where the curve begins: that is the last point of the
// record before it, or the contour's start for the first record.
struct Curve {
  WORD type = 0;
  std::vector<P> pts;
};
struct Contour {
  P start{};
  std::vector<Curve> curves;
};

// Reads a GGO_NATIVE / GGO_BEZIER buffer, checking every count against the bounds.
// Answers an empty string, or what is wrong.
inline std::string parse_outline(const unsigned char* buf, std::size_t size,
                                 std::vector<Contour>& out) {
  // Contours read before an error stay in out, so a caller must check the returned text before
  // relying on them. A size of 0 is valid and gives no contours, as for a blank glyph.
  out.clear();
  std::size_t off = 0;
  // The readers copy with memcpy because the byte buffer promises no alignment for wider types.
  // They check nothing themselves; each call relies on a bounds test made before it.
  auto rd32 = [&](std::size_t at) {
    DWORD v;
    std::memcpy(&v, buf + at, 4);
    return v;
  };
  auto rd16 = [&](std::size_t at) {
    WORD v;
    std::memcpy(&v, buf + at, 2);
    return v;
  };
  auto rdpt = [&](std::size_t at) {
    POINTFX p;
    std::memcpy(&p, buf + at, sizeof p);
    return P{fixed_value(p.x), fixed_value(p.y)};
  };
  while (off < size) {
    if (size - off < sizeof(TTPOLYGONHEADER)) return "truncated polygon header";
    DWORD cb = rd32(off);
    if (rd32(off + 4) != TT_POLYGON_TYPE) return "polygon type is not TT_POLYGON_TYPE";
    // The lower limit guarantees that off moves forward, so the loop ends. Comparing with size -
    // off avoids an addition that could overflow.
    if (cb < sizeof(TTPOLYGONHEADER) || cb > size - off) return "polygon byte count out of bounds";
    Contour c;
    c.start = rdpt(off + 8);
    std::size_t pos = off + sizeof(TTPOLYGONHEADER), end = off + cb;
    while (pos < end) {
      if (end - pos < 4) return "truncated curve header";
      Curve cv;
      cv.type = rd16(pos);
      WORD n = rd16(pos + 2);
      // Refusing empty records means each parsed Curve has a last point, which callers may read
      // with pts.back().
      if (n == 0) return "curve with no points";
      // Dividing the room left avoids multiplying an unchecked count. With 20 bytes left, (20 - 4)
      // / 8 = 2 points fit, so a count of 3 is refused and pos cannot pass end.
      if ((end - pos - 4) / sizeof(POINTFX) < n) return "curve points out of bounds";
      for (WORD i = 0; i < n; ++i) cv.pts.push_back(rdpt(pos + 4 + i * sizeof(POINTFX)));
      pos += 4 + n * sizeof(POINTFX);
      c.curves.push_back(std::move(cv));
    }
    out.push_back(std::move(c));
    off = end;
  }
  return "";
}

// A shape as closed polylines, for areas and bounds.
struct Shape {
  // One open list of points per contour; the closing edge is implied. move_to has to come first,
  // since the other calls append to the last ring.
  std::vector<std::vector<P>> rings;
  void move_to(P p) { rings.push_back({p}); }
  void line_to(P p) { rings.back().push_back(p); }
  void quad_to(P c, P e) {
    // Copied by value, because line_to may reallocate the ring. The curve becomes 32 chords, and
    // at i = 32 u is 0, so the last one lands exactly on e.
    P s = rings.back().back();
    for (int i = 1; i <= 32; ++i) {
      double t = i / 32.0, u = 1 - t;
      line_to({u * u * s.x + 2 * u * t * c.x + t * t * e.x,
               u * u * s.y + 2 * u * t * c.y + t * t * e.y});
    }
  }
  void cubic_to(P c1, P c2, P e) {
    P s = rings.back().back();
    for (int i = 1; i <= 32; ++i) {
      double t = i / 32.0, u = 1 - t;
      line_to({u * u * u * s.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * e.x,
               u * u * u * s.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * e.y});
    }
  }
  // Sum of the signed areas of the rings (shoelace; each ring closes on itself).
  double area() const {
    double a = 0;
    for (const auto& r : rings) a += ring_area(r);
    return a;
  }
  // Positive for a counter-clockwise ring with y up: the unit square (0,0), (1,0), (1,1), (0,1)
  // sums to 2 and gives 1. Holes run the other way and subtract. A repeated start point at the end
  // adds nothing.
  static double ring_area(const std::vector<P>& r) {
    double a = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
      const P& p = r[i];
      const P& q = r[(i + 1) % r.size()];
      a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
  }
};

// The shape a parsed buffer describes (QSPLINE runs with their implied midpoints).
inline Shape shape_of(const std::vector<Contour>& contours) {
  Shape s;
  for (const Contour& c : contours) {
    s.move_to(c.start);
    for (const Curve& cv : c.curves) {
      if (cv.type == TT_PRIM_LINE) {
        for (const P& p : cv.pts) s.line_to(p);
      } else if (cv.type == TT_PRIM_QSPLINE) {
        // Every point but the last is a control, and two neighbouring controls meet at their
        // midpoint. Controls (0,4) and (4,4) followed by an end point give a first piece ending at
        // (2,4) and a second ending at the end point.
        for (std::size_t i = 0; i + 1 < cv.pts.size(); ++i) {
          P q = cv.pts[i];
          P e = i + 2 < cv.pts.size() ? P{(q.x + cv.pts[i + 1].x) / 2, (q.y + cv.pts[i + 1].y) / 2}
                                      : cv.pts[i + 1];
          s.quad_to(q, e);
        }
      } else if (cv.type == TT_PRIM_CSPLINE) {
        // Takes whole triples only; one or two points left over are ignored here, so a test must
        // check the count itself.
        for (std::size_t i = 0; i + 2 < cv.pts.size(); i += 3)
          s.cubic_to(cv.pts[i], cv.pts[i + 1], cv.pts[i + 2]);
      }
    }
  }
  return s;
}

// FreeType's own view of a glyph, loaded unscaled and scaled here.
struct FreeTypeGlyph {
  // Stays false when the library, the face, the character or the decomposition fails; the other
  // fields are then not a result to compare with.
  bool ok = false;
  int contours = 0;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;  // control box, pixels
  double advance = 0;                             // pixels
  double units_per_em = 0;
  Shape shape;
};

inline FreeTypeGlyph freetype_glyph(const char* path, int face_index, char32_t ch, double em_px,
                                    double sx_factor = 1) {
  FreeTypeGlyph g;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) return g;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path, face_index, &face) == 0) {
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    FT_UInt gi = FT_Get_Char_Index(face, ch);
    // Index 0 is the missing-glyph box, so a character the face lacks leaves ok false. Unscaled
    // loading gives font units without hinting, so no pixel rounding enters the reference.
    if (gi && FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE) == 0) {
      // Font units to pixels: with 2048 units per em and an em of 100 pixels, one unit is about
      // 0.0488 pixel. sx_factor stretches x alone.
      double sy = em_px / face->units_per_EM, sx = sy * sx_factor;
      g.units_per_em = face->units_per_EM;
      FT_Outline& o = face->glyph->outline;
      g.contours = o.n_contours;
      FT_BBox box;
      // The box covers control points as well as points on the curve. It has to be read before the
      // outline is magnified below, since it is scaled by sx and sy only.
      FT_Outline_Get_CBox(&o, &box);
      g.xmin = box.xMin * sx;
      g.xmax = box.xMax * sx;
      g.ymin = box.yMin * sy;
      g.ymax = box.yMax * sy;
      g.advance = face->glyph->metrics.horiAdvance * sx;
      // FreeType's decomposition computes implied midpoints in whole units: magnify the
      // outline first so that its rounding does not show at the tolerances used here.
      constexpr long kMagnify = 1024;
      // Matrix entries are 16.16, hence the shift. Controls at 3 and 4 become 3072 and 4096, whose
      // midpoint 3584 divides back to 3.5 in Ctx::p instead of being rounded.
      FT_Matrix magnify{kMagnify << 16, 0, 0, kMagnify << 16};
      FT_Outline_Transform(&o, &magnify);
      struct Ctx {
        Shape* s;
        double sx, sy;
        P p(const FT_Vector* v) const { return {v->x * sx / kMagnify, v->y * sy / kMagnify}; }
      } ctx{&g.shape, sx, sy};
      FT_Outline_Funcs funcs{};
      // The callbacks capture nothing, so that they convert to C function pointers; Ctx reaches
      // them through the user pointer. Returning 0 lets the decomposition go on.
      funcs.move_to = [](const FT_Vector* to, void* u) {
        auto* c = static_cast<Ctx*>(u);
        c->s->move_to(c->p(to));
        return 0;
      };
      funcs.line_to = [](const FT_Vector* to, void* u) {
        auto* c = static_cast<Ctx*>(u);
        c->s->line_to(c->p(to));
        return 0;
      };
      funcs.conic_to = [](const FT_Vector* ctl, const FT_Vector* to, void* u) {
        auto* c = static_cast<Ctx*>(u);
        c->s->quad_to(c->p(ctl), c->p(to));
        return 0;
      };
      funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
        auto* c = static_cast<Ctx*>(u);
        c->s->cubic_to(c->p(c1), c->p(c2), c->p(to));
        return 0;
      };
      g.ok = FT_Outline_Decompose(&o, &funcs, &ctx) == 0;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return g;
}

// Resets the font module around a test: real scan of /usr/share/fonts only, so the
// environment of the run does not matter.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ym_win::reset_fonts();
    ym_win::set_font_folders({"/usr/share/fonts"});
  }
  void TearDown() override { ym_win::reset_fonts(); }
};

}  // namespace font_test
