// Rulers, axis icon and grids: painting checked on the recording DC (calls, texts) and in
// pixels of its backing bitmap.
#include "view/ym_coor_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_env.h"
#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "platform/win/host_window.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/gdi_support.h"
#include "tests/support/test_support.h"
#include "tests/view/view_fixture.h"
#include "view/ym_draw_render.h"

namespace {

using darvo_test::rgb;

constexpr std::uint32_t kWhite = 0xFFFFFF;

// The shared recording canvas (calls logged, white backing bitmap).
struct Rec_Canvas : darvo_test::Canvas {
  Rec_Canvas(int w, int h) : Canvas(kRecording, w, h) {}
};

// A view showing drawing y upward: (x, y) -> (ox + s x, oy - s y); scale factor s.
Gx_Tran view_tran(double s, double ox, double oy) {
  return reflect_transf(Gx_Vec(0, 1, 0)) * scale_transf(s) * translate_transf(ox, oy);
}
// A view showing drawing y downward: (x, y) -> (ox + s x, oy + s y).
Gx_Tran view_tran_down(double s, double ox, double oy) {
  return scale_transf(s) * translate_transf(ox, oy);
}

Gx_Rect visible_box(const Rec_Canvas& c, const Gx_Tran& T) {
  Gx_Rect v;
  v.build_by_RECT(RECT{0, 0, c.width(), c.height()}, T.inverse());
  return v;
}

// Runs a painting call and checks that it leaves no GDI object behind and restores the
// DC's selections, text settings and raster operation.
template <class F>
void paint_balanced(HDC dc, F&& paint) {
  const ym_win::GdiCounts before = ym_win::gdi_counts();
  const ym_win::DcSelection sel = ym_win::selected_objects(dc);
  const int rop = GetROP2(dc);
  const UINT align = GetTextAlign(dc);
  const int bk = GetBkMode(dc);
  const COLORREF tc = GetTextColor(dc);
  paint();
  EXPECT_EQ(ym_win::gdi_counts(), before)
      << ym_win::to_string(ym_win::gdi_counts()) << " vs " << ym_win::to_string(before);
  const ym_win::DcSelection after = ym_win::selected_objects(dc);
  EXPECT_EQ(after.pen, sel.pen);
  EXPECT_EQ(after.brush, sel.brush);
  EXPECT_EQ(after.font, sel.font);
  EXPECT_EQ(GetROP2(dc), rop);
  EXPECT_EQ(GetTextAlign(dc), align);
  EXPECT_EQ(GetBkMode(dc), bk);
  EXPECT_EQ(GetTextColor(dc), tc);
}

// Pixels of one colour: count and bounding box.
struct Colour_Box {
  int count = 0;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Colour_Box find_colour(const ym_win::BitmapPixels& p, std::uint32_t colour) {
  Colour_Box b;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) == colour) {
        ++b.count;
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

class CoorLinesTest : public darvo_test::Engine_Fixture {
 protected:
  void SetUp() override {
    Engine_Fixture::SetUp();
    g_x_dir = true;
    g_y_dir = true;
    op_ = new YM_Operation();
  }
  void TearDown() override {
    delete op_;
    op_ = nullptr;
    Engine_Fixture::TearDown();
  }
  YM_System_Setting& settings() { return op_->settings(); }

  YM_Operation* op_ = nullptr;
  YM_Coor_Lines lines_;
};

// ---- axis icon --------------------------------------------------------------------------

// Icon point i (drawing units of the icon) as the painter should place it: 2 pixels per
// icon unit from the anchor pixel, y upward.
POINT icon_pixel(const YM_Coor_Lines& l, int i, double ax, double ay) {
  return POINT{static_cast<LONG>(std::trunc(ax + 2.0 * l.icon_points[i].x)),
               static_cast<LONG>(std::trunc(ay - 2.0 * l.icon_points[i].y))};
}

void expect_icon_at(const Rec_Canvas& c, const YM_Coor_Lines& l, double ax, double ay) {
  auto polys = c.calls("Polyline");
  ASSERT_EQ(polys.size(), static_cast<std::size_t>(YM_Coor_Lines::kIconPolylineCount));
  int k = 0;
  for (std::size_t n = 0; n < polys.size(); ++n) {
    ASSERT_EQ(polys[n].points.size(), static_cast<std::size_t>(l.icon_sizes[n]));
    for (const POINT& got : polys[n].points) {
      const POINT want = icon_pixel(l, k++, ax, ay);
      EXPECT_NEAR(got.x, want.x, 1) << "icon point " << k - 1;
      EXPECT_NEAR(got.y, want.y, 1) << "icon point " << k - 1;
    }
  }
}

TEST_F(CoorLinesTest, AxisIconSitsAtTheVisibleOriginTwoPixelsPerUnitAtEveryZoom) {
  for (double s : {0.01, 1.0, 5.0, 1000.0}) {
    SCOPED_TRACE("scale " + std::to_string(s));
    Rec_Canvas c(160, 160);
    const Gx_Tran T = view_tran(s, 30, 130);
    paint_balanced(c.dc(), [&] { lines_.draw_coor(c.dc(), T, visible_box(c, T)); });
    expect_icon_at(c, lines_, 30, 130);
  }
}

TEST_F(CoorLinesTest, AxisIconMovesInsideTheLowerLeftCornerWhenTheOriginIsOffScreen) {
  struct Case {
    const char* name;
    Gx_Tran T;
  };
  const Case cases[] = {
      {"origin far left (pan 1e12)", view_tran(5, -5e12, 80)},
      {"origin far right (pan 1e12)", view_tran(2, 1e12, 80)},
      {"origin below", view_tran(1000, 10, 400)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Rec_Canvas c(120, 100);
    paint_balanced(c.dc(), [&] { lines_.draw_coor(c.dc(), k.T, visible_box(c, k.T)); });
    expect_icon_at(c, lines_, 10, 100 - 10);
  }
}

TEST_F(CoorLinesTest, AxisIconPixelsAreGreyTwoPixelPolylines) {
  Rec_Canvas c(160, 160);
  const Gx_Tran T = view_tran(5, 30, 130);
  lines_.draw_coor(c.dc(), T, visible_box(c, T));
  const Colour_Box b = find_colour(c.bitmap_pixels(), 0xAAAAAA);
  // Icon spans x -3.8..53.76 and y -4.43..53.76 icon units: 2 px each, plus the pen.
  const bool ok = b.count > 300 && b.x0 >= 30 - 8 - 2 && b.x1 <= 30 + 108 + 2 &&
                  b.y0 >= 130 - 108 - 2 && b.y1 <= 130 + 9 + 2 &&
                  c.bitmap_pixels().at(30, 120) == 0xAAAAAA;
  EXPECT_TRUE(ok) << "grey pixels " << b.count << " in [" << b.x0 << "," << b.x1 << "]x[" << b.y0
                  << "," << b.y1 << "]; " << c.dump("coor_lines_icon");
}

TEST_F(CoorLinesTest, AxisIconWithNoPolylinesOrADegenerateScaleIsSafe) {
  Rec_Canvas c(40, 40);
  lines_.icon_count = 0;
  lines_.draw_coor(c.dc(), view_tran(1, 10, 30), Gx_Rect());
  EXPECT_TRUE(c.calls("Polyline").empty());

  // A singular transform (scale 0): drawn as if the scale were 1, no division by zero.
  lines_.icon_count = YM_Coor_Lines::kIconPolylineCount;
  const double zero[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  const Gx_Tran singular(zero, Gx_Vec(5, 5, 0));
  paint_balanced(c.dc(), [&] { lines_.draw_coor(c.dc(), singular, Gx_Rect()); });
  EXPECT_EQ(c.calls("Polyline").size(), 7u);
}

// ---- switches ---------------------------------------------------------------------------

TEST_F(CoorLinesTest, DrawFollowsTheSwitchesOfTheActiveOperation) {
  struct Case {
    unsigned short icon, grid, screen;
    bool want_icon, want_page, want_screen;
  };
  const Case cases[] = {
      {0, 0, 0, false, false, false}, {1, 0, 0, true, false, false}, {0, 1, 0, false, true, false},
      {0, 0, 1, false, false, true},  {0, 1, 1, false, true, false}, {1, 1, 1, true, true, false},
  };
  lines_.page_width = 4;
  lines_.page_height = 3;
  lines_.row_spacing = lines_.column_spacing = 7;  // screen grid: 7-pixel cells
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.icon << k.grid << k.screen);
    settings().set_bool_val(ym_switch_key::kAxisIcon, k.icon);
    settings().set_bool_val(ym_switch_key::kGrid, k.grid);
    settings().set_bool_val(ym_switch_key::kScreenGrid, k.screen);
    Rec_Canvas c(120, 120);
    // Page of 4x3 units at 20 px per unit, y downward, no shadow (g_y_dir true).
    const Gx_Tran T = view_tran_down(20, 50, 50);
    paint_balanced(c.dc(), [&] { lines_.draw(c.dc(), T, visible_box(c, T)); });
    const auto p = c.bitmap_pixels();
    EXPECT_EQ(find_colour(p, 0xAAAAAA).count > 0, k.want_icon || k.want_screen);
    EXPECT_EQ(find_colour(p, 0x888888).count > 0, k.want_page);
    // The screen grid's corner line along y = 0 at x = 1..27.
    EXPECT_EQ(p.at(14, 0) == 0xAAAAAA, k.want_screen);
  }
}

TEST_F(CoorLinesTest, DrawWithoutAnOperationPaintsNothing) {
  settings().set_bool_val(ym_switch_key::kAxisIcon, 1);
  settings().set_bool_val(ym_switch_key::kScreenGrid, 1);
  delete op_;
  op_ = nullptr;
  ASSERT_EQ(g_active_operation, nullptr);
  Rec_Canvas c(40, 40);
  lines_.draw(c.dc(), view_tran(1, 10, 30), Gx_Rect());
  lines_.draw_grid_screen(c.dc());
  EXPECT_TRUE(c.calls().empty());
}

// ---- page and grids -----------------------------------------------------------------------

// Colours met along one row of pixels strictly inside the page (x0 < x < x1).
std::vector<int> columns_of(const ym_win::BitmapPixels& p, int y, int x0, int x1,
                            std::uint32_t colour) {
  std::vector<int> xs;
  for (int x = x0 + 1; x < x1; ++x)
    if (p.at(x, y) == colour) xs.push_back(x);
  return xs;
}
std::vector<int> rows_of(const ym_win::BitmapPixels& p, int x, int y0, int y1,
                         std::uint32_t colour) {
  std::vector<int> ys;
  for (int y = y0 + 1; y < y1; ++y)
    if (p.at(x, y) == colour) ys.push_back(y);
  return ys;
}

TEST_F(CoorLinesTest, WorldGridSpacingFollowsModeSpacingAndZoom) {
  // Page 10 x 8 units; rows every 2 units, columns every 3. The grid draws the rows
  // k * 2 for k < 4 and the columns k * 3 for k < 3 in grey, and black lines at y = 8 and
  // x = 10. Origin at (5, 5), y downward, so the page spans x 5..5+10s, y 5..5+8s.
  struct Case {
    long mode;
    double s;
    std::vector<int> grey_columns;  // interior columns crossed by grey grid lines
    std::vector<int> grey_rows;
  };
  const Case cases[] = {
      {1, 4, {5 + 12, 5 + 24}, {5 + 8, 5 + 16, 5 + 24}},
      {1, 2, {5 + 6, 5 + 12}, {5 + 4, 5 + 8, 5 + 12}},
      {0, 4, {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " scale " << k.s);
    YM_Coor_Lines l;
    l.mode = k.mode;
    l.page_width = 10;
    l.page_height = 8;
    l.row_spacing = 2.5;  // integer part 2
    l.column_spacing = 3;
    Rec_Canvas c(60, 60);
    const Gx_Tran T = view_tran_down(k.s, 5, 5);
    paint_balanced(c.dc(), [&] { l.draw_grid(c.dc(), T); });
    const auto p = c.bitmap_pixels();
    const int right = 5 + static_cast<int>(10 * k.s), bottom = 5 + static_cast<int>(8 * k.s);
    // A row between grid rows (y = 1 unit) and a column between grid columns (x = 1 unit).
    const int probe_y = 5 + static_cast<int>(k.s) + 1, probe_x = 5 + static_cast<int>(k.s) + 1;
    auto pic = [&] {
      return c.dump("coor_lines_grid_mode" + std::to_string(k.mode) + "_s" +
                    std::to_string(static_cast<int>(k.s)));
    };
    EXPECT_EQ(columns_of(p, probe_y, 6, right - 1, 0xAAAAAA), k.grey_columns) << pic();
    EXPECT_EQ(rows_of(p, probe_x, 6, bottom - 1, 0xAAAAAA), k.grey_rows) << pic();
    // The closing lines are black in mode 1; mode 0 has only the page outline.
    EXPECT_EQ(p.at(right, probe_y) == 0x000000, k.mode == 1) << pic();
    EXPECT_EQ(p.at(probe_x, bottom) == 0x000000, k.mode == 1) << pic();
    // The page outline (2-pixel pen) along x = 0 and y = 0.
    EXPECT_FALSE(columns_of(p, probe_y, 2, 8, 0x888888).empty()) << pic();
    EXPECT_FALSE(rows_of(p, probe_x, 2, 8, 0x888888).empty()) << pic();
  }
}

TEST_F(CoorLinesTest, PageShadowOnlyWhileYRunsDownward) {
  for (bool y_up : {false, true}) {
    SCOPED_TRACE(y_up ? "g_y_dir true" : "g_y_dir false");
    g_y_dir = y_up;
    YM_Coor_Lines l;
    l.page_width = 10;
    l.page_height = 8;
    Rec_Canvas c(60, 60);
    paint_balanced(c.dc(), [&] { l.draw_grid(c.dc(), view_tran_down(4, 5, 5)); });
    const auto p = c.bitmap_pixels();
    // Page 5..45 x 5..37: the shadow covers x 45..50 beside it and y 37..42 below it.
    EXPECT_EQ(p.at(48, 20) == 0x888888, !y_up) << c.dump("coor_lines_shadow");
    EXPECT_EQ(p.at(25, 40) == 0x888888, !y_up) << c.dump("coor_lines_shadow");
    EXPECT_EQ(p.at(20, 20), kWhite);  // the page itself is not filled
  }
}

TEST_F(CoorLinesTest, LabelledGridDrawsNumberedLinesAndNoPage) {
  YM_Coor_Lines l;
  l.mode = 2;
  l.page_width = 10;
  l.page_height = 8;
  l.row_spacing = 2;
  l.column_spacing = 3;
  Rec_Canvas c(80, 80);
  l.hwnd = ym_win::create_window(80, 80);
  paint_balanced(c.dc(), [&] {
    l.draw_grid(c.dc(), view_tran_down(5, 10, 10));
    l.draw_rule(c.dc(), view_tran_down(5, 10, 10));  // mode 2: no rulers
  });
  const auto p = c.bitmap_pixels();
  EXPECT_EQ(find_colour(p, 0x888888).count, 0) << c.dump("coor_lines_labelled");
  EXPECT_GT(find_colour(p, 0xAAAAAA).count, 0);
  const std::vector<std::string> want = {"0", "2", "4", "6", "8", "0", "3", "6", "10"};
  EXPECT_EQ(c.texts(), want);
  // Row labels right-aligned at the left end, 5 pixels up; column labels 5 right, 15 up.
  auto outs = c.calls("TextOutA");
  ASSERT_EQ(outs.size(), want.size());
  EXPECT_EQ(outs[1].points[0].x, 10);
  EXPECT_EQ(outs[1].points[0].y, 10 + 10 - 5);
  EXPECT_EQ(outs[7].points[0].x, 10 + 30 + 5);
  EXPECT_EQ(outs[7].points[0].y, 10 - 15);
}

TEST_F(CoorLinesTest, GridSpacingBelowOneIsTakenAsOne) {
  struct Case {
    const char* name;
    double rows, columns;
  };
  const Case cases[] = {
      {"zero", 0.0, 0.0}, {"fraction", 0.5, 0.99}, {"negative", -3.0, -0.5}, {"nan", NAN, NAN}};
  for (long mode : {1L, 2L}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " " << k.name);
      YM_Coor_Lines l;
      l.mode = mode;
      l.page_width = 4;
      l.page_height = 3;
      l.row_spacing = k.rows;
      l.column_spacing = k.columns;
      Rec_Canvas c(40, 40);
      paint_balanced(c.dc(), [&] { l.draw_grid(c.dc(), view_tran_down(5, 5, 5)); });
      if (mode == 2) {
        const std::vector<std::string> want = {"0", "1", "2", "3", "0", "1", "2", "3", "4"};
        EXPECT_EQ(c.texts(), want);
      } else {
        // Rows at y 0, 1, 2 and columns at x 0..3 in grey, unit apart (5 px).
        EXPECT_EQ(columns_of(c.bitmap_pixels(), 5 + 2, 5, 5 + 20, 0xAAAAAA),
                  (std::vector<int>{10, 15, 20 - 0}))
            << c.dump("coor_lines_spacing");
      }
    }
  }
}

TEST_F(CoorLinesTest, HugeSpacingAndPageKeepTheGridFinite) {
  YM_Coor_Lines l;
  l.mode = 1;
  l.page_width = 4;
  l.page_height = 3;
  l.row_spacing = 1e300;  // integer part beyond a long
  l.column_spacing = 1e19;
  Rec_Canvas c(40, 40);
  paint_balanced(c.dc(), [&] { l.draw_grid(c.dc(), view_tran_down(5, 5, 5)); });
  // Only the first row and column (at 0) and the closing lines.
  EXPECT_EQ(rows_of(c.bitmap_pixels(), 12, 5, 20, 0xAAAAAA), std::vector<int>{});
}

TEST_F(CoorLinesTest, GridsPannedFarAwayLeaveTheSurfaceUntouched) {
  for (long mode : {0L, 1L, 2L}) {
    for (double pan : {1e12, -1e12}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " pan " << pan);
      YM_Coor_Lines l;
      l.mode = mode;
      l.page_width = 10;
      l.page_height = 8;
      Rec_Canvas c(40, 40);
      paint_balanced(c.dc(), [&] { l.draw_grid(c.dc(), view_tran_down(4, pan, pan)); });
      EXPECT_EQ(find_colour(c.bitmap_pixels(), kWhite).count, 40 * 40)
          << c.dump("coor_lines_far_grid");
    }
  }
}

