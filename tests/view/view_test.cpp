// The view: transforms, culling, the paint loop with its overlay and preview, the
// update-flag protocol, partial repaints, the view list and the view history.
#include <gtest/gtest.h>

#include <random>
#include <type_traits>
#include <vector>

#include "core/ym_layer.h"
#include "core/ym_setting_keys.h"
#include "core/ym_string.h"
#include "entities/ym_arc.h"
#include "entities/ym_circle.h"
#include "platform/gx/gx_env.h"
#include "platform/image/ximage.h"
#include "platform/win/gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/view/view_fixture.h"
#include "view/ym_draw_render_list.h"
#include "view/ym_view_undo_redo.h"

using view_test::Probe;
using view_test::Probe_Call;
using view_test::rgb;

namespace {

// Checks the view from its coordinate math up to the pixels in the window. Most fixture tests add
// entities to the drawing, mark the view with invalidate(), call paint(), then look at the probe
// log, the display list or the window pixels. The update flag stays set until a test clears it, so
// a later paint() renders again without a new invalidate(). Expected positions build on the 64 x
// 64 default window, where drawing (0, 0) lies at pixel (20, 20) and y points up. The culling,
// view list and history tests need no window and use plain TEST.
Gx_Rect box(double l, double t, double r, double b) {
  Gx_Rect x;
  x.set_two_points(Gx_Pt(l, t, 0), Gx_Pt(r, b, 0));
  return x;
}

// The tolerance absorbs rounding in the matrix products. z is not compared.
void expect_point(const Gx_Pt& got, double x, double y, const char* what) {
  EXPECT_NEAR(got.x, x, 1e-9) << what;
  EXPECT_NEAR(got.y, y, 1e-9) << what;
}

class View : public view_test::View_Fixture {};

// ---- copying and construction -----------------------------------------------------------

static_assert(!std::is_copy_constructible_v<YM_Draw_Render>);
static_assert(!std::is_copy_assignable_v<YM_Draw_Render>);
static_assert(!std::is_copy_constructible_v<YM_Draw_Render_List>);
static_assert(!std::is_copy_assignable_v<YM_Draw_Render_List>);
static_assert(!std::is_copy_constructible_v<YM_View_Undo_Redo>);
static_assert(!std::is_copy_assignable_v<YM_View_Undo_Redo>);

TEST(ViewConstruction, UnboundViewStartsAtIdentityWithOriginPointZero) {
  YM_Draw_Render v;
  EXPECT_TRUE(v.drawing_to_screen().is_identity());
  EXPECT_EQ(v.GetOriPt().x, 0);
  EXPECT_EQ(v.GetOriPt().y, 0);
  // Without a window there is no client size to derive these from, so the view reports its
  // starting values. Binding replaces them with the client size less 20, as the next test shows.
  EXPECT_EQ(v.usable_width(), 210.0);
  EXPECT_EQ(v.usable_height(), 290.0);
  ASSERT_NE(v.view_undo_redo(), nullptr);
  EXPECT_EQ(v.view_undo_redo()->view(), &v);
  EXPECT_FALSE(v.update_flag());
}

// ---- transforms -------------------------------------------------------------------------

struct Orientation_Case {
  const char* name;
  bool x_dir, y_dir, swap;
  // With the origin at pixel (20, 20), y up gives (20 + 1, 20 - 2) = (21, 18). Mirroring x gives
  // 20 - 1 = 19, y down gives 20 + 2 = 22, and swapped axes give (20 + 2, 20 - 1) = (22, 19).
  double x, y;  // screen point of drawing (1, 2) at zoom 1
};

TEST_F(View, TransformAfterInitFollowsTheOrientationFlags) {
  // Right after init the transform is already the view's (y up, 20-pixel margin), not
  // the identity.
  expect_point(Gx_Pt(1, 2, 0) * view().drawing_to_screen(), 21, 18, "after init");
  EXPECT_EQ(view().usable_width(), width_ - 20.0);
  EXPECT_EQ(view().usable_height(), height_ - 20.0);

  const Orientation_Case cases[] = {
      {"y up", true, true, false, 21, 18},
      {"x mirrored", false, true, false, 19, 18},
      {"y down", true, false, false, 21, 22},
      {"axes swapped", true, true, true, 22, 19},
  };
  for (const auto& c : cases) {
    // These flags are process-wide and take effect in the transform only through the
    // compute_transf() call below. The fixture's base puts them back after the test.
    g_x_dir = c.x_dir;
    g_y_dir = c.y_dir;
    g_x_y_jiaohuan = c.swap;
    view().compute_transf();
    expect_point(Gx_Pt(1, 2, 0) * view().drawing_to_screen(), c.x, c.y, c.name);
  }
}

TEST_F(View, TransformTakesTranslationAndScaleOfTheZoom) {
  // Z = scale(2) then translate(5, 0): translation (5, 0), scale 2.
  view().zoom_transf(scale_transf(2) * translate_transf(5, 0, 0));
  view().compute_transf();
  expect_point(Gx_Pt(1, 2, 0) * view().drawing_to_screen(), 32, 16, "zoomed");
  EXPECT_DOUBLE_EQ(view().drawing_to_screen().scale(), 2.0);
  expect_point(Gx_Pt(32, 16, 0) * view().screen_to_drawing(), 1, 2, "inverse");
}

TEST_F(View, TwentyPixelSurfaceDoesNotFreezeTheTransform) {
  // A client width of 20 less the margin of 20 leaves a usable width of exactly 0. That is still a
  // valid size, and the transform must keep following the zoom.
  ASSERT_TRUE(ym_win::resize_window(window(), 20, height_));
  view().resize();
  EXPECT_EQ(view().usable_width(), 0.0);
  view().zoom_transf(scale_transf(2));
  view().compute_transf();
  EXPECT_DOUBLE_EQ(view().drawing_to_screen().scale(), 2.0)
      << "a usable size of 0 blocked compute_transf";

  ASSERT_TRUE(ym_win::resize_window(window(), 50, 40));
  // The zoom is set before resize() and compute_transf() is not called, so a scale of 3 proves
  // that resize() recomputes the transform itself. The usable size becomes 50 - 20 = 30 by 40 - 20
  // = 20.
  view().zoom_transf(scale_transf(3));
  view().resize();
  EXPECT_DOUBLE_EQ(view().drawing_to_screen().scale(), 3.0);
  EXPECT_EQ(view().usable_width(), 30.0);
  EXPECT_EQ(view().usable_height(), 20.0);
}

TEST_F(View, OnePixelSurfaceKeepsThePreviousTransform) {
  const Gx_Tran before = view().drawing_to_screen();
  ASSERT_TRUE(ym_win::resize_window(window(), 1, height_));
  // The new zoom makes a recomputed transform visible: had resize() accepted the one-pixel width,
  // the scale would be 3. Both the old transform and the old usable width, 64 - 20 = 44, must
  // survive instead.
  view().zoom_transf(scale_transf(3));
  view().resize();
  EXPECT_TRUE(view().drawing_to_screen() == before);
  EXPECT_EQ(view().usable_width(), width_ - 20.0);
}

TEST_F(View, ResizeRebuildsTheVisibleWorldBox) {
  ASSERT_TRUE(ym_win::resize_window(window(), 80, 50));
  view().resize();
  RECT r;
  view().get_dc_rect(r);
  EXPECT_EQ(r.right, 80);
  EXPECT_EQ(r.bottom, 50);
  // The box spans the whole client area, margin included. Pixel (0, 0) maps back to (0 - 20, 20 -
  // 0) = (-20, 20), and pixel (80, 50) to (80 - 20, 20 - 50) = (60, -30).
  const Gx_Rect& v = view().drw_rect();
  expect_point(v.lt, -20, 20, "lt");
  expect_point(v.rb, 60, -30, "rb");
}

// ---- culling ------------------------------------------------------------------------------

struct Cull_Case {
  const char* name;
  bool y_dir;
  Gx_Rect b;
  bool meets;
};

TEST(ViewCulling, BoxesMeetWhenBothRangesIntersectTouchingIncluded) {
  // The view spans 10 to 20 on both axes. Sharing a single coordinate counts as meeting, so a box
  // ending at x = 10 meets it and one ending at 9.999 does not.
  const Gx_Rect v = box(10, 20, 20, 10);
  const Cull_Case cases[] = {
      {"inside", true, box(12, 18, 14, 16), true},
      {"touching corner", true, box(0, 10, 10, 0), true},
      {"touching edge", true, box(20, 15, 30, 14), true},
      {"just left", true, box(0, 15, 9.999, 14), false},
      {"just below", true, box(12, 9.999, 14, 0), false},
      {"around", true, box(0, 100, 100, 0), true},
      // A box whose corners run y downward: an empty y range while y points up, the span
      // of its corners while it does not.
      {"inverted y, y up", true, box(12, 14, 14, 18), false},
      {"inverted y, y down", false, box(12, 14, 14, 18), true},
      {"inverted y, y down, apart", false, box(12, 21, 14, 30), false},
  };
  // This test has no fixture to restore the orientation flag, so it does so by hand. EXPECT,
  // unlike ASSERT, does not leave the function on failure, so the restore below is still reached.
  const bool saved = g_y_dir;
  for (const auto& c : cases) {
    g_y_dir = c.y_dir;
    EXPECT_EQ(ym_box_meets(c.b, v), c.meets) << c.name;
  }
  g_y_dir = saved;
}

// ---- the paint loop -----------------------------------------------------------------------

TEST_F(View, FullRepaintPaintsVisibleEntitiesInTheirColoursAndOverlaysTheSelection) {
  const COLORREF selection =
      static_cast<COLORREF>(op().settings().get_long_val(ym_long_key::kSelectionColor));
  auto* hidden_layer = new YM_Layer(YM_String("hidden"));  // starts invisible
  drawing().layer_list().add_tail(hidden_layer);

  // List order matters here: the group comes right after a green entity, and the green it logs is
  // what that entity left on the surface. Its own 0x123456 must not appear.
  Probe* a = add(new Probe(box(0, 10, 10, 0), YM_Object::kIdLine, 0x00FF00));
  auto* group = add(new view_test::Group_Probe(box(0, 10, 10, 0), 0x123456));
  Probe* locked = add(new Probe(box(0, 10, 10, 0), YM_Object::kIdLine, 0x00FF00));
  locked->general().lock(true);
  Probe* selected = add(new Probe(box(0, 10, 10, 0), YM_Object::kIdLine, 0x00FF00));
  // This asks for the extra draw_key_point call after the dashed overlay draw, which is why two
  // calls are expected below.
  selected->show_key_points = 1;
  // The view covers x from -20 to 44, so a box at 5000 is culled. The next probe has the same box
  // and differs only in its object kind, which exempts it from culling.
  Probe* far_away = add(new Probe(box(5000, 5010, 5010, 5000)));
  Probe* host_kind = add(new Probe(box(5000, 5010, 5010, 5000), YM_Object::kIdHost101));
  Probe* status0 = add(new Probe(box(0, 10, 10, 0)));
  status0->flag(0);
  Probe* on_hidden = add(new Probe(box(0, 10, 10, 0)));
  on_hidden->general().layer(hidden_layer);
  select(selected);

  view().invalidate();
  paint();

  ASSERT_EQ(a->calls().size(), 1u);
  EXPECT_EQ(a->calls()[0].color, 0x00FF00u);
  EXPECT_FALSE(a->calls()[0].dashed);
  ASSERT_EQ(group->calls().size(), 1u);
  EXPECT_EQ(group->calls()[0].color, 0x00FF00u) << "a group gets no colour of its own";
  ASSERT_EQ(locked->calls().size(), 1u);
  EXPECT_EQ(locked->calls()[0].color, YM_Draw_Render::kLockColor);
  ASSERT_EQ(selected->calls().size(), 2u) << "a selected entity shows in the overlay only";
  EXPECT_EQ(selected->calls()[0].color, selection);
  EXPECT_TRUE(selected->calls()[0].dashed);
  EXPECT_TRUE(selected->calls()[1].key_points);
  EXPECT_TRUE(far_away->calls().empty());
  EXPECT_EQ(host_kind->calls().size(), 1u) << "host kinds are painted outside the view too";
  EXPECT_TRUE(status0->calls().empty());
  EXPECT_TRUE(on_hidden->calls().empty());

  const Gx_Void_List& shown = view().display_list();
  ASSERT_EQ(shown.count, 5);
  // The selected entity comes last although it precedes host_kind in the drawing, because the
  // overlay adds its entries after the main pass. Culled, status 0 and hidden-layer entities are
  // not listed.
  const void* expected[] = {a, group, locked, host_kind, selected};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(shown.get(i), expected[i]) << "display list entry " << i;

  // The next full repaint rebuilds the list (its old nodes reused, the rest dropped).
  a->flag(0);
  // No invalidate() is needed, as the flag is still set from the first paint. Dropping the first
  // entity leaves group, locked, host_kind and selected, so the last index is 3.
  paint();
  ASSERT_EQ(shown.count, 4);
  EXPECT_EQ(shown.get(0), group);
  EXPECT_EQ(shown.get(3), selected);
  EXPECT_TRUE(view().update_flag()) << "the view never clears the flag";
}

TEST_F(View, DrawAllAndPartialRepaintsPaintLockedEntitiesInTheirOwnColour) {
  // Red differs from the lock colour that a full repaint gives a locked entity, so the log tells
  // which rule was used. draw_all() and redraw_object() both keep the entity's own colour.
  Probe* locked = add(new Probe(box(0, 10, 10, 0), YM_Object::kIdLine, 0x0000FF));
  locked->general().lock(true);
  HDC dc = GetDC(window());
  view().draw_all(dc);
  ReleaseDC(window(), dc);
  ASSERT_EQ(locked->calls().size(), 1u);
  EXPECT_EQ(locked->calls()[0].color, 0x0000FFu);
  EXPECT_EQ(view().display_list().count, 0) << "draw_all leaves the display list alone";

  view().redraw_object(locked);
  ASSERT_EQ(locked->calls().size(), 2u);
  EXPECT_EQ(locked->calls()[1].color, 0x0000FFu);
}

TEST_F(View, PartialRepaintDrawsASelectedEntityOnALayerAndOverlaysIt) {
  auto* layer = new YM_Layer();  // "layer0", visible
  drawing().layer_list().add_tail(layer);
  Probe* e = add(new Probe(box(0, 10, 10, 0), YM_Object::kIdLine, 0x00FF00));
  e->general().layer(layer);
  select(e);
  view().redraw_object(e);
  const auto calls = e->calls();
  // The first call is the normal solid draw and the second the dashed overlay. A full repaint
  // gives the selected entity of the earlier test no normal draw, so the two paths must not be
  // assumed to log alike.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].color, 0x00FF00u);
  EXPECT_FALSE(calls[0].dashed);
  EXPECT_TRUE(calls[1].dashed);
  EXPECT_TRUE(view().display_list().contains(e));
}

struct Preview_Case {
  const char* name;
  long rows, cols, mirror;
  std::vector<double> shifts_x;  // screen x of the copies' origin
};

TEST_F(View, ArrayCopyPreviewShiftsCopiesByTheListSizePlusTheGap) {
  Probe* e = add(new Probe(box(0, 10, 10, 0)));
  const Preview_Case cases[] = {
      {"2 columns, gap 5", 1, 2, 0, {20 + 15}},
      {"2 columns mirrored", 1, 2, 1, {20 - 15}},
      {"3 columns, no rows", 0, 3, 0, {}},
      {"1 x 1", 1, 1, 0, {}},
  };
  view().invalidate();
  for (const auto& c : cases) {
    // Each case counts calls from zero, so earlier cases may not remain in the log. The flag set
    // once above makes every paint() in the loop render again.
    Probe::log().clear();
    view().preview_rows = c.rows;
    view().preview_cols = c.cols;
    view().preview_col_gap = 5;
    view().preview_mirror = c.mirror;
    paint();
    const auto calls = e->calls();
    ASSERT_EQ(calls.size(), 1 + c.shifts_x.size()) << c.name;
    EXPECT_DOUBLE_EQ(calls[0].origin_on_screen.x, 20) << c.name;
    for (std::size_t i = 0; i < c.shifts_x.size(); ++i) {
      EXPECT_DOUBLE_EQ(calls[1 + i].origin_on_screen.x, c.shifts_x[i]) << c.name;
      EXPECT_DOUBLE_EQ(calls[1 + i].origin_on_screen.y, 20) << c.name;
      EXPECT_EQ(calls[1 + i].color, YM_Draw_Render::kLockColor) << c.name;
    }
    EXPECT_EQ(view().display_list().count, 1) << c.name << ": copies stay out of the display list";
  }
}

TEST_F(View, FullRepaintPaintsAxisIconAndRulersOfItsCoordinateLines) {
  op().settings().set_bool_val(ym_switch_key::kAxisIcon, 1);  // axis icon on
  view().coor_lines().hwnd = window();  // rulers are drawn once the host stores the window
  // Moving the origin to (40, 40) keeps it clear of the top 20 rows, which are counted as ruler
  // band below.
  view().zoom_transf(translate_transf(20, -20, 0));  // the origin at pixel (40, 40)
  view().compute_transf();
  view().invalidate();
  paint();
  const auto px = window_pixels();
  int icon = 0, white_band = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (px.at(x, y) == rgb(0xAAAAAA)) ++icon;
      if (y < 20 && px.at(x, y) == 0xFFFFFFu) ++white_band;
    }
  EXPECT_GT(icon, 10) << view_test::dump("ViewIconRulers", px);
  // The band holds 64 * 20 = 1280 pixels and more than 640 must be white, which leaves room for
  // ruler marks.
  EXPECT_GT(white_band, width_ * 10) << "top ruler band";
}

