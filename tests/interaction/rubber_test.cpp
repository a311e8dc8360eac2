// Rubber-band feedback on a window: the frame protocol, the binding to an operation's
// current view (views rebuilt or gone under a live rubber), staying in step with the screen
// across zooms, colour changes, repaints and partial repaints, non-XOR collection, entities
// that leave the drawing.
#include <gtest/gtest.h>

#include <string>

#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "entities/ym_line.h"
#include "interaction/ym_operation.h"
#include "interaction/ym_rubber.h"
#include "platform/gx/gx_env.h"
#include "platform/win/host_window.h"
#include "tests/interaction/session.h"

namespace tools_test {
namespace {

constexpr COLORREF kRubber = RGB(250, 200, 0);

class Rubber_Test : public Session_Fixture {
 protected:
  void SetUp() override {
    Session_Fixture::SetUp();
    op().settings().set_long_val(ym_long_key::kRubberColor, kRubber);
    op().settings().set_short_val(ym_short_key::kRubberPenWidth, 1);
    op().settings().set_short_val(ym_short_key::kRubberPenStyle, PS_SOLID);
    op().settings().set_long_val(ym_long_key::kBackgroundColor, RGB(30, 30, 30));
    fill_window(RGB(30, 30, 30));
    rubber.operation(&op());
    ym_win::take_window_drawn(window());
  }
  void TearDown() override {
    rubber.reset();
    Session_Fixture::TearDown();
  }
  void frame_line(const Gx_Pt& a, const Gx_Pt& b) {
    rubber.draw_begin();
    rubber.draw_line(a, b);
    rubber.draw_end();
  }
  int rubber_pixels() const { return darvo_test::count_pixels(window_pixels(), rgb(kRubber)); }