TEST_F(CoorLinesTest, ScreenGridUsesTheScreenGridColourInPixels) {
  for (long colour : {0xAAAAAAL, 0x0000FFL, 0x12AB34L}) {
    SCOPED_TRACE(colour);
    settings().set_long_val(ym_long_key::kScreenGridColor, colour);
    YM_Coor_Lines l;
    l.page_width = 4;   // columns
    l.page_height = 3;  // rows
    l.row_spacing = 5;
    l.column_spacing = 6;
    Rec_Canvas c(40, 30);
    paint_balanced(c.dc(), [&] { l.draw_grid_screen(c.dc()); });
    const auto p = c.bitmap_pixels();
    const std::uint32_t want = rgb(static_cast<COLORREF>(colour));
    auto pic = [&] { return c.dump("coor_lines_screen_grid"); };
    // Rows at y = 0, 5, 10, 15 from x 0 to 24; columns x = 0, 6, ..., 24 from y 0 to 15.
    EXPECT_EQ(rows_of(p, 3, -1, 30, want), (std::vector<int>{0, 5, 10, 15})) << pic();
    EXPECT_EQ(columns_of(p, 2, -1, 40, want), (std::vector<int>{0, 6, 12, 18, 24})) << pic();
    EXPECT_EQ(p.at(3, 16), kWhite) << pic();
    EXPECT_EQ(p.at(25, 5), kWhite) << pic();
  }
}

