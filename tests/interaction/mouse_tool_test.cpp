// Mouse tools: dispatch and host callbacks, snapping switches, clicked points, tool life
// with its operation (tool switches inside a handler, drawings replaced under a live tool,
// operations destroyed under tools and feedback), messages without tool or view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "interaction/ym_operation.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/interaction/session.h"

namespace tools_test {
namespace {

using Lines = std::vector<std::string>;

class Mouse_Tool_Test : public Session_Fixture {};

TEST_F(Mouse_Tool_Test, CallbacksSurroundTheHandlerWithTheSnapPoint) {
  auto* tool = new Line_Tool(&op());
  tool->snap_start();
  shown_probe(Gx_Rect(Gx_Pt(0, 10, 0), Gx_Pt(10, 0, 0)), 14, Gx_Pt(10, 0, 0));
  op().settings().set_long_val(ym_long_key::kSnapAperture, 4);
  Callback_Log::get().install_all();
  g_mouse_event_callback_prev = nullptr;
  // (31, 21) is drawing (11, -1), within 4 pixels of the end at (10, 0).
  play({{WM_MOUSEMOVE, 31, 21}, {WM_LBUTTONDOWN, 60, 60, 5, {}, true}, {WM_KEYDOWN, 0, 0}});
  EXPECT_EQ(Callback_Log::get().lines,
            (Lines{"cursor 14 0", "after 512 0 10 0", "after 513 5 40 -40"}))
      << "only the after-callback is set; the screen point reached the tool as (31, 21)";
  play({{WM_MOUSEMOVE, 31, 21}});
  Callback_Log::get().lines.clear();
  Callback_Log::get().install_all();
  tool->is_snap(false);
  play({{WM_MOUSEMOVE, 33, 23}, {WM_RBUTTONUP, 33, 23}});
  EXPECT_EQ(Callback_Log::get().lines,
            (Lines{"before 512 0 13 -3", "cursor 14 0", "after 512 0 13 -3", "before 517 0 13 -3",
                   "after 517 0 13 -3"}))
      << "snapping off: the snap point is the cursor, the last relation's type is reported";
  auto* fresh = new Line_Tool(&op());
  Callback_Log::get().lines.clear();
  play({{WM_MOUSEMOVE, 31, 21}});
  EXPECT_EQ(Callback_Log::get().lines[1], "cursor -1 0") << "no relation ever found";
  EXPECT_EQ(fresh->screen_x(), 31);
  EXPECT_EQ(fresh->screen_y(), 21);
  EXPECT_EQ(fresh->cur_pos(), Gx_Pt(11, -1, 0));
}

TEST_F(Mouse_Tool_Test, ShiftReleaseSwitchesSnappingOnAndStopsClearRelations) {
  auto* tool = new Line_Tool(&op());
  MSG down{window(), WM_KEYDOWN, VK_SHIFT, 0, 0, {}};
  MSG up{window(), WM_KEYUP, VK_SHIFT, 0, 0, {}};
  op().process_event(&down);
  EXPECT_FALSE(tool->is_snap());
  op().process_event(&up);
  EXPECT_TRUE(tool->is_snap());
  op().process_event(&down);
  EXPECT_TRUE(tool->is_snap()) << "pressing Shift does not switch it off";

  shown_probe(Gx_Rect(Gx_Pt(0, 10, 0), Gx_Pt(10, 0, 0)), 14, Gx_Pt(10, 0, 0));
  play({{WM_MOUSEMOVE, 31, 21}});
  ASSERT_NE(tool->get_relation(), nullptr);
  tool->is_snap(false);
  play({{WM_MOUSEMOVE, 60, 60}});
  EXPECT_NE(tool->get_relation(), nullptr) << "while off the relations stay as they were";
  EXPECT_EQ(tool->snap_pos(), tool->cur_pos());
  tool->snap_stop();
  EXPECT_EQ(tool->get_relation(), nullptr);
  tool->snap_restart();
  EXPECT_TRUE(tool->is_snap());
}

TEST_F(Mouse_Tool_Test, ClickedPointsKeepTheSnapTypeTheyWerePushedWith) {
  auto* tool = new Line_Tool(&op());
  tool->snap_start();
  play({{WM_MOUSEMOVE, 50, 50}});
  tool->push_pos();
  EXPECT_EQ(tool->pos_list().get_tag(0), kGxPtListNoTag) << "no relation: the default tag";
  shown_probe(Gx_Rect(Gx_Pt(0, 10, 0), Gx_Pt(10, 0, 0)), 15, Gx_Pt(5, 5, 0));
  play({{WM_MOUSEMOVE, 26, 16}});
  tool->push_pos();
  EXPECT_EQ(tool->pos_list().get_tag(1), 15);
  EXPECT_EQ(tool->pos_list().get(1), Gx_Pt(5, 5, 0));
  tool->restart();
  EXPECT_TRUE(tool->pos_list().is_empty());
  EXPECT_EQ(tool->get_relation(), nullptr);
  EXPECT_TRUE(tool->queue_list().is_empty());
}

// A left button down takes the snap hints away before the handler runs.
TEST_F(Mouse_Tool_Test, LeftButtonDownErasesHintsFirst) {
  struct Hint_Watch : Line_Tool {
    using Line_Tool::Line_Tool;
    int hints_at_down = -1;
    void lbuttondown(int f) override {
      hints_at_down = hint_rubber().old_list().get_count();
      Line_Tool::lbuttondown(f);
    }
  };
  auto* tool = new Hint_Watch(&op());
  tool->snap_start();
  tool->pos_list().add(Gx_Pt(-100, 0, 0));
  shown_line(Gx_Pt(0, 0, 0), Gx_Pt(10, 0, 0));
  op().settings().set_snap_val(ym_snap_key::kExtensionAid, 1);
  // On the line, then off it twice: the line snapped to last is not extended until the
  // search has moved off it.
  play({{WM_MOUSEMOVE, 25, 20}, {WM_MOUSEMOVE, 45, 21}, {WM_MOUSEMOVE, 46, 21}});
  ASSERT_GT(tool->hint_rubber().old_list().get_count(), 0) << "an extension hint is shown";
  play({{WM_LBUTTONDOWN, 45, 21}});
  EXPECT_EQ(tool->hints_at_down, 0);
}

TEST_F(Mouse_Tool_Test, AToolMadeInAHandlerReplacesTheRunningOneAfterItReturns) {
  const auto before = pixels();
  Line_Tool* made = nullptr;
  auto* first = new Switch_Tool(&op(), [&made](YM_Operation* o) { made = new Line_Tool(o); });
  play({{WM_LBUTTONDOWN, 40, 40}});
  EXPECT_EQ(Switch_Tool::live, 0) << "deleted once its handler had returned";
  EXPECT_EQ(op().get_active_tool(), made);
  EXPECT_EQ(op().mousetool_list().get_count(), 1);
  EXPECT_EQ(pixels(), before) << "the old tool's feedback went with it";
  (void)first;

  // The same through add_tool(tag, title), which makes a plain tool.
  new Switch_Tool(&op(), [](YM_Operation* o) { o->add_tool(9, YM_String("plain")); });
  play({{WM_LBUTTONDOWN, 40, 40}});
  EXPECT_EQ(Switch_Tool::live, 0);
  EXPECT_EQ(op().get_active_tool_id(), 9);

  // Keyboard handlers may switch too.
  struct Key_Switch : YM_Mouse_Tool {
    using YM_Mouse_Tool::YM_Mouse_Tool;
    int process_keyboard_event(int m, unsigned w, unsigned a, unsigned b) override {
      new Line_Tool(operation());
      tag(77);  // still alive
      return YM_Mouse_Tool::process_keyboard_event(m, w, a, b);
    }
  };
  new Key_Switch(5, YM_String("keys"), &op());
  MSG key{window(), WM_KEYUP, VK_SHIFT, 0, 0, {}};
  op().process_event(&key);
  EXPECT_EQ(op().get_active_tool_title(), std::string("line"));
}

TEST_F(Mouse_Tool_Test, ASecondToolDeletesTheFirst) {
  new Line_Tool(&op());
  auto* second = new Rect_Tool(&op());
  EXPECT_EQ(Line_Tool::live, 0);
  EXPECT_EQ(op().get_active_tool(), second);
  EXPECT_EQ(second->drawing(), op().drawing());
  EXPECT_EQ(second->draw_render(), op().cur_draw_render());
}

// Views destroyed and rebuilt under a live tool with feedback shown, and the operation
// destroyed while feedback is shown: nothing reads freed memory (ASan) and the window is
// left as it was.
TEST_F(Mouse_Tool_Test, ToolsOutliveViewsAndGoWithTheirOperation) {
  fill_window(op().settings().get_long_val(ym_long_key::kBackgroundColor));
  const auto before = pixels();
  auto* tool = new Line_Tool(&op());
  play({{WM_LBUTTONDOWN, 20, 20}, {WM_MOUSEMOVE, 60, 50}});
  ASSERT_NE(pixels(), before);
  op().create_drawing("new");
  play({{WM_MOUSEMOVE, 70, 40}});
  EXPECT_EQ(tool->rubber().old_list().get_count(), 1) << "painted on the rebuilt view";
  op().close_drawing();
  EXPECT_EQ(op().process_event(WM_MOUSEMOVE, 50, 50, 0), 0) << "no view: not dispatched";
  MSG move{window(), WM_MOUSEMOVE, 0, 0, 0, {kScreenX + 50, kScreenY + 50}};
  EXPECT_EQ(op().process_event(&move), 0);
  tool->rubber().reset();
  EXPECT_EQ(pixels(), before);

  // Another window's operation destroyed with its tool's feedback shown: the tool goes
  // first, erasing its feedback, while its operation is whole.
  HWND other_window = ym_win::create_window(40, 40);
  auto* other = new YM_Operation();
  other->init(other_window, new YM_Drawing());
  std::vector<std::uint32_t> clean;
  ym_win::read_window_pixels(other_window, clean);
  new Line_Tool(other);
  other->process_event(WM_LBUTTONDOWN, 5, 5, 0);
  other->process_event(WM_MOUSEMOVE, 30, 30, 0);
  std::vector<std::uint32_t> shown;
  ym_win::read_window_pixels(other_window, shown);
  EXPECT_NE(shown, clean);
  delete other;
  EXPECT_EQ(Line_Tool::live, 1) << "only this fixture's tool is left";
  ym_win::read_window_pixels(other_window, shown);
  EXPECT_EQ(shown, clean);
  ym_win::destroy_window(other_window);
}

// A drawing replaced or closed under a tool that snaps to, queues and drags its entities:
// the tool forgets them before they are deleted, so later searches, aids and erases read
// nothing freed (ASan).
TEST_F(Mouse_Tool_Test, ADrawingReplacedUnderAToolLeavesNoReferences) {
  struct Drag_Tool : Line_Tool {
    using Line_Tool::Line_Tool;
    void mousemove(int) override {
      if (!get_snap_entity()) return;
      Gx_Void_List one;
      one.add(get_snap_entity());
      rubber().draw_begin();
      rubber().draw_entity_list(one, translate_transf(3, 3, 0));
      rubber().draw_line(Gx_Pt(0, 0, 0), snap_pos());
      rubber().draw_end();
    }
  };
  fill_window(op().settings().get_long_val(ym_long_key::kBackgroundColor));
  const auto before = pixels();
  op().settings().set_snap_val(ym_snap_key::kExtensionAid, 1);
  for (int round = 0; round < 3; ++round) {
    auto* tool = new Drag_Tool(&op());
    tool->snap_start();
    shown_line(Gx_Pt(0, 0, 0), Gx_Pt(10, 0, 0));
    play({{WM_MOUSEMOVE, 25, 20}});
    ASSERT_EQ(tool->queue_list().get_count(), 1);
    ASSERT_EQ(tool->rubber().old_list().get_count(), 2);
    if (round == 0) op().create_drawing("next");
    YM_Drawing* old = op().drawing();
    if (round == 1) op().drawing(new YM_Drawing());  // the old one is the caller's again
    if (round == 2) op().init(window(), new YM_Drawing());
    EXPECT_TRUE(tool->queue_list().is_empty());
    EXPECT_EQ(tool->get_relation(), nullptr);
    EXPECT_EQ(tool->rubber().old_list().get_count(), 1) << "the plain shape stays";
    play({{WM_MOUSEMOVE, 45, 21}, {WM_MOUSEMOVE, 46, 21}});
    tool->rubber().reset();
    EXPECT_EQ(pixels(), before) << round << dump_window("round" + std::to_string(round));
    if (round == 1) delete old;
  }
}

TEST_F(Mouse_Tool_Test, APoppedToolOutlivingItsOperationIsSafe) {
  HWND other_window = ym_win::create_window(40, 40);
  auto* other = new YM_Operation();
  other->init(other_window, new YM_Drawing());
  auto* tool = new Line_Tool(other);
  other->process_event(WM_LBUTTONDOWN, 5, 5, 0);
  other->process_event(WM_MOUSEMOVE, 30, 30, 0);
  other->pop_tool();
  delete other;
  EXPECT_EQ(tool->operation(), nullptr) << "its operation is gone";
  EXPECT_EQ(tool->process_mouse_event(WM_MOUSEMOVE, 1, 1, Gx_Pt(1, 1, 0), 0), 1);
  delete tool;  // must not reach into the destroyed operation
  ym_win::destroy_window(other_window);
}

TEST_F(Mouse_Tool_Test, CopiesOwnTheirRelations) {
  auto* tool = new Line_Tool(&op());
  tool->snap_start();
  shown_probe(Gx_Rect(Gx_Pt(0, 10, 0), Gx_Pt(10, 0, 0)), 14, Gx_Pt(10, 0, 0));
  play({{WM_MOUSEMOVE, 31, 21}});
  ASSERT_NE(tool->get_relation(), nullptr);
  {
    YM_Mouse_Tool copy(*tool);
    EXPECT_NE(copy.get_relation(), tool->get_relation());
    EXPECT_EQ(copy.get_relation()->type(), 14);
    EXPECT_EQ(copy.get_snap_entity(), tool->get_snap_entity());
    EXPECT_EQ(op().mousetool_list().get_count(), 1) << "a copy joins no tool list";
    YM_Mouse_Tool assigned;
    assigned = copy;
    EXPECT_NE(assigned.get_relation(), copy.get_relation());
  }
  EXPECT_EQ(tool->get_relation()->type(), 14) << "the source's relations are intact";
}

}  // namespace
}  // namespace tools_test