// ---- runs of plain edges ------------------------------------------------------------------

// The paint loop paints runs of plain one-pixel edges together. Overlapping lines, circles
// and arcs in three colours (one of them the background, which shows complemented), a
// locked one, and between them entities that paint on their own (wide, with a direction
// arrow), all in list order: the window must show exactly the pixels of every entity
// painted alone, one after another, in the colour the loop gives it.
TEST_F(View, RunsOfPlainEdgesPaintAsEachEntityAlone) {
  rebind(160, 120);
  const long background = op().settings().get_long_val(ym_long_key::kBackgroundColor);
  const long colours[] = {0x00FF00, background, 0x3050F0};
  // The fixed seed repeats the scene from run to run. The order in which the coord() arguments are
  // evaluated is unspecified, so compilers may build different scenes, but both images are painted
  // from the same entities.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-40.0, 200.0);
  std::vector<YM_Drawable*> all;
  for (int i = 0; i < 240; ++i) {
    // The colour changes every 7 entities and the kind repeats every 5, so the two drift apart.
    // Runs therefore mix lines, circles and arcs, and colour changes fall at varying places within
    // them.
    const long colour = colours[(i / 7) % 3];
    YM_Drawable* e = nullptr;
    switch (i % 5) {
      case 0:
      case 1:
        e = add_line(Gx_Pt(coord(rng), coord(rng), 0), Gx_Pt(coord(rng), coord(rng), 0), colour);
        break;
      case 2: {
        auto* c = new YM_Circle(Gx_Pt(coord(rng), coord(rng), 0), 5 + i % 30);
        c->general().color(colour);
        c->general().layer(nullptr);
        c->build_draw();
        e = add(c);
        break;
      }
      case 3: {
        auto* a = new YM_Arc(Gx_Pt(coord(rng), coord(rng), 0), 8 + i % 20, 0.3, 4.0);
        a->general().color(colour);
        a->general().layer(nullptr);
        a->build_draw();
        e = add(a);
        break;
      }
      case 4:
        e = add_line(Gx_Pt(coord(rng), coord(rng), 0), Gx_Pt(coord(rng), coord(rng), 0), colour);
        // Every fifth entity takes one of three special forms by i % 3: i = 4 gets an arrow, i = 9
        // is wide and i = 14 is locked. They fall between the plain edges and test that list order
        // survives batching.
        if (i % 3 == 0) e->general().display_width(3);
        if (i % 3 == 1) e->draw_direction = 1;
        if (i % 3 == 2) e->general().lock(true);
        break;
    }
    all.push_back(e);
  }
  // The zoom must be settled before the first paint, as the reference below is drawn with the same
  // transform. A change in between would shift one image against the other.
  ASSERT_TRUE(view().zoom_all());
  view().invalidate();
  paint();
  const auto batched = window_pixels();

  Gx_Qdc alone;
  alone.SetDrawRect(0, 0, width_, height_);
  alone.set_bk_color(static_cast<COLORREF>(background));
  ASSERT_TRUE(alone.resize());
  Gx_Tran& T = view().drawing_to_screen();
  for (YM_Drawable* e : all) {
    // The colour is set before every draw, so nothing carries over from the previous entity. A
    // locked entity takes the lock colour whatever its own colour is.
    if (e->general().lock())
      alone.SetColor(YM_Draw_Render::kLockColor, false);
    else
      alone.SetColor(static_cast<COLORREF>(e->general().color()), true);
    e->draw(nullptr, alone, T);
  }
  // The reference goes through the same window, so both images are read back the same way. This
  // overwrites the batched result, which therefore has to be read first.
  HDC dc = GetDC(window());
  ASSERT_TRUE(alone.bitblt(dc));
  ReleaseDC(window(), dc);
  const auto reference = window_pixels();

  ASSERT_EQ(batched.width, reference.width);
  int differing = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) differing += batched.at(x, y) != reference.at(x, y);
  EXPECT_EQ(differing, 0) << view_test::dump("ViewEdgeRunBatched", batched)
                          << view_test::dump("ViewEdgeRunAlone", reference);
}

