// Glyph outlines (GetGlyphOutlineA's data) of real Debian fonts: the buffer is read back
// and compared with FreeType's own view of the same glyph.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "platform/win/win_bridge_p.h"
#include "tests/win/font_test_support.h"

using namespace font_test;
using ym_win::detail::glyph_outline;

namespace {

struct Fetched {
  DWORD size = GDI_ERROR;
  GLYPHMETRICS gm{};
  std::vector<unsigned char> bytes;
  std::vector<Contour> contours;
  std::string parse_error;
};

// Size query, then the data into an exact-size buffer.
Fetched fetch(const LOGFONTA& lf, UINT code, UINT format = GGO_NATIVE, const MAT2& m = identity()) {
  Fetched f;
  f.size = glyph_outline(lf, code, format, &f.gm, 0, nullptr, &m);
  if (f.size == GDI_ERROR) return f;
  f.bytes.assign(f.size, 0);
  GLYPHMETRICS gm2{};
  DWORD got = glyph_outline(lf, code, format, &gm2, f.size, f.bytes.data(), &m);
  EXPECT_EQ(got, f.size) << "the data call answers the size the query gave";
  EXPECT_EQ(0, std::memcmp(&gm2, &f.gm, sizeof gm2))
      << "metrics differ between size query and data call";
  f.parse_error = parse_outline(f.bytes.data(), f.bytes.size(), f.contours);
  return f;
}

struct GlyphCase {
  const char* name;
  const char* path;  // the file the face must resolve to
  int face_index;
  const char* face;
  BYTE charset;
  UINT code;        // code page 936
  char32_t ch;      // the same character in Unicode
  WORD curve_type;  // the curve records a native outline of this font uses
};
// Tests are named by the case, not by its bytes.
void PrintTo(const GlyphCase& c, std::ostream* os) {
  *os << c.name;
}

const GlyphCase kGlyphs[] = {
    {"DejaVuA", kDejaVuSans, 0, "DejaVu Sans", ANSI_CHARSET, 'A', U'A', TT_PRIM_LINE},
    {"DejaVuG", kDejaVuSans, 0, "DejaVu Sans", ANSI_CHARSET, 'g', U'g', TT_PRIM_QSPLINE},
    {"DejaVuPercent", kDejaVuSans, 0, "DejaVu Sans", ANSI_CHARSET, '%', U'%', TT_PRIM_QSPLINE},
    {"WqyZhong", kWqyMicroHei, 0, "WenQuanYi Micro Hei", GB2312_CHARSET, 0xD6D0, U'\u4E2D',
     TT_PRIM_LINE},
    {"WqyGuo", kWqyMicroHei, 0, "WenQuanYi Micro Hei", GB2312_CHARSET, 0xB9FA, U'\u56FD',
     TT_PRIM_LINE},
    {"WqyMonoYong", kWqyMicroHei, 1, "WenQuanYi Micro Hei Mono", GB2312_CHARSET, 0xD3C0, U'\u6C38',
     TT_PRIM_QSPLINE},
    {"NimbusCffS", kNimbusSans, 0, "Nimbus Sans", ANSI_CHARSET, 'S', U'S', TT_PRIM_CSPLINE},
};

class GlyphOutline : public FontTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(GlyphOutline, NativeBufferMatchesFreeType) {
  const GlyphCase& c = GetParam();
  FONT_TEST_REQUIRE(c.path);
  const double em = 100;
  LOGFONTA lf = logfont(c.face, -100, c.charset);
  ym_win::ResolvedFont r = ym_win::resolve_font(lf);
  ASSERT_EQ(r.path, c.path);
  ASSERT_EQ(r.face_index, c.face_index);
  ASSERT_FALSE(r.fallback);

  FreeTypeGlyph ft = freetype_glyph(c.path, c.face_index, c.ch, em);
  ASSERT_TRUE(ft.ok);
  Fetched f = fetch(lf, c.code);
  ASSERT_NE(f.size, GDI_ERROR);
  ASSERT_EQ(f.parse_error, "");
  EXPECT_EQ(static_cast<int>(f.contours.size()), ft.contours);

