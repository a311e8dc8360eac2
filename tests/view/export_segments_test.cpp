// Raster export of curves picks its kinds by id: multi-segment lines are drawn from their
// vertices; points, solids and regular polygons are left out of the picture while their
// boxes still set its extent.
#include <gtest/gtest.h>

#include <string>

#include "core/ym_property_codes.h"
#include "entities/ym_lines.h"
#include "entities/ym_point.h"
#include "entities/ym_polygon.h"
#include "entities/ym_solid.h"
#include "platform/gx/gx_void_list.h"
#include "platform/image/ximage.h"
#include "tests/support/test_support.h"
#include "tests/view/view_fixture.h"
#include "view/ym_export.h"

namespace {

class Export_Segments : public view_test::View_Fixture {
 protected:
  // Every entity made here is owned by the drawing.
  template <class T>
  T* built(T* e, long colour) {
    e->general().color(colour);
    e->build_draw();
    return add(e);
  }
};

bool bright(const RGBQUAD& q) {
  return q.rgbRed > 90 || q.rgbGreen > 90 || q.rgbBlue > 90;
}

TEST_F(Export_Segments, OnlyMultiSegmentLinesAreDrawn) {
  // The box of the list is (0, 10)-(20, 0): 30 pixels high gives a 60 x 30 picture. The
  // polygon's top corner sets the top, the solid the bottom.
  auto* lines = new YM_Lines();
  const Gx_Pt v[] = {{0, 5}, {10, 5}, {20, 5}};
  lines->init(3, v);
  Gx_Void_List all;
  all.add(built(lines, 0x0000FF));
  all.add(built(new YM_Solid(Gx_Pt(0, 0), Gx_Pt(20, 0), Gx_Pt(20, 2), Gx_Pt(0, 2)), 0x00FF00));
  auto* polygon = new YM_Polygon();
  polygon->set_point(ym_polygon_code::kCentre, Gx_Pt(10, 8.5));
  polygon->set_real(ym_polygon_code::kRadius, 1.5);
  polygon->set_int(ym_polygon_code::kCount, 5);
  all.add(built(polygon, 0xFF0000));
  all.add(built(new YM_Point(Gx_Pt(5, 8)), 0xFFFFFF));

  const std::string path = darvo_test::output_dir() + "/export_segments.jpg";
  ASSERT_TRUE(api_out_put_image(path.c_str(), 0, 30, 0, 0, all));
  CxImage back;
  ASSERT_TRUE(back.Load(path.c_str(), 0));
  ASSERT_EQ(back.GetWidth(), 60u);
  ASSERT_EQ(back.GetHeight(), 30u);
  int line_row = 0, elsewhere = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (!bright(back.GetPixelColor(x, y))) continue;
      if (y >= 12 && y <= 17)
        ++line_row;
      else
        ++elsewhere;
    }
  }
  EXPECT_GE(line_row, 50) << "the multi-segment line across the picture";
  EXPECT_EQ(elsewhere, 0) << "solid, polygon and point are not drawn";

  // The same list without the line is still a picture of the right size, all black.
  Gx_Void_List rest = all;
  rest.remove(lines);
  ASSERT_TRUE(api_out_put_image(path.c_str(), 0, 30, 0, 0, rest));
  ASSERT_TRUE(back.Load(path.c_str(), 0));
  EXPECT_EQ(back.GetWidth(), 60u);
  int lit = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) lit += bright(back.GetPixelColor(x, y));
  EXPECT_EQ(lit, 0);
}

}  // namespace