// ---- rulers -----------------------------------------------------------------------------

class RulerTest : public CoorLinesTest {
 protected:
  static constexpr int kW = 200, kH = 100;
  void SetUp() override {
    CoorLinesTest::SetUp();
    lines_.hwnd = ym_win::create_window(kW, kH);
  }
  // Rulers of a 200x100 window; the drawing origin at the ruler corner (20, 20) unless
  // the caller shifts it: the top ruler spans 180 pixels, 18 ticks of 10 pixels, so
  // K = 10 / s drawing units per tick.
  void paint(Rec_Canvas& c, const Gx_Tran& T) {
    paint_balanced(c.dc(), [&] { lines_.draw_rule(c.dc(), T); });
  }
  // Texts of the top ruler (drawn before the left ruler's font is made).
  static std::vector<std::string> top_texts(const Rec_Canvas& c) {
    std::vector<std::string> out;
    int fonts = 0;
    for (auto& r : c.calls()) {
      if (r.name == "SelectObject" && !r.ints.empty() && r.ints[0] == OBJ_FONT) ++fonts;
      if (r.name == "TextOutA" && fonts == 1) out.push_back(r.text);
    }
    return out;
  }
  // Tick length at client column x of the top ruler (line-colour pixels ending at y 19).
  static int tick_at(const ym_win::BitmapPixels& p, int x, std::uint32_t colour) {
    int n = 0;
    for (int y = 19; y >= 0 && p.at(x, y) == colour; --y) ++n;
    return n;
  }
  // The same one pixel either side (the step's rounding may move a tick by one column).
  static int tick_near(const ym_win::BitmapPixels& p, int x, std::uint32_t colour) {
    int n = 0;
    for (int d = -1; d <= 1; ++d)
      if (x + d >= 0 && x + d < p.width) n = std::max(n, tick_at(p, x + d, colour));
    return n;
  }
};

