// A host session through the operation's commands: fit the drawing, select by crossing
// with the template question answered by the host's message-box handler, delete with
// undo and redo, zoom a window, pan, and step back through the view history, checking
// the window's pixels, the model and the modified flag on the way.
#include <gtest/gtest.h>

#include <string>

#include "platform/win/host_window.h"
#include "tests/view/view_fixture.h"
#include "view/ym_view_undo_redo.h"

namespace {

using view_test::rgb;

class Session : public view_test::View_Fixture {
 protected:
  void SetUp() override {
    width_ = 160;
    height_ = 120;
    View_Fixture::SetUp();
  }
  int shown(COLORREF c) {
    view().invalidate();
    paint();
    return view_test::count_pixels(window_pixels(), rgb(c));
  }
};

TEST_F(Session, FitSelectDeleteUndoZoomPanAndStepBack) {
  const COLORREF kTemplate = RGB(255, 0, 0), kOther = RGB(0, 0, 255);
  // Two template lines (host tag 4 is -1 by default) and one line of other data.
  YM_Drawable* t1 = add_line(Gx_Pt(0, 0, 0), Gx_Pt(100, 0, 0), kTemplate);
  YM_Drawable* t2 = add_line(Gx_Pt(0, 10, 0), Gx_Pt(100, 10, 0), kTemplate);
  YM_Drawable* other = add_line(Gx_Pt(0, 50, 0), Gx_Pt(100, 50, 0), kOther);
  other->host_tags[YM_Operation::kHostTagTemplateMark] = 7;

  op().zoom_all();
  op().record_trans();
  const Gx_Tran fitted = view().zoom_transf();
  ASSERT_GT(shown(kTemplate), 100);
  ASSERT_GT(shown(kOther), 50);

  // A crossing box from right to left through all three lines: the host answers No
  // (keep the other data).
  int asked = 0;
  ym_win::set_message_box_handler([&asked](HWND, const char* text, const char*, UINT) {
    ++asked;
    EXPECT_STREQ(text, YM_Operation::kTemplateQuestion);
    return IDNO;
  });
  op().is_modified(false);
  ASSERT_TRUE(op().rect_select(Gx_Pt(60, 60, 0), Gx_Pt(40, -5, 0)));
  EXPECT_TRUE(op().is_modified());
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(op().selection().count, 1);
  EXPECT_EQ(op().selection().head->data, other);
  EXPECT_EQ(other->status(), 2);
  EXPECT_EQ(shown(kOther), 0) << "a selected line shows only in the selection colour";

  // Delete it with undo, then undo and redo.
  op().rec_cmd_begin("delete");
  ASSERT_TRUE(op().delete_selection());
  op().rec_cmd_end();
  EXPECT_EQ(drawing().open_obj_list().count(), 2);
  EXPECT_EQ(shown(kOther), 0);
  Gx_Void_List touched;
  op().undo(touched);
  EXPECT_GT(shown(kOther), 50);
  op().redo(touched);
  EXPECT_EQ(shown(kOther), 0);
  op().undo(touched);

  // A window on the template lines' left half: they fill the window's width.
  op().zoom_window(Gx_Pt(0, -2, 0), Gx_Pt(50, 12, 0), false);
  op().record_trans();
  EXPECT_GT(shown(kTemplate), 2 * 100);
  EXPECT_EQ(shown(kOther), 0) << "y 50 lies above the window now";
  // Pan down by 40 units: the other line comes in, the template lines go out.
  op().is_modified(false);
  op().pan_view(Gx_Pt(0, 40, 0), Gx_Pt(0, 0, 0));
  EXPECT_FALSE(op().is_modified());
  EXPECT_GT(shown(kOther), 50);
  EXPECT_EQ(shown(kTemplate), 0);

  // Back to the fitted view through the history.
  ASSERT_TRUE(op().is_can_next_view());
  op().display_next_view();
  EXPECT_TRUE(view().zoom_transf() == fitted);
  EXPECT_TRUE(op().is_modified());
  EXPECT_GT(shown(kTemplate), 100);
  EXPECT_GT(shown(kOther), 50);
  EXPECT_EQ(t1->status(), 1);
  EXPECT_EQ(t2->status(), 1);
}

}  // namespace
