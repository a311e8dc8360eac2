#pragma once
// Harness of the interaction suites: an operation on a headless window (the view suites'
// fixture, with the window's client origin moved off the screen origin so that screen and
// client points differ), test tools, entities with a chosen pick answer, and a player of
// message tables.
//
// A session is a table of steps: a window message with its client point, flags and the
// keys held. play() turns each client point into a screen point and hands the message to
// YM_Operation::process_event(MSG*), which turns it back (flags are then 0), or, for a
// step marked `client`, to process_event(message, x, y, flags) with the step's flags.
//
// Drawing coordinates under the default view: drawing (x, y) shows at client
// (x + 20, 20 - y); client_to_drawing / drawing_to_client convert.

#include <functional>
#include <string>
#include <vector>

#include "entities/ym_drawable.h"
#include "interaction/ym_mouse_tool.h"
#include "interaction/ym_relation.h"
#include "interaction/ym_rubber.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_pt_list.h"
#include "tests/view/view_fixture.h"

namespace tools_test {

using darvo_test::rgb;

// Client origin of the session window on the screen.
inline constexpr int kScreenX = 300;
inline constexpr int kScreenY = 200;

struct Step {
  int message = 0;
  int x = 0;  // client point
  int y = 0;
  int flags = 0;
  std::vector<int> keys;  // virtual keys held down during the message
  bool client = false;    // through process_event(message, x, y, flags)
};

// An entity whose pick answers a chosen hit: type and point when the cursor is within
// the tolerance of `at` (strictly nearer), else no hit. write_type false: a hit that
// writes no type (as a group's).
class Pick_Probe : public view_test::Probe {
 public:
  Pick_Probe(const Gx_Rect& box, int type, const Gx_Pt& at, int id = YM_Object::kIdLine);
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  int type;
  Gx_Pt at;
  bool write_type = true;
  int picks = 0;  // calls of pick
};

// Two-click line: the first left click keeps the snap point and starts a rubber line to
// the cursor; the second creates a line in the drawing (one undo command), ends the
// feedback and asks for a repaint.
class Line_Tool : public YM_Mouse_Tool {
 public:
  static inline int live = 0;
  Line_Tool(YM_Operation* op) : YM_Mouse_Tool(1, YM_String("line"), op) { ++live; }
  ~Line_Tool() override { --live; }
  void lbuttondown(int flags) override;
  void mousemove(int flags) override;
  void rbuttondown(int flags) override;
  YM_Drawable* made = nullptr;
};

// Spans a rectangle from the left button down to the cursor while the button is held.
class Rect_Tool : public YM_Mouse_Tool {
 public:
  static inline int live = 0;
  Rect_Tool(YM_Operation* op) : YM_Mouse_Tool(2, YM_String("rect"), op) { ++live; }
  ~Rect_Tool() override { --live; }
  void lbuttondown(int flags) override;
  void lbuttonup(int flags) override;
  void mousemove(int flags) override;
  bool down = false;
  Gx_Pt corner;
};

// On a left click it switches the operation to a new tool made by `make`, then goes on
// using its own fields and feedback (as a handler that switches tools does).
class Switch_Tool : public YM_Mouse_Tool {
 public:
  static inline int live = 0;
  Switch_Tool(YM_Operation* op, std::function<void(YM_Operation*)> make)
      : YM_Mouse_Tool(3, YM_String("switch"), op), make_(std::move(make)) {
    ++live;
  }
  ~Switch_Tool() override { --live; }
  void lbuttondown(int flags) override;
  int clicks_after_switch = 0;

 private:
  std::function<void(YM_Operation*)> make_;
};

// The recorded host callbacks.
struct Callback_Log {
  std::vector<std::string> lines;
  static Callback_Log& get();
  void install_all();
};

class Session_Fixture : public view_test::View_Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Plays the steps (see the file comment); keys are released after each step.
  void play(const std::vector<Step>& steps);
  static Gx_Pt client_to_drawing(int x, int y) { return Gx_Pt(x - 20.0, 20.0 - y, 0.0); }
  static POINT drawing_to_client(const Gx_Pt& p) {
    return POINT{static_cast<LONG>(p.x + 20), static_cast<LONG>(20 - p.y)};
  }
  // Puts e into the active view's display list (as a paint would).
  void show(YM_Drawable* e) { view().display_list().add(e); }
  // A line in the drawing, built, in the view's display list.
  YM_Drawable* shown_line(const Gx_Pt& a, const Gx_Pt& b, long color = 0x00FF00);
  // A pick probe in the drawing and the display list.
  Pick_Probe* shown_probe(const Gx_Rect& box, int type, const Gx_Pt& at,
                          int id = YM_Object::kIdLine);
  // A full repaint of the view onto the window (update flag set first).
  void repaint();
  std::vector<std::uint32_t> pixels() const { return window_pixels().pixels; }
  std::string dump_window(const std::string& suffix) const;
};

}  // namespace tools_test
