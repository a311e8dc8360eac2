// Making functions: new and refilled entities (never built, never added), the refusals of
// circles and arcs, the orientation of the centre and three-point arcs, images loaded and
// reloaded, the deletion entry points and the list translation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ym_layer.h"
#include "core/ym_object_list.h"
#include "entities/ym_make.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/image/ximage.h"
#include "tests/entities/curve_support.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/test_support.h"

namespace {

using curve_test::expect_pt;
using curve_test::expect_same_angle;
using curve_test::kPi;
using entity_test::Entity_Fixture;

// Inputs that a simple range test can miss: a comparison such as NaN < resabs is false, and
// infinity passes any lower limit.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Gx_Pt_List pt_list(std::initializer_list<Gx_Pt> pts) {
  Gx_Pt_List l;
  for (const Gx_Pt& p : pts) l.add(p);
  return l;
}

class Make_Test : public Entity_Fixture {
 protected:
  // Made entities are the caller's: none of them may be in the drawing or g_temp_list.
  void expect_unplaced(const YM_Drawable& e) {
    // Counts the whole drawing, so this helper only fits tests that have not added an entity
    // themselves.
    EXPECT_EQ(drawing().object_list().count(), 0);
    EXPECT_EQ(e.draw_node(), nullptr);
    expect_pt(e.rect().lt, Gx_Pt(), "no box yet");
    expect_pt(e.rect().rb, Gx_Pt(), "no box yet");
  }
  // A w x h bitmap file of one colour under the test output folder.
  std::string picture(const std::string& name, long w, long h, DWORD format) {
    // Only the size matters to the tests, so no pixel is set. The format is independent of the
    // extension in the name, which the metafile case relies on. A failed save is reported, but the
    // path is still returned.
    CxImage img;
    img.Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 24);
    const std::string path = darvo_test::scratch_path(name, darvo_test::output_dir());
    EXPECT_TRUE(img.Save(path.c_str(), format)) << path;
    return path;
  }
};

// ---- points, lines, solids, splines ------------------------------------------------------

TEST_F(Make_Test, PointEntitiesAreMadeAndRefilledWithTheSameData) {
  const Gx_Pt a(1, 2, 0), b(4, 6, 0), c(7, 1, 0);
  Gx_Pt_List three = pt_list({a, b, c});
  Gx_Pt_List two = pt_list({c, a});
  Gx_Pt arr[2] = {b, c};

  YM_Line* line = nullptr;
  // The making functions take the pointer by reference: a null pointer receives a new entity, any
  // other is refilled in place.
  api_ym_make_line(line, a, b);
  // Takes ownership at once, so a later failing ASSERT does not leak the line. It also keeps the
  // first address, against which the refilled pointer is compared.
  std::unique_ptr<YM_Line> own_line(line);
  ASSERT_NE(line, nullptr);
  expect_unplaced(*line);
  api_ym_make_line(line, c, a);
  EXPECT_EQ(line, own_line.get());
  expect_pt(line->start(), c, "refilled start");
  expect_pt(line->end(), a, "refilled end");

  YM_Lines* lines = nullptr;
  ASSERT_TRUE(api_ym_make_lines(lines, three));
  std::unique_ptr<YM_Lines> own_lines(lines);
  EXPECT_EQ(lines->count(), 3);
  expect_pt(lines->points()[2], c, "list point");
  // The refill is shorter than the first fill, 2 points after 3, so the count shows that points
  // are replaced and not appended.
  ASSERT_TRUE(api_ym_make_lines(lines, arr, 2));
  EXPECT_EQ(lines, own_lines.get());
  EXPECT_EQ(lines->count(), 2);
  expect_pt(lines->points()[0], b, "array point");
  // The array form has so far only refilled; this covers it with a null pointer, where it has to
  // create the entity.
  YM_Lines* from_array = nullptr;
  ASSERT_TRUE(api_ym_make_lines(from_array, arr, 2));
  std::unique_ptr<YM_Lines> own_from_array(from_array);
  EXPECT_EQ(from_array->count(), 2);

  YM_Solid* solid = nullptr;
  ASSERT_TRUE(api_ym_make_solid(solid, three));
  std::unique_ptr<YM_Solid> own_solid(solid);
  EXPECT_EQ(solid->corners().count, 3);
  // The list holds c and then a, so the count drops from 3 to 2 and the first corner changes from
  // a to c. Both checks would catch leftovers of the first fill.
  ASSERT_TRUE(api_ym_make_solid(solid, two));
  EXPECT_EQ(solid->corners().count, 2);
  expect_pt(solid->corners().points[0], c, "refilled corner");

  YM_Bspline* spline = nullptr;
  ASSERT_TRUE(api_ym_make_spline(spline, three));
  std::unique_ptr<YM_Bspline> own_spline(spline);
  EXPECT_EQ(spline->fitpts().count, 3);
  EXPECT_EQ(spline->ctlpts().count, 0);
  expect_unplaced(*spline);
  // Refilling an existing spline gives the fit points the say, as on a new one.
  spline->ctlpts().init(4);
  // Together with the control points above, this gives the spline data that competes with fit
  // points. The refill has to clear both, down to 0 control points and 0 knots.
  spline->create_kont_array(8);
  ASSERT_TRUE(api_ym_make_spline(spline, two));
  EXPECT_EQ(spline, own_spline.get());
  EXPECT_EQ(spline->fitpts().count, 2);
  expect_pt(spline->fitpts().points[1], a, "refilled fit point");
  EXPECT_EQ(spline->ctlpts().count, 0);
  EXPECT_EQ(spline->knot_number(), 0u);
  // Checked once more at the end, since the refills must not have placed anything in the drawing
  // either.
  EXPECT_EQ(drawing().object_list().count(), 0);
}