  bool saw_type = false;
  double xmin = 1e9, ymin = 1e9, xmax = -1e9, ymax = -1e9;
  auto take = [&](const P& p) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  };
  for (const Contour& k : f.contours) {
    take(k.start);
    ASSERT_FALSE(k.curves.empty());
    for (const Curve& cv : k.curves) {
      ASSERT_TRUE(cv.type == TT_PRIM_LINE || cv.type == TT_PRIM_QSPLINE ||
                  cv.type == TT_PRIM_CSPLINE);
      if (cv.type == TT_PRIM_QSPLINE)
        EXPECT_GE(cv.pts.size(), 2u) << "a quadratic run needs a control and an end";
      if (cv.type == TT_PRIM_CSPLINE) EXPECT_EQ(cv.pts.size() % 3, 0u);
      saw_type = saw_type || cv.type == c.curve_type;
      for (const P& p : cv.pts) take(p);
    }
    // Closed: the last point of the contour is its start point.
    const P& last = k.curves.back().pts.back();
    EXPECT_EQ(last.x, k.start.x);
    EXPECT_EQ(last.y, k.start.y);
  }
  EXPECT_TRUE(saw_type) << "expected curve records of type " << c.curve_type;
  const double fx = 2.0 / 65536;
  EXPECT_NEAR(xmin, ft.xmin, fx);
  EXPECT_NEAR(xmax, ft.xmax, fx);
  EXPECT_NEAR(ymin, ft.ymin, fx);
  EXPECT_NEAR(ymax, ft.ymax, fx);
  // Same shape: the areas of the flattened outlines agree (orientation included).
  double area = shape_of(f.contours).area();
  EXPECT_NEAR(area, ft.shape.area(), 1e-6 * std::fabs(ft.shape.area()) + 1e-3);

  // Metrics: the black box encloses the control box, in whole pixels, y up.
  EXPECT_EQ(f.gm.gmptGlyphOrigin.x, std::floor(ft.xmin));
  EXPECT_EQ(f.gm.gmptGlyphOrigin.y, std::ceil(ft.ymax));
  EXPECT_EQ(f.gm.gmBlackBoxX, std::ceil(ft.xmax) - std::floor(ft.xmin));
  EXPECT_EQ(f.gm.gmBlackBoxY, std::ceil(ft.ymax) - std::floor(ft.ymin));
  EXPECT_EQ(f.gm.gmCellIncX, std::lround(ft.advance));
  EXPECT_EQ(f.gm.gmCellIncY, 0);

  // GGO_BEZIER: lines and cubic triples only, the same shape.
  Fetched b = fetch(lf, c.code, GGO_BEZIER);
  ASSERT_NE(b.size, GDI_ERROR);
  ASSERT_EQ(b.parse_error, "");
  EXPECT_EQ(b.contours.size(), f.contours.size());
  for (const Contour& k : b.contours) {
    for (const Curve& cv : k.curves) EXPECT_NE(cv.type, TT_PRIM_QSPLINE);
  }
  EXPECT_NEAR(shape_of(b.contours).area(), area, 1e-6 * std::fabs(area) + 1e-3);
}