  YM_Rubber rubber;
};

TEST_F(Rubber_Test, FramesEraseTheirPredecessorAndResetRestoresTheWindow) {
  const auto before = pixels();
  frame_line(Gx_Pt(0, 0, 0), Gx_Pt(30, -30, 0));
  const auto first = pixels();
  EXPECT_GT(rubber_pixels(), 20) << dump_window("first");
  EXPECT_EQ(rubber.old_list().get_count(), 1);
  frame_line(Gx_Pt(0, 0, 0), Gx_Pt(30, -30, 0));
  EXPECT_EQ(pixels(), first) << "the same frame twice shows it once";
  frame_line(Gx_Pt(0, 0, 0), Gx_Pt(-10, -40, 0));
  EXPECT_NE(pixels(), first);
  rubber.draw_begin();
  rubber.draw_end();
  EXPECT_EQ(pixels(), before) << "an empty frame erases the last one";
  EXPECT_TRUE(rubber.old_list().is_empty());

  rubber.draw_line(Gx_Pt(0, 0, 0), Gx_Pt(5, 5, 0));
  EXPECT_TRUE(rubber.new_list().is_empty()) << "an adder outside a frame keeps nothing";
  ym_win::take_window_drawn(window());
  rubber.reset();
  EXPECT_FALSE(ym_win::take_window_drawn(window())) << "nothing shown: reset paints nothing";
  rubber.draw_end();
  EXPECT_EQ(pixels(), before) << "draw_end while idle paints nothing";

  frame_line(Gx_Pt(0, 0, 0), Gx_Pt(30, -30, 0));
  rubber.draw_begin();
  rubber.draw_rect(Gx_Pt(-5, -5, 0), Gx_Pt(20, -20, 0));
  rubber.reset();  // from inside a frame: the frame shown goes, the collected node stays
  EXPECT_EQ(pixels(), before);
  EXPECT_EQ(rubber.new_list().get_count(), 1);
  EXPECT_EQ(rubber.state(), 0);
  rubber.draw_end();
  EXPECT_EQ(pixels(), before) << "idle: nothing painted";
  rubber.draw_begin();
  rubber.draw_end();
  EXPECT_GT(rubber_pixels(), 0) << "the collected node is drawn by the next frame";
  rubber.reset();
  EXPECT_EQ(pixels(), before);
}

TEST_F(Rubber_Test, PenValuesLiveInTheActiveSettings) {
  EXPECT_EQ(rubber.set_style(PS_DOT), PS_SOLID);
  EXPECT_EQ(rubber.get_style(), PS_DOT);
  EXPECT_EQ(rubber.set_style(PS_SOLID), PS_DOT) << "the previous style, for restoring it";
  EXPECT_EQ(rubber.set_width(3), 1);
  EXPECT_EQ(rubber.set_color(0x123456), static_cast<long>(kRubber));
  EXPECT_EQ(op().settings().get_long_val(ym_long_key::kRubberColor), 0x123456);
  rubber.draw_begin();
  rubber.draw_point(Gx_Pt(1, 1, 0), 5, 2);
  auto* point = static_cast<YM_Rubber_Point*>(rubber.new_list().head->data);
  EXPECT_EQ(point->marker_style(), 2) << "draw_point(p, a, b) marks with style b";
  EXPECT_EQ(point->other(), 5);
  EXPECT_EQ(point->pen_width(), 3);
  rubber.reset();
  rubber.draw_begin();
  rubber.draw_end();
}

TEST_F(Rubber_Test, CoordinateLinesNeedTheirSwitchAndSpanTheView) {
  rubber.draw_begin();
  rubber.draw_coor_lines(Gx_Pt(5, -5, 0));
  EXPECT_TRUE(rubber.new_list().is_empty()) << "switch 20 off";
  op().settings().set_bool_val(ym_switch_key::kCursorLines, 1);
  rubber.draw_coor_lines(Gx_Pt(5, -5, 0));
  ASSERT_EQ(rubber.new_list().get_count(), 2);
  auto* vertical = static_cast<YM_Rubber_Line*>(rubber.new_list().head->data);
  auto* horizontal = static_cast<YM_Rubber_Line*>(rubber.new_list().tail->data);
  const Gx_Rect box = view().drw_rect();
  EXPECT_EQ(vertical->first(), Gx_Pt(5, box.lt.y, 0));
  EXPECT_EQ(vertical->second(), Gx_Pt(5, box.rb.y, 0));
  EXPECT_EQ(horizontal->first(), Gx_Pt(box.lt.x, -5, 0));
  EXPECT_EQ(horizontal->second(), Gx_Pt(box.rb.x, -5, 0));
  rubber.draw_end();
  rubber.reset();
}

// The operation's view is taken when the rubber paints: views made, rebuilt or destroyed
// after the binding are never read from memory that is gone.
TEST_F(Rubber_Test, PaintsOnTheCurrentViewOfItsOperation) {
  YM_Operation late;  // no view until init
  g_active_operation = &op();
  YM_Rubber early;
  early.operation(&late);
  early.draw_begin();
  early.draw_line(Gx_Pt(0, 0, 0), Gx_Pt(10, 10, 0));
  early.draw_end();
  EXPECT_TRUE(early.old_list().is_empty()) << "without a view the frame is forgotten unpainted";

  const auto before = pixels();
  frame_line(Gx_Pt(0, 0, 0), Gx_Pt(30, -30, 0));
  op().create_drawing("fresh");  // every view destroyed and rebuilt
  rubber.reset();
  EXPECT_EQ(pixels(), before) << "the frame is erased as it was painted";
  frame_line(Gx_Pt(0, 0, 0), Gx_Pt(30, -30, 0));
  EXPECT_GT(rubber_pixels(), 0) << "painted on the new view";
  op().close_drawing();
  frame_line(Gx_Pt(0, 0, 0), Gx_Pt(-30, -30, 0));
  EXPECT_TRUE(rubber.old_list().is_empty()) << "no view: forgotten";
  EXPECT_EQ(pixels(), before) << "the previous frame was still erased";
}

// Zoom, pan or background changes between the draw and the erase of a frame leave no
// ghost; the simplified drawing of g_is_rubbering is the same in both.
TEST_F(Rubber_Test, EraseUsesTheTransformColoursAndModeOfTheDraw) {
  const auto before = pixels();
  frame_line(Gx_Pt(0, 0, 0), Gx_Pt(30, -30, 0));
  view().zoom_transf(scale_transf(2) * translate_transf(7, -3, 0));
  view().compute_transf();
  op().settings().set_long_val(ym_long_key::kBackgroundColor, RGB(200, 10, 10));
  rubber.reset();
  EXPECT_EQ(pixels(), before) << dump_window("ghost");

  // An entity painted simplified inside the frame is erased simplified too.
  struct Mode_Probe : view_test::Probe {
    using Probe::Probe;
    std::vector<bool> modes;
    void draw(HDC dc, Gx_Qdc& q, Gx_Tran& t) override {
      modes.push_back(g_is_rubbering);
      Probe::draw(dc, q, t);
    }
  } probe(Gx_Rect(Gx_Pt(0, 0, 0), Gx_Pt(1, -1, 0)));
  rubber.draw_begin();
  rubber.draw_entity(&probe, Gx_Tran());
  rubber.draw_end();
  rubber.reset();
  EXPECT_EQ(probe.modes, (std::vector<bool>{true, true}));
  EXPECT_FALSE(g_is_rubbering);
}

// A full repaint paints over the feedback: it comes back on top, so that the erase of the
// frame still restores the picture. Partial repaints take it off first and put it back.
TEST_F(Rubber_Test, RepaintsKeepTheFeedbackShownAndInStep) {
  add_line(Gx_Pt(-10, 0, 0), Gx_Pt(40, 0, 0), 0x0000FF);
  repaint();
  const auto plain = pixels();
  // The view keeps the feedback of the operation's tools in step.
  YM_Rubber& rubber = (new Line_Tool(&op()))->rubber();
  rubber.draw_begin();
  rubber.draw_line(Gx_Pt(0, 10, 0), Gx_Pt(30, -30, 0));
  rubber.draw_end();
  const auto with_frame = pixels();
  repaint();
  EXPECT_EQ(pixels(), with_frame) << "the frame is back over the repainted picture";
  RECT part{10, 10, 50, 50};
  view().redraw_rect(part);
  EXPECT_EQ(pixels(), with_frame) << "a partial repaint under the frame";
  view().zoom_transf(scale_transf(1.5));
  view().compute_transf();
  repaint();  // the frame comes back under the new transform
  view().zoom_transf(Gx_Tran());
  view().compute_transf();
  repaint();
  rubber.reset();
  EXPECT_EQ(pixels(), plain) << dump_window("after_reset");
}

TEST_F(Rubber_Test, NonXorModeCollectsForTheNextRepaintInTheRubbersColour) {
  Line_Tool* tool = new Line_Tool(&op());
  YM_Rubber& feedback = tool->rubber();
  feedback.xor_flag(false);
  repaint();
  const auto plain = pixels();
  feedback.draw_begin();
  feedback.draw_line(Gx_Pt(0, 0, 0), Gx_Pt(30, -30, 0));
  feedback.draw_end();
  EXPECT_EQ(pixels(), plain) << "draw_end paints nothing in non-XOR mode";
  EXPECT_EQ(feedback.new_list().get_count(), 1);
  feedback.draw_line(Gx_Pt(0, 0, 0), Gx_Pt(-10, -30, 0));
  EXPECT_EQ(feedback.new_list().get_count(), 2) << "the frame stays open";
  repaint();
  EXPECT_GT(rubber_pixels(), 40) << "painted in the rubber colour itself " << dump_window("plain");
  feedback.reset();
  repaint();
  EXPECT_EQ(pixels(), plain);
}

TEST_F(Rubber_Test, SwitchingModesWithShapesHeldLeavesNoGhost) {
  const auto before = pixels();
  frame_line(Gx_Pt(0, 0, 0), Gx_Pt(30, -30, 0));
  rubber.xor_flag(false);
  EXPECT_EQ(pixels(), before) << "the frame shown is taken down on leaving XOR mode";
  EXPECT_TRUE(rubber.old_list().is_empty());
  rubber.draw_begin();
  rubber.draw_line(Gx_Pt(0, 0, 0), Gx_Pt(30, -30, 0));
  view().update_flag(false);
  rubber.xor_flag(true);
  EXPECT_TRUE(rubber.new_list().is_empty()) << "the shapes collected for the buffer go";
  EXPECT_TRUE(view().update_flag()) << "and the buffer is repainted without them";
  EXPECT_EQ(rubber.state(), 0);
  rubber.draw_end();
  EXPECT_EQ(pixels(), before);
}

TEST_F(Rubber_Test, TextFeedbackErases) {
  const auto before = pixels();
  rubber.draw_begin();
  rubber.draw_line(Gx_Pt(-20, 0, 0), Gx_Pt(60, 0, 0));
  rubber.draw_text(22, 26, "12.5, 3.0", 14);
  rubber.draw_line(Gx_Pt(0, 20, 0), Gx_Pt(0, -60, 0));
  rubber.draw_end();
  EXPECT_GT(darvo_test::count_pixels(window_pixels(), rgb(0x0000FF)), 0) << dump_window("text");
  rubber.draw_begin();
  rubber.draw_text(30, 40, "13, 2", 14);
  rubber.draw_end();
  rubber.reset();
  EXPECT_EQ(pixels(), before) << dump_window("text_ghost");
}

// An entity leaving the drawing leaves the feedback first: its picture is erased while it
// still exists and nothing reads it afterwards.
TEST_F(Rubber_Test, ForgetEntityDropsItsShapes) {
  const auto before = pixels();
  auto* line = new YM_Line(Gx_Pt(0, 0, 0), Gx_Pt(30, -30, 0));
  line->build_draw();
  rubber.draw_begin();
  rubber.draw_entity(line, translate_transf(5, 0, 0));
  rubber.draw_line(Gx_Pt(-10, 10, 0), Gx_Pt(-10, -40, 0));
  rubber.draw_end();
  rubber.forget_entity(line);
  delete line;
  EXPECT_EQ(rubber.old_list().get_count(), 1) << "only the shapes of the entity go";
  EXPECT_GT(rubber_pixels(), 0);
  rubber.reset();
  EXPECT_EQ(pixels(), before) << dump_window("forget");
}

}  // namespace
}  // namespace tools_test