// ---- update flag ----------------------------------------------------------------------------

TEST_F(View, PaintWithTheFlagClearOnlyCopiesTheSurface) {
  const std::uint32_t green = rgb(0x00FF00), red = rgb(0x0000FF);
  add_line(Gx_Pt(0, 0), Gx_Pt(20, 0), 0x00FF00);  // screen row 20, x 20..39
  EXPECT_FALSE(view().update_flag());
  // Paint requests still pending from the setup are discarded here, so the one taken below can
  // only come from invalidate().
  ym_win::take_paints();
  view().invalidate();
  EXPECT_TRUE(view().update_flag());
  ym_win::PendingPaint pending;
  ASSERT_TRUE(ym_win::take_paint(window(), &pending));
  EXPECT_EQ(pending.rect.right, width_);
  EXPECT_EQ(pending.rect.bottom, height_);
  EXPECT_TRUE(pending.erase);

  paint();
  auto px = window_pixels();
  EXPECT_EQ(px.at(25, 20), green) << view_test::dump("ViewFlagFirstPaint", px);

  // The view leaves the flag set, so the test clears it. From here on paint() must not render.
  view().update_flag(false);
  add_line(Gx_Pt(0, -10), Gx_Pt(20, -10), 0x0000FF);  // screen row 30
  // The grey fill removes the first paint from the window. Green at (25, 20) can then only have
  // been copied from the surface, and black at (25, 30) shows that the surface lacks the new line.
  fill_window(0x777777);
  paint();
  px = window_pixels();
  EXPECT_EQ(px.at(25, 20), green) << "the old surface is copied";
  EXPECT_EQ(px.at(25, 30), 0u) << "the new line waits for a re-render: "
                               << view_test::dump("ViewFlagClear", px);

  view().invalidate();
  paint();
  px = window_pixels();
  EXPECT_EQ(px.at(25, 30), red) << view_test::dump("ViewFlagSetAgain", px);
}

