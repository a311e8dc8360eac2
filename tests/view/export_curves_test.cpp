// api_out_put_image with the curved kinds: circles, arcs, ellipses and elliptical arcs
// are picked by their ids and drawn from their tessellations into the JPEG picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "entities/ym_arc.h"
#include "entities/ym_circle.h"
#include "entities/ym_ellipse.h"
#include "entities/ym_list_rect.h"
#include "platform/gx/gx_void_list.h"
#include "platform/image/ximage.h"
#include "tests/support/test_support.h"
#include "tests/view/view_fixture.h"
#include "view/ym_export.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr long kRed = 0x0000FF;    // COLORREF
constexpr long kGreen = 0x00FF00;  // COLORREF
constexpr long kBlue = 0xFF0000;   // COLORREF

using Export_Curves = view_test::View_Fixture;

// The channel of `colour` (a COLORREF with one full channel) clearly dominates q.
bool dominated_by(const RGBQUAD& q, long colour) {
  const int r = q.rgbRed, g = q.rgbGreen, b = q.rgbBlue;
  if (colour == kRed) return r >= g + 60 && r >= b + 60;
  if (colour == kGreen) return g >= r + 60 && g >= b + 60;
  return b >= r + 60 && b >= g + 60;
}

TEST_F(Export_Curves, CurvedKindsAreDrawnFromTheirTessellations) {
  struct Item {
    YM_Geom* entity;
    long colour;
  };
  Item items[] = {
      {new YM_Circle(Gx_Pt(10, 10), 8), kRed},
      {new YM_Arc(Gx_Pt(30, 10), 8, 0, kPi), kGreen},
      {new YM_Ellipse(Gx_Pt(50, 10), 8, 4, 0), kBlue},
      {new YM_Ellipse_Arc(Gx_Pt(70, 10), 8, 4, 0, kPi, 2 * kPi, Gx_Pt(), Gx_Pt()), kRed},
  };
  Gx_Void_List list;
  for (Item& it : items) {
    it.entity->general().color(it.colour);
    it.entity->build_draw();
    add(it.entity);
    list.add(it.entity);
  }
  const std::string path = darvo_test::output_dir() + "/out_put_image_curves.jpg";
  std::remove(path.c_str());
  const long height = 120;
  ASSERT_TRUE(api_out_put_image(path.c_str(), 0, height, 0, 0, list));
  CxImage back;
  ASSERT_TRUE(back.Load(path.c_str(), 0));

  // Where the export put each drawing point: the same fit over the same box.
  Gx_Rect box;
  ASSERT_TRUE(api_ym_get_entity_list_rect(list, box));
  const double w = height * (box.rb.x - box.lt.x) / (box.lt.y - box.rb.y);
  ASSERT_EQ(back.GetWidth(), static_cast<DWORD>(w));
  ASSERT_EQ(back.GetHeight(), static_cast<DWORD>(height));
  const Gx_Tran fit = ym_export_fit_transf(box, w, height);
  auto pixel_at = [&](const Gx_Pt& p) {
    const Gx_Pt d = p * fit;
    const long x = static_cast<long>(d.x), y = static_cast<long>(d.y);
    return back.GetPixelColor(x, height - 1 - y);
  };
  for (const Item& it : items) {
    const Gx_Pt_Set& s = it.entity->edge();
    const std::string what = "kind " + std::to_string(it.entity->object_id());
    // A point well inside the tessellation (not an end, where JPEG smears the most).
    EXPECT_TRUE(dominated_by(pixel_at(s[s.count / 3]), it.colour)) << what;
  }
  // The open arcs leave the other half of their curve unpainted.
  for (const Gx_Pt& empty : {Gx_Pt(30, 2), Gx_Pt(70, 14)}) {
    const RGBQUAD q = pixel_at(empty);
    EXPECT_LT(q.rgbRed + q.rgbGreen + q.rgbBlue, 120) << empty.x << "," << empty.y;
  }
}

}  // namespace
