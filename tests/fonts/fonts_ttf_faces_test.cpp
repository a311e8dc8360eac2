// TrueType outlines of real Debian faces (a TrueType face, a TrueType collection read
// with GBK codes, a CFF face) against FreeType's own outline of the same glyphs, and a
// glyph sheet of the three faces drawn from the outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fonts/ym_ttf_outline.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "tests/support/gdi_support.h"
#include "tests/support/test_support.h"
#include "tests/win/font_test_support.h"

using namespace font_test;

namespace {

// Both fields must name the same character: `code` goes to CreateOutline and `ch` to
// freetype_glyph, so a wrong pair would compare two different glyphs.
struct Glyph {
  UINT code;  // code page 936
  char32_t ch;
};

struct FaceCase {
  const char* name;
  const char* path;
  int face_index;
  // The name asked for in the LOGFONTA. The test first checks that it resolves to `path` and
  // `face_index`, because FreeType opens the face by those two.
  const char* face;
  BYTE charset;
  std::vector<Glyph> glyphs;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of a dump of the object's bytes.
void PrintTo(const FaceCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<Glyph> ascii(char from, char to) {
  std::vector<Glyph> v;
  // `to` must stay below the largest char. With '~' (126) the counter reaches 127 and the loop
  // ends; with 127 on a signed char the condition could not become false.
  for (char c = from; c <= to; ++c) v.push_back({static_cast<UINT>(c), static_cast<char32_t>(c)});
  return v;
}

const FaceCase kFaces[] = {
    {"DejaVuSans", kDejaVuSans, 0, "DejaVu Sans", ANSI_CHARSET, ascii('!', '~')},
    {"WenQuanYiGbk",
     kWqyMicroHei,
     0,
     "WenQuanYi Micro Hei",
     GB2312_CHARSET,
     {{0xD6D0, U'\u4E2D'},  // zhong
      {0xB9FA, U'\u56FD'},  // guo
      {0xD3C0, U'\u6C38'},  // yong
      {0xCEC4, U'\u6587'},  // wen
      {0xC8AA, U'\u6CC9'},  // quan
      {0xE6E4, U'\u9A7F'},  // yi
      {0xA1A3, U'\u3002'},  // ideographic full stop
      {'A', U'A'},
      {'g', U'g'},
      {'8', U'8'}}},
    {"FreeSansCff", kFreeSans, 0, "FreeSans", ANSI_CHARSET, ascii('!', '~')},
};

// A font selected into a memory DC for the life of the object.
class FontDc {
 public:
  // The height is negative at each use, which in GDI asks for a character (em) height instead of a
  // cell height.
  FontDc(const char* face, LONG height, BYTE charset)
      : canvas_(4, 4),
        font_(canvas_.dc(), CreateFontIndirectA(ptr(logfont(face, height, charset)))) {}
  HDC dc() const { return canvas_.dc(); }

 private:
  // Gives the address of the temporary LOGFONTA, which the language does not allow with a plain
  // `&`. The temporary lives until the full expression ends, so the pointer holds for the
  // CreateFontIndirectA call and must not be kept.
  static const LOGFONTA* ptr(const LOGFONTA& lf) { return &lf; }
  // Declared before `font_` because members are built in this order and destroyed in reverse: the
  // DC exists when the font is selected and still exists when the font is released.
  darvo_test::Canvas canvas_;
  ym_win::ScopedFont font_;
};

// One contour of an outline as a ring flattened from its cubics, y up.
Shape shape_of_outline(const YM_TTF_Outline& o) {
  Shape s;
  for (int i = 0; i < o.GetContourCount(); ++i) {
    const std::vector<POINT>& p = o.GetContour(i)->points;
    // Outline points have y growing downwards, so the sign is turned to match FreeType's shape.
    auto up = [&](std::size_t k) { return P{double(p[k].x), -double(p[k].y)}; };
    s.move_to(up(0));
    // Point 0 is the start and each triple adds two controls and an end, which is the start of the
    // next cubic. Four points give one cubic (k = 1, 3 < 4); a lone start point gives a ring
    // without segments.
    for (std::size_t k = 1; k + 2 < p.size(); k += 3) s.cubic_to(up(k), up(k + 1), up(k + 2));
  }
  return s;
}

// The modulo joins the last point to the first, so a ring need not repeat its start. If it does,
// the extra edge has length zero. An empty ring gives 0.
double perimeter(const std::vector<P>& r) {
  double len = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const P& a = r[i];
    const P& b = r[(i + 1) % r.size()];
    len += std::hypot(b.x - a.x, b.y - a.y);
  }
  return len;
}

void bounds(const Shape& s, double& x0, double& y0, double& x1, double& y1) {
  // Starts as an inverted box so that the first point sets all four sides. A shape without points
  // leaves it inverted.
  x0 = y0 = 1e300;
  x1 = y1 = -1e300;
  for (const auto& r : s.rings) {
    for (const P& p : r) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
}

class TtfFaces : public FontTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(TtfFaces, ContoursMatchFreeType) {
  const FaceCase& c = GetParam();
  FONT_TEST_REQUIRE(c.path);
  // Must equal the pixel height requested below. With 1000 on both sides the two outlines share
  // one unit and can be compared without scaling.
  const double em = 1000;
  const LOGFONTA lf = logfont(c.face, -1000, c.charset);
  const ym_win::ResolvedFont r = ym_win::resolve_font(lf);
  // If the face name led to another file, the comparison below would set two different fonts side
  // by side, so the test stops here.
  ASSERT_EQ(r.path, c.path);
  ASSERT_EQ(r.face_index, c.face_index);
  FontDc fdc(c.face, -1000, c.charset);
  for (const Glyph& g : c.glyphs) {
    SCOPED_TRACE(testing::Message() << c.name << " code 0x" << std::hex << g.code);
    const FreeTypeGlyph ft = freetype_glyph(c.path, c.face_index, g.ch, em);
    ASSERT_TRUE(ft.ok);
    std::unique_ptr<YM_TTF_Outline> o(CreateOutline(fdc.dc(), static_cast<long>(g.code)));
    ASSERT_NE(o, nullptr);
    // A contour of one point has no outline (DejaVu's "u" has one); the outline service
    // leaves such contours out.
    std::vector<std::vector<P>> rings;
    // Points are compared exactly with the first one. An empty ring also counts as one point,
    // since all_of is true for an empty range, and is dropped as well.
    for (const auto& ring : ft.shape.rings) {
      const bool one_point = std::all_of(ring.begin(), ring.end(), [&](const P& p) {
        return p.x == ring[0].x && p.y == ring[0].y;
      });
      if (!one_point) rings.push_back(ring);
    }
    // Has to be an ASSERT: the loop below indexes both sets of contours with the same `i`.
    ASSERT_EQ(o->GetContourCount(), static_cast<int>(rings.size()));
    const Shape ours = shape_of_outline(*o);
    for (std::size_t i = 0; i < rings.size(); ++i) {
      const std::vector<P>& theirs = rings[i];
      const YM_TTF_Contour* k = o->GetContour(static_cast<int>(i));
      EXPECT_EQ((k->point_count() - 1) % 3, 0u) << "the start and three points per segment";
      EXPECT_EQ(k->points.front().x, k->points.back().x) << "contour " << i << " is closed";
      EXPECT_EQ(k->points.front().y, k->points.back().y) << "contour " << i << " is closed";
      // Whole pixels move each point by half a pixel at most: the area of each contour
      // (orientation included) agrees within that band along its perimeter.
      const double a = Shape::ring_area(ours.rings[i]);
      const double b = Shape::ring_area(theirs);
      // A square of side 100 has area 10000 and perimeter 400. Pushing each side out by half a
      // pixel gives 101 * 101 = 10201, a difference of 201, well inside the band of 402.
      EXPECT_NEAR(a, b, perimeter(theirs) + 2) << "contour " << i;
    }
    double x0, y0, x1, y1, fx0, fy0, fx1, fy1;
    bounds(ours, x0, y0, x1, y1);
    // Built from the filtered rings, because a one-point contour that was left out could otherwise
    // stretch FreeType's box beyond ours.
    Shape kept;
    kept.rings = rings;
    bounds(kept, fx0, fy0, fx1, fy1);
    EXPECT_NEAR(x0, fx0, 1.5);
    EXPECT_NEAR(y0, fy0, 1.5);
    EXPECT_NEAR(x1, fx1, 1.5);
    EXPECT_NEAR(y1, fy1, 1.5);

    // The host's point lists: the same points, y up, and the extent they reach.
    Gx_Void_List lists;
    Gx_Pt extent;
    ttfrender_to_ptsets(fdc.dc(), o.get(), lists, extent);
    ASSERT_EQ(lists.count, o->GetContourCount());
    // Both start at 0 and not at the first point, so a glyph lying wholly left of the origin or
    // below the baseline is expected to report an extent of 0 on that axis.
    double top = 0, right = 0;
    for (int i = 0; i < lists.count; ++i) {
      auto* l = static_cast<Gx_Pt_List*>(lists.get(i));
      EXPECT_EQ(l->count, static_cast<int>(o->GetContour(i)->point_count()));
      for (Gx_Pt_Node* n = l->head; n; n = n->next) {
        top = std::max(top, n->pt.y);
        right = std::max(right, n->pt.x);
      }
      // The caller owns the point lists. They are held as void pointers, so the delete goes
      // through the typed pointer and comes after the last read of the nodes.
      delete l;
    }
    EXPECT_EQ(extent.x, right);
    EXPECT_EQ(extent.y, top);
  }
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(DebianFonts, TtfFaces, ::testing::ValuesIn(kFaces),
                         [](const auto& info) { return std::string(info.param.name); });

class TtfFaceErrors : public FontTest {};

TEST_F(TtfFaceErrors, CharactersAsTextSpacesAndMissingGlyphs) {
  FONT_TEST_REQUIRE(kWqyMicroHei);
  FontDc fdc("WenQuanYi Micro Hei", -100, GB2312_CHARSET);
  // Two bytes are one GBK character; other texts give their first byte.
  std::unique_ptr<YM_TTF_Outline> two(CreateOutline(fdc.dc(), "\xD6\xD0"));  // zhong
  // The same character as one number: 0xD6 * 256 + 0xD0 = 0xD6D0. The L suffix makes the argument
  // a long, as that overload takes.
  std::unique_ptr<YM_TTF_Outline> code(CreateOutline(fdc.dc(), 0xD6D0L));
  ASSERT_NE(two, nullptr);
  ASSERT_NE(code, nullptr);
  ASSERT_EQ(two->GetContourCount(), code->GetContourCount());
  for (int i = 0; i < code->GetContourCount(); ++i)
    EXPECT_EQ(two->GetContour(i)->point_count(), code->GetContour(i)->point_count());
  std::unique_ptr<YM_TTF_Outline> first(CreateOutline(fdc.dc(), "Ab!"));
  std::unique_ptr<YM_TTF_Outline> a(CreateOutline(fdc.dc(), 'A'));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetContourCount(), a->GetContourCount());
  // The cast chooses the text overload; a bare nullptr would not say which kind of pointer is
  // meant.
  EXPECT_EQ(CreateOutline(fdc.dc(), static_cast<const char*>(nullptr)), nullptr);

  std::unique_ptr<YM_TTF_Outline> space(CreateOutline(fdc.dc(), ' '));
  ASSERT_NE(space, nullptr) << "a glyph without contours is an empty outline";
  EXPECT_EQ(space->GetContourCount(), 0);
  EXPECT_EQ(CreateOutline(fdc.dc(), 0xFFFFL), nullptr) << "not a character of code page 936";
  EXPECT_EQ(CreateOutline(fdc.dc(), -1L), nullptr);
}

TEST_F(TtfFaceErrors, AFileFreeTypeRejectsGivesNoOutline) {
  const std::string path = darvo_test::output_dir() + "/not_a_font.ttf";
  {
    // The stream closes at the end of this inner block, so the file is flushed and closed before
    // the font code opens it.
    std::ofstream f(path, std::ios::binary);
    f << "\x00\x01\x00\x00 this is no font at all";
  }
  // The table entry carries a "(TrueType)" suffix, while the face is asked for below without it.
  ym_win::set_font_tables({{"Not A Font (TrueType)", path}}, {});
  FontDc fdc("Not A Font", -100, ANSI_CHARSET);
  EXPECT_EQ(CreateOutline(fdc.dc(), 'A'), nullptr);
}

// The sheet: one row per face, glyphs filled from their flattened cubic contours.
TEST_F(TtfFaceErrors, GlyphSheetOfTheThreeFaces) {
  struct Row {
    const char* path;
    const char* face;
    BYTE charset;
    const char* text;  // GBK
  } rows[] = {
      {kDejaVuSans, "DejaVu Sans", ANSI_CHARSET, "DejaVu Sans: Hamburgefonstiv 0123 &@%?"},
      // "WenQuanYi: " then zhong guo wen quan yi wei mi hei yong
      {kWqyMicroHei, "WenQuanYi Micro Hei", GB2312_CHARSET,
       "WenQuanYi: \xD6\xD0\xB9\xFA\xCE\xC4\xC8\xAA\xE6\xE4\xCE\xA2\xC3\xD7\xBA\xDA\xD3\xC0"},
      {kFreeSans, "FreeSans", ANSI_CHARSET, "FreeSans (CFF): Hamburgefonstiv 0123 &@%?"},
  };
  // Checked for the three rows before any drawing, so no partial sheet is begun.
  for (const Row& r : rows) FONT_TEST_REQUIRE(r.path);
  // Baselines fall at 72, 144 and 216. The sheet is 3 * 72 + 24 = 240 high, which leaves 24 pixels
  // under the last baseline for descenders.
  const int em = 48, line = 72;
  darvo_test::Canvas sheet(1100, line * 3 + 24);
  // Winding fill keeps overlapping strokes of one direction solid, while a contour of the opposite
  // direction cuts a hole.
  SetPolyFillMode(sheet.dc(), WINDING);
  ym_win::ScopedBrush ink(sheet.dc(), CreateSolidBrush(RGB(0, 0, 0)));
  // PolyPolygon also strokes its edges with the selected pen. The null pen leaves the fill alone,
  // so the glyphs are not thickened.
  ym_win::ScopedPen pen(sheet.dc(), CreatePen(PS_NULL, 0, 0));
  int baseline = line;
  for (const Row& r : rows) {
    FontDc fdc(r.face, -em, r.charset);
    int pen_x = 12;
    // Ink is counted for the whole sheet, so the check after the row compares against this value
    // to see what the row itself added.
    const int before = sheet.inked();
    // Read as unsigned: with a signed char, GBK bytes would be negative, fail the 0x81 test and
    // spoil the code computed from them.
    const auto* t = reinterpret_cast<const unsigned char*>(r.text);
    for (std::size_t i = 0; t[i];) {
      // The second condition keeps a lead byte at the very end of the text from pairing with the
      // NUL, which would carry `i` past the terminator.
      const bool wide = t[i] >= 0x81 && t[i + 1];
      const long code = wide ? t[i] * 256L + t[i + 1] : t[i];
      i += wide ? 2 : 1;
      std::unique_ptr<YM_TTF_Outline> o(CreateOutline(fdc.dc(), code));
      Gx_Void_List lists;
      Gx_Pt extent;
      ttfrender_to_ptsets(fdc.dc(), o.get(), lists, extent);
      std::vector<POINT> pts;
      std::vector<int> counts;
      // CreateOutline may have returned null. The loop then adds nothing, and `extent` keeps its
      // initial value because a null outline changes nothing.
      for (int k = 0; o && k < o->GetContourCount(); ++k) {
        const std::vector<POINT>& p = o->GetContour(k)->points;
        const std::size_t at = pts.size();
        // Outline y already grows downwards like the sheet's, so it is added to the baseline
        // without a change of sign.
        auto put = [&](double x, double y) {
          pts.push_back(POINT{pen_x + static_cast<LONG>(std::lround(x)),
                              baseline + static_cast<LONG>(std::lround(y))});
        };
        put(p[0].x, p[0].y);
        for (std::size_t j = 1; j + 2 < p.size(); j += 3) {
          // Starts at 1 because the point at u = 0 is already there, as the contour's start or the
          // previous cubic's end. One cubic therefore gives 1 + 8 = 9 points.
          for (int s = 1; s <= 8; ++s) {
            const double u = s / 8.0, v = 1 - u;
            // The Bernstein form of a cubic, used once for x and once for y. At u = 0.5 the
            // weights are 1/8, 3/8, 3/8 and 1/8.
            auto bz = [&](auto get) {
              return v * v * v * get(p[j - 1]) + 3 * v * v * u * get(p[j]) +
                     3 * v * u * u * get(p[j + 1]) + u * u * u * get(p[j + 2]);
            };
            put(bz([](const POINT& q) { return double(q.x); }),
                bz([](const POINT& q) { return double(q.y); }));
          }
        }
        // PolyPolygon wants the number of vertices per contour, while `pts` runs on through the
        // whole glyph.
        counts.push_back(static_cast<int>(pts.size() - at));
      }
      // The contours of a glyph go out in one call so that the fill rule sees them together; drawn
      // one by one, the inner contours would be filled too. A space has none and is passed over.
      if (!counts.empty())
        PolyPolygon(sheet.dc(), pts.data(), counts.data(), static_cast<int>(counts.size()));
      for (void* l : lists) delete static_cast<Gx_Pt_List*>(l);
      // A wide character moves on by the full em of 48 and a space by 16. Others move by their
      // right extent plus 4, as no advance width is read here.
      pen_x += wide ? em : (code == ' ' ? em / 3 : static_cast<int>(extent.x) + em / 10);
    }
    EXPECT_GT(sheet.inked(), before + 500) << r.face << " drew its row";
    baseline += line;
  }
  const std::string written = sheet.dump("fonts_ttf_glyph_sheet");
  std::cout << written << "\n";
}

}  // namespace
