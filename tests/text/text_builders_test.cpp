// The text-to-strokes builders: the escape reader, the stroke-font layout (re-spacing,
// blanks, vertical text, shear, rotation, alignment, mirrors, corners, advance) over the
// generated fonts of the text fixture, and the TrueType builder over Debian faces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "entities/ym_draw_lines_sets.h"
#include "fonts/ym_ttf_library.h"
#include "fonts/ym_ttf_outline.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/host_fonts.h"
#include "tests/support/test_support.h"
#include "tests/text/text_fixture.h"
#include "text/ym_text_builders.h"
#include "text/ym_text_style.h"

namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kWqyMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

constexpr double kPi = 3.14159265358979323846;

// ---- the escape reader ----------------------------------------------------------------------

struct Escape_Case {
  const char* name;
  const char* text;
  bool big;
  int used;
  unsigned long code;
  YM_Text_Font font;
  bool drawn;
};
void PrintTo(const Escape_Case& c, std::ostream* os) {
  *os << c.name;
}

class Escape_Test : public ::testing::TestWithParam<Escape_Case> {};

TEST_P(Escape_Test, ReadsOneCharacter) {
  const Escape_Case& c = GetParam();
  YM_Text_Char ch;
  EXPECT_EQ(ym_read_text_char(c.text, c.big, ch), c.used);
  EXPECT_EQ(ch.code, c.code);
  EXPECT_EQ(ch.font, c.font);
  EXPECT_EQ(ch.drawn, c.drawn);
}

constexpr YM_Text_Font M = YM_Text_Font::kMain;
constexpr YM_Text_Font B = YM_Text_Font::kBig;

INSTANTIATE_TEST_SUITE_P(
    Table, Escape_Test,
    ::testing::Values(
        Escape_Case{"plain", "Ab", true, 1, 'A', M, true},
        Escape_Case{"two_byte", "\xB0\xA1", true, 2, 0xB0A1, B, true},
        Escape_Case{"two_byte_without_big_font", "\xB0\xA1", false, 2, 0xB0A1, B, false},
        Escape_Case{"trail_byte_is_a_backslash", "\xD5\x5C+", true, 2, 0xD55C, B, true},
        Escape_Case{"lone_lead_byte", "\xB0", true, 1, 0xB0, M, true},
        Escape_Case{"percent", "%%%x", true, 3, 37, M, true},
        Escape_Case{"diameter", "%%c", true, 3, 8709, M, true},
        Escape_Case{"diameter_upper", "%%C", true, 3, 8709, M, true},
        Escape_Case{"degree", "%%d", true, 3, 176, M, true},
        Escape_Case{"plus_minus", "%%P", true, 3, 177, M, true},
        Escape_Case{"percent_other", "%%q", true, 3, 0, M, true},
        Escape_Case{"percent_cut", "%%", true, 1, '%', M, true},
        Escape_Case{"m_escape", "\\M+1B0A1z", true, 8, 0xB0A1, B, true},
        Escape_Case{"m_escape_main", "\\m+1B0A1", false, 8, 0xB0A1, M, true},
        Escape_Case{"m_escape_not_hex", "\\M+1B0G1", true, 8, 0, B, true},
        Escape_Case{"m_escape_cut", "\\M+1B0A", true, 1, '\\', M, true},
        Escape_Case{"u_escape", "\\U+0041", true, 7, 0x41, B, true},
        Escape_Case{"u_escape_gbk", "\\u+554A", true, 7, 0xB0A1, B, true},
        Escape_Case{"u_escape_cut", "\\U+004", true, 1, '\\', M, true},
        Escape_Case{"s_escape", "\\S+", true, 2, 0, B, true},
        Escape_Case{"s_escape_main", "\\s+", false, 2, 0, M, true},
        Escape_Case{"other_letter", "\\Q+12", true, 1, '\\', M, true},
        Escape_Case{"backslash_alone", "\\", true, 1, '\\', M, true},
        Escape_Case{"end", "", true, 0, 0, M, true}),
    [](const ::testing::TestParamInfo<Escape_Case>& i) { return std::string(i.param.name); });

TEST(Escape_Reader, NullTextReadsNothing) {
  YM_Text_Char ch;
  EXPECT_EQ(ym_read_text_char(nullptr, true, ch), 0);
}

// ---- the stroke-font builder ------------------------------------------------------------------