TEST_F(RulerTest, TickLadderByZoom) {
  struct Case {
    double s;                      // pixels per drawing unit
    double step;                   // expected tick step in drawing units
    std::vector<std::string> top;  // labels of the top ruler (every 10 ticks)
  };
  const Case cases[] = {
      {0.5, 20, {"0", "200"}},          // K = 20
      {4, 3, {"0", "30"}},              // K = 2.5: round to 3
      {5, 2, {"0", "20"}},              // K = 2
      {10, 1.1, {"0", "11"}},           // K = 1: not above 1, t = 10
      {28, 0.4, {"0", "4"}},            // K = 0.357: t = 3
      {180, 0.06, {"0.0", "0.6"}},      // K = 0.0556
      {1800, 0.006, {"0.00", "0.06"}},  // K = 0.00556
      {25000, 0.001, {"0.00"}},         // K = 0.0004: the smallest step
  };
  const std::uint32_t line = rgb(0xFF0000);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << k.s);
    Rec_Canvas c(kW, kH);
    paint(c, view_tran(k.s, 20, 20));
    EXPECT_EQ(top_texts(c), k.top);
    // Ticks: i = 1 short, i = 5 middle, i = 10 long, at 20 + i * step * s.
    const auto p = c.bitmap_pixels();
    auto pic = [&] { return c.dump("coor_lines_ruler"); };
    for (auto [i, len] : {std::pair{1, 3}, {5, 6}, {10, 10}}) {
      const int x = static_cast<int>(std::trunc(20 + i * k.step * k.s));
      if (x >= kW) continue;
      EXPECT_EQ(tick_near(p, x, line), len) << "tick " << i << " at x " << x << "; " << pic();
    }
  }
}