TEST_F(Make_Test, EmptyListsAndArraysAreRefused) {
  Gx_Pt_List empty;
  Gx_Pt one(1, 1, 0);
  YM_Lines* lines = nullptr;
  YM_Solid* solid = nullptr;
  YM_Bspline* spline = nullptr;
  EXPECT_FALSE(api_ym_make_lines(lines, empty));
  EXPECT_FALSE(api_ym_make_lines(lines, &one, 0));
  // A negative count is refused just like 0, and the next call shows that a positive count does
  // not help when the array is null.
  EXPECT_FALSE(api_ym_make_lines(lines, &one, -3));
  EXPECT_FALSE(api_ym_make_lines(lines, nullptr, 4));
  EXPECT_FALSE(api_ym_make_solid(solid, empty));
  EXPECT_FALSE(api_ym_make_spline(spline, empty));
  // One pointer served all four refused calls, so a single null check shows that none of them
  // created an entity.
  EXPECT_EQ(lines, nullptr);
  EXPECT_EQ(solid, nullptr);
  EXPECT_EQ(spline, nullptr);
  // An existing entity keeps its points.
  YM_Lines kept(2);
  // The function needs a pointer variable it can refer to, so the address of the local entity is
  // held in one.
  YM_Lines* p = &kept;
  EXPECT_FALSE(api_ym_make_lines(p, empty));
  EXPECT_EQ(kept.count(), 2);
}

// ---- circles and arcs ----------------------------------------------------------------------

