#pragma once
// Fixture of the view suites: an operation bound to a headless window with an empty
// drawing (so the operation's model-space view is sized to the window), a probe entity
// that logs how it was asked to paint, and pixel helpers. After each test the operation
// (with its drawing, views and everything added to the drawing) is deleted; the shared
// base (Engine_Fixture) then puts every process-wide state back (host, orientation flags
// ...) and checks the GDI object counts.
//
// Pixels are 0x00RRGGBB (ym_win); COLORREF is 0x00BBGGRR: use rgb() to compare.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ym_drawing.h"
#include "entities/ym_drawable.h"
#include "entities/ym_group.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/host_gdi.h"
#include "platform/win/win_types.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/gdi_support.h"
#include "view/ym_draw_render.h"

namespace view_test {

using darvo_test::rgb;

// One paint call received by a probe.
struct Probe_Call {
  const void* probe = nullptr;
  bool on_dc = false;       // a device context was given (direct drawing)
  COLORREF color = 0;       // the surface colour at the call
  bool dashed = false;      // the surface line style at the call
  Gx_Pt origin_on_screen;   // (0, 0, 0) times the view transform given
  bool key_points = false;  // a draw_key_point call
};

// An entity that paints nothing and logs its paint calls. Its box is set directly.
class Probe : public YM_Drawable {
 public:
  explicit Probe(const Gx_Rect& box, int id = YM_Object::kIdLine, long color = 0x00FF00);
  YM_ID object_id() const override { return static_cast<YM_ID>(id_); }
  YM_Type object_type() const override { return kTypeGeom; }
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;

  static std::vector<Probe_Call>& log();
  // Calls of this probe, in order.
  std::vector<Probe_Call> calls() const;

 private:
  int id_;
};

// A group (no members) that logs its paint calls into Probe::log.
class Group_Probe : public YM_Group {
 public:
  explicit Group_Probe(const Gx_Rect& box, long color);
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  std::vector<Probe_Call> calls() const;
};

class View_Fixture : public darvo_test::Engine_Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Re-creates the window with another client size and binds the operation anew.
  void rebind(int width, int height);

  YM_Operation& op() { return *op_; }
  YM_Drawing& drawing() { return *op_->drawing(); }
  YM_Draw_Render& view() { return *op_->cur_draw_render(); }
  HWND window() const { return window_; }
  // Appends an entity to the drawing's entity list (the drawing owns it).
  template <class T>
  T* add(T* e) {
    drawing().open_obj_list().add_tail(e);
    return e;
  }
  // A built line in the drawing, without a layer, in the given colour.
  YM_Drawable* add_line(const Gx_Pt& a, const Gx_Pt& b, long color);
  // Selects e (status 2, appended to the operation's selection).
  void select(YM_Drawable* e);

  // The window's pixels.
  ym_win::BitmapPixels window_pixels() const;
  // Fills the window's pixels with one colour (COLORREF).
  void fill_window(COLORREF color);
  // Paints the operation's view onto the window (draw with the window's DC).
  void paint();

  int width_ = 64;
  int height_ = 64;

 private:
  YM_Operation* op_ = nullptr;
  HWND window_ = nullptr;
};

// Bounding box of the pixels equal to `pixel`; false when there is none.
bool box_of(const ym_win::BitmapPixels& px, std::uint32_t pixel, RECT& out);
using darvo_test::count_pixels;
using darvo_test::dump;

}  // namespace view_test