TEST_F(RulerTest, BandsBordersAndLeftRuler) {
  Rec_Canvas c(kW, kH);
  // Origin at (20, 90): the left ruler runs from y = 70/4 down to -10/4 drawing units.
  paint(c, view_tran(4, 20, 90));
  const auto p = c.bitmap_pixels();
  const std::uint32_t line = rgb(0xFF0000);
  auto pic = [&] { return c.dump("coor_lines_left_ruler"); };
  // Borders along y = 20 and x = 20.
  EXPECT_EQ(p.at(100, 20), line) << pic();
  EXPECT_EQ(p.at(20, 60), line) << pic();
  // Left ruler: step 3; counters 0 to 4 (the range stops before trunc(17.5 / 3) = 5), ticks
  // at y = 90 - 12 i: i = 0 long (10 px), the others short (3 px).
  auto left_tick = [&](int y) {
    int n = 0;
    for (int x = 19; x >= 0 && p.at(x, y) == line; --x) ++n;
    return n;
  };
  EXPECT_EQ(left_tick(90), 10) << pic();
  EXPECT_EQ(left_tick(78), 3) << pic();
  EXPECT_EQ(left_tick(42), 3) << pic();
  // The left ruler's labels: "0" at (g - 2 * long tick, 90) with the turned font.
  auto outs = c.calls("TextOutA");
  ASSERT_FALSE(outs.empty());
  const auto& last = outs.back();
  EXPECT_EQ(last.text, "0");
  EXPECT_EQ(last.points[0].x, 0);
  EXPECT_EQ(last.points[0].y, 90);
}

