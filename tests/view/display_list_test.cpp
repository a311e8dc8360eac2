// The view's display list under partial repaints: each entity is listed once however
// often partial repaints paint it, and entities that leave the drawing are forgotten.
#include <gtest/gtest.h>

#include <unordered_set>

#include "tests/view/view_fixture.h"

using view_test::Probe;

namespace {

Gx_Rect box(double l, double t, double r, double b) {
  Gx_Rect x;
  x.set_two_points(Gx_Pt(l, t, 0), Gx_Pt(r, b, 0));
  return x;
}

class Display_List : public view_test::View_Fixture {
 protected:
  void repaint() {
    view().invalidate();
    paint();
  }
  int listed(const void* e) {
    int n = 0;
    for (void* p : view().display_list()) n += p == e;
    return n;
  }
};

TEST_F(Display_List, PartialRepaintsUnderASelectionListEachEntityOnce) {
  // Visible at the default view: drawing y runs up from the window's top margin.
  Probe* plain = add(new Probe(box(0, -1, 10, -10)));
  Probe* s1 = add(new Probe(box(0, -1, 5, -5)));
  Probe* s2 = add(new Probe(box(5, -5, 10, -10)));
  select(s1);
  select(s2);
  repaint();
  ASSERT_EQ(view().display_list().count, 3);

  RECT all{0, 0, width_, height_};
  for (int i = 0; i < 5; ++i) {
    view().redraw_object(s1);
    view().redraw_rect(all);
    view().draw_object(plain);
  }
  EXPECT_EQ(view().display_list().count, 3) << "repeated partial repaints add nothing";
  EXPECT_EQ(listed(s1), 1);
  EXPECT_EQ(listed(s2), 1);

  // One added after the render is listed by the first partial repaint that paints it.
  Probe* late = add(new Probe(box(2, -2, 3, -3)));
  select(late);
  view().redraw_object(plain);
  view().redraw_object(plain);
  EXPECT_EQ(listed(late), 1);

  // A full repaint rewrites the list in place; partial ones then keep to it.
  repaint();
  view().redraw_rect(all);
  EXPECT_EQ(view().display_list().count, 4);

  view().forget_entities({s1, late});
  EXPECT_EQ(view().display_list().count, 2);
  EXPECT_EQ(listed(s1), 0);
  // A forgotten entity painted again is listed again.
  view().redraw_rect(all);
  EXPECT_EQ(listed(s1), 1);
}

}  // namespace
