// The interaction suites' harness: see session.h.
#include <cmath>

#include "core/ym_drawing.h"
#include "entities/ym_line.h"
#include "interaction/ym_operation.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/interaction/session.h"
#include "tests/support/test_support.h"

namespace tools_test {

// The box serves the tool's box test and the point serves pick(). The two are independent, so a
// test can place the point anywhere relative to the box.
Pick_Probe::Pick_Probe(const Gx_Rect& box, int t, const Gx_Pt& p, int id)
    : view_test::Probe(box, id), type(t), at(p) {}

// Calls are counted before the distance test, so a miss counts too. The comparison is strict: a
// distance equal to the tolerance is no hit, and a tolerance of 0 never gives one. On a miss no
// output is written, and without write_type the caller's type stays as it was.
char Pick_Probe::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                      int& snap_type, int&) {
  ++picks;
  if (!((cursor - at).length() < tolerance)) return 0;
  snapped = at;
  if (write_type) snap_type = type;
  return 1;
}

// ---- tools -----------------------------------------------------------------------------------

void Line_Tool::lbuttondown(int) {
  // The click is stored first, so the count is 1 after the first click, which ends here, and 2
  // after the second, which goes on to make the line.
  push_pos();
  if (pos_list().get_count() < 2) return;
  YM_Operation* op = operation();
  // The command is open around add_object() so that the new line becomes a single undo step.
  op->rec_cmd_begin("line");
  auto* line = new YM_Line(pos_list().get(0), pos_list().get(1));
  line->general().layer(nullptr);
  line->build_draw();
  op->drawing()->add_object(line);
  op->rec_cmd_end();
  // The drawing and its history hold the line. This pointer is only for the tests to look at and
  // goes stale once the line is freed.
  made = line;
  rubber().reset();
  // Returns the tool to waiting for a first click. With the points kept, the next click would make
  // the same line again from the first two.
  clear_pos_list();
  op->invalidate();
}

void Line_Tool::mousemove(int) {
  // Feedback is drawn only between the two clicks, when there is a start point and no line yet.
  if (pos_list().get_count() != 1) return;
  rubber().draw_begin();
  rubber().draw_line(pos_list().get(0), snap_pos());
  rubber().draw_end();
}

void Line_Tool::rbuttondown(int) {
  // Abandons a line in progress: the feedback goes and the next left click is a first click again.
  rubber().reset();
  clear_pos_list();
}

void Rect_Tool::lbuttondown(int) {
  down = true;
  // The corner is the snap point at the press and stays fixed while mousemove() spans the
  // rectangle to the current one.
  corner = snap_pos();
}

void Rect_Tool::lbuttonup(int) {
  down = false;
  rubber().reset();
}

void Rect_Tool::mousemove(int) {
  if (!down) return;
  rubber().draw_begin();
  rubber().draw_rect(corner, snap_pos());
  rubber().draw_end();
}

void Switch_Tool::lbuttondown(int) {
  // Feedback is drawn before the switch so that the reset at the end has something to remove.
  rubber().draw_begin();
  rubber().draw_line(Gx_Pt(0, 0, 0), snap_pos());
  rubber().draw_end();
  // Installs the new tool while this handler is still running. The operation must keep the old
  // tool alive until the handler returns, because the lines below use its members.
  make_(operation());
  // Still this tool's handler: its fields and feedback must be alive.
  ++clicks_after_switch;
  push_pos();
  rubber().reset();
}

// ---- callbacks ---------------------------------------------------------------------------------

namespace {

// Coordinates are rounded to whole numbers, so tests can compare the logged lines as text.
void __stdcall before_cb(int message, int flags, double x, double y) {
  Callback_Log::get().lines.push_back("before " + std::to_string(message) + " " +
                                      std::to_string(flags) + " " + std::to_string(std::lround(x)) +
                                      " " + std::to_string(std::lround(y)));
}
void __stdcall after_cb(int message, int flags, double x, double y) {
  Callback_Log::get().lines.push_back("after " + std::to_string(message) + " " +
                                      std::to_string(flags) + " " + std::to_string(std::lround(x)) +
                                      " " + std::to_string(std::lround(y)));
}
void __stdcall cursor_cb(int type, int zero) {
  Callback_Log::get().lines.push_back("cursor " + std::to_string(type) + " " +
                                      std::to_string(zero));
}

}  // namespace

Callback_Log& Callback_Log::get() {
  // The callbacks are plain functions with no context argument, so they reach the log through this
  // single shared object.
  static Callback_Log log;
  return log;
}

void Callback_Log::install_all() {
  g_mouse_event_callback_prev = before_cb;
  g_mouse_event_callback = after_cb;
  g_mouse_cursor_callback = cursor_cb;
}

// ---- fixture
// -------------------------------------------------------------------------------------

void Session_Fixture::SetUp() {
  // The size is set before the base SetUp(), and the window is moved after it, once it exists. The
  // live counts start at 0 so that one test's leak does not fail the next.
  width_ = 96;
  height_ = 96;
  View_Fixture::SetUp();
  ym_win::move_window(window(), kScreenX, kScreenY);
  Callback_Log::get().lines.clear();
  Line_Tool::live = 0;
  Rect_Tool::live = 0;
  Switch_Tool::live = 0;
}

void Session_Fixture::TearDown() {
  // The base teardown comes first because the tools are expected to be gone after it. A leaked
  // tool then leaves the sum above 0, and a double deletion takes it below.
  View_Fixture::TearDown();
  EXPECT_EQ(Line_Tool::live + Rect_Tool::live + Switch_Tool::live, 0)
      << "a tool leaked or was deleted twice";
  Callback_Log::get().lines.clear();
}

void Session_Fixture::play(const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    for (int key : s.keys) ym_win::set_key_down(key, true);
    if (s.client) {
      op().process_event(s.message, s.x, s.y, s.flags);
    } else {
      MSG m{};
      m.hwnd = window();
      m.message = static_cast<UINT>(s.message);
      // For example, client (20, 19) is sent as screen (320, 219). The step's flags are not passed
      // on this path.
      m.pt = POINT{s.x + kScreenX, s.y + kScreenY};
      op().process_event(&m);
    }
    for (int key : s.keys) ym_win::set_key_down(key, false);
  }
}

YM_Drawable* Session_Fixture::shown_line(const Gx_Pt& a, const Gx_Pt& b, long color) {
  YM_Drawable* line = add_line(a, b, color);
  show(line);
  return line;
}

Pick_Probe* Session_Fixture::shown_probe(const Gx_Rect& box, int type, const Gx_Pt& at, int id) {
  // add() puts the probe into the drawing, and show() then makes it visible to the search.
  auto* probe = add(new Pick_Probe(box, type, at, id));
  show(probe);
  return probe;
}

void Session_Fixture::repaint() {
  view().update_flag(true);
  paint();
}

std::string Session_Fixture::dump_window(const std::string& suffix) const {
  return view_test::dump(darvo_test::test_name() + "_" + suffix, window_pixels());
}

}  // namespace tools_test