TEST_P(GlyphOutline, SizeQueryAndShortBuffers) {
  const GlyphCase& c = GetParam();
  FONT_TEST_REQUIRE(c.path);
  LOGFONTA lf = logfont(c.face, -40, c.charset);
  MAT2 m = identity();
  GLYPHMETRICS gm{};
  DWORD need = glyph_outline(lf, c.code, GGO_NATIVE, &gm, 0, nullptr, &m);
  ASSERT_NE(need, GDI_ERROR);
  ASSERT_GT(need, 0u);
  std::vector<unsigned char> buf(need + 16, 0xCD);
  // A size with a null buffer, or a buffer with size 0, asks for the size.
  EXPECT_EQ(glyph_outline(lf, c.code, GGO_NATIVE, &gm, need + 16, nullptr, &m), need);
  EXPECT_EQ(glyph_outline(lf, c.code, GGO_NATIVE, &gm, 0, buf.data(), &m), need);
  EXPECT_EQ(buf[0], 0xCD);
  // One byte short, or far short: refused, nothing written.
  EXPECT_EQ(glyph_outline(lf, c.code, GGO_NATIVE, &gm, need - 1, buf.data(), &m), GDI_ERROR);
  EXPECT_EQ(glyph_outline(lf, c.code, GGO_NATIVE, &gm, 4, buf.data(), &m), GDI_ERROR);
  for (unsigned char b : buf) ASSERT_EQ(b, 0xCD);
  // A larger buffer: exactly `need` bytes written.
  EXPECT_EQ(glyph_outline(lf, c.code, GGO_NATIVE, &gm, need + 16, buf.data(), &m), need);
  for (std::size_t i = need; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xCD);
  // GGO_METRICS answers success without touching any buffer.
  std::vector<unsigned char> other(16, 0xCD);
  GLYPHMETRICS only{};
  EXPECT_NE(glyph_outline(lf, c.code, GGO_METRICS, &only, 16, other.data(), &m), GDI_ERROR);
  EXPECT_EQ(0, std::memcmp(&only, &gm, sizeof gm));
  for (unsigned char b : other) ASSERT_EQ(b, 0xCD);
}

INSTANTIATE_TEST_SUITE_P(DebianFonts, GlyphOutline, ::testing::ValuesIn(kGlyphs),
                         [](const auto& info) { return std::string(info.param.name); });

class GlyphOutlineErrors : public FontTest {};

TEST_F(GlyphOutlineErrors, RefusedRequestsAnswerGdiError) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  LOGFONTA lf = logfont("DejaVu Sans", -20, ANSI_CHARSET);
  MAT2 m = identity();
  GLYPHMETRICS gm{};
  struct Case {
    const char* what;
    UINT code;
    UINT format;
    const MAT2* mat;
  } cases[] = {
      {"null MAT2", 'A', GGO_NATIVE, nullptr},
      {"bitmap format", 'A', GGO_BITMAP, &m},
      {"gray bitmap format", 'A', 4, &m},
      {"lone lead byte", 0xD6, GGO_NATIVE, &m},
      {"unassigned two-byte code", 0xFFFF, GGO_NATIVE, &m},
      {"trail byte 0x7F", 0xD67F, GGO_NATIVE, &m},
      {"beyond two bytes", 0x10041, GGO_NATIVE, &m},
      {"character the face lacks (zhong in DejaVu)", 0xD6D0, GGO_NATIVE, &m},
      {"glyph index out of range", 0xFFFFF, GGO_NATIVE | GGO_GLYPH_INDEX, &m},
      {"metrics of a character the face lacks", 0xD6D0, GGO_METRICS, &m},
      {"metrics with a null MAT2", 'A', GGO_METRICS, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(glyph_outline(lf, c.code, c.format, &gm, 0, nullptr, c.mat), GDI_ERROR) << c.what;
  }
}

TEST_F(GlyphOutlineErrors, BlankGlyphHasNoContoursAndAUnitBlackBox) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  LOGFONTA lf = logfont("DejaVu Sans", -20, ANSI_CHARSET);
  MAT2 m = identity();
  GLYPHMETRICS gm{};
  EXPECT_EQ(glyph_outline(lf, ' ', GGO_NATIVE, &gm, 0, nullptr, &m), 0u);
  EXPECT_EQ(gm.gmBlackBoxX, 1u);
  EXPECT_EQ(gm.gmBlackBoxY, 1u);
  FreeTypeGlyph ft = freetype_glyph(kDejaVuSans, 0, U' ', 20);
  ASSERT_TRUE(ft.ok);
  EXPECT_EQ(gm.gmCellIncX, std::lround(ft.advance));
}