TEST_F(View, BackgroundImageIsStretchedOrPlacedAndPartialRepaintsInvalidate) {
  auto* image = new CxImage;
  ASSERT_NE(image->Create(2, 2, 24, 0), nullptr);
  // All four pixels get the same colour, so stretching cannot blend in another one. The COLORREF
  // 0xC80000 reads back from the window as pixel 0x0000C8.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) image->SetPixelColor(x, y, RGB(0, 0, 200));
  view().bk_image = image;  // owned by the view from now on
  view().invalidate();
  paint();
  auto px = window_pixels();
  EXPECT_EQ(px.at(5, 5), rgb(RGB(0, 0, 200)))
      << "mode 0 stretches: " << view_test::dump("ViewBkStretch", px);
  EXPECT_EQ(px.at(60, 60), rgb(RGB(0, 0, 200)));

  // The image is now placed at its own size and covers pixels 10 and 11 on each axis. So (10, 10)
  // shows it, while (5, 5) and (12, 12) show the background.
  view().image_mode = 3;
  view().image_x = 10;
  view().image_y = 10;
  paint();
  px = window_pixels();
  EXPECT_EQ(px.at(10, 10), rgb(RGB(0, 0, 200))) << view_test::dump("ViewBkPlaced", px);
  EXPECT_EQ(px.at(5, 5), 0u) << "background colour around the image";
  EXPECT_EQ(px.at(12, 12), 0u);

  view().update_flag(false);
  ym_win::take_paints();
  // With a background image, a request for 8 x 8 pixels is not painted in place. It sets the flag
  // and invalidates the full client width, leaving the work to the next paint.
  RECT r{0, 0, 8, 8};
  view().redraw_rect(r);
  EXPECT_TRUE(view().update_flag());
  ym_win::PendingPaint pending;
  ASSERT_TRUE(ym_win::take_paint(window(), &pending));
  EXPECT_EQ(pending.rect.right, width_);
}

