// Whole sessions played as message tables into an operation on a headless window: a
// snapped two-click line with an aid (pixels, callbacks, snap types, the model), and a
// rectangle spanned across repaints and a zoom, after which the window is exactly as
// before the first frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ym_drawing.h"
#include "core/ym_setting_keys.h"
#include "entities/ym_line.h"
#include "interaction/ym_operation.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/interaction/session.h"

namespace tools_test {
namespace {

constexpr COLORREF kBackground = RGB(20, 20, 40);
constexpr COLORREF kRubber = RGB(255, 255, 0);

class Session_Test : public Session_Fixture {
 protected:
  void SetUp() override {
    Session_Fixture::SetUp();
    op().settings().set_long_val(ym_long_key::kBackgroundColor, kBackground);
    op().settings().set_long_val(ym_long_key::kRubberColor, kRubber);
    op().settings().set_short_val(ym_short_key::kRubberPenWidth, 1);
    op().settings().set_bool_val(ym_switch_key::kAxisIcon, 0);
  }
  int count(COLORREF c) const { return darvo_test::count_pixels(window_pixels(), rgb(c)); }
};

TEST_F(Session_Test, SnappedTwoClickLineWithTheVerticalAid) {
  YM_Drawable* base = add_line(Gx_Pt(0, 0, 0), Gx_Pt(40, 0, 0), 0x00FF00);
  repaint();
  ASSERT_TRUE(view().display_list().contains(base)) << "the paint filled the display list";
  const auto plain = pixels();
  auto* tool = new Line_Tool(&op());
  tool->snap_start();
  Callback_Log::get().install_all();

  // Client (61, 19) is drawing (41, 1), within the 4-pixel aperture of the end (40, 0).
  play({{WM_MOUSEMOVE, 61, 19}, {WM_LBUTTONDOWN, 61, 19}});
  ASSERT_EQ(tool->pos_list().get_count(), 1);
  EXPECT_EQ(tool->pos_list().get(0), Gx_Pt(40, 0, 0));
  EXPECT_EQ(tool->pos_list().get_tag(0), 14) << "pushed with the end-point snap";
  EXPECT_EQ(Callback_Log::get().lines,
            (std::vector<std::string>{"before 512 0 40 0", "cursor 14 0", "after 512 0 40 0",
                                      "before 513 0 40 0", "after 513 0 40 0"}));

  // Down the screen, 2 pixels beside the end's column: the vertical aid lines it up.
  play({{WM_MOUSEMOVE, 62, 70}});
  EXPECT_EQ(tool->snap_pos(), Gx_Pt(40, -50, 0));
  const auto px = window_pixels();
  int column = 0;
  for (int y = 21; y < 70; ++y) column += px.at(60, y) == rgb(kRubber) ? 1 : 0;
  EXPECT_EQ(column, 49) << "the rubber runs down client column 60 " << dump_window("rubber");
  play({{WM_MOUSEMOVE, 63, 60}});  // the next frame replaces this one
  EXPECT_EQ(tool->rubber().old_list().get_count(), 1);

  play({{WM_LBUTTONDOWN, 63, 60}});
  ASSERT_NE(tool->made, nullptr);
  auto* made = static_cast<YM_Line*>(tool->made);
  EXPECT_EQ(made->start(), Gx_Pt(40, 0, 0));
  EXPECT_EQ(made->end(), Gx_Pt(40, -40, 0));
  EXPECT_EQ(drawing().open_obj_list().get_tail(), made);
  EXPECT_TRUE(op().is_can_undo()) << "one undo command";
  EXPECT_EQ(count(kRubber), 0) << "the feedback is gone";
  EXPECT_TRUE(view().update_flag()) << "a repaint was asked for";
  repaint();
  EXPECT_GT(count(made->general().color()), 30) << dump_window("made");

  Gx_Void_List touched;
  op().undo(touched);
  repaint();
  EXPECT_EQ(pixels(), plain) << "undo takes the line away again";
}

TEST_F(Session_Test, SpannedRectangleLeavesTheWindowAsItWasAcrossRepaintsAndAZoom) {
  add_line(Gx_Pt(-10, -10, 0), Gx_Pt(50, -40, 0), 0x00FF00);
  add_line(Gx_Pt(0, 10, 0), Gx_Pt(0, -60, 0), 0xFF8000);
  repaint();
  const auto before = pixels();
  new Rect_Tool(&op());
  play({{WM_LBUTTONDOWN, 15, 15}, {WM_MOUSEMOVE, 40, 50}, {WM_MOUSEMOVE, 70, 80}});
  EXPECT_GT(count(kRubber), 20) << dump_window("spanned");
  repaint();  // the host's WM_PAINT under the feedback
  play({{WM_MOUSEMOVE, 72, 60}});
  view().zoom_transf(scale_transf(0.5) * translate_transf(10, -6, 0));
  view().compute_transf();
  repaint();
  play({{WM_MOUSEMOVE, 50, 50}});
  RECT part{0, 0, 60, 60};
  view().redraw_rect(part);
  view().zoom_transf(Gx_Tran());
  view().compute_transf();
  repaint();
  play({{WM_MOUSEMOVE, 30, 80}, {WM_LBUTTONUP, 30, 80}});
  EXPECT_EQ(pixels(), before) << dump_window("after");
}

TEST_F(Session_Test, MessagesWithoutToolViewOrOperation) {
  EXPECT_EQ(op().process_event(WM_MOUSEMOVE, 5, 5, 0), 0) << "no tool";
  // A tool without an operation snaps through nothing and still reports.
  YM_Mouse_Tool loose;
  loose.snap_start();
  Callback_Log::get().install_all();
  EXPECT_EQ(loose.process_mouse_event(WM_MOUSEMOVE, 1, 2, Gx_Pt(3, 4, 9), 0), 1);
  EXPECT_EQ(loose.snap_pos(), Gx_Pt(3, 4, 0));
  EXPECT_EQ(loose.drawing(), nullptr);
  EXPECT_EQ(loose.get_snap_entity(), nullptr);
  EXPECT_EQ(Callback_Log::get().lines.size(), 3u);
  loose.rubber().draw_begin();
  loose.rubber().draw_line(Gx_Pt(0, 0, 0), Gx_Pt(1, 1, 0));
  loose.rubber().draw_end();
  EXPECT_TRUE(loose.rubber().old_list().is_empty());

  new Line_Tool(&op());
  op().close_drawing();
  EXPECT_EQ(op().process_event(WM_LBUTTONDOWN, 5, 5, 0), 0);
  MSG key{window(), WM_KEYUP, VK_SHIFT, 0, 0, {}};
  EXPECT_EQ(op().process_event(&key), 1) << "keys still reach the tool";
  EXPECT_TRUE(op().get_active_tool()->is_snap());
}

}  // namespace
}  // namespace tools_test
