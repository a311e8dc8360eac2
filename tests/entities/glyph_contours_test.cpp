// Real outlines: the straight contours of DejaVu Sans and WenQuanYi Micro Hei glyphs
// (GetGlyphOutlineA, GGO_NATIVE) as multi-segment line rings and as solids. Ring edits
// keep a ring closed and its length; picks find every vertex and every segment; an edge
// offset there and back gives the corners back.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/ym_property_codes.h"
#include "entities/ym_lines.h"
#include "entities/ym_solid.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/win/gdi.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/glyph_support.h"

namespace {

using entity_test::Entity_Fixture;

struct Glyph_Case {
  const char* name;
  const char* path;  // the font file; the case is skipped without it
  const char* face;
  BYTE charset;
  UINT code;  // code page 936
};
// Test names show the case, not its bytes.
void PrintTo(const Glyph_Case& c, std::ostream* os) {
  *os << c.name;
}

const Glyph_Case kGlyphs[] = {
    {"DejaVuA", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", ANSI_CHARSET,
     'A'},
    {"DejaVuM", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", ANSI_CHARSET,
     'M'},
    {"WqyZhong", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei",
     GB2312_CHARSET, 0xD6D0},
    {"WqyGuo", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei",
     GB2312_CHARSET, 0xB9FA},
};

// Contours of the glyph whose records are all straight, each as its points from the
// start to the last point (which repeats the start). A malformed buffer ends the reading.
std::vector<std::vector<Gx_Pt>> straight_contours(const Glyph_Case& c) {
  std::vector<darvo_test::Outline_Contour> contours;
  darvo_test::read_outline(darvo_test::native_outline(c.face, c.charset, c.code, 200), contours);
  std::vector<std::vector<Gx_Pt>> out;
  for (const darvo_test::Outline_Contour& contour : contours) {
    std::vector<Gx_Pt> pts{contour.start};
    bool straight = true;
    for (const darvo_test::Outline_Run& r : contour.runs) {
      straight = straight && r.type == TT_PRIM_LINE;
      pts.insert(pts.end(), r.pts.begin(), r.pts.end());
    }
    if (!same_point(pts.back(), pts.front())) pts.push_back(pts.front());
    if (straight && pts.size() >= 4) out.push_back(pts);
  }
  return out;
}

class Glyph_Contours : public Entity_Fixture, public ::testing::WithParamInterface<Glyph_Case> {
 protected:
  std::vector<std::vector<Gx_Pt>> contours() {
    const Glyph_Case& c = GetParam();
    if (!std::ifstream(c.path)) return {};
    return straight_contours(c);
  }
};

std::string case_name(const ::testing::TestParamInfo<Glyph_Case>& info) {
  return info.param.name;
}

std::unique_ptr<YM_Lines> ring_of(const std::vector<Gx_Pt>& pts) {
  auto l = std::make_unique<YM_Lines>();
  l->init(static_cast<int>(pts.size()), pts.data());
  return l;
}

TEST_P(Glyph_Contours, RingEditsKeepTheRingClosedAndItsLength) {
  const auto all = contours();
  if (all.empty()) GTEST_SKIP() << GetParam().path << " is not installed (tools/deps.sh)";
  for (const auto& pts : all) {
    const int n = static_cast<int>(pts.size());
    auto ring = ring_of(pts);
    const double length = ring->get_real(ym_lines_code::kLength);
    const double area = ring->get_real(ym_lines_code::kArea);
    ASSERT_GT(length, 0.0);
    // Every vertex can become the start; the ring stays closed, as long and as large.
    for (int k = 0; k < n - 1; ++k) {
      auto turned = ring_of(pts);
      turned->set_begin_pos(pts[k]);
      const std::string what = GetParam().name + std::string(" start at ") + std::to_string(k);
      ASSERT_EQ(turned->count(), n) << what;
      EXPECT_TRUE(same_point(turned->start(), turned->end())) << what;
      EXPECT_NEAR(turned->get_real(ym_lines_code::kLength), length, 1e-9 * length) << what;
      EXPECT_NEAR(turned->get_real(ym_lines_code::kArea), area, 1e-9 * area + 1e-9) << what;
    }
    // Removing the start vertex removes its repeat too and closes on the next one.
    auto fewer = ring_of(pts);
    fewer->add_or_remove_pt(pts[0]);
    ASSERT_EQ(fewer->count(), n - 1);
    EXPECT_TRUE(same_point(fewer->start(), pts[1]));
    EXPECT_TRUE(same_point(fewer->end(), pts[1]));
    // A click in the middle of a long segment adds a vertex there and keeps the length.
    for (int j = 0; j + 1 < n; ++j) {
      if (distance(pts[j], pts[j + 1]) < 1.0) continue;
      auto more = ring_of(pts);
      more->add_or_remove_pt(pts[j] + (pts[j + 1] - pts[j]) / 2.0);
      ASSERT_EQ(more->count(), n + 1) << "segment " << j;
      EXPECT_NEAR(more->get_real(ym_lines_code::kLength), length, 1e-9 * length);
    }
  }
}

TEST_P(Glyph_Contours, PicksFindEveryVertexAndSegment) {
  const auto all = contours();
  if (all.empty()) GTEST_SKIP() << GetParam().path << " is not installed (tools/deps.sh)";
  for (const auto& pts : all) {
    auto ring = ring_of(pts);
    const int n = static_cast<int>(pts.size());
    for (int j = 0; j + 1 < n; ++j) {
      Gx_Pt_List picked;
      Gx_Pt snapped;
      int type = 0, sub = 0;
      ASSERT_EQ(ring->pick(pts[j] + Gx_Vec(0.01, -0.01), picked, 0.05, snapped, type, sub), 1);
      EXPECT_EQ(type, 22);
      // The first vertex within the tolerance wins: a vertex, or an earlier one that
      // coincides with it.
      EXPECT_LT(distance(snapped, pts[j]), 0.05);
      const double len = distance(pts[j], pts[j + 1]);
      if (len < 1.0) continue;
      const Gx_Pt mid = pts[j] + (pts[j + 1] - pts[j]) / 2.0;
      ASSERT_EQ(ring->pick(mid, picked, 0.1, snapped, type, sub), 1) << "segment " << j;
      EXPECT_EQ(type, 60);
      EXPECT_LT(distance(snapped, mid), 0.1);
    }
  }
}

TEST_P(Glyph_Contours, SolidOffsetThereAndBackGivesTheCorners) {
  const auto all = contours();
  if (all.empty()) GTEST_SKIP() << GetParam().path << " is not installed (tools/deps.sh)";
  for (const auto& pts : all) {
    // The corners without the repeated start; the solid closes itself.
    YM_Solid s(static_cast<int>(pts.size()) - 1);
    std::copy(pts.begin(), pts.end() - 1, s.points);
    const double area = s.get_real(ym_solid_code::kArea);
    s.offset(0.5);
    const double moved_area = s.get_real(ym_solid_code::kArea);
    EXPECT_NE(moved_area, area);
    s.offset(-0.5);
    for (int i = 0; i < s.count; ++i)
      EXPECT_LT(distance(s.points[i], pts[i]), 1e-6) << GetParam().name << " corner " << i;
    std::unique_ptr<Gx_Loop> loop(s.create_loop());
    EXPECT_NEAR(loop->area(), area, 1e-6 * area);
    s.build_draw();
    EXPECT_TRUE(paint_on_surface(s, entity_test::y_up_view(220), 220, 220).balanced());
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, Glyph_Contours, ::testing::ValuesIn(kGlyphs), case_name);

}  // namespace