// ---- partial repaints -----------------------------------------------------------------------

struct Redraw_Case {
  const char* name;
  bool x_dir, y_dir;
  Gx_Rect b;
  RECT expected;  // repainted client rectangle
};

TEST_F(View, RedrawListRepaintsTheOrderedScreenBoxGrownByFour) {
  const Redraw_Case cases[] = {
      {"y up, 10..20", true, true, box(-10, 10, 0, 0), {6, 6, 24, 24}},
      {"y up", true, true, box(2, 8, 10, 3), {18, 8, 34, 21}},
      {"x mirrored", false, true, box(2, 8, 10, 3), {6, 8, 22, 21}},
      {"y down", true, false, box(2, 8, 10, 3), {18, 19, 34, 32}},
  };
  // The marker is not black, and the probe paints nothing. Each black pixel is therefore
  // background put there by the repaint, and the pixel count equal to the area proves the
  // rectangle has no holes.
  const COLORREF marker = 0x123456;
  for (const auto& c : cases) {
    g_x_dir = c.x_dir;
    g_y_dir = c.y_dir;
    view().compute_transf();
    Probe* e = add(new Probe(c.b));
    fill_window(marker);
    Gx_Void_List list;
    list.add(e);
    view().redraw_list(list);
    const auto px = window_pixels();
    RECT got{};
    ASSERT_TRUE(view_test::box_of(px, 0x000000, got)) << c.name << ": nothing repainted";
    EXPECT_EQ(got.left, c.expected.left) << c.name;
    EXPECT_EQ(got.top, c.expected.top) << c.name;
    EXPECT_EQ(got.right, c.expected.right) << c.name;
    EXPECT_EQ(got.bottom, c.expected.bottom)
        << c.name << " " << view_test::dump("ViewRedrawList", px);
    const int area = (c.expected.right - c.expected.left) * (c.expected.bottom - c.expected.top);
    EXPECT_EQ(view_test::count_pixels(px, 0), area) << c.name;
    EXPECT_EQ(e->calls().size(), 1u) << c.name;
    // The log identifies probes by address, and the next case's probe may be allocated where this
    // one was. Old entries would then count as its calls.
    Probe::log().clear();
    // The drawing owns its entities, so the probe has to leave the list before it is deleted, or
    // the drawing would delete it again.
    drawing().open_obj_list().remove(e);
    delete e;
  }
}