TEST_F(GlyphOutlineErrors, GlyphIndexAndEuroSign) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  LOGFONTA lf = logfont("DejaVu Sans", -30, ANSI_CHARSET);
  // GGO_GLYPH_INDEX takes the face's glyph index: the same data as by character.
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, kDejaVuSans, 0, &face), 0);
  FT_UInt gi = FT_Get_Char_Index(face, 'R');
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  Fetched by_code = fetch(lf, 'R');
  Fetched by_index = fetch(lf, gi, GGO_NATIVE | GGO_GLYPH_INDEX);
  ASSERT_NE(by_code.size, GDI_ERROR);
  EXPECT_EQ(by_code.bytes, by_index.bytes);
  // 0x80 is the euro sign in code page 936.
  Fetched euro = fetch(lf, 0x80);
  ASSERT_NE(euro.size, GDI_ERROR);
  FreeTypeGlyph ft = freetype_glyph(kDejaVuSans, 0, U'\u20AC', 30);
  EXPECT_NEAR(shape_of(euro.contours).area(), ft.shape.area(),
              1e-6 * std::fabs(ft.shape.area()) + 1e-3);
}

TEST_F(GlyphOutlineErrors, MatrixAndEscapementTransformTheGlyph) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  LOGFONTA lf = logfont("DejaVu Sans", -50, ANSI_CHARSET);
  Fetched plain = fetch(lf, 'L');
  ASSERT_NE(plain.size, GDI_ERROR);
  double area = shape_of(plain.contours).area();

  // Doubling x doubles the area and the advance.
  Fetched wide = fetch(lf, 'L', GGO_NATIVE, mat2(2, 0, 0, 1));
  ASSERT_NE(wide.size, GDI_ERROR);
  EXPECT_NEAR(shape_of(wide.contours).area(), 2 * area, 1e-3 * std::fabs(area));
  EXPECT_NEAR(wide.gm.gmCellIncX, 2 * plain.gm.gmCellIncX, 1);

  // A quarter turn counter-clockwise: x' = -y, y' = x. The advance points up, which GDI
  // reports as a negative vertical cell increment.
  Fetched turned = fetch(lf, 'L', GGO_NATIVE, mat2(0, 1, -1, 0));
  ASSERT_NE(turned.size, GDI_ERROR);
  EXPECT_EQ(turned.gm.gmCellIncX, 0);
  EXPECT_EQ(turned.gm.gmCellIncY, -plain.gm.gmCellIncX);
  EXPECT_EQ(turned.gm.gmBlackBoxX, plain.gm.gmBlackBoxY);
  EXPECT_EQ(turned.gm.gmBlackBoxY, plain.gm.gmBlackBoxX);
  EXPECT_NEAR(shape_of(turned.contours).area(), area, 1e-3 * std::fabs(area));

  // The font's escapement turns the glyph the same way.
  LOGFONTA up = logfont("DejaVu Sans", -50, ANSI_CHARSET, FW_NORMAL, 0, 0, 0, 900);
  Fetched esc = fetch(up, 'L');
  ASSERT_NE(esc.size, GDI_ERROR);
  EXPECT_EQ(esc.gm.gmCellIncY, turned.gm.gmCellIncY);
  EXPECT_EQ(esc.gm.gmBlackBoxX, turned.gm.gmBlackBoxX);
  EXPECT_EQ(esc.gm.gmptGlyphOrigin.x, turned.gm.gmptGlyphOrigin.x);
  EXPECT_EQ(esc.gm.gmptGlyphOrigin.y, turned.gm.gmptGlyphOrigin.y);
}

TEST_F(GlyphOutlineErrors, HeightConventionsScaleTheOutline) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  FreeTypeGlyph em100 = freetype_glyph(kDejaVuSans, 0, U'H', 100);
  ASSERT_TRUE(em100.ok);
  // Negative height: the em is that many pixels.
  Fetched neg = fetch(logfont("DejaVu Sans", -100, ANSI_CHARSET), 'H');
  ASSERT_NE(neg.size, GDI_ERROR);
  EXPECT_EQ(neg.gm.gmCellIncX, std::lround(em100.advance));
  // Positive height: the cell (ascent + descent) is that many pixels, so the em is
  // smaller; the metrics of the same font agree.
  LOGFONTA cell = logfont("DejaVu Sans", 100, ANSI_CHARSET);
  TEXTMETRICA tm{};
  ASSERT_TRUE(ym_win::detail::text_metrics(cell, tm));
  EXPECT_EQ(tm.tmHeight, 100);
  double em = tm.tmHeight - tm.tmInternalLeading;
  Fetched pos = fetch(cell, 'H');
  ASSERT_NE(pos.size, GDI_ERROR);
  EXPECT_NEAR(pos.gm.gmCellIncX, em100.advance * em / 100, 1.5);
  EXPECT_LT(pos.gm.gmBlackBoxY, neg.gm.gmBlackBoxY);
  // Width: lfWidth scales x only.
  TEXTMETRICA natural{};
  ASSERT_TRUE(ym_win::detail::text_metrics(logfont("DejaVu Sans", -100, ANSI_CHARSET), natural));
  Fetched wide = fetch(
      logfont("DejaVu Sans", -100, ANSI_CHARSET, FW_NORMAL, 0, 0, natural.tmAveCharWidth * 2), 'H');
  ASSERT_NE(wide.size, GDI_ERROR);
  EXPECT_NEAR(wide.gm.gmCellIncX, 2 * neg.gm.gmCellIncX, 2);
  EXPECT_EQ(wide.gm.gmBlackBoxY, neg.gm.gmBlackBoxY);
}

