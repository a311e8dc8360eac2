// Raster export of drawing curves (api_out_put_image) picks polylines and splines by their
// ids and draws their built tessellations.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "entities/ym_bspline.h"
#include "entities/ym_polyline.h"
#include "platform/gx/gx_void_list.h"
#include "platform/image/ximage.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/test_support.h"
#include "view/ym_export.h"

namespace {

using Curve_Export_Test = entity_test::Entity_Fixture;

// Pixels of the saved picture brighter than a JPEG's noise, in the colour's channel.
int bright_pixels(const std::string& path) {
  CxImage back;
  if (!back.Load(path.c_str(), 0)) return -1;
  int n = 0;
  for (long y = 0; y < static_cast<long>(back.GetHeight()); ++y)
    for (long x = 0; x < static_cast<long>(back.GetWidth()); ++x)
      if (back.GetPixelColor(x, y).rgbGreen > 128) ++n;
  return n;
}

TEST_F(Curve_Export_Test, PolylinesAndSplinesAreDrawn) {
  auto* v = new YM_Pline_Pos[3];
  v[0].point = Gx_Pt(0, 0);
  v[0].bulge = 0.5;
  v[1].point = Gx_Pt(10, 10);
  v[2].point = Gx_Pt(20, 0);
  std::unique_ptr<YM_Polyline> pl(new YM_Polyline(false, 3, v));
  pl->general().color(0x00FF00);
  pl->build_draw();

  std::unique_ptr<YM_Bspline> spline(new YM_Bspline());
  const Gx_Pt ctl[] = {Gx_Pt(0, 0), Gx_Pt(5, 12), Gx_Pt(15, -2), Gx_Pt(20, 10)};
  spline->ctlpts().init(4, ctl);
  spline->general().color(0x00FF00);
  spline->build_draw();

  for (YM_Geom* e : {static_cast<YM_Geom*>(pl.get()), static_cast<YM_Geom*>(spline.get())}) {
    Gx_Void_List list;
    list.add(e);
    const std::string path =
        darvo_test::output_dir() + "/curve_export_" + std::to_string(e->object_id()) + ".jpg";
    std::remove(path.c_str());
    ASSERT_TRUE(api_out_put_image(path.c_str(), 0, 60, 0, 0, list)) << e->object_id();
    // A curve across a 60-pixel-high picture paints well over 60 pixels.
    EXPECT_GT(bright_pixels(path), 60) << "object id " << e->object_id();
  }
}

}  // namespace
