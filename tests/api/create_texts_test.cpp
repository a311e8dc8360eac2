// Texts created through the host header: a single-line text with its own copy of the
// renewed shared style and the height, width factor and angle given, built and added;
// bad input refused; undo and redo of the creation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "api/ym_api.h"
#include "tests/api/api_fixture.h"
#include "tests/text/text_fixture.h"

namespace {

using api_test::objects_of;

using Create_Texts_Test = text_test::Text_Fixture;

TEST_F(Create_Texts_Test, SingleLineTextTakesTheGivenSizesOnItsOwnStyle) {
  YM_Text_Style* shared = nullptr;
  // The shared style is first given a name and sizes unlike those of the text below, so that it
  // shows when the text creator renews it or wrongly keeps these values.
  ASSERT_TRUE(api_ym_create_text_style(shared, "host", "txt.shx", "genbig.shx", 3, 2, 0, 1, 0, 0));
  const double at[3] = {10, 20, 0};
  YM_Text* text = nullptr;
  ASSERT_TRUE(api_ym_create_text(text, "AB", "any name", at, 16, 0.5, 0.25));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(drawing().open_obj_list().get_tail(), text);
  // Outside a block definition a new entity is also appended to g_temp_list.
  EXPECT_EQ(g_temp_list.get_tail()->data, text);
  EXPECT_STREQ(text->string().ascii(), "AB");
  EXPECT_EQ(text->base_pos(), Gx_Pt(10, 20, 0));
  EXPECT_NE(&text->text_style(), g_text_style) << "a private copy";
  // The height, width factor and angle come from the call and go on the text's private copy, so a
  // later refill of the shared style cannot change this text.
  EXPECT_EQ(text->text_style().height(), 16.0);
  EXPECT_EQ(text->text_style().width_scale(), 0.5);
  EXPECT_EQ(text->text_style().angle(), 0.25);
  EXPECT_STREQ(g_text_style->name().ascii(), "DEFAULT_STYLE")
      << "the text renewed the shared style";
  EXPECT_EQ(g_text_style, shared) << "renewed in place, one shared style";
  ASSERT_NE(text->draw_node(), nullptr) << "built";
  ASSERT_NE(text->bound_pts(), nullptr);
  EXPECT_NEAR(text->bound_pts()[0].x, 10.0, 1e-9);
}

TEST_F(Create_Texts_Test, BadTextInputMakesNothing) {
  const double at[3] = {0, 0, 0}, nan_at[3] = {NAN, 0, 0};
  YM_Text* text = nullptr;
  begin_command();
  // Each call spoils one argument: the string, the point, a coordinate, the height (zero), the
  // width factor (infinite) and the angle (NaN).
  EXPECT_FALSE(api_ym_create_text(text, nullptr, nullptr, at, 1, 1, 0));
  EXPECT_FALSE(api_ym_create_text(text, "A", nullptr, nullptr, 1, 1, 0));
  EXPECT_FALSE(api_ym_create_text(text, "A", nullptr, nan_at, 1, 1, 0));
  EXPECT_FALSE(api_ym_create_text(text, "A", nullptr, at, 0, 1, 0));
  EXPECT_FALSE(api_ym_create_text(text, "A", nullptr, at, 1, INFINITY, 0));
  EXPECT_FALSE(api_ym_create_text(text, "A", nullptr, at, 1, 1, NAN));
  // Counted while the command is still open: a refusal must not leave a recorded step behind for
  // undo to act on.
  EXPECT_EQ(steps_in_current_command(), 0);
  end_command();
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
}

TEST_F(Create_Texts_Test, UndoTakesTheTextAwayAndRedoBringsItBack) {
  const double at[3] = {0, 0, 0};
  YM_Text* text = nullptr;
  begin_command();
  ASSERT_TRUE(api_ym_create_text(text, "AB", nullptr, at, 8, 1, 0));
  end_command();
  EXPECT_EQ(steps_in_current_command(), 1) << "the creation alone, no snapshot";
  Gx_Void_List touched;
  recorder()->undo(touched);
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
  recorder()->redo(touched);
  // Redo puts back the very same object, so its address is compared and not its contents.
  EXPECT_EQ(objects_of(drawing().open_obj_list()), (std::vector<const YM_Object*>{text}));
  // The creation has to stand undone when the next command begins, since that is what discards it.
  // The text pointer must not be used after that.
  recorder()->undo(touched);
  begin_command("discard");
  end_command();
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
}

TEST_F(Create_Texts_Test, MultiLineTextTakesItsLayoutValues) {
  // The string reaches the creator as AB\PBA with a single backslash. The numbers after the two
  // points are width 40, height 8, spacing style 1, spacing factor 1.5, attachment 7 and drawing
  // direction 1.
  auto* m = api_test::as<YM_Mtext>(
      api_ym_create_mtext("AB\\PBA", nullptr, Gx_Pt(5, 5, 0), Gx_Pt(0, 1, 0), 40, 8, 1, 1.5, 7, 1));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(drawing().open_obj_list().get_tail(), m);
  EXPECT_EQ(m->width(), 40.0);
  EXPECT_EQ(m->base_ht(), 8.0);
  EXPECT_EQ(m->box_height(), 8.0);
  EXPECT_EQ(m->linespacing_style(), 1);
  EXPECT_EQ(m->linespacing_factor(), 1.5);
  EXPECT_EQ(m->attachpt(), 7);
  EXPECT_EQ(m->drawdir(), 1);
  EXPECT_EQ(m->direction().y, 1.0);
  EXPECT_FALSE(m->text_list().is_empty()) << "built into pieces";
  // Refused are a null string, a NaN direction and a zero height. The width 0 in these calls is
  // not the reason: the undo test below creates a text with that width.
  EXPECT_EQ(api_ym_create_mtext(nullptr, nullptr, Gx_Pt(), Gx_Pt(1, 0, 0), 0, 8, 1, 1, 1, 1), 0);
  EXPECT_EQ(api_ym_create_mtext("A", nullptr, Gx_Pt(), Gx_Pt(NAN, 0, 0), 0, 8, 1, 1, 1, 1), 0);
  EXPECT_EQ(api_ym_create_mtext("A", nullptr, Gx_Pt(), Gx_Pt(1, 0, 0), 0, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(drawing().open_obj_list().count(), 1);
}

TEST_F(Create_Texts_Test, ArcTextStandsOnItsArc) {
  auto* a =
      api_test::as<YM_Arc_Text>(api_ym_create_arc_text("ABAB", nullptr, 10, 10, 0, 30, 0.2, 2.5));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(drawing().open_obj_list().get_tail(), a);
  EXPECT_EQ(a->center_pos(), Gx_Pt(10, 10, 0));
  EXPECT_EQ(a->radius(), 30.0);
  EXPECT_STREQ(a->str(), "ABAB");
  // An arc text that was never built would have no extent to measure, so a width above 1 is enough
  // here.
  EXPECT_GT(a->rect().rb.x - a->rect().lt.x, 1.0) << "built";
  // Refused in turn are a zero radius, a null string and an infinite value.
  EXPECT_EQ(api_ym_create_arc_text("A", nullptr, 0, 0, 0, 0, 0, 1), 0);
  EXPECT_EQ(api_ym_create_arc_text(nullptr, nullptr, 0, 0, 0, 1, 0, 1), 0);
  EXPECT_EQ(api_ym_create_arc_text("A", nullptr, 0, 0, 0, 1, INFINITY, 1), 0);
}

TEST_F(Create_Texts_Test, PathTextFollowsAGeometricEntityOnly) {
  const long path = api_ym_create_rect(0, 0, 100, 0.0001);
  // The spacing 10 comes before the height 5 in the argument list, and the checks below keep the
  // two apart.
  const long trace =
      api_ym_create_trace_text(path, "ABAB", 10, 5, 1, 0, 0, false, false, false, nullptr, 0);
  ASSERT_NE(trace, 0);
  auto* t = api_test::as<YM_Trace_Text>(trace);
  EXPECT_EQ(drawing().open_obj_list().get_tail(), t);
  // The text keeps a pointer to the path itself and not to a copy.
  EXPECT_EQ(t->path(), api_test::as<YM_Drawable>(path));
  EXPECT_EQ(t->height(), 5.0);
  EXPECT_EQ(t->space(), 10.0);
  EXPECT_EQ(t->text_list().get_count(), 4) << "built: one text per character";

  YM_Layer* record = add_layer("not a path", true);
  YM_Text* text = nullptr;
  const double at[3] = {0, 0, 0};
  ASSERT_TRUE(api_ym_create_text(text, "A", nullptr, at, 5, 1, 0));
  // Taken after the text above was added, so the list holds the path, the path text and that text,
  // and the refusals must leave it at that.
  const long count = drawing().open_obj_list().count();
  // A handle is an address held in a long, so zero and the small negative numbers have to be
  // turned away before anything is read through them. The layer and the text are real objects but
  // cannot serve as a path.
  for (long bad :
       {0L, -3L, -4L, -10L, -11L, reinterpret_cast<long>(record), reinterpret_cast<long>(text)})
    EXPECT_EQ(api_ym_create_trace_text(bad, "A", 1, 1, 1, 0, 0, false, false, false, nullptr, 0), 0)
        << bad;
  // The path is good this time, so it is the zero height that is refused.
  EXPECT_EQ(api_ym_create_trace_text(path, "A", 1, 0, 1, 0, 0, false, false, false, nullptr, 0), 0);
  EXPECT_EQ(drawing().open_obj_list().count(), count);
}

TEST_F(Create_Texts_Test, ToleranceFrameTakesHeightAndAngle) {
  auto* f = api_test::as<YM_Tolerance>(api_ym_create_tolerance(Gx_Pt(1, 2, 0), 0.5, "AB%%vBA", 4));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(drawing().open_obj_list().get_tail(), f);
  EXPECT_EQ(f->get_height(), 4.0);
  EXPECT_EQ(f->angle(), 0.5);
  // The string is kept as given, with the %%v mark still in it; building the frame does not
  // rewrite it.
  EXPECT_STREQ(f->string(), "AB%%vBA");
  EXPECT_FALSE(f->line_list().is_empty()) << "built";
  // Refused in turn are a null string, a negative height and a NaN angle.
  EXPECT_EQ(api_ym_create_tolerance(Gx_Pt(), 0, nullptr, 4), 0);
  EXPECT_EQ(api_ym_create_tolerance(Gx_Pt(), 0, "A", -1), 0);
  EXPECT_EQ(api_ym_create_tolerance(Gx_Pt(), NAN, "A", 1), 0);
}

TEST_F(Create_Texts_Test, UndoTableOfTheTextKinds) {
  // The path is made before the command begins, so it belongs to the state that undo must bring
  // back and is not one of the counted steps.
  const long path = api_ym_create_circle(0, 0, 50);
  const auto before = objects_of(drawing().open_obj_list());
  begin_command("texts");
  ASSERT_NE(api_ym_create_mtext("AB", nullptr, Gx_Pt(), Gx_Pt(1, 0, 0), 0, 8, 1, 1, 1, 1), 0);
  ASSERT_NE(api_ym_create_arc_text("AB", nullptr, 0, 0, 0, 20, 0, 2), 0);
  ASSERT_NE(api_ym_create_trace_text(path, "AB", 5, 4, 1, 0, 0, false, false, false, nullptr, 0),
            0);
  ASSERT_NE(api_ym_create_tolerance(Gx_Pt(), 0, "AB", 4), 0);
  end_command();
  // One step per text: a change recorded on a new text or on the path would raise the number.
  EXPECT_EQ(steps_in_current_command(), 4) << "the four creations, nothing else";
  const auto after = objects_of(drawing().open_obj_list());
  Gx_Void_List touched;
  recorder()->undo(touched);
  EXPECT_EQ(objects_of(drawing().open_obj_list()), before);
  recorder()->redo(touched);
  EXPECT_EQ(objects_of(drawing().open_obj_list()), after);
  recorder()->undo(touched);
  begin_command("discard");
  end_command();
  EXPECT_EQ(objects_of(drawing().open_obj_list()), before);
}

}  // namespace
