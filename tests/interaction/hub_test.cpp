// The operation hub: registration and teardown of the process-wide operation globals,
// binding of window and drawing, the undo switch, routing of window messages to the active
// tool, the undo and redo entry points, rebinding and closing the drawing, tools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_drawable.h"
#include "interaction/ym_mouse_tool.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/support/engine_fixture.h"
#include "view/ym_draw_render.h"

namespace {

// A drawing whose live instances are counted, to prove who deleted it.
class Tracked_Drawing : public YM_Drawing {
 public:
  // One counter serves the whole class. SetUp zeroes it and TearDown expects 0 again: a drawing
  // nobody deleted leaves it above zero, a second delete takes it below.
  static inline int live = 0;
  explicit Tracked_Drawing(const char* name = "") : YM_Drawing(YM_String(name)) { ++live; }
  ~Tracked_Drawing() override { --live; }
};

// An entity that counts its rebuilds; its value changes through a full snapshot.
class Hub_Entity : public YM_Drawable {
 public:
  static inline int live = 0;
  long value = 0;
  // Counts the calls of build_draw since a test last set it to 0, so a test can tell one rebuild
  // from none or two.
  int builds = 0;

  explicit Hub_Entity(long v = 0) : value(v) { ++live; }
  ~Hub_Entity() override { --live; }
  YM_ID object_id() const override { return kIdLine; }
  YM_Type object_type() const override { return kTypeGeom; }
  // Creates the target when the caller passes null and otherwise fills the given object. A target
  // of another type is refused before anything is written to it. A copy made here raises live like
  // any other instance, so copies must be freed too before TearDown counts.
  bool copy_to(YM_Object*& target) override {
    if (!target) target = new Hub_Entity();
    auto* t = dynamic_cast<Hub_Entity*>(target);
    if (!t) return false;
    t->value = value;
    return YM_Drawable::copy_to(target);
  }
  // Replaces the inherited build without calling it: the entity makes no graphics, and the count
  // is the sole effect.
  void build_draw() override { ++builds; }
  void set_value_by_snapshot(long v) {
    // The snapshot has to come before the assignment. Taken afterwards it would hold the new
    // value, and undo would have nothing older to put back.
    bakup();
    value = v;
  }
};

// The arguments of one mouse call as the tool received them, with the client pixel beside the
// drawing point, so a test can check one against the other.
struct Mouse_Call {
  int message;
  int x;
  int y;
  Gx_Pt point;
  int flags;
};
// The arguments of one keyboard call. For a window message they are wParam, 1 and lParam; a direct
// call to the operation passes the caller's own three numbers.
struct Key_Call {
  int message;
  unsigned a;
  unsigned b;
  unsigned c;
};

// A tool that records what reaches it, then lets the base class dispatch.
class Count_Tool : public YM_Mouse_Tool {
 public:
  static inline int live = 0;
  std::vector<Mouse_Call> mouse;
  std::vector<Key_Call> keys;
  // Filled by the button and move overrides below, one entry per call with the flags appended,
  // such as "lbuttondown 4". Together with mouse it separates what arrived from what was
  // dispatched.
  std::vector<std::string> handlers;

  // Giving the base class an operation is enough to register the tool: it becomes the active one
  // and the operation owns it from then on, which is why tests can drop the pointer.
  Count_Tool(long tag, const char* title, YM_Operation* op)
      : YM_Mouse_Tool(tag, YM_String(title), op) {
    ++live;
  }
  // Leaves the tool without an operation and outside any tool list. Until it is added to one,
  // whoever created it must delete it.
  Count_Tool() { ++live; }
  ~Count_Tool() override { --live; }

