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
  ASSERT_TRUE(api_ym_create_text_style(shared, "host", "txt.shx", "genbig.shx", 3, 2, 0, 1, 0, 0));
  const double at[3] = {10, 20, 0};
  YM_Text* text = nullptr;
  ASSERT_TRUE(api_ym_create_text(text, "AB", "any name", at, 16, 0.5, 0.25));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(drawing().open_obj_list().get_tail(), text);
  EXPECT_EQ(g_temp_list.get_tail()->data, text);
  EXPECT_STREQ(text->string().ascii(), "AB");
  EXPECT_EQ(text->base_pos(), Gx_Pt(10, 20, 0));
  EXPECT_NE(&text->text_style(), g_text_style) << "a private copy";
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
  EXPECT_FALSE(api_ym_create_text(text, nullptr, nullptr, at, 1, 1, 0));
  EXPECT_FALSE(api_ym_create_text(text, "A", nullptr, nullptr, 1, 1, 0));
  EXPECT_FALSE(api_ym_create_text(text, "A", nullptr, nan_at, 1, 1, 0));
  EXPECT_FALSE(api_ym_create_text(text, "A", nullptr, at, 0, 1, 0));
  EXPECT_FALSE(api_ym_create_text(text, "A", nullptr, at, 1, INFINITY, 0));
  EXPECT_FALSE(api_ym_create_text(text, "A", nullptr, at, 1, 1, NAN));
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
  EXPECT_EQ(objects_of(drawing().open_obj_list()), (std::vector<const YM_Object*>{text}));
  recorder()->undo(touched);
  begin_command("discard");
  end_command();
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
}

}  // namespace