TEST_F(GlyphOutlineErrors, ExtremeSizesFailCleanly) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  const LONG extremes[][2] = {
      {INT32_MIN, 0}, {INT32_MAX, 0}, {-100, INT32_MIN}, {-100, INT32_MAX}, {-1, 0}};
  MAT2 huge = mat2(30000, 0, 0, 30000);
  for (const auto& e : extremes) {
    LOGFONTA lf = logfont("DejaVu Sans", e[0], ANSI_CHARSET, FW_NORMAL, 0, 0, e[1]);
    for (const MAT2& m : {identity(), huge}) {
      GLYPHMETRICS gm{};
      DWORD size = glyph_outline(lf, 'W', GGO_NATIVE, &gm, 0, nullptr, &m);
      if (size == GDI_ERROR) continue;
      std::vector<unsigned char> buf(size);
      ASSERT_EQ(glyph_outline(lf, 'W', GGO_NATIVE, &gm, size, buf.data(), &m), size);
      std::vector<Contour> contours;
      EXPECT_EQ(parse_outline(buf.data(), buf.size(), contours), "");
    }
    ym_win::detail::TextLayout lay;
    EXPECT_TRUE(ym_win::detail::layout_text(lf, "W@", 2, lay));
    TEXTMETRICA tm{};
    EXPECT_TRUE(ym_win::detail::text_metrics(lf, tm));
    EXPECT_GE(tm.tmHeight, 0);
  }
}

// The way the text builder asks for a big-font character: a font with the SHX big-font
// name (no such face, GB2312 charset: the CJK default), height 100, through a DC; size
// first, then the data. The DC answers what the font module answers.
TEST_F(GlyphOutlineErrors, ThroughAMemoryDeviceContext) {
  FONT_TEST_REQUIRE(kWqyMicroHei);
  ym_win::GdiCounts before = ym_win::gdi_counts();
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HFONT font = CreateFontA(100, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, PROOF_QUALITY,
                           FF_SWISS, "gbcbig.shx");
  ASSERT_NE(font, nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  MAT2 m = identity();
  GLYPHMETRICS gm{};
  DWORD size = GetGlyphOutlineA(dc, 0xD6D0, GGO_NATIVE, &gm, 0, nullptr, &m);
  ASSERT_NE(size, GDI_ERROR);
  std::vector<unsigned char> buf(size);
  ASSERT_EQ(GetGlyphOutlineA(dc, 0xD6D0, GGO_NATIVE, &gm, size, buf.data(), &m), size);
  Fetched direct =
      fetch(logfont("gbcbig.shx", 100, GB2312_CHARSET, FW_NORMAL, 0, FF_SWISS), 0xD6D0);
  EXPECT_EQ(buf, direct.bytes);
  std::vector<Contour> contours;
  EXPECT_EQ(parse_outline(buf.data(), buf.size(), contours), "");
  EXPECT_FALSE(contours.empty());
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 100);
  EXPECT_EQ(GetGlyphOutlineA(dc, 0xD6D0, GGO_NATIVE, &gm, size - 1, buf.data(), &m), GDI_ERROR);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  EXPECT_EQ(ym_win::gdi_counts(), before);
}

}  // namespace