  int process_mouse_event(int message, int x, int y, const Gx_Pt& point, int flags) override {
    // Recorded ahead of the base call, so a message that no handler takes still leaves a trace
    // here. The base's answer is handed back unchanged.
    mouse.push_back({message, x, y, point, flags});
    return YM_Mouse_Tool::process_mouse_event(message, x, y, point, flags);
  }
  int process_keyboard_event(int message, unsigned a, unsigned b, unsigned c) override {
    keys.push_back({message, a, b, c});
    return YM_Mouse_Tool::process_keyboard_event(message, a, b, c);
  }
  void lbuttondown(int f) override { handlers.push_back("lbuttondown " + std::to_string(f)); }
  void lbuttonup(int f) override { handlers.push_back("lbuttonup " + std::to_string(f)); }
  void lbuttondblclk(int f) override { handlers.push_back("lbuttondblclk " + std::to_string(f)); }
  void rbuttondown(int f) override { handlers.push_back("rbuttondown " + std::to_string(f)); }
  void rbuttonup(int f) override { handlers.push_back("rbuttonup " + std::to_string(f)); }
  void rbuttondblclk(int f) override { handlers.push_back("rbuttondblclk " + std::to_string(f)); }
  void mousemove(int f) override { handlers.push_back("mousemove " + std::to_string(f)); }
};

// Global because the callbacks are plain function pointers and cannot carry a test's state with
// them. SetUp empties it so that no entry survives from an earlier test.
std::vector<std::string> g_callback_log;
// The coordinates are cut to whole numbers by the casts, not rounded: 2.9 is logged as 2. An
// expected string must be built with the same cast.
void __stdcall before_cb(int message, int flags, double x, double y) {
  g_callback_log.push_back("before " + std::to_string(message) + " " + std::to_string(flags) + " " +
                           std::to_string(static_cast<int>(x)) + " " +
                           std::to_string(static_cast<int>(y)));
}
void __stdcall after_cb(int message, int, double, double) {
  g_callback_log.push_back("after " + std::to_string(message));
}
void __stdcall cursor_cb(int type, int zero) {
  g_callback_log.push_back("cursor " + std::to_string(type) + " " + std::to_string(zero));
}

// The shared engine fixture (host, globals and GDI counts put back) plus the live counts
// of this file's drawings, entities and tools.
class Hub_Test : public darvo_test::Engine_Fixture {
 protected:
  void SetUp() override {
    Engine_Fixture::SetUp();
    // Zeroed for each test, so a leak in one test does not make the following ones fail as well.
    Tracked_Drawing::live = 0;
    Hub_Entity::live = 0;
    Count_Tool::live = 0;
    g_callback_log.clear();
  }
  void TearDown() override {
    // Runs after the test body, when its local operations have already been destroyed. What is
    // still registered or alive at this point was therefore left behind by the test or by the hub.
    EXPECT_EQ(g_active_operation, nullptr);
    EXPECT_EQ(Tracked_Drawing::live, 0) << "a drawing leaked or was deleted twice";
    EXPECT_EQ(Hub_Entity::live, 0) << "an entity leaked or was deleted twice";
    EXPECT_EQ(Count_Tool::live, 0) << "a tool leaked or was deleted twice";
    Engine_Fixture::TearDown();
  }
};

// The position goes into pt in screen coordinates, as in a real window message, so the receiver
// has to convert it to the client area itself. Fields not named here stay zero.
MSG make_msg(UINT message, long screen_x, long screen_y, WPARAM w = 0, LPARAM l = 0) {
  MSG m{};
  m.message = message;
  m.wParam = w;
  m.lParam = l;
  m.pt.x = screen_x;
  m.pt.y = screen_y;
  return m;
}

bool same_point(const Gx_Pt& a, const Gx_Pt& b) {
  // Compares with a tolerance on each axis, since a point sent through a transform and back picks
  // up rounding errors and would fail an exact comparison.
  return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// ---- globals --------------------------------------------------------------------------------

TEST_F(Hub_Test, GlobalsFollowConstructionAndDestructionOrder) {
  // The numbers in a case are indices into ops, in order of construction, and entry k of the two
  // result lists describes the state after the k-th destruction.
  struct Case {
    const char* name;
    std::vector<int> destroy;          // indices of three operations, in destruction order
    std::vector<int> active_after;     // g_active_operation after each destruction (-1 null)
    int recording;                     // the operation named by g_Undo_Redo_operation
    std::vector<int> recording_after;  // ... after each destruction (-1 null)
  };
  // In "active last", 0 goes first and 2 stays active; then 2 goes and the newest survivor, 1,
  // takes over; then 1 goes and nothing is active. The recording global has no such fallback: in
  // "newest first" it names 2 and turns null with it, although 0 and 1 still live.
  const Case cases[] = {
      {"newest first", {2, 1, 0}, {1, 0, -1}, 2, {-1, -1, -1}},
      {"oldest first", {0, 1, 2}, {2, 2, -1}, 1, {1, -1, -1}},
      {"middle first", {1, 0, 2}, {2, 2, -1}, 0, {0, -1, -1}},
      {"active last", {0, 2, 1}, {2, 1, -1}, 1, {1, 1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Raw pointers, because local objects would be destroyed in reverse order and three of the
    // four cases need another order.
    YM_Operation* ops[3];
    for (int i = 0; i < 3; ++i) {
      ops[i] = new YM_Operation();
      EXPECT_EQ(g_active_operation, ops[i]) << "the newest operation is active";
      EXPECT_EQ(g_operation_list.count, i + 1);
      EXPECT_EQ(g_operation_list.tail->data, ops[i]) << "listed in order of construction";
    }
    g_Undo_Redo_operation = ops[c.recording];
    bool alive[3] = {true, true, true};
    for (size_t k = 0; k < c.destroy.size(); ++k) {
      delete ops[c.destroy[k]];
      alive[c.destroy[k]] = false;
      EXPECT_EQ(g_active_operation, c.active_after[k] < 0 ? nullptr : ops[c.active_after[k]]) << k;
      EXPECT_EQ(g_Undo_Redo_operation,
                c.recording_after[k] < 0 ? nullptr : ops[c.recording_after[k]])
          << k;
      // The expected list length is counted from the survivors, so the check holds for whatever
      // order a case names.
      int n = 0;
      for (bool a : alive) n += a;
      EXPECT_EQ(g_operation_list.count, n);
      EXPECT_FALSE(g_operation_list.contains(ops[c.destroy[k]]));
    }
  }
}

TEST_F(Hub_Test, DestructionDeletesDrawingToolsAndRecorder) {
  auto* op = new YM_Operation();
  HWND w = ym_win::create_window(40, 30);
  op->init(w, new Tracked_Drawing("owned"));
  op->drawing()->add_object(new Hub_Entity());
  // The pointer is dropped on purpose: the constructor has handed the tool to the operation, whose
  // destructor must delete it.
  new Count_Tool(7, "t", op);
  ASSERT_NE(op->undo_redo(), nullptr);
  // Makes this operation the recording one, so that its destruction has a global to clear.
  // Otherwise the null checks below would prove nothing.
  g_Undo_Redo_operation = op;
  delete op;
  EXPECT_EQ(Tracked_Drawing::live, 0);
  EXPECT_EQ(Hub_Entity::live, 0);
  EXPECT_EQ(Count_Tool::live, 0);
  EXPECT_EQ(g_Undo_Redo_operation, nullptr);
  EXPECT_EQ(api_get_active_undo_redo(), nullptr);
}

TEST_F(Hub_Test, NotCopyable) {
  // Checked at compile time. An operation owns its drawing and its tools, so a copy would give
  // each of them two owners and two deletes.
  static_assert(!std::is_copy_constructible_v<YM_Operation>);
  static_assert(!std::is_copy_assignable_v<YM_Operation>);
  SUCCEED();
}

// ---- init and the undo switch -------------------------------------------------------------

TEST_F(Hub_Test, InitBindsWindowDrawingRecorderAndView) {
  struct Case {
    const char* name;
    bool with_drawing;
  };
  for (const Case c : {Case{"existing drawing", true}, Case{"new drawing from a name", false}}) {
    SCOPED_TRACE(c.name);
    {
      // The operation lives in an inner block so that its destructor has run by the time the
      // drawings are counted after the block.
      YM_Operation op;
      EXPECT_EQ(op.draw_render(), nullptr);
      EXPECT_EQ(op.wnd(), nullptr);
      EXPECT_FALSE(op.is_modified());
      HWND w = ym_win::create_window(80, 60);
      // Set to true first, so that finding it false after init shows that init resets it.
      op.image_snap_needs_key(true);
      Tracked_Drawing* given = nullptr;
      if (c.with_drawing) {
        given = new Tracked_Drawing("given");
        op.init(w, given);
        EXPECT_EQ(op.drawing(), given);
      } else {
        op.init(w, "plan");
        ASSERT_NE(op.drawing(), nullptr);
        EXPECT_STREQ(op.drawing()->filename().ascii(), "plan");
      }
      EXPECT_EQ(op.wnd(), w);
      EXPECT_FALSE(op.image_snap_needs_key());
      ASSERT_NE(op.undo_redo(), nullptr) << "undo is switched on by default";
      EXPECT_EQ(op.undo_redo()->drawing(), op.drawing());
      EXPECT_EQ(op.undo_redo()->state(), 0);
      YM_Draw_Render* v = op.draw_render();
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v, op.cur_draw_render());
      EXPECT_EQ(v, op.draw_render_list().head());
      EXPECT_EQ(v->operation(), &op);
      EXPECT_EQ(v->drawing(), op.drawing());
      EXPECT_TRUE(op.is_modified());
      // The transform is computed once the surface has the window's size: the drawing
      // origin lands on the corner inside the ruler margin, not on pixel (0, 0).
      EXPECT_TRUE(same_point(Gx_Pt(0, 0, 0) * op.drawing_to_screen(), Gx_Pt(20, 20, 0)));
      // The operation's transforms are the view's.
      const Gx_Pt p(3.0, 4.0, 0.0);
      // Compares the operation's transforms with the view's on a point away from the origin, then
      // sends that point to the screen and back, which must return it unchanged.
      EXPECT_TRUE(same_point(p * op.drawing_to_screen(), p * v->drawing_to_screen()));
      EXPECT_TRUE(same_point(p * op.screen_to_drawing() * op.drawing_to_screen(), p));
      ym_win::destroy_window(w);
    }
    EXPECT_EQ(Tracked_Drawing::live, 0) << "the operation owns its drawing";
  }
}

// Here init deletes the drawing it replaces. Setting a drawing through drawing(second) does not,
// as DrawingRebindsViewsAndClearsSelection shows, so the way of replacing decides who must delete.
TEST_F(Hub_Test, InitAgainWithAnotherDrawingDeletesTheOldOne) {
  YM_Operation op;
  HWND w = ym_win::create_window(30, 30);
  op.init(w, new Tracked_Drawing("first"));
  auto* second = new Tracked_Drawing("second");
  op.init(w, second);
  EXPECT_EQ(Tracked_Drawing::live, 1);
  EXPECT_EQ(op.drawing(), second);
  EXPECT_EQ(op.draw_render()->drawing(), second);
}

TEST_F(Hub_Test, UndoSwitchDecidesTheRecorder) {
  struct Case {
    long setting;
    bool recorder;
  };
  // Of these three settings only 0 leaves the operation without a recorder; -1 and 1 both give
  // one.
  for (const Case c : {Case{-1, true}, Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.setting);
    YM_Operation other;
    YM_Operation op;
    // The setting has to be stored before init, because init is where the recorder is made or left
    // out.
    op.settings().set_long_val(ym_long_key::kUndoSwitch, c.setting);
    op.init(ym_win::create_window(20, 20), "s");
    EXPECT_EQ(op.undo_redo() != nullptr, c.recorder);
    // Names another operation first, so it can be seen whether rec_cmd_begin moves the global.
    // With a recorder it then points to op; without one it stays on other.
    g_Undo_Redo_operation = &other;
    EXPECT_FALSE(op.is_can_undo());
    op.rec_cmd_begin("step");
    EXPECT_EQ(g_Undo_Redo_operation, c.recorder ? &op : &other);
    // An open command already counts as something to undo, even though nothing has been recorded
    // in it yet.
    EXPECT_EQ(op.is_can_undo(), c.recorder);
    EXPECT_FALSE(op.is_can_redo());
    op.rec_cmd_end();
    if (c.recorder) EXPECT_EQ(op.undo_redo()->state(), 0);
    Gx_Void_List touched;
    // The step was empty, or there is no recorder at all. Either way undo and redo must run
    // through and add nothing to the caller's list.
    op.undo(touched);
    op.redo(touched);
    EXPECT_TRUE(touched.is_empty());
    // Cleared before both operations go out of scope, so the next case starts without a recording
    // operation.
    g_Undo_Redo_operation = nullptr;
  }
}

TEST_F(Hub_Test, CreateDrawingReplacesDrawingAndClearsSelection) {
  YM_Operation op;
  HWND w = ym_win::create_window(30, 30);
  op.init(w, new Tracked_Drawing("old"));
  auto* e = new Hub_Entity();
  op.drawing()->add_object(e);
  // The selection now points at an entity the old drawing owns. It must be emptied along with the
  // replacement, or it would keep a pointer to a deleted object.
  op.selection().add(e);
  YM_Undo_Redo* old_recorder = op.undo_redo();
  (void)old_recorder;
  op.create_drawing("new");
  // Zero and not one, because create_drawing makes a plain YM_Drawing, which this counter does not
  // see.
  EXPECT_EQ(Tracked_Drawing::live, 0) << "the old drawing is gone";
  EXPECT_EQ(Hub_Entity::live, 0);
  EXPECT_TRUE(op.selection().is_empty());
  EXPECT_TRUE(op.is_modified());
  ASSERT_NE(op.drawing(), nullptr);
  EXPECT_STREQ(op.drawing()->filename().ascii(), "new");
  ASSERT_NE(op.draw_render(), nullptr);
  EXPECT_EQ(op.draw_render()->drawing(), op.drawing());
  ASSERT_NE(op.undo_redo(), nullptr);
  EXPECT_EQ(op.undo_redo()->drawing(), op.drawing());
}

// ---- message routing
// -----------------------------------------------------------------------------

TEST_F(Hub_Test, WindowMessagesReachTheActiveTool) {
  YM_Operation op;
  HWND w = ym_win::create_window(100, 80, 200, 50);  // client origin at screen (200, 50)
  op.init(w, "r");
  auto* tool = new Count_Tool(3, "count", &op);
  ASSERT_EQ(op.get_active_tool(), tool);

  struct Case {
    const char* name;
    MSG msg;
    bool mouse;  // expect a mouse call at client (10, 20)
    bool key;    // expect a keyboard call (message, wParam, 1, lParam)
  };
  // The client origin is at screen (200, 50), so a message at (210, 70) must arrive as client (10,
  // 20). Key messages carry no position that matters here, and the last two rows reach neither of
  // the tool's entry points.
  const Case cases[] = {
      {"left button down", make_msg(WM_LBUTTONDOWN, 210, 70, MK_LBUTTON), true, false},
      {"mouse move", make_msg(WM_MOUSEMOVE, 210, 70, MK_LBUTTON), true, false},
      {"right button double click", make_msg(WM_RBUTTONDBLCLK, 210, 70), true, false},
      {"key down", make_msg(WM_KEYDOWN, 0, 0, 'A', 0x1E0001), false, true},
      {"key up", make_msg(WM_KEYUP, 0, 0, VK_SHIFT, 0x2A0001), false, true},
      {"paint", make_msg(WM_PAINT, 210, 70), false, false},
      {"wheel (not a button message)", make_msg(WM_MOUSEWHEEL, 210, 70), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tool->mouse.clear();
    tool->keys.clear();
    // A copy, since process_event takes a pointer to a message it may change and the table is
    // const.
    MSG m = c.msg;
    // The answer is 1 for the paint and wheel rows too, so it does not tell whether the tool
    // received the message. The two size checks below do.
    EXPECT_EQ(op.process_event(&m), 1);
    ASSERT_EQ(tool->mouse.size(), c.mouse ? 1u : 0u);
    ASSERT_EQ(tool->keys.size(), c.key ? 1u : 0u);
    if (c.mouse) {
      const Mouse_Call& call = tool->mouse[0];
      EXPECT_EQ(call.message, static_cast<int>(m.message));
      EXPECT_EQ(call.x, 10);
      EXPECT_EQ(call.y, 20);
      EXPECT_EQ(call.flags, 0) << "this path always passes flags 0";
      EXPECT_EQ(call.point.z, 0.0);
      EXPECT_TRUE(same_point(call.point, Gx_Pt(10, 20, 0) * op.screen_to_drawing()));
      const Gx_Pt back = call.point * op.drawing_to_screen();
      EXPECT_NEAR(back.x, 10.0, 1e-9);
      EXPECT_NEAR(back.y, 20.0, 1e-9);
      EXPECT_TRUE(same_point(tool->cur_pos(), call.point));
      EXPECT_EQ(tool->screen_x(), 10);
      EXPECT_EQ(tool->screen_y(), 20);
    }
    if (c.key) {
      EXPECT_EQ(tool->keys[0].message, static_cast<int>(m.message));
      EXPECT_EQ(tool->keys[0].a, static_cast<unsigned>(m.wParam));
      EXPECT_EQ(tool->keys[0].b, 1u);
      EXPECT_EQ(tool->keys[0].c, static_cast<unsigned>(m.lParam));
    }
  }
  EXPECT_TRUE(tool->is_snap()) << "releasing Shift switched snapping on";
}

TEST_F(Hub_Test, ClientCoordinateEntryPointsPassTheCallersFlags) {
  YM_Operation op;
  op.init(ym_win::create_window(64, 64), "c");
  auto* tool = new Count_Tool(1, "count", &op);
  struct Case {
    const char* name;
    int message;
    int x, y, flags;
    // The two entry points order their arguments differently: process_mouse_event takes message,
    // flags and a POINT, process_event takes message, x, y and flags.
    bool through_point;  // process_mouse_event instead of process_event
    int answer;
    bool dispatched;
  };
  // The last two rows are not mouse messages. They are answered with 1 as long as a tool is
  // active, but the tool is not called.
  const Case cases[] = {
      {"right button up", WM_RBUTTONUP, 5, 6, 8, false, 1, true},
      {"double click by point", WM_LBUTTONDBLCLK, 7, 9, MK_LBUTTON, true, 1, true},
      {"paint", WM_PAINT, 1, 1, 0, false, 1, false},
      {"key down by point", WM_KEYDOWN, 1, 1, 0, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tool->mouse.clear();
    int answer;
    if (c.through_point) {
      POINT p{c.x, c.y};
      answer = op.process_mouse_event(c.message, static_cast<unsigned>(c.flags), p);
    } else {
      answer = op.process_event(c.message, c.x, c.y, c.flags);
    }
    EXPECT_EQ(answer, c.answer);
    ASSERT_EQ(tool->mouse.size(), c.dispatched ? 1u : 0u);
    if (c.dispatched) {
      EXPECT_EQ(tool->mouse[0].x, c.x);
      EXPECT_EQ(tool->mouse[0].y, c.y);
      EXPECT_EQ(tool->mouse[0].flags, c.flags);
      EXPECT_TRUE(same_point(tool->mouse[0].point, Gx_Pt(c.x, c.y, 0) * op.screen_to_drawing()));
    }
  }
  // A direct keyboard call passes its three numbers through as given, while the window message
  // path puts a 1 in the second.
  EXPECT_EQ(op.process_keyboard_event(WM_KEYDOWN, 1, 2, 3), 1);
  ASSERT_EQ(tool->keys.size(), 1u);
  EXPECT_EQ(tool->keys[0].b, 2u);
  EXPECT_EQ(tool->keys[0].c, 3u);
}

// With a view but no tool each entry point answers 0, even for the paint message that is answered
// with 1 once a tool exists. The id and the title fall back to -1 and a fixed text, so a caller
// can show them without testing for a tool.
TEST_F(Hub_Test, WithoutToolMessagesAnswerZero) {
  YM_Operation op;
  op.init(ym_win::create_window(20, 20), "n");
  MSG down = make_msg(WM_LBUTTONDOWN, 1, 1);
  MSG paint = make_msg(WM_PAINT, 0, 0);
  POINT p{1, 1};
  EXPECT_EQ(op.process_event(&down), 0);
  EXPECT_EQ(op.process_event(&paint), 0);
  EXPECT_EQ(op.process_event(WM_LBUTTONDOWN, 1, 1, 0), 0);
  EXPECT_EQ(op.process_mouse_event(WM_LBUTTONDOWN, 0, p), 0);
  EXPECT_EQ(op.process_keyboard_event(WM_KEYDOWN, 0, 0, 0), 0);
  EXPECT_EQ(op.get_active_tool_id(), -1);
  EXPECT_STREQ(op.get_active_tool_title(), "No tool!");
  EXPECT_EQ(op.get_snap_entity(), nullptr);
}

TEST_F(Hub_Test, BaseToolDispatchesToHandlersBetweenCallbacks) {
  YM_Operation op;
  op.init(ym_win::create_window(64, 64), "d");
  auto* tool = new Count_Tool(1, "count", &op);
  // These are process-wide pointers, not members of the operation. The shared fixture puts them
  // back after the test.
  g_mouse_event_callback_prev = before_cb;
  g_mouse_event_callback = after_cb;
  g_mouse_cursor_callback = cursor_cb;
  struct Case {
    int message;
    const char* handler;  // null: none
  };
  const Case cases[] = {{WM_MOUSEMOVE, "mousemove 4"},        {WM_LBUTTONDOWN, "lbuttondown 4"},
                        {WM_LBUTTONUP, "lbuttonup 4"},        {WM_LBUTTONDBLCLK, "lbuttondblclk 4"},
                        {WM_RBUTTONDOWN, "rbuttondown 4"},    {WM_RBUTTONUP, "rbuttonup 4"},
                        {WM_RBUTTONDBLCLK, "rbuttondblclk 4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    tool->handlers.clear();
    g_callback_log.clear();
    ASSERT_EQ(op.process_event(c.message, 2, 3, 4), 1);
    ASSERT_EQ(tool->handlers.size(), 1u);
    EXPECT_EQ(tool->handlers[0], c.handler);
    // The callbacks report the snapped position, not the pixel that was passed in. It is read back
    // from the tool and cut to whole numbers just as before_cb does.
    const Gx_Pt s = tool->snap_pos();
    std::vector<std::string> expect = {"before " + std::to_string(c.message) + " 4 " +
                                       std::to_string(static_cast<int>(s.x)) + " " +
                                       std::to_string(static_cast<int>(s.y))};
    // Only a move reports a cursor, and it does so between the two event callbacks, so the order
    // of the pushes here matters.
    if (c.message == WM_MOUSEMOVE) expect.push_back("cursor -1 0");
    expect.push_back("after " + std::to_string(c.message));
    EXPECT_EQ(g_callback_log, expect);
  }
  // A message given straight to the tool that no handler takes still reaches both
  // event callbacks.
  g_callback_log.clear();
  tool->handlers.clear();
  // The point is given with z 5 and the tool must store it with z 0: positions are kept in the
  // drawing plane.
  EXPECT_EQ(tool->process_mouse_event(WM_PAINT, 0, 0, Gx_Pt(1, 2, 5), 0), 1);
  EXPECT_TRUE(tool->handlers.empty());
  EXPECT_EQ(g_callback_log.size(), 2u);
  EXPECT_EQ(tool->cur_pos().z, 0.0);
}

// ---- tools
// ---------------------------------------------------------------------------------------

TEST_F(Hub_Test, ToolListOwnershipAndActiveTool) {
  YM_Operation op;
  op.add_tool(9, YM_String("plain"));
  EXPECT_EQ(op.mousetool_list().count, 1);
  EXPECT_EQ(op.get_active_tool_id(), 9);
  EXPECT_STREQ(op.get_active_tool_title(), "plain");

  // A tool made for the operation deletes every other one, the plain tool included.
  auto* first = new Count_Tool(1, "first", &op);
  EXPECT_EQ(op.mousetool_list().count, 1);
  EXPECT_EQ(op.get_active_tool(), first);
  op.add_tool(9, YM_String("again"));
  EXPECT_EQ(Count_Tool::live, 0) << "add_tool(tag, title) deleted the counting tool";
  EXPECT_EQ(op.mousetool_list().count, 1);

  // add_tool(tool) appends; the head stays active; adding twice changes nothing.
  op.clear_all_tools();
  // Built without an operation, so that creating the second tool does not delete the first. That
  // makes it possible to have two tools in one list.
  auto* a = new Count_Tool();
  auto* b = new Count_Tool();
  a->operation(&op);
  b->operation(&op);
  op.add_tool(a);
  op.add_tool(b);
  op.add_tool(b);
  op.add_tool(nullptr);
  EXPECT_EQ(op.mousetool_list().count, 2);
  EXPECT_EQ(op.get_active_tool(), a);
  // pop_tool removes the head without deleting it.
  op.pop_tool();
  // With the head gone, the next tool in the list becomes active. Both are still alive, because
  // pop_tool gives the removed one back to the caller.
  EXPECT_EQ(op.get_active_tool(), b);
  EXPECT_EQ(Count_Tool::live, 2);
  delete a;  // the caller's again
  op.pop_tool();
  op.pop_tool();  // empty: nothing
  EXPECT_EQ(op.get_active_tool(), nullptr);
  delete b;
  // A tool deleted by its owner leaves the list.
  auto* c = new Count_Tool(2, "c", &op);
  // The tool is deleted while the operation still lists it, so its destructor has to take it out.
  // Otherwise the operation would later delete it a second time.
  delete c;
  EXPECT_TRUE(op.mousetool_list().is_empty());
  new Count_Tool(3, "d", &op);  // deleted with the operation
}

// ---- undo and redo entry points
// -------------------------------------------------------------------

TEST_F(Hub_Test, UndoAndRedoRebuildAndRepaintWhatTheHistoryRestores) {
  YM_Operation other;
  YM_Operation op;
  HWND w = ym_win::create_window(48, 32);
  op.init(w, "u");
  auto* e = new Hub_Entity(1);
  // Added before the command begins, so the step holds just the change of value. Undo then
  // restores the value and leaves the entity in the drawing.
  op.drawing()->add_object(e);
  op.rec_cmd_begin("change");
  e->set_value_by_snapshot(2);
  op.rec_cmd_end();
  ASSERT_TRUE(op.is_can_undo());

  struct Case {
    const char* name;
    bool undo;
    long value;
  };
  // The order of the cases matters, since redo needs the undo before it: the value goes from 2
  // back to 1 and then to 2 again.
  for (const Case c : {Case{"undo", true, 1}, Case{"redo", false, 2}}) {
    SCOPED_TRACE(c.name);
    // Points the global at the other operation, so that undo and redo have to claim it for op
    // themselves.
    g_Undo_Redo_operation = &other;
    // Drops the repaint requests collected so far. The one found below must then come from this
    // undo or redo.
    ym_win::take_paints();
    op.draw_render()->update_flag(false);
    e->builds = 0;
    Hub_Entity earlier;  // already in the caller's list: not the history's to rebuild
    Gx_Void_List touched;
    touched.add(&earlier);
    if (c.undo)
      op.undo(touched);
    else
      op.redo(touched);
    EXPECT_EQ(g_Undo_Redo_operation, &op);
    EXPECT_EQ(e->value, c.value);
    // Two entries: the one the caller put in and the restored entity appended after it. The call
    // rebuilds just what it appended, so earlier keeps a count of 0.
    EXPECT_EQ(touched.count, 2);
    EXPECT_TRUE(touched.contains(e));
    EXPECT_EQ(e->builds, 1) << "a restored entity is rebuilt once";
    EXPECT_EQ(earlier.builds, 0);
    ym_win::PendingPaint paint;
    ASSERT_TRUE(ym_win::take_paint(w, &paint)) << "the window is asked to repaint";
    EXPECT_TRUE(paint.erase);
    // The rectangle covers the whole 48 by 32 client area, not just the part around the entity.
    EXPECT_EQ(paint.rect.right - paint.rect.left, 48);
    EXPECT_EQ(paint.rect.bottom - paint.rect.top, 32);
  }
  EXPECT_FALSE(op.is_can_redo());
  g_Undo_Redo_operation = nullptr;
}

TEST_F(Hub_Test, ViewHistoryCommandsStepTheActiveView) {
  YM_Operation op;
  HWND w = ym_win::create_window(50, 40);
  op.init(w, "h");
  YM_Draw_Render* v = op.draw_render();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(op.is_can_previous_view());
  EXPECT_FALSE(op.is_can_next_view());
  v->zoom_transf(translate_transf(Gx_Vec(5, 0, 0)));
  op.record_trans();
  v->zoom_transf(translate_transf(Gx_Vec(9, 0, 0)));
  op.record_trans();
  // The history runs from newest to oldest: "next" steps to an older view and "previous" to a
  // newer one. After recording x 5 and then x 9, next shows 5 and previous returns to 9.
  EXPECT_FALSE(op.is_can_previous_view()) << "the newest view is current";
  ASSERT_TRUE(op.is_can_next_view());

  op.is_modified(false);
  ym_win::take_paints();
  op.display_next_view();
  EXPECT_DOUBLE_EQ(v->zoom_transf().translation().x, 5.0);
  EXPECT_TRUE(op.is_modified());
  ym_win::PendingPaint paint;
  EXPECT_TRUE(ym_win::take_paint(w, &paint)) << "the window is asked to repaint";
  ASSERT_TRUE(op.is_can_previous_view());
  op.display_previous_view();
  EXPECT_DOUBLE_EQ(v->zoom_transf().translation().x, 9.0);

  // Without a drawing there is no view to step. The calls must still return, and both queries
  // answer false.
  op.close_drawing();
  op.is_modified(false);
  op.record_trans();
  op.display_next_view();
  EXPECT_TRUE(op.is_modified()) << "set before the view is looked at";
  EXPECT_FALSE(op.is_can_next_view());
  EXPECT_FALSE(op.is_can_previous_view());
}

// ---- rebinding and closing the drawing
// ---------------------------------------------------------------

TEST_F(Hub_Test, DrawingRebindsViewsAndClearsSelection) {
  YM_Operation op;
  HWND w = ym_win::create_window(40, 40);
  auto* first = new Tracked_Drawing("first");
  op.init(w, first);
  auto* e = new Hub_Entity();
  first->add_object(e);
  op.selection().add(e);
  // Marks the entity by hand as selected. Status 1 after the switch then shows that clearing the
  // selection also resets the entities that were in it.
  e->flag(2);
  YM_Draw_Render* v = op.draw_render();
  ASSERT_NE(v, nullptr);
  // Gives the view a pointer into the old drawing. If it stayed listed, the draw at the end would
  // read the entity after its deletion.
  v->display_list().add(e);

  auto* second = new Tracked_Drawing("second");
  op.drawing(second);
  EXPECT_EQ(op.drawing(), second);
  EXPECT_EQ(op.draw_render(), v);
  EXPECT_EQ(v->drawing(), second) << "the view paints the new drawing";
  EXPECT_TRUE(v->display_list().is_empty());
  EXPECT_TRUE(op.selection().is_empty());
  EXPECT_EQ(e->status(), 1);
  ASSERT_NE(op.undo_redo(), nullptr);
  EXPECT_EQ(op.undo_redo()->drawing(), second);
  EXPECT_EQ(Tracked_Drawing::live, 2) << "the replaced drawing is not deleted";

  // The old drawing is the caller's again; painting afterwards must not reach it.
  delete first;
  op.invalidate();
  HDC dc = GetDC(w);
  op.draw(dc);
  ReleaseDC(w, dc);
}

TEST_F(Hub_Test, CallsAfterCloseDrawingDoNothing) {
  YM_Operation op;
  HWND w = ym_win::create_window(40, 40, 10, 10);
  op.init(w, new Tracked_Drawing("closing"));
  // The tool belongs to the operation, not to the drawing, so it outlives close_drawing and is
  // used again at the end.
  auto* tool = new Count_Tool(1, "t", &op);
  EXPECT_TRUE(op.close_drawing());
  EXPECT_EQ(Tracked_Drawing::live, 0);
  EXPECT_EQ(op.drawing(), nullptr);
  EXPECT_EQ(op.draw_render(), nullptr);
  EXPECT_EQ(op.undo_redo(), nullptr);
  EXPECT_TRUE(op.is_modified());
  // Empties the list of repaint requests, so that finding none further down proves that none of
  // the calls in between asked for one.
  ym_win::take_paints();

  // Screen (15, 15) lies at client (5, 5), inside the window. The 0 therefore comes from the lack
  // of a view, not from a position outside.
  MSG down = make_msg(WM_LBUTTONDOWN, 15, 15);
  POINT p{3, 3};
  EXPECT_EQ(op.process_event(&down), 0);
  EXPECT_EQ(op.process_event(WM_MOUSEMOVE, 3, 3, 0), 0);
  EXPECT_EQ(op.process_mouse_event(WM_LBUTTONUP, 0, p), 0);
  EXPECT_TRUE(tool->mouse.empty());
  EXPECT_EQ(op.process_keyboard_event(WM_KEYDOWN, 1, 1, 1), 1) << "keys need no view";

  Gx_Void_List list;
  HDC dc = GetDC(w);
  op.draw(dc);
  ReleaseDC(w, dc);
  op.invalidate();
  op.redraw_list(list);
  op.redraw_object(nullptr);
  op.draw_object(nullptr);
  op.compute_transf();
  op.build_draw();
  // Without a view both transforms leave a point unchanged, so a caller may apply them without
  // checking for a drawing first.
  EXPECT_TRUE(same_point(Gx_Pt(5, 6, 0) * op.screen_to_drawing(), Gx_Pt(5, 6, 0)));
  EXPECT_TRUE(same_point(Gx_Pt(5, 6, 0) * op.drawing_to_screen(), Gx_Pt(5, 6, 0)));
  ym_win::PendingPaint paint;
  EXPECT_FALSE(ym_win::take_paint(w, &paint));

  op.rec_cmd_begin("nothing");
  // There is no recorder any more, so opening a command must not make this operation the recording
  // one.
  EXPECT_EQ(g_Undo_Redo_operation, nullptr);
  EXPECT_FALSE(op.is_can_undo());
  op.undo(list);
  EXPECT_TRUE(list.is_empty());

  // A new drawing makes the operation usable again.
  op.create_drawing("again");
  ASSERT_NE(op.draw_render(), nullptr);
  EXPECT_EQ(op.process_event(WM_MOUSEMOVE, 3, 3, 0), 1);
  // Exactly one call: the mouse messages sent while the drawing was closed were dropped, not kept
  // for later.
  EXPECT_EQ(tool->mouse.size(), 1u);
}

}  // namespace
