// Real curves: the outlines of DejaVu Sans glyphs (GetGlyphOutlineA, native format) as
// entities. Every quadratic run becomes a degree-2 spline of its control points with no
// knots (the clamped uniform vector), which is the same curve: the implied on-curve
// points (midpoints of consecutive off-curve points) lie on its tessellation. Every
// contour becomes a closed polyline of its line points and its spline tessellations,
// whose area matches the outline's own flattening.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/ym_property_codes.h"
#include "entities/ym_bspline.h"
#include "entities/ym_polyline.h"
#include "platform/gx/gx_geom.h"
#include "platform/win/gdi.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/glyph_support.h"

namespace {

struct Font_Case {
  const char* name;
  const char* path;  // the Debian font file the face comes from
  const char* face;
  BYTE charset;
  std::vector<UINT> codes;  // code page 936
  int min_splines;          // quadratic runs the glyphs hold at least
  int min_implied;          // implied on-curve points they hold at least
};
void PrintTo(const Font_Case& c, std::ostream* os) {
  *os << c.name;
}

const Font_Case kFonts[] = {
    {"DejaVuSans",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "DejaVu Sans",
     ANSI_CHARSET,
     {'g', 'S', '%', '@', 'e', 'O', '&', '8'},
     20,
     20},
    {"WenQuanYiMicroHei",
     "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
     "WenQuanYi Micro Hei",
     GB2312_CHARSET,
     {0xD6D0, 0xB9FA, 0xD3C0, 0xC7EF}},  // zhong guo yong qiu
};

using darvo_test::Outline_Contour;
using darvo_test::Outline_Run;

// The outline's own flattening: quadratic pieces with implied midpoints, 64 steps each.
double flattened_area(const Outline_Contour& c) {
  const std::vector<Gx_Pt> ring = darvo_test::flatten_contour(c, 64);
  return cal_pts_area(ring.data(), static_cast<int>(ring.size()));
}

std::vector<unsigned char> glyph_outline(HDC dc, UINT code) {
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  const DWORD size = GetGlyphOutlineA(dc, code, GGO_NATIVE, &gm, 0, nullptr, &identity);
  if (size == GDI_ERROR || size == 0) return {};
  std::vector<unsigned char> buf(size);
  if (GetGlyphOutlineA(dc, code, GGO_NATIVE, &gm, size, buf.data(), &identity) != size) return {};
  return buf;
}

class Glyph_Curves_Test : public entity_test::Entity_Fixture,
                          public ::testing::WithParamInterface<Font_Case> {};

TEST_P(Glyph_Curves_Test, QuadraticRunsAreDegreeTwoSplinesAndContoursPolylines) {
  const Font_Case& font_case = GetParam();
  if (!std::filesystem::exists(font_case.path)) GTEST_SKIP() << font_case.path << " is absent";
  LOGFONTA lf{};
  lf.lfHeight = -200;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = font_case.charset;
  std::strncpy(lf.lfFaceName, font_case.face, LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectA(&lf);
  ASSERT_NE(font, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);

  int splines_checked = 0, midpoints_checked = 0;
  for (const UINT ch : font_case.codes) {
    std::vector<Outline_Contour> contours;
    const std::vector<unsigned char> buf = glyph_outline(dc, ch);
    ASSERT_FALSE(buf.empty()) << ch;
    ASSERT_TRUE(darvo_test::read_outline(buf, contours)) << ch;
    for (const Outline_Contour& c : contours) {
      std::vector<Gx_Pt> ring{c.start};
      for (const Outline_Run& r : c.runs) {
        if (r.type == TT_PRIM_LINE) {
          ring.insert(ring.end(), r.pts.begin(), r.pts.end());
          continue;
        }
        ASSERT_EQ(r.type, TT_PRIM_QSPLINE) << ch;
        YM_Bspline spline;
        std::vector<Gx_Pt> ctl{ring.back()};
        ctl.insert(ctl.end(), r.pts.begin(), r.pts.end());
        spline.ctlpts().init(static_cast<int>(ctl.size()), ctl.data());
        spline.degree(2);
        ASSERT_EQ(spline.knot_number(), 0u);
        spline.build_draw();
        ASSERT_TRUE(spline.generated()) << ch;
        const Gx_Pt_Set& curve = spline.edge();
        EXPECT_LT(distance(curve[0], ctl.front()), 1e-9) << ch;
        EXPECT_LT(distance(curve[curve.count - 1], ctl.back()), 1e-9) << ch;
        // The implied on-curve points lie on the curve (the joints of its spans).
        for (size_t i = 0; i + 2 < r.pts.size(); ++i) {
          const Gx_Pt implied = r.pts[i] + (r.pts[i + 1] - r.pts[i]) / 2.0;
          double nearest = 1e300;
          for (int k = 0; k < curve.count; ++k)
            nearest = std::min(nearest, distance(curve[k], implied));
          EXPECT_LT(nearest, 1e-9) << ch << " implied point " << i;
          ++midpoints_checked;
        }
        ring.insert(ring.end(), curve.points + 1, curve.points + curve.count);
        ++splines_checked;
      }
      // The contour as a closed polyline of the runs.
      auto* v = new YM_Pline_Pos[ring.size()];
      for (size_t i = 0; i < ring.size(); ++i) v[i].point = ring[i];
      YM_Polyline contour(true, ring.size(), v);
      contour.build_draw();
      const double expected = flattened_area(c);
      EXPECT_NEAR(contour.get_real(ym_polyline_code::kArea), expected, 0.002 * expected) << ch;
    }
  }
  EXPECT_GE(splines_checked, font_case.min_splines);
  EXPECT_GE(midpoints_checked, font_case.min_implied);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(Fonts, Glyph_Curves_Test, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<Font_Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