TEST_F(Make_Test, CirclesAndArcsRefuseUnusableRadiiAndPoints) {
  // Each row spoils one value and leaves the other usable, so a refusal can only come from the
  // value named in the row.
  const struct {
    const char* what;
    Gx_Pt centre;
    double radius;
  } cases[] = {
      {"half resabs", Gx_Pt(), resabs / 2},
      {"zero", Gx_Pt(), 0.0},
      {"negative", Gx_Pt(), -2.0},
      {"NaN radius", Gx_Pt(), kNaN},
      {"infinite radius", Gx_Pt(), kInf},
      {"NaN centre", Gx_Pt(kNaN, 0, 0), 2.0},
      {"infinite centre", Gx_Pt(0, -kInf, 0), 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    YM_Circle* circle = nullptr;
    EXPECT_FALSE(api_ym_make_circle(circle, c.centre, c.radius));
    EXPECT_EQ(circle, nullptr);
    // Starts with values that no row uses. If the function wrote the radius before checking its
    // input, the 3.0 would be lost.
    YM_Circle kept(Gx_Pt(5, 5, 0), 3.0);
    YM_Circle* k = &kept;
    EXPECT_FALSE(api_ym_make_circle(k, c.centre, c.radius));
    EXPECT_EQ(kept.radius(), 3.0);
    YM_Arc* arc = nullptr;
    // For arcs the outcome is read from the entity and not from a return value: a null pointer
    // stays null, and an existing arc keeps its radius and start angle.
    api_ym_make_arc(arc, c.centre, c.radius, 0, 1);
    EXPECT_EQ(arc, nullptr);
    YM_Arc kept_arc(Gx_Pt(5, 5, 0), 3.0, 0.5, 1.5);
    YM_Arc* ka = &kept_arc;
    api_ym_make_arc(ka, c.centre, c.radius, 0, 1);
    EXPECT_EQ(kept_arc.radius(), 3.0);
    EXPECT_EQ(kept_arc.start_angle(), 0.5);
  }
  YM_Arc* arc = nullptr;
  // The radius and centre are fine here, so the NaN angle, and the infinite one in the next call,
  // must be the reason for refusal. The pointer stays null through all these calls and is checked
  // once after the last.
  api_ym_make_arc(arc, Gx_Pt(), 1.0, kNaN, 1.0);
  api_ym_make_arc(arc, Gx_Pt(), 1.0, 0.0, kInf);
  // cse with start on the centre: radius 0.
  api_ym_make_arc_cse(arc, Gx_Pt(1, 1, 0), Gx_Pt(1, 1, 0), Gx_Pt(2, 1, 0));
  // Three points without a circle: collinear, coincident, not finite.
  api_ym_make_arc_sme(arc, Gx_Pt(0, 0, 0), Gx_Pt(1, 1, 0), Gx_Pt(2, 2, 0));
  // This form takes start, end, middle, so here the start and the end coincide.
  api_ym_make_arc_sem(arc, Gx_Pt(0, 0, 0), Gx_Pt(0, 0, 0), Gx_Pt(2, 2, 0));
  api_ym_make_arc_sme(arc, Gx_Pt(0, 0, 0), Gx_Pt(kNaN, 1, 0), Gx_Pt(2, 0, 0));
  EXPECT_EQ(arc, nullptr);
  YM_Circle* circle = nullptr;
  EXPECT_FALSE(api_ym_make_circle_3pt(circle, Gx_Pt(0, 0, 0), Gx_Pt(1, 1, 0), Gx_Pt(3, 3, 0)));
  EXPECT_FALSE(api_ym_make_circle_3pt(circle, Gx_Pt(0, 0, 0), Gx_Pt(0, 0, 0), Gx_Pt(3, 1, 0)));
  EXPECT_EQ(circle, nullptr);
  // The smallest radius taken is resabs itself.
  ASSERT_TRUE(api_ym_make_circle(circle, Gx_Pt(), resabs));
  // A made entity belongs to the caller, and this one has no unique_ptr to delete it.
  delete circle;
}

TEST_F(Make_Test, CirclesAreMadeAndRefilled) {
  YM_Circle* circle = nullptr;
  ASSERT_TRUE(api_ym_make_circle_3pt(circle, Gx_Pt(1, 0, 0), Gx_Pt(0, 1, 0), Gx_Pt(-1, 0, 0)));
  std::unique_ptr<YM_Circle> own(circle);
  expect_pt(circle->center(), Gx_Pt(), "3-point centre");
  // The radius is computed from three points on the unit circle, so a small tolerance is allowed.
  // After the refill below it is compared exactly, because 4.0 was passed in directly.
  EXPECT_NEAR(circle->radius(), 1.0, 1e-12);
  expect_unplaced(*circle);
  ASSERT_TRUE(api_ym_make_circle(circle, Gx_Pt(2, 3, 0), 4.0));
  EXPECT_EQ(circle, own.get());
  expect_pt(circle->center(), Gx_Pt(2, 3, 0), "refilled centre");
  EXPECT_EQ(circle->radius(), 4.0);
}

struct Arc_Case {
  const char* what;
  bool y_up;  // g_y_dir
  // Selects the making function in the switch of the test, and with it the meaning of a, b and c.
  int form;   // 0 cse (centre, a, b); 1 sme (a, b, c); 2 sem (a, b, c)
  Gx_Pt a, b, c;
  double start, end;  // expected angles
};

TEST_F(Make_Test, ArcsRunAsTheirFormSays) {
  // Arcs run counter-clockwise from start to end. West, north, east is travelled clockwise, so it
  // is stored as 0 to pi, the same upper arc as east, north, west. West, south, east gives pi to
  // 0, the lower half. With Y down the cse form exchanges its ends, while the three-point forms do
  // not, because the middle point already decides the side.
  const Gx_Pt o(0, 0, 0), east(1, 0, 0), north(0, 1, 0), west(-1, 0, 0), south(0, -1, 0);
  const Arc_Case cases[] = {
      {"cse, Y up: quarter 0 to pi/2", true, 0, o, east, north, 0, kPi / 2},
      {"cse, Y down: ends exchanged", false, 0, o, east, north, kPi / 2, 0},
      {"sme counter-clockwise", true, 1, east, north, west, 0, kPi},
      {"sme clockwise: same upper arc", true, 1, west, north, east, 0, kPi},
      {"sme lower half", true, 1, west, south, east, kPi, 0},
      {"sme, Y down: still through the middle", false, 1, east, north, west, 0, kPi},
      {"sme, Y down, clockwise", false, 1, west, north, east, 0, kPi},
      {"sem: middle last", true, 2, east, west, north, 0, kPi},
      {"sem, Y down", false, 2, east, west, south, kPi, 0},
  };
  for (const Arc_Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A global that the making functions read, so it has to be set before the switch below.
    g_y_dir = c.y_up;
    for (bool existing : {false, true}) {
      SCOPED_TRACE(existing ? "refilled" : "new");
      // Centre, radius and angles differ from every expected result, so a value the refill forgets
      // would show.
      YM_Arc old(Gx_Pt(9, 9, 0), 5.0, 2.0, 3.0);
      YM_Arc* arc = existing ? &old : nullptr;
      switch (c.form) {
        case 0:
          api_ym_make_arc_cse(arc, c.a, c.b, c.c);
          break;
        case 1:
          api_ym_make_arc_sme(arc, c.a, c.b, c.c);
          break;
        default:
          api_ym_make_arc_sem(arc, c.a, c.b, c.c);
          break;
      }
      ASSERT_NE(arc, nullptr);
      // Owns the arc only when the function created it; old lives on the stack and must not be
      // deleted.
      std::unique_ptr<YM_Arc> own(existing ? nullptr : arc);
      if (existing) EXPECT_EQ(arc, &old);
      expect_pt(arc->center(), o, "centre");
      EXPECT_NEAR(arc->radius(), 1.0, 1e-12);
      expect_same_angle(arc->start_angle(), c.start, "start");
      expect_same_angle(arc->end_angle(), c.end, "end");
    }
  }
  // The last case leaves the global at Y down, so it is put back for whatever runs next.
  g_y_dir = true;
}

TEST_F(Make_Test, MadeEntitiesRecordTheirCreationAndRefillsRecordNothing) {
  recording(true);
  begin_command();
  YM_Circle* circle = nullptr;
  ASSERT_TRUE(api_ym_make_circle(circle, Gx_Pt(), 2.0));
  // Creating the circle is one step. The refill that follows adds none, the new arc adds the
  // second, and the three-point call only refills that arc, so the later count is 2.
  EXPECT_EQ(steps_in_current_command(), 1);
  ASSERT_TRUE(api_ym_make_circle(circle, Gx_Pt(1, 1, 0), 3.0));
  YM_Arc* arc = nullptr;
  api_ym_make_arc(arc, Gx_Pt(), 1.0, 0.0, 1.0);
  api_ym_make_arc_sme(arc, Gx_Pt(1, 0, 0), Gx_Pt(0, 1, 0), Gx_Pt(-1, 0, 0));
  EXPECT_EQ(steps_in_current_command(), 2);
  end_command();
  recording(false);
  // The history refers to them by address: hand them to the drawing, which deletes them.
  drawing().open_obj_list().add_tail(circle);
  drawing().open_obj_list().add_tail(arc);
}

// ---- images ----------------------------------------------------------------------------------

TEST_F(Make_Test, ImagesLoadReloadAndRefuseUnreadableFiles) {
  // The two pictures differ in width, height and format, so every later check can tell which file
  // is loaded.
  const std::string small = picture("make_small.bmp", 12, 8, CXIMAGE_FORMAT_BMP);
  const std::string wide = picture("make_wide.png", 30, 5, CXIMAGE_FORMAT_PNG);
  YM_Image* image = nullptr;
  // An unreadable path and, in the next call, a null name are both refused without creating an
  // image.
  EXPECT_FALSE(api_ym_make_image(image, "/nonexistent/picture.bmp", Gx_Pt()));
  EXPECT_FALSE(api_ym_make_image(image, nullptr, Gx_Pt()));
  EXPECT_EQ(image, nullptr);

  ASSERT_TRUE(api_ym_make_image(image, small.c_str(), Gx_Pt(3, 4, 0)));
  std::unique_ptr<YM_Image> own(image);
  // The size is taken from the bitmap, one unit for each pixel: 12 x 8.
  EXPECT_EQ(image->width(), 12.0);
  EXPECT_EQ(image->height(), 8.0);
  expect_pt(image->center(), Gx_Pt(3, 4, 0), "centre");
  EXPECT_STREQ(image->get_filename(), small.c_str());
  EXPECT_EQ(image->image_format(), 1);
  EXPECT_EQ(drawing().object_list().count(), 0);

  // Reloading replaces the bitmap and every frame of an animation.
  ASSERT_TRUE(image->init_image_array(small.c_str(), Gx_Pt()));
  // Kept only to compare addresses after the reload; it is not used as an image again.
  CxImage* before = image->image();
  ASSERT_TRUE(api_ym_make_image(image, wide.c_str(), Gx_Pt(1, 1, 0)));
  EXPECT_EQ(image, own.get());
  EXPECT_NE(image->image(), before);
  EXPECT_EQ(image->image()->GetWidth(), 30u);
  // The call to init_image_array above had set up frames of the old file. A count of 0 shows that
  // the reload dropped them along with the bitmap.
  EXPECT_EQ(image->array_size(), 0);
  EXPECT_EQ(image->width(), 30.0);
  EXPECT_EQ(image->image_format(), 4);

  // A file that does not load leaves the image as it was.
  EXPECT_FALSE(api_ym_make_image(image, "/nonexistent/picture.png", Gx_Pt(7, 7, 0)));
  // Size, name and centre all still belong to the wide picture, although the refused call passed
  // (7, 7) as its centre. The file therefore has to load before anything is changed.
  EXPECT_EQ(image->width(), 30.0);
  EXPECT_STREQ(image->get_filename(), wide.c_str());
  expect_pt(image->center(), Gx_Pt(1, 1, 0), "centre kept");

  // A metafile name loads as a picture, sized in millimetres; the bitmap goes.
  const std::string pic = picture("make_picture.wmf", 96, 48, CXIMAGE_FORMAT_BMP);
  // The file holds bitmap data under a .wmf name, so it is the extension that leads to the picture
  // branch.
  ASSERT_TRUE(api_ym_make_image(image, pic.c_str(), Gx_Pt()));
  EXPECT_EQ(image->image(), nullptr);
  EXPECT_NE(image->picture(), nullptr);
  // At 96 pixels to the inch, 96 pixels are one inch or 25.4 mm, and 48 pixels are half of that,
  // 12.7 mm.
  EXPECT_DOUBLE_EQ(image->width(), 25.4);
  EXPECT_DOUBLE_EQ(image->height(), 12.7);
  // And back to a bitmap: the picture goes.
  ASSERT_TRUE(api_ym_make_image(image, small.c_str(), Gx_Pt()));
  // Picture and bitmap exclude each other: loading one kind clears the other, in both directions.
  EXPECT_EQ(image->picture(), nullptr);
  EXPECT_NE(image->image(), nullptr);
}

// ---- list functions --------------------------------------------------------------------------

TEST_F(Make_Test, KillEntryPointsDeleteNothingAndSaySo) {
  YM_Line line(Gx_Pt(), Gx_Pt(1, 0, 0));
  Gx_Void_List list;
  list.add(&line);
  // The line is on the stack, so a call that really deleted it would break the test. A valid
  // entity, a null pointer and a list all get the answer false, and the list keeps its entry.
  EXPECT_FALSE(api_ym_kill_object(&line));
  EXPECT_FALSE(api_ym_kill_object(nullptr));
  EXPECT_FALSE(api_ym_kill_object_list(list));
  EXPECT_EQ(list.count, 1);
  expect_pt(line.end(), Gx_Pt(1, 0, 0), "untouched");
}

TEST_F(Make_Test, TranslateListMovesBuiltEntitiesAndSkipsTheRest) {
  Gx_Void_List empty;
  EXPECT_FALSE(api_ym_translate_list(empty, translate_transf(1, 0, 0)));

  YM_Line line(Gx_Pt(0, 0, 0), Gx_Pt(2, 0, 0));
  // Builds the point set and the box first, so that there is something for the translation to move
  // along with the end points.
  line.build_draw();
  YM_Layer layer;  // a table record, no entity
  Gx_Void_List others;
  others.add(nullptr);
  others.add(&layer);
  // A list with entries but no entity among them answers false, just like the empty list.
  EXPECT_FALSE(api_ym_translate_list(others, translate_transf(1, 0, 0)));

  Gx_Void_List list;
  // The layer and the null stand before the line, so the function has to pass over them and go on.
  // One moved entity is enough for the answer true.
  list.add(&layer);
  list.add(nullptr);
  list.add(&line);
  ASSERT_TRUE(api_ym_translate_list(list, translate_transf(3, 4, 0)));
  expect_pt(line.start(), Gx_Pt(3, 4, 0), "start moved");
  // Mode 1: the built point set and the box moved too, without a rebuild.
  expect_pt(line.edge().points[1], Gx_Pt(5, 4, 0), "point set moved");
  // The right edge moves from 2 to 5 and the top from 0 to 4. Since build_draw is not called
  // again, the old values would still be here if only the end points had moved.
  EXPECT_DOUBLE_EQ(line.rect().rb.x, 5.0);
  EXPECT_DOUBLE_EQ(line.rect().lt.y, 4.0);
}

}  // namespace