// The boxes of each polyline of a node.
std::vector<Gx_Rect> polyline_boxes(const YM_Draw_Lines_Sets& node) {
  std::vector<Gx_Rect> out;
  for (int i = 0; i < node.get_count(); ++i)
    out.emplace_back(node.get_pts(i), node.get_pt_count(i));
  return out;
}

void expect_pt(const Gx_Pt& a, const Gx_Pt& b, const char* what, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
}

class Builder_Test : public text_test::Text_Fixture {
 protected:
  // Builds text at base with the style s; answers the builder's result.
  bool build(const char* text, const Gx_Pt& base, YM_Text_Style& s) {
    return shxtext_to_ptsets(text, base, s, &node_, box_, corners_, &advance_);
  }
  YM_Draw_Lines_Sets node_;
  Gx_Rect box_;
  Gx_Pt corners_[4];
  double advance_ = -1;
};

TEST_F(Builder_Test, LaysGlyphsOutByTheirStrokeBoxes) {
  YM_Text_Style s = style();
  ASSERT_NE(s.font_lib(), nullptr);
  ASSERT_NE(s.big_font_lib(), nullptr);
  const Gx_Pt base(10, 20, 0);
  ASSERT_TRUE(build("AB", base, s));
  ASSERT_EQ(node_.get_count(), 3);  // A one stroke, B two
  EXPECT_EQ(node_.get_pt_count(0), 5);
  const auto boxes = polyline_boxes(node_);
  // A spans 10..14; B starts one column distance later, at 15, and ends at 19.
  EXPECT_NEAR(boxes[0].lt.x, 10, 1e-9);
  EXPECT_NEAR(boxes[0].rb.x, 14, 1e-9);
  EXPECT_NEAR(boxes[1].lt.x, 15, 1e-9);
  EXPECT_NEAR(boxes[2].rb.x, 19, 1e-9);
  EXPECT_NEAR(box_.lt.y, 28, 1e-9);
  EXPECT_NEAR(box_.rb.y, 20, 1e-9);
  expect_pt(corners_[0], Gx_Pt(10, 20), "lb");
  expect_pt(corners_[1], Gx_Pt(19, 20), "rb");
  expect_pt(corners_[2], Gx_Pt(19, 28), "rt");
  expect_pt(corners_[3], Gx_Pt(10, 28), "lt");
  // The advance is the pen's travel (6 + 6), whatever the base point.
  EXPECT_NEAR(advance_, 12, 1e-9);

  // Column distance 0 packs the boxes edge to edge.
  s.column_dist(0);
  ASSERT_TRUE(build("AB", base, s));
  EXPECT_NEAR(polyline_boxes(node_)[1].lt.x, 14, 1e-9);
}

TEST_F(Builder_Test, BlanksAdvanceByTheFontAndMissingCodesByNothing) {
  YM_Text_Style s = style();
  // A (4), column 1, blank (height x width factor = 8) and column 1: the second A at 14.
  ASSERT_TRUE(build("A A", Gx_Pt(0, 0), s));
  ASSERT_EQ(node_.get_count(), 2);
  EXPECT_NEAR(polyline_boxes(node_)[1].lt.x, 14, 1e-9);
  s.width_scale(0.5);  // the blank then advances 4 (and A is 2 wide)
  ASSERT_TRUE(build("A A", Gx_Pt(0, 0), s));
  EXPECT_NEAR(polyline_boxes(node_)[1].lt.x, 2 + 1 + 4 + 1, 1e-9);
  s.width_scale(1);
  // 'z' is not in the font: nothing drawn and no run added.
  ASSERT_TRUE(build("AzA", Gx_Pt(0, 0), s));
  EXPECT_NEAR(polyline_boxes(node_)[1].lt.x, 5, 1e-9);
  // Escapes reach the font: "%%d" asks for the degree glyph, "%%%" for '%'.
  ASSERT_TRUE(build("%%d%%%", Gx_Pt(0, 0), s));
  ASSERT_EQ(node_.get_count(), 2);
  EXPECT_NEAR(polyline_boxes(node_)[0].rb.x, 2, 1e-9);  // the degree stroke, 2 long
  // Two-byte characters come from the big font, in text order.
  ASSERT_TRUE(build("A\xB0\xA1\xD6\xD0", Gx_Pt(0, 0), s));
  ASSERT_EQ(node_.get_count(), 4);
  EXPECT_NEAR(polyline_boxes(node_)[1].lt.x, 5, 1e-9);
  EXPECT_NEAR(polyline_boxes(node_)[2].lt.x, 14, 1e-9);
}