TEST_F(View, RedrawOfAnEmptyListLeavesTheWindowAlone) {
  fill_window(0x123456);
  Gx_Void_List none;
  view().redraw_list(none);
  const auto px = window_pixels();
  // The fill colour is a COLORREF and the pixels are in the opposite byte order, so 0x123456 is
  // looked up as 0x563412.
  EXPECT_EQ(view_test::count_pixels(px, rgb(0x123456)), width_ * height_);
}

TEST_F(View, RedrawRectKeepsToTheClientArea) {
  fill_window(0x123456);
  // The width of this rectangle, 4000000000, does not fit a 32-bit LONG. It must be clipped to the
  // client area before any size is computed from it. The repaint then covers all 64 * 64 = 4096
  // pixels.
  RECT huge{-2000000000, -2000000000, 2000000000, 2000000000};
  const ym_win::GdiCounts before = ym_win::gdi_counts();
  view().redraw_rect(huge);
  EXPECT_EQ(ym_win::gdi_counts(), before);
  const auto px = window_pixels();
  EXPECT_EQ(view_test::count_pixels(px, 0), width_ * height_);
}

TEST_F(View, DrawObjectPaintsOnTheWindowOnly) {
  YM_Drawable* line = add_line(Gx_Pt(0, 0), Gx_Pt(20, 0), 0x00FF00);
  view().draw_object(line);
  const auto px = window_pixels();
  EXPECT_EQ(px.at(25, 20), rgb(0x00FF00)) << view_test::dump("ViewDrawObject", px);
  EXPECT_TRUE(view().display_list().contains(line));
  // The window shows the line at once, but the off-screen surface does not hold it. A later paint
  // that only copies the surface would therefore erase the line from the window.
  const auto surface = ym_win::dc_pixels(view().get_quick_dc());
  EXPECT_EQ(surface.at(25, 20), 0u) << "the surface is not painted";
}