TEST_F(RulerTest, LabelAtZeroIsDrawnEvenWhenItsTickFallsOnTheCorner) {
  Rec_Canvas c(kW, kH);
  paint(c, view_tran(5, 20, 20));
  auto outs = c.calls("TextOutA");
  ASSERT_FALSE(outs.empty());
  EXPECT_EQ(outs[0].text, "0");
  EXPECT_EQ(outs[0].points[0].x, 20);
  EXPECT_EQ(outs[0].points[0].y, 0);
  // No tick at the corner column itself above the border.
  EXPECT_EQ(tick_at(c.bitmap_pixels(), 20, rgb(0xFF0000)), 0) << c.dump("coor_lines_corner");
}

TEST_F(RulerTest, HugePanOffsetsAreHandledWithoutOverflow) {
  struct Case {
    const char* name;
    double pan;  // drawing x (and y) at the ruler corner
    std::vector<std::string> top;
  };
  const Case cases[] = {
      {"1e12", 1e12, {"1000000000020"}},
      {"-1e12", -1e12, {"-999999999990", "-999999999960"}},
      {"1e18", 1e18, {}},  // labels may fall on either side; counted below
      {"1e300", 1e300, {}},
      {"-1e300", -1e300, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Rec_Canvas c(kW, kH);
    // (x, y) -> (20 + 4 (x - pan), 20 - 4 (y - pan)): step 3, as in the ladder table.
    const Gx_Tran T = translate_transf(-k.pan, -k.pan) * view_tran(4, 20, 20);
    paint(c, T);
    const auto top = top_texts(c);
    if (!k.top.empty()) {
      EXPECT_EQ(top, k.top);
    }
    // Every label fits in the ruler's bounded format and reads back as a number.
    for (const auto& t : c.texts()) {
      EXPECT_LE(t.size(), 40u) << t;
      EXPECT_TRUE(std::isfinite(std::strtod(t.c_str(), nullptr))) << t;
    }
    // A ruler walks about one tick per 10 pixels, not one per counter value.
    EXPECT_LE(c.calls("Polyline").size(), 60u);
  }
}

TEST_F(RulerTest, FarZoomedOutAndPannedLabelsStayExact) {
  // 1000 drawing units per pixel, the ruler corner at x = 1e17: step 10000, counters
  // near 1e13 (far beyond 32 bits), labels of 18 digits.
  Rec_Canvas c(kW, kH);
  paint(c, translate_transf(-1e17, -1e17) * view_tran(0.001, 20, 20));
  EXPECT_EQ(top_texts(c), (std::vector<std::string>{"100000000000000000", "100000000000100000"}));
}

TEST_F(RulerTest, LabelsUseThePointWhateverTheProcessLocale) {
  darvo_test::Decimal_Comma_Numbers comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma (localedef missing?)";
  Rec_Canvas c(kW, kH);
  paint(c, view_tran(180, 20, 20));
  comma.restore();
  EXPECT_EQ(top_texts(c), (std::vector<std::string>{"0.0", "0.6"}));
}

TEST_F(RulerTest, NoTicksWhenNoneFitsOrTheTickSizeIsBad) {
  struct Case {
    const char* name;
    int width;
    long pixels_per_tick;
  };
  const Case cases[] = {
      {"client narrower than one tick", 25, 10},
      {"client no wider than the ruler", 15, 10},
      {"zero pixels per tick", kW, 0},
      {"negative pixels per tick", kW, -4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ym_win::destroy_window(lines_.hwnd);
    lines_.hwnd = ym_win::create_window(k.width, kH);
    lines_.SetRulePara(0, 0x0000FF, 0xFF0000, 12, 10, 6, 3, k.pixels_per_tick);
    Rec_Canvas c(kW, kH);
    paint(c, view_tran(5, 20, 20));
    EXPECT_TRUE(c.texts().empty());
    // Bands and borders only: the white fills and the two border lines.
    EXPECT_LE(c.calls("Polyline").size(), 4u);
  }
}

TEST_F(RulerTest, NoRulersWithoutAWindow) {
  lines_.hwnd = nullptr;
  Rec_Canvas c(kW, kH);
  paint(c, view_tran(5, 20, 20));
  EXPECT_TRUE(c.calls().empty());
}

TEST_F(RulerTest, SetRuleParaSetsColoursFontAndTicks) {
  lines_.SetRulePara(12345, 0x00FF00, 0x00FFFF, 14, 12, 7, 2, 20);
  EXPECT_EQ(lines_.text_color, 0x00FF00);
  EXPECT_EQ(lines_.line_color, 0x00FFFF);
  EXPECT_EQ(lines_.font_height, 14);
  EXPECT_EQ(lines_.long_tick, 12);
  EXPECT_EQ(lines_.middle_tick, 7);
  EXPECT_EQ(lines_.short_tick, 2);
  EXPECT_EQ(lines_.pixels_per_tick, 20);
  // 20 px per tick at 5 px per unit: K = 4, step 4; ticks in the new colour.
  Rec_Canvas c(kW, kH);
  paint(c, view_tran(5, 20, 20));
  EXPECT_EQ(top_texts(c), (std::vector<std::string>{"0"}));
  EXPECT_EQ(tick_at(c.bitmap_pixels(), 20 + 20, rgb(0x00FFFF)), 2) << c.dump("coor_lines_para");
  EXPECT_EQ(tick_at(c.bitmap_pixels(), 20 + 100, rgb(0x00FFFF)), 7) << c.dump("coor_lines_para");
}

// ---- mouse marks --------------------------------------------------------------------------

TEST_F(CoorLinesTest, MouseMarksAreXorDrawnAndErasedOnTheNextMove) {
  Rec_Canvas c(60, 60);
  const std::uint32_t mark = rgb(0xFFEE00);  // NOTXOR over white gives the pen colour
  auto column_marked = [&](const ym_win::BitmapPixels& p, int x) {
    for (int y = 0; y < 20; ++y)
      if (p.at(x, y) != mark) return false;
    return true;
  };
  auto row_marked = [&](const ym_win::BitmapPixels& p, int y) {
    for (int x = 0; x < 20; ++x)
      if (p.at(x, y) != mark) return false;
    return true;
  };
  paint_balanced(c.dc(), [&] { lines_.draw_mouse_line(c.dc(), POINT{5, 50}); });
  auto p = c.bitmap_pixels();
  EXPECT_TRUE(row_marked(p, 50)) << c.dump("coor_lines_marks1");
  EXPECT_EQ(find_colour(p, mark).count, 20) << "only the left-ruler mark";
  EXPECT_TRUE(lines_.marks_drawn);

  paint_balanced(c.dc(), [&] { lines_.draw_mouse_line(c.dc(), POINT{30, 40}); });
  p = c.bitmap_pixels();
  EXPECT_EQ(p.at(3, 50), kWhite) << c.dump("coor_lines_marks2");
  EXPECT_TRUE(column_marked(p, 30)) << c.dump("coor_lines_marks2");
  EXPECT_TRUE(row_marked(p, 40)) << c.dump("coor_lines_marks2");
  EXPECT_EQ(find_colour(p, mark).count, 40);

  // After delet_mouse_res the next marks are drawn without erasing: drawing at the same
  // place again takes the marks away (XOR twice).
  lines_.delet_mouse_res();
  EXPECT_FALSE(lines_.marks_drawn);
  lines_.draw_mouse_line(c.dc(), POINT{30, 40});
  EXPECT_EQ(find_colour(c.bitmap_pixels(), kWhite).count, 60 * 60) << c.dump("coor_lines_marks3");

  const auto before = c.calls().size();
  lines_.draw_mouse_line(nullptr, POINT{30, 40});
  EXPECT_EQ(c.calls().size(), before);
}

TEST_F(CoorLinesTest, MouseMarkColourIsSettable) {
  lines_.SetMouseLineColor(0x0000FF);
  Rec_Canvas c(40, 40);
  lines_.draw_mouse_line(c.dc(), POINT{25, 25});
  EXPECT_EQ(c.bitmap_pixels().at(25, 10), rgb(0x0000FF)) << c.dump("coor_lines_mark_colour");
  EXPECT_EQ(c.bitmap_pixels().at(10, 25), rgb(0x0000FF)) << c.dump("coor_lines_mark_colour");
}

// ---- construction and copies ----------------------------------------------------------------

TEST(CoorLinesObject, DefaultsAndIcon) {
  YM_Coor_Lines l;
  EXPECT_EQ(l.mode, 0);
  EXPECT_EQ(l.icon_count, 7);
  ASSERT_NE(l.icon_sizes, nullptr);
  ASSERT_NE(l.icon_points, nullptr);
  int sum = 0;
  for (int i = 0; i < 7; ++i) sum += l.icon_sizes[i];
  EXPECT_EQ(sum, YM_Coor_Lines::kIconPointCount);
  EXPECT_EQ(l.icon_sizes[4], 3);
  EXPECT_DOUBLE_EQ(l.icon_points[3].y, 53.76);
  EXPECT_DOUBLE_EQ(l.icon_points[27].y, 26.62);
  EXPECT_EQ(l.hwnd, nullptr);
  EXPECT_EQ(l.page_height, 50);
  EXPECT_EQ(l.page_width, 50);
  EXPECT_EQ(l.mark_color, 0xFFEE00);
  EXPECT_EQ(l.rule_width, 20);
  EXPECT_EQ(l.pixels_per_tick, 10);
  EXPECT_EQ(l.font_height, 12);
  EXPECT_EQ(l.text_color, 0x0000FF);
  EXPECT_EQ(l.line_color, 0xFF0000);
  EXPECT_FALSE(l.marks_drawn);
}

TEST(CoorLinesObject, CopiesOwnTheirIconArrays) {
  YM_Coor_Lines a;
  a.mode = 1;
  a.page_width = 77;
  a.icon_points[0] = Gx_Pt(1, 2);
  YM_Coor_Lines b(a);
  EXPECT_NE(b.icon_points, a.icon_points);
  EXPECT_NE(b.icon_sizes, a.icon_sizes);
  EXPECT_EQ(b.mode, 1);
  EXPECT_EQ(b.page_width, 77);
  EXPECT_DOUBLE_EQ(b.icon_points[0].y, 2.0);
  EXPECT_DOUBLE_EQ(b.icon_points[27].x, 13.15);

  // A host-supplied icon of another size copies whole.
  YM_Coor_Lines c;
  delete[] c.icon_points;
  delete[] c.icon_sizes;
  c.icon_count = 2;
  c.icon_sizes = new int[2]{2, 3};
  c.icon_points = new Gx_Pt[5]{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 2}};
  b = c;
  ASSERT_EQ(b.icon_count, 2);
  EXPECT_NE(b.icon_points, c.icon_points);
  EXPECT_EQ(b.icon_sizes[1], 3);
  EXPECT_DOUBLE_EQ(b.icon_points[4].x, 2.0);
  YM_Coor_Lines& same = b;
  b = same;  // self-assignment keeps the arrays
  EXPECT_DOUBLE_EQ(b.icon_points[4].x, 2.0);
  // Each destructor frees only its own arrays (checked by the address sanitizer).
}

// ---- inside a view ------------------------------------------------------------------------

class CoorLinesInView : public view_test::View_Fixture {
 protected:
  void SetUp() override {
    width_ = 120;
    height_ = 90;
    View_Fixture::SetUp();
  }
};

TEST_F(CoorLinesInView, FullRepaintPaintsTheIconAndTheRulersOnceTheWindowIsStored) {
  op().settings().set_bool_val(ym_switch_key::kAxisIcon, 1);  // axis icon
  // Origin at client (50, 60), y upward, 1 pixel per unit: the icon lies below the rulers.
  view().zoom_transf(translate_transf(30, -40));
  view().compute_transf();
  const Gx_Pt origin = Gx_Pt(0, 0) * view().drawing_to_screen();
  ASSERT_NEAR(origin.x, 50, 1e-9);
  ASSERT_NEAR(origin.y, 60, 1e-9);
  view().invalidate();
  paint();
  auto p = window_pixels();
  // No window stored in the painter yet: no rulers.
  EXPECT_NE(p.at(60, 5), kWhite) << view_test::dump("coor_lines_view_no_rulers", p);
  EXPECT_GT(view_test::count_pixels(p, 0xAAAAAA), 100)
      << view_test::dump("coor_lines_view_icon", p);
  EXPECT_EQ(p.at(50, 50), 0xAAAAAAu) << view_test::dump("coor_lines_view_icon", p);  // Y arrow

  view().coor_lines().hwnd = window();
  view().invalidate();
  paint();
  p = window_pixels();
  auto pic = [&] { return view_test::dump("coor_lines_view_rulers", p); };
  EXPECT_EQ(p.at(60, 5), kWhite) << pic();                     // top band
  EXPECT_EQ(p.at(5, 60), kWhite) << pic();                     // left band
  EXPECT_EQ(p.at(60, 20), view_test::rgb(0xFF0000)) << pic();  // top border
  EXPECT_EQ(p.at(20, 60), view_test::rgb(0xFF0000)) << pic();  // left border
  EXPECT_GT(view_test::count_pixels(p, 0xAAAAAA), 100) << pic();
  EXPECT_FALSE(view().coor_lines().marks_drawn);
}

}  // namespace