TEST_F(Builder_Test, FailuresLeaveTheNodeAlone) {
  YM_Text_Style s = style();
  ASSERT_TRUE(build("A", Gx_Pt(0, 0), s));
  const int before = node_.total();
  YM_Text_Style no_big("n", "txt.shx", nullptr, 8, 1, 0, 0, 0, 0, 1, 1);
  no_big.big_font_lib(static_cast<YM_Font_Library*>(nullptr));
  YM_Text_Style no_main = s;
  no_main.font_lib(static_cast<YM_Font_Library*>(nullptr));
  YM_Text_Style bad_height = s;
  bad_height.height(std::nan(""));
  struct Case {
    const char* what;
    const char* text;
    YM_Text_Style* style;
  } cases[] = {
      {"empty text", "", &s},
      {"null text", nullptr, &s},
      {"only missing codes", "zzz", &s},
      {"only blanks", "   ", &s},
      {"two-byte without a big font", "\xB0\xA1\xD6\xD0", &no_big},
      {"no main font", "A", &no_main},
      {"height not finite", "A", &bad_height},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(build(c.text, Gx_Pt(0, 0), *c.style));
    EXPECT_EQ(node_.total(), before);
  }
  // Points that overflow (huge heights far out) build nothing.
  YM_Text_Style huge = s;
  huge.height(1e308);
  EXPECT_FALSE(build("AB", Gx_Pt(1e308, 0, 0), huge));
  EXPECT_EQ(node_.total(), before);
  // Without a main font nothing is written, not even the advance.
  advance_ = -1;
  EXPECT_FALSE(build("A", Gx_Pt(0, 0), no_main));
  EXPECT_EQ(advance_, -1);
}

TEST_F(Builder_Test, CutSequencesStopAtTheEnd) {
  YM_Text_Style s = style();
  // Each text ends inside a sequence; the builder reads up to the NUL only (ASan checks
  // the heap copies) and draws the bytes it has as ordinary characters.
  const char* texts[] = {"A\xB0", "A%%", "A\\M+1B0", "A\\U+00", "A\\Q+", "A\\"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    const std::size_t n = std::strlen(t) + 1;
    std::unique_ptr<char[]> heap(new char[n]);
    std::memcpy(heap.get(), t, n);
    EXPECT_TRUE(build(heap.get(), Gx_Pt(0, 0), s));
  }
  // "%%" cut: two '%' strokes after the A.
  ASSERT_TRUE(build("A%%", Gx_Pt(0, 0), s));
  EXPECT_EQ(node_.get_count(), 3);
}

TEST_F(Builder_Test, ObliqueShearsRelativeToTheBaseLine) {
  struct Case {
    double oblique;
    double shear;  // x moved per unit of height
  } cases[] = {
      {0.3, std::tan(0.3)}, {-0.3, 0}, {0, 0}, {kPi / 2, 0}, {2 * kPi - 0.2, std::tan(-0.2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oblique);
    YM_Text_Style s = style();
    s.oblique_angle(c.oblique);
    ASSERT_TRUE(build("A", Gx_Pt(0, 5), s));
    // The top-left point of the box stroke (0, 13) moves by 8 x shear; the base stays.
    const Gx_Pt* p = node_.get_pts(0);
    expect_pt(p[0], Gx_Pt(0, 5), "start on the base line");
    expect_pt(p[1], Gx_Pt(8 * c.shear, 13), "top left");
    expect_pt(corners_[3], Gx_Pt(8 * c.shear, 13), "lt corner follows");
  }
}

TEST_F(Builder_Test, AlignmentWorksInTheLineFrame) {
  struct Case {
    long ali;
    Gx_Pt ref;  // point of the unturned line (A at the origin: box 0..4 x 0..8) on the base
  } cases[] = {{0x20, Gx_Pt(0, 8)},   {2, Gx_Pt(2, 4)}, {0x1000, Gx_Pt(2, 0)},
               {0x2000, Gx_Pt(4, 0)}, {0, Gx_Pt(0, 0)}, {7, Gx_Pt(0, 0)}};
  for (double angle : {0.0, kPi / 2, 0.7}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "ali " << c.ali << " angle " << angle);
      YM_Text_Style s = style();
      s.ali_flag(c.ali);
      s.angle(angle);
      const Gx_Pt base(3, 4, 0);
      ASSERT_TRUE(build("A", base, s));
      // The first point of A is its left-bottom corner: (0, 0) of the unturned line,
      // then turned about the base point and moved so that ref lands on the base point.
      const double cs = std::cos(angle), sn = std::sin(angle);
      const Gx_Pt lb(base.x + (0 - c.ref.x) * cs - (0 - c.ref.y) * sn,
                     base.y + (0 - c.ref.x) * sn + (0 - c.ref.y) * cs);
      expect_pt(node_.get_pts(0)[0], lb, "left bottom");
      expect_pt(corners_[0], lb, "lb corner");
    }
  }
}