// ---- the view list ----------------------------------------------------------------------------

TEST(ViewList, AddMakesCurrentAndSetCurFindsLayouts) {
  YM_Draw_Render_List list;
  list.add(nullptr);
  EXPECT_EQ(list.head(), nullptr);
  list.set_cur(nullptr);
  EXPECT_EQ(list.cur(), nullptr);

  auto* first = new YM_Draw_Render;
  auto* second = new YM_Draw_Render;
  int a = 0, b = 0;
  // The layouts are just two distinct addresses of ints, not real objects. This works as long as
  // the list compares the pointers and does not follow them.
  auto* layout_a = reinterpret_cast<YM_Layout*>(&a);
  auto* layout_b = reinterpret_cast<YM_Layout*>(&b);
  second->layout(layout_a);
  list.add(first);
  list.add(second);
  EXPECT_EQ(list.cur(), second);
  EXPECT_EQ(list.head(), first);
  EXPECT_EQ(list.tail(), second);
  EXPECT_EQ(first->next(), second);
  EXPECT_EQ(second->prev(), first);

  // A null layout is a real search key here: it finds the first view, which was given no layout.
  // An unknown layout leaves the current view as it is.
  list.set_cur(nullptr);
  EXPECT_EQ(list.cur(), first);
  list.set_cur(layout_b);
  EXPECT_EQ(list.cur(), first) << "no view of that layout: unchanged";
  list.set_cur(layout_a);
  EXPECT_EQ(list.cur(), second);
  list.kill_all();
  EXPECT_EQ(list.head(), nullptr);
  EXPECT_EQ(list.cur(), nullptr);
}