TEST_F(Builder_Test, RotationTurnsPointsAndCornersAboutTheBase) {
  YM_Text_Style s = style();
  s.angle(kPi / 2);
  const Gx_Pt base(1, 1, 0);
  ASSERT_TRUE(build("AB", base, s));
  expect_pt(corners_[0], base, "lb");
  expect_pt(corners_[1], Gx_Pt(1, 10), "rb");   // 9 along the turned base line
  expect_pt(corners_[2], Gx_Pt(-7, 10), "rt");  // 8 up is -x now
  expect_pt(corners_[3], Gx_Pt(-7, 1), "lt");
  EXPECT_NEAR(box_.lt.x, -7, 1e-9);
  EXPECT_NEAR(box_.rb.x, 1, 1e-9);
  EXPECT_NEAR(box_.lt.y, 10, 1e-9);
  EXPECT_NEAR(box_.rb.y, 1, 1e-9);
}

TEST_F(Builder_Test, MirrorsReflectAboutTheBasePoint) {
  const Gx_Pt base(2, 3, 0);
  struct Case {
    long bits;
    Gx_Pt rt;  // right-top corner of "A" (unmirrored: (6, 11))
  } cases[] = {{0x80, Gx_Pt(-2, 11)}, {0x40, Gx_Pt(6, -5)}, {0xC0, Gx_Pt(-2, -5)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    YM_Text_Style s = style();
    s.font_style(c.bits);
    ASSERT_TRUE(build("A", base, s));
    expect_pt(corners_[2], c.rt, "rt");
  }
  // Left to right at 90 degrees: the mirror line is perpendicular to the turned base line.
  YM_Text_Style s = style();
  s.angle(kPi / 2);
  s.font_style(0x80);
  ASSERT_TRUE(build("A", base, s));
  expect_pt(corners_[1], Gx_Pt(2, -1), "rb goes below the base point");
}

TEST_F(Builder_Test, VerticalTextKeepsThePenPositions) {
  YM_Text_Style s = style();
  s.font_style(YM_Text_Style::kVertical);
  ASSERT_TRUE(build("AA", Gx_Pt(0, 0), s));
  ASSERT_EQ(node_.get_count(), 2);
  const auto boxes = polyline_boxes(node_);
  // The second glyph is 1.2 heights below the first; the column is shifted by half a
  // character width left and one height down.
  EXPECT_NEAR(boxes[0].lt.x, -4, 1e-9);
  EXPECT_NEAR(boxes[1].lt.x, -4, 1e-9);
  EXPECT_NEAR(boxes[0].rb.y, -8, 1e-9);
  EXPECT_NEAR(boxes[1].rb.y, -8 - 9.6, 1e-9);
  EXPECT_NEAR(advance_, 19.2, 1e-9);
}

// ---- the TrueType builder ---------------------------------------------------------------------

class Ttf_Builder_Test : public text_test::Text_Fixture {
 protected:
  void SetUp() override {
    Text_Fixture::SetUp();
    if (!std::filesystem::exists(kDejaVuSans) || !std::filesystem::exists(kWqyMicroHei))
      GTEST_SKIP() << "DejaVu Sans or WenQuanYi Micro Hei is absent";
    ym_win::set_font_tables(
        {{"DejaVu Sans (TrueType)", kDejaVuSans},
         {"WenQuanYi Micro Hei & WenQuanYi Micro Hei Mono (TrueType)", kWqyMicroHei}},
        {});
  }
  // Contours of one code in a face (height 100), as the platform's outline gives them.
  static int contours(const char* face, BYTE charset, long code) {
    HDC dc = CreateCompatibleDC(nullptr);
    int n = -1;
    {
      ym_win::ScopedFont font(
          dc, CreateFontA(100, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, FF_SWISS, face));
      std::unique_ptr<YM_TTF_Outline> o(CreateOutline(dc, code));
      if (o) n = o->GetContourCount();
    }
    DeleteDC(dc);
    return n;
  }
};

TEST_F(Ttf_Builder_Test, FacesComeFromTheStyleLibraries) {
  char face[64];
  EXPECT_TRUE(ym_ttf_face_name("DejaVuSans.ttf", face, sizeof face));
  EXPECT_STREQ(face, "DejaVu Sans");
  EXPECT_TRUE(ym_ttf_face_name("WQY-MICROHEI.TTC", face, sizeof face));
  EXPECT_STREQ(face, "WenQuanYi Micro Hei");
  EXPECT_TRUE(ym_ttf_face_name("Some Face", face, sizeof face)) << "a face name as it is";
  EXPECT_STREQ(face, "Some Face");
  EXPECT_FALSE(ym_ttf_face_name("nothere.ttf", face, sizeof face));
  EXPECT_STREQ(face, "");
}

TEST_F(Ttf_Builder_Test, OutlinesOfLatinAndGbkCharacters) {
  YM_Text_Style s("t", "DejaVuSans.ttf", "wqy-microhei.ttc", 10, 1, 0, 0, 0, 0, 1, 0);
  ASSERT_NE(s.font_lib(), nullptr);
  ASSERT_EQ(s.font_lib()->font_type(), YM_Font_Library::kTtfFont);
  YM_Draw_Lines_Sets node;
  Gx_Rect box;
  Gx_Pt corners[4];
  double advance = 0;
  const Gx_Pt base(5, 7, 0);
  ASSERT_TRUE(ttftext_to_ptsets("Ag", base, s, &node, box, corners, &advance));
  const int expected =
      contours("DejaVu Sans", DEFAULT_CHARSET, 'A') + contours("DejaVu Sans", DEFAULT_CHARSET, 'g');
  EXPECT_EQ(node.get_count(), expected);
  EXPECT_EQ(expected, 4);
  // Reflected in the base line: the cap of A lies below it, the tail of g above.
  EXPECT_LT(box.rb.y, base.y - 5);
  EXPECT_GT(box.lt.y, base.y + 1);
  EXPECT_NEAR(box.lt.x, base.x, 1e-9);
  EXPECT_GT(advance, 8);
  // Every contour is closed.
  for (int i = 0; i < node.get_count(); ++i) {
    const Gx_Pt* p = node.get_pts(i);
    const int n = node.get_pt_count(i);
    ASSERT_GE(n, 3);
    expect_pt(p[0], p[n - 1], "closed");
  }

  // No escape codes here: "%%d" is three characters.
  ASSERT_TRUE(ttftext_to_ptsets("%%d", base, s, &node, box));
  EXPECT_EQ(node.get_count(), 2 * contours("DejaVu Sans", DEFAULT_CHARSET, '%') +
                                  contours("DejaVu Sans", DEFAULT_CHARSET, 'd'));

  // Two GBK characters through the big font's face.
  const char* zhongguo = "\xD6\xD0\xB9\xFA";
  ASSERT_TRUE(ttftext_to_ptsets(zhongguo, base, s, &node, box));
  const int gbk = contours("WenQuanYi Micro Hei", GB2312_CHARSET, 0xD6D0) +
                  contours("WenQuanYi Micro Hei", GB2312_CHARSET, 0xB9FA);
  EXPECT_GT(gbk, 2);
  EXPECT_EQ(node.get_count(), gbk);
}

// The documented outline walk through the platform's run samplers
// (GetTTPrimLine, GetTTPrimQSPLine), for one upright line in one face: the builder's
// points must agree with it point for point.
std::vector<std::vector<Gx_Pt>> reference_line(const char* face, const char* text, double height,
                                               double column, const Gx_Pt& base) {
  std::vector<std::vector<Gx_Pt>> out;
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontA(100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 8, 0, PROOF_QUALITY,
                           FF_SWISS, face);
  HGDIOBJ old = SelectObject(dc, font);
  MAT2 m{};
  m.eM11 = FloatToFixed(1.0);
  m.eM22 = FloatToFixed(1.0);
  const double k = 0.01 * height;
  double run = 0;
  for (const char* c = text; *c; ++c) {
    GLYPHMETRICS gm{};
    const DWORD need =
        GetGlyphOutlineA(dc, UINT(static_cast<unsigned char>(*c)), GGO_NATIVE, &gm, 0, nullptr, &m);
    std::vector<unsigned char> buf(need ? need : 1);
    GetGlyphOutlineA(dc, UINT(static_cast<unsigned char>(*c)), GGO_NATIVE, &gm, need, buf.data(),
                     &m);
    std::vector<std::vector<Gx_Pt>> glyph;
    double minx = 1e8;
    for (DWORD at = 0; at < need;) {
      const auto* h = reinterpret_cast<const TTPOLYGONHEADER*>(buf.data() + at);
      Gx_Pt_List contour;
      const Gx_Pt start(mapFXY(h->pfxStart.x), -mapFXY(h->pfxStart.y), 0);
      contour.add(start);
      for (DWORD c2 = at + sizeof *h; c2 < at + h->cb;) {
        const auto* r = reinterpret_cast<const TTPOLYCURVE*>(buf.data() + c2);
        const Gx_Pt cur = contour.tail->pt;
        if (r->wType == TT_PRIM_QSPLINE)
          GetTTPrimQSPLine(0, cur, 0, 0, r->apfx, r->cpfx, &contour, cur);
        else
          GetTTPrimLine(0, cur, 0, 0, r->apfx, r->cpfx, &contour);
        c2 += 4 + 8 * r->cpfx;
      }
      if (!same_point(contour.tail->pt, start)) contour.add(start);
      std::vector<Gx_Pt> pts;
      for (Gx_Pt_Node* n = contour.head; n; n = n->next) {
        pts.emplace_back(n->pt.x * k, n->pt.y * k, 0);
        minx = std::min(minx, pts.back().x);
      }
      glyph.push_back(pts);
      at += h->cb;
    }
    for (auto& g : glyph) {
      for (Gx_Pt& p : g) p = Gx_Pt(p.x + base.x + run - minx, p.y + base.y, 0);
      out.push_back(g);
    }
    run += (glyph.empty() ? gm.gmCellIncX : gm.gmBlackBoxX) * k + column;
  }
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return out;
}

TEST_F(Ttf_Builder_Test, PointsFollowThePlatformSamplers) {
  YM_Text_Style s("t", "DejaVuSans.ttf", nullptr, 10, 1, 0, 0, 0, 0, 1, 0.5);
  YM_Draw_Lines_Sets node;
  Gx_Rect box;
  const Gx_Pt base(3, 4, 0);
  ASSERT_TRUE(ttftext_to_ptsets("Ag S", base, s, &node, box));
  const auto ref = reference_line("DejaVu Sans", "Ag S", 10, 0.5, base);
  ASSERT_EQ(node.get_count(), static_cast<int>(ref.size()));
  for (int i = 0; i < node.get_count(); ++i) {
    ASSERT_EQ(node.get_pt_count(i), static_cast<int>(ref[i].size())) << "contour " << i;
    for (int j = 0; j < node.get_pt_count(i); ++j)
      expect_pt(node.get_pts(i)[j], ref[i][j], "point", 1e-9);
  }
}

TEST_F(Ttf_Builder_Test, LayoutFollowsTheStyle) {
  YM_Text_Style s("t", "DejaVuSans.ttf", nullptr, 10, 1, 0, 0, 0, 0, 1, 0);
  YM_Draw_Lines_Sets node;
  Gx_Rect upright, turned;
  Gx_Pt c0[4], c1[4];
  const Gx_Pt base(0, 0, 0);
  ASSERT_TRUE(ttftext_to_ptsets("H", base, s, &node, upright, c0, nullptr));
  s.angle(kPi / 2);
  ASSERT_TRUE(ttftext_to_ptsets("H", base, s, &node, turned, c1, nullptr));
  // Turned a quarter counter-clockwise upright, then reflected in the base line: the
  // letter's width runs down the y axis and its height to the left.
  EXPECT_NEAR(turned.lt.y - turned.rb.y, upright.rb.x - upright.lt.x, 1e-6);
  EXPECT_NEAR(turned.rb.x - turned.lt.x, upright.lt.y - upright.rb.y, 1e-6);
  EXPECT_LE(turned.lt.y, 1e-9);
  EXPECT_LE(turned.rb.x, 1e-9);

  // Nothing for null text, no outline point, or a face none of whose glyphs draw.
  EXPECT_FALSE(ttftext_to_ptsets(nullptr, base, s, &node, upright));
  EXPECT_FALSE(ttftext_to_ptsets("   ", base, s, &node, upright));
  EXPECT_FALSE(ttftext_to_ptsets("", base, s, &node, upright));
}

}  // namespace