// ---- the view history ----------------------------------------------------------------------

TEST(ViewHistory, KeepsTheTwelveNewestAndStepsBothWays) {
  YM_Draw_Render v;
  YM_View_Undo_Redo& h = *v.view_undo_redo();
  Gx_Tran out = scale_transf(7);
  EXPECT_EQ(h.get_head(out), 0);
  EXPECT_DOUBLE_EQ(out.scale(), 7.0) << "untouched on an empty history";
  EXPECT_FALSE(h.previous_view());
  EXPECT_FALSE(h.next_view());

  // Fourteen entries go into a history of twelve, so scales 1 and 2 fall off the old end. Index 0
  // is the newest, scale 14, and index 11 the oldest, scale 3.
  for (int i = 1; i <= 14; ++i) h.add_head(scale_transf(i));
  ASSERT_EQ(h.count(), 12);
  EXPECT_DOUBLE_EQ(h.entry(0)->scale(), 14.0);
  EXPECT_DOUBLE_EQ(h.entry(11)->scale(), 3.0);
  EXPECT_FALSE(h.is_can_previous());
  EXPECT_FALSE(h.previous_view()) << "the newest has no later entry";
  // next_view() moves towards older entries and previous_view() towards newer ones. Eleven steps
  // lead from index 0 to 11 and apply scale 3 to the view, and one step back applies scale 4.
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(h.next_view()) << "step " << i;
  EXPECT_FALSE(h.next_view());
  EXPECT_FALSE(h.is_can_next());
  EXPECT_DOUBLE_EQ(v.zoom_transf().scale(), 3.0);
  EXPECT_TRUE(h.previous_view());
  EXPECT_DOUBLE_EQ(v.zoom_transf().scale(), 4.0);
  // get_head() returns the newest entry, scale 14, although the current position is now index 10.
  EXPECT_EQ(h.get_head(out), 1);
  EXPECT_DOUBLE_EQ(out.scale(), 14.0);
}

TEST(ViewHistory, RecordingAfterSteppingBackDiscardsLaterEntries) {
  YM_Draw_Render v;
  YM_View_Undo_Redo& h = *v.view_undo_redo();
  for (int i = 1; i <= 3; ++i) h.add_head(scale_transf(i));
  // The history holds scales 3, 2, 1 from newest to oldest, and two steps lead to index 2, scale
  // 1. Recording then drops the newer 3 and 2 and puts 4 in front, leaving 4, 1 with index 0
  // current.
  ASSERT_TRUE(h.next_view());
  ASSERT_TRUE(h.next_view());
  v.zoom_transf(scale_transf(4));
  // add_trans() takes the zoom from the view itself, so the new zoom has to be set first.
  // add_head() is given its transform instead.
  h.add_trans();
  ASSERT_EQ(h.count(), 2);
  EXPECT_DOUBLE_EQ(h.entry(0)->scale(), 4.0);
  EXPECT_DOUBLE_EQ(h.entry(1)->scale(), 1.0);
  EXPECT_EQ(h.current_index(), 0);

  // init() also serves as a reset: the entries go, and the index becomes -1 because no entry is
  // current.
  h.init(&v);
  EXPECT_EQ(h.count(), 0);
  EXPECT_EQ(h.current_index(), -1);
}

}  // namespace
